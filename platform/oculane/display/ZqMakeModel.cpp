#include "ZqMakeModel.h"

#include "ZqStatusUtil.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

using oculane_detail::setStatus;

namespace {

uint32_t textHash(const QString& text)
{
    // FNV-1a over the UTF-8 text: the same name gives the same value on every run.
    uint32_t hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The EDID's packed manufacturer code of a three-letter PNP id, else the text's hash.
uint32_t vendorValue(const QString& text)
{
    static const QRegularExpression pnpId(QStringLiteral("^[A-Z]{3}$"));
    if (text.isEmpty()) {
        return 0;
    }
    if (pnpId.match(text).hasMatch()) {
        return static_cast<uint32_t>(((text[0].unicode() - 'A' + 1) << 10) |
                                     ((text[1].unicode() - 'A' + 1) << 5) | (text[2].unicode() - 'A' + 1));
    }
    return textHash(text);
}

// A number the text spells in the given base, else the text's hash.
uint32_t numberValue(const QString& text, int base)
{
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, base);
    return ok && value <= 0xFFFFFFFFull ? static_cast<uint32_t>(value) : textHash(text);
}

} // namespace

void ZqGet_mmod_TagInfo(int32_t displayIndex, uint32_t* vendor, uint32_t* model, uint32_t* serial,
                        uint32_t* date, PRStatus* status)
{
    if (!vendor || !model || !serial || !date) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QList<QScreen*> screens = application ? QGuiApplication::screens() : QList<QScreen*>();
    if (displayIndex < 0 || displayIndex >= screens.size()) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    const QScreen* screen = screens.at(displayIndex);
    *vendor = vendorValue(screen->manufacturer());
    *model = numberValue(screen->model(), 16);
    *serial = numberValue(screen->serialNumber(), 10);
    *date = 0;
    setStatus(status, kPRStatus_Success);
}
