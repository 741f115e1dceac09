#pragma once
// The lines of the type chart's legend: its entries flow left to right,
// `spacing` apart, and the next entry that would pass the width starts a new
// line (an entry wider than the width stands alone on its own). An entry is
// its marker (the colour's square and the gap after it) and its text,
// measured in the legend's font. The lines are centred by the view.

#include <QFont>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class LegendLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The legend's entries: maps whose "type" is the text shown.
  Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
  Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
  // Between two entries of a line.
  Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
  // Before an entry's text: LegendItem's 12-pixel square and its 6-pixel gap.
  Q_PROPERTY(qreal markerWidth READ markerWidth WRITE setMarkerWidth NOTIFY markerWidthChanged)
  // The entries line by line: a list of lists of the entries' maps.
  Q_PROPERTY(QVariantList lines READ lines NOTIFY linesChanged)

 public:
  explicit LegendLayout(QObject* parent = nullptr);

  // The positions of the entries on each line, for entries this wide.
  static QList<QList<int>> breakLines(const QList<qreal>& widths, qreal available, qreal spacing);

  QVariantList entries() const { return entries_; }
  void setEntries(const QVariantList& entries);
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  qreal availableWidth() const { return availableWidth_; }
  void setAvailableWidth(qreal width);
  qreal spacing() const { return spacing_; }
  void setSpacing(qreal spacing);
  qreal markerWidth() const { return markerWidth_; }
  void setMarkerWidth(qreal width);
  QVariantList lines() const { return lines_; }

 signals:
  void entriesChanged();
  void fontChanged();
  void availableWidthChanged();
  void spacingChanged();
  void markerWidthChanged();
  void linesChanged();

 private:
  void relayout();

  QVariantList entries_;
  QFont font_;
  qreal availableWidth_ = 0;
  qreal spacing_ = 12;
  qreal markerWidth_ = 12 + 6;
  QVariantList lines_;
};
