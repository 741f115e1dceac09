// PrintJob and PrintDialog: a generated document kept, previewed, printed to
// a PDF printer and saved byte for byte; failures in French; the dialog
// busy, then showing the pages, closing once. With ORNAVEL_GALLERY_DIR set,
// the dialog's pictures are saved there as print-dialog-<state>-<look>.png.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

#include "await_task.h"
#include "components_test_support.h"
#include "message_queue.h"
#include "pdf_generator.h"
#include "print_job.h"

using components_test::Fixture;
using components_test::WarningWatch;

namespace {

// Slots follow one another every 900 seconds from 08:00 on 2 March 2026: the 30th (i = 29) starts
// at 15:15. addSecs() carries past midnight, so a list of 300 ends on 5 March at 10:45.
std::vector<std::shared_ptr<Reservation>> reservations(int count) {
  std::vector<std::shared_ptr<Reservation>> list;
  for (int i = 0; i < count; ++i) {
    auto r = std::make_shared<Reservation>();
    r->startTime = QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(900 * i);
    r->subject = QStringLiteral("Contrôle du poste %1").arg(i + 1);
    list.push_back(std::move(r));
  }
  return list;
}

// Thirty reservations fill two pages, and later tests rely on that number: page counts of 2, the
// "2 pages" label and the 0, 0.5, 1 printing steps all change if this count or the layout does.
QByteArray twoPageReport() {
  return test_support::await(PdfGenerator::generateReservationsPdf(reservations(30), nullptr));
}

// Bytes after a delay, or a failure: a generation the test controls.
QCoro::Task<QByteArray> later(QByteArray bytes, int ms, bool fail = false) {
  // The bytes are taken by value so that the coroutine owns them across this suspension. The timer
  // needs a running event loop, so nothing arrives until the test waits.
  co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
  // Thrown after the suspension, so the failure reaches the awaiting side later, not the caller of
  // later().
  if (fail) throw std::runtime_error("writer failed");
  co_return bytes;
}

// An unreadable file gives the same empty array as an empty one; comparing with the report, known
// to start with %PDF, fails either way.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// -1 stands for a file that does not load, so that comparing with an expected count fails instead
// of passing by accident.
int pagesIn(const QString& path) {
  QPdfDocument document;
  return document.load(path) == QPdfDocument::Error::None ? document.pageCount() : -1;
}

// The warnings of a run, less one QtPdf 6.4 itself gives whenever a
// PdfDocument is handed a file (QQuickPdfDocument::setSource posts an event
// to no receiver).
QStringList ownWarnings(const WarningWatch& watch) {
  QStringList own = watch.messages();
  // removeAll() matches the whole message, so a warning that merely contains this text is still
  // reported.
  own.removeAll(QStringLiteral("QCoreApplication::postEvent: Unexpected null receiver"));
  return own;
}

}  // namespace

// QtTest runs the private slots in the order declared, initTestCase() first, and calls a test once
// per row of its _data twin. The tests share only the report and the folder; each makes its own
// PrintJob, so no job state passes from one to the next.
class TestPrintJob : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void keepsBytesAndPreviewFile();
  void previewCopyServingNobodyIsRemoved_data();
  void previewCopyServingNobodyIsRemoved();
  void runShowsProgressThenPages();
  void failedGenerationInFrench();
  void laterRunReplacesEarlier();

  void saveTo_data();
  void saveTo();
  void saveAsTells_data();
  void saveAsTells();
  void printToPdfPrinter();
  void printBeforeReady();
  void printsPageAfterPage();

  void dialogStates();
  void dialogClosesOnce_data();
  void dialogClosesOnce();

 private:
  // Generated once and then only read: tests compare saved and previewed files with it byte for
  // byte.
  QByteArray report_;
  // Shared by all tests and removed with the object, so each test needs file names of its own.
  QTemporaryDir dir_;
};

// A failure here makes QtTest skip the other tests, which would have neither folder nor document
// to work with.
void TestPrintJob::initTestCase() {
  QVERIFY(dir_.isValid());
  report_ = twoPageReport();
  QVERIFY(report_.startsWith("%PDF"));
}

void TestPrintJob::keepsBytesAndPreviewFile() {
  QString previewPath;
  {
    // The job lives in an inner scope so that its destructor has run before the last check looks
    // for the file.
    PrintJob job;
    QSignalSpy readySpy(&job, &PrintJob::readyChanged);
    job.setBytes(report_);
    QVERIFY(job.ready());
    QCOMPARE(job.bytes(), report_);
    QCOMPARE(job.pageCount(), 2);
    // The preview's copy is written on a worker, a moment later.
    QVERIFY(job.previewUrl().isEmpty());
    // The polling runs the event loop, through which the worker's result reaches the job.
    QTRY_VERIFY(job.previewUrl().isLocalFile());
    previewPath = job.previewUrl().toLocalFile();
    QCOMPARE(fileBytes(previewPath), report_);
    QVERIFY(readySpy.count() >= 1);
  }
  QVERIFY2(!QFile::exists(previewPath), "the preview copy outlived its job");
}

// A document replaced, or a job gone, before its preview's copy is written:
// the copy is removed once written, and no file is left in the temporary
// folder.
void TestPrintJob::previewCopyServingNobodyIsRemoved_data() {
  QTest::addColumn<bool>("jobGone");
  QTest::newRow("document replaced") << false;
  QTest::newRow("job gone") << true;
}

void TestPrintJob::previewCopyServingNobodyIsRemoved() {
  QFETCH(bool, jobGone);
  // One folder per row, named after its tag, so that a copy left by one row cannot be counted in
  // the other.
  const QDir temp(QDir(dir_.path()).filePath(QString::fromLatin1(QTest::currentDataTag())));
  QVERIFY(temp.mkpath(QStringLiteral(".")));
  const QByteArray before = qgetenv("TMPDIR");
  // On Unix, Qt takes its temporary folder from TMPDIR; pointing it here makes this row's copies
  // the only ones in sight.
  qputenv("TMPDIR", temp.path().toLocal8Bit());
  const auto copies = [&] { return temp.entryList({QStringLiteral("ornavel-*.pdf")}, QDir::Files); };
  {
    auto job = std::make_unique<PrintJob>();
    job->setBytes(report_);
    if (jobGone) {
      // No event loop has run since setBytes(), so the job goes before any result of the copy can
      // be delivered to it.
      job.reset();
    } else {
      // The replacing generation fails on purpose: it brings no document, hence no second copy,
      // and any file found afterwards can only be the first one's.
      job->run(later({}, 10, true));
      QTRY_VERIFY(!job->busy());
      QVERIFY(job->previewUrl().isEmpty());
    }
    QTest::qWait(300);  // the copy is written, then its result arrives
    QCOMPARE(copies(), QStringList());
  }
  qputenv("TMPDIR", before);
}

void TestPrintJob::runShowsProgressThenPages() {
  PrintJob job;
  QList<double> seen;
  connect(&job, &PrintJob::progressChanged, this, [&] { seen.append(job.progress()); });
  // 300 reservations rather than 30, so that the generator has enough pages to report several
  // steps.
  job.run(PdfGenerator::generateReservationsPdf(reservations(300), nullptr, job.progressReporter()));
  QVERIFY(job.busy());
  QVERIFY(!job.ready());
  QCOMPARE(job.progress(), -1.0);  // unknown until the generator reports
  QTRY_VERIFY_WITH_TIMEOUT(job.ready(), 20000);
  QVERIFY(!job.busy());
  QVERIFY(job.errorText().isEmpty());
  QVERIFY(job.pageCount() > 5);
  QCOMPARE(job.progress(), 1.0);
  // Steps between 0 and 1, never back.
  QVERIFY(seen.size() > 3);
  // Equal neighbours pass, a step back such as 0.5 then 0.4 does not. Starting at 1 still bounds
  // the first value, since seen[0] <= seen[1] <= 1.
  for (int i = 1; i < seen.size(); ++i) QVERIFY(seen[i] >= seen[i - 1] && seen[i] <= 1.0);
}

void TestPrintJob::failedGenerationInFrench() {
  PrintJob job;
  job.setBytes(report_);
  // Run over a document already set, so that there is something to lose when the new generation
  // starts.
  job.run(later({}, 10, true));
  QVERIFY(!job.ready());  // the former document is gone at once
  QVERIFY(job.previewUrl().isEmpty());
  QTRY_VERIFY(!job.busy());
  // The exception's own text, "writer failed", must not reach the user.
  QCOMPARE(job.errorText(), QStringLiteral("La génération du PDF a échoué."));
  QVERIFY(!job.ready());
  // No document, nothing written.
  const QString path = QDir(dir_.path()).filePath(QStringLiteral("x.pdf"));
  QString error;
  QVERIFY(!job.saveTo(path, &error));
  QCOMPARE(error, QStringLiteral("Le document n'est pas prêt."));
  QVERIFY(!QFile::exists(path));
}

void TestPrintJob::laterRunReplacesEarlier() {
  PrintJob job;
  const QByteArray first = report_;
  const QByteArray second = test_support::await(PdfGenerator::generateReservationsPdf(reservations(1), nullptr));
  // Started first but ending last (300 ms against 10 ms), so the results arrive in the reverse
  // order of the requests. One page against two tells the documents apart.
  job.run(later(first, 300));
  job.run(later(second, 10));
  QTRY_VERIFY(job.ready());
  QCOMPARE(job.bytes(), second);
  QTest::qWait(400);  // the first one ends now and must change nothing
  QCOMPARE(job.bytes(), second);
  QCOMPARE(job.pageCount(), 1);
  QVERIFY(!job.busy());
}

void TestPrintJob::saveTo_data() {
  QTest::addColumn<QString>("relative");
  QTest::addColumn<bool>("succeeds");
  QTest::newRow("new file") << QStringLiteral("planning_2026-03-02.pdf") << true;
  QTest::newRow("over an existing file") << QStringLiteral("existing.pdf") << true;
  QTest::newRow("missing folder") << QStringLiteral("nowhere/Document.pdf") << false;
  QTest::newRow("a folder's name") << QStringLiteral("folder") << false;
}

void TestPrintJob::saveTo() {
  QFETCH(QString, relative);
  QFETCH(bool, succeeds);
  const QDir dir(dir_.path());
  dir.mkpath(QStringLiteral("folder"));
  {
    QFile existing(dir.filePath(QStringLiteral("existing.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // A save that did not truncate the old file would leave a tail of "z" behind the document, and
    // the byte comparison would catch it.
    existing.write(QByteArray(100000, 'z'));  // longer than the document
  }
  PrintJob job;
  job.setBytes(report_);
  const QString path = dir.filePath(relative);
  QString error;
  QCOMPARE(job.saveTo(path, &error), succeeds);
  if (succeeds) {
    QVERIFY(error.isEmpty());
    QCOMPARE(fileBytes(path), report_);
  } else {
    // Only the beginning is compared, as the reason after the colon may differ between a missing
    // folder and a name already taken by a folder.
    QVERIFY2(error.startsWith(QStringLiteral("Le document n'a pas été enregistré : ")), qPrintable(error));
    // isFile() rather than exists(): in the "a folder's name" row the path does exist, as a
    // directory.
    QVERIFY(!QFileInfo(path).isFile());
  }
}

// "Enregistrer sous…": the file is written off the GUI thread, then the user
// reads that it was kept, or why not; a closed dialog writes nothing.
void TestPrintJob::saveAsTells_data() {
  QTest::addColumn<QString>("relative");  // empty: the dialog is closed
  QTest::addColumn<QString>("told");
  QTest::newRow("saved") << QStringLiteral("planning.pdf") << QStringLiteral("Document enregistré.");
  QTest::newRow("missing folder")
      << QStringLiteral("nowhere/planning.pdf")
      << QStringLiteral(
             "Le document n'a pas été enregistré : le fichier ne peut pas être créé à cet endroit.");
  QTest::newRow("dialog closed") << QString() << QString();
}

void TestPrintJob::saveAsTells() {
  QFETCH(QString, relative);
  QFETCH(QString, told);
  // The "as-" prefix keeps these files apart from those of saveTo(); it also turns
  // "nowhere/planning.pdf" into "as-nowhere/planning.pdf", whose folder is missing too.
  const QString path =
      relative.isEmpty() ? QString() : QDir(dir_.path()).filePath(QStringLiteral("as-") + relative);
  MessageQueue messages;
  // Longer than the five seconds QTRY_VERIFY polls by default, so the message cannot expire before
  // it is read.
  messages.setDurationMs(10000);
  PrintJob job;
  job.setMessages(&messages);
  job.setBytes(report_);
  // Takes the place of the file dialog; the null path of the last row is what a closed dialog
  // returns.
  job.setFileChooser([path](const QString&) { return path; });
  QSignalSpy saved(&job, &PrintJob::saved);
  job.saveAs();
  QVERIFY(!messages.showing());  // told once the worker is done
  if (told.isEmpty()) {
    // An absence cannot be polled for, so the test leaves a fixed time in which a wrong message
    // would appear.
    QTest::qWait(100);
    QVERIFY(!messages.showing());
    return;
  }
  QTRY_VERIFY(messages.showing());
  QCOMPARE(messages.current(), told);
  // saved() goes with success only: a failed write tells the user but must not emit it.
  QCOMPARE(saved.count(), told == QStringLiteral("Document enregistré.") ? 1 : 0);
  if (saved.count()) QCOMPARE(fileBytes(path), report_);
}

void TestPrintJob::printToPdfPrinter() {
  PrintJob job;
  job.setBytes(report_);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString out = QDir(dir_.path()).filePath(QStringLiteral("printed.pdf"));
  printer.setOutputFileName(out);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QString error;
  QVERIFY2(job.printTo(&printer, &error), qPrintable(error));
  // The printer is still alive here, so the file has to be complete by the time printTo() returns.
  QCOMPARE(pagesIn(out), 2);
  // The pages went out as pictures: the printed file is not the source.
  QVERIFY(fileBytes(out) != report_);
  // At most 300 dpi, not the printer's 1200: a page stays a few MB at most.
  QVERIFY2(QFileInfo(out).size() < 2 * 8 * 1024 * 1024, qPrintable(QString::number(QFileInfo(out).size())));
}

void TestPrintJob::printBeforeReady() {
  PrintJob job;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(dir_.path()).filePath(QStringLiteral("never.pdf")));
  QString error;
  QVERIFY(!job.printTo(&printer, &error));
  QCOMPARE(error, QStringLiteral("Le document n'est pas prêt."));
  job.print();  // no dialog either
  // Checked without waiting: print() must refuse at once when there is no document.
  QVERIFY(!job.printing());
}

void TestPrintJob::printsPageAfterPage() {
  PrintJob job;
  job.setBytes(report_);
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  const QString out = QDir(dir_.path()).filePath(QStringLiteral("async.pdf"));
  printer->setOutputFileName(out);
  QSignalSpy printed(&job, &PrintJob::printed);
  QList<double> steps;
  connect(&job, &PrintJob::progressChanged, this, [&] { steps.append(job.progress()); });
  job.startPrinting(printer);
  QVERIFY(job.printing());
  job.startPrinting(printer);  // a second request while printing is ignored
  QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 20000);
  QVERIFY(!job.printing());
  // Two pages give 0/2, 1/2 and 2/2, all exact as doubles, so a plain comparison will do. The
  // ignored second request must add no step of its own.
  QCOMPARE(steps, (QList<double>{0.0, 0.5, 1.0}));
  // Drops the test's reference; the printer is destroyed here only if the job has released its own
  // by now.
  printer.reset();  // closes the output file
  QCOMPARE(pagesIn(out), 2);
}

void TestPrintJob::dialogStates() {
  Fixture& fixture = Fixture::instance();
  const QString saveTo = qEnvironmentVariable("ORNAVEL_GALLERY_DIR");
  for (const bool dark : {false, true}) {
    fixture.setDark(dark);
    // Created before the window is shown, so that warnings given while the QML loads are counted,
    // and anew for each look.
    WarningWatch warnings;
    QObject* content = nullptr;
    QQuickWindow* window = fixture.show(R"(
      Item {
          anchors.fill: parent
          property alias dialog: printDialog
          PrintDialog { id: printDialog }
      })", &content);
    QVERIFY(window);
    window->resize(1100, 760);
    auto* dialog = content->property("dialog").value<QObject*>();
    QVERIFY(dialog);

    PrintJob job;
    job.setDocumentName(QStringLiteral("planning_2026-03-02.pdf"));
    dialog->setProperty("job", QVariant::fromValue(&job));
    // 100 seconds outlasts every wait below, so the dialog stays busy until setBytes() supersedes
    // this generation.
    job.run(later(report_, 100000));  // still generating while we look
    QMetaObject::invokeMethod(dialog, "open");
    QTest::qWait(400);
    QVERIFY(components_test::findItem(window, QStringLiteral("generationProgress")));
    QVERIFY(!components_test::findItem(window, QStringLiteral("printButton"))->isEnabled());
    QVERIFY(!components_test::findItem(window, QStringLiteral("saveButton"))->isEnabled());
    // Grabbed now, as the busy state is gone after setBytes(); writing the picture can wait.
    const QImage busy = window->grabWindow();

    job.setBytes(report_);
    QTest::qWait(800);  // the pages render
    QVERIFY(components_test::findItem(window, QStringLiteral("pdfView")));
    QVERIFY(!components_test::findItem(window, QStringLiteral("generationProgress")));
    QVERIFY(components_test::findItem(window, QStringLiteral("printButton"))->isEnabled());
    QCOMPARE(components_test::findItem(window, QStringLiteral("pageCountLabel"))->property("text").toString(),
             QStringLiteral("2 pages"));
    const QImage ready = window->grabWindow();

    if (!saveTo.isEmpty()) {
      QDir().mkpath(saveTo);
      const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
      QVERIFY(busy.save(QDir(saveTo).filePath(QStringLiteral("print-dialog-busy-%1.png").arg(look))));
      QVERIFY(ready.save(QDir(saveTo).filePath(QStringLiteral("print-dialog-ready-%1.png").arg(look))));
    }
    QMetaObject::invokeMethod(dialog, "close");
    QTest::qWait(300);
    // Checked after closing, so that warnings from the dialog's closing count too. The failure
    // text shows the full list, the filtered one decides.
    QVERIFY2(ownWarnings(warnings).isEmpty(), qPrintable(warnings.text()));
  }
}

void TestPrintJob::dialogClosesOnce_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("Fermer") << false;
  QTest::newRow("Escape") << true;
}

void TestPrintJob::dialogClosesOnce() {
  QFETCH(bool, escape);
  Fixture& fixture = Fixture::instance();
  fixture.setDark(false);
  QObject* content = nullptr;
  QQuickWindow* window = fixture.show(R"(
    Item {
        anchors.fill: parent
        property alias dialog: printDialog
        PrintDialog { id: printDialog }
    })", &content);
  QVERIFY(window);
  auto* dialog = content->property("dialog").value<QObject*>();
  PrintJob job;
  job.setBytes(report_);
  dialog->setProperty("job", QVariant::fromValue(&job));
  // The dialog is known here only as a QObject from QML, hence the signal named by string.
  QSignalSpy closed(dialog, SIGNAL(closed()));
  QMetaObject::invokeMethod(dialog, "open");
  // A Qt Quick popup is "opened" only once its enter transition has ended; the key or click is
  // sent after that.
  QTRY_VERIFY(dialog->property("opened").toBool());
  if (escape) {
    QTest::keyClick(window, Qt::Key_Escape);
  } else {
    QQuickItem* button = components_test::findItem(window, QStringLiteral("closeButton"));
    QVERIFY(button);
    components_test::click(window, button);
  }
  QTRY_COMPARE(closed.count(), 1);
  // The polling above stops at the first closed(); this pause gives a second one time to show up.
  QTest::qWait(300);
  QCOMPARE(closed.count(), 1);
  QVERIFY(!dialog->property("visible").toBool());
}

// Written out instead of QTEST_MAIN because prepareApplication() has to come before the
// application object and the fixture after it. Locals are destroyed in reverse, so the test and
// the fixture go while the application still exists.
int main(int argc, char* argv[]) {
  components_test::prepareApplication();
  QApplication app(argc, argv);  // the print and save dialogs are widgets
  Fixture fixture;
  TestPrintJob test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_print_job.moc"
