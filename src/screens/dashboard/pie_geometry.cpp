/*
 * Turns values into slice angles and title positions in two passes: the first sums the positive
 * values, the second lays the slices end to end.
 */
#include "pie_geometry.h"

#include <QtMath>

namespace pie_geometry {

QPointF pointAt(double radius, double angleDegrees) {
  const double radians = qDegreesToRadians(angleDegrees);
  // Clockwise on screen: y grows downwards, so the usual formula applies.
  return QPointF(radius * qCos(radians), radius * qSin(radians));
}

QList<Slice> layout(const QList<double>& values) {
  double total = 0.0;
  for (double v : values)
    if (v > 0.0) total += v;

  QList<Slice> slices;
  slices.reserve(values.size());
  double angle = 0.0;
  for (double v : values) {
    Slice slice;
    slice.startAngle = angle;
    // Values 1, 0 and 3 give sweeps of 90, 0 and 270 degrees, starting at 0, 90 and 90.
    slice.sweep = (total > 0.0 && v > 0.0) ? 360.0 * v / total : 0.0;
    slice.titleCentre = pointAt(kTitleRadius, angle + slice.sweep / 2.0);
    angle += slice.sweep;
    slices.append(slice);
  }
  return slices;
}

}  // namespace pie_geometry
