/*
 * Lays out one PDF page: render() prints the heading, cuts the rest into a two by two grid and
 * hands each cell to one chart function. Each chart function draws its frame first, shows a plain
 * text instead when it has nothing to plot, and otherwise adds a legend and scales its marks to
 * the remaining plot area. They all share one painter, whose font, pen and brush carry over from
 * one call to the next, so a function sets what it needs before drawing. generate() runs the same
 * render() on a worker thread.
 */
#include "trends_report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>


#include <algorithm>
#include <memory>
#include <stdexcept>

#include "maintenance_trends.h"
#include "pdf_generator.h"
#include "worker_thread.h"

namespace trends_report {

namespace {

// The planning report's device: 720 units per inch (PdfGenerator::documentFont).
constexpr int kResolution = 720;
// Ten device units to a point, so pt(6) is 60 units. Sizes are written in points and go through
// pt() before they reach the painter.
constexpr double kUnitsPerPoint = kResolution / 72.0;
// Margin and gap are in points: half an inch and a quarter of an inch.
constexpr double kMargin = 36.0;
constexpr double kGap = 18.0;
constexpr QRgb kText = 0xFF1C1B1F;
constexpr QRgb kSubtle = 0xFF616161;
constexpr QRgb kGrid = 0xFFDDDDDD;

double pt(double points) { return points * kUnitsPerPoint; }

QFont font(double points, bool bold = false) { return PdfGenerator::documentFont(points, bold); }

const QLocale& french() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}

// No decimals, with French digit grouping; used for the axis labels.
QString number(double value) { return french().toString(value, 'f', 0); }

// One chart's frame: title and figure above, the plot area below them.
struct Frame {
  QRectF plot;
};

Frame drawFrame(QPainter& p, const QRectF& box, const QString& title, const QString& figure) {
  p.setPen(QColor::fromRgba(kText));
  p.setFont(font(11, true));
  // Metrics are taken on the painter's device, so heights and widths come in page units rather
  // than screen pixels.
  const double titleHeight = QFontMetricsF(p.font(), p.device()).height();
  p.drawText(QRectF(box.left(), box.top(), box.width(), titleHeight), Qt::AlignLeft, title);
  p.setFont(font(8.5));
  p.setPen(QColor::fromRgba(kSubtle));
  const double figureHeight = QFontMetricsF(p.font(), p.device()).height();
  p.drawText(QRectF(box.left(), box.top() + titleHeight, box.width(), figureHeight),
             Qt::AlignLeft, figure);
  // Whatever height the two text lines and a 6 point gap leave is the plot; drawLegend() relies on
  // this space above it.
  const double top = box.top() + titleHeight + figureHeight + pt(6);
  return {QRectF(box.left(), top, box.width(), box.bottom() - top)};
}

// A bar of no height draws nothing (antialiasing would leave a hairline).
void fillBar(QPainter& p, const QRectF& bar, QRgb color) {
  if (bar.height() > 0.0 && bar.width() > 0.0) p.fillRect(bar, QColor::fromRgba(color));
}

void drawEmpty(QPainter& p, const QRectF& plot, const QString& text) {
  p.setFont(font(9));
  p.setPen(QColor::fromRgba(kSubtle));
  p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Axes of a vertical bar chart: value grid on the left (and on the right
// when `rightMax` > 0), month labels under the bars. Returns the bars' area.
QRectF drawMonthAxes(QPainter& p, const QRectF& plot, const QStringList& months,
                     const trends::AxisScale& left, const trends::AxisScale* right = nullptr) {
  const double max = left.max;
  const double rightMax = right ? right->max : 0.0;
  p.setFont(font(7));
  const QFontMetricsF metrics(p.font(), p.device());
  // The top value stands for the widest label. The labels are drawn 3 points narrower than this
  // column plus its padding, which keeps them off the grid.
  const double labelWidth = metrics.horizontalAdvance(number(max)) + pt(4);
  const double rightWidth = rightMax > 0 ? metrics.horizontalAdvance(number(rightMax)) + pt(4) : 0;
  // Half a text line stays free at the top because the highest label is centred on its grid line.
  // The other full line and the 2 points are for the month labels, which then end exactly at the
  // plot's bottom edge.
  const QRectF area(plot.left() + labelWidth, plot.top() + metrics.height() / 2,
                    plot.width() - labelWidth - rightWidth,
                    plot.height() - metrics.height() * 1.5 - pt(2));
  // Rounded because the division may fall just beside a whole number. A maximum of 100 with a step
  // of 25 gives 4 ticks, hence 5 lines counting zero. The scale must span at least one step, as
  // the tick count is a divisor below.
  const int ticks = qRound(max / left.step);
  for (int tick = 0; tick <= ticks; ++tick) {
    const double y = area.bottom() - area.height() * tick / ticks;
    p.setPen(QPen(QColor::fromRgba(kGrid), pt(0.5)));
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(QColor::fromRgba(kSubtle));
    p.drawText(QRectF(plot.left(), y - metrics.height() / 2, labelWidth - pt(3), metrics.height()),
               Qt::AlignRight | Qt::AlignVCenter, number(left.step * tick));
  }
  if (right) {
    // The right axis has ticks of its own, on the same height.
    const int rightTicks = qRound(rightMax / right->step);
    // Labels only: the grid lines belong to the left axis, and the two axes may have different
    // tick counts.
    for (int tick = 0; tick <= rightTicks; ++tick) {
      const double y = area.bottom() - area.height() * tick / rightTicks;
      p.drawText(QRectF(area.right() + pt(3), y - metrics.height() / 2, rightWidth, metrics.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, number(right->step * tick));
    }
  }
  // The lower bound of 1 avoids a division by zero when there are no months.
  const double slot = area.width() / std::max<qsizetype>(1, months.size());
  for (int i = 0; i < months.size(); ++i)
    p.drawText(QRectF(area.left() + slot * i, area.bottom() + pt(2), slot, metrics.height()),
               Qt::AlignHCenter | Qt::AlignTop, months[i]);
  return area;
}

// Entries are placed from the right edge leftwards, so the list is walked backwards to read in its
// given order. The text sits at the height of the frame's figure line, at the opposite end from
// the figure.
void drawLegend(QPainter& p, const QRectF& plot, const QList<std::pair<QString, QRgb>>& entries) {
  p.setFont(font(7.5));
  const QFontMetricsF metrics(p.font(), p.device());
  double x = plot.right();
  for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
    const double width = metrics.horizontalAdvance(it->first);
    x -= width;
    p.setPen(QColor::fromRgba(kText));
    p.drawText(QPointF(x, plot.top() - pt(4)), it->first);
    // Ten points hold the 7 point square and a 3 point gap before its text; the next ten separate
    // this entry from the one on its left.
    x -= pt(10);
    p.fillRect(QRectF(x, plot.top() - pt(4) - pt(7), pt(7), pt(7)), QColor::fromRgba(it->second));
    x -= pt(10);
  }
}

// The two costs are stacked, so the scale comes from the highest monthly sum, not from the highest
// single cost. With a scale maximum of 400, costs of 300 and 100 fill three quarters and one
// quarter of the height. value() gives 0 for a month a list does not reach.
void drawCosts(QPainter& p, const QRectF& box, const Content& c) {
  const Frame frame = drawFrame(p, box, c.costTitle, c.costFigure);
  double highest = 0.0;
  for (int i = 0; i < c.months.size(); ++i)
    highest = std::max(highest, c.preventiveCosts.value(i) + c.correctiveCosts.value(i));
  // Also taken when there are no months, so the divisions by the scale and by the month count
  // below are not reached.
  if (highest <= 0.0) return drawEmpty(p, frame.plot, c.emptyText);
  drawLegend(p, frame.plot, {{QStringLiteral("Préventive"), c.colors.preventive},
                             {QStringLiteral("Corrective"), c.colors.corrective}});
  const trends::AxisScale scale = trends::axisScale(highest);
  const double max = scale.max;
  const QRectF area = drawMonthAxes(p, frame.plot, c.months, scale);
  const double slot = area.width() / c.months.size();
  for (int i = 0; i < c.months.size(); ++i) {
    const double prev = area.height() * c.preventiveCosts.value(i) / max;
    const double corr = area.height() * c.correctiveCosts.value(i) / max;
    // The bar takes the middle 60 % of its slot, with 20 % free on either side.
    const double x = area.left() + slot * (i + 0.2);
    fillBar(p, QRectF(x, area.bottom() - prev, slot * 0.6, prev), c.colors.preventive);
    // Starts where the preventive bar ends, so the two together show the month's total.
    fillBar(p, QRectF(x, area.bottom() - prev - corr, slot * 0.6, corr), c.colors.corrective);
  }
}

// Two scales share one plot: bars count breakdowns on the left axis, and a line gives repair hours
// on the right one. Only the breakdown counts decide whether the chart is empty.
void drawBreakdowns(QPainter& p, const QRectF& box, const Content& c) {
  const Frame frame = drawFrame(p, box, c.breakdownTitle, c.breakdownFigure);
  const double highest = c.breakdowns.isEmpty() ? 0.0 : *std::max_element(c.breakdowns.begin(), c.breakdowns.end());
  if (highest <= 0.0) return drawEmpty(p, frame.plot, c.emptyText);
  double longest = 0.0;
  // Starting from 0 keeps the negative "no repair" markers out of the scale.
  for (double h : c.mttrHours) longest = std::max(longest, h);
  drawLegend(p, frame.plot, {{QStringLiteral("Pannes"), c.colors.breakdowns},
                             {QStringLiteral("MTTR (h)"), c.colors.repairTime}});
  const trends::AxisScale scale = trends::axisScale(highest);
  const trends::AxisScale mttrScale = trends::axisScale(longest);
  const double max = scale.max;
  const double mttrMax = mttrScale.max;
  const QRectF area = drawMonthAxes(p, frame.plot, c.months, scale, &mttrScale);
  const double slot = area.width() / c.months.size();
  for (int i = 0; i < c.months.size(); ++i) {
    const double h = area.height() * c.breakdowns.value(i) / max;
    fillBar(p, QRectF(area.left() + slot * (i + 0.2), area.bottom() - h, slot * 0.6, h),
            c.colors.breakdowns);
  }
  // Drawn after the bars so that the line and its points stay visible over them.
  p.setPen(QPen(QColor::fromRgba(c.colors.repairTime), pt(1.5)));
  p.setBrush(QColor::fromRgba(c.colors.repairTime));
  QPointF previous;
  bool hasPrevious = false;
  for (int i = 0; i < c.months.size(); ++i) {
    // A month past the end of the list counts as one without a repair, not as a repair of zero
    // hours.
    const double hours = c.mttrHours.value(i, -1.0);
    if (hours < 0) continue;
    const QPointF point(area.left() + slot * (i + 0.5), area.bottom() - area.height() * hours / mttrMax);
    // The previous point is the last month with a repair, not necessarily the month before: with
    // repairs in January and March only, one straight line crosses February.
    if (hasPrevious) p.drawLine(previous, point);
    p.drawEllipse(point, pt(2), pt(2));
    previous = point;
    hasPrevious = true;
  }
  // The brush would otherwise stay on the shared painter and fill later shapes.
  p.setBrush(Qt::NoBrush);
}

void drawShare(QPainter& p, const QRectF& box, const Content& c) {
  const Frame frame = drawFrame(p, box, c.shareTitle, c.shareFigure);
  const double total = c.preventiveTotal + c.correctiveTotal;
  if (total <= 0.0) return drawEmpty(p, frame.plot, c.emptyText);
  drawLegend(p, frame.plot, {{QStringLiteral("Préventive"), c.colors.preventive},
                             {QStringLiteral("Corrective"), c.colors.corrective}});
  // The smaller dimension sets the diameter, so the ring stays a circle and fits whatever the
  // cell's proportions.
  const double side = std::min(frame.plot.width(), frame.plot.height()) * 0.85;
  const QRectF ring(frame.plot.center().x() - side / 2, frame.plot.center().y() - side / 2, side, side);
  // Clockwise from twelve o'clock, preventive first; angles in 1/16 degree.
  const int preventive = qRound(5760.0 * c.preventiveTotal / total);
  // The white outline shows on paper as a thin gap between the two slices.
  p.setPen(QPen(Qt::white, pt(1.5)));
  p.setBrush(QColor::fromRgba(c.colors.preventive));
  // Qt counts angles anticlockwise from three o'clock, so 90 degrees is the top and a negative
  // span turns clockwise.
  p.drawPie(ring, 90 * 16, -preventive);
  p.setBrush(QColor::fromRgba(c.colors.corrective));
  // The second slice takes the rest of the 5760 units instead of being rounded by itself, so the
  // two always close the circle. With a 75 % preventive share, the spans are 4320 and 1440.
  p.drawPie(ring, 90 * 16 - preventive, -(5760 - preventive));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  const double hole = side * 0.55;
  // A white disc over the pie makes it a ring; drawEllipse() takes radii, hence the halves.
  p.drawEllipse(ring.center(), hole / 2, hole / 2);
  p.setBrush(Qt::NoBrush);
}

// One set of values has two layouts: vertical bars on a month axis, or horizontal bars by machine,
// which have no axis because each bar carries its own figure.
void drawDowntime(QPainter& p, const QRectF& box, const Content& c) {
  const Frame frame = drawFrame(p, box, c.downtimeTitle, c.downtimeFigure);
  double highest = 0.0;
  for (double h : c.downtimeHours) highest = std::max(highest, h);
  if (highest <= 0.0) return drawEmpty(p, frame.plot, c.emptyText);
  const trends::AxisScale scale = trends::axisScale(highest);
  const double max = scale.max;
  if (c.downtimeByMonth) {
    const QRectF area = drawMonthAxes(p, frame.plot, c.downtimeLabels, scale);
    const double slot = area.width() / c.downtimeLabels.size();
    for (int i = 0; i < c.downtimeLabels.size(); ++i) {
      const double h = area.height() * c.downtimeHours.value(i) / max;
      fillBar(p, QRectF(area.left() + slot * (i + 0.2), area.bottom() - h, slot * 0.6, h),
              c.colors.downtime);
    }
    return;
  }
  // One horizontal bar per machine, its name on the left, its hours after it.
  p.setFont(font(8));
  const QFontMetricsF metrics(p.font(), p.device());
  const double nameWidth = frame.plot.width() * 0.32;
  // A sample text reserves room for five digits with their grouping space, whatever the actual
  // values.
  const double valueWidth = metrics.horizontalAdvance(QStringLiteral("00 000 h"));
  // At least five rows are assumed, so with two machines each still takes a fifth of the height
  // instead of a very thick half.
  const double slot = frame.plot.height() / std::max<qsizetype>(5, c.downtimeLabels.size());
  for (int i = 0; i < c.downtimeLabels.size(); ++i) {
    const double y = frame.plot.top() + slot * i;
    p.setPen(QColor::fromRgba(kText));
    p.drawText(QRectF(frame.plot.left(), y, nameWidth - pt(6), slot),
               Qt::AlignRight | Qt::AlignVCenter,
               metrics.elidedText(c.downtimeLabels[i], Qt::ElideRight, nameWidth - pt(6)));
    // The length of a bar at the scale's maximum. Taking off the value column and 6 points lets
    // the figure after such a bar, 4 points further on, end exactly at the plot's right edge.
    const double full = frame.plot.width() - nameWidth - valueWidth - pt(6);
    const double w = full * c.downtimeHours.value(i) / max;
    fillBar(p, QRectF(frame.plot.left() + nameWidth, y + slot * 0.2, w, slot * 0.6),
            c.colors.downtime);
    p.setPen(QColor::fromRgba(kSubtle));
    p.drawText(QRectF(frame.plot.left() + nameWidth + w + pt(4), y, valueWidth + pt(2), slot),
               Qt::AlignLeft | Qt::AlignVCenter,
               french().toString(c.downtimeHours.value(i), 'f', 1) + QStringLiteral("\u00a0h"));
  }
}

}  // namespace

QByteArray render(const Content& content) {
  QByteArray bytes;
  // Declared before the writer and the painter, so that it is destroyed after them: both write
  // through it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kResolution);
  // The page has no margins of its own, so the writer's width and height cover the whole sheet and
  // the margins are applied once, in `body`.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  writer.setTitle(content.title);
  writer.setCreator(QStringLiteral("Ornavel"));

  QPainter p;
  if (!p.begin(&writer)) throw std::runtime_error("the PDF page could not be started");
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF page(0, 0, writer.width(), writer.height());
  const QRectF body = page.adjusted(pt(kMargin), pt(kMargin), -pt(kMargin), -pt(kMargin));

  p.setPen(QColor::fromRgba(kText));
  p.setFont(font(16, true));
  const double titleHeight = QFontMetricsF(p.font(), p.device()).height();
  p.drawText(QRectF(body.left(), body.top(), body.width(), titleHeight), Qt::AlignLeft,
             content.title);
  p.setFont(font(9));
  p.setPen(QColor::fromRgba(kSubtle));
  const double lineHeight = QFontMetricsF(p.font(), p.device()).height();
  // Uses the title's rectangle, so the date stands on the same line, at the right.
  p.drawText(QRectF(body.left(), body.top(), body.width(), titleHeight),
             Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Édité le ") + content.day.toString(QStringLiteral("dd/MM/yyyy")));
  p.drawText(QRectF(body.left(), body.top() + titleHeight, body.width(), lineHeight),
             Qt::AlignLeft, content.periodText);

  const double top = body.top() + titleHeight + lineHeight + pt(kGap);
  // A4 landscape is about 842 points wide; less the margins that leaves 770, so each column gets
  // (770 − 18) / 2 = 376.
  const double width = (body.width() - pt(kGap)) / 2;
  const double height = (body.bottom() - top - pt(kGap)) / 2;
  const auto cell = [&](int column, int row) {
    return QRectF(body.left() + column * (width + pt(kGap)), top + row * (height + pt(kGap)), width,
                  height);
  };
  drawCosts(p, cell(0, 0), content);
  drawBreakdowns(p, cell(1, 0), content);
  drawShare(p, cell(0, 1), content);
  drawDowntime(p, cell(1, 1), content);
  // Ending the painter completes the PDF in the buffer, so the bytes may be returned only after
  // it.
  if (!p.end()) throw std::runtime_error("the PDF page could not be finished");
  return bytes;
}

// The content is taken by value, and copied again into the lambda, because the caller's object may
// be gone by the time the worker draws.
QCoro::Task<QByteArray> generate(Content content) {
  PdfGenerator::documentFontFamily();  // registered on the GUI thread, first
  co_return co_await onWorkerThread<QByteArray>(QStringLiteral("TrendsReport"),
                                                [content] { return render(content); });
}

QString documentName(QDate day) {
  // Year first, so that documents sorted by name are also in date order.
  return QStringLiteral("tendances_%1.pdf").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace trends_report
