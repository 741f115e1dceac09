#pragma once
// What the dashboard shows, as QML properties: the four counters, the
// maintenance counts and the chart by type. Recomputed from the whole register
// on every notification of the data service; nothing is cached in between.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "dashboard_figures.h"
#include "vessa_service.h"

class DashboardStats : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(int equipementCount READ equipementCount NOTIFY figuresChanged)
  Q_PROPERTY(int interventionCount READ interventionCount NOTIFY figuresChanged)
  Q_PROPERTY(int panneCount READ panneCount NOTIFY figuresChanged)
  Q_PROPERTY(QString totalCostText READ totalCostText NOTIFY figuresChanged)
  Q_PROPERTY(int lateCount READ lateCount NOTIFY figuresChanged)
  Q_PROPERTY(int soonCount READ soonCount NOTIFY figuresChanged)
  // Four maps {title, value, icon, accent} in the order the cards are laid out.
  Q_PROPERTY(QVariantList statEntries READ statEntries NOTIFY figuresChanged)
  // Maps {type, count, color} in the order each type was first met.
  Q_PROPERTY(QVariantList typeShares READ typeShares NOTIFY figuresChanged)
  Q_PROPERTY(bool hasChartData READ hasChartData NOTIFY figuresChanged)

 public:
  explicit DashboardStats(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);

  int equipementCount() const { return figures_.equipementCount; }
  int interventionCount() const { return figures_.interventionCount; }
  int panneCount() const { return figures_.panneCount; }
  QString totalCostText() const;
  int lateCount() const { return figures_.lateCount; }
  int soonCount() const { return figures_.soonCount; }
  QVariantList statEntries() const;
  QVariantList typeShares() const;
  bool hasChartData() const { return !figures_.typeShares.isEmpty(); }

  const DashboardFigures& figures() const { return figures_; }
  // Replaces every figure at once (the service binding and tests).
  void setFigures(DashboardFigures figures);

  // Reads the whole register from the service, if it has opened its boxes.
  Q_INVOKABLE void rebuild();

  // "2 maintenance(s) en retard"; empty when none is late.
  static QString lateText(int lateCount);
  // The start's notice of late maintenances: lateText() the first time it
  // is asked for the service's open register, empty after that (one per
  // start, however often the dashboard is shown) and while it is not open.
  Q_INVOKABLE QString takeLateNotice();

  // The figures of the service's current register.
  static DashboardFigures computeFigures(const VessaService& service);

 signals:
  void serviceChanged();
  void figuresChanged();

 private:
  QPointer<VessaService> service_;
  QMetaObject::Connection serviceConnection_;
  DashboardFigures figures_;
};
