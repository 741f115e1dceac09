// The root application object: its debug lines and their order, the first
// screen, lifecycle changes that change nothing else, and a theme switch that
// keeps the navigation stack.

#include "main_application_widget.h"
#include "route_table.h"
#include "theme_controller.h"
#include "theme_palette.h"

#include "vessa_service.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "wait_for_task.h"

namespace {

QStringList g_lines;
QtMessageHandler g_previous = nullptr;

// Keeps the root's own lines (and the data service's closing line); passes
// everything else on.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg
        && (message.startsWith(u"MainApplicationWidget")
            || message.startsWith(u"Changement de l'état")
            || message.startsWith(u"Toutes les boîtes"))) {
        g_lines << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

QString line(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString stateLine(const char *state)
{
    return line(MainApplicationWidget::kLifecyclePrefix) + QLatin1String(state);
}

QQuickItem *stackOf(MainApplicationWidget &root)
{
    return root.window()->findChild<QQuickItem *>(QStringLiteral("screenStack"));
}

QQuickItem *currentScreen(MainApplicationWidget &root)
{
    return qvariant_cast<QQuickItem *>(stackOf(root)->property("currentItem"));
}

int depth(MainApplicationWidget &root)
{
    return stackOf(root)->property("depth").toInt();
}

void pushPlaceholder(MainApplicationWidget &root)
{
    QVariant pushed;
    const QVariant url = RouteTable::placeholderUrl();
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), QStringLiteral("Détail"));
    QMetaObject::invokeMethod(root.window(), "pushScreen", Q_RETURN_ARG(QVariant, pushed),
                              Q_ARG(QVariant, url), Q_ARG(QVariant, QVariant(properties)));
}

} // namespace

class TestRootLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void lifecycleText_data();
    void lifecycleText();
    void debugLinesInOrder();
    void endBeforeTheDataIsOpened();
    void firstScreenWhateverTheStoredTheme_data();
    void firstScreenWhateverTheStoredTheme();
    void lifecycleChangesOnlyWriteALine();
    void themeSwitchKeepsTheStack();

private:
    AppOptions options(const QByteArray &storedSettings = {}, bool plainFirstScreen = true);
    void settle(MainApplicationWidget &root);
    void finish(MainApplicationWidget &root);

    QTemporaryDir m_dataDir; // one folder: the storage engine is one per process
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRootLifecycle::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    g_previous = qInstallMessageHandler(capture);
}

void TestRootLifecycle::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

void TestRootLifecycle::init()
{
    g_lines.clear();
    m_dir = std::make_unique<QTemporaryDir>();
}

AppOptions TestRootLifecycle::options(const QByteArray &storedSettings, bool plainFirstScreen)
{
    AppOptions options;
    options.dataDir = m_dataDir.path();
    options.settingsFile = m_dir->filePath(QStringLiteral("settings.ini"));
    if (!storedSettings.isEmpty()) {
        QFile file(options.settingsFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(storedSettings);
    }
    if (plainFirstScreen)
        options.firstScreen = MainApplicationWidget::emptyScreenUrl();
    return options;
}

// Waits until the window is on screen and the platform has settled.
void TestRootLifecycle::settle(MainApplicationWidget &root)
{
    QVERIFY(root.window());
    QTRY_VERIFY(root.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(root.window()));
    QTest::qWait(50);
}

// Ends the root the way the entry point does, data service included.
void TestRootLifecycle::finish(MainApplicationWidget &root)
{
    root.dispose();
    QVERIFY(root.waitUntilClosed(10000));
}

void TestRootLifecycle::lifecycleText_data()
{
    QTest::addColumn<Qt::ApplicationState>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("active") << Qt::ApplicationActive << "resumed";
    QTest::newRow("inactive") << Qt::ApplicationInactive << "inactive";
    QTest::newRow("hidden") << Qt::ApplicationHidden << "hidden";
    QTest::newRow("suspended") << Qt::ApplicationSuspended << "paused";
}

void TestRootLifecycle::lifecycleText()
{
    QFETCH(Qt::ApplicationState, state);
    QFETCH(QString, text);
    QCOMPARE(MainApplicationWidget::lifecycleStateText(state), text);
}

void TestRootLifecycle::debugLinesInOrder()
{
    {
        MainApplicationWidget root(options());
        QVERIFY(g_lines.isEmpty()); // creating the state writes nothing
        root.start();
        root.build();
        settle(root);
        // Open the boxes, as the splash screen does, so that closing them
        // is part of the sequence.
        ornavel::waitForTask(root.dataService()->init());
        // The platform may report its own changes while the window shows:
        // keep only what follows.
        const QStringList atStart = g_lines.mid(0, 2);
        g_lines = atStart;

        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        finish(root);
        // After the end, the root no longer observes the lifecycle.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    }

    QStringList expected{
        line(MainApplicationWidget::kInitStateLine),
        line(MainApplicationWidget::kBuildLine),
        stateLine("inactive"),
        stateLine("hidden"),
        stateLine("resumed"),
        line(MainApplicationWidget::kDisposeLine),
    };
    expected << QStringLiteral("Toutes les boîtes Vessa fermées.");
    QCOMPARE(g_lines, expected);
}

// The window may go before the splash screen has opened anything: the end
// still runs in full and closes nothing twice.
void TestRootLifecycle::endBeforeTheDataIsOpened()
{
    {
        MainApplicationWidget root(options());
        root.start();
        root.build();
        finish(root);
        QVERIFY(root.themeController()->isClosed());
    }
    QVERIFY(g_lines.size() >= 3);
    QCOMPARE(g_lines.at(0), line(MainApplicationWidget::kInitStateLine));
    QCOMPARE(g_lines.at(1), line(MainApplicationWidget::kBuildLine));
    QCOMPARE(g_lines.last(), QStringLiteral("Toutes les boîtes Vessa fermées."));
    QCOMPARE(g_lines.at(g_lines.size() - 2), line(MainApplicationWidget::kDisposeLine));
}

void TestRootLifecycle::firstScreenWhateverTheStoredTheme_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("nothing stored") << QByteArray();
    QTest::newRow("light") << QByteArray("[General]\ntheme=1\n");
    QTest::newRow("dark") << QByteArray("[General]\ntheme=2\n");
    QTest::newRow("invalid") << QByteArray("[General]\ntheme=banana\n");
}

void TestRootLifecycle::firstScreenWhateverTheStoredTheme()
{
    QFETCH(QByteArray, stored);
    MainApplicationWidget root(options(stored, false));
    const QUrl expected = RouteTable::find(QStringLiteral("splash"))->url();
    QCOMPARE(root.firstScreenUrl(), expected);

    root.start();
    root.build();
    QVERIFY(root.window());
    QCOMPARE(root.window()->title(), QStringLiteral("ornavel"));
    QCOMPARE(depth(root), 1);
    // QML names the type of a file after the file.
    const QString typeName = QFileInfo(expected.path()).baseName();
    QVERIFY2(QString::fromLatin1(currentScreen(root)->metaObject()->className()).startsWith(typeName),
             currentScreen(root)->metaObject()->className());
    settle(root);
    // The splash screen opens the boxes; let it finish before the end.
    QTRY_VERIFY_WITH_TIMEOUT(root.dataService()->isReady(), 20000);
    finish(root);
}

void TestRootLifecycle::lifecycleChangesOnlyWriteALine()
{
    MainApplicationWidget root(options("[General]\ntheme=2\n"));
    root.start();
    root.build();
    settle(root);
    pushPlaceholder(root);
    QTRY_COMPARE(depth(root), 2);
    QQuickItem *screen = currentScreen(root);
    const auto mode = root.themeController()->mode();
    const int linesBefore = g_lines.size();

    for (auto state : {Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationActive})
        emit qGuiApp->applicationStateChanged(state);
    QTest::qWait(50);

    QCOMPARE(g_lines.size(), linesBefore + 3);
    QCOMPARE(depth(root), 2);
    QCOMPARE(currentScreen(root), screen);
    QCOMPARE(root.themeController()->mode(), mode);
    QVERIFY(root.window()->isVisible());
    finish(root);
    QVERIFY(root.themeController()->isClosed());
}

void TestRootLifecycle::themeSwitchKeepsTheStack()
{
    MainApplicationWidget root(options("[General]\ntheme=1\n"));
    root.start();
    root.build();
    settle(root);
    QCoro::waitFor(root.themeController()->loadTheme());
    QTRY_VERIFY(!root.themePalette()->animating());
    QCOMPARE(root.window()->color(), root.themePalette()->background());
    const QColor lightBackground = root.window()->color();

    pushPlaceholder(root);
    QTRY_COMPARE(depth(root), 2);
    QQuickItem *screen = currentScreen(root);

    QCoro::waitFor(root.themeController()->toggleTheme());
    QCOMPARE(root.themeController()->mode(), ThemeController::Mode::Dark);
    // The window's colours follow the theme over the animation.
    QVERIFY(root.themePalette()->animating());
    QTRY_VERIFY_WITH_TIMEOUT(!root.themePalette()->animating(), 5000);
    QVERIFY(root.window()->color() != lightBackground);
    QCOMPARE(root.window()->color(), root.themePalette()->background());
    QVERIFY(root.window()->color().lightness() < 64);

    QCOMPARE(depth(root), 2);
    QCOMPARE(currentScreen(root), screen);
    finish(root);
}

int main(int argc, char *argv[])
{
    // No GL needed: Qt Quick draws with its software renderer here.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QApplication app(argc, argv);
    TestRootLifecycle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_root_lifecycle.moc"
