#pragma once

#include <QHash>
#include <QString>

#include "WhitePoint.h"

// The display texts of the white-point targets; filled once at start-up, read-only afterwards.
// The measured whites (Yxy, XYZ) have no display text.
class WhitePointMapper
{
public:
    explicit WhitePointMapper(const QHash<int, const char*>& texts);

    // The empty text for a value without an entry.
    QString value(WhitePoint whitePoint) const;
    bool contains(WhitePoint whitePoint) const;

private:
    QHash<int, const char*> m_texts;
};

// Registers the meta-type "WhitePointValues", then gives the display text of each white-point target.
QHash<int, const char*> buildWhitePointMapper();

extern const WhitePointMapper whitePointMapper;
