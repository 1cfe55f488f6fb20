/*
 * Controls a real monitor over DDC/CI through libddcutil. open enumerates the displays, describes
 * each by its first 128 EDID bytes and I2C bus, lets chooseMonitor pick one and opens a handle
 * that the object then owns until destruction. Feature reads and writes scale each 16-bit VCP
 * value against the monitor's maximum to a 0–100 percentage, and every write is checked by reading
 * it back. Without TANDREL_HAVE_DDCUTIL every control fails and open finds no monitor.
 * busOfConnector works without ddcutil by resolving a DRM connector name to an I2C bus through the
 * kernel's sysfs folder.
 */
#include "DdcutilMonitorControls.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

#ifdef TANDREL_HAVE_DDCUTIL
#include <ddcutil_c_api.h>
#endif

namespace {
// MCCS VCP feature codes: brightness, contrast, and the red, green and blue video gains, in that
// order.
constexpr unsigned char VcpBrightness = 0x10;
constexpr unsigned char VcpContrast = 0x12;
constexpr unsigned char VcpGains[3] = {0x16, 0x18, 0x1A};
} // namespace

DdcutilMonitorControls::DdcutilMonitorControls(void* handle, const QString& name)
    : mHandle(handle), mName(name)
{
}

DdcutilMonitorControls::~DdcutilMonitorControls()
{
#ifdef TANDREL_HAVE_DDCUTIL
    // The handle comes only from a successful open, so there is always one to close here.
    ddca_close_display(static_cast<DDCA_Display_Handle>(mHandle));
#endif
}

std::unique_ptr<MonitorControls> DdcutilMonitorControls::open(const MonitorIdentity& screen,
                                                              MonitorLookup* lookup)
{
    *lookup = MonitorLookup::NoMonitor;
#ifdef TANDREL_HAVE_DDCUTIL
    DDCA_Display_Info_List* list = nullptr;
    // If the list cannot be obtained, lookup stays NoMonitor and no controls are returned.
    if (ddca_get_display_info_list2(false, &list) != 0 || !list)
        return nullptr;
    QList<MonitorIdentity> candidates;
    for (int i = 0; i < list->ct; ++i) {
        const DDCA_Display_Info& info = list->info[i];
        // Displays reached other than over I2C get bus -1.
        const int bus = info.path.io_mode == DDCA_IO_I2C ? info.path.path.i2c_busno : -1;
        candidates.append({QByteArray(reinterpret_cast<const char*>(info.edid_bytes), 128), bus});
    }
    // lookup becomes NotSupported once any display is listed, and Found only after a chosen
    // display opens, so a failed match or open reports NotSupported.
    if (list->ct > 0)
        *lookup = MonitorLookup::NotSupported;
    // The candidates are built in the same order as list->info, so the chosen index refers to the
    // same display in the list.
    const int chosen = chooseMonitor(screen, candidates);
    std::unique_ptr<MonitorControls> controls;
    if (chosen >= 0) {
        const DDCA_Display_Info& info = list->info[chosen];
        DDCA_Display_Handle handle = nullptr;
        if (ddca_open_display2(info.dref, false, &handle) == 0 && handle) {
            controls.reset(new DdcutilMonitorControls(handle, QString::fromLatin1(info.model_name)));
            *lookup = MonitorLookup::Found;
        }
    }
    // The list is freed on every path after enumeration; the model name has already been copied
    // into a QString.
    ddca_free_display_info_list(list);
    return controls;
#else
    Q_UNUSED(screen)
    return nullptr;
#endif
}

int DdcutilMonitorControls::busOfConnector(const QString& connector, const QString& drmFolder)
{
    if (connector.isEmpty())
        return -1;
    // RandR's names leave out the dash before the number ("DP1") or the HDMI type ("HDMI-1" for
    // "HDMI-A-1") with some drivers.
    QStringList names{connector};
    // Both alternative spellings are added: "DP1" gives "DP-1" and "DP-A-1", and "HDMI-1" gives
    // "HDMI-1" and "HDMI-A-1".
    static const QRegularExpression number(QStringLiteral("^([A-Za-z]+)-?([0-9]+)$"));
    const QRegularExpressionMatch match = number.match(connector);
    if (match.hasMatch()) {
        names << match.captured(1) + QLatin1Char('-') + match.captured(2);
        names << match.captured(1) + QStringLiteral("-A-") + match.captured(2);
    }
    static const QRegularExpression i2c(QStringLiteral("^i2c-([0-9]+)$"));
    const QDir drm(drmFolder);
    for (const QString& card : drm.entryList({QStringLiteral("card*-*")}, QDir::Dirs | QDir::System)) {
        // Everything after the first dash is kept, so "card0-HDMI-A-1" becomes "HDMI-A-1".
        const QString own = card.section(QLatin1Char('-'), 1);
        if (!names.contains(own))
            continue;
        const QDir folder(drm.filePath(card));
        // The connector's DDC channel, else the i2c adapter of its DisplayPort AUX channel.
        const QString ddc = QFileInfo(folder.filePath(QStringLiteral("ddc"))).canonicalFilePath();
        QRegularExpressionMatch bus = i2c.match(QFileInfo(ddc).fileName());
        if (!ddc.isEmpty() && bus.hasMatch())
            return bus.captured(1).toInt();
        // Without a usable 'ddc' link, the first i2c-N folder inside the connector's folder gives
        // the bus.
        for (const QString& entry : folder.entryList({QStringLiteral("i2c-*")}, QDir::Dirs | QDir::System)) {
            bus = i2c.match(entry);
            if (bus.hasMatch())
                return bus.captured(1).toInt();
        }
    }
    // Reached when no connector folder matches any of the names or a matching one has no I2C bus.
    return -1;
}

bool DdcutilMonitorControls::readFeature(unsigned char code, double* percent)
{
#ifdef TANDREL_HAVE_DDCUTIL
    DDCA_Non_Table_Vcp_Value value{};
    if (ddca_get_non_table_vcp_value(static_cast<DDCA_Display_Handle>(mHandle), code, &value) != 0)
        return false;
    // VCP values are 16 bits split into high and low bytes: a maximum of 100 (mh 0, ml 100) with a
    // current value of 50 gives 50 %.
    const int maximum = value.mh << 8 | value.ml;
    const int current = value.sh << 8 | value.sl;
    // A zero maximum is refused so that the division below cannot divide by zero.
    if (maximum <= 0)
        return false;
    *percent = 100.0 * current / maximum;
    return true;
#else
    Q_UNUSED(code)
    Q_UNUSED(percent)
    return false;
#endif
}

bool DdcutilMonitorControls::writeFeature(unsigned char code, double percent)
{
#ifdef TANDREL_HAVE_DDCUTIL
    DDCA_Non_Table_Vcp_Value value{};
    auto* handle = static_cast<DDCA_Display_Handle>(mHandle);
    if (ddca_get_non_table_vcp_value(handle, code, &value) != 0)
        return false;
    const int maximum = value.mh << 8 | value.ml;
    if (maximum <= 0)
        return false;
    // The percentage is clamped to 0–100 and rounded against the maximum: 75 % of 100 gives 75,
    // and 150 % is treated as 100 %.
    const int wanted = static_cast<int>(std::lround(qBound(0.0, percent, 100.0) / 100.0 * maximum));
    if (ddca_set_non_table_vcp_value(handle, code, static_cast<uint8_t>(wanted >> 8),
                                     static_cast<uint8_t>(wanted & 0xFF)) != 0)
        return false;
    // A monitor may acknowledge a value it did not take: read it back.
    DDCA_Non_Table_Vcp_Value check{};
    if (ddca_get_non_table_vcp_value(handle, code, &check) != 0)
        return false;
    // The value read back must equal the value sent exactly, or the write counts as refused.
    return (check.sh << 8 | check.sl) == wanted;
#else
    Q_UNUSED(code)
    Q_UNUSED(percent)
    return false;
#endif
}

bool DdcutilMonitorControls::readBrightness(double* value)
{
    return readFeature(VcpBrightness, value);
}

bool DdcutilMonitorControls::setBrightness(double value)
{
    return writeFeature(VcpBrightness, value);
}

bool DdcutilMonitorControls::readContrast(double* value)
{
    return readFeature(VcpContrast, value);
}

bool DdcutilMonitorControls::setContrast(double value)
{
    return writeFeature(VcpContrast, value);
}

bool DdcutilMonitorControls::readGains(std::array<double, 3>* gains)
{
    for (size_t c = 0; c < 3; ++c) {
        // Reading stops at the first failing channel; channels read before it have already been
        // stored in gains.
        if (!readFeature(VcpGains[c], &(*gains)[c]))
            return false;
    }
    return true;
}

bool DdcutilMonitorControls::setGains(const std::array<double, 3>& gains)
{
    for (size_t c = 0; c < 3; ++c) {
        // Writing stops at the first refused channel, and any earlier channels keep their new
        // gains on the monitor.
        if (!writeFeature(VcpGains[c], gains[c]))
            return false;
    }
    return true;
}
