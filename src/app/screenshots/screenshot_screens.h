#pragma once
// The screens the --screenshots option saves, light and dark. Screens are
// named by their route (route_table.h). Registering a picture is one line in
// screenshot_screens.cpp:
//
//   {"name", route("equipements")},
//   {"name", route("equipementDetail"), {{"equipementId", "EQ001"}}},
//   {"name", route("dashboard"), {}, setupStep, shownStep},
//   {"name", route("dashboard"), {}, setupStep, shownStep, afterStep},
//
// and saves <dir>/<name>-light.png and <dir>/<name>-dark.png.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>

class MainApplicationWidget;
class QQuickItem;
class QQuickWindow;

struct ScreenshotContext
{
    MainApplicationWidget *root = nullptr;
    QQuickWindow *window = nullptr;
    // The screen on display; null in a setup, which runs before it is shown.
    QQuickItem *screen = nullptr;
    bool dark = false;
    // What a step could not do (a QML function or an item that does not
    // exist): the picture would show something else, so the run fails.
    QStringList problems;
    void fail(const QString &problem) { problems << problem; }
};

struct ScreenshotScreen
{
    QString name;
    QUrl url;
    // Initial properties of the screen.
    QVariantMap properties = {};
    // Runs in each look before the screen is shown (data to prepare...).
    std::function<QCoro::Task<void>(ScreenshotContext &)> setup = {};
    // Runs once the screen is shown, before it settles (open a dialog...).
    std::function<QCoro::Task<void>(ScreenshotContext &)> shown = {};
    // Runs after each picture: takes away what the setup stored, so that the
    // later pictures show the register as it was.
    std::function<QCoro::Task<void>(ScreenshotContext &)> after = {};
};

const QList<ScreenshotScreen> &screenshotScreens();
