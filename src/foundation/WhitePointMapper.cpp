/*
 * Looks white-point targets up in a fixed table of display texts, built once by
 * buildWhitePointMapper() while the global whitePointMapper is initialised.
 */
#include "WhitePointMapper.h"

WhitePointMapper::WhitePointMapper(const QHash<int, const char*>& texts) : m_texts(texts) {}

QString WhitePointMapper::value(WhitePoint whitePoint) const
{
    // A value with no entry, such as WHITE_POINT_XYZ, falls back to "" and so gives an empty
    // QString.
    return QString::fromLatin1(m_texts.value(int(whitePoint), ""));
}

bool WhitePointMapper::contains(WhitePoint whitePoint) const
{
    return m_texts.contains(int(whitePoint));
}

QHash<int, const char*> buildWhitePointMapper()
{
    qRegisterMetaType<WhitePoint>("WhitePointValues");
    return {
        {WHITE_POINT_NATIVE, "Native"}, {WHITE_POINT_D50, "D50 (Graphic Arts)"},
        {WHITE_POINT_D55, "D55"},       {WHITE_POINT_D65, "D65 (Photo)"},
        {WHITE_POINT_D75, "D75"},
    };
}

const WhitePointMapper whitePointMapper(buildWhitePointMapper());
