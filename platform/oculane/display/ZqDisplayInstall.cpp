#include "ZqDisplayInstall.h"

#include "DisplayServices.h"
#include "VideoCardGammaReader.h"
#include "ZqDisplayStatusUtil.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <QVector>

#include <vector>

using oculane_detail::displayStatus;
using oculane_detail::setStatus;

namespace {

// The profile's curves where it has some, else the identity.
DisplayServices::Status loadLut(int32_t displayIndex, bool curves, const std::vector<uint16_t>& lut)
{
    return curves ? DisplayServices::setVideoLut(displayIndex, QVector<quint16>(lut.cbegin(), lut.cend()))
                  : DisplayServices::resetVideoLut(displayIndex);
}

} // namespace

ZqUniString* ZqDisplayProfileGetPathByIndex(int32_t displayIndex, PRStatus* status)
{
    DisplayServices::Status found = DisplayServices::Success;
    const QString path = DisplayServices::activeProfilePath(displayIndex, &found);
    if (found != DisplayServices::Success) {
        setStatus(status, displayStatus(found));
        return nullptr;
    }
    return ZqUniStringCreate(path.toUtf8().constData(), status);
}

ZqUniString* ZqDisplayProfileGetPathWithMonitorIndex(int32_t displayIndex, PRStatus* status)
{
    return ZqDisplayProfileGetPathByIndex(displayIndex, status);
}

void ZqInstallActivateDisplayProfile(const ZqUniString* path, int32_t displayIndex, PRStatus* status)
{
    const char* utf8 = path ? ZqUniStringToUtf8(path, nullptr) : nullptr;
    if (!utf8) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    QString installed;
    const DisplayServices::Status result =
        DisplayServices::installAndActivate(QString::fromUtf8(utf8), displayIndex, &installed);
    if (result != DisplayServices::Success) {
        setStatus(status, displayStatus(result));
        return;
    }
    // An active profile brings its calibration into the video card, as the system's colour management
    // does; without calibration curves the card goes linear. Where nothing takes a LUT, that part is
    // skipped and the profile stays active.
    std::vector<uint16_t> lut;
    loadLut(displayIndex, oculane_icc::readVideoCardGammaFile(installed.toUtf8().constData(), lut, nullptr),
            lut);
    setStatus(status, kPRStatus_Success);
    // colord last: the screen has the profile and its curves even when colord is slow to answer.
    DisplayServices::tellColord(displayIndex, installed);
}

void ZqSetDisplayLutsFromProfileData(const void* data, int32_t size, int32_t displayIndex, PRStatus* status)
{
    if (!data || size <= 0) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    std::vector<uint16_t> lut;
    PRStatus read = kPRStatus_Success;
    const bool curves = oculane_icc::readVideoCardGammaData(data, static_cast<std::size_t>(size), lut, &read);
    if (!curves && read != kPRStatus_NotFound) {
        setStatus(status, read);
        return;
    }
    setStatus(status, displayStatus(loadLut(displayIndex, curves, lut)));
}
