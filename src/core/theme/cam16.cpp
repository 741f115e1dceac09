/*
 * Converts a packed sRGB colour into CAM16 hue, chroma, lightness and related measures. Components
 * are made linear, turned into XYZ and then cone responses, and compressed for the viewing
 * conditions. Opponent differences give the hue, weighted sums give the lightness, and chroma
 * combines both.
 */
#include "cam16.h"

#include "viewing_conditions.h"

#include <cmath>

namespace ornavel::color {

Cam16 Cam16::fromArgb(Argb argb)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const double r = linearized(redOf(argb));
    const double g = linearized(greenOf(argb));
    const double b = linearized(blueOf(argb));

    // sRGB (linear) -> XYZ
    const double x = 0.41233895 * r + 0.35762064 * g + 0.18051042 * b;
    // These weights add up to 1, so white, with 100 in each component, has y = 100.
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.01932141 * r + 0.11916382 * g + 0.95034478 * b;

    // XYZ -> cone responses, discounted for the illuminant, then adapted.
    const Vec3 cone{
        0.401288 * x + 0.650173 * y - 0.051461 * z,
        -0.250268 * x + 1.204414 * y + 0.045854 * z,
        -0.002079 * x + 0.048952 * y + 0.953127 * z,
    };
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        // The power is taken of the absolute value because a negative base with a fractional
        // exponent gives NaN; signum() puts the sign back on the next line.
        const double af = std::pow(vc.fl * std::fabs(discounted) / 100.0, 0.42);
        adapted[i] = signum(discounted) * 400.0 * af / (af + 27.13);
    }

    // Three equal responses cancel in both differences (11 - 12 + 1 and 1 + 1 - 2), which leaves
    // no chroma.
    const double redGreen = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double yellowBlue = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;

    Cam16 cam;
    // atan2 returns -180 to 180 degrees, so negative angles are moved into 0..360.
    cam.hue = sanitizeDegrees(std::atan2(yellowBlue, redGreen) * 180.0 / kPi);
    const double ac = p2 * vc.nbb;
    cam.j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    cam.q = (4.0 / vc.c) * std::sqrt(cam.j / 100.0) * (vc.aw + 4.0) * vc.flRoot;

    // Hues below 20.14 go up one turn, so 10 becomes 370 for the eccentricity formula.
    const double huePrime = cam.hue < 20.14 ? cam.hue + 360.0 : cam.hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // The added 0.305 keeps the divisor above zero for black, where u is 0.
    const double t = p1 * std::hypot(redGreen, yellowBlue) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    cam.m = cam.chroma * vc.flRoot;
    cam.s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    return cam;
}

} // namespace ornavel::color
