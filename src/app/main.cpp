// Entry point: readies the toolkit, the locale and the style, then starts the
// root application object. The rest of the application's life is driven by
// the event loop.

#include "app_options.h"
#include "localisation.h"
#include "main_application_widget.h"
#include "screenshot_runner.h"

#include <QApplication>
#include <QQuickStyle>

#include <cstdio>

int main(int argc, char *argv[])
{
    // QApplication rather than QGuiApplication: the print dialogs are widgets.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ornavel"));
    QCoreApplication::setApplicationName(QStringLiteral("ornavel"));

    QString error;
    const std::optional<AppOptions> options = AppOptions::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 2;
    }

    AppOptions effective = *options;
    // Screenshot runs start on an empty page: the runner prepares the data.
    if (effective.screenshots())
        effective.firstScreen = MainApplicationWidget::emptyScreenUrl();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    localisation::applyFrench(app);

    int exitCode = 0;
    {
        MainApplicationWidget root(effective);
        root.start();
        std::unique_ptr<ScreenshotRunner> screenshots;
        if (effective.screenshots()) {
            screenshots = std::make_unique<ScreenshotRunner>(&root, effective.screenshotDir,
                                                             effective.screenshotDelayMs);
            screenshots->start();
        }
        root.build();
        if (!root.window())
            return 1;
        exitCode = app.exec();

        root.dispose();
        // The root does not wait for the boxes to close, but the process must
        // not end before they have released their files.
        root.waitUntilClosed(30000);
    }
    return exitCode;
}
