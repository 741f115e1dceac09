/*
 * Writes a dated zip of the register into a folder when one is due, reads it back, then removes
 * the oldest beyond the number to keep. The file names are the record of past backups: the last
 * one and the surplus are both found by listing the folder, so nothing about them is stored in the
 * settings. After start(), a single-shot timer calls checkNow() and rearms itself; running_ keeps
 * two backups from overlapping. The preferences are read at construction and written back one by
 * one as they change.
 */
#include "auto_backup.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

#include "backup_error.h"
#include "backup_messages.h"
#include "backup_service.h"
#include "clock.h"
#include "user_message.h"
#include "vessa_service.h"
#include "write_operation.h"

namespace auto_backup {

namespace {

const QString kPrefix = QStringLiteral("ornavel_sauvegarde_");
const QString kSuffix = QStringLiteral(".zip");

}  // namespace

// One name per day. dayOf() has to read back exactly this form, so the prefix, the date format and
// the pattern there change together.
QString fileName(const QDate& day) {
  return kPrefix + day.toString(QStringLiteral("yyyy-MM-dd")) + kSuffix;
}

std::optional<QDate> dayOf(const QString& name) {
  static const QRegularExpression pattern(
      QStringLiteral("^ornavel_sauvegarde_(\\d{4}-\\d{2}-\\d{2})\\.zip$"));
  const auto match = pattern.match(name);
  if (!match.hasMatch()) return std::nullopt;
  // The pattern checks the digits only; this rejects days that do not exist, such as a 30
  // February.
  const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return std::nullopt;
  return day;
}

// Newest first. The wildcard is only a first sieve: dayOf() drops names like
// "ornavel_sauvegarde_copie.zip", which therefore are never counted or removed as old backups.
QStringList backupsIn(const QString& folder) {
  QStringList names;
  const QDir dir(folder);
  for (const QString& name :
       dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::NoSymLinks))
    if (dayOf(name)) names << name;
  // The date in the name sorts as text.
  std::sort(names.begin(), names.end(), std::greater<QString>());
  return names;
}

// Expects the order of backupsIn(). Ten names with 7 to keep return the last three; clamping first
// means that a stray 0 cannot select the whole list.
QStringList beyond(const QStringList& newestFirst, int kept) {
  kept = std::clamp(kept, kMinKept, kMaxKept);
  return newestFirst.size() > kept ? newestFirst.mid(kept) : QStringList();
}

QString defaultFolder(const QString& dataFolder) {
  return QDir(QDir::cleanPath(QDir(dataFolder).absolutePath()))
      .filePath(QStringLiteral("Sauvegardes ornavel"));
}

// The first check goes by calendar day, later ones by 24 hours. With a last backup at 23:00, a
// start at 08:00 the next morning is due at once, while a program left running waits until 23:00.
bool isDue(const QDateTime& last, const QDateTime& now, bool firstCheck) {
  if (!last.isValid()) return true;
  // A last backup stamped in the future (a clock set back) does not stop
  // backups for days.
  if (last > now.addSecs(3600)) return true;
  return firstCheck ? last.date() < now.date() : last.secsTo(now) >= 24 * 3600;
}

}  // namespace auto_backup

namespace {

constexpr const char* kEnabledKey = "sauvegardeAutomatique/active";
constexpr const char* kFolderKey = "sauvegardeAutomatique/dossier";
constexpr const char* kKeptKey = "sauvegardeAutomatique/conserver";

}  // namespace

AutoBackup::AutoBackup(VessaService& service, QString settingsFile, QObject* parent)
    : QObject(parent), service_(service), settingsFile_(std::move(settingsFile)) {
  load();
  timer_.setSingleShot(true);
  // checkNow() returns at its first suspension, so the timer is rearmed while a backup may still
  // be running; the next check then stops at running_.
  connect(&timer_, &QTimer::timeout, this, [this] {
    checkNow();
    timer_.start(kCheckEvery);
  });
}

AutoBackup::~AutoBackup() = default;

// Opened afresh for each use. A given file is read as INI, otherwise the application's default
// store serves.
std::unique_ptr<QSettings> AutoBackup::store() const {
  return settingsFile_.isEmpty() ? std::make_unique<QSettings>()
                                 : std::make_unique<QSettings>(settingsFile_, QSettings::IniFormat);
}

void AutoBackup::load() {
  const auto settings = store();
  enabled_ = settings->value(kEnabledKey, true).toBool();
  folder_ = settings->value(kFolderKey).toString();
  bool ok = false;
  const int kept = settings->value(kKeptKey, auto_backup::kDefaultKept).toInt(&ok);
  // A value that is no number falls back to the default, while a number out of range goes to the
  // nearest bound.
  kept_ = ok ? std::clamp(kept, auto_backup::kMinKept, auto_backup::kMaxKept)
             : auto_backup::kDefaultKept;
}

void AutoBackup::save(const char* key, const QVariant& value) {
  const auto settings = store();
  settings->setValue(key, value);
  // Written out at once, because status() can report a failed write only after it has been tried.
  settings->sync();
  if (settings->status() != QSettings::NoError)
    qWarning().noquote() << "AutoBackup: the preference could not be stored:" << key;
}

// The timer is left alone: checks go on coming and checkNow() turns them away while this is off.
void AutoBackup::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  save(kEnabledKey, enabled);
  emit settingsChanged();
}

// An empty folder_ means the default one, worked out at each call, so it follows the service's
// data folder.
QString AutoBackup::folder() const {
  return folder_.isEmpty() ? auto_backup::defaultFolder(service_.dataFolder()) : folder_;
}

void AutoBackup::setFolder(const QString& folder) {
  const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
  if (cleaned == folder_) return;
  folder_ = cleaned;
  save(kFolderKey, cleaned);
  emit settingsChanged();
  // The last backup is looked up in the folder, so another folder changes that answer too.
  emit lastBackupChanged();
}

// Refuses the data folder itself but accepts one inside it, as the default is. A refusal leaves
// the folder as it was and sets folderError_.
bool AutoBackup::chooseFolder(const QUrl& url) {
  const QString path = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
  const QString data = QDir::cleanPath(QDir(service_.dataFolder()).absolutePath());
  if (path.isEmpty())
    folderError_ = QStringLiteral("Choisissez un dossier de cet ordinateur.");
  else if (QDir(path).absolutePath() == data)
    folderError_ = QStringLiteral(
        "Choisissez un autre dossier que celui des données, ou un dossier dans celui-ci.");
  else
    folderError_.clear();
  if (folderError_.isEmpty()) setFolder(path);
  // Needed even when the folder stays the same, since the error text may have appeared or gone.
  emit settingsChanged();
  return folderError_.isEmpty();
}

// A lower number removes nothing by itself; the surplus goes after the next successful backup.
void AutoBackup::setKept(int kept) {
  kept = std::clamp(kept, auto_backup::kMinKept, auto_backup::kMaxKept);
  if (kept == kept_) return;
  kept_ = kept;
  save(kKeptKey, kept);
  emit settingsChanged();
}

QDateTime AutoBackup::lastBackup() const {
  const QStringList names = auto_backup::backupsIn(folder());
  if (names.isEmpty()) return {};
  // The day its name gives, at the time it was completed. A file whose
  // modification time falls on another day (copied back, or written under
  // another clock) counts from the start of its named day, so the next
  // check is never held back by a time that does not belong to that day.
  const QDate day = *auto_backup::dayOf(names.first());
  // A file named for the 4th but modified on the 9th at 10:00 counts as the 4th at 00:00.
  const QDateTime written = QFileInfo(QDir(folder()).filePath(names.first())).lastModified();
  return QDateTime(day, written.date() == day ? written.time() : QTime(0, 0));
}

QString AutoBackup::lastBackupText() const {
  const QDateTime last = lastBackup();
  if (!last.isValid()) return QStringLiteral("Aucune sauvegarde automatique pour l'instant");
  return QStringLiteral("Dernière sauvegarde : %1 à %2")
      .arg(last.toString(QStringLiteral("dd/MM/yyyy")), last.toString(QStringLiteral("HH:mm")));
}

void AutoBackup::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged();
}

void AutoBackup::start(std::chrono::milliseconds firstDelay) {
  timer_.start(firstDelay);
}

// Only prevents further checks; a backup already under way runs to its end.
void AutoBackup::stop() {
  timer_.stop();
}

void AutoBackup::openFolder() {
  // The folder may not exist before the first backup.
  QDir().mkpath(folder());
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder()));
}

// Gives true only when a new backup was written and read back; false covers not due, refused and
// failed alike.
QCoro::Task<bool> AutoBackup::checkNow() {
  if (running_ || !enabled_ || !service_.isReady() || service_.dataFolder().isEmpty())
    co_return false;
  // A backup or restore of the register is under way: try again later.
  if (BackupService::busyFor(service_)) co_return false;
  const QDateTime now = Clock::now();
  const bool firstCheck = !checkedSinceStart_;
  // Set after the refusals above, so a check that came before the service was ready does not use
  // up the calendar-day rule of the first one.
  checkedSinceStart_ = true;
  if (!auto_backup::isDue(lastBackup(), now, firstCheck)) co_return false;

  QPointer<AutoBackup> self(this);
  setRunning(true);
  // Kept for the whole run: if the user picks another folder meanwhile, the old backups are still
  // removed where the new one was written.
  const QString dir = folder();
  const QString path = QDir(dir).filePath(auto_backup::fileName(now.date()));
  QString failure;
  try {
    if (!QDir().mkpath(dir))
      throw BackupError(QStringLiteral("le dossier %1 ne peut pas être créé")
                            .arg(QDir::toNativeSeparators(dir)));
    BackupService backups(service_);
    co_await backups.createBackup(path);
    // Read back completely before anything older is removed.
    co_await backups.inspect(path);
  } catch (const BackupError&) {
    // Its own French sentence.
    failure = ornavel::failureMessage(ornavel::WriteOperation::backup, std::current_exception());
  } catch (...) {
    qWarning().noquote() << "AutoBackup:" << ornavel::technicalText(std::current_exception());
    failure = ornavel::failureMessage(ornavel::WriteOperation::backup, std::current_exception());
  }
  // The object may have been destroyed during the waits, so no member is touched before this test.
  if (!self) co_return false;
  setRunning(false);
  if (!failure.isEmpty()) {
    qWarning().noquote() << "AutoBackup: failed:" << failure;
    // Told once per series of failures; the following ones are only logged until a success resets
    // the flag.
    if (!failureTold_) {
      failureTold_ = true;
      // The reason without its own full stop: the sentence ends with one.
      QString reason = failure;
      while (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
      if (!reason.isEmpty()) reason[0] = reason[0].toLower();
      emit failed(QStringLiteral("La sauvegarde automatique a échoué : %1.").arg(reason));
    }
    // The next check may come at its hour even on the first day.
    checkedSinceStart_ = false;
    co_return false;
  }
  failureTold_ = false;
  // Reached only after a good backup, so a failing run never reduces what is there. The new file
  // is in the list and counts among those kept.
  for (const QString& old : auto_backup::beyond(auto_backup::backupsIn(dir), kept_))
    if (!QFile::remove(QDir(dir).filePath(old)))
      qWarning().noquote() << "AutoBackup: an old backup could not be removed:" << old;
  emit lastBackupChanged();
  emit written(path);
  co_return true;
}
