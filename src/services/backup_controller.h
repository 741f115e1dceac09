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

  // The tasks behind the invokables, for tests.
  QCoro::Task<void> backupTo(QString path);
  // True when the backup was accepted and the confirmation requested.
  QCoro::Task<bool> inspect(QString path);
  QCoro::Task<void> restoreInspected();

 signals:
  void serviceChanged();
  void busyChanged();
  void confirmationTextChanged();
  void messageRequested(const QString& text);
  void restoreConfirmationRequested();
  void backupWritten(const QString& path);
  void restored();

 private:
  void setBusy(bool busy);
  BackupService* backups();

  QPointer<VessaService> service_;
  std::shared_ptr<vessa::FileSystem> fs_;
  std::unique_ptr<BackupService> backups_;
  std::optional<BackupService::Plan> plan_;
  QString confirmationText_;
  bool busy_ = false;
  SaveChooser saveChooser_;
  OpenChooser openChooser_;
};
