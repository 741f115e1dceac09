/*
 * Builds the light and dark looks from one seed colour each and answers colour lookups on them.
 * The seed generates the role colours, while the top bar and swatch take fixed colours directly.
 */
#include "app_theme.h"

using ornavel::color::Brightness;
using ornavel::color::ColorRole;
using ornavel::color::ColorScheme;

QColor ThemeData::resolvedCardColor() const
{
    // The light theme leaves cardColor unset and so gets the surface role here.
    return cardColor.value_or(role(ColorRole::surface));
}

QColor ThemeData::role(ColorRole r) const
{
    return QColor::fromRgba(colorScheme[r]);
}

const ThemeData &AppTheme::lightTheme()
{
    // A function-local static is initialised once, even with concurrent first callers, so the
    // returned reference stays valid until program exit.
    static const ThemeData theme = [] {
        ThemeData t;
        t.brightness = Brightness::Light;
        t.seedColor = QColor::fromRgba(kMaterialBlue);
        t.primarySwatch = QColor::fromRgba(kMaterialBlue);
        t.colorScheme = ColorScheme::fromSeed(kMaterialBlue, Brightness::Light);
        t.topBarBackground = QColor::fromRgba(kMaterialBlue);
        t.topBarForeground = QColor::fromRgba(0xFF000000);
        t.cardElevation = 2;
        t.cardRadius = 12;
        return t;
    }();
    return theme;
}

const ThemeData &AppTheme::darkTheme()
{
    static const ThemeData theme = [] {
        ThemeData t;
        t.brightness = Brightness::Dark;
        t.seedColor = QColor::fromRgba(kMaterialIndigo);
        t.primarySwatch = QColor::fromRgba(kMaterialIndigo);
        t.colorScheme = ColorScheme::fromSeed(kMaterialIndigo, Brightness::Dark);
        t.topBarBackground = QColor::fromRgba(kMaterialGrey900);
        t.topBarForeground = QColor::fromRgba(0xFFFFFFFF);
        t.cardElevation = 2;
        t.cardRadius = 12;
        // Setting this keeps dark cards distinct from the scheme's surface role, which
        // resolvedCardColor() would otherwise return.
        t.cardColor = QColor::fromRgba(kMaterialGrey850);
        return t;
    }();
    return theme;
}
