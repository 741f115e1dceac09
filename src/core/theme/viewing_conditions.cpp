/*
 * Derives the CAM16 constants that depend on the viewing frame alone, so that colour conversions
 * can reuse them. make() turns a white point, luminances and a surround into one set; standard()
 * builds a single set on first use and returns that same object afterwards.
 */
#include "viewing_conditions.h"

#include <algorithm>
#include <cmath>

namespace ornavel::color {

namespace {

double lerp(double from, double to, double t)
{
    return (1.0 - t) * from + t * to;
}

// XYZ -> cone responses (the model's chromatic adaptation matrix).
Vec3 coneResponse(const Vec3 &xyz)
{
    return {
        0.401288 * xyz[0] + 0.650173 * xyz[1] - 0.051461 * xyz[2],
        -0.250268 * xyz[0] + 1.204414 * xyz[1] + 0.045854 * xyz[2],
        -0.002079 * xyz[0] + 0.048952 * xyz[1] + 0.953127 * xyz[2],
    };
}

} // namespace

ViewingConditions ViewingConditions::make(const Vec3 &whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround,
                                          bool discountingIlluminant)
{
    // Backgrounds darker than L* 30 would give a degenerate frame.
    backgroundLstar = std::max(30.0, backgroundLstar);
    const Vec3 rgbW = coneResponse(whitePoint);
    const double f = 0.8 + surround / 10.0;
    // Surround 2 gives f = 1.0 and c = 0.69; surround 1 gives f = 0.9 and c = 0.59, the value at
    // which the two branches meet.
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0)
                              : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = discountingIlluminant
        ? 1.0
        : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);

    ViewingConditions vc;
    vc.nc = f;
    vc.c = c;
    // With d = 1 white is scaled to 100 on each cone; with d = 0 the factor is 1 and nothing is
    // adapted.
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = yFromLstar(backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    // White's response is scaled by nbb, which therefore has to be set before this point.
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &ViewingConditions::standard()
{
    // A function-local static is initialised once, even when several threads arrive together.
    static const ViewingConditions conditions = make(
        {95.047, 100.0, 108.883}, 200.0 / kPi * yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return conditions;
}

} // namespace ornavel::color
