#include "main_application_widget.h"

#include "app_startup.h"
#include "auto_backup.h"
#include "backup_channel.h"
#include "localisation.h"
#include "message_queue.h"
#include "maintenance_preference.h"
#include "qml_plugins.h"
#include "key_contract.h"
#include "route_table.h"
#include "theme_controller.h"
#include "team_secrets.h"
#include "team_server_url.h"
#include "team_settings.h"
#include "team_storage.h"
#include "theme_palette.h"
#include "vessa_service.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#include <qcoro/qcorosignal.h>
namespace {

QCoro::Task<std::optional<QString>> keychainPassword(QString key)
{
    SystemKeychain keychain;
    co_return co_await keychain.read(std::move(key));
}

// The shared storage this session works on: the server of --server, else
// the team mode of the settings when it is on; null: this workstation's
// files. A screenshot run never works on a shared register.
std::unique_ptr<RegisterStorage> teamStorage(const AppOptions &options)
{
    std::optional<PgConnectionSettings> server;
    if (!options.server.isEmpty()) {
        QString error;
        server = teamServerFromUrl(options.server, &error);
    } else if (!options.screenshots()) {
        const TeamModePreference preference = TeamModePreference::load(options.settingsFile);
        if (preference.enabled)
            server = preference.connection();
    }
    if (!server)
        return nullptr;
    auto storage = std::make_unique<TeamStorage>(*server);
    const QString key = teamSecretKey(server->user, server->host, server->port, server->database);
    storage->setPasswordSource([key] { return keychainPassword(key); });
    return storage;
}

constexpr const char *kModuleUri = "Ornavel";

// QML must never delete what the root owns.
QObject *borrowed(QObject *service)
{
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

} // namespace

MainApplicationWidget::MainApplicationWidget(const AppOptions &options, QObject *parent)
    : MainApplicationWidget(options, vessa::Vessa(), parent)
{
}

MainApplicationWidget::MainApplicationWidget(const AppOptions &options, vessa::VessaImpl &engine, QObject *parent)
    : QObject(parent), m_options(options)
{
    // The root's state: both services are created here, before the first
    // build, and never replaced.
    m_themeController = options.settingsFile.isEmpty()
        ? std::make_unique<ThemeController>()
        : std::make_unique<ThemeController>(options.settingsFile);
    m_themePalette = std::make_unique<ThemePalette>(m_themeController.get());
    // The data service: not initialised here; the start-up steps do it.
    // An empty data folder means the user's documents folder.
    if (auto shared = teamStorage(options))
        m_dataService = std::make_unique<VessaService>(engine, std::move(shared));
    else
        m_dataService = std::make_unique<VessaService>(engine, options.dataDir);
    m_dataService->setMaintenanceRule(maintenance_preference::load(options.settingsFile));
    m_startup = std::make_unique<AppStartup>(*m_dataService, *m_themeController);
    m_routes = std::make_unique<RouteTable>();
    m_autoBackup = std::make_unique<AutoBackup>(*m_dataService, options.settingsFile);
}

void MainApplicationWidget::startAutomaticBackups()
{
    connect(m_autoBackup.get(), &AutoBackup::failed, this, [this](const QString &message) {
        if (MessageQueue *queue = m_engine ? MessageQueue::forEngine(m_engine.get()) : nullptr)
            queue->show(message);
    });
    m_autoBackup->start(std::chrono::minutes(1));
}

void MainApplicationWidget::startBackupChannel()
{
    // Only once the register is open here: this copy then holds the
    // folder's lock, and no other copy may answer for it.
    auto listenWhenReady = [this] {
        if (m_backupChannel || !m_dataService->isReady())
            return;
        // In team mode this workstation holds no register folder to answer for.
        if (m_dataService->sharedStorage())
            return;
        m_backupChannel = std::make_unique<BackupChannel>(*m_dataService);
        m_backupChannel->listen(m_dataService->dataFolder());
    };
    connect(m_dataService.get(), &VessaService::readyChanged, this, listenWhenReady);
    listenWhenReady();
}

MainApplicationWidget *MainApplicationWidget::s_current = nullptr;

MainApplicationWidget::~MainApplicationWidget()
{
    if (!m_disposed)
        dispose();
    // The window goes before the services its bindings read.
    m_engine.reset();
    if (s_current == this)
        s_current = nullptr;
}

void MainApplicationWidget::start()
{
    qDebug().noquote() << QString::fromUtf8(kInitStateLine);
    m_lifecycleObserver = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                  &MainApplicationWidget::onApplicationStateChanged);
}

void MainApplicationWidget::build()
{
    qDebug().noquote() << QString::fromUtf8(kBuildLine);
    exposeToQml();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->setUiLanguage(localisation::supportedLocales().first().name());
    m_engine->setInitialProperties({{QStringLiteral("firstScreen"), firstScreenUrl()}});
    connect(m_engine.get(), &QQmlApplicationEngine::objectCreated, this,
            [this](QObject *object, const QUrl &) {
                auto window = qobject_cast<QQuickWindow *>(object);
                if (!window)
                    return;
                m_window = window;
                emit windowCreated(window);
                showWhenReady(window);
            });
    m_engine->load(qmlUrl(QStringLiteral("Main.qml")));
    if (!m_window)
        qCritical() << "The main window could not be created.";
}

void MainApplicationWidget::exposeToQml()
{
    // Screens obtain the services by name; the root keeps ownership. The
    // types are registered once per process and hand out the services of the
    // root alive when an engine first asks.
    s_current = this;
    qml_plugins::importAll();
    static const bool registered = [] {
        qmlRegisterSingletonType<ThemeController>(kModuleUri, 1, 0, "ThemeController",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->themeController()); });
        qmlRegisterSingletonType<ThemePalette>(kModuleUri, 1, 0, "Theme",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->themePalette()); });
        qmlRegisterSingletonType<VessaService>(kModuleUri, 1, 0, "VessaService",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->dataService()); });
        qmlRegisterSingletonType<AppStartup>(kModuleUri, 1, 0, "Startup",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->startup()); });
        qmlRegisterSingletonType<RouteTable>(kModuleUri, 1, 0, "Routes",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->routes()); });
        qmlRegisterSingletonType<AutoBackup>(kModuleUri, 1, 0, "AutoBackup",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return borrowed(s_current->autoBackup()); });
        // A table without state: each engine gets its own copy.
        qmlRegisterSingletonType<KeyContract>(kModuleUri, 1, 0, "KeyContract",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new KeyContract; });
        return true;
    }();
    Q_UNUSED(registered);
    VessaService::setQmlInstance(m_dataService.get());
}

void MainApplicationWidget::showWhenReady(QQuickWindow *window)
{
    // Shown once the event loop runs, then given the focus; the window keeps
    // the size and place the platform gives it.
    QTimer::singleShot(0, window, [window] {
        window->show();
        window->requestActivate();
    });
}

void MainApplicationWidget::onApplicationStateChanged(Qt::ApplicationState state)
{
    qDebug().noquote() << QString::fromUtf8(kLifecyclePrefix) + lifecycleStateText(state);
}

QString MainApplicationWidget::lifecycleStateText(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return QStringLiteral("resumed");
    case Qt::ApplicationInactive: return QStringLiteral("inactive");
    case Qt::ApplicationHidden: return QStringLiteral("hidden");
    case Qt::ApplicationSuspended: return QStringLiteral("paused");
    }
    return QStringLiteral("inconnu");
}

void MainApplicationWidget::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(m_lifecycleObserver);
    qDebug().noquote() << QString::fromUtf8(kDisposeLine);
    // Not awaited: the root's end returns while the boxes close.
    closeDataService();
    m_themeController->close();
}

QCoro::Task<void> MainApplicationWidget::closeDataService()
{
    QPointer<MainApplicationWidget> self(this);
    m_autoBackup->stop();
    try {
        // A daily backup under way ends first: its file is complete, and the
        // boxes it copies are not closed under it.
        if (m_autoBackup->running())
            co_await qCoro(m_autoBackup.get(), &AutoBackup::runningChanged);
        if (!self)
            co_return;
        co_await m_dataService->close();
    } catch (const std::exception &e) {
        qWarning() << "Closing the data failed:" << e.what();
    } catch (...) {
        qWarning() << "Closing the data failed with an unknown error.";
    }
    if (!self)
        co_return;
    m_closingDone = true;
    emit closingFinished();
}

bool MainApplicationWidget::waitUntilClosed(std::optional<int> timeoutMs)
{
    if (m_closingDone)
        return true;
    QEventLoop loop;
    connect(this, &MainApplicationWidget::closingFinished, &loop, &QEventLoop::quit);
    if (timeoutMs)
        QTimer::singleShot(*timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return m_closingDone;
}

QUrl MainApplicationWidget::qmlUrl(const QString &pathInModule)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Ornavel/") + pathInModule);
}

QUrl MainApplicationWidget::firstScreenUrl() const
{
    if (!m_options.firstScreen.isEmpty())
        return m_options.firstScreen;
    return RouteTable::find(QStringLiteral("splash"))->url();
}

QUrl MainApplicationWidget::emptyScreenUrl()
{
    return qmlUrl(QStringLiteral("EmptyScreen.qml"));
}
