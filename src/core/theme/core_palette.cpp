/*
 * Measures the seed in CAM16 and turns its hue into palettes; only the primary one also uses its
 * chroma.
 */
#include "core_palette.h"

#include "cam16.h"

#include <algorithm>

namespace ornavel::color {

CorePalette CorePalette::fromSeed(Argb seed)
{
    const Cam16 cam = Cam16::fromArgb(seed);
    const double hue = cam.hue;
    // The primary chroma is at least 48: a seed of 20 gets 48, one of 70 keeps 70.
    return CorePalette{
        TonalPalette(hue, std::max(cam.chroma, 48.0)),
        TonalPalette(hue, 16.0),
        TonalPalette(hue + 60.0, 24.0),
        TonalPalette(hue, 4.0),
        TonalPalette(hue, 8.0),
        TonalPalette(25.0, 84.0),
    };
}

} // namespace ornavel::color
