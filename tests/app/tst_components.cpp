// Shared QML pieces inside the real window: the top bar's back button shows
// only when there is somewhere to go back to, and pops the stack it is in.

#include "main_application_widget.h"
#include "route_table.h"
#include "window_test_support.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Works the main window's screen stack from outside: it calls the window's QML functions to show
// and push screens, clicks the back buttons with simulated mouse events, and reads the stack's
// depth and current item to see the effect. The helpers look items up by object name, so those
// names in the QML are part of what the test relies on. One window is opened for the whole run and
// shared by the tests.
QQuickItem *stackOf(MainApplicationWidget &root)
{
    return root.window()->findChild<QQuickItem *>(QStringLiteral("screenStack"));
}

int depth(MainApplicationWidget &root)
{
    return stackOf(root)->property("depth").toInt();
}

// QML functions take and return QVariant, so each argument is wrapped and the new screen is
// unwrapped from the result; it is null if the call fails.
QQuickItem *push(MainApplicationWidget &root, const QString &title)
{
    QVariant pushed;
    const QVariant url = RouteTable::placeholderUrl();
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), title);
    QMetaObject::invokeMethod(root.window(), "pushScreen", Q_RETURN_ARG(QVariant, pushed),
                              Q_ARG(QVariant, url), Q_ARG(QVariant, QVariant(properties)));
    return qvariant_cast<QQuickItem *>(pushed);
}

// The search starts at the given screen, so each screen in the stack yields its own button.
QQuickItem *backButtonOf(QQuickItem *screen)
{
    return screen->findChild<QQuickItem *>(QStringLiteral("backButton"));
}

void click(QQuickWindow *window, QQuickItem *item)
{
    // Mouse events need window coordinates, so the item's centre is converted from its local ones.
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
}

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backButtonFollowsTheStack();

private:
    // Declared before m_root and so destroyed after it: the folder outlives the window that uses
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<MainApplicationWidget> m_root;
};

void TestComponents::initTestCase()
{
    m_root = window_test::openWindow(m_dir.path());
    // The window must be exposed before the simulated clicks; a failure here keeps the tests from
    // running.
    QVERIFY(m_root->window() && m_root->window()->isExposed());
}

void TestComponents::backButtonFollowsTheStack()
{
    MainApplicationWidget &root = *m_root;
    // A screen shown alone has no back button.
    QVariant shown;
    QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Accueil")}};
    QMetaObject::invokeMethod(root.window(), "showOnly", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, RouteTable::placeholderUrl()),
                              Q_ARG(QVariant, QVariant(properties)));
    auto home = qvariant_cast<QQuickItem *>(shown);
    QVERIFY(home);
    QVERIFY(!backButtonOf(home)->isVisible());

    QQuickItem *first = push(root, QStringLiteral("Équipements"));
    QQuickItem *second = push(root, QStringLiteral("Détail"));
    // Home plus the two pushed screens.
    QCOMPARE(depth(root), 3);
    QTRY_VERIFY(backButtonOf(second)->isVisible());

    click(root.window(), backButtonOf(second));
    QTRY_COMPARE(depth(root), 2);
    QCOMPARE(qvariant_cast<QQuickItem *>(stackOf(root)->property("currentItem")), first);

    // The stack takes no input while its pop transition runs.
    QTRY_VERIFY(!stackOf(root)->property("busy").toBool());
    QVERIFY(backButtonOf(first)->isVisible());
    click(root.window(), backButtonOf(first));
    QTRY_COMPARE(depth(root), 1);
    QVERIFY(!backButtonOf(home)->isVisible());
}

// Written out instead of a Qt Test macro because the graphics API and style must be chosen before
// any Quick window or control is created. The test object is declared after the application, so
// its window is destroyed first.
int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QApplication app(argc, argv);
    TestComponents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_components.moc"
