/*
 * Builds colours from ARGB or from hue, chroma and tone; both ways end in one constructor that
 * measures the final ARGB.
 */
#include "hct.h"

#include "cam16.h"
#include "hct_solver.h"

namespace ornavel::color {

Hct::Hct(Argb argb)
    : m_argb(argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    return Hct(solveHct(hue, chroma, tone));
}

} // namespace ornavel::color
