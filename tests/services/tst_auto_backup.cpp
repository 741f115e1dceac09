// The daily automatic backup, with the clock pinned: the first start of a
// day writes one backup and a second start that day none; twenty days keep
// the fourteen newest; a write that fails keeps the earlier backups, leaves
// no partial file and is told once; a backup or restore under way postpones
// it; the settings survive a restart.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "auto_backup.h"
#include "backup_service.h"
#include "clock.h"
#include "service_test_support.h"

using support::await;

namespace {

QDateTime at(const QDate& day, int hour = 9) {
  return QDateTime(day, QTime(hour, 0), Qt::LocalTime);
}

}  // namespace

class TestAutoBackup : public QObject {
  Q_OBJECT

 private slots:
  void isDue_data() {
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("firstCheck");
    QTest::addColumn<bool>("due");
    const QDate day(2026, 12, 16);
    QTest::newRow("never backed up") << QDateTime() << at(day) << true << true;
    QTest::newRow("start: today's exists") << at(day, 8) << at(day, 17) << true << false;
    QTest::newRow("start: yesterday's, an hour ago") << at(day.addDays(-1), 23) << at(day, 0).addSecs(3600) << true << true;
    QTest::newRow("running: 23 hours") << at(day, 8) << at(day.addDays(1), 7) << false << false;
    QTest::newRow("running: 24 hours") << at(day, 8) << at(day.addDays(1), 8) << false << true;
    QTest::newRow("new year") << at(QDate(2026, 12, 31), 10) << at(QDate(2027, 1, 1), 9) << true << true;
    QTest::newRow("stamped in the future") << at(day.addDays(5)) << at(day) << true << true;
  }

  void isDue() {
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, now);
    QFETCH(bool, firstCheck);
    QFETCH(bool, due);
    QCOMPARE(auto_backup::isDue(last, now, firstCheck), due);
  }

  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::newRow("ours") << "ornavel_sauvegarde_2026-12-16.zip" << QDate(2026, 12, 16);
    QTest::newRow("29 February") << "ornavel_sauvegarde_2028-02-29.zip" << QDate(2028, 2, 29);
    QTest::newRow("no such day") << "ornavel_sauvegarde_2026-02-30.zip" << QDate();
    QTest::newRow("a user's copy") << "ornavel_sauvegarde_2026-12-16 (1).zip" << QDate();
    QTest::newRow("the menu's backup") << "ornavel_2026-12-16.zip" << QDate();
    QTest::newRow("partial") << "ornavel_sauvegarde_2026-12-16.zip.part" << QDate();
  }

  // Only the application's own names are counted and pruned: a file the
  // user put in the folder is never removed.
  void names() {
    QFETCH(QString, name);
    QFETCH(QDate, day);
    const auto parsed = auto_backup::dayOf(name);
    QCOMPARE(parsed.value_or(QDate()), day);
    if (day.isValid()) QCOMPARE(auto_backup::fileName(day), name);
  }

  // A folder of its own beside the box files (the data folder is the
  // documents folder by default).
  void defaultFolderIsBesideTheData() {
    QCOMPARE(auto_backup::defaultFolder(QStringLiteral("/home/a/Documents")),
             QStringLiteral("/home/a/Documents/Sauvegardes ornavel"));
    QCOMPARE(auto_backup::defaultFolder(QStringLiteral("/home/a/Documents/")),
             QStringLiteral("/home/a/Documents/Sauvegardes ornavel"));
  }

  void oncePerDayAndKeepsTheNewest() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("prefs.ini"));
    const QString folder = dir.filePath(QStringLiteral("ornavel/Sauvegardes ornavel"));
    support::Session app(dir.filePath(QStringLiteral("ornavel")));
    app.start();
    QCOMPARE(AutoBackup(*app.service, settings).folder(), folder);

    const QDate first(2026, 11, 20);
    for (int day = 0; day < 20; ++day) {
      const ScopedClock clock(at(first.addDays(day)));
      AutoBackup morning(*app.service, settings);  // a start of the application
      QVERIFY(await(morning.checkNow()));
      AutoBackup afternoon(*app.service, settings);  // started again the same day
      QVERIFY(!await(afternoon.checkNow()));
    }
    const QStringList kept = auto_backup::backupsIn(folder);
    QCOMPARE(kept.size(), auto_backup::kDefaultKept);
    QCOMPARE(kept.first(), auto_backup::fileName(first.addDays(19)));
    QCOMPARE(kept.last(), auto_backup::fileName(first.addDays(19 - 13)));
    // Each one is a whole backup the restore accepts.
    BackupService backups(*app.service);
    await(backups.inspect(QDir(folder).filePath(kept.last())));
    app.stop();
  }

  void failedWriteKeepsEarlierBackups() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("prefs.ini"));
    support::Session app(dir.filePath(QStringLiteral("ornavel")));
    app.start();
    const QDate day(2026, 12, 1);
    AutoBackup backups(*app.service, settings);
    backups.setKept(1);
    {
      const ScopedClock clock(at(day));
      QVERIFY(await(backups.checkNow()));
    }
    const QString earlier = QDir(backups.folder()).filePath(auto_backup::fileName(day));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray earlierBytes = file.readAll();
    file.close();

    // Tomorrow's name is taken by a folder: the new backup cannot be put in
    // its place.
    const QDate next = day.addDays(1);
    QVERIFY(QDir(backups.folder()).mkdir(auto_backup::fileName(next)));
    QSignalSpy failed(&backups, &AutoBackup::failed);
    for (int hour = 9; hour < 12; ++hour) {  // tried again each hour, told once
      const ScopedClock clock(at(next, hour));
      QVERIFY(!await(backups.checkNow()));
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("La sauvegarde automatique a échoué : la sauvegarde n'a pas pu être "
                            "enregistrée."));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlierBytes);  // kept, although only one is kept
    file.close();
    QCOMPARE(QDir(backups.folder()).entryList(QDir::Files),
             QStringList{auto_backup::fileName(day)});  // no partial file

    // Once the way is clear, the next hour writes it and a later failure
    // would be told again.
    QVERIFY(QDir(backups.folder()).rmdir(auto_backup::fileName(next)));
    {
      const ScopedClock clock(at(next, 12));
      QVERIFY(await(backups.checkNow()));
    }
    QCOMPARE(auto_backup::backupsIn(backups.folder()), QStringList{auto_backup::fileName(next)});
    app.stop();
  }

  void postponedWhileAnotherBackupRuns() {
    QTemporaryDir dir;
    support::Session app(dir.filePath(QStringLiteral("ornavel")));
    app.start();
    const ScopedClock clock(at(QDate(2026, 12, 2)));
    AutoBackup automatic(*app.service, dir.filePath(QStringLiteral("prefs.ini")));
    BackupService menu(*app.service);
    // The menu's backup starts and is under way when the check comes.
    auto running = menu.createBackup(dir.filePath(QStringLiteral("menu.zip")));
    QVERIFY(BackupService::busyFor(*app.service));
    QVERIFY(!await(automatic.checkNow()));
    QVERIFY(auto_backup::backupsIn(automatic.folder()).isEmpty());
    await(std::move(running));
    QVERIFY(!BackupService::busyFor(*app.service));
    QVERIFY(await(automatic.checkNow()));
    app.stop();
  }

  void chooseFolder_data() {
    QTest::addColumn<QString>("relative");  // to the test folder; "url:" a non-local URL
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a folder of its own") << "ailleurs" << true;
    QTest::newRow("inside the data folder") << "ornavel/copies" << true;
    QTest::newRow("the data folder itself") << "ornavel" << false;
    QTest::newRow("the data folder, written otherwise") << "ornavel/./" << false;
    QTest::newRow("not on this computer") << "url:https://example.org/x" << false;
  }

  // The settings dialog's choice: never the folder of the box files.
  void chooseFolder() {
    QFETCH(QString, relative);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    support::Session app(dir.filePath(QStringLiteral("ornavel")));
    app.start();
    AutoBackup backups(*app.service, dir.filePath(QStringLiteral("prefs.ini")));
    const QString before = backups.folder();
    const QUrl url = relative.startsWith(QStringLiteral("url:"))
                         ? QUrl(relative.mid(4))
                         : QUrl::fromLocalFile(dir.filePath(relative));
    QCOMPARE(backups.chooseFolder(url), accepted);
    QCOMPARE(backups.folderError().isEmpty(), accepted);
    if (accepted)
      QCOMPARE(backups.folder(), QDir::cleanPath(dir.filePath(relative)));
    else
      QCOMPARE(backups.folder(), before);
    app.stop();
  }

  void settingsSurviveARestart() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("prefs.ini"));
    support::Session app(dir.filePath(QStringLiteral("ornavel")));
    app.start();
    {
      AutoBackup backups(*app.service, settings);
      QVERIFY(backups.enabled());
      QCOMPARE(backups.kept(), 14);
      backups.setEnabled(false);
      backups.setKept(500);  // held to the allowed range
      backups.setFolder(dir.filePath(QStringLiteral("ailleurs")));
    }
    AutoBackup again(*app.service, settings);
    QVERIFY(!again.enabled());
    QCOMPARE(again.kept(), auto_backup::kMaxKept);
    QCOMPARE(again.folder(), dir.filePath(QStringLiteral("ailleurs")));
    const ScopedClock clock(at(QDate(2026, 12, 3)));
    QVERIFY(!await(again.checkNow()));  // turned off
    QVERIFY(!QDir(again.folder()).exists());
    app.stop();
  }
};

QTEST_GUILESS_MAIN(TestAutoBackup)
#include "tst_auto_backup.moc"
