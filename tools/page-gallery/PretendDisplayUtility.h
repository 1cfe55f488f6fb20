/*
 * Implements each shown IDisplayUtility override with no effect: queries return empty values or
 * zero, while resetLUT and installProfileAndSetDisplayLuts return true so callers go on as if the
 * display had changed.
 */
#pragma once

#include "IDisplayUtility.h"

// A display utility for the gallery: every change to the display only pretends and no picture is rendered.
class PretendDisplayUtility : public IDisplayUtility
{
public:
    qmx::rgbColor calcRGBfromXYZ(qmx::XYZColor, QList<PatchInfo>) override { return {}; }
    qmx::XYZColor calcXYZfromRGB(qmx::rgbColor, QList<PatchInfo>) override { return {}; }
    void convertWhitePointToChar(WhitePoint const&, std::string&) override {}
    bool resetLUT(int) override { return true; }
    QVector<unsigned short> getLutForScreenID(int) override { return {}; }
    QVector<unsigned short> getCurrentLUTs(int) override { return {}; }
    void setLutForScreenID(QVector<unsigned short> const&, int) override {}
    // The out-parameter for a message is left as the caller passed it.
    bool installProfileAndSetDisplayLuts(QString, int, bool, QString&) override { return true; }
    QString getCurrentProfilePath(int) override { return {}; }
    QVector<unsigned short> extractAndSetLUT(QString const&, int) override { return {}; }
    QPixmap transformImage(QString, QString, QString) override { return {}; }
    int getCMDisplayIDType(unsigned int*, int) override { return 0; }
};
