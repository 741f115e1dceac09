#pragma once
// With --startup-timing, the application tells on standard output how long
// its start took, then quits: bench_startup starts the real application this
// way on a copy of a large register.
//
//   startup: register open 812 ms
//   startup: steps done 830 ms
//   startup: dashboard drawn 4130 ms (the splash screen waits 3000 ms of it)
//
// Milliseconds since main() began. "Register open" is the data service's
// init done (every box read, the demo data seeded where a box was empty);
// "steps done" the splash screen's start-up steps over (the theme and the
// date formats too), where its own wait begins; "dashboard drawn" the first
// frame that shows the dashboard once the page transition from the splash
// screen is over.

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class MainApplicationWidget;
class QQuickItem;
class QQuickWindow;

class StartupTiming : public QObject
{
    Q_OBJECT

public:
    // sinceStart: started when main() began.
    StartupTiming(MainApplicationWidget &root, QElapsedTimer sinceStart, QObject *parent = nullptr);

private:
    void watchWindow(QQuickWindow *window);
    void onFrameSwapped();
    void report(const char *what, const QString &detail = {});

    QElapsedTimer m_sinceStart;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_stack;
    int m_splashWaitMs = 0;
    bool m_stepsReported = false;
    bool m_done = false;
};
