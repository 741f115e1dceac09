/*
 * Draws a ring chart with QPainter from a QML list of maps. setShares keeps the raw list, for the
 * property and for comparison, and its parsed form, which paint hands to paintChart. That static
 * method works without an item: it gets the angles from layout, fills the ring sectors with the
 * gaps cut out, then writes the counts in a second loop so that no slice covers a title. Shapes
 * are built around the origin, and the painter is moved to the chart's centre.
 */
#include "type_pie_chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVariantMap>
#include <QtMath>

#include <vector>

#include "pie_geometry.h"

namespace {

using namespace pie_geometry;

QRectF circleRect(double radius) { return QRectF(-radius, -radius, 2 * radius, 2 * radius); }

// The part of the ring between two clockwise angles, centred on the origin.
QPainterPath ringSector(double start, double sweep) {
  QPainterPath path;
  // A lone positive value sweeps the whole turn and needs no radial edges, so it is built from two
  // circles. The tolerance absorbs rounding in the computed sweep.
  if (sweep >= 360.0 - 1e-9) {
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(circleRect(kOuterRadius));
    path.addEllipse(circleRect(kHoleRadius));
    return path;
  }
  // QPainterPath angles run counter-clockwise, ours clockwise.
  path.arcMoveTo(circleRect(kOuterRadius), -start);
  path.arcTo(circleRect(kOuterRadius), -start, -sweep);
  // arcTo first draws a straight line to the start of its arc, which makes the radial edge at the
  // slice's end. The inner arc then runs backwards, so that closing the path makes the edge at the
  // start.
  path.arcTo(circleRect(kHoleRadius), -(start + sweep), sweep);
  path.closeSubpath();
  return path;
}

// A strip of constant width along the ray at `angle`, cleared between slices.
QPainterPath gapStrip(double angle) {
  QPainterPath strip;
  // Half the width lies on each side of the ray, so two neighbours lose 1 unit each and stay 2
  // apart. The extra length makes the cut clear the outer rim.
  strip.addRect(QRectF(0.0, -kGap / 2.0, kOuterRadius + 2.0, kGap));
  return QTransform().rotate(angle).map(strip);
}

// A box blur of the alpha channel, applied twice: close to a Gaussian of
// about the given radius.
QImage blurredAlpha(const QImage& source, int radius) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width();
  const int h = image.height();
  std::vector<int> alpha(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(image.pixel(x, y));
  std::vector<int> tmp(alpha.size());
  const int span = 2 * radius + 1;
  // Each pass averages along the rows into tmp, then along the columns back into alpha. With
  // radius 1, a lone 255 becomes 85 over three columns, then 28, rounded down, over a 3 by 3
  // block.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        // Beyond the border the edge pixel is repeated, so there are always `span` terms to divide
        // by.
        for (int k = -radius; k <= radius; ++k) sum += alpha[size_t(y) * w + qBound(0, x + k, w - 1)];
        tmp[size_t(y) * w + x] = sum / span;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += tmp[size_t(qBound(0, y + k, h - 1)) * w + x];
        alpha[size_t(y) * w + x] = sum / span;
      }
  }
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  // Only the alpha is kept, as black. With zero colour channels, premultiplied and plain values
  // are the same, so no conversion is needed.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.setPixel(x, y, qRgba(0, 0, 0, alpha[size_t(y) * w + x]));
  return out;
}

void drawTitle(QPainter* painter, const QPointF& centre, const QString& text) {
  QFont font = painter->font();
  font.setPixelSize(16);
  font.setBold(true);
  const QFontMetricsF metrics(font);
  const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
  const QRectF box(centre - QPointF(size.width() / 2.0, size.height() / 2.0), size);

  // The black shadow, blurred over about two pixels, under the white text.
  constexpr int kBlur = 2;
  // Room for the shadow to spread: two passes of radius 1 reach 2 pixels outwards, within this
  // border of 5.
  constexpr int kMargin = 2 * kBlur + 1;
  QImage mask(qCeil(size.width()) + 2 * kMargin, qCeil(size.height()) + 2 * kMargin,
              QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, which would otherwise show up in the shadow.
  mask.fill(Qt::transparent);
  {
    // The enclosing block ends this painter before the mask is read for blurring.
    QPainter maskPainter(&mask);
    maskPainter.setFont(font);
    maskPainter.setPen(Qt::black);
    maskPainter.drawText(QRectF(kMargin, kMargin, size.width(), size.height()), Qt::AlignCenter,
                         text);
  }
  // The text sits kMargin inside the mask, so shifting the image back by as much puts the shadow
  // right under the white text.
  painter->drawImage(box.topLeft() - QPointF(kMargin, kMargin), blurredAlpha(mask, 1));

  painter->setFont(font);
  painter->setPen(Qt::white);
  painter->drawText(box, Qt::AlignCenter, text);
}

}  // namespace

TypePieChart::TypePieChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitWidth(2 * kOuterRadius);
  setImplicitHeight(2 * kOuterRadius);
}

void TypePieChart::setShares(const QVariantList& shares) {
  if (shares == shares_) return;
  shares_ = shares;
  // Parsed once here rather than at each repaint, and before the signal, so that both lists agree
  // when handlers run.
  parsed_ = sharesFromVariant(shares);
  emit sharesChanged();
  update();
}

QList<TypeShare> TypePieChart::sharesFromVariant(const QVariantList& shares) {
  QList<TypeShare> result;
  result.reserve(shares.size());
  for (const QVariant& entry : shares) {
    const QVariantMap map = entry.toMap();
    // A missing or unreadable count becomes 0: the entry keeps its place in the list but gets no
    // slice.
    result.append(TypeShare{map.value(QStringLiteral("type")).toString(),
                            map.value(QStringLiteral("count")).toInt(),
                            map.value(QStringLiteral("color")).value<QColor>().rgba()});
  }
  return result;
}

void TypePieChart::paint(QPainter* painter) {
  paintChart(painter, QPointF(width() / 2.0, height() / 2.0), parsed_);
}

void TypePieChart::paintChart(QPainter* painter, const QPointF& centre,
                              const QList<TypeShare>& shares) {
  QList<double> values;
  values.reserve(shares.size());
  int drawn = 0;
  for (const TypeShare& share : shares) {
    values.append(share.count);
    if (share.count > 0) ++drawn;
  }
  const QList<Slice> slices = layout(values);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->translate(centre);
  painter->setPen(Qt::NoPen);
  // One index serves both lists, because layout also returns a slice for values that get no angle.
  for (qsizetype i = 0; i < slices.size(); ++i) {
    const Slice& slice = slices[i];
    if (slice.sweep <= 0.0) continue;
    QPainterPath path = ringSector(slice.startAngle, slice.sweep);
    // A lone slice is a closed ring, in which the strips would cut a slit at the start angle.
    if (drawn > 1) {
      path = path.subtracted(gapStrip(slice.startAngle))
                 .subtracted(gapStrip(slice.startAngle + slice.sweep));
    }
    painter->fillPath(path, QColor::fromRgba(shares[i].color));
  }
  for (qsizetype i = 0; i < slices.size(); ++i) {
    if (slices[i].sweep <= 0.0) continue;
    drawTitle(painter, slices[i].titleCentre, QString::number(shares[i].count));
  }
  painter->restore();
}
