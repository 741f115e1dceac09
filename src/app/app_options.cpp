/*
 * Turns the command line into an AppOptions in two separate passes. wantsNoWindow() scans the raw
 * argv for a few option names while there is no application object yet; parse() then reads the
 * whole line with QCommandLineParser, refuses combinations that do not go together and fills the
 * struct. The order inside parse() matters: help is answered before the options are checked, and
 * the file of --export is taken out of the positional arguments before the rest counts as
 * unexpected. A caller gets either complete options or nullopt, never a half-filled struct.
 */
#include "app_options.h"

#include <QCommandLineParser>
#include <QDir>

#include "team_server_url.h"

namespace {

// Compared as plain text, without the parser, so a new mode that must run without a display has to
// be added here as well as in parse(). --screenshots and --startup-timing are not listed: they do
// not count as windowless.
const char *const kNoWindowOptions[] = {"--backup", "--check-backup", "--restore", "--export",
                                        "--help", "-h", "-?", "--help-all"};

} // namespace

// Matches the whole option or the option followed by '=': "--backup" and "--backup=/srv/r.bak"
// both return true, while "--backups" matches neither form. Scanning starts at 1 because argv[0]
// is the program.
bool AppOptions::wantsNoWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        for (const char *option : kNoWindowOptions)
            if (argument == option || argument.startsWith(QByteArray(option) + '='))
                return true;
    }
    return false;
}

// error is written without a check and must not be null; help may be. A refusal returns at once,
// so the first problem found is the one reported.
std::optional<AppOptions> AppOptions::parse(const QStringList &arguments, QString *error, bool *help)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "ornavel: gestion de la maintenance\n"
        "\n"
        "Without a window (no display needed), for scheduled backups and exports:\n"
        "  --backup FILE [--data-dir D]             write a backup of the register (the\n"
        "                                           running application writes it when\n"
        "                                           it is open on the register)\n"
        "  --check-backup FILE                      check a backup; print its date and counts\n"
        "  --restore FILE --yes [--data-dir D]      replace the register with a backup\n"
        "  --export REGISTER FILE [--data-dir D]    write one register as CSV; REGISTER is\n"
        "                                           equipements, pannes, interventions,\n"
        "                                           collaborateurs or articles\n"
        "Exit codes: 0 done; 1 refused or failed (a backup that is not valid, a file\n"
        "that cannot be written, a restore without --yes); 2 another copy of the\n"
        "application holds the register (and, for a backup, does not answer), or the\n"
        "command line is not understood.\n"
        "Messages are in French, on standard error."));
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
    const QCommandLineOption startupTiming(
        QStringLiteral("startup-timing"),
        QStringLiteral("Print when the register is open and when the dashboard is first drawn "
                       "(milliseconds since the start), then quit."));
    const QCommandLineOption backup(QStringLiteral("backup"),
                                    QStringLiteral("Write a backup of the register to <file>, then quit."),
                                    QStringLiteral("file"));
    const QCommandLineOption checkBackup(QStringLiteral("check-backup"),
                                         QStringLiteral("Check the backup <file> completely, then quit."),
                                         QStringLiteral("file"));
    const QCommandLineOption restore(QStringLiteral("restore"),
                                     QStringLiteral("Replace the register with the backup <file> (with --yes), then quit."),
                                     QStringLiteral("file"));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Confirm --restore."));
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Write the register <register> as CSV to the file given after it, then quit."),
        QStringLiteral("register"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("Team mode for this session: the register on the PostgreSQL server <url> "
                       "(postgresql://user@host/database; the password comes from the keychain)."),
        QStringLiteral("url"));
    // The parser must know the options before parse(), or it would report them as unknown. The
    // same objects serve below as keys for isSet() and value().
    parser.addOptions({screenshots, dataDir, settings, delay, startupTiming, backup, checkBackup, restore, yes,
                       exportOption, server});

    // parse() only reports a failure; process() would print the message and end the program
    // itself, leaving the caller no say in the exit code.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // The name finds its aliases too, so -h arrives here as well. An unknown option on the same
    // line has already been refused above, even beside --help.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        if (help)
            *help = true;
        return std::nullopt;
    }
    QStringList positional = parser.positionalArguments();
    AppOptions options;
    // An empty value must stay empty: absoluteFilePath() would turn it into the current folder,
    // and screenshots() and commandLineMode() tell what was asked by testing for empty strings.
    // From /home/u, "a/../b.csv" becomes /home/u/b.csv.
    const auto absolute = [](const QString &path) {
        return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
    };
    // The parser gives an option one value only. In "--export pannes out.csv", "pannes" is the
    // option's value and "out.csv" a positional argument, which takeFirst() removes so that the
    // next check does not refuse it.
    if (parser.isSet(exportOption)) {
        if (positional.isEmpty()) {
            *error = QStringLiteral("--export needs a register and a file: --export REGISTER FILE");
            return std::nullopt;
        }
        options.exportRegister = parser.value(exportOption);
        options.exportFile = absolute(positional.takeFirst());
    }
    // No other option uses positional arguments, so whatever is left is a mistake, such as a
    // second file after --export.
    if (!positional.isEmpty()) {
        *error = QStringLiteral("Unexpected argument: %1").arg(positional.first());
        return std::nullopt;
    }
    options.backupFile = absolute(parser.value(backup));
    options.checkBackupFile = absolute(parser.value(checkBackup));
    options.restoreFile = absolute(parser.value(restore));
    options.confirmed = parser.isSet(yes);
    // Each option given adds 1: "--backup a --restore b" makes 2 and is refused. An option
    // repeated still counts once, since isSet() is a yes or no.
    const int modes = int(parser.isSet(backup)) + int(parser.isSet(checkBackup)) + int(parser.isSet(restore))
        + int(parser.isSet(exportOption)) + int(parser.isSet(screenshots));
    if (modes > 1) {
        *error = QStringLiteral("--backup, --check-backup, --restore, --export and --screenshots go one at a time");
        return std::nullopt;
    }
    // "--backup=" is set but has an empty value. Let through, it would leave commandLineMode()
    // false, as if no mode had been asked.
    for (const QCommandLineOption *option : {&backup, &checkBackup, &restore, &exportOption})
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            *error = QStringLiteral("--%1 needs a value").arg(option->names().first());
            return std::nullopt;
        }
    options.startupTiming = parser.isSet(startupTiming);
    options.screenshotDir = absolute(parser.value(screenshots));
    options.dataDir = absolute(parser.value(dataDir));
    options.settingsFile = absolute(parser.value(settings));
    if (parser.isSet(server)) {
        // The address is kept as text; teamServerFromUrl() is called here for its verdict, so that
        // an address it rejects stops the start with its error.
        options.server = parser.value(server);
        if (!teamServerFromUrl(options.server, error))
            return std::nullopt;
        // A screenshot run changes records: never on a shared register.
        if (parser.isSet(dataDir) || parser.isSet(screenshots)) {
            *error = QStringLiteral("--server goes without --data-dir and --screenshots");
            return std::nullopt;
        }
    }
    // Same reason as for the modes above: with an empty folder, screenshots() would say that no
    // pictures were asked.
    if (parser.isSet(screenshots) && options.screenshotDir.isEmpty()) {
        *error = QStringLiteral("--screenshots needs a folder");
        return std::nullopt;
    }
    if (parser.isSet(delay)) {
        // toInt() gives 0 for text that is no number, and 0 is an accepted delay, so ok is what
        // tells "abc" from "0". Without the option the struct's default stays.
        bool ok = false;
        options.screenshotDelayMs = parser.value(delay).toInt(&ok);
        if (!ok || options.screenshotDelayMs < 0) {
            *error = QStringLiteral("--screenshot-delay needs a number of milliseconds");
            return std::nullopt;
        }
    }
    return options;
}
