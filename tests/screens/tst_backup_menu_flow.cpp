// The dashboard's backup menu in the real window: its two actions, a backup
// through an injected file choice, a restore declined with Escape, then
// confirmed, after which the dashboard counts the restored register.

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "backup_controller.h"
#include "backup_messages.h"
#include "screen_flow_test.h"

using namespace window_test;

class TestBackupMenuFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QTemporaryDir files_;

  BackupController* controller() {
    return screen()->findChild<BackupController*>(QStringLiteral("backupController"));
  }

  QString equipementCount() {
    const QList<QQuickItem*> values = itemsNamed(screen(), QStringLiteral("statValue"));
    return values.isEmpty() ? QString() : values.first()->property("text").toString();
  }

  // Opens the menu with its title-bar button and clicks one of its items.
  bool chooseInMenu(const char* item) {
    auto* header = screen()->property("header").value<QQuickItem*>();
    QQuickItem* button = itemNamed(header, QStringLiteral("dataMenuButton"));
    if (!button) return false;
    clickItem(window(), button);
    if (!QTest::qWaitFor([&] { return shown(item); })) return false;
    QTest::qWait(300);  // the menu's opening transition
    return click(item);
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void menuSavesThenRestoresTheRegister() {
    BackupController* backup = controller();
    QVERIFY(backup);
    const QString file = files_.filePath(QStringLiteral("copie.zip"));
    QString proposed;
    backup->setSaveChooser([&](const QString& path) {
      proposed = path;
      return file;
    });
    backup->setOpenChooser([&] { return file; });

    auto* header = screen()->property("header").value<QQuickItem*>();
    QQuickItem* button = itemNamed(header, QStringLiteral("dataMenuButton"));
    QVERIFY(button);
    QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Sauvegarde et restauration"));

    QVERIFY(chooseInMenu("backupItem"));
    QTRY_COMPARE(shownMessage(root()), backup::messages::saved());
    QVERIFY(QFileInfo(proposed).fileName().startsWith(QStringLiteral("ornavel_sauvegarde_")));
    QVERIFY(QFileInfo::exists(file));

    QTRY_COMPARE(equipementCount(), QStringLiteral("3"));
    screens_test::await(service()->deleteEquipement(QStringLiteral("EQ001")));
    QTRY_COMPARE(equipementCount(), QStringLiteral("2"));

    // Declined with Escape: nothing changes.
    QVERIFY(chooseInMenu("restoreItem"));
    QTRY_VERIFY(shown("dialogMessage"));
    QQuickItem* message = findInWindow(root(), QStringLiteral("dialogMessage"));
    QVERIFY(message);
    QVERIFY2(message->property("text").toString().contains(
                 QStringLiteral("Équipements : 3 (actuellement 2)")),
             qPrintable(message->property("text").toString()));
    QTest::qWait(300);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!shown("dialogMessage"));
    QTest::qWait(200);
    QCOMPARE(equipementCount(), QStringLiteral("2"));

    // Confirmed: the register comes back and the dashboard recounts.
    QVERIFY(chooseInMenu("restoreItem"));
    QTRY_VERIFY(shown("dialogMessage"));
    QTest::qWait(300);
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(shownMessage(root()), backup::messages::restored());
    QTRY_COMPARE(equipementCount(), QStringLiteral("3"));
    QVERIFY(service()->getEquipementById(QStringLiteral("EQ001")));
  }
};

QTEST_MAIN(TestBackupMenuFlow)
#include "tst_backup_menu_flow.moc"
