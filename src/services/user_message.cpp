/*
 * Turns a stored exception into text or a yes/no answer by rethrowing it inside a try block and
 * letting the catch clauses match its type. userMessage() picks the French sentence, going through
 * diskMessage() or fileMessage() when the error carries a finer cause. failureMessage() passes
 * that sentence to failureWithReason(), which joins it to the caller's own. The functions keep no
 * state, and none of them lets the rethrown exception out. A null pointer is tested first
 * everywhere, since rethrowing null is undefined behaviour.
 */
#include "user_message.h"

#include "backup_error.h"

#include <cerrno>
#include <stdexcept>

#include "file_write_error.h"
#include "record_register.h"
#include "register_files.h"
#include "team_errors.h"
#include "team_secrets.h"
#include "vessa/errors.h"
#include "vessa/file_system.h"

namespace ornavel {

namespace {

QString diskMessage(int code) {
  switch (code) {
    // A used-up quota reads as a full disk: either way the user has to free space. EDQUOT is not
    // defined on every platform, hence the guard.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return QStringLiteral("Le disque est plein.");
    case EACCES:
    case EPERM:
      return QStringLiteral("L'accès au dossier des données est refusé.");
    case EROFS:
      return QStringLiteral("Le dossier des données est en lecture seule.");
    default:
      // Any code not listed ends here, zero included, so the sentence names neither reading nor
      // writing as the culprit.
      return QStringLiteral("Le disque n'a pas pu écrire ou lire les données.");
  }
}

// A file the user named (a document saved, a register exported).
QString fileMessage(const FileWriteError& error) {
  // Tested before the cause: a refusal to overwrite one of the application's own register files
  // has its own sentence, whatever cause the error carries.
  if (error.isOwnRegisterFile()) return register_files::refusalMessage();
  switch (error.cause()) {
    case QFileDevice::PermissionsError:
      return QStringLiteral("Accès refusé.");
    case QFileDevice::OpenError:
      return QStringLiteral("Le fichier ne peut pas être créé à cet endroit.");
    case QFileDevice::RenameError:
      return QStringLiteral("Le fichier existant ne peut pas être remplacé.");
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
      return QStringLiteral("L'écriture a échoué (disque plein ?).");
    default:
      return QStringLiteral("Erreur d'écriture.");
  }
}

// Between the close and the reopening of a restore, or before the start has
// opened the register.
QString notOpenMessage() {
  return QStringLiteral(
      "Les données ne sont pas ouvertes en ce moment (démarrage ou restauration en cours) ; "
      "réessayez dans un instant.");
}

}  // namespace

QString userMessage(std::exception_ptr error) {
  // The empty text means "no reason": failureWithReason() then returns the caller's sentence
  // untouched.
  if (!error) return {};
  try {
    // Handlers are tried from top to bottom and the first match wins. A new handler for a derived
    // type must go above that of its base, or the general sentence hides the precise one.
    std::rethrow_exception(error);
  } catch (const vessa::BoxLockedError&) {
    return QStringLiteral("Les données sont déjà ouvertes par une autre copie de l'application.");
  } catch (const vessa::LockHeldError&) {
    return QStringLiteral("Les données sont déjà ouvertes par une autre copie de l'application.");
  } catch (const vessa::BoxClosedError&) {
    return notOpenMessage();
  } catch (const RegisterNotOpenError&) {
    // Also raised for a write refused while a restore holds the register, when reads still work.
    return notOpenMessage();
  } catch (const RecordChangedElsewhereError&) {
    return QStringLiteral("Cet enregistrement a été modifié sur un autre poste.");
  } catch (const TeamServerUnreachableError&) {
    return QStringLiteral("Le serveur du mode équipe est injoignable.");
  } catch (const TeamSchemaTooNewError&) {
    return QStringLiteral(
        "La base du serveur a été préparée par une version plus récente de l'application.");
  } catch (const TeamDatabaseNotEmptyError&) {
    return QStringLiteral("La base du serveur contient déjà des enregistrements.");
  } catch (const SecretStoreUnavailableError&) {
    return QStringLiteral(
        "Aucun trousseau de mots de passe n'est disponible sur ce poste : le mot de passe n'est "
        "pas enregistré.");
  } catch (const TeamServerError& e) {
    // 53100: the server's disk is full.
    if (e.sqlState() == QLatin1String("53100"))
      return QStringLiteral("Le disque du serveur du mode équipe est plein.");
    // One sentence for both codes, so it leaves open whether the name or the password was refused.
    if (e.sqlState() == QLatin1String("28P01") || e.sqlState() == QLatin1String("28000"))
      return QStringLiteral("Le serveur du mode équipe refuse cet utilisateur ou ce mot de passe.");
    if (e.sqlState() == QLatin1String("3D000"))
      return QStringLiteral("Cette base de données n'existe pas sur le serveur du mode équipe.");
    if (e.sqlState() == QLatin1String("42501"))
      return QStringLiteral("Le serveur du mode équipe refuse cet accès à l'utilisateur configuré.");
    // Any other state the server reports, an empty one included.
    return QStringLiteral("Le serveur du mode équipe a refusé l'opération.");
  } catch (const BackupError& e) {
    return e.message();
  } catch (const FileWriteError& e) {
    return fileMessage(e);
  } catch (const vessa::FileSystemError& e) {
    return diskMessage(e.errorCode());
  } catch (const vessa::RangeError&) {
    return QStringLiteral("Un fichier de données est endommagé.");
  } catch (const vessa::FormatError&) {
    return QStringLiteral("Un fichier de données est endommagé.");
  } catch (const vessa::TypeError&) {
    return QStringLiteral("Un fichier de données est endommagé.");
  } catch (const vessa::VessaError&) {
    return QStringLiteral("Le stockage des données a refusé l'opération.");
  } catch (...) {
    // Takes whatever is left, such as std::bad_alloc or a thrown object that is no std::exception.
    return QStringLiteral("Une erreur inattendue s'est produite.");
  }
}

QString failureMessage(const QString& whatFailed, std::exception_ptr error) {
  return failureWithReason(whatFailed, userMessage(error));
}

QString failureWithReason(const QString& whatFailed, QString reason) {
  // Also protects reason[0] below, which needs at least one character.
  if (reason.isEmpty()) return whatFailed;
  // "La suppression n'a pas été enregistrée." + "Le disque est plein."
  // -> "La suppression n'a pas été enregistrée : le disque est plein."
  QString head = whatFailed;
  if (head.endsWith(QLatin1Char('.'))) head.chop(1);
  // The reason now continues a sentence, so its capital goes: "L'accès au dossier" becomes
  // "l'accès au dossier". It was passed by value, so the caller's text keeps its own, and its full
  // stop closes the joined sentence.
  reason[0] = reason[0].toLower();
  return head + QStringLiteral(" : ") + reason;
}

QString technicalText(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    // Something thrown that does not derive from std::exception has no what() to read.
    return QStringLiteral("unknown error");
  }
}

bool isTeamServerProblem(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const TeamServerUnreachableError&) {
    return true;
  } catch (const TeamServerError&) {
    return true;
  } catch (const TeamSchemaTooNewError&) {
    // Counted as a server problem although the server did answer: its database cannot be used by
    // this version.
    return true;
  } catch (...) {
    return false;
  }
}

// Matches the same two types for which userMessage() says that another copy has the data open;
// keep the two in step.
bool isHeldByAnotherCopy(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const vessa::BoxLockedError&) {
    return true;
  } catch (const vessa::LockHeldError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace ornavel
