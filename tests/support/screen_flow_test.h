#pragma once
// The base of the tests that walk the screens in the real window: one
// session a test function (a fresh folder, an engine whose disk fails on
// demand, the window on the dashboard) and the gestures a user makes in it.
// The helpers are plain members, not slots, so Qt Test never runs them; a
// test class calls openSession() from its init() and closeSession() from
// its cleanup().

#include <QKeySequence>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "main_application_widget.h"
#include "screens_test_support.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

namespace window_test {

class ScreenFlowTest : public QObject {
 protected:
  // A session in a folder named after the running test function; the
  // register opens before the window, as after the splash screen.
  void openSession() {
    QVERIFY(dir_.isValid());
    session_ = std::make_unique<FaultySession>(dir_.path() + QStringLiteral("/") +
                                               QString::fromLatin1(QTest::currentTestFunction()));
    screens_test::await(root().dataService()->init());
    root().start();
    root().build();
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
  }

  void closeSession() { session_.reset(); }

  FaultySession& session() { return *session_; }
  MainApplicationWidget& root() { return *session_->root; }
  QQuickWindow* window() { return session_->root->window(); }
  QQuickItem* screen() { return currentScreen(root()); }
  VessaService* service() { return root().dataService(); }

  // Every sync fails from now on, as on a full or broken disk; the warning
  // about the lost write is expected ("Form save failed" from a form).
  void failEverySync(const char* logged = "Detached write failed") {
    if (session_->team) {
      session_->team->failEveryWrite();
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::fromLatin1(logged)));
      return;
    }
    session_->faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1,
                              vessa::FaultFileSystem::Mode::Persistent);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::fromLatin1(logged)));
  }

  void waitIdle() { QTRY_VERIFY(!stackOf(root())->property("busy").toBool()); }

  // Clicks an item of the current screen (or of the window's overlay) once
  // the stack has settled; false when no such item is visible.
  bool click(const char* name) {
    waitIdle();
    QQuickItem* item = findInWindow(root(), QString::fromLatin1(name));
    if (!item || !item->isVisible()) return false;
    clickItem(window(), item);
    return true;
  }

  // Whether an item of that name is visible anywhere in the window, dialogs
  // included.
  bool shown(const char* name) {
    QQuickItem* item = findInWindow(root(), QString::fromLatin1(name));
    return item && item->isVisible();
  }

  // The text input inside a form field of the current screen.
  QQuickItem* inputOf(const char* field) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    return item ? item->property("input").value<QQuickItem*>() : nullptr;
  }

  // Types into a field as a user does: click it, select all, type.
  void typeInto(const char* field, const QString& text) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    QVERIFY2(item, field);
    auto* input = item->property("input").value<QQuickItem*>();
    QVERIFY2(input, field);
    clickItem(window(), input);
    QTRY_VERIFY(input->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    typeText(window(), text);
  }

  // Opens a field's selector and takes the entry `steps` below the shown one
  // with the keyboard.
  void chooseWithKeys(const char* field, int steps) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(field));
    QVERIFY2(item, field);
    auto* combo = item->property("combo").value<QQuickItem*>();
    QVERIFY(combo);
    clickItem(window(), combo);
    QTRY_VERIFY(combo->property("popup").value<QObject*>()->property("opened").toBool());
    for (int i = 0; i < steps; ++i) QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!combo->property("popup").value<QObject*>()->property("visible").toBool());
  }

  // Leaves the form on top with Escape and answers "Abandonner" to the
  // question about what was typed.
  void leaveDiscarding() {
    QObject* dialog = screen()->findChild<QObject*>(QStringLiteral("discardDialog"));
    QVERIFY(dialog);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTest::keyClick(window(), Qt::Key_Tab);  // from "Continuer la saisie"
    QTest::keyClick(window(), Qt::Key_Return);
  }

  QString fieldText(const char* name) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
  }

  // A field's message; "?" when the field is missing, so that a lost field
  // never reads as one without a message.
  QString errorOf(const char* name) {
    QQuickItem* item = itemNamed(screen(), QString::fromLatin1(name));
    return item ? item->property("errorText").toString() : QStringLiteral("?");
  }

  // How many rows a list view shows; 0 while it is missing or hidden.
  static int visibleCount(QQuickItem* view) {
    return view && view->isVisible() ? view->property("count").toInt() : 0;
  }

  // The first row of a view's model whose `role` reads `value`, or -1.
  static int rowWhere(QQuickItem* view, const char* role, const QString& value) {
    auto* model = view ? view->property("model").value<QAbstractItemModel*>() : nullptr;
    if (!model) return -1;
    const int key = model->roleNames().key(role);
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row, 0).data(key).toString() == value) return row;
    return -1;
  }

  // The item named `name` inside the delegate of `row`; null while the view
  // has made no delegate for it.
  static QQuickItem* delegateItem(QQuickItem* view, int row, const QString& name) {
    if (!view || row < 0) return nullptr;
    QQuickItem* delegate = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate),
                              Q_ARG(int, row));
    return itemNamed(delegate, name);
  }

  // Whether the item with the keyboard focus is, or lies in, the item of
  // that name.
  bool focusIsIn(const QString& name) {
    for (QQuickItem* item = window()->activeFocusItem(); item; item = item->parentItem())
      if (item->objectName() == name) return true;
    return false;
  }

  // Sends one step of a keyboard walk: "type:…" types the text, "tabTo:…"
  // presses Tab until the item of that name has the focus, "wait" lets a
  // dialog finish opening, anything else is a key sequence in its portable
  // form ("Ctrl+1", "Tab", "Esc").
  void press(const QString& step) {
    waitIdle();
    if (step.startsWith(QStringLiteral("tabTo:"))) {
      const QString name = step.mid(6);
      for (int presses = 0; presses < 60 && !focusIsIn(name); ++presses) QTest::keyClick(window(), Qt::Key_Tab);
      QVERIFY2(focusIsIn(name), qPrintable(QStringLiteral("Tab never reaches ") + name));
      return;
    }
    if (step.startsWith(QStringLiteral("type:"))) {
      typeText(window(), step.mid(5));
      return;
    }
    if (step == QStringLiteral("wait")) {
      QTest::qWait(300);
      return;
    }
    const QKeySequence sequence = QKeySequence::fromString(step, QKeySequence::PortableText);
    QVERIFY2(sequence.count() == 1, qPrintable(step));
    QTest::keyClick(window(), sequence[0].key(), sequence[0].keyboardModifiers());
    // A closing dialog still holds the window's keys until it has faded out.
    QTest::qWait(sequence[0].key() == Qt::Key_Escape ? 400 : 50);
  }

  // Whether the dialog (a popup, not an item) of that name is open, or
  // with `property` "visible", still on screen (closing included).
  bool dialogOpen(const char* name, const char* property = "opened") {
    const QString wanted = QString::fromLatin1(name);
    QList<QObject*> found = window()->findChildren<QObject*>(wanted);
    found += window()->contentItem()->findChildren<QObject*>(wanted);
    for (QObject* popup : found)
      if (popup->property(property).toBool()) return true;
    return false;
  }

  // The steps of a walk, one after the other, as a user types them.
  void walk(const QStringList& steps) {
    for (const QString& step : steps) {
      press(step);
      if (QTest::currentTestFailed()) return;
    }
    waitIdle();
  }

  // Saves the window to the folder named by ORNAVEL_SCREENS_DIR, when set.
  void picture(const char* name) {
    const QString folder = qEnvironmentVariable("ORNAVEL_SCREENS_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(300);  // a dialog's opening transition
    QVERIFY(window()->grabWindow().save(folder + QStringLiteral("/") + QString::fromLatin1(name) +
                                        QStringLiteral(".png")));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<FaultySession> session_;
};

}  // namespace window_test
