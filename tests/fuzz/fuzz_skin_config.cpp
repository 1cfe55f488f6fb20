// Any bytes given to the "skin.cfg" reader are read to the end without a crash or a hang, and leave every
// palette colour valid.
#include "SkinConfig.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SkinConfig config;
    config.read(buffer);
    if (!buffer.atEnd())
        std::abort(); // the whole file is read
    for (int component = -1; component <= SkinCatalog::ComponentCount; ++component) {
        (void)config.encroachment(component);
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (!config.componentPalette(component).color(QPalette::ColorRole(role)).isValid())
                std::abort();
        }
    }
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (!config.globalPalette().color(group, QPalette::ColorRole(role)).isValid())
                std::abort();
        }
    }
    return 0;
}
