#pragma once
// The six tonal palettes a colour scheme is drawn from, derived from one seed
// colour: the seed's hue carries the accents (the tertiary one turned by 60
// degrees), the neutrals keep a trace of it, and the error palette is fixed.

#include "tonal_palette.h"

namespace ornavel::color {

struct CorePalette
{
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static CorePalette fromSeed(Argb seed);
};

} // namespace ornavel::color
