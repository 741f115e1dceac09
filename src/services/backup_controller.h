#pragma once
// The dashboard's backup menu: chooses the file, runs BackupService, asks for
// the restore's confirmation and tells the outcome as a short message. The
// file choice goes through replaceable functions, so that tests and the
// screenshot run need no dialog.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "backup_service.h"

class VessaService;

class BackupController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The data service whose register is saved and restored (a VessaService).
  Q_PROPERTY(QObject* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // 0..1 of the backup or the check under way; -1 when none or unknown.
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  // A backup or a check is under way and cancel() stops it.
  Q_PROPERTY(bool cancellable READ cancellable NOTIFY busyChanged)
  // What the restore will replace; set before restoreConfirmationRequested.
  Q_PROPERTY(QString confirmationText READ confirmationText NOTIFY confirmationTextChanged)

 public:
  // Given the proposed path, the chosen one; empty when cancelled.
  using SaveChooser = std::function<QString(const QString& proposedPath)>;
  using OpenChooser = std::function<QString()>;

  explicit BackupController(QObject* parent = nullptr);
  ~BackupController() override;

  QObject* service() const;
  void setService(QObject* service);
  bool busy() const { return busy_; }
  double progress() const { return progress_; }
  bool cancellable() const { return busy_ && cancelFlag_ != nullptr; }
  QString confirmationText() const { return confirmationText_; }

  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
  void setOpenChooser(OpenChooser chooser) { openChooser_ = std::move(chooser); }
  void setFileSystem(std::shared_ptr<vessa::FileSystem> fs);

  // Chooses where, writes the backup, tells the outcome.
  Q_INVOKABLE void backup();
  // Chooses a backup and checks it: a refusal is told, an accepted backup
  // asks for confirmation (restoreConfirmationRequested).
  Q_INVOKABLE void chooseRestore();
  Q_INVOKABLE void confirmRestore();
  Q_INVOKABLE void cancelRestore();
  // "Annuler" during a backup or a check: it stops between two steps, leaves
  // no file and changes nothing, and says so.
  Q_INVOKABLE void cancel();

  // The tasks behind the invokables, for tests.
  QCoro::Task<void> backupTo(QString path);
  // True when the backup was accepted and the confirmation requested.
  QCoro::Task<bool> inspect(QString path);
  QCoro::Task<void> restoreInspected();

 signals:
  void serviceChanged();
  void busyChanged();
  void progressChanged();
  void confirmationTextChanged();
  void messageRequested(const QString& text);
  void restoreConfirmationRequested();
  void backupWritten(const QString& path);
  void restored();

 private:
  void setBusy(bool busy);
  // A fresh cancel flag and a progress reporter for one backup or check.
  WorkProgress startProgress();
  void endProgress();
  // Shared with the work under way: a new service or file system set
  // meanwhile never destroys the one a running job awaits through.
  std::shared_ptr<BackupService> backups();

  QPointer<VessaService> service_;
  std::shared_ptr<vessa::FileSystem> fs_;
  std::shared_ptr<BackupService> backups_;
  std::optional<BackupService::Plan> plan_;
  QString confirmationText_;
  bool busy_ = false;
  double progress_ = -1.0;
  std::shared_ptr<std::atomic<bool>> cancelFlag_;
  SaveChooser saveChooser_;
  OpenChooser openChooser_;
};
