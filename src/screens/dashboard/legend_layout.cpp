/*
 * Splits the legend's entries into lines. Each setter that sees a real change stores it, emits its
 * own signal and then calls relayout(), which measures the entries, lets breakLines() group their
 * positions and turns these back into entry maps. A handler of a setter's signal therefore still
 * reads the previous lines; linesChanged follows only if the grouping differs.
 */
#include "legend_layout.h"

#include <QFontMetricsF>
#include <QVariantMap>

LegendLayout::LegendLayout(QObject* parent) : QObject(parent) {}

QList<QList<int>> LegendLayout::breakLines(const QList<qreal>& widths, qreal available,
                                           qreal spacing) {
  QList<QList<int>> lines;
  QList<int> line;
  qreal used = 0;
  for (int i = 0; i < int(widths.size()); ++i) {
    // Widths 50, 60, 40 with 120 available and spacing 12: the second would need 50 + 12 + 60 =
    // 122 and starts a line, the third needs 60 + 12 + 40 = 112 and stays, giving {0}, {1, 2}. An
    // exact fit stays too.
    const qreal needed = line.isEmpty() ? widths[i] : used + spacing + widths[i];
    if (!line.isEmpty() && needed > available) {
      lines.append(line);
      line.clear();
      used = widths[i];
    } else {
      used = needed;
    }
    line.append(i);
  }
  if (!line.isEmpty()) lines.append(line);
  return lines;
}

void LegendLayout::setEntries(const QVariantList& entries) {
  if (entries == entries_) return;
  entries_ = entries;
  emit entriesChanged();
  relayout();
}

void LegendLayout::setFont(const QFont& font) {
  if (font == font_) return;
  font_ = font;
  emit fontChanged();
  relayout();
}

void LegendLayout::setAvailableWidth(qreal width) {
  if (qFuzzyCompare(width, availableWidth_)) return;
  availableWidth_ = width;
  emit availableWidthChanged();
  relayout();
}

void LegendLayout::setSpacing(qreal spacing) {
  if (qFuzzyCompare(spacing, spacing_)) return;
  spacing_ = spacing;
  emit spacingChanged();
  relayout();
}

void LegendLayout::setMarkerWidth(qreal width) {
  if (qFuzzyCompare(width, markerWidth_)) return;
  markerWidth_ = width;
  emit markerWidthChanged();
  relayout();
}

void LegendLayout::relayout() {
  const QFontMetricsF metrics(font_);
  QList<qreal> widths;
  widths.reserve(entries_.size());
  for (const QVariant& entry : entries_)
    widths.append(markerWidth_ + metrics.horizontalAdvance(entry.toMap().value("type").toString()));
  QVariantList lines;
  for (const QList<int>& line : breakLines(widths, availableWidth_, spacing_)) {
    QVariantList items;
    for (int i : line) items.append(entries_[i]);
    // Wrapped in a QVariant so that the line is added as one nested list; appending the bare list
    // would add its entries one by one.
    lines.append(QVariant(items));
  }
  if (lines == lines_) return;
  lines_ = lines;
  emit linesChanged();
}
