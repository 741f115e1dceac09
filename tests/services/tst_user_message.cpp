// The French text a user reads for each kind of failure, told by the error's
// type and system error code, never by its English text.

#include <QtTest>

#include <cerrno>
#include <stdexcept>

#include "record_register.h"
#include "user_message.h"
#include "vessa/errors.h"
#include "vessa/file_system.h"

// Builds exceptions by hand, wraps them in std::exception_ptr and compares the French sentences
// made from them. One table covers the reason alone, and two further tests cover the full sentence
// shown after a failed action and the technical detail. No failure is really provoked, so neither
// a disk nor an open box is needed. The declaration below lets a test table store the exception
// pointers, and it must come before the class that uses them as a column type.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Only the system error code varies, so differing texts can come from nothing else. The path is
// the one the technical text is searched for.
std::exception_ptr diskError(int code) {
  return std::make_exception_ptr(vessa::FileSystemError("sync", "/data/pannes.vessa", code, "x"));
}

}  // namespace

class TestUserMessage : public QObject {
  Q_OBJECT

 private slots:
  void reasonByType_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("reason");
    const QString held =
        QStringLiteral("Les données sont déjà ouvertes par une autre copie de l'application.");
    const QString damaged = QStringLiteral("Un fichier de données est endommagé.");
    QTest::newRow("box held") << std::make_exception_ptr(vessa::BoxLockedError("pannes")) << held;
    // This error carries a system code too, yet it must give the lock sentence and not one of the
    // disk sentences.
    QTest::newRow("lock file held")
        << std::make_exception_ptr(vessa::LockHeldError("lock", "/d/x.lock", EWOULDBLOCK, "busy"))
        << held;
    QTest::newRow("disk full") << diskError(ENOSPC) << QStringLiteral("Le disque est plein.");
    QTest::newRow("access denied")
        << diskError(EACCES) << QStringLiteral("L'accès au dossier des données est refusé.");
    QTest::newRow("read-only")
        << diskError(EROFS) << QStringLiteral("Le dossier des données est en lecture seule.");
    QTest::newRow("input/output")
        << diskError(EIO) << QStringLiteral("Le disque n'a pas pu écrire ou lire les données.");
    // A read past the end and undecodable text both point to a damaged file, so they share one
    // sentence.
    QTest::newRow("short read") << std::make_exception_ptr(vessa::RangeError()) << damaged;
    QTest::newRow("bad text") << std::make_exception_ptr(vessa::FormatError("utf-8")) << damaged;
    // A plain VessaError gets the general storage sentence, although its message speaks of a
    // closed box; only the BoxClosedError type below gives the "not open" one.
    QTest::newRow("closed box")
        << std::make_exception_ptr(vessa::VessaError("Box has already been closed."))
        << QStringLiteral("Le stockage des données a refusé l'opération.");
    const QString notOpen = QStringLiteral(
        "Les données ne sont pas ouvertes en ce moment (démarrage ou restauration en cours) ; "
        "réessayez dans un instant.");
    QTest::newRow("box closed by a restore")
        << std::make_exception_ptr(vessa::BoxClosedError()) << notOpen;
    QTest::newRow("register not open yet")
        << std::make_exception_ptr(RegisterNotOpenError()) << notOpen;
    // English words that look like a lock do not make one.
    QTest::newRow("other")
        << std::make_exception_ptr(std::runtime_error("is already open in another process"))
        << QStringLiteral("Une erreur inattendue s'est produite.");
    // An int can be thrown as well, so the translation must cope with values outside the
    // std::exception family.
    QTest::newRow("not an exception") << std::make_exception_ptr(42)
                                      << QStringLiteral("Une erreur inattendue s'est produite.");
  }

  void reasonByType() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, reason);
    QCOMPARE(ornavel::userMessage(error), reason);
  }

  void failureMessageJoinsWhatAndWhy() {
    // The sentence loses its full stop, gains " : " and the reason, whose first letter becomes
    // lower case: "Le disque" turns into "le disque".
    QCOMPARE(ornavel::failureMessage(QStringLiteral("La modification n'a pas été enregistrée."),
                                     diskError(ENOSPC)),
             QStringLiteral("La modification n'a pas été enregistrée : le disque est plein."));
    // Without an error there is no reason to add, so the sentence comes back with its full stop.
    QCOMPARE(ornavel::failureMessage(QStringLiteral("Échec."), nullptr), QStringLiteral("Échec."));
  }

  void technicalTextKeepsTheDetail() {
    const QString text = ornavel::technicalText(diskError(ENOSPC));
    QVERIFY2(text.contains(QStringLiteral("/data/pannes.vessa")), qPrintable(text));
    // A null pointer gives an empty text and is not rethrown.
    QVERIFY(ornavel::technicalText(nullptr).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestUserMessage)
#include "tst_user_message.moc"
