#pragma once
// The colours the screens paint with, as one QML singleton (`Theme`): every
// role of the current colour scheme plus the top bar and card settings. It
// follows the theme controller; when the look changes, every colour moves
// from the old value to the new one over 200 ms.

#include "color_scheme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

#include <array>

class ThemeController;
struct ThemeData;

class ThemePalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
    Q_PROPERTY(QColor seedColor READ seedColor NOTIFY darkChanged)
    Q_PROPERTY(int cardElevation READ cardElevation NOTIFY darkChanged)
    Q_PROPERTY(qreal cardRadius READ cardRadius NOTIFY darkChanged)
    Q_PROPERTY(QColor topBarBackground READ topBarBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor topBarForeground READ topBarForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)

public:
    // Colours beyond the scheme's roles, animated with them.
    enum class Extra : std::size_t { TopBarBackground, TopBarForeground, Card, Count };
    static constexpr std::size_t kColorCount = ornavel::color::kColorRoleCount + std::size_t(Extra::Count);
    static constexpr int kAnimationMs = 200;

    explicit ThemePalette(ThemeController *controller, QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }
    int animationDuration() const { return kAnimationMs; }
    QColor seedColor() const;
    int cardElevation() const;
    qreal cardRadius() const;

    QColor color(ornavel::color::ColorRole role) const { return m_current[std::size_t(role)]; }
    QColor extra(Extra which) const { return m_current[ornavel::color::kColorRoleCount + std::size_t(which)]; }
    QColor topBarBackground() const { return extra(Extra::TopBarBackground); }
    QColor topBarForeground() const { return extra(Extra::TopBarForeground); }
    QColor cardColor() const { return extra(Extra::Card); }
    QColor primary() const { return color(ornavel::color::ColorRole::primary); }
    QColor onPrimary() const { return color(ornavel::color::ColorRole::onPrimary); }
    QColor primaryContainer() const { return color(ornavel::color::ColorRole::primaryContainer); }
    QColor onPrimaryContainer() const { return color(ornavel::color::ColorRole::onPrimaryContainer); }
    QColor secondary() const { return color(ornavel::color::ColorRole::secondary); }
    QColor onSecondary() const { return color(ornavel::color::ColorRole::onSecondary); }
    QColor secondaryContainer() const { return color(ornavel::color::ColorRole::secondaryContainer); }
    QColor onSecondaryContainer() const { return color(ornavel::color::ColorRole::onSecondaryContainer); }
    QColor tertiary() const { return color(ornavel::color::ColorRole::tertiary); }
    QColor onTertiary() const { return color(ornavel::color::ColorRole::onTertiary); }
    QColor tertiaryContainer() const { return color(ornavel::color::ColorRole::tertiaryContainer); }
    QColor onTertiaryContainer() const { return color(ornavel::color::ColorRole::onTertiaryContainer); }
    QColor error() const { return color(ornavel::color::ColorRole::error); }
    QColor onError() const { return color(ornavel::color::ColorRole::onError); }
    QColor errorContainer() const { return color(ornavel::color::ColorRole::errorContainer); }
    QColor onErrorContainer() const { return color(ornavel::color::ColorRole::onErrorContainer); }
    QColor background() const { return color(ornavel::color::ColorRole::background); }
    QColor onBackground() const { return color(ornavel::color::ColorRole::onBackground); }
    QColor surface() const { return color(ornavel::color::ColorRole::surface); }
    QColor onSurface() const { return color(ornavel::color::ColorRole::onSurface); }
    QColor surfaceVariant() const { return color(ornavel::color::ColorRole::surfaceVariant); }
    QColor onSurfaceVariant() const { return color(ornavel::color::ColorRole::onSurfaceVariant); }
    QColor outline() const { return color(ornavel::color::ColorRole::outline); }
    QColor outlineVariant() const { return color(ornavel::color::ColorRole::outlineVariant); }
    QColor shadow() const { return color(ornavel::color::ColorRole::shadow); }
    QColor scrim() const { return color(ornavel::color::ColorRole::scrim); }
    QColor inverseSurface() const { return color(ornavel::color::ColorRole::inverseSurface); }
    QColor inverseOnSurface() const { return color(ornavel::color::ColorRole::inverseOnSurface); }
    QColor inversePrimary() const { return color(ornavel::color::ColorRole::inversePrimary); }

    // Off: changes of look apply at once (screenshots).
    void setAnimationEnabled(bool enabled) { m_animationEnabled = enabled; }
    // Jumps to the end of a running change.
    void finishAnimation();

    static QColor lerp(const QColor &from, const QColor &to, qreal t);

signals:
    void darkChanged();
    void colorsChanged();
    void animatingChanged();

private:
    using Colors = std::array<QColor, kColorCount>;
    static Colors colorsOf(const ThemeData &theme);
    void follow();
    void applyProgress(qreal t);

    ThemeController *m_controller;
    bool m_dark = false;
    bool m_animationEnabled = true;
    Colors m_from{};
    Colors m_to{};
    Colors m_current{};
    QVariantAnimation m_animation;
};
