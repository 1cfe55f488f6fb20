#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>

#include "PatchMeasurementData.h"

// One colour patch of a chart with the reading taken of it.
class PatchInfo
{
public:
    // Both constructors register the meta-types "PatchInfo" and "QList<PatchInfo>" on first use.
    PatchInfo();
    PatchInfo(const QColor& color);

    PatchInfo(const PatchInfo&) = default;
    PatchInfo& operator=(const PatchInfo&) = default;

    void setMeasuredColor(const PatchMeasurementData& data);

    // Identity: a patch equals only itself, never a copy.
    bool operator==(const PatchInfo& other) const;
    bool operator!=(const PatchInfo& other) const;

    // Registers "PatchInfo" and "QList<PatchInfo>" unless types of these names exist;
    // returns the type id of "QList<PatchInfo>".
    static int registerMetaType();

    QColor color;
    PatchMeasurementData measuredColor;
    bool outOfGamut = false;

private:
    static void ensureMetaTypesRegistered();
};

Q_DECLARE_METATYPE(PatchInfo)
