#pragma once
// The viewing conditions of the colour appearance model: the standard frame
// (D65 white, a mid-grey background, average surround) under which hue and
// chroma are measured.

#include "color_math.h"

namespace ornavel::color {

struct ViewingConditions
{
    double n = 0;      // background luminance relative to white
    double aw = 0;     // achromatic response of white
    double nbb = 0;
    double ncb = 0;
    double c = 0;      // surround exponent
    double nc = 0;     // chromatic induction factor
    double fl = 0;     // luminance-level adaptation factor
    double flRoot = 0;
    double z = 0;
    Vec3 rgbD{};       // per-cone discounting factors

    static ViewingConditions make(const Vec3 &whitePoint, double adaptingLuminance,
                                  double backgroundLstar, double surround,
                                  bool discountingIlluminant);
    // The frame every conversion of this program uses.
    static const ViewingConditions &standard();
};

} // namespace ornavel::color
