#pragma once

#include <QString>

class QTranslator;

// Loads "TandrelProfilingApplications_<locale>" from the Translations folder beside the executable.
bool loadApplicationTranslator(QTranslator& translator, const QString& localeName);
