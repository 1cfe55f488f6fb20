#pragma once

#include "PatchInfo.h"

#include <QList>
#include <QString>

// One-pass and two-pass printer profiles from measured patches; true when the profile was made.
class IProfileCreation
{
public:
    virtual ~IProfileCreation() = default;

    virtual bool createCMYKProfile(QList<PatchInfo> patches, QString const& path) = 0;
    virtual bool createRGBProfile(QList<PatchInfo> patches, QString const& path) = 0;
    virtual bool createOptimizedCMYKProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                            QString const& path) = 0;
    virtual bool createOptimizedRGBProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                           QString const& path) = 0;
};
