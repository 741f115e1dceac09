#include "theme_palette.h"

#include "app_theme.h"
#include "theme_controller.h"

#include <cmath>

using ornavel::color::ColorRole;
using ornavel::color::kColorRoleCount;

ThemePalette::ThemePalette(ThemeController *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_dark = controller->isDark();
    m_current = m_to = m_from = colorsOf(AppTheme::forDark(m_dark));

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kAnimationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyProgress(value.toReal()); });
    connect(&m_animation, &QAbstractAnimation::stateChanged, this, &ThemePalette::animatingChanged);
    connect(controller, &ThemeController::darkChanged, this, &ThemePalette::follow);
}

QColor ThemePalette::seedColor() const
{
    return AppTheme::forDark(m_dark).seedColor;
}

int ThemePalette::cardElevation() const
{
    return AppTheme::forDark(m_dark).cardElevation;
}

qreal ThemePalette::cardRadius() const
{
    return AppTheme::forDark(m_dark).cardRadius;
}

ThemePalette::Colors ThemePalette::colorsOf(const ThemeData &theme)
{
    Colors colors{};
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors[i] = theme.role(ColorRole(i));
    colors[kColorRoleCount + std::size_t(Extra::TopBarBackground)] = theme.topBarBackground;
    colors[kColorRoleCount + std::size_t(Extra::TopBarForeground)] = theme.topBarForeground;
    colors[kColorRoleCount + std::size_t(Extra::Card)] = theme.resolvedCardColor();
    return colors;
}

void ThemePalette::follow()
{
    const bool dark = m_controller->isDark();
    if (dark == m_dark)
        return;
    m_dark = dark;
    // A change during a change starts from the colours on screen now.
    m_animation.stop();
    m_from = m_current;
    m_to = colorsOf(AppTheme::forDark(dark));
    emit darkChanged();
    if (m_animationEnabled)
        m_animation.start();
    else
        applyProgress(1.0);
}

void ThemePalette::finishAnimation()
{
    if (!animating())
        return;
    m_animation.stop();
    applyProgress(1.0);
}

void ThemePalette::applyProgress(qreal t)
{
    for (std::size_t i = 0; i < kColorCount; ++i)
        m_current[i] = t >= 1.0 ? m_to[i] : lerp(m_from[i], m_to[i], t);
    emit colorsChanged();
}

QColor ThemePalette::lerp(const QColor &from, const QColor &to, qreal t)
{
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}
