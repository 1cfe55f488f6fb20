/*
 * Implements the public profile object and its queries over lcms2. ZqProfileFromPathCreate opens a
 * file into a _ZqProfile that owns the lcms2 handle and keeps the path. The getters that take a
 * ZqProfile first pass it through checkProfile. The creation-time, CxF and white-point queries
 * take a path instead. They open the profile into a ProfileHandle that closes it again on every
 * return path.
 */
#include "ZqProfile.h"

#include "IccProfileTags.h"
#include "ZqNameValueMap.h"
#include "ZqProfilePrivate.h"
#include "ZqStatusUtil.h"
#include "ZqUniString.h"

#include <lcms2_plugin.h>

#include <ctime>
#include <memory>
#include <new>
#include <vector>

using oculane_detail::setStatus;

namespace {

using oculane_icc::ProfileHandle;

// Splits the signature into four bytes, most significant first, and adds a NUL: 0x5A714378 becomes
// "ZqCx".
ZqUniString* signatureText(cmsUInt32Number signature, PRStatus* status)
{
    char text[5] = {static_cast<char>((signature >> 24) & 0xFF), static_cast<char>((signature >> 16) & 0xFF),
                    static_cast<char>((signature >> 8) & 0xFF), static_cast<char>(signature & 0xFF), 0};
    return ZqUniStringCreate(text, status);
}

// Sets the status only on failure; on success the caller or the call it returns must set it.
bool checkProfile(const ZqProfile* profile, PRStatus* status)
{
    if (!profile || !profile->handle) {
        setStatus(status, kPRStatus_BadArgument);
        return false;
    }
    return true;
}

} // namespace

int oculane_detail::libraryColorSpace(cmsUInt32Number space)
{
    // Compared as numbers: a file may hold any signature, not only those lcms2 names.
    switch (space) {
    case cmsSigXYZData:
        return kZqColorSpace_XYZ;
    case cmsSigLabData:
        return kZqColorSpace_CIELab;
    case cmsSigYxyData:
        return kZqColorSpace_Yxy;
    case cmsSigRgbData:
        return kZqColorSpace_RGB;
    case cmsSigCmykData:
        return kZqColorSpace_CMYK;
    case cmsSig5colorData:
        return kZqColorSpace_Device5;
    case cmsSig6colorData:
        return kZqColorSpace_Device6;
    case cmsSig7colorData:
        return kZqColorSpace_Device7;
    case cmsSig8colorData:
        return kZqColorSpace_Device8;
    default:
        return kZqColorSpace_Unknown;
    }
}

// The handle stays owned by ProfileHandle until release() below, so the early return on allocation
// failure still closes the profile.
ZqProfile* ZqProfileFromPathCreate(const ZqUniString* path, PRStatus* status)
{
    ProfileHandle handle = oculane_icc::openProfilePath(path, status);
    if (!handle) {
        return nullptr;
    }
    auto* profile = new (std::nothrow) _ZqProfile;
    if (!profile) {
        setStatus(status, kPRStatus_OutOfMemory);
        return nullptr;
    }
    profile->handle = handle.release();
    // The stored path is what ZqProfileGetLocation later returns; the conversion status is
    // ignored.
    profile->path = ZqUniStringToUtf8(path, nullptr);
    setStatus(status, kPRStatus_Success);
    return profile;
}

// Tolerates null and a profile whose handle was never set.
void ZqProfileRelease(ZqProfile* profile)
{
    if (!profile) {
        return;
    }
    if (profile->handle) {
        cmsCloseProfile(profile->handle);
    }
    delete profile;
}

ZqUniString* ZqProfileGetCreator(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return nullptr;
    }
    return signatureText(cmsGetHeaderCreator(profile->handle), status);
}

ZqColorSpace ZqProfileGetColorSpace(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return kZqColorSpace_Unknown;
    }
    setStatus(status, kPRStatus_Success);
    return static_cast<ZqColorSpace>(oculane_detail::libraryColorSpace(cmsGetColorSpace(profile->handle)));
}

ZqUniString* ZqProfileGetDeviceClass(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return nullptr;
    }
    return signatureText(cmsGetDeviceClass(profile->handle), status);
}

ZqUniString* ZqProfileGetDescription(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return nullptr;
    }
    // A null buffer asks lcms2 for the size in bytes needed; zero means the profile has no usable
    // description.
    const cmsUInt32Number size =
        cmsGetProfileInfo(profile->handle, cmsInfoDescription, "en", "US", nullptr, 0);
    if (size == 0) {
        setStatus(status, kPRStatus_NotFound);
        return nullptr;
    }
    // One more element than the byte count holds, so there is room for a terminator. For example,
    // 24 bytes with a 4-byte wchar_t gives 7 elements. The last element is forced to NUL after the
    // copy in case the text filled the buffer.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile->handle, cmsInfoDescription, "en", "US", text.data(),
                      static_cast<cmsUInt32Number>(text.size() * sizeof(wchar_t)));
    text.back() = L'\0';
    return ZqUniStringCreateFromWide(text.data(), status);
}

ZqUniString* ZqProfileGetLocation(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return nullptr;
    }
    return ZqUniStringCreate(profile->path.c_str(), status);
}

ZqNameValueMap* ZqProfileGetMetaDataMap(const ZqProfile* profile, PRStatus* status)
{
    if (!checkProfile(profile, status)) {
        return nullptr;
    }
    oculane_icc::MetaData pairs;
    // A profile without the dictionary tag yields an empty list here, and so an empty map with
    // success.
    if (!oculane_icc::readMetaData(profile->handle, pairs)) {
        setStatus(status, kPRStatus_BadProfile);
        return nullptr;
    }
    // If creating the map fails, the loop stops at once and null is returned with the status
    // ZqNameValueMapCreate set.
    ZqNameValueMap* map = ZqNameValueMapCreate(status);
    for (const auto& pair : pairs) {
        if (!map) {
            break;
        }
        // One status collects all three calls. Both strings are released before it is checked, and
        // on failure the partly built map is released too.
        PRStatus added = kPRStatus_Success;
        ZqUniString* name = ZqUniStringCreate(pair.first.c_str(), &added);
        ZqUniString* value = ZqUniStringCreate(pair.second.c_str(), &added);
        ZqNameValueMapAddValue(map, name, value, &added);
        ZqUniStringRelease(name);
        ZqUniStringRelease(value);
        if (added != kPRStatus_Success) {
            ZqNameValueMapRelease(map);
            setStatus(status, added);
            return nullptr;
        }
    }
    return map;
}

void ZqProfileGetCreationTime(const ZqUniString* path, int32_t* year, int32_t* month, int32_t* day,
                              int32_t* hour, int32_t* minute, int32_t* second, PRStatus* status)
{
    if (!year || !month || !day || !hour || !minute || !second) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    // Opens a fresh profile from the path; no ZqProfile needs to exist.
    ProfileHandle handle = oculane_icc::openProfilePath(path, status);
    if (!handle) {
        return;
    }
    // struct tm counts years from 1900 and months from 0, hence the offsets below; for example,
    // tm_mon 0 is reported as month 1.
    struct tm when = {};
    if (!cmsGetHeaderCreationDateTime(handle.get(), &when)) {
        setStatus(status, kPRStatus_BadProfile);
        return;
    }
    *year = when.tm_year + 1900;
    *month = when.tm_mon + 1;
    *day = when.tm_mday;
    *hour = when.tm_hour;
    *minute = when.tm_min;
    *second = when.tm_sec;
    setStatus(status, kPRStatus_Success);
}

ZqUniString* ZqProfileGetCxfDataBuffer(const ZqUniString* path, PRStatus* status)
{
    ProfileHandle handle = oculane_icc::openProfilePath(path, status);
    if (!handle) {
        return nullptr;
    }
    std::string text;
    // readCxfData has already set NotFound or BadProfile when it fails.
    if (!oculane_icc::readCxfData(handle.get(), text, status)) {
        return nullptr;
    }
    return ZqUniStringCreate(text.c_str(), status);
}

void ZqProfileGetWhiteXYZ(const ZqUniString* path, double xyz[3], PRStatus* status)
{
    if (!xyz) {
        setStatus(status, kPRStatus_BadArgument);
        return;
    }
    ProfileHandle handle = oculane_icc::openProfilePath(path, status);
    if (!handle) {
        return;
    }
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle.get(), cmsSigMediaWhitePointTag));
    if (!white) {
        setStatus(status, kPRStatus_NotFound);
        return;
    }
    cmsCIEXYZ media = *white;
    const auto* adaptation =
        static_cast<const cmsMAT3*>(cmsReadTag(handle.get(), cmsSigChromaticAdaptationTag));
    if (adaptation) {
        // The tag maps the device white to D50; its inverse gives the device white back.
        cmsMAT3 inverse;
        // If the matrix cannot be inverted, the white point is left as read from the tag.
        if (_cmsMAT3inverse(adaptation, &inverse)) {
            const cmsVEC3 in = {{media.X, media.Y, media.Z}};
            cmsVEC3 out;
            _cmsMAT3eval(&out, &inverse, &in);
            media = {out.n[0], out.n[1], out.n[2]};
        }
    }
    const auto* luminance = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle.get(), cmsSigLuminanceTag));
    // Scales so that Y equals the luminance tag's Y when that is positive, and 100 otherwise. For
    // example, media Y 0.5 without a luminance tag gives scale 200 and Y 100. With luminance Y 120
    // and media Y 1.0, Y becomes 120. A media Y that is not positive is treated as 1.
    const double scale = luminance && luminance->Y > 0.0 ? luminance->Y / (media.Y > 0.0 ? media.Y : 1.0)
                                                         : 100.0 / (media.Y > 0.0 ? media.Y : 1.0);
    xyz[0] = media.X * scale;
    xyz[1] = media.Y * scale;
    xyz[2] = media.Z * scale;
    setStatus(status, kPRStatus_Success);
}
