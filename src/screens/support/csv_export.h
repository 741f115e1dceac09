#pragma once
// "Exporter en CSV" of a list screen: the save dialog proposes
// "<register>_yyyy-MM-dd.csv" in the documents folder, the register as the
// boxes hold it is written whole or not at all, and the user reads where it
// went or why it failed.
//
//   CsvExport { service: VessaService; registerName: "pannes"; messages: Messages }

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "message_queue.h"
#include "save_file.h"
#include "vessa_service.h"

class CsvExport : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // "equipements", "pannes", "interventions", "collaborateurs" or "articles".
  Q_PROPERTY(
      QString registerName READ registerName WRITE setRegisterName NOTIFY registerNameChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)

 public:
  explicit CsvExport(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString registerName() const { return registerName_; }
  void setRegisterName(const QString& name);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  // "pannes_2026-03-05.csv" on the clock's day; empty for an unknown register.
  Q_INVOKABLE QString proposedFileName() const;

  // Replaces the save dialog (tests, screenshots).
  void setFileChooser(ornavel::SaveFileChooser chooser);

  // Asks where, writes, tells: "Fichier enregistré : <path>" or
  // "L'export a échoué : <why>". Nothing happens when the user cancels.
  Q_INVOKABLE void exportRegister();
  // Writes the register to `path`; false and a French `error` when it cannot.
  bool exportTo(const QString& path, QString* error = nullptr);

 signals:
  void serviceChanged();
  void registerNameChanged();
  void messagesChanged();
  void exported(const QString& path);
  void failed(const QString& message);

 private:
  void tell(const QString& text);

  QPointer<VessaService> service_;
  QString registerName_;
  QPointer<MessageQueue> messages_;
  ornavel::SaveFileChooser chooser_;
};
