/*
 * Registers the patch meta-types lazily. Every constructor passes through a function-local static,
 * so registerMetaType runs when the first patch is made and never again.
 */
#include "PatchInfo.h"

namespace {
constexpr char PATCH_INFO_TYPE_NAME[] = "PatchInfo";
constexpr char PATCH_INFO_LIST_TYPE_NAME[] = "QList<PatchInfo>";
} // namespace

PatchInfo::PatchInfo()
{
    ensureMetaTypesRegistered();
}

PatchInfo::PatchInfo(const QColor& color) : color(color)
{
    ensureMetaTypesRegistered();
}

void PatchInfo::setMeasuredColor(const PatchMeasurementData& data)
{
    measuredColor = data;
}

bool PatchInfo::operator==(const PatchInfo& other) const
{
    return this == &other;
}

bool PatchInfo::operator!=(const PatchInfo& other) const
{
    return !(*this == other);
}

int PatchInfo::registerMetaType()
{
    // The check is by name, so a second call, or a type already registered under that name, leaves
    // the registration as it is.
    if (!QMetaType::fromName(PATCH_INFO_TYPE_NAME).isValid())
        qRegisterMetaType<PatchInfo>(PATCH_INFO_TYPE_NAME);
    if (!QMetaType::fromName(PATCH_INFO_LIST_TYPE_NAME).isValid())
        qRegisterMetaType<QList<PatchInfo>>(PATCH_INFO_LIST_TYPE_NAME);
    return QMetaType::fromName(PATCH_INFO_LIST_TYPE_NAME).id();
}

void PatchInfo::ensureMetaTypesRegistered()
{
    // Patches are made by the thousand; the name look-ups run once per process (thread-safe static).
    static const int listTypeId = registerMetaType();
    Q_UNUSED(listTypeId);
}
