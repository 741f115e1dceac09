#pragma once
// The "Tendances" section's backend: the maintenance trends of the whole
// register (the dashboard) or of one machine (its detail), read from the
// data service and computed again on each of its notifications, with every
// text the charts and their tooltips show.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "maintenance_trends.h"
#include "print_job.h"
#include "trends_report.h"
#include "vessa_service.h"

class TrendsView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Empty: the whole register; otherwise the one machine of this id.
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  Q_PROPERTY(bool oneMachine READ oneMachine NOTIFY equipementIdChanged)
  // "De février 2026 à janvier 2027"
  Q_PROPERTY(QString periodText READ periodText NOTIFY figuresChanged)
  // "févr.", "mars", … oldest first: the months' axis (the years are in
  // periodText and the tooltips).
  Q_PROPERTY(QStringList monthLabels READ monthLabels NOTIFY figuresChanged)

  Q_PROPERTY(bool hasCosts READ hasCosts NOTIFY figuresChanged)
  Q_PROPERTY(QList<qreal> preventiveCosts READ preventiveCosts NOTIFY figuresChanged)
  Q_PROPERTY(QList<qreal> correctiveCosts READ correctiveCosts NOTIFY figuresChanged)
  // The value axes: maps {max, step}.
  Q_PROPERTY(QVariantMap costAxis READ costAxis NOTIFY figuresChanged)
  Q_PROPERTY(QStringList costTips READ costTips NOTIFY figuresChanged)
  Q_PROPERTY(QString costTotalText READ costTotalText NOTIFY figuresChanged)

  Q_PROPERTY(bool hasBreakdowns READ hasBreakdowns NOTIFY figuresChanged)
  Q_PROPERTY(QList<qreal> breakdownCounts READ breakdownCounts NOTIFY figuresChanged)
  // Hours; a negative value for a month without a repaired breakdown.
  Q_PROPERTY(QList<qreal> mttrHours READ mttrHours NOTIFY figuresChanged)
  Q_PROPERTY(QVariantMap breakdownAxis READ breakdownAxis NOTIFY figuresChanged)
  Q_PROPERTY(QVariantMap mttrAxis READ mttrAxis NOTIFY figuresChanged)
  Q_PROPERTY(QStringList breakdownTips READ breakdownTips NOTIFY figuresChanged)
  Q_PROPERTY(QString breakdownTotalText READ breakdownTotalText NOTIFY figuresChanged)

  Q_PROPERTY(bool hasShare READ hasShare NOTIFY figuresChanged)
  Q_PROPERTY(qreal preventiveTotal READ preventiveTotal NOTIFY figuresChanged)
  Q_PROPERTY(qreal correctiveTotal READ correctiveTotal NOTIFY figuresChanged)
  // "Part préventive : 62 %" (by cost).
  Q_PROPERTY(QString shareText READ shareText NOTIFY figuresChanged)
  // "Coût : 2 480 € sur 4 000 € · Nombre : 58 % (87 sur 150)"
  Q_PROPERTY(QString shareDetailText READ shareDetailText NOTIFY figuresChanged)
  Q_PROPERTY(QStringList shareTips READ shareTips NOTIFY figuresChanged)

  // Whole register: the top five, maps {equipementId, name, hours, downtime}, most
  // downtime first. One machine: its downtime per month.
  Q_PROPERTY(bool hasDowntime READ hasDowntime NOTIFY figuresChanged)
  Q_PROPERTY(QVariantList ranking READ ranking NOTIFY figuresChanged)
  // The horizontal bars, drawn from the bottom up: the most downtime on top.
  // Labels are escaped (Qt Charts draws axis labels as rich text).
  Q_PROPERTY(QStringList rankingAxisLabels READ rankingAxisLabels NOTIFY figuresChanged)
  Q_PROPERTY(QList<qreal> rankingBarHours READ rankingBarHours NOTIFY figuresChanged)
  // Tooltips and ids, most downtime first.
  Q_PROPERTY(QStringList rankingTips READ rankingTips NOTIFY figuresChanged)
  Q_PROPERTY(QStringList rankingIds READ rankingIds NOTIFY figuresChanged)
  Q_PROPERTY(QList<qreal> downtimeHours READ downtimeHours NOTIFY figuresChanged)
  Q_PROPERTY(QVariantMap downtimeAxis READ downtimeAxis NOTIFY figuresChanged)
  Q_PROPERTY(QStringList downtimeTips READ downtimeTips NOTIFY figuresChanged)
  Q_PROPERTY(QString downtimeTotalText READ downtimeTotalText NOTIFY figuresChanged)
  // The exported page on its way to the print dialog; null before the first export.
  Q_PROPERTY(PrintJob* printJob READ printJob NOTIFY printJobChanged)

 public:
  explicit TrendsView(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);
  bool oneMachine() const { return !equipementId_.isEmpty(); }

  QString periodText() const;
  QStringList monthLabels() const;

  bool hasCosts() const { return figures_.interventionCount > 0; }
  QList<qreal> preventiveCosts() const;
  QList<qreal> correctiveCosts() const;
  QVariantMap costAxis() const;
  QStringList costTips() const;
  QString costTotalText() const;

  bool hasBreakdowns() const { return figures_.breakdownCount > 0; }
  QList<qreal> breakdownCounts() const;
  QList<qreal> mttrHours() const;
  QVariantMap breakdownAxis() const;
  QVariantMap mttrAxis() const;
  QStringList breakdownTips() const;
  QString breakdownTotalText() const;

  bool hasShare() const { return figures_.preventiveCostShare.has_value(); }
  qreal preventiveTotal() const;
  qreal correctiveTotal() const;
  QString shareText() const;
  QString shareDetailText() const;
  QStringList shareTips() const;

  bool hasDowntime() const;
  QVariantList ranking() const;
  QStringList rankingAxisLabels() const;
  QList<qreal> rankingBarHours() const;
  QStringList rankingTips() const;
  QStringList rankingIds() const;
  QList<qreal> downtimeHours() const;
  QVariantMap downtimeAxis() const;
  QStringList downtimeTips() const;
  QString downtimeTotalText() const;

  PrintJob* printJob() const { return printJob_; }
  // "Exporter en PDF": the section on one A4 landscape page, built off the
  // GUI thread in a new printJob, whose ready() opens the print dialog.
  Q_INVOKABLE void exportPdf();
  // What that page shows, as the section shows it, stamped with `day`.
  trends_report::Content reportContent(const QDate& day) const;

  const trends::Figures& figures() const { return figures_; }
  // Replaces the figures (tests and the screenshots' fixed register).
  void setFigures(trends::Figures figures);

  // Reads the register again and computes at the current time.
  Q_INVOKABLE void refresh();
  // The same once control returns to the event loop, however many times it
  // is asked meanwhile: the screen that holds the section draws its first
  // frame without waiting for the figures, and a burst of writes costs one
  // computation.
  void scheduleRefresh();

  // The trends of the service's register, or of one machine, at `now`.
  static trends::Figures compute(const VessaService& service, const QString& equipementId,
                                 const QDateTime& now);

 signals:
  void serviceChanged();
  void equipementIdChanged();
  void figuresChanged();
  void printJobChanged();

 private:
  QPointer<VessaService> service_;
  QMetaObject::Connection serviceConnection_;
  QString equipementId_;
  bool refreshPending_ = false;
  trends::Figures figures_;
  QPointer<PrintJob> printJob_;
};
