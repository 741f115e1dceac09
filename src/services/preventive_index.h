#pragma once
// The end of the latest "Préventive" intervention of each equipment, kept up
// to date from the interventions register's announcements, so that the next
// maintenance of the whole register is worked out without walking every
// intervention. A reset of the register (opened, opened again) reads it all
// once; each announced key after that costs a lookup.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

#include "intervention.h"
#include "record_register.h"

class PreventiveIndex : public QObject {
 public:
  explicit PreventiveIndex(RecordRegister<Intervention>& interventions, QObject* parent = nullptr);

  // The end of the equipment's latest preventive intervention, if it has one.
  std::optional<QDateTime> latestEnd(const QString& equipementId) const;

  static bool isPreventive(const Intervention& intervention);

 private:
  struct Held {
    QString equipementId;
    QDateTime end;
  };

  void rebuild();
  void apply(const RegisterChange& change);
  void take(const RecordKey& key, const Intervention& intervention);
  void drop(const RecordKey& key);
  void raise(const QString& equipementId, const QDateTime& end);
  // After a removal: the latest of what is still held for the equipment.
  void recompute(const QString& equipementId);

  RecordRegister<Intervention>& interventions_;
  QHash<RecordKey, Held> held_;  // preventive interventions only
  QHash<QString, QDateTime> latest_;
};
