/*
 * Maps gamma targets to their display texts through a hash built while gammaMapper is statically
 * initialised, which also registers the eGamma meta-type before any lookup.
 */
#include "GammaMapper.h"

GammaMapper::GammaMapper(const QHash<int, const char*>& texts) : m_texts(texts) {}

QString GammaMapper::value(eGamma gamma) const
{
    return QString::fromLatin1(m_texts.value(int(gamma), ""));
}

bool GammaMapper::contains(eGamma gamma) const
{
    return m_texts.contains(int(gamma));
}

QHash<int, const char*> buildGammaMapper()
{
    qRegisterMetaType<eGamma>("GammaValues");
    return {
        {GAMMA_18, "1.8"},
        {GAMMA_20, "2.0"},
        {GAMMA_22, "2.2 (Default)"},
        {GAMMA_SRGB, "sRGB"},
    };
}

const GammaMapper gammaMapper(buildGammaMapper());
