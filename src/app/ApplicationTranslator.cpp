/*
 * Builds the prefixed file name from the locale and passes it with the executable's Translations
 * folder to QTranslator::load.
 */
#include "ApplicationTranslator.h"

#include <QCoreApplication>
#include <QTranslator>

bool loadApplicationTranslator(QTranslator& translator, const QString& localeName)
{
    return translator.load(QStringLiteral("TandrelProfilingApplications_") + localeName,
                           QCoreApplication::applicationDirPath() + "/Translations");
}
