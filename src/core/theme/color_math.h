#pragma once
// Small colour helpers shared by the perceptual colour model: sRGB transfer
// functions, CIE L* (tone) and angle handling. Components of linear RGB are
// on a 0..100 scale, as the colour model expects.

#include <array>
#include <cstdint>

namespace ornavel::color {

using Argb = std::uint32_t;
using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

constexpr double kPi = 3.14159265358979323846;

constexpr int redOf(Argb argb) { return int((argb >> 16) & 0xFF); }
constexpr int greenOf(Argb argb) { return int((argb >> 8) & 0xFF); }
constexpr int blueOf(Argb argb) { return int(argb & 0xFF); }
constexpr Argb argbFromRgb(int r, int g, int b)
{
    return 0xFF000000u | (Argb(r & 0xFF) << 16) | (Argb(g & 0xFF) << 8) | Argb(b & 0xFF);
}

// 8-bit sRGB component -> linear component in 0..100.
double linearized(int component);
// Linear component in 0..100 -> 8-bit sRGB component, rounded and clamped.
int delinearized(double component);
// Same as delinearized() without rounding: 0.0..255.0, used by the solver.
double delinearizedExact(double component);

Argb argbFromLinrgb(const Vec3 &linrgb);
double lstarFromArgb(Argb argb);
double yFromLstar(double lstar);
// The grey of the given L*.
Argb argbFromLstar(double lstar);

double sanitizeDegrees(double degrees);
int signum(double x);
Vec3 multiply(const Vec3 &v, const Matrix3 &m);

} // namespace ornavel::color
