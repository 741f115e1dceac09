// Entry point: readies the toolkit, the locale and the style, then starts the
// root application object. The rest of the application's life is driven by
// the event loop.

#include "app_options.h"
#include "command_line.h"
#include "localisation.h"
#include "main_application_widget.h"
#include "screenshot_data.h"
#include "screenshot_runner.h"
#include "startup_timing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickStyle>

#include <cstdio>
#include <memory>

namespace {

void setNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ornavel"));
    QCoreApplication::setApplicationName(QStringLiteral("ornavel"));
}

// Nullopt with the exit code set when the arguments end the run (an error,
// or the help printed).
std::optional<AppOptions> parseOrExplain(int *exitCode)
{
    QString error;
    bool help = false;
    std::optional<AppOptions> options = AppOptions::parse(QCoreApplication::arguments(), &error, &help);
    if (!options) {
        std::fputs((error + QLatin1Char('\n')).toUtf8().constData(), help ? stdout : stderr);
        *exitCode = help ? 0 : command_line::kBadArguments;
    }
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    int exitCode = 0;
    // Backups, checks, restores, exports and the help need no window: no
    // display is opened for them, so they run from a scheduler or over SSH.
    if (AppOptions::wantsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        setNames();
        const std::optional<AppOptions> options = parseOrExplain(&exitCode);
        if (!options)
            return exitCode;
        if (!options->commandLineMode()) {
            std::fputs("--yes goes with --restore only\n", stderr);
            return command_line::kBadArguments;
        }
        return command_line::run(*options);
    }

    // QApplication rather than QGuiApplication: the print dialogs are widgets.
    QApplication app(argc, argv);
    setNames();
    const std::optional<AppOptions> options = parseOrExplain(&exitCode);
    if (!options)
        return exitCode;

    AppOptions effective = *options;
    // A screenshot run never touches a register: it works on a private copy,
    // removed when the run ends (declared first, so it goes last).
    std::unique_ptr<ScreenshotData> screenshotData;
    if (effective.screenshots()) {
        screenshotData = std::make_unique<ScreenshotData>(effective.dataDir);
        if (screenshotData->folder().isEmpty()) {
            std::fputs(qPrintable(QStringLiteral("screenshots: ") + screenshotData->error() + QLatin1Char('\n')),
                       stderr);
            return 1;
        }
        effective.dataDir = screenshotData->folder();
        // Screenshot runs start on an empty page: the runner prepares the data.
        effective.firstScreen = MainApplicationWidget::emptyScreenUrl();
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    localisation::applyFrench(app);

    {
        MainApplicationWidget root(effective);
        root.start();
        std::unique_ptr<ScreenshotRunner> screenshots;
        if (effective.screenshots()) {
            screenshots = std::make_unique<ScreenshotRunner>(&root, effective.screenshotDir,
                                                             effective.screenshotDelayMs);
            screenshots->start();
        }
        std::unique_ptr<StartupTiming> timing;
        if (effective.startupTiming && !effective.screenshots())
            timing = std::make_unique<StartupTiming>(root, sinceStart);
        root.build();
        if (!root.window())
            return 1;
        if (!effective.screenshots()) {
            root.startAutomaticBackups();
            root.startBackupChannel();
        }
        exitCode = app.exec();

        root.dispose();
        // The root does not wait for the boxes to close, but the process must
        // not end before they have released their files.
        root.waitUntilClosed();
    }
    return exitCode;
}
