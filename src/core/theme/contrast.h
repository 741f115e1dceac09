#pragma once
// Contrast of opaque colours as accessibility guidelines measure it (WCAG
// relative luminance), and the ink that reads best on a fill the user chose.

#include <QColor>

namespace ornavel::color {

// 0 for black, 1 for white; alpha is ignored.
double relativeLuminance(const QColor &color);
// 1 (same luminance) to 21 (black on white), either order.
double contrastRatio(const QColor &a, const QColor &b);
// Whichever of the two inks has the higher contrast on the fill.
QColor readableInk(const QColor &fill, const QColor &darkInk, const QColor &lightInk);

} // namespace ornavel::color
