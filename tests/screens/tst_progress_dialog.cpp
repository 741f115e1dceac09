// The progress dialog over a backup of a large register, wired as the
// dashboard wires it: the bar follows the work, "Annuler" stops it, no file
// is left behind and the message says so; a backup left to finish writes its
// file.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "../components/components_test_support.h"
#include "backup_controller.h"
#include "backup_messages.h"
#include "intervention.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

using components_test::Fixture;

namespace {

// Depth-first search that accepts only an item shown on screen: isVisible() is false as soon as an
// ancestor is hidden. A null result therefore means "absent or hidden", which is how the cancel
// test sees the dialog close.
QQuickItem* named(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name && root->isVisible()) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = named(child, name)) return found;
  return nullptr;
}

}  // namespace

class TestProgressDialog : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  // Declared before service_, which is built on a reference to it: members are destroyed in
  // reverse order, so the service goes first, as in cleanup().
  std::unique_ptr<vessa::VessaImpl> engine_;
  std::unique_ptr<VessaService> service_;
  // Borrowed from the QML scene made by showDialog(), and valid only while that scene is shown.
  BackupController* backup_ = nullptr;

  // Enough interventions for an archive of several megabytes: its writing
  // takes many steps, each a chance for the window to take the click.
  void openLargeRegister() {
    engine_ = std::make_unique<vessa::VessaImpl>();
    // A folder named after the running test keeps the two registers apart inside the shared
    // temporary directory.
    service_ = std::make_unique<VessaService>(
        *engine_, dir_.filePath(QString::fromLatin1(QTest::currentTestFunction())));
    ornavel::waitForTask(service_->init());
    std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> interventions;
    const QDateTime start(QDate(2026, 1, 5), QTime(8, 0));
    for (int i = 0; i < 150000; ++i) {
      // Padded to six digits, so 42 gives BIG000042 and each of the 150000 records has a key of
      // its own.
      const QString id = QStringLiteral("BIG%1").arg(i, 6, 10, QChar('0'));
      interventions.emplace_back(
          vessa::Key(id.toStdString()),
          std::make_shared<Intervention>(id, QStringLiteral("EQ001"), start, start.addSecs(3600),
                                         QStringLiteral("Préventive"), 10.0 + i, 1, false));
    }
    ornavel::waitForTask(service_->interventionsBox()->putAll(std::move(interventions)));
  }

  // Gives a bool instead of checking by itself, because QVERIFY needs a void function; callers
  // wrap the call in QVERIFY. The register must be open first, since service_ is handed to the
  // controller here.
  bool showDialog() {
    QObject* content = nullptr;
    QQuickWindow* window = Fixture::instance().show(R"(
        import Ornavel.Backup
        Item {
            anchors.fill: parent
            property alias controller: backup
            BackupController { id: backup; objectName: "backupController" }
            ProgressDialog {
                objectName: "backupProgressDialog"
                title: "Sauvegarde et restauration"
                visible: backup.cancellable
                progress: backup.progress
                onCancelRequested: backup.cancel()
            }
        })",
                                                    &content);
    if (!window || !content) return false;
    backup_ = content->property("controller").value<BackupController*>();
    if (!backup_) return false;
    backup_->setService(service_.get());
    return true;
  }

 private slots:
  // The scene is replaced before the service is closed and destroyed, because its controller was
  // given that service. The engine goes last. service_ is tested for null in case the register was
  // not opened.
  void cleanup() {
    Fixture::instance().show("Item {}");
    backup_ = nullptr;
    if (service_) ornavel::waitForTask(service_->close());
    service_.reset();
    engine_.reset();
  }

  void cancelledBackupLeavesNoFile() {
    openLargeRegister();
    QVERIFY(showDialog());
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("copie.zip"));
    // Answers with a fixed path in place of a user's choice. The lambda holds file by reference,
    // so file must live as long as the backup may ask for it.
    backup_->setSaveChooser([&](const QString&) { return file; });
    QSignalSpy messages(backup_, &BackupController::messageRequested);

    backup_->backup();
    QQuickWindow* window = Fixture::instance().window();
    QTRY_VERIFY(named(window->contentItem(), QStringLiteral("progressCancelButton")));
    // Proves that the click below lands during the work; a backup already over would leave nothing
    // to cancel.
    QVERIFY(backup_->busy());
    QTest::qWait(250);  // the dialog's opening transition
    components_test::click(window, named(window->contentItem(), QStringLiteral("progressCancelButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!backup_->busy(), 30000);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), backup::messages::backupCancelled());
    QTRY_VERIFY(!named(window->contentItem(), QStringLiteral("backupProgressDialog")));
    QVERIFY(!QFileInfo::exists(file));
    // Lists the whole folder, hidden files included, so a partial file left under a name other
    // than copie.zip fails the test too.
    QCOMPARE(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  void backupLeftToFinishWritesItsFile() {
    openLargeRegister();
    QVERIFY(showDialog());
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("copie.zip"));
    backup_->setSaveChooser([&](const QString&) { return file; });
    QSignalSpy progress(backup_, &BackupController::progressChanged);
    QSignalSpy messages(backup_, &BackupController::messageRequested);
    backup_->backup();
    QTRY_VERIFY_WITH_TIMEOUT(!backup_->busy(), 60000);
    QCOMPARE(messages.at(0).at(0).toString(), backup::messages::saved());
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(progress.size() >= 10);  // every box, the archive, the chunks
    // -1 is the value at rest, outside the range of a real fraction.
    QCOMPARE(backup_->progress(), -1.0);
  }
};

int main(int argc, char* argv[]) {
  components_test::prepareApplication();
  QApplication app(argc, argv);
  // Built after the application and before the test, so it outlives the test object that reaches
  // it through Fixture::instance().
  Fixture fixture;
  TestProgressDialog test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_progress_dialog.moc"
