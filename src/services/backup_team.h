#pragma once
// Backup and restore when the register is on the team server: a backup
// holds the same box files as one of this workstation's register (each
// kind's records encoded as a compacted box file), so either restores into
// either; a restore replaces what the server holds in one transaction.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <vector>

#include "vessa/box_snapshot.h"

class VessaService;

namespace backup {

// The records of the kind at `kindIndex` in storedKinds(), as a compacted
// box file; copied on the GUI thread, encoded on a worker.
QCoro::Task<vessa::BoxScan> snapshotRegister(const VessaService& service, std::size_t kindIndex);

// How many records the register of that kind holds.
qint64 registerCount(const VessaService& service, std::size_t kindIndex);

// Replaces everything the team server holds with the box files (in the
// order of storedKinds()), in one transaction, and reads the registers
// again. The files are opened with an engine of their own in a temporary
// folder. Throws the server's error; the server then holds what it held.
QCoro::Task<void> restoreOnServer(VessaService& service, std::vector<QByteArray> boxFiles);

}  // namespace backup
