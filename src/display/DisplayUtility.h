#pragma once

#include "IDisplayUtility.h"

#include <QObject>

class IProfileDataExtraction;
class IWindowPositionModel;

// The display branch's display service over the colour library: video LUTs, profile installation and
// activation, the active profile, preview transforms, display ids and the primaries' algebra. Keeps no
// state between calls; failures are answered by the result and logged to the main log. GUI thread only.
// The interface comes first among the bases; having no signals or slots, it needs no meta-object.
class DisplayUtility : public IDisplayUtility, public QObject
{
public:
    static const char* const WHITE_POINT_D50;
    static const char* const WHITE_POINT_D55;
    static const char* const WHITE_POINT_D65;
    static const char* const WHITE_POINT_D75;
    // The profile that gives a display a linear video LUT, in the Profiles folder beside the executable.
    static const char* const LINEAR_PROFILE_NAME;

    // Neither is owned or used; they are kept for the callers that build the service with them.
    DisplayUtility(IProfileDataExtraction& extraction, IWindowPositionModel* windowPosition);

    static QString convertWhitePointToQString(WhitePoint whitePoint);

    qmx::rgbColor calcRGBfromXYZ(qmx::XYZColor xyz, QList<PatchInfo> primaries) override;
    qmx::XYZColor calcXYZfromRGB(qmx::rgbColor rgb, QList<PatchInfo> primaries) override;
    void convertWhitePointToChar(WhitePoint const& whitePoint, std::string& out) override;
    bool resetLUT(int displayIndex) override;
    QVector<unsigned short> getLutForScreenID(int screenId) override;
    QVector<unsigned short> getCurrentLUTs(int displayIndex) override;
    // Copies the table only: the display is not changed.
    void setLutForScreenID(QVector<unsigned short> const& lut, int displayIndex) override;
    bool installProfileAndSetDisplayLuts(QString profilePath, int displayIndex, bool activate,
                                         QString& errorText) override;
    QString getCurrentProfilePath(int displayIndex) override;
    // The profile's 768-value video LUT; empty when it cannot be read or is not usable (a channel that
    // falls somewhere). Nothing is loaded into the display.
    QVector<unsigned short> extractAndSetLUT(QString const& profilePath, int displayIndex) override;
    QPixmap transformImage(QString sourceImage, QString destinationImage, QString profilePath) override;
    int getCMDisplayIDType(unsigned int* displayIds, int displayIndex) override;

    static QString linearProfilePath();

private:
    IProfileDataExtraction& mExtraction;
    IWindowPositionModel* mWindowPosition;
};
