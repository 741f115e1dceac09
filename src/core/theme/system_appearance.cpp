/*
 * Decides between dark and light from one stored value, with a fallback function for whatever that
 * value leaves open. The Windows provider binds a store reader to that decision, so each call of
 * it reads the store again.
 */
#include "system_appearance.h"

#include <QSettings>

namespace system_appearance {

bool darkFromAppsUseLightTheme(const ValueReader &read, const std::function<bool()> &fallback)
{
    const QVariant value = read ? read(QString::fromLatin1(kAppsUseLightTheme)) : QVariant();
    // toInt() gives 0 on failure too, so ok is what tells a real 0 (dark) from text that is no
    // number.
    bool ok = false;
    // The registry gives an integer, an INI file a string: both convert.
    const int light = value.isValid() ? value.toInt(&ok) : 0;
    if (ok && light == 0)
        return true;
    if (ok && light == 1)
        return false;
    // Without a fallback the answer is light.
    return fallback && fallback();
}

ValueReader settingsReader(std::function<std::unique_ptr<QSettings>()> open)
{
    return [open = std::move(open)](const QString &name) -> QVariant {
        const std::unique_ptr<QSettings> store = open ? open() : nullptr;
        // An invalid QVariant here sends darkFromAppsUseLightTheme() to its fallback.
        if (!store || store->status() != QSettings::NoError)
            return {};
        return store->value(name);
    };
}

std::unique_ptr<QSettings> openWindowsPersonalizeKey()
{
    return std::make_unique<QSettings>(QString::fromLatin1(kWindowsPersonalizeKey), QSettings::NativeFormat);
}

std::function<bool()> platformDarkProvider(std::function<bool()> paletteLooksDark)
{
#ifdef Q_OS_WIN
    return [read = settingsReader(openWindowsPersonalizeKey), paletteLooksDark = std::move(paletteLooksDark)] {
        return darkFromAppsUseLightTheme(read, paletteLooksDark);
    };
#else
    return paletteLooksDark;
#endif
}

} // namespace system_appearance
