#pragma once
// How reliable one piece of equipment has been over a period: the number of
// breakdowns, the mean time to repair, the mean time between failures and the
// availability, computed from its breakdowns and shown on its detail page.
//
// Definitions (the screen writes them under the card):
//  - the period ends now and starts 90 or 365 days earlier, or, for
//    "everything", at the commissioning date or the first breakdown, whichever
//    is earlier; never before that origin (an equipment commissioned 30 days
//    ago is judged over those 30 days);
//  - a breakdown is down from its breakdown date to its repair date, or up to
//    now while it is not repaired (a repair date still to come counts as not
//    repaired); a repair date before the breakdown date gives no downtime;
//  - downtime is the union of those intervals cut at the period's edges:
//    breakdowns that overlap count once, and one that began before the period
//    counts for its part inside it;
//  - "Pannes" counts the breakdowns whose breakdown date falls in the period;
//  - MTTR is the mean of (repair − breakdown) over those of them that are
//    repaired with a repair date not before the breakdown date;
//  - MTBF is (period length − downtime) / "Pannes";
//  - availability is (period length − downtime) / period length.
// MTTR and MTBF have no value ("—") without a breakdown to average over.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "vessa_service.h"

namespace reliability {

struct Breakdown {
  QDateTime start;
  std::optional<QDateTime> repaired;
};

enum class Period { Days90, Days365, Everything };

struct Figures {
  int breakdowns = 0;
  qint64 periodMs = 0;
  qint64 downtimeMs = 0;
  std::optional<double> mttrMs;
  std::optional<double> mtbfMs;
  // 0 to 1; none for a period of no length.
  std::optional<double> availability;
};

// The first instant of the period that ends at `now`. `commissioning` may be
// invalid; "everything" with neither a commissioning date nor a breakdown
// starts at `now` (a period of no length), as does an equipment commissioned
// after `now` with no breakdown.
QDateTime periodStart(Period period, const QDateTime& now, const QDateTime& commissioning,
                      const std::vector<Breakdown>& breakdowns);

// The figures over [start, now]. Breakdowns with an invalid date are ignored.
Figures compute(const std::vector<Breakdown>& breakdowns, const QDateTime& start,
                const QDateTime& now);

// "5,5 h" under two days, "3,2 j" from two days on; "—" for none.
QString durationText(std::optional<double> ms);
// "99,2 %" (a no-break space before the sign); "—" for none.
QString percentText(std::optional<double> ratio);

}  // namespace reliability

// The reliability card's backend: reads the equipment's breakdowns from the
// service and computes again on each of its notifications, as the histories
// on the same page do.
class ReliabilityFigures : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  // 0: 90 days, 1: 365 days (when the screen opens), 2: everything.
  Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
  Q_PROPERTY(QStringList periodChoices READ periodChoices CONSTANT)
  Q_PROPERTY(QString pannesText READ pannesText NOTIFY figuresChanged)
  Q_PROPERTY(QString mttrText READ mttrText NOTIFY figuresChanged)
  Q_PROPERTY(QString mtbfText READ mtbfText NOTIFY figuresChanged)
  Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY figuresChanged)
  // "Du 15/12/2025 au 15/12/2026": the period the figures cover.
  Q_PROPERTY(QString periodText READ periodText NOTIFY figuresChanged)
  Q_PROPERTY(QString definitionsText READ definitionsText CONSTANT)

 public:
  explicit ReliabilityFigures(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);
  int period() const { return int(period_); }
  void setPeriod(int period);
  static QStringList periodChoices();

  const reliability::Figures& figures() const { return figures_; }
  QString pannesText() const { return QString::number(figures_.breakdowns); }
  QString mttrText() const { return reliability::durationText(figures_.mttrMs); }
  QString mtbfText() const { return reliability::durationText(figures_.mtbfMs); }
  QString availabilityText() const { return reliability::percentText(figures_.availability); }
  QString periodText() const;
  static QString definitionsText();

  // Reads the breakdowns again and computes at the current time.
  Q_INVOKABLE void refresh();

 signals:
  void serviceChanged();
  void equipementIdChanged();
  void periodChanged();
  void figuresChanged();

 private:
  QPointer<VessaService> service_;
  QMetaObject::Connection serviceConnection_;
  QString equipementId_;
  reliability::Period period_ = reliability::Period::Days365;
  std::vector<reliability::Breakdown> breakdowns_;
  QDateTime commissioning_;
  QDateTime start_;
  reliability::Figures figures_;
};
