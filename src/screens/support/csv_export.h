#pragma once
// "Exporter en CSV" of a list screen: the save dialog proposes
// "<register>_yyyy-MM-dd.csv" in the documents folder, the register as the
// boxes hold it is written whole or not at all, and the user reads where it
// went or why it failed. The file is built and written on a thread of its
// own; a large register shows its progress and can be cancelled, which
// writes nothing.
//
//   CsvExport { service: VessaService; registerName: "pannes"; messages: Messages }

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>

#include "message_queue.h"
#include "register_export.h"
#include "save_file.h"
#include "shown_rows.h"
#include "vessa_service.h"

class CsvExport : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // "equipements", "pannes", "interventions", "collaborateurs" or "articles".
  Q_PROPERTY(
      QString registerName READ registerName WRITE setRegisterName NOTIFY registerNameChanged)
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // The list the screen shows (a ShownRows: a list model, the shop's
  // ShownArticles): while its search, filters or order are on, the file
  // holds the rows shown, in their order; else the whole register.
  Q_PROPERTY(QObject* list READ list WRITE setList NOTIFY listChanged)
  // An export is being built or written.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // The export under way is large enough to show its progress (and "Annuler").
  Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY busyChanged)
  // Rows done out of all, 0 to 1.
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

 public:
  explicit CsvExport(QObject* parent = nullptr);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString registerName() const { return registerName_; }
  void setRegisterName(const QString& name);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);
  QObject* list() const { return list_; }
  // An object that is no ShownRows is refused (a warning): the whole
  // register is then written.
  void setList(QObject* list);

  // "pannes_2026-03-05.csv" on the clock's day; empty for an unknown register.
  Q_INVOKABLE QString proposedFileName() const;

  bool busy() const { return busy_; }
  bool showsProgress() const { return showsProgress_; }
  double progress() const { return progress_; }

  // From this many rows on, the export shows its progress.
  static constexpr int kProgressRows = 2000;

  // Replaces the save dialog (tests, screenshots).
  void setFileChooser(ornavel::SaveFileChooser chooser);
  // Runs on the worker once the file is built, just before it is written
  // (tests: a cancel at a known point).
  void setBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

  // Asks where, then writes off the GUI thread and tells: "Fichier
  // enregistré : <path>", "L'export a échoué : <why>" or, once cancelled,
  // "Export annulé : aucun fichier n'a été écrit.". Nothing happens when the
  // user closes the save dialog, nor while another export runs.
  Q_INVOKABLE void exportRegister();
  // Stops the export under way before its file is written.
  Q_INVOKABLE void cancel();
  // Writes the register to `path` on this thread (the command line); false
  // and a French `error` when it cannot.
  bool exportTo(const QString& path, QString* error = nullptr);

 signals:
  void serviceChanged();
  void registerNameChanged();
  void messagesChanged();
  void listChanged();
  void busyChanged();
  void progressChanged();
  void exported(const QString& path);
  void failed(const QString& message);
  void cancelled();

 private:
  QCoro::Task<void> writeDetached(QString path);
  // What the file is made of: the list's rows shown while its search,
  // filters or order are on, else the whole register.
  std::shared_ptr<const register_export::Snapshot> snapshotOf(register_export::Register which) const;
  void setBusy(bool busy, bool showsProgress);
  void setProgress(double progress);
  void tell(const QString& text);

  QPointer<VessaService> service_;
  QString registerName_;
  QPointer<MessageQueue> messages_;
  QPointer<QObject> list_;
  ShownRows* rows_ = nullptr;  // list_, when it is not gone
  ornavel::SaveFileChooser chooser_;
  std::function<void()> beforeWrite_;
  bool busy_ = false;
  bool showsProgress_ = false;
  double progress_ = 0;
  std::shared_ptr<std::atomic<bool>> cancelFlag_;
};
