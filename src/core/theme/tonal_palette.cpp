/*
 * Holds one hue and chroma, measured through CAM16 when built from an ARGB colour, and solves each
 * requested tone on demand.
 */
#include "tonal_palette.h"

#include "cam16.h"
#include "hct_solver.h"

namespace ornavel::color {

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue), m_chroma(chroma)
{
}

TonalPalette TonalPalette::fromArgb(Argb argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    return TonalPalette(cam.hue, cam.chroma);
}

Argb TonalPalette::tone(double tone) const
{
    return solveHct(m_hue, m_chroma, tone);
}

} // namespace ornavel::color
