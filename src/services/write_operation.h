#pragma once
// What the user reads was not done when an operation fails: one sentence per
// operation, in one table (write_operation.cpp), joined to the reason that
// ornavel::userMessage() gives ("La suppression n'a pas été enregistrée : le
// disque est plein."). A screen names its operation, never the sentence.

#include <QString>

#include <exception>

namespace ornavel {

enum class WriteOperation {
  add,                // "L'ajout n'a pas été enregistré."
  modify,             // "La modification n'a pas été enregistrée."
  remove,             // "La suppression n'a pas été enregistrée."
  removeAppointment,  // "Le rendez-vous n'a pas été supprimé."
  move,               // "Le déplacement n'a pas été enregistré."
  chooseRule,         // "Le choix n'a pas été enregistré."
  generateDocument,   // "La génération du PDF a échoué."
  saveDocument,       // "Le document n'a pas été enregistré."
  exportFile,         // "L'export a échoué."
  backup,             // "La sauvegarde n'a pas pu être enregistrée."
  checkBackup,        // "Impossible de lire ce fichier : rien n'a été modifié."
  restore,            // "La restauration a échoué : les données actuelles sont conservées."
};

// The operation's sentence, alone.
QString notDoneText(WriteOperation operation);

// The sentence and why: "L'ajout n'a pas été enregistré : le disque est
// plein." A backup's own error (BackupError) is already a whole sentence
// and is said as it is. The backup operations' sentences already say what
// became of the data, and a document's generation fails for no reason the
// user can act on: any other error leaves those sentences alone.
QString failureMessage(WriteOperation operation, std::exception_ptr error);
// The same with a reason already in French ("Registre inconnu.").
QString failureWithReason(WriteOperation operation, const QString& reason);

}  // namespace ornavel
