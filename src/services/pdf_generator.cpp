/*
 * Renders tables and an article sheet as A4 PDF bytes, placing text and lines with QPainter on a
 * QPdfWriter. renderTable() works in two passes: it measures columns and rows and cuts them into
 * pages, then paints, because each footer shows the total page count. Reservations are first
 * reduced to plain strings and go through that same renderer. The coroutines run it on a worker
 * thread through renderOffThread(), which relays progress to the calling thread and turns a cancel
 * flag into an exception. The article sheet is drawn directly on the caller's thread.
 */
#include "pdf_generator.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <stdexcept>

#include "money.h"
#include "pdf_table_layout.h"
#include "work_progress.h"
#include "worker_thread.h"

namespace {

// Device units per point: lengths stay precise well below a point while the
// painter works in whole device units.
constexpr int kResolution = 720;
// 720 / 72 gives 10 device units per point, so the 56.69 point margin becomes 566.9 units.
constexpr double kUnitsPerPoint = kResolution / 72.0;

// These lengths are in points and go through pt() before they meet writer coordinates. kBodySize
// is the exception: it is a font size, which QFont takes in points.
constexpr double kMargin = 56.69;
constexpr double kTitleSpace = 20.0;
constexpr double kFooterSpace = 10.0;
constexpr double kCellPadding = 8.0;
constexpr double kEmptySpace = 30.0;
constexpr double kFrameWidth = 1.0;
constexpr double kBodySize = 12.0;

constexpr double kLabelColumn = 150.0;
constexpr double kDetailSpace = 4.0;
constexpr double kStampSpace = 40.0;

constexpr QRgb kFooterGrey = 0xFF9E9E9E;
constexpr QRgb kHeaderFill = 0xFFE0E0E0;

double pt(double points) { return points * kUnitsPerPoint; }

QFont documentFont(double points, bool bold = false) {
  return PdfGenerator::documentFont(points, bold);
}

// A writer of A4 portrait pages without margins of its own: the documents
// place everything themselves, so that the page is the whole drawing area.
void setUpWriter(QPdfWriter& writer, const QString& title,
                 QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  // Comes before any measuring: font metrics and the page's width and height are read from the
  // writer and depend on its resolution.
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("Ornavel"));
}

// Text laid out in a given width, wrapping at word boundaries and, for a word
// wider than the width, anywhere. Laid out for the device it will be drawn on
// so that measuring and painting agree.
class TextBlock {
 public:
  TextBlock(const QString& text, const QFont& font, QPaintDevice* device, double width,
            Qt::Alignment alignment = Qt::AlignLeft)
      : layout_(displayText(text), font, device) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    // createLine() returns an invalid line once the text is used up. The width must be set before
    // the next call, as it decides where the following line begins. height_ serves as the current
    // line's top, then grows past it, so line positions count from 0 at the block's top.
    for (;;) {
      QTextLine line = layout_.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      line.setPosition(QPointF(0, height_));
      height_ += line.height();
    }
    layout_.endLayout();
  }

  double height() const { return height_; }
  // Top and bottom of every line.
  std::vector<std::pair<double, double>> lineSpans() const {
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i < layout_.lineCount(); ++i) {
      const QTextLine line = layout_.lineAt(i);
      spans.emplace_back(line.y(), line.y() + line.height());
    }
    return spans;
  }
  void draw(QPainter& painter, QPointF topLeft) const { layout_.draw(&painter, topLeft); }
  // Only the lines that start within [from, to), placed as draw() would.
  void drawLines(QPainter& painter, QPointF topLeft, double from, double to) const {
    // A line belongs to the piece in which it starts. The small tolerance, the same at both ends,
    // sends a line that starts on a cut to the following piece even when rounding puts it a hair
    // above, so that it is drawn once and not lost or doubled.
    for (int i = 0; i < layout_.lineCount(); ++i) {
      const QTextLine line = layout_.lineAt(i);
      if (line.y() >= from - 1e-6 && line.y() < to - 1e-6) line.draw(&painter, topLeft);
    }
  }

 private:
  // QTextLayout does not break lines at '\n', it wants the Unicode line separator. Removing '\r'
  // first makes "\r\n" a single break.
  static QString displayText(QString text) {
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
  }

  QTextLayout layout_;
  double height_ = 0;
};

// Widest line of a text, and its widest word, in the font's device units.
struct TextWidths {
  double natural = 0;
  double longestWord = 0;
};

// For "Pompe avant\nAtelier", natural is the wider of the two lines and longestWord the widest of
// the three words. An empty text gives 0 for both.
TextWidths textWidths(const QString& text, const QFontMetricsF& metrics) {
  TextWidths widths;
  const auto lines = QStringView(text).split(QLatin1Char('\n'));
  for (QStringView line : lines) {
    widths.natural = std::max(widths.natural, metrics.horizontalAdvance(line.toString()));
    for (QStringView word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      widths.longestWord = std::max(widths.longestWord, metrics.horizontalAdvance(word.toString()));
  }
  return widths;
}

// Calls the progress function when the whole percentage moves, and at the end.
class ProgressStep {
 public:
  // Keeps a reference to the function, which must therefore outlive this object. A total of at
  // least 1 keeps the percentage from dividing by zero.
  ProgressStep(const std::function<void(int, int)>& report, int total)
      : report_(report), total_(std::max(1, total)) {}
  void advance(int by = 1) {
    done_ = std::min(total_, done_ + by);
    // Multiplied in 64 bits, as done_ * 100 could overflow an int. With a total of 401, step 1
    // reports 0 %, steps 2 to 4 are silent and step 5 reports 1 %.
    const int percent = int(qint64(done_) * 100 / total_);
    if (report_ && (percent != lastPercent_ || done_ == total_)) {
      lastPercent_ = percent;
      report_(done_, total_);
    }
  }

 private:
  const std::function<void(int, int)>& report_;
  int total_;
  int done_ = 0;
  int lastPercent_ = -1;
};

}  // namespace

QFont PdfGenerator::documentFont(double points, bool bold) {
  QFont font(documentFontFamily());
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setKerning(true);
  // A letter spacing just above zero turns ligatures off, so that "ffi"
  // stays three letters for search and copy; 1/64 of a device unit is far
  // below anything visible.
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
  return font;
}

QString PdfGenerator::documentFontFamily() {
  // Worked out at the first call and kept for the life of the process, so the fonts are registered
  // at most once.
  static const QString family = [] {
    const QString installed = QStringLiteral("DejaVu Sans");
    // The system's own copy when it has one: with a second copy of the same
    // family loaded from memory, Qt 6.4 with FreeType crashed on quitting
    // once a worker thread had drawn with it.
    if (QFontDatabase::hasFamily(installed) &&
        QFontDatabase::styles(installed).contains(QStringLiteral("Bold")))
      return installed;
    QString name;
    // Both files are loaded even when the first already gave the name, since bold text needs the
    // second. A file that fails to load yields no family and is passed over; if neither loads, the
    // installed name is returned and Qt picks a substitute.
    for (const char* file : {":/ornavel/pdf-fonts/DejaVuSans.ttf",
                             ":/ornavel/pdf-fonts/DejaVuSans-Bold.ttf"}) {
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (name.isEmpty() && !families.isEmpty()) name = families.first();
    }
    return name.isEmpty() ? installed : name;
  }();
  return family;
}

QString PdfGenerator::reservationsDocumentName(QDate day) {
  return QStringLiteral("planning_") + day.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".pdf");
}

std::vector<PdfGenerator::ReservationRow> PdfGenerator::reservationRows(
    std::vector<std::shared_ptr<Reservation>> reservations,
    const RecordRegister<Collaborateur>* collaborateurs) {
  // Null entries must go before the sort, whose comparison dereferences both sides.
  std::erase(reservations, nullptr);
  std::stable_sort(reservations.begin(), reservations.end(),
                   [](const auto& a, const auto& b) { return a->startTime < b->startTime; });

  const QLocale french(QLocale::French, QLocale::France);
  const QString pattern = QStringLiteral("dd/MM/yyyy HH:mm");
  // Each key is looked up once, however many reservations share the person. A key without a record
  // is remembered too, as "N/A".
  QHash<int64_t, QString> names;
  const auto nameOf = [&](int64_t key) -> QString {
    auto found = names.constFind(key);
    if (found != names.constEnd()) return *found;
    std::shared_ptr<Collaborateur> person;
    if (collaborateurs) person = collaborateurs->get(qint64(key));
    const QString name = person ? person->nomComplet() : QStringLiteral("N/A");
    names.insert(key, name);
    return name;
  };

  std::vector<ReservationRow> rows;
  rows.reserve(reservations.size());
  for (const auto& reservation : reservations) {
    ReservationRow row;
    row.start = french.toString(reservation->startTime.toLocalTime(), pattern);
    row.subject = reservation->subject;
    if (reservation->resourceIds.isEmpty()) {
      row.collaborateurs = QStringLiteral("Aucun");
    } else {
      QStringList people;
      people.reserve(reservation->resourceIds.size());
      for (int64_t key : reservation->resourceIds) people.append(nameOf(key));
      row.collaborateurs = people.join(QStringLiteral(", "));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

QByteArray PdfGenerator::renderReservations(const std::vector<ReservationRow>& rows,
                                            const std::function<void(int, int)>& progress) {
  TableDocument doc;
  doc.title = QStringLiteral("Planning des Réservations");
  doc.headers = {QStringLiteral("Date & Heure"), QStringLiteral("Sujet"),
                 QStringLiteral("Collaborateurs")};
  doc.emptyText = QStringLiteral("Aucune réservation à afficher.");
  doc.rows.reserve(rows.size());
  for (const ReservationRow& row : rows) doc.rows.push_back({row.start, row.subject, row.collaborateurs});
  return renderTable(doc, progress);
}

// Lays out and paints the whole table in memory. Each row must have at least as many cells as
// there are headers, because cells are read by column number. An exception from the progress
// function ends the work and leaves through here, which is how a cancelled job stops.
QByteArray PdfGenerator::renderTable(const TableDocument& doc,
                                     const std::function<void(int, int)>& progress) {
  const std::vector<QStringList>& rows = doc.rows;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  setUpWriter(writer, doc.title,
              doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

  const QFont titleFont = documentFont(20, true);
  const QFont headerFont = documentFont(11, true);
  const QFont bodyFont = documentFont(kBodySize);
  const QFont footerFont = documentFont(10);
  const QFontMetricsF headerMetrics(headerFont, &writer);
  const QFontMetricsF bodyMetrics(bodyFont, &writer);

  const double pageWidth = writer.width();
  const double pageHeight = writer.height();
  const double margin = pt(kMargin);
  const double padding = pt(kCellPadding);
  const double tableWidth = pageWidth - 2 * margin;
  const int kColumns = int(doc.headers.size());

  const int rowCount = int(rows.size());
  // One step for each row measured, one for each row painted and one for the finished file: 3 rows
  // make 7 steps. An empty table still has its final step.
  ProgressStep step(progress, 2 * rowCount + 1);

  // Columns take the width of their content; dates never wrap.
  std::vector<double> minimum(kColumns, 0.0);
  std::vector<double> natural(kColumns, 0.0);
  for (int c = 0; c < kColumns; ++c) {
    const TextWidths w = textWidths(doc.headers[c], headerMetrics);
    minimum[c] = w.longestWord;
    natural[c] = w.natural;
  }
  for (const QStringList& row : rows) {
    for (int c = 0; c < kColumns; ++c) {
      // The natural width is what the cell needs without wrapping, the minimum what it can be
      // squeezed to. The unbroken column has the same value for both; elsewhere a long word asks
      // for at most a quarter of the table.
      const TextWidths w = textWidths(row[c], bodyMetrics);
      natural[c] = std::max(natural[c], w.natural);
      // A single long word may wrap anywhere rather than take the table.
      minimum[c] = std::max(minimum[c], c == doc.unbrokenColumn
                                            ? w.natural
                                            : std::min(w.longestWord, tableWidth / 4));
    }
  }
  // Half a point of slack: the layout's own sum of advances may round above
  // the metrics' and must not wrap a text measured to fit.
  for (int c = 0; c < kColumns; ++c) {
    // Room asked for a column that is filled in by hand.
    if (c < int(doc.minimumPoints.size())) {
      minimum[c] = std::max(minimum[c], pt(doc.minimumPoints[c]));
      natural[c] = std::max(natural[c], pt(doc.minimumPoints[c]));
    }
    // From here on the widths include the padding on both sides, which is why cells are laid out
    // below in widths[c] - 2 * padding.
    minimum[c] += 2 * padding + pt(0.5);
    natural[c] += 2 * padding + pt(0.5);
  }
  const std::vector<double> widths = pdf_table_layout::columnWidths(minimum, natural, tableWidth);
  std::vector<double> columnX(kColumns + 1, margin);
  for (int c = 0; c < kColumns; ++c) columnX[c + 1] = columnX[c] + widths[c];
  // Set outright rather than summed, so that the last vertical line meets the end of the
  // horizontal ones whatever the rounding.
  columnX[kColumns] = margin + tableWidth;

  // First pass: the height of every row, hence the page breaks and count.
  const TextBlock title(doc.title, titleFont, &writer,
                        tableWidth, Qt::AlignHCenter);
  // Stands in for the real footer, whose text needs the page count, which itself depends on the
  // height left above the footer. Only its height is used.
  const TextBlock footerProbe(QStringLiteral("Page 1 / 1"), footerFont, &writer, tableWidth);
  const double bodyTop = margin + title.height() + pt(kTitleSpace);
  const double bodyBottom = pageHeight - margin - footerProbe.height() - pt(kFooterSpace);

  // The tallest header cell sets the height for the whole row; the header is repeated on each
  // page, so this height is taken from each page's room.
  double headerHeight = 0;
  for (int c = 0; c < kColumns; ++c) {
    const TextBlock cell(doc.headers[c], headerFont, &writer, widths[c] - 2 * padding,
                         Qt::AlignHCenter);
    headerHeight = std::max(headerHeight, cell.height() + 2 * padding);
  }
  // A row is one piece, unless it is taller than a page can hold: then, and
  // only then, it is split between lines over as many pages as it needs.
  struct Piece {
    int row;
    double from;    // content range of the row drawn by this piece
    double to;
    double height;  // with the cell padding
    bool whole;
  };
  // The height a page leaves for rows once the title, header and footer have their share. It is
  // the same on each page, so one test decides whether a row must be split.
  const double rowRoom = bodyBottom - bodyTop - headerHeight;
  std::vector<Piece> pieces;
  pieces.reserve(rows.size());
  for (int r = 0; r < rowCount; ++r) {
    double content = 0;
    for (int c = 0; c < kColumns; ++c) {
      const TextBlock cell(rows[r][c], bodyFont, &writer, widths[c] - 2 * padding);
      content = std::max(content, cell.height());
    }
    if (content + 2 * padding <= rowRoom) {
      pieces.push_back({r, 0, content, content + 2 * padding, true});
    } else {
      std::vector<std::pair<double, double>> spans;
      // The lines of all columns are gathered together because a cut runs across the whole row and
      // concerns every cell.
      for (int c = 0; c < kColumns; ++c) {
        const TextBlock cell(rows[r][c], bodyFont, &writer, widths[c] - 2 * padding);
        const auto cellSpans = cell.lineSpans();
        spans.insert(spans.end(), cellSpans.begin(), cellSpans.end());
      }
      double from = 0;
      // The padding is taken off because each piece gets its own above and below.
      std::vector<double> cuts = pdf_table_layout::sliceCuts(spans, content, rowRoom - 2 * padding);
      // The end of the content closes the last piece. With a content of 900 and cuts at 400 and
      // 800, the pieces are 0 to 400, 400 to 800 and 800 to 900.
      cuts.push_back(content);
      for (double to : cuts) {
        pieces.push_back({r, from, to, to - from + 2 * padding, false});
        from = to;
      }
    }
    step.advance();
  }
  std::vector<double> pieceHeights;
  pieceHeights.reserve(pieces.size());
  for (const Piece& piece : pieces) pieceHeights.push_back(piece.height);
  // These are indexes into pieces, not rows, since a split row can go on over several pages.
  const std::vector<int> starts =
      pdf_table_layout::pageStarts(pieceHeights, headerHeight, bodyBottom - bodyTop);
  const int pageCount = int(starts.size());

  // Second pass: paint page after page.
  QPainter painter;
  // The text blocks above were measured on the writer without a painter. Painting begins only now
  // that the page breaks are known.
  if (!painter.begin(&writer)) throw std::runtime_error("The PDF writer could not start.");
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen frame(Qt::black, pt(kFrameWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

  for (int page = 0; page < pageCount; ++page) {
    // The writer already has its first page when painting begins, so a new one is asked for from
    // the second on.
    if (page > 0 && !writer.newPage()) throw std::runtime_error("The PDF writer refused a page.");
    const int first = starts[page];
    // With 10 pieces and starts of 0 and 6, the first page paints pieces 0 to 5 and the last one 6
    // to 9.
    const int end = page + 1 < pageCount ? starts[page + 1] : int(pieces.size());

    painter.setPen(Qt::black);
    title.draw(painter, QPointF(margin, margin));

    // Header row on its grey ground, texts centred.
    double y = bodyTop;
    painter.fillRect(QRectF(margin, y, tableWidth, headerHeight), QColor::fromRgba(kHeaderFill));
    painter.setPen(Qt::black);
    for (int c = 0; c < kColumns; ++c) {
      const TextBlock cell(doc.headers[c], headerFont, &writer, widths[c] - 2 * padding,
                           Qt::AlignHCenter);
      // Centres a shorter header in the row: in a height of 300, a cell of 140 starts 80 below the
      // top.
      const double top = y + (headerHeight - cell.height()) / 2;
      cell.draw(painter, QPointF(columnX[c] + padding, top));
    }
    // The horizontal lines are collected while the rows are placed and drawn after them, so that
    // the grey header ground does not cover half of the frame's width.
    std::vector<double> lines{y, y + headerHeight};
    y += headerHeight;

    for (int p = first; p < end; ++p) {
      const Piece& piece = pieces[p];
      for (int c = 0; c < kColumns; ++c) {
        const TextBlock cell(rows[piece.row][c], bodyFont, &writer,
                             widths[c] - 2 * padding);
        if (piece.whole) {
          cell.draw(painter, QPointF(columnX[c] + padding, y + padding));
          continue;
        }
        // Line positions count from the top of the whole row, so the part already drawn is
        // subtracted: in a piece from 400 to 800, the line at 400 lands just under the padding. A
        // cell whose text ended earlier draws nothing here.
        cell.drawLines(painter, QPointF(columnX[c] + padding, y + padding - piece.from), piece.from,
                       piece.to);
      }
      y += piece.height;
      lines.push_back(y);
      // A split row counts once, at its last piece, even when that falls on a later page. Counting
      // pieces would bring the progress to its total too early.
      if (p + 1 == int(pieces.size()) || pieces[p + 1].row != piece.row) step.advance();
    }

    painter.setPen(frame);
    for (double lineY : lines) painter.drawLine(QPointF(margin, lineY), QPointF(margin + tableWidth, lineY));
    // The vertical lines stop at the bottom of this page's last piece, not at the bottom of the
    // page.
    for (double lineX : columnX) painter.drawLine(QPointF(lineX, bodyTop), QPointF(lineX, y));

    // No piece was placed, so y is still the lower edge of the header and the text goes under it.
    if (rowCount == 0) {
      painter.setPen(Qt::black);
      const TextBlock empty(doc.emptyText, bodyFont, &writer,
                            tableWidth, Qt::AlignHCenter);
      empty.draw(painter, QPointF(margin, y + pt(kEmptySpace)));
    }

    painter.setPen(QColor::fromRgba(kFooterGrey));
    const TextBlock footer(QStringLiteral("Page %1 / %2").arg(page + 1).arg(pageCount), footerFont,
                           &writer, tableWidth, Qt::AlignRight);
    footer.draw(painter, QPointF(margin, pageHeight - margin - footer.height()));
  }
  // The bytes are complete only once the painter has ended, as that is when the end of the PDF is
  // written.
  if (!painter.end()) throw std::runtime_error("The PDF writer could not finish.");
  // Comes after the painter has ended, so that done equals total only for a finished document.
  step.advance();
  return bytes;
}

QCoro::Task<QByteArray> PdfGenerator::generateReservationsPdf(
    std::vector<std::shared_ptr<Reservation>> reservations,
    const RecordRegister<Collaborateur>* collaborateurs,
    std::function<void(int done, int total)> progress, std::shared_ptr<std::atomic<bool>> cancel) {
  // The register belongs to this thread: names are read before anything
  // suspends.
  std::vector<ReservationRow> rows = reservationRows(std::move(reservations), collaborateurs);
  // The worker receives rows of text and touches neither the register nor the shared reservations.
  co_return co_await renderOffThread(
      [rows = std::move(rows)](const std::function<void(int, int)>& report) {
        return renderReservations(rows, report);
      },
      std::move(progress), std::move(cancel));
}

QCoro::Task<QByteArray> PdfGenerator::generateTablePdf(
    TableDocument document, std::function<void(int done, int total)> progress,
    std::shared_ptr<std::atomic<bool>> cancel) {
  // The document is moved into the function the worker runs, so nothing is shared with the caller
  // while it renders.
  co_return co_await renderOffThread(
      [document = std::move(document)](const std::function<void(int, int)>& report) {
        return renderTable(document, report);
      },
      std::move(progress), std::move(cancel));
}

// Both PDF coroutines pass through here; render is the only part that runs on the worker.
QCoro::Task<QByteArray> PdfGenerator::renderOffThread(
    std::function<QByteArray(const std::function<void(int, int)>&)> render,
    std::function<void(int done, int total)> progress, std::shared_ptr<std::atomic<bool>> cancel) {
  // Called for its effect, not its result: the family is chosen and its fonts loaded on this
  // thread, and the worker then finds the name ready.
  documentFontFamily();

  // Progress goes back to this thread through a receiver that lives as long
  // as this coroutine, which outlives the worker.
  QObject receiver;
  std::function<void(int, int)> report;
  // With neither a progress function nor a cancel flag, report stays empty and ProgressStep skips
  // the call.
  if (progress || cancel) {
    QObject* target = &receiver;
    // Runs on the worker. The exception unwinds the renderer from inside its loops. Progress is
    // queued to the receiver's thread, so the caller's function runs there when its event loop
    // gets to it, and the worker does not wait. ProgressStep calls this when the percentage moves,
    // so a cancel is noticed at the next such change.
    report = [target, progress, cancel](int done, int total) {
      // Each step of the layout and the painting is a place to stop.
      if (cancel && cancel->load()) throw WorkCancelled();
      if (progress)
        QMetaObject::invokeMethod(
            target, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
  }

  co_return co_await onWorkerThread<QByteArray>(
      QStringLiteral("PdfGenerator"),
      [render = std::move(render), report] { return render(report); });
}

// The labels and values of the sheet, in the order they are printed. Kept apart from the drawing,
// which treats all entries alike.
std::vector<std::pair<QString, QString>> PdfGenerator::articleDetails(const Article& article) {
  return {
      {QStringLiteral("Catégorie:"), article.category},
      {QStringLiteral("Code Article:"), article.codeArticle},
      {QStringLiteral("Stock Initial:"), QString::number(article.stockInitial)},
      {QStringLiteral("Stock Minimum:"), QString::number(article.stockMini)},
      {QStringLiteral("Stock Maximum:"), QString::number(article.stockMaxi)},
      {QStringLiteral("Point de Commande:"), QString::number(article.pointCommande)},
      {QStringLiteral("Prix Unitaire:"), money::format(article.prixUnitaire, money::Style::Sheet)},
      {QStringLiteral("Commentaire:"), article.commentaire},
  };
}

QByteArray PdfGenerator::generateArticleSheet(const Article& article, const QDateTime& generatedAt) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  setUpWriter(writer, QStringLiteral("Détails de l'Article"));

  const QFont titleFont = documentFont(24, true);
  const QFont labelFont = documentFont(kBodySize, true);
  const QFont valueFont = documentFont(kBodySize);
  const double margin = pt(kMargin);
  const double width = writer.width() - 2 * margin;
  // Labels get a fixed 150 points and values the rest, about 332 points on a portrait A4 page 595
  // points wide.
  const double labelWidth = pt(kLabelColumn);

  QPainter painter;
  if (!painter.begin(&writer)) throw std::runtime_error("The PDF writer could not start.");
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::black);

  double y = margin;
  const TextBlock title(QStringLiteral("Détails de l'Article"), titleFont, &writer, width,
                        Qt::AlignHCenter);
  title.draw(painter, QPointF(margin, y));
  y += title.height() + pt(kTitleSpace);

  for (const auto& [label, value] : articleDetails(article)) {
    // Half of the gap goes above the entry and half below, which leaves 8 points between two
    // entries.
    y += pt(kDetailSpace);
    const TextBlock labelBlock(label, labelFont, &writer, labelWidth);
    const TextBlock valueBlock(value, valueFont, &writer, width - labelWidth);
    labelBlock.draw(painter, QPointF(margin, y));
    valueBlock.draw(painter, QPointF(margin + labelWidth, y));
    // The taller side decides where the next entry starts, so a comment that wraps over several
    // lines pushes down what follows.
    y += std::max(labelBlock.height(), valueBlock.height()) + pt(kDetailSpace);
  }

  // Added to the 4 points already left under the last entry, 44 in all.
  y += pt(kStampSpace);
  const TextBlock stamp(QStringLiteral("Généré le: ") +
                            generatedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                        valueFont, &writer, width);
  stamp.draw(painter, QPointF(margin, y));
  // As in renderTable(), the bytes may be returned only after the painter has ended.
  if (!painter.end()) throw std::runtime_error("The PDF writer could not finish.");
  return bytes;
}
