/*
 * Turns colours into linear light, weighs the channels into one luminance and compares two
 * luminances as a ratio, by which one of two inks is picked.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace ornavel::color {

double relativeLuminance(const QColor &color)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableInk(const QColor &fill, const QColor &darkInk, const QColor &lightInk)
{
    // On a tie the dark ink wins.
    return contrastRatio(darkInk, fill) >= contrastRatio(lightInk, fill) ? darkInk : lightInk;
}

} // namespace ornavel::color
