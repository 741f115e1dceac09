#include "write_operation.h"

#include <array>
#include <utility>

#include "backup_error.h"
#include "backup_messages.h"
#include "user_message.h"

namespace ornavel {

namespace {

struct Row {
  WriteOperation operation;
  QString notDone;
  // Whether the reason is joined to the sentence. The backup sentences
  // already say what became of the data ("rien n'a été modifié"); a
  // generation fails for no reason the user can act on.
  bool joinsReason = true;
};

const std::array<Row, 12>& table() {
  static const std::array<Row, 12> rows{{
      {WriteOperation::add, QStringLiteral("L'ajout n'a pas été enregistré.")},
      {WriteOperation::modify, QStringLiteral("La modification n'a pas été enregistrée.")},
      {WriteOperation::remove, QStringLiteral("La suppression n'a pas été enregistrée.")},
      {WriteOperation::removeAppointment, QStringLiteral("Le rendez-vous n'a pas été supprimé.")},
      {WriteOperation::move, QStringLiteral("Le déplacement n'a pas été enregistré.")},
      {WriteOperation::chooseRule, QStringLiteral("Le choix n'a pas été enregistré.")},
      {WriteOperation::generateDocument, QStringLiteral("La génération du PDF a échoué."), false},
      {WriteOperation::saveDocument, QStringLiteral("Le document n'a pas été enregistré.")},
      {WriteOperation::exportFile, QStringLiteral("L'export a échoué.")},
      {WriteOperation::backup, backup::messages::writeFailed(), false},
      {WriteOperation::checkBackup, backup::messages::unreadable(), false},
      {WriteOperation::restore, backup::messages::restoreFailed(), false},
  }};
  return rows;
}

const Row& rowOf(WriteOperation operation) {
  for (const Row& row : table())
    if (row.operation == operation) return row;
  // Every enumerator has its row; the tests walk them all.
  return table().front();
}

bool isBackupError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const BackupError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

QString notDoneText(WriteOperation operation) { return rowOf(operation).notDone; }

QString failureMessage(WriteOperation operation, std::exception_ptr error) {
  const Row& row = rowOf(operation);
  if (!error) return row.notDone;
  if (isBackupError(error)) return userMessage(error);
  if (!row.joinsReason) return row.notDone;
  return failureMessage(row.notDone, error);
}

QString failureWithReason(WriteOperation operation, const QString& reason) {
  return failureWithReason(rowOf(operation).notDone, reason);
}

}  // namespace ornavel
