#include "DdcutilMonitorControls.h"

#include <QByteArray>

#include <cmath>

#ifdef TANDREL_HAVE_DDCUTIL
#include <ddcutil_c_api.h>
#endif

namespace {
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
    ddca_close_display(static_cast<DDCA_Display_Handle>(mHandle));
#endif
}

std::unique_ptr<MonitorControls> DdcutilMonitorControls::open(const QByteArray& edid, MonitorLookup* lookup)
{
    *lookup = MonitorLookup::NoMonitor;
#ifdef TANDREL_HAVE_DDCUTIL
    DDCA_Display_Info_List* list = nullptr;
    if (ddca_get_display_info_list2(false, &list) != 0 || !list)
        return nullptr;
    const DDCA_Display_Info* chosen = nullptr;
    if (list->ct > 0)
        *lookup = MonitorLookup::NotSupported;
    for (int i = 0; i < list->ct; ++i) {
        const DDCA_Display_Info& info = list->info[i];
        const QByteArray bytes(reinterpret_cast<const char*>(info.edid_bytes), 128);
        if (edid.size() >= 128 && edid.left(128) == bytes)
            chosen = &info;
    }
    std::unique_ptr<MonitorControls> controls;
    if (chosen) {
        DDCA_Display_Handle handle = nullptr;
        if (ddca_open_display2(chosen->dref, false, &handle) == 0 && handle) {
            controls.reset(new DdcutilMonitorControls(handle, QString::fromLatin1(chosen->model_name)));
            *lookup = MonitorLookup::Found;
        }
    }
    ddca_free_display_info_list(list);
    return controls;
#else
    Q_UNUSED(edid)
    return nullptr;
#endif
}

bool DdcutilMonitorControls::readFeature(unsigned char code, double* percent)
{
#ifdef TANDREL_HAVE_DDCUTIL
    DDCA_Non_Table_Vcp_Value value{};
    if (ddca_get_non_table_vcp_value(static_cast<DDCA_Display_Handle>(mHandle), code, &value) != 0)
        return false;
    const int maximum = value.mh << 8 | value.ml;
    const int current = value.sh << 8 | value.sl;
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
    const int wanted = static_cast<int>(std::lround(qBound(0.0, percent, 100.0) / 100.0 * maximum));
    if (ddca_set_non_table_vcp_value(handle, code, static_cast<uint8_t>(wanted >> 8),
                                     static_cast<uint8_t>(wanted & 0xFF)) != 0)
        return false;
    // A monitor may acknowledge a value it did not take: read it back.
    DDCA_Non_Table_Vcp_Value check{};
    if (ddca_get_non_table_vcp_value(handle, code, &check) != 0)
        return false;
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
        if (!readFeature(VcpGains[c], &(*gains)[c]))
            return false;
    }
    return true;
}

bool DdcutilMonitorControls::setGains(const std::array<double, 3>& gains)
{
    for (size_t c = 0; c < 3; ++c) {
        if (!writeFeature(VcpGains[c], gains[c]))
            return false;
    }
    return true;
}
