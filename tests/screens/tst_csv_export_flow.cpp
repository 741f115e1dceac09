// The export action of each list in the real window: from the dashboard to
// the list, the title bar's "Exporter en CSV", the file written where the
// chosen path says and read back, the user told where it went; then a path
// that cannot be written, told as a failure; then a large register, whose
// progress shows while the file is built and whose "Annuler" writes nothing.

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include "../services/csv_test_reader.h"
#include "csv_export.h"
#include "panne.h"
#include "record_key.h"
#include "screens_test_support.h"
#include "screen_flow_test.h"
#include "window_test_support.h"

using namespace window_test;

// Each test opens a list from the dashboard, answers the file choice with a fixed path, presses
// the export button and waits for the message shown to the user. The list must be open before the
// exporter is fetched, because it is looked up in the current screen.
class TestCsvExportFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  // The current screen's exporter, its file choice answered with `path`.
  CsvExport* exporterAnswering(const QString& path) {
    // Null when the screen has no exporter, which the tests check. The chooser keeps its own copy
    // of `path`, since it is called after this function has returned, and it ignores the argument
    // it is given.
    auto* exporter = screen()->findChild<CsvExport*>(QStringLiteral("csvExport"));
    if (exporter) exporter->setFileChooser([path](const QString&) { return path; });
    return exporter;
  }

  // A failed check leaves only this helper, though it is still recorded against the running test.
  void openList(const char* area, const QString& screenName) {
    QVERIFY(click(area));
    // The click only starts the navigation; looking for the exporter before the name changes would
    // search the previous screen.
    QTRY_COMPARE(currentName(root()), screenName);
    waitIdle();
  }

 private slots:
  // Qt Test runs this pair around every test function and every data row, so each list is exported
  // in a session of its own.
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  // `area` is the dashboard item to click, and `records` leaves out the header line of the file.
  void exportsEachList_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("firstColumn");
    QTest::addColumn<int>("records");
    // The demo register.
    QTest::newRow("equipements") << "area-equipements"
                                 << "equipementListScreen"
                                 << "Identifiant" << 3;
    QTest::newRow("pannes") << "area-pannes"
                            << "panneListScreen"
                            << "Identifiant" << 2;
    QTest::newRow("interventions") << "area-interventions"
                                   << "interventionListScreen"
                                   << "Identifiant" << 2;
    QTest::newRow("collaborateurs") << "area-collaborateurs"
                                    << "collaborateurListScreen"
                                    << "Identifiant" << 10;
    QTest::newRow("articles") << "area-shop"
                              << "shopScreen"
                              << "Catégorie" << 3;
  }

  void exportsEachList() {
    QFETCH(QString, area);
    QFETCH(QString, screenName);
    QFETCH(QString, firstColumn);
    QFETCH(int, records);
    openList(qPrintable(area), screenName);

    QQuickItem* button = itemNamed(screen(), QStringLiteral("csvExportButton"));
    QVERIFY(button);
    QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Exporter en CSV"));

    // A new folder for each row, removed with its content at the end, so the file read back cannot
    // come from an earlier row.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString path = QDir(out.path()).filePath(QStringLiteral("export.csv"));
    QVERIFY(exporterAnswering(path));
    QVERIFY(click("csvExportButton"));
    // The export ends some time after the click. Waiting for this message also makes sure that the
    // file is finished before it is read.
    QTRY_COMPARE(shownMessage(root()),
                 QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(path));

    const csv_test::Table table = csv_test::read(path);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    // One header line plus the records: 3 equipements make 4 rows. Passing this check also
    // guarantees that the first row exists for the next one.
    QCOMPARE(table.rows.size(), records + 1);
    QCOMPARE(table.rows.first().first(), firstColumn);
    // The list is still there, nothing pushed over it.
    QCOMPARE(currentName(root()), screenName);
  }

  void unwritablePathIsTold() {
    openList("area-pannes", QStringLiteral("panneListScreen"));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The folder "absent" is never created, so opening the file fails whatever rights the account
    // running the test has, which a read-only folder would not ensure.
    const QString path = QDir(out.path()).filePath(QStringLiteral("absent/pannes.csv"));
    QVERIFY(exporterAnswering(path));
    QVERIFY(click("csvExportButton"));
    QTRY_COMPARE(shownMessage(root()),
                 QStringLiteral("L'export a échoué : le fichier ne peut pas être créé à cet "
                                "endroit."));
    QVERIFY(!QFileInfo::exists(path));
  }

  void largeExportShowsProgressAndCancels() {
    std::vector<std::pair<RecordKey, std::shared_ptr<Panne>>> many;
    const QDateTime day = QDateTime::currentDateTime().addDays(-10);
    // The size follows the exporter's own constant, so the register stays 500 rows above it if
    // that value changes.
    for (int i = 0; i < CsvExport::kProgressRows + 500; ++i) {
      // Padded to five digits, 42 gives PAN-LOT00042; each record needs a distinct key.
      const QString id = QStringLiteral("PAN-LOT%1").arg(i, 5, 10, QLatin1Char('0'));
      many.emplace_back(RecordKey(id), std::make_shared<Panne>(id, QStringLiteral("EQ001"), day,
                                                                std::nullopt,
                                                                QStringLiteral("Fuite")));
    }
    // Stored before the list is opened, so that the screen starts with the full register. `many`
    // is moved from and must not be used afterwards.
    screens_test::await(service()->panneRegister().putAll(std::move(many)));
    openList("area-pannes", QStringLiteral("panneListScreen"));

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString path = QDir(out.path()).filePath(QStringLiteral("pannes.csv"));
    CsvExport* exporter = exporterAnswering(path);
    QVERIFY(exporter);
    // The file is built, then held until the test has pressed "Annuler".
    auto gate = std::make_shared<QSemaphore>();
    // The semaphore starts at 0, so the hook blocks until release(). It has to run outside the
    // test's thread, or the lines that press "Annuler" and release it would never be reached.
    // Ownership is shared because the exporter keeps the hook.
    exporter->setBeforeWrite([gate] { gate->acquire(); });
    // On the normal path the gate is released twice; the second call only leaves a spare permit.
    const auto openGate = qScopeGuard([gate] { gate->release(); });  // even when a check fails
    QVERIFY(click("csvExportButton"));

    QObject* dialog = screen()->findChild<QObject*>(QStringLiteral("csvExportProgress"));
    QVERIFY(dialog);
    // A popup is "opened" only once its opening transition is over, so the click on its button
    // lands where the button finally stands.
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The button is disabled during an export, so a second one cannot be started from it.
    QVERIFY(!itemNamed(screen(), QStringLiteral("csvExportButton"))->isEnabled());
    picture("csv-export-progress");
    QVERIFY(click("progressCancelButton"));
    // Released only after the cancel click: the other way round, the file could be written before
    // the cancellation arrived.
    gate->release();
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Export annulé : aucun fichier n'a été écrit."));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!QFileInfo::exists(path));
    // Hidden files are listed too, so a temporary file left behind under a dotted name would also
    // fail the test.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(itemNamed(screen(), QStringLiteral("csvExportButton"))->isEnabled());
  }
};

// The backend and the style are both set before any window or QML is loaded, as later changes
// would not take effect.
int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestCsvExportFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_csv_export_flow.moc"
