#pragma once
// A storage of the registers other than the embedded store of this
// workstation: the data service, built with one, takes its registers and
// runs every operation over them unchanged (team_storage.h: a database
// server shared by the workstations of a site).

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <exception>

#include "record_register.h"

class RegisterStorage : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Opens every register (they read the stored records from then on).
  virtual QCoro::Task<void> open() = 0;
  // The registers read as empty from then on.
  virtual QCoro::Task<void> close() = 0;
  // Every register refuses writes while held (a restore under way).
  virtual void holdWrites(bool held) = 0;
  // The register of the kind at `kindIndex` in storedKinds(); a
  // RecordRegister of that kind's records.
  virtual RegisterSignals& registerAt(std::size_t kindIndex) = 0;

  // The writes asked for from beginTogether() until commitTogether() are
  // held all or none: each ends at once, and the commit's task ends with
  // the outcome of them all (every register put back on a failure).
  virtual void beginTogether() = 0;
  virtual QCoro::Task<void> commitTogether() = 0;
  // Drops the writes asked for since beginTogether(): each register is put
  // back as the storage holds it.
  virtual QCoro::Task<void> abortTogether(std::exception_ptr error) = 0;

  // Where the records are, for messages ("ornavel@serveur:5432/ornavel").
  virtual QString location() const = 0;

 signals:
  // Another workstation changed records; the registers have announced
  // them already.
  void changedElsewhere();
  // The storage lost or regained its server.
  void reachableChanged(bool reachable);
};
