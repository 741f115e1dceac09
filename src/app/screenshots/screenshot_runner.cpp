#include "screenshot_runner.h"

#include "app_startup.h"
#include "main_application_widget.h"
#include "message_queue.h"
#include "screenshot_screens.h"
#include "theme_controller.h"
#include "theme_palette.h"
#include "user_message.h"
#include "vessa_service.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QDebug>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

using namespace std::chrono_literals;

ScreenshotRunner::ScreenshotRunner(MainApplicationWidget *root, QString outputDir, int settleMs,
                                   QObject *parent)
    : QObject(parent), m_root(root), m_outputDir(std::move(outputDir)), m_settleMs(settleMs)
{
}

void ScreenshotRunner::start()
{
    auto begin = [this](QQuickWindow *window) {
        QTimer::singleShot(0, this, [this, window] { run(window); });
    };
    if (m_root->window())
        begin(m_root->window());
    else
        connect(m_root, &MainApplicationWidget::windowCreated, this, begin, Qt::SingleShotConnection);
}

QCoro::Task<void> ScreenshotRunner::run(QQuickWindow *window)
{
    int failures = 0;
    try {
        if (!QDir().mkpath(m_outputDir))
            throw std::runtime_error("cannot create " + m_outputDir.toStdString());
        m_root->themePalette()->setAnimationEnabled(false);
        // Wherever the pointer rests, no control shows a hover state.
        QGuiApplication::styleHints()->setUseHoverEffects(false);
        // Polled rather than awaited as a signal: with the threaded render
        // loop, frame signals come from the render thread.
        for (int i = 0; i < 100 && !window->isExposed(); ++i)
            co_await QCoro::sleepFor(50ms);
        // Screens read the register: start as the splash screen would.
        if (!m_root->dataService()->isReady()) {
            if (const auto failure = co_await m_root->startup()->run())
                throw std::runtime_error("start-up failed during " + failure->step.description.toStdString()
                                         + ": " + ornavel::technicalText(failure->error).toStdString());
        }
        for (const ScreenshotScreen &screen : screenshotScreens())
            for (bool dark : {false, true})
                if (!co_await capture(window, screen, dark))
                    ++failures;
    } catch (const std::exception &e) {
        qCritical() << "screenshots:" << e.what();
        ++failures;
    }
    QCoreApplication::exit(failures == 0 ? 0 : 1);
}

QCoro::Task<bool> ScreenshotRunner::capture(QQuickWindow *window, const ScreenshotScreen &screen,
                                            bool dark)
{
    ScreenshotContext context{m_root, window, nullptr, dark, {}};
    m_root->themeController()->showMode(dark ? ThemeController::Mode::Dark : ThemeController::Mode::Light);
    if (screen.setup)
        co_await screen.setup(context);

    // Dialogs a previous picture opened live in the window's overlay, not in
    // the screen: close them, or they would cover every later picture.
    bool closed = false;
    for (QObject *object : window->contentItem()->findChildren<QObject *>())
        if (object->inherits("QQuickPopup") && object->property("modal").toBool()
            && object->property("visible").toBool())
            closed = QMetaObject::invokeMethod(object, "close") || closed;
    if (closed)
        co_await QCoro::sleepFor(250ms); // the closing transition

    QVariant shown;
    QMetaObject::invokeMethod(window, "showOnly", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, screen.url), Q_ARG(QVariant, screen.properties));
    context.screen = qvariant_cast<QQuickItem *>(shown);
    if (!context.screen) {
        qCritical().noquote() << "screenshots: cannot show" << screen.name << screen.url.toString();
        co_return false;
    }
    // A message left by the previous picture would show on this one.
    if (MessageQueue *messages = MessageQueue::forEngine(qmlEngine(context.screen)))
        messages->clear();
    if (screen.shown)
        co_await screen.shown(context);
    if (!context.problems.isEmpty()) {
        for (const QString &problem : context.problems)
            qCritical().noquote() << "screenshots:" << screen.name << problem;
        co_return false;
    }

    // Let bindings, images and animations settle; grabWindow() then renders
    // a fresh frame of its own.
    co_await QCoro::sleepFor(std::chrono::milliseconds(m_settleMs));

    const QString file = QDir(m_outputDir).filePath(
        QStringLiteral("%1-%2.png").arg(screen.name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(file)) {
        qCritical().noquote() << "screenshots: cannot save" << file;
        co_return false;
    }
    qInfo().noquote() << "screenshots: saved" << file;
    if (screen.after)
        co_await screen.after(context);
    co_return true;
}
