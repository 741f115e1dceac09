// What a screen reader is told in the real window: every screen of the
// route table, and every dialog the keyboard opens from one, is walked twice
// (Tab pressed through its whole focus chain, and its item tree for every
// item Tab can reach) and each item that can take the keyboard must have an
// accessible name and a role that says what it is, and be reached by Tab. A
// failure names the item: where it was found, its objectName or type, and
// its position.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>
#include <QtTest>

#include <algorithm>

#include "reservation.h"
#include "route_table.h"
#include "screen_flow_test.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// Roles that say nothing about what the item does.
bool meaningless(QAccessible::Role role) {
  switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Border:
    case QAccessible::Whitespace:
      return true;
    default:
      return false;
  }
}

QString describe(QQuickItem* item) {
  const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                    : item->objectName();
  const QPointF at = item->mapToScene(QPointF(0, 0));
  return QStringLiteral("%1 at (%2, %3)").arg(name).arg(qRound(at.x())).arg(qRound(at.y()));
}

// The item and its ancestors up to `top`, for the message.
QString pathOf(QQuickItem* item, QQuickItem* top) {
  QStringList names;
  for (QQuickItem* up = item->parentItem(); up && up != top && names.size() < 4; up = up->parentItem())
    if (!up->objectName().isEmpty()) names.prepend(up->objectName());
  return names.isEmpty() ? QString() : QStringLiteral(" in ") + names.join(QLatin1Char('/'));
}

void collectFocusable(QQuickItem* item, QList<QQuickItem*>* found) {
  if (!item->isVisible() || !item->isEnabled()) return;
  if (item->activeFocusOnTab()) found->append(item);
  for (QQuickItem* child : item->childItems()) collectFocusable(child, found);
}

}  // namespace

class TestAccessibleNames : public ScreenFlowTest {
  Q_OBJECT

 private:
  // The item that holds an open dialog (a popup's frame, in the window's
  // overlay), header and footer included.
  QQuickItem* openDialog(const QString& name) {
    QList<QObject*> found = window()->findChildren<QObject*>(name);
    found += window()->contentItem()->findChildren<QObject*>(name);
    for (QObject* popup : found) {
      auto* content = popup->property("contentItem").value<QQuickItem*>();
      if (popup->property("opened").toBool() && content) return content->parentItem();
    }
    return nullptr;
  }

  // Properties that open a route on a record of the demo register (the
  // planning: with an appointment to print).
  QVariantMap recordOf(const QString& route) {
    VessaService* data = service();
    if (route == "equipementDetail" || route == "equipementForm") return {{"equipementId", "EQ001"}};
    if (route == "interventionForm") return {{"interventionId", "INT001"}};
    if (route == "panneForm") return {{"panneId", "PAN001"}};
    if (route == "collaborateurForm") return {{"collaborateurKey", data->collaborateurRegister().keys().front().toVariant()}};
    if (route == "reservationForm" || route == "planning") {
      if (data->reservationRegister().count() == 0) {  // the demo register has none
        auto reservation = std::make_shared<Reservation>();
        reservation->startTime = QDateTime::currentDateTime();
        reservation->endTime = reservation->startTime.addSecs(3600);
        reservation->subject = QStringLiteral("Contrôle de la presse");
        reservation->resourceIds = {data->collaborateurRegister().keys().front().number()};
        screens_test::await(data->addOrUpdateReservation(reservation));
      }
      if (route == "reservationForm")
        return {{"reservationKey", data->reservationRegister().keys().front().toVariant()}};
    }
    return {};
  }

  void open(const QString& route, bool onRecord) {
    if (route == "dashboard") return;
    const Route* found = RouteTable::find(route);
    QVERIFY2(found, qPrintable(route));
    QVariantMap properties = onRecord ? recordOf(route) : QVariantMap();
    QVariant pushed;
    QMetaObject::invokeMethod(window(), "pushScreen", Q_RETURN_ARG(QVariant, pushed),
                              Q_ARG(QVariant, found->url()), Q_ARG(QVariant, QVariant(properties)));
    QVERIFY2(qvariant_cast<QQuickItem*>(pushed), qPrintable(route));
    waitIdle();
    QTest::qWait(100);  // the first frame, the initial focus
  }

  // The problem with an item, or an empty text when it is well named.
  static QString problemOf(QQuickItem* item, QQuickItem* top) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible) return describe(item) + pathOf(item, top) + QStringLiteral(": nothing for a screen reader");
    QStringList missing;
    if (accessible->text(QAccessible::Name).trimmed().isEmpty()) missing << QStringLiteral("no name");
    if (meaningless(accessible->role()))
      missing << QStringLiteral("role %1").arg(int(accessible->role()));
    return missing.isEmpty() ? QString() : describe(item) + pathOf(item, top) + QStringLiteral(": ") + missing.join(", ");
  }

  // Walks what `top` holds: Tab through the focus chain until it comes back
  // round, then every focusable item of the tree.
  QStringList problemsUnder(QQuickItem* top) {
    // As when a screen reader connects: the controls already made give
    // themselves their role and name. (The offscreen platform has no
    // screen reader, so the controls made later stay as they are.)
    QAccessible::setActive(true);
    QStringList problems;
    QSet<QQuickItem*> seen;
    auto check = [&](QQuickItem* item) {
      if (!item || seen.contains(item) || !top->isAncestorOf(item) || !item->isVisible()) return;
      seen.insert(item);
      const QString problem = problemOf(item, top);
      if (!problem.isEmpty()) problems << problem;
    };
    QQuickItem* first = window()->activeFocusItem();
    QList<QQuickItem*> tabbed{first};
    check(first);
    for (int presses = 0; presses < 300; ++presses) {
      QTest::keyClick(window(), Qt::Key_Tab);
      QQuickItem* now = window()->activeFocusItem();
      if (!now || now == first) break;
      tabbed << now;
      check(now);
    }
    QList<QQuickItem*> tree;
    collectFocusable(top, &tree);
    for (QQuickItem* item : tree) {
      check(item);
      // Tab reaches an item, or an item inside it (a list: its current row).
      const bool reached = std::any_of(tabbed.cbegin(), tabbed.cend(), [item](QQuickItem* focused) {
        return focused && (focused == item || item->isAncestorOf(focused));
      });
      if (!reached) problems << describe(item) + pathOf(item, top) + QStringLiteral(": Tab never reaches it");
    }
    if (seen.isEmpty()) problems << QStringLiteral("nothing takes the keyboard");
    return problems;
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  // Each route of the table, new and on a record for the routes that take
  // one.
  void everyRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("onRecord");
    for (const Route& route : RouteTable::routes()) {
      if (!route.built() || route.name == "splash") continue;  // the splash screen holds no control
      QTest::newRow(qPrintable(route.name)) << route.name << false;
      if (!route.parameters.isEmpty() && route.name != "equipements")
        QTest::newRow(qPrintable(route.name + QStringLiteral(" on a record"))) << route.name << true;
    }
  }

  void everyRoute() {
    QFETCH(QString, route);
    QFETCH(bool, onRecord);
    open(route, onRecord);
    const QStringList problems = problemsUnder(screen());
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
  }

  // The dialogs the keyboard opens: the route, the keys, the dialog.
  void everyDialog_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about") << "dashboard" << QStringList{"F1"} << "aboutDialog";
    QTest::newRow("shortcuts") << "dashboard" << QStringList{"F1", "wait", "Backtab", "Return"} << "shortcutsDialog";
    QTest::newRow("discard changes") << "equipementForm" << QStringList{"type:Pompe", "Esc"} << "discardDialog";
    QTest::newRow("delete an equipment") << "equipementDetail" << QStringList{"Del"} << "confirmDialog";
    QTest::newRow("delete a breakdown") << "pannes" << QStringList{"Del"} << "confirmDelete";
    QTest::newRow("kanban task") << "kanban" << QStringList{"Ctrl+N"} << "taskDialog";
    QTest::newRow("planning print") << "planning" << QStringList{"Ctrl+P"} << "printDialog";
    QTest::newRow("date picker") << "equipementForm" << QStringList{"tabTo:dateField", "Return"} << "datePicker";
    QTest::newRow("time picker") << "reservationForm"
                                 << QStringList{"tabTo:startField", "Return", "wait", "Return"} << "timePicker";
    QTest::newRow("article edit") << "shop" << QStringList{"tabTo:articleTable", "Return"} << "editDialog";
    QTest::newRow("article deletion") << "shop" << QStringList{"tabTo:articleTable", "Del"} << "deleteDialog";
    QTest::newRow("article sheet") << "shop" << QStringList{"tabTo:articleTable", "Ctrl+P"} << "printDialog";
  }

  void everyDialog() {
    QFETCH(QString, route);
    QFETCH(QStringList, steps);
    QFETCH(QString, dialog);
    open(route, true);
    walk(steps);
    QTRY_VERIFY2(dialogOpen(qPrintable(dialog)), qPrintable(dialog));
    QTest::qWait(300);  // the opening transition
    QQuickItem* frame = openDialog(dialog);
    QVERIFY(frame);
    const QStringList problems = problemsUnder(frame);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestAccessibleNames test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_accessible_names.moc"
