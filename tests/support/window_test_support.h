#pragma once
// Helpers of the tests that drive the real window: find items by object name
// (view delegates and popups included), click them, read the stack.

#include <QCoreApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

#include "demo_data.h"
#include "main_application_widget.h"
#include "team_storage.h"
#include "team_tables.h"
#include "team_test_support.h"
#include "vessa_service.h"
#include "route_table.h"
#include "vessa/fault_file_system.h"
#include "vessa/vessa_impl.h"

namespace window_test {

// Window tests run a second time in team mode (CTest label "team", with
// ORNAVEL_TEST_TEAM_WINDOWS set): each window then works on a database of
// its own on the test server, filled with the demo register as a first
// start fills the embedded store.
class TeamWindowDatabase {
 public:
  static bool wanted() {
    return qEnvironmentVariableIsSet("ORNAVEL_TEST_TEAM_WINDOWS") && test_support::testServer();
  }
  TeamWindowDatabase() : database_(*test_support::testServer()) {
    vessa::VessaImpl engine;
    VessaService seeding(engine, std::make_unique<TeamStorage>(database_.settings()));
    test_support::await(seeding.init());
    test_support::await(addDemoData(seeding));
    test_support::await(seeding.close());
  }
  // Every write refused from now on, as by a server whose disk is full.
  void failEveryWrite() {
    auto admin = test_support::await(PgConnection::open(database_.settings()));
    test_support::await(admin->exec(
        "CREATE FUNCTION test_disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'disk full' USING ERRCODE = '53100'; END $$"));
    for (const PgTableSql& table : teamTables())
      test_support::await(admin->exec("CREATE TRIGGER " + table.table() +
                                      "_disk_full BEFORE INSERT OR UPDATE OR DELETE ON " +
                                      table.table() +
                                      " FOR EACH STATEMENT EXECUTE FUNCTION test_disk_full()"));
  }
  // The --server address of the database.
  QString url() const {
    const PgConnectionSettings s = database_.settings();
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(s.user, s.database, s.host);
  }

 private:
  test_support::TestDatabase database_;
};

// Keeps a window's database for as long as the window's root.
class TeamDatabaseOwner : public QObject {
 public:
  TeamDatabaseOwner(std::unique_ptr<TeamWindowDatabase> database, QObject* root)
      : QObject(root), database_(std::move(database)) {}

 private:
  std::unique_ptr<TeamWindowDatabase> database_;
};

// Sets the options' storage: this folder's files, or in team mode a fresh
// database that `team` keeps.
inline void chooseStorage(AppOptions& options, const QString& folder,
                          std::unique_ptr<TeamWindowDatabase>& team) {
  if (TeamWindowDatabase::wanted()) {
    team = std::make_unique<TeamWindowDatabase>();
    options.server = team->url();
    return;
  }
  options.dataDir = folder + QStringLiteral("/data");
}

// The disk faults a test plants touch the embedded store only.
inline bool faultsApply() { return !TeamWindowDatabase::wanted(); }

// The application's root over a folder of the test's: data and theme
// preference kept there, the window built on `firstScreen` and shown.
inline std::unique_ptr<MainApplicationWidget> openWindow(
    const QString& folder, const QUrl& firstScreen = MainApplicationWidget::emptyScreenUrl()) {
  AppOptions options;
  std::unique_ptr<TeamWindowDatabase> team;
  chooseStorage(options, folder, team);
  options.settingsFile = folder + QStringLiteral("/settings.ini");
  options.firstScreen = firstScreen;
  auto root = std::make_unique<MainApplicationWidget>(options);
  // The database goes with the root, after its data service (a child is
  // deleted after the root's own members).
  if (team) new TeamDatabaseOwner(std::move(team), root.get());
  root->start();
  root->build();
  if (root->window()) (void)QTest::qWaitForWindowExposed(root->window());
  return root;
}

inline QQuickItem* stackOf(MainApplicationWidget& root) {
  return root.window()->findChild<QQuickItem*>(QStringLiteral("screenStack"));
}

inline QQuickItem* currentScreen(MainApplicationWidget& root) {
  return qvariant_cast<QQuickItem*>(stackOf(root)->property("currentItem"));
}

inline QString currentName(MainApplicationWidget& root) {
  QQuickItem* screen = currentScreen(root);
  return screen ? screen->objectName() : QString();
}

inline int depth(MainApplicationWidget& root) { return stackOf(root)->property("depth").toInt(); }

// Items made by repeaters and views are visual children only: walk the item
// tree.
inline void collectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>* found) {
  if (item->objectName() == name) found->append(item);
  for (QQuickItem* child : item->childItems()) collectItems(child, name, found);
}

inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> found;
  if (root) collectItems(root, name, &found);
  return found;
}

inline QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
  const QList<QQuickItem*> found = itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

// Popups live in the window's overlay, not under the screen.
inline QQuickItem* findInWindow(MainApplicationWidget& root, const QString& name) {
  return itemNamed(root.window()->contentItem(), name);
}

// A value QML handed back: plain, or wrapped in a script value.
inline QVariant plain(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                              : value;
}

// Scrolls the views around the item until the item is in the window, as a
// user would before clicking it.
inline void scrollIntoView(QQuickItem* item) {
  for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
    if (!view->inherits("QQuickFlickable")) continue;
    const qreal top = item->mapToItem(view, QPointF(0, 0)).y();
    const qreal contentY = view->property("contentY").toReal();
    const qreal room = view->property("contentHeight").toReal() - view->height();
    if (top < 0 || top + item->height() > view->height())
      view->setProperty("contentY", qBound<qreal>(0, contentY + top - view->height() / 3, qMax<qreal>(0, room)));
  }
}

inline void clickItem(QQuickWindow* window, QQuickItem* item) {
  scrollIntoView(item);
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Types text into whatever has the keyboard focus, one key event per
// character (QTest::keyClicks() takes widgets only).
inline void typeText(QQuickWindow* window, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
  }
}

// One window on the dashboard, over an engine of its own whose file system
// fails on demand (`faults`). The register is not opened: tests do it.
struct FaultySession {
  explicit FaultySession(const QString& folder)
      : faults(std::make_shared<vessa::FaultFileSystem>()),
        engine(std::make_unique<vessa::VessaImpl>(faults)) {
    AppOptions options;
    chooseStorage(options, folder, team);
    options.settingsFile = folder + QStringLiteral("/settings.ini");
    options.firstScreen = RouteTable::find(QStringLiteral("dashboard"))->url();
    root = std::make_unique<MainApplicationWidget>(options, *engine);
  }
  ~FaultySession() {
    if (!root) return;
    root->dispose();
    root->waitUntilClosed(10000);
    root.reset();
  }

  std::unique_ptr<TeamWindowDatabase> team;  // before the root: dropped after it
  std::shared_ptr<vessa::FaultFileSystem> faults;
  std::unique_ptr<vessa::VessaImpl> engine;
  std::unique_ptr<MainApplicationWidget> root;
};

// The transient message at the bottom of the window, when one shows.
inline QString shownMessage(MainApplicationWidget& root) {
  QQuickItem* label = findInWindow(root, QStringLiteral("messageText"));
  return label && label->isVisible() ? label->property("text").toString() : QString();
}

}  // namespace window_test
