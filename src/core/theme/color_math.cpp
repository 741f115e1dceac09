/*
 * Converts between 8-bit sRGB, linear components and L*, with small helpers for angles, signs and
 * matrices. The functions are stateless, and the packed-colour conversions are built on the
 * single-component ones.
 */
#include "color_math.h"

#include <algorithm>
#include <cmath>

namespace ornavel::color {

double linearized(int component)
{
    // Dark components use the straight segment of the curve: 10 gives 0.0392, then about 0.304 on
    // the 0..100 scale.
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double delinearizedExact(double component)
{
    const double normalized = component / 100.0;
    const double encoded = normalized <= 0.0031308
        ? normalized * 12.92
        : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double component)
{
    // Clamping matters for linear values outside 0..100, which argbFromRgb() would otherwise mask
    // to 8 bits and wrap.
    return std::clamp(int(std::round(delinearizedExact(component))), 0, 255);
}

Argb argbFromLinrgb(const Vec3 &linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double lstarFromArgb(Argb argb)
{
    // Luminance is scaled to 0..1 here, unlike yFromLstar(), which returns 0..100.
    const double y = (0.2126 * linearized(redOf(argb)) + 0.7152 * linearized(greenOf(argb))
                      + 0.0722 * linearized(blueOf(argb))) / 100.0;
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    if (y <= epsilon)
        return kappa * y;
    return 116.0 * std::cbrt(y) - 16.0;
}

double yFromLstar(double lstar)
{
    // The branches meet at 8, matching lstarFromArgb(), since epsilon times kappa is 216 / 27 = 8.
    // An L* of 50 gives (66 / 116) cubed, about 18.4.
    if (lstar > 8.0) {
        const double root = (lstar + 16.0) / 116.0;
        return root * root * root * 100.0;
    }
    return lstar / (24389.0 / 27.0) * 100.0;
}

Argb argbFromLstar(double lstar)
{
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its argument, so -30 stays -30 and becomes 330 below.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

int signum(double x)
{
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

Vec3 multiply(const Vec3 &v, const Matrix3 &m)
{
    // Each result is one matrix row times the column vector v.
    return {
        v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2],
        v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
        v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2],
    };
}

} // namespace ornavel::color
