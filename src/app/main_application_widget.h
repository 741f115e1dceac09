#pragma once
// The root of the application. It owns the two long-lived services, the data
// service and the theme controller, hands them to every screen as QML
// singletons, builds the window (title, themes, locale, first screen) and
// traces its own life on the debug console.
//
// Life: constructed (services exist, the data service is not initialised)
// -> start() -> build() -> running -> dispose().

#include "app_options.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppStartup;
class AutoBackup;
class BackupChannel;
class QQmlApplicationEngine;
class RouteTable;
class ThemeController;
class ThemePalette;
class VessaService;
namespace vessa {
class VessaImpl;
}

class MainApplicationWidget : public QObject
{
    Q_OBJECT

public:
    // The lines the root writes to the debug console.
    static constexpr const char *kInitStateLine = "MainApplicationWidget initState appelé.";
    static constexpr const char *kBuildLine =
        "MainApplicationWidget build appelé. Lance SplashScreen comme home.";
    static constexpr const char *kLifecyclePrefix = "Changement de l'état de l'application : ";
    static constexpr const char *kDisposeLine =
        "MainApplicationWidget dispose appelé. Fermeture de l'application...";

    explicit MainApplicationWidget(const AppOptions &options, QObject *parent = nullptr);
    // The same over an engine of the caller's (tests give one whose file
    // system fails on demand); the engine outlives the root.
    MainApplicationWidget(const AppOptions &options, vessa::VessaImpl &engine, QObject *parent = nullptr);
    ~MainApplicationWidget() override;

    // Writes the start line and starts observing the application's lifecycle.
    void start();
    // Writes the build line, hands the services to QML and loads the window;
    // the window is shown and focused once it is ready.
    void build();
    // Stops observing, writes the dispose line, starts closing the data
    // service without waiting for it, and closes the theme controller.
    void dispose();
    // Completes once the closing started by dispose() has finished.
    bool isClosingDone() const { return m_closingDone; }
    // Runs the event loop until the data service has closed (or the time,
    // when given, is up). The close always ends: its writes succeed or fail.
    bool waitUntilClosed(std::optional<int> timeoutMs = std::nullopt);

    ThemeController *themeController() const { return m_themeController.get(); }
    ThemePalette *themePalette() const { return m_themePalette.get(); }
    VessaService *dataService() const { return m_dataService.get(); }
    AppStartup *startup() const { return m_startup.get(); }
    RouteTable *routes() const { return m_routes.get(); }
    AutoBackup *autoBackup() const { return m_autoBackup.get(); }
    // The daily backup's checks: the first a minute after this call, then
    // hourly. Not in screenshot runs nor tests, which never call it.
    void startAutomaticBackups();
    // Serves the command line's backups once this copy holds the register
    // (not in screenshot runs nor tests, which never call it).
    void startBackupChannel();
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    QQuickWindow *window() const { return m_window; }
    const AppOptions &options() const { return m_options; }

    // The first screen: the one the options name, else the splash screen.
    QUrl firstScreenUrl() const;
    static QUrl emptyScreenUrl();
    static QUrl qmlUrl(const QString &pathInModule);

    // The text form of a lifecycle state in the debug line.
    static QString lifecycleStateText(Qt::ApplicationState state);

signals:
    // The window exists (it may not be shown yet).
    void windowCreated(QQuickWindow *window);
    void closingFinished();

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void exposeToQml();
    void showWhenReady(QQuickWindow *window);
    QCoro::Task<void> closeDataService();

    static MainApplicationWidget *s_current;

    AppOptions m_options;
    std::unique_ptr<ThemeController> m_themeController;
    std::unique_ptr<ThemePalette> m_themePalette;
    std::unique_ptr<VessaService> m_dataService;
    std::unique_ptr<AppStartup> m_startup;
    std::unique_ptr<RouteTable> m_routes;
    std::unique_ptr<AutoBackup> m_autoBackup;
    std::unique_ptr<BackupChannel> m_backupChannel;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_lifecycleObserver;
    bool m_disposed = false;
    bool m_closingDone = false;
};
