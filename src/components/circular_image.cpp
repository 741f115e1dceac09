/*
 * Paints an image cropped to the ellipse inscribed in the item, less a margin. setSource() decodes
 * the image at once, and paint() only passes the stored result to the static paintCovering(),
 * which needs no item.
 */
#include "circular_image.h"

#include <QPainter>
#include <QTransform>

CircularImage::CircularImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

QString CircularImage::localPath(const QUrl& url) {
  // "qrc:/a/b.png" becomes ":/a/b.png", the form QImage opens.
  if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
  if (url.isLocalFile()) return url.toLocalFile();
  return url.toString();  // a plain path or ":/..." given as text
}

void CircularImage::setSource(const QUrl& source) {
  if (source == source_) return;
  source_ = source;
  image_ = source.isEmpty() ? QImage() : QImage(localPath(source));
  if (!source.isEmpty() && image_.isNull())
    qWarning("CircularImage: cannot read %s", qPrintable(source.toString()));
  emit sourceChanged();
  update();
}

void CircularImage::setMargin(qreal margin) {
  if (qFuzzyCompare(margin, margin_)) return;
  margin_ = margin;
  emit marginChanged();
  update();
}

void CircularImage::paint(QPainter* painter) {
  const QRectF box = QRectF(0, 0, width(), height()).adjusted(margin_, margin_, -margin_, -margin_);
  paintCovering(painter, image_, box);
}

void CircularImage::paintCovering(QPainter* painter, const QImage& image, const QRectF& box) {
  if (image.isNull() || box.width() <= 0 || box.height() <= 0) return;
  // The larger ratio covers the box: a 200 x 100 image in a 50 x 50 box takes 0.5, not 0.25, and
  // is drawn 100 x 50, losing 25 on each side.
  const qreal scale = qMax(box.width() / image.width(), box.height() / image.height());
  const QSizeF drawn(image.width() * scale, image.height() * scale);
  const QPointF origin = box.center() - QPointF(drawn.width() / 2.0, drawn.height() / 2.0);

  // Filling the circle with the picture as a brush keeps the edge smooth,
  // which a clip path would not.
  QBrush brush(image);
  // Points are scaled first and then moved, so origin stays in painter units.
  brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setPen(Qt::NoPen);
  painter->setBrush(brush);
  painter->drawEllipse(box);
  painter->restore();
}
