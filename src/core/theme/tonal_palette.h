#pragma once
// All tones (0 black .. 100 white) of one hue and chroma.

#include "color_math.h"

namespace ornavel::color {

class TonalPalette
{
public:
    TonalPalette(double hue, double chroma);
    static TonalPalette fromArgb(Argb argb);

    Argb tone(double tone) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

} // namespace ornavel::color
