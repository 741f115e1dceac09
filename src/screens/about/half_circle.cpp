#include "half_circle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

HalfCircle::HalfCircle(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void HalfCircle::paint(QPainter* painter) { paintArc(painter); }

void HalfCircle::paintArc(QPainter* painter) {
  QLinearGradient gradient(QPointF(0, 0), QPointF(220, 180));
  gradient.setColorAt(0.0, QColor::fromRgba(0xFFDA1B60));
  gradient.setColorAt(1.0, QColor::fromRgba(0xFFFF8A00));
  gradient.setSpread(QGradient::PadSpread);  // colours held beyond both ends

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Plain ends cut at the two end points, mitred joins.
  QPen pen(QBrush(gradient), 10, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // From the rightmost point, half a turn clockwise on screen through the
  // lowest point: Qt counts angles counter-clockwise in sixteenths of a degree.
  painter->drawArc(QRectF(0, 0, 220, 180), 0, -180 * 16);
  painter->restore();
}
