/*
 * Offers twelve months and prints the maintenance plan of the chosen one. The index in the list
 * links choice and document: monthAt() turns it into a date for both. print() reads the rows, then
 * replaces the print job and signals the new one.
 */
#include "maintenance_plan_printer.h"

#include <QLocale>

#include "clock.h"
#include "maintenance_plan.h"
#include "pdf_generator.h"

namespace {
constexpr int kMonthChoices = 12;
}

MaintenancePlanPrinter::MaintenancePlanPrinter(QObject* parent) : QObject(parent) {
  const QDate today = Clock::now().date();
  // Fixed once, so an index keeps its month even if the calendar month turns while the list is
  // shown.
  firstMonth_ = QDate(today.year(), today.month(), 1);
}

void MaintenancePlanPrinter::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
}

void MaintenancePlanPrinter::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

QStringList MaintenancePlanPrinter::monthChoices() const {
  const QLocale french(QLocale::French, QLocale::France);
  QStringList months;
  for (int i = 0; i < kMonthChoices; ++i)
    months << french.toString(monthAt(i), QStringLiteral("MMMM yyyy"));
  return months;
}

// Counting from the first day avoids month-end clamping and crosses years: November 2026 with
// index 2 gives 1 January 2027.
QDate MaintenancePlanPrinter::monthAt(int index) const { return firstMonth_.addMonths(index); }

bool MaintenancePlanPrinter::print(int monthIndex) {
  if (!service_ || !service_->equipementRegister().isOpen() || monthIndex < 0 ||
      monthIndex >= kMonthChoices)
    return false;
  const QDate month = monthAt(monthIndex);
  // The rows are read here, on the register's thread; the pages are made on
  // a worker.
  const auto rows = maintenance_plan::rows(*service_, month, Clock::now());
  if (messages_) messages_->show(QStringLiteral("Génération du PDF..."));
  // Deletion waits for the event loop, so the old job outlives printJobChanged() below and
  // bindings can move to the new one first.
  if (printJob_) printJob_->deleteLater();
  printJob_ = new PrintJob(this);
  printJob_->setDocumentName(maintenance_plan::documentName(month));
  printJob_->run(PdfGenerator::generateTablePdf(maintenance_plan::document(rows, month),
                                                printJob_->progressReporter(),
                                                printJob_->cancelFlag()));
  emit printJobChanged();
  return true;
}
