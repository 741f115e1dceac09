#pragma once
// The dashboard's ring chart of the equipment register by type. Slices come
// from DashboardStats::typeShares (maps with "type", "count" and "color"); the
// chart is drawn at a fixed size, centred in the item.

#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "dashboard_figures.h"

class QPainter;

class TypePieChart : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList shares READ shares WRITE setShares NOTIFY sharesChanged)

 public:
  explicit TypePieChart(QQuickItem* parent = nullptr);

  QVariantList shares() const { return shares_; }
  void setShares(const QVariantList& shares);

  void paint(QPainter* painter) override;

  // Draws the chart centred on `centre`; used by paint() and by tests.
  static void paintChart(QPainter* painter, const QPointF& centre, const QList<TypeShare>& shares);

  static QList<TypeShare> sharesFromVariant(const QVariantList& shares);

 signals:
  void sharesChanged();

 private:
  QVariantList shares_;
  QList<TypeShare> parsed_;
};
