#pragma once
// The application's two looks. Each theme is built once, on first use, and
// shared after that.

#include "color_scheme.h"

#include <QColor>

#include <optional>

struct ThemeData
{
    ornavel::color::Brightness brightness = ornavel::color::Brightness::Light;
    bool useMaterial3 = true;
    QColor seedColor;
    QColor primarySwatch;
    ornavel::color::ColorScheme colorScheme;

    QColor topBarBackground;
    QColor topBarForeground;

    int cardElevation = 0;
    qreal cardRadius = 0;
    // Unset: cards take the scheme's surface colour.
    std::optional<QColor> cardColor;

    QColor resolvedCardColor() const;
    QColor role(ornavel::color::ColorRole role) const;
};

class AppTheme
{
public:
    static const ThemeData &lightTheme();
    static const ThemeData &darkTheme();
    static const ThemeData &forDark(bool dark) { return dark ? darkTheme() : lightTheme(); }

    static constexpr QRgb kMaterialBlue = 0xFF2196F3;
    static constexpr QRgb kMaterialIndigo = 0xFF3F51B5;
    static constexpr QRgb kMaterialGrey900 = 0xFF212121;
    static constexpr QRgb kMaterialGrey850 = 0xFF303030;
};
