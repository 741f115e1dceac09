#pragma once
// Finds the sRGB colour of a given hue, chroma and tone (L*). When the
// requested chroma is out of gamut for that hue and tone, the answer keeps
// hue and tone and has the highest chroma sRGB allows.

#include "color_math.h"

namespace ornavel::color {

Argb solveHct(double hueDegrees, double chroma, double tone);

} // namespace ornavel::color
