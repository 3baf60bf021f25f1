/*
 * Copies font, colour and type, then the map, which the base copy leaves empty.
 */
#include "MFontData.h"

MFontData::MFontData() = default;

MFontData::MFontData(const MFontData& other)
    : MBaseData(other)
    , m_font(other.m_font)
    , m_color(other.m_color)
    , m_fontType(other.m_fontType)
{
    SetValueMap(other.GetValueMap());
}

MFontData::~MFontData() = default;
