#pragma once
// Geometry of the chart by type: a ring cut into slices, the first starting
// at three o'clock and the others following clockwise, each slice spanning an
// angle proportional to its count.
//
// Angles are in degrees, measured clockwise on screen from the three o'clock
// direction (y grows downwards). Each slice reaches kSliceRadius beyond the
// hole, so the ring runs from kHoleRadius to kHoleRadius + kSliceRadius, and
// a slice's count is written halfway along that radius.

#include <QList>
#include <QPointF>

namespace pie_geometry {

inline constexpr double kHoleRadius = 35.0;
inline constexpr double kSliceRadius = 50.0;
inline constexpr double kOuterRadius = kHoleRadius + kSliceRadius;
inline constexpr double kTitleRadius = kHoleRadius + kSliceRadius / 2.0;
inline constexpr double kGap = 2.0;  // width of the clear strip between two slices

struct Slice {
  double startAngle = 0.0;  // degrees, clockwise from three o'clock
  double sweep = 0.0;       // degrees, clockwise
  QPointF titleCentre;      // relative to the chart's centre, y down
};

// One slice per value, in order. Values that are not positive get no angle;
// when none is positive the result holds only empty slices.
QList<Slice> layout(const QList<double>& values);

// A point at the given radius and clockwise angle from the centre.
QPointF pointAt(double radius, double angleDegrees);

}  // namespace pie_geometry
