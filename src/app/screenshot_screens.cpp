#include "screenshot_screens.h"

#include "main_application_widget.h"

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
        // One line per screen, in the order they are saved.
    };
    return screens;
}
