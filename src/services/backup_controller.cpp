/*
 * Runs a backup, the check of a chosen backup and its restore as coroutines, one at a time, and
 * reports outcomes through signals. A restore takes two steps: inspect() stores the accepted plan
 * and asks for confirmation, then restoreInspected() consumes that plan or cancelRestore() drops
 * it. busy_ guards the entry of each job; a backup and a check also use a progress value and a
 * cancel flag. Jobs hold the BackupService by shared pointer and watch the controller through a
 * QPointer, since the service may be swapped and the controller destroyed while they wait.
 */
#include "backup_controller.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "backup_messages.h"
#include "vessa_service.h"
#include "write_operation.h"

namespace {

QString documentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString chooseSavePath(const QString& proposedPath) {
  return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Sauvegarder les données"),
                                      proposedPath, QStringLiteral("Sauvegardes (*.zip)"));
}

QString chooseBackupFile() {
  return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Restaurer une sauvegarde"),
                                      documentsFolder(), QStringLiteral("Sauvegardes (*.zip)"));
}

}  // namespace

BackupController::BackupController(QObject* parent)
    : QObject(parent),
      fs_(vessa::defaultFileSystem()),
      saveChooser_(chooseSavePath),
      openChooser_(chooseBackupFile) {}

BackupController::~BackupController() = default;

QObject* BackupController::service() const {
  return service_.data();
}

// An object of another type casts to null and so clears the service. The stored plan goes too,
// since it was made through the previous service.
void BackupController::setService(QObject* service) {
  auto* typed = qobject_cast<VessaService*>(service);
  if (typed == service_) return;
  service_ = typed;
  backups_.reset();
  plan_.reset();
  emit serviceChanged();
}

void BackupController::setFileSystem(std::shared_ptr<vessa::FileSystem> fs) {
  fs_ = std::move(fs);
  backups_.reset();
}

// Built on first use and kept until the service or file system changes. Null once the VessaService
// is destroyed, because the QPointer then reads null even if an instance is still cached.
std::shared_ptr<BackupService> BackupController::backups() {
  if (!service_) return nullptr;
  if (!backups_) backups_ = std::make_shared<BackupService>(*service_, fs_);
  return backups_;
}

void BackupController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

WorkProgress BackupController::startProgress() {
  cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
  progress_ = 0.0;
  emit progressChanged();
  QPointer<BackupController> self(this);
  return {[self](int done, int total) {
            // A total of zero or less is ignored, so the division never meets zero; 3 of 4 gives
            // 0.75.
            if (!self || total <= 0) return;
            self->progress_ = double(done) / total;
            emit self->progressChanged();
          },
          cancelFlag_};
}

void BackupController::endProgress() {
  cancelFlag_.reset();
  progress_ = -1.0;
  emit progressChanged();
}

// A restore creates no flag, so calling this during one does nothing.
void BackupController::cancel() {
  if (cancelFlag_) cancelFlag_->store(true);
}

void BackupController::backup() {
  if (busy_) return;
  const QString proposed =
      QDir(documentsFolder()).filePath(BackupService::proposedFileName(QDate::currentDate()));
  const QString path = saveChooser_ ? saveChooser_(proposed) : QString();
  if (path.isEmpty()) return;  // cancelled
  backupTo(path);
}

QCoro::Task<void> BackupController::backupTo(QString path) {
  const std::shared_ptr<BackupService> service = backups();
  if (!service || busy_) {
    emit messageRequested(backup::messages::notReady());
    co_return;
  }
  QPointer<BackupController> self(this);
  // The flag must exist before setBusy() emits busyChanged: cancellable is notified by that signal
  // and reads both.
  WorkProgress progress = startProgress();
  setBusy(true);
  QString message;
  bool written = false;
  try {
    co_await service->createBackup(path, progress);
    written = true;
    message = backup::messages::saved();
  } catch (...) {
    message = ornavel::failureMessage(ornavel::WriteOperation::backup, std::current_exception());
  }
  // The controller may have been destroyed during the await. Locals live on in the coroutine
  // frame, but members must not be touched before this test.
  if (!self) co_return;
  endProgress();
  setBusy(false);
  emit messageRequested(message);
  if (written) emit backupWritten(path);
}

void BackupController::chooseRestore() {
  if (busy_) return;
  const QString path = openChooser_ ? openChooser_() : QString();
  if (path.isEmpty()) return;  // cancelled
  inspect(path);
}

QCoro::Task<bool> BackupController::inspect(QString path) {
  const std::shared_ptr<BackupService> service = backups();
  // Dropped before the checks below, so a refused or failed inspection leaves no earlier plan to
  // confirm.
  plan_.reset();
  if (!service || !service_->isReady() || busy_) {
    emit messageRequested(backup::messages::notReady());
    co_return false;
  }
  QPointer<BackupController> self(this);
  WorkProgress progress = startProgress();
  setBusy(true);
  std::optional<BackupService::Plan> plan;
  QString refusal;
  try {
    plan = co_await service->inspect(path, progress);
  } catch (...) {
    refusal =
        ornavel::failureMessage(ornavel::WriteOperation::checkBackup, std::current_exception());
  }
  if (!self) co_return false;
  endProgress();
  setBusy(false);
  if (!plan) {
    emit messageRequested(refusal);
    co_return false;
  }
  plan_ = std::move(plan);
  confirmationText_ = service->confirmationText(*plan_);
  emit confirmationTextChanged();
  emit restoreConfirmationRequested();
  co_return true;
}

void BackupController::confirmRestore() {
  restoreInspected();
}

void BackupController::cancelRestore() {
  plan_.reset();
}

QCoro::Task<void> BackupController::restoreInspected() {
  const std::shared_ptr<BackupService> service = backups();
  if (!service || !plan_ || busy_) co_return;
  BackupService::Plan plan = std::move(*plan_);
  // A moved-from optional still holds a value; without this reset a second confirmation would
  // restore from an emptied plan.
  plan_.reset();
  QPointer<BackupController> self(this);
  setBusy(true);
  QString message;
  bool done = false;
  try {
    co_await service->restore(std::move(plan));
    done = true;
    message = backup::messages::restored();
  } catch (...) {
    message = ornavel::failureMessage(ornavel::WriteOperation::restore, std::current_exception());
  }
  if (!self) co_return;
  setBusy(false);
  emit messageRequested(message);
  if (done) emit restored();
}
