#pragma once
// What the user reads when an operation on the data fails. The engine raises
// typed errors; this is the one place that turns them into French, so that no
// screen ever looks at an error's English text.

#include <QString>

#include <exception>

namespace ornavel {

// Why it failed, as a short French sentence ("Le disque est plein."): the
// engine's errors, the backup's (BackupError, already a whole sentence), a
// file the user named (FileWriteError), a register not open.
QString userMessage(std::exception_ptr error);

// "<what failed> <why>": "La modification n'a pas été enregistrée : le disque
// est plein." The first part is the caller's (the operations' sentences are
// in write_operation.h), the second userMessage()'s.
QString failureMessage(const QString& whatFailed, std::exception_ptr error);
// The same with the reason already a French sentence ("Registre inconnu.").
QString failureWithReason(const QString& whatFailed, QString reason);

// The error's own text, for the debug console: English, with file names and
// system error texts.
QString technicalText(std::exception_ptr error);

// The team server could not be reached, refused the login or the operation.
bool isTeamServerProblem(std::exception_ptr error);

// The data are held by another running copy of the application.
bool isHeldByAnotherCopy(std::exception_ptr error);

}  // namespace ornavel
