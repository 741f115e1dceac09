#pragma once
// Measurement of an sRGB colour in the CAM16 colour appearance model, under
// the standard viewing conditions. Hue and chroma of the HCT space come from
// here.

#include "color_math.h"

namespace ornavel::color {

struct Cam16
{
    double hue = 0;    // degrees, 0 <= hue < 360
    double chroma = 0;
    double j = 0;      // lightness
    double q = 0;      // brightness
    double m = 0;      // colourfulness
    double s = 0;      // saturation

    static Cam16 fromArgb(Argb argb);
};

} // namespace ornavel::color
