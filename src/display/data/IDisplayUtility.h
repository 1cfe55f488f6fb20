#pragma once

#include "PatchInfo.h"
#include "Qmx.h"
#include "WhitePoint.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <string>

// The display branch's service for what touches the display itself: video LUTs, profile installation,
// the active profile, preview transforms, display ids and the algebra of a display's primaries.
// A video LUT travels as the red, green and blue tables one after the other.
class IDisplayUtility
{
public:
    // Room the caller gives getCMDisplayIDType.
    static constexpr int MAX_DISPLAY_IDS = 10;

    virtual qmx::rgbColor calcRGBfromXYZ(qmx::XYZColor xyz, QList<PatchInfo> primaries) = 0;
    virtual qmx::XYZColor calcXYZfromRGB(qmx::rgbColor rgb, QList<PatchInfo> primaries) = 0;
    virtual void convertWhitePointToChar(WhitePoint const& whitePoint, std::string& out) = 0;
    virtual bool resetLUT(int displayIndex) = 0;
    virtual QVector<unsigned short> getLutForScreenID(int screenId) = 0;
    virtual QVector<unsigned short> getCurrentLUTs(int displayIndex) = 0;
    virtual void setLutForScreenID(QVector<unsigned short> const& lut, int displayIndex) = 0;
    virtual bool installProfileAndSetDisplayLuts(QString profilePath, int displayIndex, bool activate,
                                                 QString& errorText) = 0;
    virtual QString getCurrentProfilePath(int displayIndex) = 0;
    virtual QVector<unsigned short> extractAndSetLUT(QString const& profilePath, int displayIndex) = 0;
    virtual QPixmap transformImage(QString sourceImage, QString destinationImage, QString profilePath) = 0;
    // The ids of the displays under the top-left corner of the display at displayIndex (room for
    // MAX_DISPLAY_IDS); the platform's error code, 0 on success.
    virtual int getCMDisplayIDType(unsigned int* displayIds, int displayIndex) = 0;
    virtual ~IDisplayUtility() = default;
};
