#pragma once
// The reliability card's figures (see reliability.h for what they mean).

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "reliability.h"
#include "vessa_service.h"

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
