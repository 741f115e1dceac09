#pragma once
// Colours of the dashboard's chart by equipment type. A type takes the colour
// at its position in the chart's map, wrapping after the eighth, so that its
// slice and its legend square always match.

#include <QtGui/qrgb.h>

#include <array>

namespace type_palette {

inline constexpr std::array<QRgb, 8> kColors = {
    0xFF42A5F5,  // blue 400
    0xFF66BB6A,  // green 400
    0xFFFFA726,  // orange 400
    0xFFAB47BC,  // purple 400
    0xFFEF5350,  // red 400
    0xFF26A69A,  // teal 400
    0xFFF06292,  // pink 300
    0xFFFFB300,  // amber 600
};

inline constexpr QRgb colorAt(int index) {
  return kColors[static_cast<size_t>(index) % kColors.size()];
}

}  // namespace type_palette
