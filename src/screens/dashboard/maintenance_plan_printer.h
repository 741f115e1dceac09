#pragma once
// The "Plan de maintenance" action of the "À venir" card: the months one may
// choose (this one and the eleven after it) and the document of the chosen
// month, generated off the window's thread into a print job.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "message_queue.h"
#include "print_job.h"
#include "vessa_service.h"

class MaintenancePlanPrinter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // "décembre 2026", … : this month first, twelve in all.
  Q_PROPERTY(QStringList monthChoices READ monthChoices CONSTANT)
  // The document being generated or shown; null before the first print.
  Q_PROPERTY(PrintJob* printJob READ printJob NOTIFY printJobChanged)

 public:
  explicit MaintenancePlanPrinter(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  QStringList monthChoices() const;
  PrintJob* printJob() const { return printJob_; }

  // The first day of the month at `index` in monthChoices.
  QDate monthAt(int index) const;
  // Starts the document of that month in a new printJob; false when the
  // register is not open.
  Q_INVOKABLE bool print(int monthIndex);

 signals:
  void serviceChanged();
  void messagesChanged();
  void printJobChanged();

 private:
  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QPointer<PrintJob> printJob_;
  QDate firstMonth_;
};
