#pragma once
// The daily backup the application writes by itself: at the first check of
// a day (shortly after start), then whenever 24 hours have passed since the
// last one while the application runs. Each is written with the same code
// and checks as the menu's backup, into a folder of its own named
// "ornavel_sauvegarde_yyyy-MM-dd.zip", checked once written, and only then
// are the oldest beyond the kept number removed. A failed attempt leaves the
// earlier backups and no partial file, is told once, and is tried again at
// the next hourly check. A backup or restore under way postpones it.
//
// The last backup is the newest such file of the folder (its time is when it
// was completed): a second start on the same day finds today's file and
// writes nothing. The settings (on, folder, how many) live in the
// application's preference store.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QSettings;
class VessaService;

namespace auto_backup {

constexpr int kDefaultKept = 14;
constexpr int kMinKept = 1;
constexpr int kMaxKept = 365;

// "ornavel_sauvegarde_2026-12-16.zip"
QString fileName(const QDate& day);
// The day of such a name; nothing for any other name.
std::optional<QDate> dayOf(const QString& fileName);
// The backups of a folder by their names, newest day first.
QStringList backupsIn(const QString& folder);
// The names beyond the `kept` newest (a newest-first list).
QStringList beyond(const QStringList& newestFirst, int kept);
// "Sauvegardes ornavel" in the data folder, beside the box files: a folder of
// its own, so that backups never mix with the register's files.
QString defaultFolder(const QString& dataFolder);
// Whether a backup is due at `now`, given the last one (invalid: none). The
// first check after start asks for a new day; later checks for 24 hours.
bool isDue(const QDateTime& last, const QDateTime& now, bool firstCheck);

}  // namespace auto_backup

class AutoBackup : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY settingsChanged)
  Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY settingsChanged)
  Q_PROPERTY(int kept READ kept WRITE setKept NOTIFY settingsChanged)
  Q_PROPERTY(QString folderError READ folderError NOTIFY settingsChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  // "Dernière sauvegarde : 16/12/2026 à 09:12", or that there is none yet.
  Q_PROPERTY(QString lastBackupText READ lastBackupText NOTIFY lastBackupChanged)

 public:
  static constexpr std::chrono::minutes kCheckEvery{60};

  // `settingsFile` empty: the application's own preference store.
  AutoBackup(VessaService& service, QString settingsFile, QObject* parent = nullptr);
  ~AutoBackup() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The folder chosen, or the default one beside the data.
  QString folder() const;
  void setFolder(const QString& folder);
  // The folder a folder dialog chose; refused (false, with its French
  // reason in folderError) for anything but a local folder, or the data
  // folder itself, where backups would lie among the register's files.
  Q_INVOKABLE bool chooseFolder(const QUrl& folder);
  QString folderError() const { return folderError_; }
  int kept() const { return kept_; }
  void setKept(int kept);
  bool running() const { return running_; }
  QString lastBackupText() const;
  // The newest backup of the folder: when it was completed; invalid if none.
  QDateTime lastBackup() const;

  // Checks after `firstDelay` (start-up is not delayed by it), then hourly.
  void start(std::chrono::milliseconds firstDelay);
  void stop();

  // One check: writes, checks and prunes when due and allowed. True when a
  // backup was written. Never throws; a failure is told through failed().
  QCoro::Task<bool> checkNow();

  // Opens the folder in the desktop's file manager (it is made if missing).
  Q_INVOKABLE void openFolder();
  // Reads the folder again (a backup may have been removed by hand).
  Q_INVOKABLE void refresh() { emit lastBackupChanged(); }

 signals:
  void settingsChanged();
  void runningChanged();
  void lastBackupChanged();
  void written(const QString& path);
  // "La sauvegarde automatique a échoué : <raison>.", once until a success.
  void failed(const QString& message);

 private:
  std::unique_ptr<QSettings> store() const;
  void load();
  void save(const char* key, const QVariant& value);
  void setRunning(bool running);

  VessaService& service_;
  QString settingsFile_;
  bool enabled_ = true;
  QString folder_;  // empty: the default
  QString folderError_;
  int kept_ = auto_backup::kDefaultKept;
  bool running_ = false;
  bool checkedSinceStart_ = false;
  bool failureTold_ = false;
  QTimer timer_;
};
