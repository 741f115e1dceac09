// The planning report and the article sheet, read back from their bytes with
// poppler's tools: page size and count, texts on every page, row order and
// names, wrapping, page breaks that never cut a row, embedded fonts.

#include <QRegularExpression>
#include <QImage>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include "pdf_generator.h"
#include "pdf_table_layout.h"
#include "pdf_test_support.h"
#include "service_test_support.h"
#include "work_progress.h"

using pdf_test::PdfFile;
using support::await;

namespace {

// Each reservation lasts one hour. The people are ids, which reservationRows turns into names
// through the box it is given.
std::shared_ptr<Reservation> reservation(const QDateTime& start, const QString& subject,
                                         QList<int64_t> people = {}) {
  auto r = std::make_shared<Reservation>();
  r->startTime = start;
  r->endTime = start.addSecs(3600);
  r->subject = subject;
  r->resourceIds = std::move(people);
  return r;
}

QDateTime at(int day, int hour, int minute = 0) {
  return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Starts are ten minutes apart from 1 March 08:00, so list order is also start order. The default
// subjects are padded to three digits, so up to 999 none is the beginning of another. In a given
// subject arg() replaces every %1, which lets one row carry its number twice.
std::vector<std::shared_ptr<Reservation>> numbered(int count, const QString& subject = {}) {
  std::vector<std::shared_ptr<Reservation>> list;
  for (int i = 0; i < count; ++i)
    list.push_back(reservation(at(1, 8).addSecs(600 * i),
                               subject.isEmpty() ? QStringLiteral("Tâche %1").arg(i, 3, 10, QLatin1Char('0'))
                                                 : subject.arg(i)));
  return list;
}

// A failed check returns from this helper only: the test is marked as failed, but its caller goes
// on.
void verifyA4(const PdfFile& file) {
  const QSizeF size = file.pageSize();
  // The writer rounds A4 (595.28 x 841.89) to whole points.
  QVERIFY2(qAbs(size.width() - 595.28) <= 1.0 && qAbs(size.height() - 841.89) <= 1.0,
           qPrintable(file.info()));
}

}  // namespace

// The layout arithmetic is tested on plain numbers first, then the rows' texts, then whole
// documents. A document test waits for the bytes, wraps them in a PdfFile and compares what
// poppler reads back, so it depends on the printed result and not on the generator's internals.
class TestPdfGenerator : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void pageStarts_data();
  void pageStarts();
  void columnWidths_data();
  void columnWidths();
  void sliceCuts_data();
  void sliceCuts();

  void documentNames();
  void fontCarried();
  void rowsSortedByStartWithNames();
  void rowsWithoutBox();

  void reportTextsAndFonts();
  void emptyReport();
  void framesOnePointWide();
  void twoPagesRepeatHeaderAndFooter();
  void rowsNeverCutAcrossPages();
  void longSubjectWraps();
  void rowTallerThanAPage();
  void progressOnCallingThread();
  void cancelledReportStopsWithNothing();

  void articleSheet_data();
  void articleSheet();

 private:
  QTemporaryDir dir_;
};

// A skip in initTestCase skips every test of the class, also those on plain numbers that need no
// poppler.
void TestPdfGenerator::initTestCase() {
  QVERIFY(dir_.isValid());
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    QSKIP("poppler-utils is not installed (scripts/bootstrap.sh)");
}

// starts holds the index of the first row on each page, so its length is the number of pages.
void TestPdfGenerator::pageStarts_data() {
  QTest::addColumn<QList<double>>("heights");
  QTest::addColumn<double>("header");
  QTest::addColumn<double>("page");
  QTest::addColumn<QList<int>>("starts");

  // No rows still gives one page start, so an empty report has a page to carry its title and
  // header.
  QTest::newRow("no rows: the header alone") << QList<double>{} << 20.0 << 100.0 << QList<int>{0};
  QTest::newRow("all on one page") << QList<double>{10, 10, 10} << 20.0 << 100.0 << QList<int>{0};
  // 20 + 40 + 40 is exactly 100: a page may be filled to its last unit.
  QTest::newRow("exactly full") << QList<double>{40, 40} << 20.0 << 100.0 << QList<int>{0};
  QTest::newRow("one unit over moves the row")
      << QList<double>{40, 41} << 20.0 << 100.0 << QList<int>{0, 1};
  // 20 + 30 + 30 = 80 and a third row would make 110, so two rows a page. With the header
  // forgotten after page one, three rows (90) would fit on the later pages.
  QTest::newRow("header counted on every page")
      << QList<double>{30, 30, 30, 30, 30, 30} << 20.0 << 100.0 << QList<int>{0, 2, 4};
  // 10 + 50 + 10 + 25 = 95, and the 60 moves on; 10 + 60 + 5 + 5 = 80, and the 70 moves on.
  QTest::newRow("uneven rows")
      << QList<double>{50, 10, 25, 60, 5, 5, 70} << 10.0 << 100.0 << QList<int>{0, 3, 6};
  // The 300 fits nowhere, so it starts a page of its own and the row after it starts another;
  // splitting it into slices is the work of sliceCuts.
  QTest::newRow("a row taller than a page gets one to itself")
      << QList<double>{10, 300, 10} << 20.0 << 100.0 << QList<int>{0, 1, 2};
  // An oversized first row starts on page one: no page with a header alone comes before it.
  QTest::newRow("tall first row") << QList<double>{300, 10} << 20.0 << 100.0 << QList<int>{0, 1};
}

void TestPdfGenerator::pageStarts() {
  QFETCH(QList<double>, heights);
  QFETCH(double, header);
  QFETCH(double, page);
  QFETCH(QList<int>, starts);
  const std::vector<double> rows(heights.begin(), heights.end());
  const std::vector<int> got = pdf_table_layout::pageStarts(rows, header, page);
  QCOMPARE(QList<int>(got.begin(), got.end()), starts);

  // No page but one holding a single oversized row runs past its height.
  for (size_t p = 0; p < got.size(); ++p) {
    // A page ends where the next begins, the last one at the end of the rows.
    const int end = p + 1 < got.size() ? got[p + 1] : int(rows.size());
    double used = header;
    for (int r = got[p]; r < end; ++r) used += rows[r];
    // A page with a single row is exempt, since that row may be taller than the page. This check
    // is worked out from the heights, apart from the table's expected starts.
    if (end - got[p] > 1) QVERIFY(used <= page + 1e-6);
  }
}

void TestPdfGenerator::columnWidths_data() {
  QTest::addColumn<QList<double>>("minimum");
  QTest::addColumn<QList<double>>("natural");
  QTest::addColumn<double>("available");
  QTest::addColumn<QList<double>>("widths");

  // The natural widths add up to 200 of 400, so every column is doubled.
  QTest::newRow("room to spare, in proportion")
      << QList<double>{10, 10, 10} << QList<double>{100, 50, 50} << 400.0
      << QList<double>{200, 100, 100};
  QTest::newRow("exact fit") << QList<double>{10, 10} << QList<double>{60, 40} << 100.0
                             << QList<double>{60, 40};
  // The minimums take 150 of 300. The other 150 goes to the only column whose natural width
  // exceeds its minimum: 20 + 150 = 170.
  QTest::newRow("squeezed: minimums kept, the long text wraps")
      << QList<double>{100, 20, 30} << QList<double>{100, 420, 30} << 300.0
      << QList<double>{100, 170, 30};
  // The minimums need 200 and only 100 is there, so each is halved; the natural widths, 200 and
  // 300, no longer count.
  QTest::newRow("below the minimums, in proportion")
      << QList<double>{100, 100} << QList<double>{200, 300} << 100.0 << QList<double>{50, 50};
  // With all widths zero there is no proportion to go by, and dividing by their sum would fail, so
  // the columns are equal.
  QTest::newRow("empty columns share the width")
      << QList<double>{0, 0} << QList<double>{0, 0} << 100.0 << QList<double>{50, 50};
}

void TestPdfGenerator::columnWidths() {
  QFETCH(QList<double>, minimum);
  QFETCH(QList<double>, natural);
  QFETCH(double, available);
  QFETCH(QList<double>, widths);
  const std::vector<double> got = pdf_table_layout::columnWidths(
      std::vector<double>(minimum.begin(), minimum.end()),
      std::vector<double>(natural.begin(), natural.end()), available);
  QCOMPARE(int(got.size()), int(widths.size()));
  double sum = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    QVERIFY2(qAbs(got[i] - widths[int(i)]) < 1e-9,
             qPrintable(QStringLiteral("column %1: %2").arg(i).arg(got[i])));
    sum += got[i];
  }
  // In every case the widths fill the space exactly, so the table neither stops short of the right
  // margin nor passes it.
  QVERIFY(qAbs(sum - available) < 1e-9);
}

using Spans = QList<QPair<double, double>>;

// Cuts are distances from the row's top, in ascending order; limit is the most one slice may hold,
// and the bottom of the row itself is not listed.
void TestPdfGenerator::sliceCuts_data() {
  QTest::addColumn<Spans>("lines");
  QTest::addColumn<double>("height");
  QTest::addColumn<double>("limit");
  QTest::addColumn<QList<double>>("cuts");

  const Spans tens{{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}, {50, 60}, {60, 70}};
  QTest::newRow("fits: no cut") << tens << 70.0 << 70.0 << QList<double>{};
  QTest::newRow("at line bottoms") << tens << 70.0 << 25.0 << QList<double>{20, 40, 60};
  // A line that ends exactly on the limit stays in the slice: 30, then 60, with 10 left.
  QTest::newRow("limit on a line bottom") << tens << 70.0 << 30.0 << QList<double>{30, 60};
  QTest::newRow("one cell") << tens << 70.0 << 42.0 << QList<double>{40};
  // A second cell whose lines are offset: 40 would go through its line
  // 30-45, so the cut moves up to 30.
  QTest::newRow("never through another cell's line")
      << (tens + Spans{{0, 15}, {15, 30}, {30, 45}}) << 70.0 << 42.0 << QList<double>{30};
  // No line bottom lies within 40, so the line itself is cut at the limit; otherwise the cuts
  // could never advance. The last 20 fit.
  QTest::newRow("one line taller than the limit: cut at the limit")
      << Spans{{0, 100}} << 100.0 << 40.0 << QList<double>{40, 80};
}

void TestPdfGenerator::sliceCuts() {
  QFETCH(Spans, lines);
  QFETCH(double, height);
  QFETCH(double, limit);
  QFETCH(QList<double>, cuts);
  std::vector<std::pair<double, double>> spans;
  for (const auto& [top, bottom] : lines) spans.emplace_back(top, bottom);
  const std::vector<double> got = pdf_table_layout::sliceCuts(spans, height, limit);
  QCOMPARE(QList<double>(got.begin(), got.end()), cuts);
}

void TestPdfGenerator::documentNames() {
  // Month and day are padded to two digits, so names sort by date.
  QCOMPARE(PdfGenerator::reservationsDocumentName(QDate(2026, 3, 5)),
           QStringLiteral("planning_2026-03-05.pdf"));
  QCOMPARE(PdfGenerator::articleDocumentName(), QStringLiteral("Document.pdf"));
}

void TestPdfGenerator::fontCarried() {
  // For computers without it, the application carries the document font.
  for (const char* file : {":/ornavel/pdf-fonts/DejaVuSans.ttf", ":/ornavel/pdf-fonts/DejaVuSans-Bold.ttf"}) {
    QFile font(QString::fromLatin1(file));
    // The size check tells a real font from an empty or truncated resource that would still open.
    QVERIFY2(font.open(QIODevice::ReadOnly) && font.size() > 100000, file);
    // The length has to be given: the signature contains zero bytes, and the literal would
    // otherwise end at the first one.
    QCOMPARE(font.read(4), QByteArray("\x00\x01\x00\x00", 4));  // TrueType
  }
  QCOMPARE(PdfGenerator::documentFontFamily(), QStringLiteral("DejaVu Sans"));
}

void TestPdfGenerator::rowsSortedByStartWithNames() {
  QTemporaryDir folder;
  // The session keeps its data in a temporary folder that goes away with the test.
  support::Session session(folder.path());
  session.start();
  auto* box = &session.service->collaborateurRegister();
  auto addPerson = [&](const QString& prenom, const QString& nom) {
    auto c = std::make_shared<Collaborateur>();
    c->prenom = prenom;
    c->nom = nom;
    await(session.service->addOrUpdateCollaborateur(c));
    // The id is read after the save has been awaited, when the record has its key.
    return c->key()->asInt();
  };
  const int64_t claire = addPerson(QStringLiteral("Claire"), QStringLiteral("Dubois"));
  const int64_t rene = addPerson(QStringLiteral("René"), QStringLiteral("Lefèvre"));
  const int64_t gone = addPerson(QStringLiteral("Ancien"), QStringLiteral("Collègue"));
  // Deleted only once its id is known, so the reservations below can refer to somebody who no
  // longer exists.
  await(session.service->deleteCollaborateur(gone));

  std::vector<std::shared_ptr<Reservation>> stored{
      reservation(at(5, 10), QStringLiteral("Dix"), {claire, gone}),
      reservation(at(5, 8), QStringLiteral("Huit"), {claire, rene}),
      reservation(at(5, 9), QStringLiteral("Neuf")),
      reservation(at(5, 9), QStringLiteral("Neuf bis"), {gone}),
  };
  // Stored in the order 10, 8, 9, 9, so the rows have to be sorted by start; the two at nine
  // o'clock show that the sort is stable.
  const auto rows = PdfGenerator::reservationRows(stored, box);
  QCOMPARE(int(rows.size()), 4);
  QCOMPARE(rows[0].start, QStringLiteral("05/03/2026 08:00"));
  QCOMPARE(rows[0].subject, QStringLiteral("Huit"));
  QCOMPARE(rows[0].collaborateurs, QStringLiteral("Claire Dubois, René Lefèvre"));
  QCOMPARE(rows[1].subject, QStringLiteral("Neuf"));  // same start: stored order kept
  // "Aucun" means nobody was assigned, while "N/A" stands for each id that finds no record; the
  // two must not be merged.
  QCOMPARE(rows[1].collaborateurs, QStringLiteral("Aucun"));
  QCOMPARE(rows[2].subject, QStringLiteral("Neuf bis"));
  QCOMPARE(rows[2].collaborateurs, QStringLiteral("N/A"));
  QCOMPARE(rows[3].start, QStringLiteral("05/03/2026 10:00"));
  // A missing person keeps a place in the list, and the known name beside it is still shown.
  QCOMPARE(rows[3].collaborateurs, QStringLiteral("Claire Dubois, N/A"));
}

void TestPdfGenerator::rowsWithoutBox() {
  // The null reservation is dropped without leaving an empty row. With no box at all, every id
  // becomes "N/A".
  const auto rows = PdfGenerator::reservationRows(
      {reservation(at(2, 7, 5), QStringLiteral("A"), {1, 2}), nullptr}, nullptr);
  QCOMPARE(int(rows.size()), 1);
  QCOMPARE(rows[0].collaborateurs, QStringLiteral("N/A, N/A"));
  QCOMPARE(rows[0].start, QStringLiteral("02/03/2026 07:05"));
}

void TestPdfGenerator::reportTextsAndFonts() {
  const QByteArray bytes = await(PdfGenerator::generateReservationsPdf(
      {reservation(at(5, 10), QStringLiteral("Révision compresseur"), {77}),
       reservation(at(5, 8), QStringLiteral("Graissage convoyeur")),
       reservation(at(5, 9), QStringLiteral("Contrôle électrique"))},
      nullptr));
  const PdfFile file(bytes, QStringLiteral("report-three-rows.pdf"));
  QCOMPARE(file.pageCount(), 1);
  verifyA4(file);
  const QString text = file.text(1);
  const QStringList lines = pdf_test::nonEmptyLines(text);
  // Title, table header, three rows and footer make six lines at the least.
  QVERIFY2(lines.size() >= 6, qPrintable(text));
  QCOMPARE(lines.first().trimmed(), QStringLiteral("Planning des Réservations"));
  QVERIFY2(lines[1].contains(QLatin1String("Date & Heure")) && lines[1].contains(QLatin1String("Sujet")) &&
               lines[1].contains(QLatin1String("Collaborateurs")),
           qPrintable(text));
  QCOMPARE(lines.last().trimmed(), QStringLiteral("Page 1 / 1"));
  const qsizetype eight = text.indexOf(QLatin1String("05/03/2026 08:00"));
  const qsizetype nine = text.indexOf(QLatin1String("05/03/2026 09:00"));
  const qsizetype ten = text.indexOf(QLatin1String("05/03/2026 10:00"));
  // The reservations were passed as 10, 8, 9 and are printed by time. A date that is not found
  // gives -1, which fails the first comparison or breaks the order.
  QVERIFY2(eight > 0 && eight < nine && nine < ten, qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("Contrôle électrique")));
  QVERIFY(lines[2].contains(QLatin1String("Graissage convoyeur")) && lines[2].contains(QLatin1String("Aucun")));
  // Third row, after the sort: id 77 cannot be looked up without a box, so it prints as "N/A".
  QVERIFY(lines[4].contains(QStringLiteral("Révision compresseur")) && lines[4].contains(QLatin1String("N/A")));

  QString why;
  const QString fonts = file.fonts();
  QVERIFY2(pdf_test::allFontsEmbedded(fonts, &why), qPrintable(why));
  // The name is searched for, not compared whole, since an embedded subset carries a prefix before
  // the font's name.
  QVERIFY2(fonts.contains(QLatin1String("DejaVuSans")), qPrintable(fonts));
  // The title is in the document's properties as well as on the page.
  QVERIFY2(file.info().contains(QStringLiteral("Planning des Réservations")), qPrintable(file.info()));
}

void TestPdfGenerator::emptyReport() {
  const PdfFile file(await(PdfGenerator::generateReservationsPdf({}, nullptr)),
                     QStringLiteral("report-empty.pdf"));
  QCOMPARE(file.pageCount(), 1);
  verifyA4(file);
  const QStringList lines = pdf_test::nonEmptyLines(file.text(1));
  // Exactly four lines: the message takes the place of the rows, between header and footer.
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[0].trimmed(), QStringLiteral("Planning des Réservations"));
  QVERIFY(lines[1].contains(QLatin1String("Collaborateurs")));
  QCOMPARE(lines[2].trimmed(), QStringLiteral("Aucune réservation à afficher."));
  QCOMPARE(lines[3].trimmed(), QStringLiteral("Page 1 / 1"));
}

void TestPdfGenerator::framesOnePointWide() {
  // Page 1 at 288 dpi (4 pixels a point): the table's left edge and its top
  // edge, crossed away from any text, are dark for about 4 pixels.
  const PdfFile file(await(PdfGenerator::generateReservationsPdf(numbered(3), nullptr)));
  QTemporaryDir out;
  const QString base = QDir(out.path()).filePath(QStringLiteral("page"));
  // 288 dpi is 4 x 72, so a point is a whole number of pixels. With -singlefile the output has no
  // page number in its name, and -gray makes it a .pgm, the name opened below.
  PdfFile::run(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), file.path(), base});
  const QImage page(base + QStringLiteral(".pgm"));
  QVERIFY(!page.isNull());
  constexpr double kScale = 4.0;
  // Walks over light pixels to the first dark one, then counts dark pixels until the next light
  // one. Both loops stop at the image's edge, so a missing line gives 0. The path must meet the
  // border before any text.
  const auto darkRun = [&](QPoint from, QPoint step) {
    QPoint p = from;
    while (page.rect().contains(p) && qGray(page.pixel(p)) >= 128) p += step;
    int run = 0;
    while (page.rect().contains(p) && qGray(page.pixel(p)) < 128) {
      ++run;
      p += step;
    }
    return run;
  };
  // Across the left border, at the height of the table's middle.
  const int left = darkRun(QPoint(0, int(150 * kScale)), QPoint(1, 0));
  // Down through the top border, in the first cell's padding (no text there).
  const int top = darkRun(QPoint(int((56.69 + 3) * kScale), 0), QPoint(0, 1));
  // Edge pixels count when more than half covered: a 1-pt line is 4 pixels
  // wherever it falls (3 would be 3/4 pt, 5 a point and a quarter).
  QCOMPARE(left, 4);
  QCOMPARE(top, 4);
  // The border lies on the margin: 56.69 pt from the left edge.
  int x = 0;
  while (qGray(page.pixel(x, int(150 * kScale))) >= 128) ++x;
  // The one-point line is centred on the margin, so its outer edge is half a point further out, at
  // 56.19 pt, or about pixel 225.
  QVERIFY2(qAbs(x / kScale - (56.69 - 0.5)) <= 0.5, qPrintable(QString::number(x / kScale)));
}

void TestPdfGenerator::twoPagesRepeatHeaderAndFooter() {
  // One-line rows: enough for a second page, far from a third.
  const PdfFile file(await(PdfGenerator::generateReservationsPdf(numbered(30), nullptr)),
                     QStringLiteral("report-two-pages.pdf"));
  QCOMPARE(file.pageCount(), 2);
  for (int page = 1; page <= 2; ++page) {
    const QStringList lines = pdf_test::nonEmptyLines(file.text(page));
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.first().trimmed(), QStringLiteral("Planning des Réservations"));
    QVERIFY2(lines[1].contains(QLatin1String("Date & Heure")) &&
                 lines[1].contains(QLatin1String("Collaborateurs")),
             qPrintable(lines.join('\n')));
    // Page one already prints the total, so the page count must be known before the first footer
    // is drawn.
    QCOMPARE(lines.last().trimmed(), QStringLiteral("Page %1 / 2").arg(page));
  }
  // Every row once, in order, across both pages.
  const QString all = file.text(1) + file.text(2);
  qsizetype last = -1;
  for (int i = 0; i < 30; ++i) {
    const QString subject = QStringLiteral("Tâche %1").arg(i, 3, 10, QLatin1Char('0'));
    const qsizetype at = all.indexOf(subject);
    // Strictly after the previous subject, so a missing one (-1) fails even for the first row,
    // where last is -1 too. The count rules out a row printed on both pages.
    QVERIFY2(at > last && all.count(subject) == 1, qPrintable(subject));
    last = at;
  }
}

void TestPdfGenerator::rowsNeverCutAcrossPages() {
  // Rows of a few lines each, begun and ended by a marker word: both markers
  // of every row are on the same page.
  const QString filler = QStringLiteral(" intervention préventive sur la ligne").repeated(6);
  const PdfFile file(await(PdfGenerator::generateReservationsPdf(
      numbered(40, QStringLiteral("debut%1") + filler + QStringLiteral(" fin%1")), nullptr)),
      QStringLiteral("report-tall-rows.pdf"));
  const int pages = file.pageCount();
  // Three pages give at least two breaks for a row to be cut at.
  QVERIFY(pages >= 3);
  QList<QString> texts;
  for (int p = 1; p <= pages; ++p) texts.append(file.text(p));
  for (int i = 0; i < 40; ++i) {
    // The space after the number keeps "debut1 " from matching "debut10 ".
    const QString begin = QStringLiteral("debut%1 ").arg(i);
    const QString end = QStringLiteral("fin%1").arg(i);
    int beginPage = -1;
    int endPage = -1;
    for (int p = 0; p < pages; ++p) {
      if (texts[p].contains(begin)) beginPage = p;
      // "fin1" is also the beginning of "fin10", so the end marker is matched as a whole word.
      if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(end)).match(texts[p]).hasMatch())
        endPage = p;
    }
    // Equal pages alone would not do: two markers that were never found are both -1.
    QVERIFY2(beginPage >= 0 && beginPage == endPage,
             qPrintable(QStringLiteral("row %1: pages %2 and %3").arg(i).arg(beginPage).arg(endPage)));
  }
}

void TestPdfGenerator::longSubjectWraps() {
  QStringList words;
  for (int i = 0; i < 80; ++i) words << QStringLiteral("mot%1").arg(i);
  // There is no space to wrap at, so this run has to be broken inside the word to stay in its
  // column.
  const QString unbroken = QStringLiteral("X").repeated(120);  // wider than any column
  const PdfFile file(await(PdfGenerator::generateReservationsPdf(
      {reservation(at(3, 8), words.join(' ') + QLatin1Char(' ') + unbroken),
       reservation(at(3, 9), QStringLiteral("Suivante"))},
      nullptr)),
      QStringLiteral("report-long-subject.pdf"));
  QCOMPARE(file.pageCount(), 1);
  const QString text = file.text(1);
  const QStringList lines = pdf_test::nonEmptyLines(text);
  // Nothing lost: every word in order, and every X of the unbroken run.
  qsizetype from = 0;
  // Each search starts at the previous match, which proves the order, and whole words keep "mot1"
  // from matching in "mot10".
  for (const QString& word : words) {
    from = text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)), from);
    QVERIFY2(from >= 0, qPrintable(word));
  }
  // No other text on the page has a capital X, so the count holds however many lines the run was
  // broken into.
  QCOMPARE(text.count(QLatin1Char('X')), unbroken.size());
  // The squeezed columns still give the date its one line.
  QVERIFY2(text.contains(QLatin1String("03/03/2026 08:00")) &&
               text.contains(QLatin1String("03/03/2026 09:00")),
           qPrintable(text));
  // The row grew: its first and last words are several lines apart, and the
  // next row comes after the last one.
  int first = -1;
  int last = -1;
  int next = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(QLatin1String("mot0 "))) first = i;
    if (lines[i].contains(QLatin1String("mot79"))) last = i;
    if (lines[i].contains(QLatin1String("Suivante"))) next = i;
  }
  // Eighty words over at least four lines show that the text wrapped, and the next row has to
  // start below the last of them.
  QVERIFY2(first >= 0 && last - first >= 3 && next > last, qPrintable(text));
  // The text stays inside the page: no line of the layout is wider than the
  // page's text, so nothing ran past the right margin.
  for (const QString& line : lines) QVERIFY2(line.size() < 130, qPrintable(line));
}

void TestPdfGenerator::rowTallerThanAPage() {
  // Far more text than one page holds: the row is split between lines over
  // the pages it needs, every word printed once, the next row after it.
  QStringList words;
  // Every word is unique, so a lost, repeated or misplaced one at a page break can be named.
  for (int i = 0; i < 1500; ++i) words << QStringLiteral("w%1").arg(i);
  const PdfFile file(await(PdfGenerator::generateReservationsPdf(
                         {reservation(at(4, 8), words.join(' ')),
                          reservation(at(4, 9), QStringLiteral("Suivante"))},
                         nullptr)),
                     QStringLiteral("report-huge-row.pdf"));
  const int pages = file.pageCount();
  QVERIFY(pages >= 2);
  QString all;
  for (int p = 1; p <= pages; ++p) {
    const QString text = file.text(p);
    const QStringList lines = pdf_test::nonEmptyLines(text);
    // The pages that continue the split row carry the title, the header and the footer like any
    // other.
    QCOMPARE(lines.first().trimmed(), QStringLiteral("Planning des Réservations"));
    QVERIFY(lines[1].contains(QLatin1String("Date & Heure")));
    QCOMPARE(lines.last().trimmed(), QStringLiteral("Page %1 / %2").arg(p).arg(pages));
    all += text;
  }
  qsizetype from = 0;
  for (const QString& word : words) {
    const QRegularExpression exact(QStringLiteral("\\b%1\\b").arg(word));
    const qsizetype found = all.indexOf(exact, from);
    QVERIFY2(found >= 0, qPrintable(word));
    // A second match further on would mean that two slices overlap and print the same line twice.
    QVERIFY2(all.indexOf(exact, found + 1) < 0, qPrintable(word + QStringLiteral(" twice")));
    from = found;
  }
  // The row after the split one must wait for its last slice.
  QVERIFY(all.indexOf(QLatin1String("Suivante")) > all.indexOf(QLatin1String("w1499")));
}

void TestPdfGenerator::progressOnCallingThread() {
  QList<QPair<int, int>> calls;
  bool offThread = false;
  // The thread that asks for the report is the one on which progress must arrive, since a callback
  // may touch widgets.
  QThread* gui = QThread::currentThread();
  const QByteArray bytes = await(PdfGenerator::generateReservationsPdf(
      numbered(200), nullptr, [&](int done, int total) {
        if (QThread::currentThread() != gui) offThread = true;
        calls.append({done, total});
      }));
  QVERIFY(!bytes.isEmpty());
  QVERIFY(!offThread);
  QVERIFY(calls.size() >= 2);
  for (int i = 1; i < calls.size(); ++i) {
    // done may repeat but never goes back, and total stays what the first call said, so a progress
    // bar does not jump.
    QVERIFY(calls[i].first >= calls[i - 1].first);
    QCOMPARE(calls[i].second, calls[0].second);
  }
  // The last call reports everything done, so a bar filled from these numbers ends at its full
  // length.
  QCOMPARE(calls.last().first, calls.last().second);
}

// "Annuler" set while the pages are laid out: the worker stops at its next
// step and the task fails as cancelled, with no bytes.
void TestPdfGenerator::cancelledReportStopsWithNothing() {
  // Shared ownership and an atomic: the flag is set on this side while the worker reads it, and it
  // has to live as long as either needs it.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  int calls = 0;
  auto task = PdfGenerator::generateReservationsPdf(
      numbered(2000), nullptr,
      [&](int, int) {
        // Set at the second call, when the work is under way, and not before the start; 2000 rows
        // leave plenty still to do.
        if (++calls == 2) cancel->store(true);
      },
      cancel);
  // The wrapper turns a task with bytes into one without a result. The task is moved in as a
  // parameter, so the coroutine's own frame holds it while it is awaited.
  const std::exception_ptr failure = ornavel::failureOf([](auto t) -> QCoro::Task<void> {
    co_await t;
  }(std::move(task)));
  // Checked before the rethrow, because rethrowing a null exception_ptr is undefined.
  QVERIFY(failure);
  bool cancelled = false;
  try {
    // The type of a stored exception only shows by throwing it again; any type but WorkCancelled
    // leaves cancelled false and fails the test.
    std::rethrow_exception(failure);
  } catch (const WorkCancelled&) {
    cancelled = true;
  } catch (...) {
  }
  QVERIFY(cancelled);
}

void TestPdfGenerator::articleSheet_data() {
  QTest::addColumn<double>("price");
  QTest::addColumn<QString>("comment");
  QTest::addColumn<QString>("priceText");
  QTest::newRow("price with one decimal, comment")
      << 12.5 << QStringLiteral("À commander chez le fournisseur habituel") << QStringLiteral("12.50 Euros");
  QTest::newRow("free, empty comment") << 0.0 << QString() << QStringLiteral("0.00 Euros");
  // 1234.567 becomes 1234.57 with a decimal point and no grouping, unlike the French amounts on
  // the screens.
  QTest::newRow("rounded to cents") << 1234.567 << QStringLiteral("x") << QStringLiteral("1234.57 Euros");
}

void TestPdfGenerator::articleSheet() {
  QFETCH(double, price);
  QFETCH(QString, comment);
  QFETCH(QString, priceText);
  // The four stock figures all differ, so two of them printed under each other's label would fail.
  const Article article(QStringLiteral("Électricité"), QStringLiteral("ELEC-042"), 40, 5, 120, 12,
                        price, comment);
  // The time of printing is passed in, so the last line can be compared exactly; its one-digit
  // month, day, hour, minute and second also show the padding.
  const PdfFile file(PdfGenerator::generateArticleSheet(
      article, QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))),
      QStringLiteral("article-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0)));
  QCOMPARE(file.pageCount(), 1);
  verifyA4(file);
  QString why;
  QVERIFY2(pdf_test::allFontsEmbedded(file.fonts(), &why), qPrintable(why));

  const QStringList lines = pdf_test::nonEmptyLines(file.text(1));
  // The order of the list is the order on the sheet. With an empty comment the label remains, and
  // trimmed() drops the space after its colon.
  const QStringList expected{
      QStringLiteral("Catégorie: Électricité"),   QStringLiteral("Code Article: ELEC-042"),
      QStringLiteral("Stock Initial: 40"),        QStringLiteral("Stock Minimum: 5"),
      QStringLiteral("Stock Maximum: 120"),       QStringLiteral("Point de Commande: 12"),
      QStringLiteral("Prix Unitaire: ") + priceText,
      (QStringLiteral("Commentaire: ") + comment).trimmed(),
  };
  // The title, eight fields and the date; a comment that wrapped or an extra line would change the
  // count.
  QCOMPARE(lines.size(), 10);
  QCOMPARE(lines[0].trimmed(), QStringLiteral("Détails de l'Article"));
  for (int i = 0; i < expected.size(); ++i)
    QCOMPARE(lines[i + 1].simplified(), expected[i]);
  QCOMPARE(lines[9].trimmed(), QStringLiteral("Généré le: 2025-03-07 14:05:09"));
}

// Fonts and text layout need a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestPdfGenerator)
#include "tst_pdf_generator.moc"
