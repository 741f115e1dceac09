// The route table against the screens it names: every built screen loads
// and opens with its parameters in the real window (a broken screen fails
// here, loudly, instead of hiding behind the placeholder page), screens not
// built yet open the placeholder with their title, and the dashboard's cards
// are the table's areas in order.

#include "main_application_widget.h"
#include "route_table.h"
#include "vessa_service.h"
#include "wait_for_task.h"
#include "window_test_support.h"

#include <QApplication>
#include <QDirIterator>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Warnings from the application's QML files (a binding that throws, a name
// that does not resolve) while a screen opens: each one is a broken screen.
QStringList g_qmlWarnings;
QtMessageHandler g_previous = nullptr;

void collectQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("qrc:/qt/qml/Ornavel/")))
        g_qmlWarnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TestRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyQmlFileCompiles_data();
    void everyQmlFileCompiles();
    void everyBuiltScreenLoads_data();
    void everyBuiltScreenLoads();
    void screensNotBuiltOpenThePlaceholder();
    void dashboardAreasInOrder();
    void unknownNameGivesNoAddress();

private:
    QQuickItem *show(const QUrl &url, const QVariantMap &properties);

    QTemporaryDir m_dir;
    std::unique_ptr<MainApplicationWidget> m_root;
};

void TestRoutes::initTestCase()
{
    g_previous = qInstallMessageHandler(collectQmlWarnings);
    m_root = window_test::openWindow(m_dir.path());
    QVERIFY(m_root->window() && m_root->window()->isExposed());
    // Screens read the demo register.
    ornavel::waitForTask(m_root->dataService()->init());
}

void TestRoutes::cleanupTestCase()
{
    if (!m_root)
        return;
    m_root->dispose();
    QVERIFY(m_root->waitUntilClosed(10000));
    m_root.reset();
}

QQuickItem *TestRoutes::show(const QUrl &url, const QVariantMap &properties)
{
    QVariant shown;
    QMetaObject::invokeMethod(m_root->window(), "showOnly", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, url), Q_ARG(QVariant, QVariant(properties)));
    return qvariant_cast<QQuickItem *>(shown);
}

void TestRoutes::everyQmlFileCompiles_data()
{
    // Every file of every module of the application, the pieces screens are
    // made of included: a broken one fails here by name.
    QTest::addColumn<QUrl>("url");
    QDirIterator files(QStringLiteral(":/qt/qml/Ornavel"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QTest::newRow(qPrintable(path.mid(QStringLiteral(":/qt/qml/").size())))
            << QUrl(QStringLiteral("qrc") + path);
    }
}

void TestRoutes::everyQmlFileCompiles()
{
    QFETCH(QUrl, url);
    QQmlComponent component(m_root->engine(), url);
    QTRY_VERIFY(!component.isLoading());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

void TestRoutes::everyBuiltScreenLoads_data()
{
    QTest::addColumn<QString>("name");
    for (const Route &route : RouteTable::routes())
        if (route.built())
            QTest::newRow(qPrintable(route.name)) << route.name;
}

void TestRoutes::everyBuiltScreenLoads()
{
    QFETCH(QString, name);
    const Route *route = RouteTable::find(name);
    QVERIFY(route);

    QQmlComponent component(m_root->engine(), route->url());
    QTRY_VERIFY(!component.isLoading());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));

    // Each parameter gets a value the demo register has.
    QVariantMap properties;
    for (const QString &parameter : route->parameters)
        properties.insert(parameter, QStringLiteral("EQ001"));
    if (name == QLatin1String("splash"))
        properties.insert(QStringLiteral("runStartup"), false);
    g_qmlWarnings.clear();
    QQuickItem *screen = show(route->url(), properties);
    QVERIFY2(screen, qPrintable(route->url().toString()));
    QVERIFY(!screen->property("title").isNull());
    QTest::qWait(50); // deferred bindings and the first frame
    QVERIFY2(g_qmlWarnings.isEmpty(), qPrintable(g_qmlWarnings.join(QLatin1Char('\n'))));
}

void TestRoutes::screensNotBuiltOpenThePlaceholder()
{
    RouteTable &routes = *m_root->routes();
    for (const Route &route : RouteTable::routes()) {
        if (route.built())
            continue;
        QCOMPARE(routes.url(route.name), RouteTable::placeholderUrl());
        QQuickItem *screen = show(routes.url(route.name), routes.properties(route.name));
        QVERIFY(screen);
        QCOMPARE(screen->property("title").toString(), route.title);
    }
}

void TestRoutes::dashboardAreasInOrder()
{
    QStringList titles;
    for (const QVariant &area : m_root->routes()->managementAreas())
        titles << area.toMap().value(QStringLiteral("title")).toString();
    QCOMPARE(titles, (QStringList{QStringLiteral("Gérer les Équipements"), QStringLiteral("Gérer les Interventions"),
                                  QStringLiteral("Gérer les Pannes"), QStringLiteral("Gérer les Collaborateurs"),
                                  QStringLiteral("Planning de Maintenance"), QStringLiteral("Kanban")}));
    QCOMPARE(m_root->routes()->shopArea().value(QStringLiteral("title")).toString(),
             QStringLiteral("Gérer les pièces détachées"));
}

void TestRoutes::unknownNameGivesNoAddress()
{
    QTest::ignoreMessage(QtWarningMsg, "RouteTable: no screen is named nowhere");
    QVERIFY(m_root->routes()->url(QStringLiteral("nowhere")).isEmpty());
    QVERIFY(!m_root->routes()->isBuilt(QStringLiteral("nowhere")));
}

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QApplication app(argc, argv);
    TestRoutes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_routes.moc"
