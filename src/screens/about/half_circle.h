#pragma once
// The gradient arc under the portrait of the about dialog: the lower half of
// the ellipse inscribed in the fixed rectangle (0, 0)-(220, 180), stroked 10
// pixels wide with a gradient from pink at (0, 0) to orange at (220, 180). The
// drawing does not depend on the item's size; the arc goes below a 160-pixel
// tall item, so give the item room (or do not clip it) to see all of it.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

class HalfCircle : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit HalfCircle(QQuickItem* parent = nullptr);

  void paint(QPainter* painter) override;

  // The whole drawing, in the painter's current coordinates.
  static void paintArc(QPainter* painter);
};
