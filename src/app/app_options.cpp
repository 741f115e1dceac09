#include "app_options.h"

#include <QCommandLineParser>
#include <QDir>

std::optional<AppOptions> AppOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ornavel: gestion de la maintenance"));
    parser.addHelpOption();
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Save each screen in light and dark as PNG files in <dir>, then quit."),
        QStringLiteral("dir"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the data in <dir> instead of the documents folder."),
        QStringLiteral("dir"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Keep the theme preference in the INI file <file>."),
        QStringLiteral("file"));
    const QCommandLineOption delay(
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Milliseconds each screen gets to settle before it is saved (default 600)."),
        QStringLiteral("ms"));
    parser.addOptions({screenshots, dataDir, settings, delay});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    AppOptions options;
    const auto absolute = [](const QString &path) {
        return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
    };
    options.screenshotDir = absolute(parser.value(screenshots));
    options.dataDir = absolute(parser.value(dataDir));
    options.settingsFile = absolute(parser.value(settings));
    if (parser.isSet(screenshots) && options.screenshotDir.isEmpty()) {
        *error = QStringLiteral("--screenshots needs a folder");
        return std::nullopt;
    }
    if (parser.isSet(delay)) {
        bool ok = false;
        options.screenshotDelayMs = parser.value(delay).toInt(&ok);
        if (!ok || options.screenshotDelayMs < 0) {
            *error = QStringLiteral("--screenshot-delay needs a number of milliseconds");
            return std::nullopt;
        }
    }
    return options;
}
