/*
 * Prints the milestones of the application's start and ends it after the last one. The constructor
 * hooks the data service and the window; from then on every swapped frame runs onFrameSwapped(),
 * which looks for the screen stack, then the splash screen's waiting phase, then the settled
 * dashboard.
 */
#include "startup_timing.h"

#include "main_application_widget.h"
#include "vessa_service.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

// The splash screen's controller: its phase and its own wait after the
// start-up steps (the logo fades, then the dashboard comes).
QObject *splashController(const QQuickWindow *window)
{
    const QObject *splash = window->findChild<QObject *>(QStringLiteral("splashScreen"));
    return splash ? splash->property("startupController").value<QObject *>() : nullptr;
}

// The phase is compared by its key's name through the meta-object, so the controller's header is
// not needed here; renaming the enum or the key would silently stop the match.
bool isWaiting(const QObject *controller)
{
    const QMetaObject *meta = controller->metaObject();
    const QMetaEnum phases = meta->enumerator(meta->indexOfEnumerator("Phase"));
    return controller->property("phase").toInt() == phases.keyToValue("Waiting");
}

} // namespace

StartupTiming::StartupTiming(MainApplicationWidget &root, QElapsedTimer sinceStart, QObject *parent)
    : QObject(parent), m_sinceStart(sinceStart)
{
    VessaService *data = root.dataService();
    connect(data, &VessaService::readyChanged, this, [this, data] {
        if (data->isReady())
            report("register open");
    });
    // The window may exist already or come later, so both cases are covered; watchWindow() ignores
    // a second call while the first window lives.
    connect(&root, &MainApplicationWidget::windowCreated, this, &StartupTiming::watchWindow);
    if (root.window())
        watchWindow(root.window());
}

void StartupTiming::watchWindow(QQuickWindow *window)
{
    if (m_window || !window)
        return;
    m_window = window;
    // Queued: with the threaded render loop the signal comes from the render
    // thread, and the dashboard is looked at on this one.
    connect(window, &QQuickWindow::frameSwapped, this, &StartupTiming::onFrameSwapped,
            Qt::QueuedConnection);
}

void StartupTiming::onFrameSwapped()
{
    // Queued calls can still arrive after the last report, before the event loop ends.
    if (m_done || !m_window)
        return;
    if (!m_stack) {
        m_stack = m_window->findChild<QQuickItem *>(QStringLiteral("screenStack"));
        if (!m_stack)
            return;
    }
    if (!m_stepsReported) {
        if (QObject *controller = splashController(m_window); controller && isWaiting(controller)) {
            m_stepsReported = true;
            // Kept for the last line, as the splash screen may be gone by then; 0 leaves the
            // bracket out.
            m_splashWaitMs = controller->property("leaveDelay").toInt();
            report("steps done");
        }
    }
    const auto *current = qvariant_cast<QQuickItem *>(m_stack->property("currentItem"));
    if (!current || current->objectName() != QLatin1String("dashboardScreen")
        || m_stack->property("busy").toBool()) {
        // A transition may end without another frame being asked for.
        if (current && current->objectName() == QLatin1String("dashboardScreen"))
            m_window->update();
        return;
    }
    m_done = true;
    report("dashboard drawn", m_splashWaitMs
                                  ? QStringLiteral(" (the splash screen waits %1 ms of it)").arg(m_splashWaitMs)
                                  : QString());
    // Exits from the event loop, after this slot has returned.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void StartupTiming::report(const char *what, const QString &detail)
{
    std::printf("startup: %s %lld ms%s\n", what, static_cast<long long>(m_sinceStart.elapsed()),
                qPrintable(detail));
    // Output to a pipe is buffered; flushing hands each line to the reader at once.
    std::fflush(stdout);
}
