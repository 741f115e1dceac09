#include "screenshot_screens.h"

#include "dashboard_steps.h"
#include "main_application_widget.h"
#include "route_table.h"

namespace {

QUrl route(const char *name)
{
    return RouteTable().url(QString::fromLatin1(name));
}

} // namespace

const QList<ScreenshotScreen> &screenshotScreens()
{
    using namespace dashboard_screenshots;
    static const QList<ScreenshotScreen> screens{
        {QStringLiteral("shell"), RouteTable::placeholderUrl(), {{QStringLiteral("title"), QStringLiteral("ornavel")}}},
        {QStringLiteral("components"), MainApplicationWidget::qmlUrl(QStringLiteral("ComponentGallery.qml"))},
        {QStringLiteral("splash"), route("splash"), {{QStringLiteral("runStartup"), false}}},
        {QStringLiteral("splash-failure"), route("splash"), {{QStringLiteral("runStartup"), false}}, {},
         failStartupAsSecondCopy},
        {QStringLiteral("dashboard"), route("dashboard")},
        {QStringLiteral("dashboard-end"), route("dashboard"), {}, {}, scrollDashboardToEnd},
        {QStringLiteral("dashboard-empty"), route("dashboard"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("about"), route("dashboard"), {}, {}, openAboutDialog},
        // One line per picture, in the order they are saved.
    };
    return screens;
}
