#pragma once
// Command-line options of the application.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

struct AppOptions
{
    // Save a PNG of every screen, light and dark, in this folder, then quit.
    QString screenshotDir;
    // Keep the data in this folder instead of the user's documents folder.
    QString dataDir;
    // Keep the theme preference in this INI file instead of the user's store.
    QString settingsFile;
    // Team mode for this session: the register on this server
    // (postgresql://user@host/database) instead of this workstation's files.
    QString server;
    // Time each screen gets to settle before it is saved.
    int screenshotDelayMs = 600;
    // The screen the window starts with; empty: the splash screen.
    QUrl firstScreen;
    // Tell on standard output when the register is open and when the
    // dashboard is first drawn, then quit (startup_timing.h).
    bool startupTiming = false;

    // Command-line modes, run without a window (command_line.h).
    QString backupFile;      // --backup FILE
    QString checkBackupFile; // --check-backup FILE
    QString restoreFile;     // --restore FILE
    bool confirmed = false;  // --yes
    QString exportRegister;  // --export REGISTER FILE
    QString exportFile;

    bool screenshots() const { return !screenshotDir.isEmpty(); }
    bool commandLineMode() const
    {
        return !backupFile.isEmpty() || !checkBackupFile.isEmpty() || !restoreFile.isEmpty()
            || !exportRegister.isEmpty();
    }

    // Whether the arguments ask for a mode that needs no window (or for the
    // help): decided before any application object exists.
    static bool wantsNoWindow(int argc, char **argv);

    // Nullopt with *error set when the arguments are not understood; with
    // *help set instead when --help was asked (error then holds the text).
    static std::optional<AppOptions> parse(const QStringList &arguments, QString *error,
                                           bool *help = nullptr);
};
