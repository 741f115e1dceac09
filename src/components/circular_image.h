#pragma once
// A picture scaled to cover a circle and cropped to it, with a smooth edge.
// Used for the splash screen's logo and the about dialog's portrait. An
// optional margin leaves empty space between the item's edge and the circle.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class CircularImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged)

 public:
  explicit CircularImage(QQuickItem* parent = nullptr);

  QUrl source() const { return source_; }
  void setSource(const QUrl& source);
  qreal margin() const { return margin_; }
  void setMargin(qreal margin);
  bool ready() const { return !image_.isNull(); }

  void paint(QPainter* painter) override;

  // Draws `image` covering the circle inscribed in `box`: scaled so that the
  // circle is filled, centred, and nothing outside the circle drawn.
  static void paintCovering(QPainter* painter, const QImage& image, const QRectF& box);
  // A local file path for a qrc: or file: address (what QImage can read).
  static QString localPath(const QUrl& url);

 signals:
  void sourceChanged();
  void marginChanged();

 private:
  QUrl source_;
  QImage image_;
  qreal margin_ = 0.0;
};
