#pragma once
// The bouncing of the splash screen's logo. The bounds are tested on the
// position before the step, so the logo may cross an edge by one step before
// it turns back; an area narrower than the logo makes it tremble in place.

#include <QSizeF>

struct SplashMotion {
  static constexpr double kLogoSize = 150.0;

  double left = 50.0;
  double top = 50.0;
  double dx = 2.0;
  double dy = 2.0;

  void step(const QSizeF& area) {
    if (left <= 0.0 || left >= area.width() - kLogoSize) dx = -dx;
    if (top <= 0.0 || top >= area.height() - kLogoSize) dy = -dy;
    left += dx;
    top += dy;
  }
};
