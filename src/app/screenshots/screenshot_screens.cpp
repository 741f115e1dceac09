#include "screenshot_screens.h"

#include "main_application_widget.h"
#include "screens/dashboard/dashboard_screenshots.h"

namespace {

QUrl qml(const char *pathInModule)
{
    return MainApplicationWidget::qmlUrl(QString::fromLatin1(pathInModule));
}

} // namespace

const QList<ScreenshotScreen> &screenshotScreens()
{
    static const QList<ScreenshotScreen> screens{
        {QStringLiteral("shell"), qml("components/PlaceholderScreen.qml"),
         {{QStringLiteral("title"), QStringLiteral("ornavel")}}},
        {QStringLiteral("components"), qml("app/ComponentGallery.qml")},
        {QStringLiteral("splash"), qml("screens/splash/SplashScreen.qml"), {{QStringLiteral("runStartup"), false}}},
        {QStringLiteral("splash-failure"), qml("screens/splash/SplashScreen.qml"), {{QStringLiteral("runStartup"), false}}, {}, dashboard_screenshots::failStartupAsSecondCopy},
        {QStringLiteral("dashboard"), qml("screens/dashboard/DashboardScreen.qml")},
        {QStringLiteral("dashboard-end"), qml("screens/dashboard/DashboardScreen.qml"), {}, {}, dashboard_screenshots::scrollDashboardToEnd},
        {QStringLiteral("dashboard-empty"), qml("screens/dashboard/DashboardScreen.qml"), {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("about"), qml("screens/dashboard/DashboardScreen.qml"), {}, {}, dashboard_screenshots::openAboutDialog},
        // One line per screen, in the order they are saved.
    };
    return screens;
}
