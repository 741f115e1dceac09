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
    // Time each screen gets to settle before it is saved.
    int screenshotDelayMs = 600;
    // The screen the window starts with; empty: the splash screen.
    QUrl firstScreen;

    bool screenshots() const { return !screenshotDir.isEmpty(); }

    // Nullopt with *error set when the arguments are not understood.
    static std::optional<AppOptions> parse(const QStringList &arguments, QString *error);
};
