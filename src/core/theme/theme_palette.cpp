#include "theme_palette.h"

#include "contrast.h"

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

QColor ThemePalette::accentFor(Extra which, bool dark)
{
    // Light: the Material 500 tones the register is known by. Dark: the
    // deepest lighter tone that still reads on both the dark background and
    // the dark cards (the white badge icons want it as deep as possible).
    switch (which) {
    case Extra::StatusOk: return QColor::fromRgba(dark ? 0xFF66BB6A : 0xFF4CAF50);   // green 400 / 500
    case Extra::StatusSoon: return QColor::fromRgba(dark ? 0xFFFFA726 : 0xFFFF9800); // orange 400 / 500
    case Extra::StatusLate: return QColor::fromRgba(dark ? 0xFFE57373 : 0xFFF44336); // red 300 / 500
    case Extra::OnStatus: return QColor::fromRgba(0xFFFFFFFF);
    case Extra::Destructive: return QColor::fromRgba(0xFFFF5252);                       // red A200
    case Extra::DestructiveText: return QColor::fromRgba(dark ? 0xFFE57373 : 0xFFF44336); // red 300 / 500
    case Extra::Urgent: return QColor::fromRgba(0xFFFFA000);                            // amber 700
    case Extra::Muted: return QColor::fromRgba(0xFF9E9E9E);                             // grey 500
    case Extra::ActionEdit: return QColor::fromRgba(dark ? 0xFF64B5F6 : 0xFF2196F3);  // blue 300 / 500
    // Yellow 500 is lost on the light cards: the deepest yellow there.
    case Extra::ActionPrint: return QColor::fromRgba(dark ? 0xFFFFEB3B : 0xFFFBC02D); // yellow 500 / 700
    case Extra::DestructiveFill: return QColor::fromRgba(0xFFD32F2F);                 // red 700, white reads on it
    // Small bold text on the cards: deep tones on the light ones, light tones
    // on the dark ones.
    case Extra::ReorderCritical: return QColor::fromRgba(dark ? 0xFFEF9A9A : 0xFFC62828); // red 200 / 800
    case Extra::ReorderSoon: return QColor::fromRgba(dark ? 0xFFFFB74D : 0xFFE65100);     // orange 300 / 900
    // Chart series: filled areas side by side, so mid tones in the light look
    // and lighter ones over the dark cards; preventive and corrective must
    // part at a glance, also for a reader who confuses red and green.
    case Extra::ChartPreventive: return QColor::fromRgba(dark ? 0xFF64B5F6 : 0xFF1E88E5); // blue 300 / 600
    case Extra::ChartCorrective: return QColor::fromRgba(dark ? 0xFFFFB74D : 0xFFF57C00); // orange 300 / 700
    case Extra::ChartBreakdowns: return QColor::fromRgba(dark ? 0xFFE57373 : 0xFFE53935); // red 300 / 600
    case Extra::ChartRepairTime: return QColor::fromRgba(dark ? 0xFFFFF176 : 0xFF6A1B9A); // yellow 300 / purple 800
    case Extra::ChartDowntime: return QColor::fromRgba(dark ? 0xFF4DB6AC : 0xFF00897B);   // teal 300 / 600
    default: return {};
    }
}

QColor ThemePalette::inkOn(const QColor &fill)
{
    return ornavel::color::readableInk(fill, inkDark(), inkLight());
}

QList<QColor> ThemePalette::onStatusColors() const
{
    // The light look's deep tones carry white; the dark look's lighter
    // tones would not hold white at 3:1.
    QList<QColor> inks;
    for (const QColor &fill : statusColors())
        inks << (m_dark ? inkOn(fill) : onStatus());
    return inks;
}

QColor ThemePalette::statusColor(int status) const
{
    switch (status) {
    case 0: return statusOk();
    case 1: return statusSoon();
    case 2: return statusLate();
    default: return muted();
    }
}

ThemePalette::Colors ThemePalette::colorsOf(const ThemeData &theme)
{
    Colors colors{};
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        colors[i] = theme.role(ColorRole(i));
    colors[kColorRoleCount + std::size_t(Extra::TopBarBackground)] = theme.topBarBackground;
    colors[kColorRoleCount + std::size_t(Extra::TopBarForeground)] = theme.topBarForeground;
    colors[kColorRoleCount + std::size_t(Extra::Card)] = theme.resolvedCardColor();
    const bool dark = theme.brightness == ornavel::color::Brightness::Dark;
    for (auto i = std::size_t(Extra::StatusOk); i < std::size_t(Extra::Count); ++i)
        colors[kColorRoleCount + i] = accentFor(Extra(i), dark);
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
