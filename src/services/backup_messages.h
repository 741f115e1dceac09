/*
 * Holds the French texts shown for each outcome, mostly carried to the user inside a BackupError.
 * Many also state what became of the data, so a text may only be used where that statement holds.
 */
#pragma once
// What the user reads about backups and restores.

#include <QString>

namespace backup::messages {

inline QString notABackup() {
  return QStringLiteral("Ce fichier n'est pas une sauvegarde des données : rien n'a été modifié.");
}
inline QString damaged() {
  return QStringLiteral("La sauvegarde est endommagée : rien n'a été modifié.");
}
// The label is the box's display name, not its file name.
inline QString damagedBox(const QString& label) {
  return QStringLiteral("La sauvegarde est endommagée (%1) : rien n'a été modifié.").arg(label);
}
inline QString newerFormat() {
  return QStringLiteral(
      "Cette sauvegarde vient d'une version plus récente de l'application : rien n'a été modifié.");
}
// For failed reads; a file above the size limit gets notABackup() instead.
inline QString unreadable() {
  return QStringLiteral("Impossible de lire ce fichier : rien n'a été modifié.");
}
inline QString writeFailed() {
  return QStringLiteral("La sauvegarde n'a pas pu être enregistrée.");
}
// Used after the swap began only once the current files are back in place.
inline QString restoreFailed() {
  return QStringLiteral("La restauration a échoué : les données actuelles sont conservées.");
}
// For when they could not all be put back: the marker stays, and the next start tries again.
inline QString restartNeeded() {
  return QStringLiteral(
      "La restauration a échoué. Redémarrez l'application : les données actuelles seront "
      "rétablies au démarrage.");
}
inline QString recoveryIncomplete() {
  return QStringLiteral(
      "La restauration interrompue n'a pas pu être terminée : les données restent fermées pour "
      "ne rien mélanger. Vérifiez l'accès au dossier des données, puis redémarrez l'application.");
}
inline QString notReady() {
  return QStringLiteral("Les données ne sont pas encore ouvertes.");
}
// Thrown after the partial file's removal has been attempted.
inline QString backupCancelled() {
  return QStringLiteral("Sauvegarde annulée : aucun fichier n'a été écrit.");
}
inline QString checkCancelled() {
  return QStringLiteral("Vérification annulée : rien n'a été modifié.");
}
inline QString saved() {
  return QStringLiteral("Sauvegarde enregistrée.");
}
// Raised when the same register is already claimed by another job.
inline QString otherWorkRunning() {
  return QStringLiteral("Une sauvegarde ou une restauration est déjà en cours : réessayez dans un instant.");
}
inline QString restored() {
  return QStringLiteral("Données restaurées.");
}

}  // namespace backup::messages
