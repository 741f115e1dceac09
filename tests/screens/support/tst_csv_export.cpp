// The export action's backend: the name the save dialog proposes, the file
// written whole where the user chose (off the GUI thread, so the checks wait
// for it), a cancelled choice that writes nothing, a failed write that the
// user is told about and that leaves no file, and a large register that
// shows its progress and can be cancelled without leaving a file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../../services/csv_test_reader.h"
#include "clock.h"
#include "csv_export.h"
#include "message_queue.h"
#include "article.h"
#include "record_key.h"
#include "register_export.h"
#include "screens_test_support.h"

using screens_test::await;
using screens_test::ServiceSession;

namespace {

// The date gives the "_2026-03-05" expected in each proposed name; with the real clock the names
// would change from day to day.
const QDateTime kToday(QDate(2026, 3, 5), QTime(16, 45), Qt::LocalTime);

// A file that cannot be opened reads as empty, so a missing export shows up as a difference from
// the expected bytes.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// One session serves all the tests, unlike the exporters and message queues, which each test makes
// anew. Qt Test runs the tests in the order declared, and largeRegister() leaves its articles
// behind: proposedName() has to stay before it, as it expects an articles export too small to show
// progress.
class TestCsvExport : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(data_.isValid() && out_.isValid());
    // Set before the service exists, so that anything in it that reads this clock gets the fixed
    // day from the start.
    Clock::setNow(kToday);
    session_ = std::make_unique<ServiceSession>(data_.path());
    await(session_->service->init());
    screens_test::drainEvents();
  }

  void cleanupTestCase() {
    // The session goes first, so it never runs on the real clock; the clock is shared by the whole
    // program and has to be given back.
    session_.reset();
    Clock::reset();
  }

  void proposedName_data() {
    QTest::addColumn<QString>("registerName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("equipements") << "equipements"
                                 << "equipements_2026-03-05.csv";
    QTest::newRow("pannes") << "pannes"
                            << "pannes_2026-03-05.csv";
    QTest::newRow("interventions") << "interventions"
                                   << "interventions_2026-03-05.csv";
    QTest::newRow("collaborateurs") << "collaborateurs"
                                    << "collaborateurs_2026-03-05.csv";
    QTest::newRow("articles") << "articles"
                              << "articles_2026-03-05.csv";
  }

  // The dialog opens in the documents folder on the register's dated name,
  // and what is written is that register.
  void proposedName() {
    QFETCH(QString, registerName);
    QFETCH(QString, expected);
    MessageQueue messages;
    CsvExport exporter;
    exporter.setService(session_->service.get());
    exporter.setMessages(&messages);
    exporter.setRegisterName(registerName);
    QCOMPARE(exporter.proposedFileName(), expected);

    QString proposed;
    const QString target = QDir(out_.path()).filePath(expected);
    // Takes the dialog's place: it notes the path proposed and answers with one in the temporary
    // folder, so the test writes nothing to the user's documents.
    exporter.setFileChooser([&](const QString& path) {
      proposed = path;
      return target;
    });
    QSignalSpy exported(&exporter, &CsvExport::exported);
    exporter.exportRegister();
    // exportRegister() returns before the work is over. The end is seen only once QTRY_COMPARE
    // below runs the event loop, which is why the spy is set up before the call.
    QVERIFY(exporter.busy());
    QVERIFY(!exporter.showsProgress());  // a few demo rows
    QTRY_COMPARE(exported.size(), 1);
    QVERIFY(!exporter.busy());

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(proposed, QDir(documents).filePath(expected));
    QCOMPARE(exported.size(), 1);
    QCOMPARE(exported.first().first().toString(), target);
    // The message shows the path with the platform's own separators, while the signal carries it
    // as the chooser returned it.
    QCOMPARE(messages.current(),
             QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(target));
    const QByteArray written = fileBytes(target);
    // The bytes written must be those the register gives when turned into CSV directly; the parse
    // below then checks that they also read back as a table.
    QCOMPARE(written, register_export::csv(*register_export::registerNamed(registerName),
                                           session_->service.get()));
    const auto table = csv_test::parse(written);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QVERIFY(table.rows.size() > 1);  // the demo register, not the header alone
  }

  void cancelled() {
    MessageQueue messages;
    CsvExport exporter;
    exporter.setService(session_->service.get());
    exporter.setMessages(&messages);
    exporter.setRegisterName(QStringLiteral("pannes"));
    int asked = 0;
    // An empty path is how the chooser says that the user gave up. It counts neither as an export
    // nor as a failure, so no signal and no message follow.
    exporter.setFileChooser([&](const QString&) {
      ++asked;
      return QString();
    });
    QSignalSpy exported(&exporter, &CsvExport::exported);
    QSignalSpy failed(&exporter, &CsvExport::failed);
    exporter.exportRegister();
    QCOMPARE(asked, 1);
    QCOMPARE(exported.size(), 0);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!messages.showing());
  }

  void failedWrite_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("message");
    // "nulle-part" is never created: the export is expected to fail there rather than make the
    // folder.
    QTest::newRow("missing folder")
        << "nulle-part/pannes.csv"
        << "L'export a échoué : le fichier ne peut pas être créé à cet endroit.";
    QTest::newRow("a folder's name")
        << "dossier"
        << "L'export a échoué : le fichier ne peut pas être créé à cet endroit.";
  }

  void failedWrite() {
    QFETCH(QString, relative);
    QFETCH(QString, message);
    // mkpath() also succeeds when the folder exists already, as it does from the second data row
    // on.
    QVERIFY(QDir(out_.path()).mkpath(QStringLiteral("dossier")));
    MessageQueue messages;
    CsvExport exporter;
    exporter.setService(session_->service.get());
    exporter.setMessages(&messages);
    exporter.setRegisterName(QStringLiteral("pannes"));
    const QString target = QDir(out_.path()).filePath(relative);
    exporter.setFileChooser([&](const QString&) { return target; });
    QSignalSpy exported(&exporter, &CsvExport::exported);
    QSignalSpy failed(&exporter, &CsvExport::failed);
    exporter.exportRegister();
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(exported.size(), 0);
    QCOMPARE(messages.current(), message);
    // isFile() and not exists(): in the second row the target is a folder, which is there and must
    // stay.
    QVERIFY(!QFileInfo(target).isFile());
  }

  // A longer file of the same name is replaced whole, not overwritten in part.
  void replacesExistingFile() {
    const QString target = QDir(out_.path()).filePath(QStringLiteral("existant.csv"));
    {
      // The inner block closes the file, and so flushes it, before the export replaces it.
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(QByteArray(100000, 'z'));
    }
    CsvExport exporter;
    exporter.setService(session_->service.get());
    exporter.setRegisterName(QStringLiteral("equipements"));
    QString error;
    // exportTo() does its work before it returns, with no chooser or message queue set, so the
    // file can be read on the next line.
    QVERIFY2(exporter.exportTo(target, &error), qPrintable(error));
    QCOMPARE(fileBytes(target),
             register_export::csv(register_export::Register::equipements, session_->service.get()));
  }

  void largeRegister_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("written with its progress") << false;
    QTest::newRow("cancelled: no file") << true;
  }

  // Thousands of rows: the export tells its progress, and a cancel before
  // the file is written leaves no file and says so.
  void largeRegister() {
    QFETCH(bool, cancel);
    // The second data row finds the articles already loaded by the first, through the shared
    // session, and skips this.
    if (session_->service->articleRegister().count() < CsvExport::kProgressRows) {
      std::vector<std::pair<RecordKey, std::shared_ptr<Article>>> many;
      // 500 more than the threshold, so the register is large enough whatever it held before.
      for (int i = 0; i < CsvExport::kProgressRows + 500; ++i) {
        const QString code = QStringLiteral("LOT%1").arg(i, 5, 10, QLatin1Char('0'));
        many.emplace_back(RecordKey(code), std::make_shared<Article>(
                                               QStringLiteral("Visserie"), code, 10, 2, 50, 5,
                                               0.25, QStringLiteral("lot de test")));
      }
      await(session_->service->articleRegister().putAll(std::move(many)));
    }
    MessageQueue messages;
    CsvExport exporter;
    exporter.setService(session_->service.get());
    exporter.setMessages(&messages);
    exporter.setRegisterName(QStringLiteral("articles"));
    // The two rows use different names, so the file left by the completed export cannot be taken
    // for one left by the cancelled one.
    const QString target = QDir(out_.path()).filePath(
        cancel ? QStringLiteral("annule.csv") : QStringLiteral("articles.csv"));
    exporter.setFileChooser([&](const QString&) { return target; });
    // "Annuler" pressed while the file is being built.
    if (cancel) exporter.setBeforeWrite([&exporter] { exporter.cancel(); });
    QSignalSpy exported(&exporter, &CsvExport::exported);
    QSignalSpy cancelled(&exporter, &CsvExport::cancelled);
    QSignalSpy progress(&exporter, &CsvExport::progressChanged);

    exporter.exportRegister();
    QVERIFY(exporter.busy());
    QVERIFY(exporter.showsProgress());
    if (cancel) {
      QTRY_COMPARE(cancelled.size(), 1);
      QCOMPARE(exported.size(), 0);
      QCOMPARE(messages.current(), QStringLiteral("Export annulé : aucun fichier n'a été écrit."));
      QVERIFY(!QFileInfo::exists(target));
      // The pattern also catches a partial or temporary file whose name begins like the target's,
      // which a check on the target alone would miss.
      QCOMPARE(QDir(out_.path()).entryList({QStringLiteral("annule*")}, QDir::Files), QStringList());
    } else {
      QTRY_COMPARE(exported.size(), 1);
      // A single change could be a mere jump to the end; at least two mean that a step in between
      // was told.
      QVERIFY(progress.size() >= 2);
      QCOMPARE(exporter.progress(), 1.0);
      const auto table = csv_test::parse(fileBytes(target));
      QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
      // One line per article, plus the header.
      QCOMPARE(int(table.rows.size()), session_->service->articleRegister().count() + 1);
    }
    QVERIFY(!exporter.busy());
  }

  // A screen wired to a register that does not exist says so and asks nothing.
  void unknownRegister() {
    MessageQueue messages;
    CsvExport exporter;
    exporter.setMessages(&messages);
    exporter.setRegisterName(QStringLiteral("reservations"));
    bool asked = false;
    // Would return a usable path, so the failure can come only from the register's name.
    exporter.setFileChooser([&](const QString&) {
      asked = true;
      return QDir(out_.path()).filePath(QStringLiteral("x.csv"));
    });
    QSignalSpy failed(&exporter, &CsvExport::failed);
    exporter.exportRegister();
    QVERIFY(!asked);
    // Checked without waiting: the name is refused inside exportRegister(), before any background
    // work.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(messages.current(), QStringLiteral("L'export a échoué : registre inconnu."));
  }

 private:
  // Kept apart from the exports, so that listing out_ shows only what the tests wrote there.
  QTemporaryDir data_;
  QTemporaryDir out_;
  std::unique_ptr<ServiceSession> session_;
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csv_export.moc"
