#pragma once

#include <QHash>
#include <QString>

#include "eGamma.h"

// The display texts of the gamma targets; filled once at start-up, read-only afterwards.
class GammaMapper
{
public:
    explicit GammaMapper(const QHash<int, const char*>& texts);

    // The empty text for a value without an entry.
    QString value(eGamma gamma) const;
    bool contains(eGamma gamma) const;

private:
    QHash<int, const char*> m_texts;
};

// Registers the meta-type "GammaValues", then gives the display text of each gamma target.
QHash<int, const char*> buildGammaMapper();

extern const GammaMapper gammaMapper;
