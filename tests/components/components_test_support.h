#pragma once
// What the component tests share: one palette over a theme controller with a
// temporary settings file, registered under "Ornavel" as the shell does, a
// QML engine that finds the module, a host window in the application's
// look, and a watch on QML warnings.

#include <QApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "theme_controller.h"
#include "theme_palette.h"

namespace components_test {

// QML warnings and errors seen while it lives (the innermost of nested
// watches sees them); they still reach the log.
class WarningWatch {
 public:
  WarningWatch() : m_outer(current()) {
    current() = this;
    if (!m_outer) original() = qInstallMessageHandler(&WarningWatch::handle);
  }
  ~WarningWatch() {
    current() = m_outer;
    if (!m_outer) qInstallMessageHandler(original());
  }
  WarningWatch(const WarningWatch&) = delete;
  WarningWatch& operator=(const WarningWatch&) = delete;

  const QStringList& messages() const { return m_messages; }
  QString text() const { return m_messages.join(QLatin1Char('\n')); }

 private:
  static WarningWatch*& current() {
    static WarningWatch* watch = nullptr;
    return watch;
  }
  static QtMessageHandler& original() {
    static QtMessageHandler handler = nullptr;
    return handler;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && current()) current()->m_messages.append(message);
    if (original()) original()(type, context, message);
  }
  WarningWatch* m_outer;
  QStringList m_messages;
};

// One per process, made in main() after the application and gone before it:
// the QML singletons of the shell are registered once.
class Fixture {
 public:
  Fixture() {
    m_controller =
        std::make_unique<ThemeController>(m_dir.filePath(QStringLiteral("settings.ini")));
    m_controller->setSystemDarkProvider([] { return false; });
    m_palette = std::make_unique<ThemePalette>(m_controller.get());
    m_palette->setAnimationEnabled(false);
    qmlRegisterSingletonInstance("Ornavel", 1, 0, "Theme", m_palette.get());
    qmlRegisterSingletonInstance("Ornavel", 1, 0, "ThemeController", m_controller.get());
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    current() = this;
  }
  ~Fixture() {
    m_window.reset();
    m_engine.reset();
    current() = nullptr;
  }
  static Fixture& instance() { return *current(); }

  ThemeController& controller() { return *m_controller; }
  ThemePalette& palette() { return *m_palette; }
  QQmlEngine& engine() { return *m_engine; }

  void setDark(bool dark) {
    m_controller->showMode(dark ? ThemeController::Mode::Dark : ThemeController::Mode::Light);
  }

  // A window in the application's look (Material, colours from Theme) with
  // the item made from `qml` inside it; the item is the window's `content`.
  QQuickWindow* show(const QByteArray& qml, QObject** content = nullptr) {
    m_window.reset();
    QQmlComponent host(m_engine.get());
    host.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import QtQuick.Controls.Material
      import Ornavel
      ApplicationWindow {
          width: 800; height: 600; visible: true
          color: Theme.background
          font.capitalization: Font.MixedCase
          Material.theme: Theme.dark ? Material.Dark : Material.Light
          Material.primary: Theme.primary
          Material.accent: Theme.primary
          Material.background: Theme.background
          Material.foreground: Theme.onSurface
      })",
                 QUrl(QStringLiteral("qrc:/test/Host.qml")));
    QObject* window = host.create();
    if (!window) {
      qWarning().noquote() << host.errorString();
      return nullptr;
    }
    m_window.reset(qobject_cast<QQuickWindow*>(window));
    QObject* item = create(qml, m_window->contentItem());
    if (content) *content = item;
    if (!QTest::qWaitForWindowExposed(m_window.get())) return nullptr;
    m_window->requestActivate();
    if (!QTest::qWaitForWindowActive(m_window.get())) return nullptr;
    return m_window.get();
  }

  // An object made from `qml` (which may name Ornavel.Components types
  // without importing them), child of `parent`.
  QObject* create(const QByteArray& qml, QQuickItem* parent) {
    QQmlComponent component(m_engine.get());
    component.setData(kImports + qml, QUrl(QStringLiteral("qrc:/test/Content.qml")));
    QObject* object = component.beginCreate(m_engine->rootContext());
    if (!object) {
      qWarning().noquote() << component.errorString();
      return nullptr;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
      item->setParentItem(parent);
      item->setParent(parent);
    } else {
      object->setParent(parent);
    }
    component.completeCreate();
    return object;
  }

  QQuickWindow* window() { return m_window.get(); }

  static constexpr const char* kImports =
      "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\n"
      "import Ornavel\nimport Ornavel.Components\n";

 private:
  static Fixture*& current() {
    static Fixture* fixture = nullptr;
    return fixture;
  }

  QTemporaryDir m_dir;
  std::unique_ptr<ThemeController> m_controller;
  std::unique_ptr<ThemePalette> m_palette;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QQuickWindow> m_window;
};

// Screen centre of an item, in window coordinates.
inline QPoint centreOf(QQuickItem* item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Items are found through the visual tree: popups, delegates and the window
// overlay are not QObject children of what declares them.
inline void collectItems(QQuickItem* root, const std::function<bool(QQuickItem*)>& match,
                         QList<QQuickItem*>& found) {
  if (!root) return;
  if (match(root)) found.append(root);
  for (QQuickItem* child : root->childItems()) collectItems(child, match, found);
}

inline QList<QQuickItem*> itemsWhere(QQuickWindow* window,
                                     const std::function<bool(QQuickItem*)>& match) {
  QList<QQuickItem*> found;
  collectItems(window->contentItem(), match, found);
  return found;
}

// The one visible item of that objectName in the window, or null.
inline QQuickItem* findItem(QQuickWindow* window, const QString& objectName) {
  const QList<QQuickItem*> found = itemsWhere(window, [&](QQuickItem* item) {
    return item->objectName() == objectName && item->isVisible();
  });
  return found.size() == 1 ? found.first() : nullptr;
}

inline void click(QQuickWindow* window, QQuickItem* item) {
  QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
}

// Software rendering, the Material style and the French locale, as in the
// application.
inline void prepareApplication() {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

}  // namespace components_test

// A QApplication, as in the application: the kit's charts (Qt Charts) draw
// through the widgets' graphics scene.
#define COMPONENTS_TEST_MAIN(TestClass)     \
  int main(int argc, char* argv[]) {        \
    components_test::prepareApplication();  \
    QApplication app(argc, argv);           \
    components_test::Fixture fixture;       \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
