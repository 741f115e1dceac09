#pragma once
// The printable documents: the planning report and the maintenance plan
// (tables over many pages, built off the GUI thread) and the sheet of one
// article (one page, built at once).
// All are A4 PDF bytes (portrait, the plan landscape) set in DejaVu Sans, embedded in the file so
// that every computer shows the same pages: the system's copy when it has
// one, else the copy the application carries as a resource. Nothing here writes a file.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "article.h"
#include "collaborateur.h"
#include "reservation.h"
#include "record_register.h"

class PdfGenerator {
 public:
  // The texts of one table row of the report, ready to be laid out.
  struct ReservationRow {
    QString start;          // "dd/MM/yyyy HH:mm", French
    QString subject;
    QString collaborateurs; // names joined with ", ", "N/A" for a lost key, "Aucun"
  };

  // The report of the given reservations, earliest start first. Names are
  // read from the register on the calling thread before the task first
  // suspends (the register need not outlive the call); layout and painting run
  // on a worker thread. `progress` is called on the calling thread with work done
  // out of a fixed total. Fails (std::runtime_error) when the document cannot
  // be built.
  // Once `cancel` is set the worker stops at its next step and the task
  // fails with WorkCancelled (work_progress.h).
  static QCoro::Task<QByteArray> generateReservationsPdf(
      std::vector<std::shared_ptr<Reservation>> reservations,
      const RecordRegister<Collaborateur>* collaborateurs,
      std::function<void(int done, int total)> progress = {},
      std::shared_ptr<std::atomic<bool>> cancel = {});

  // The rows as the report prints them, in print order (stable by start).
  static std::vector<ReservationRow> reservationRows(
      std::vector<std::shared_ptr<Reservation>> reservations,
      const RecordRegister<Collaborateur>* collaborateurs);

  // The report from rows already in print order, on the calling thread.
  // `progress` is called on that same thread.
  static QByteArray renderReservations(const std::vector<ReservationRow>& rows,
                                       const std::function<void(int, int)>& progress = {});

  // A titled table over as many pages as it needs, in the planning report's
  // style: grey header row repeated on each page, "Page n / N" below.
  struct TableDocument {
    QString title;
    QStringList headers;
    std::vector<QStringList> rows;  // one text per header
    QString emptyText;              // shown under the header when there is no row
    // Width in points a column gets at least (a column filled in by hand).
    std::vector<double> minimumPoints;
    // The column whose texts never wrap (dates).
    int unbrokenColumn = 0;
    // A4 landscape, for a table with many columns.
    bool landscape = false;
  };
  static QByteArray renderTable(const TableDocument& document,
                                const std::function<void(int, int)>& progress = {});
  // renderTable on a worker thread, as generateReservationsPdf.
  static QCoro::Task<QByteArray> generateTablePdf(
      TableDocument document, std::function<void(int done, int total)> progress = {},
      std::shared_ptr<std::atomic<bool>> cancel = {});

  // The one-page sheet of an article, stamped with `generatedAt`.
  static QByteArray generateArticleSheet(const Article& article, const QDateTime& generatedAt);

  // The label/value lines of the sheet, in order.
  static std::vector<std::pair<QString, QString>> articleDetails(const Article& article);

  // "planning_yyyy-MM-dd.pdf"
  static QString reservationsDocumentName(QDate day);
  // The article sheet's name.
  static QString articleDocumentName() { return QStringLiteral("Document.pdf"); }

  // The document font's family, registered from the resource on first use
  // when the system lacks it. First call on the GUI thread.
  static QString documentFontFamily();
  // The documents' font at that size, ligatures off (search and copy find
  // every letter).
  static QFont documentFont(double points, bool bold = false);

 private:
  // Runs `render` on a thread of its own; progress and cancel as above.
  static QCoro::Task<QByteArray> renderOffThread(
      std::function<QByteArray(const std::function<void(int, int)>&)> render,
      std::function<void(int done, int total)> progress, std::shared_ptr<std::atomic<bool>> cancel);
};
