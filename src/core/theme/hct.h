#pragma once
// A colour in the HCT space: CAM16 hue and chroma with CIE L* as tone. Only
// sRGB colours are represented: building one from hue, chroma and tone
// solves for the closest sRGB colour and keeps what that colour measures.

#include "color_math.h"

namespace ornavel::color {

class Hct
{
public:
    static Hct fromArgb(Argb argb);
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0;
};

} // namespace ornavel::color
