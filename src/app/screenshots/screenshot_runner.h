#pragma once
// Drives the real window through every registered screen, in the light and
// the dark look, saves each as PNG with QQuickWindow::grabWindow(), then
// quits the application (exit code 1 when a screen could not be saved).
// The theme preference is shown, never stored.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class MainApplicationWidget;
class QQuickWindow;
struct ScreenshotScreen;

class ScreenshotRunner : public QObject
{
    Q_OBJECT

public:
    ScreenshotRunner(MainApplicationWidget *root, QString outputDir, int settleMs,
                     QObject *parent = nullptr);

    // Starts once the root's window exists.
    void start();

private:
    QCoro::Task<void> run(QQuickWindow *window);
    QCoro::Task<bool> capture(QQuickWindow *window, const ScreenshotScreen &screen, bool dark);

    MainApplicationWidget *m_root;
    QString m_outputDir;
    int m_settleMs;
};
