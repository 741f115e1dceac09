#pragma once
// Where the "follow the system" theme mode learns whether the desktop is
// dark. Qt 6.4 does not report Windows' dark mode, so on Windows the user's
// "apps use light theme" choice is read from the registry (through QSettings'
// native format); elsewhere, and when the registry says nothing usable, the
// platform palette decides.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;

namespace system_appearance {

// The key and value under which Windows 10 and 11 keep the choice: a DWORD,
// 0 for dark applications, 1 for light ones.
inline constexpr const char *kWindowsPersonalizeKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const char *kAppsUseLightTheme = "AppsUseLightTheme";

// Reads one value by name; an invalid QVariant when there is none.
using ValueReader = std::function<QVariant(const QString &name)>;

// Dark when AppsUseLightTheme is 0, light when it is 1; otherwise (missing,
// not an integer, another number) whatever the fallback says.
bool darkFromAppsUseLightTheme(const ValueReader &read, const std::function<bool()> &fallback);

// A reader that opens the store anew for every read, so that a change made
// while the program runs is seen at the next refresh.
ValueReader settingsReader(std::function<std::unique_ptr<QSettings>()> open);

// The registry key above, in QSettings' native format (Windows only).
std::unique_ptr<QSettings> openWindowsPersonalizeKey();

// The provider ThemeController starts with: the registry on Windows, with the
// palette as fallback; the palette elsewhere.
std::function<bool()> platformDarkProvider(std::function<bool()> paletteLooksDark);

} // namespace system_appearance
