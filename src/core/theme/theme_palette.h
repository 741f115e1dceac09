/*
 * Keeps each animated colour in one flat array, the scheme's roles first and the extras behind
 * them, and hands them to QML through small getters that index it. Three such arrays exist: the
 * colours a change starts from, those it ends on, and those shown now, which the getters read. The
 * animated colours share colorsChanged, so one emission refreshes all bindings on them, while the
 * dark flag, the seed and the card metrics share darkChanged. Type sizes, spacings and radii are
 * compile-time constants behind CONSTANT properties and need no signal.
 */
#pragma once
// The colours the screens paint with, as one QML singleton (`Theme`): every
// role of the current colour scheme, the top bar and card settings, the
// maintenance-state and accent colours, and the type, spacing and radius
// scales. It follows the theme controller; when the look changes, every
// colour moves from the old value to the new one over 200 ms.

#include "color_scheme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

#include <array>

// Forward declarations are enough here: the class holds a pointer to one and takes a reference to
// the other, so users of this header do not depend on either definition.
class ThemeController;
struct ThemeData;

// A new animated colour needs an entry in Extra, a getter built on extra(), a Q_PROPERTY that
// notifies through colorsChanged, and a value for both the light and the dark look.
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

    // Maintenance states and named accents, animated with the scheme.
    Q_PROPERTY(QColor statusOk READ statusOk NOTIFY colorsChanged)
    Q_PROPERTY(QColor statusSoon READ statusSoon NOTIFY colorsChanged)
    Q_PROPERTY(QColor statusLate READ statusLate NOTIFY colorsChanged)
    Q_PROPERTY(QColor onStatus READ onStatus NOTIFY colorsChanged)
    // The three state colours indexed by state, for bindings that must follow
    // the look (a call of statusColor() in a binding is not re-evaluated).
    Q_PROPERTY(QList<QColor> statusColors READ statusColors NOTIFY colorsChanged)
    // The icon colour of each state's badge, read at 3:1 or better on its
    // fill: white in the light look, by luminance on the lighter dark tones.
    Q_PROPERTY(QList<QColor> onStatusColors READ onStatusColors NOTIFY colorsChanged)
    // Inks for text on a colour the user chose (a kanban card): inkOn() picks
    // the one that reads best.
    Q_PROPERTY(QColor inkDark READ inkDark CONSTANT)
    Q_PROPERTY(QColor inkLight READ inkLight CONSTANT)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY colorsChanged)
    Q_PROPERTY(QColor destructiveText READ destructiveText NOTIFY colorsChanged)
    Q_PROPERTY(QColor urgent READ urgent NOTIFY colorsChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY colorsChanged)
    // The row actions of the parts table: edit (blue pen), print (yellow printer).
    Q_PROPERTY(QColor actionEdit READ actionEdit NOTIFY colorsChanged)
    Q_PROPERTY(QColor actionPrint READ actionPrint NOTIFY colorsChanged)
    // A filled destructive button under white text (onStatus).
    Q_PROPERTY(QColor destructiveFill READ destructiveFill NOTIFY colorsChanged)
    // The parts table's "to order" chip: text and outline, over a faint fill
    // of the same colour; critical at or below the minimum stock.
    Q_PROPERTY(QColor reorderCritical READ reorderCritical NOTIFY colorsChanged)
    Q_PROPERTY(QColor reorderSoon READ reorderSoon NOTIFY colorsChanged)
    // The series of the maintenance trends: preventive and corrective costs,
    // breakdowns with their repair time, downtime.
    Q_PROPERTY(QColor chartPreventive READ chartPreventive NOTIFY colorsChanged)
    Q_PROPERTY(QColor chartCorrective READ chartCorrective NOTIFY colorsChanged)
    Q_PROPERTY(QColor chartBreakdowns READ chartBreakdowns NOTIFY colorsChanged)
    Q_PROPERTY(QColor chartRepairTime READ chartRepairTime NOTIFY colorsChanged)
    Q_PROPERTY(QColor chartDowntime READ chartDowntime NOTIFY colorsChanged)

    // Type scale, pixel sizes.
    Q_PROPERTY(int fontHeadlineMedium READ fontHeadlineMedium CONSTANT)
    Q_PROPERTY(int fontHeadlineSmall READ fontHeadlineSmall CONSTANT)
    Q_PROPERTY(int fontTitleLarge READ fontTitleLarge CONSTANT)
    Q_PROPERTY(int fontTitleMedium READ fontTitleMedium CONSTANT)
    Q_PROPERTY(int fontBodyLarge READ fontBodyLarge CONSTANT)
    Q_PROPERTY(int fontBodyMedium READ fontBodyMedium CONSTANT)
    Q_PROPERTY(int fontBodySmall READ fontBodySmall CONSTANT)
    Q_PROPERTY(int fontLabelLarge READ fontLabelLarge CONSTANT)
    Q_PROPERTY(int fontLabelSmall READ fontLabelSmall CONSTANT)
    Q_PROPERTY(int fontButtonLarge READ fontButtonLarge CONSTANT)

    // Spacings and corner radii, pixels.
    Q_PROPERTY(int spacingXs READ spacingXs CONSTANT)
    Q_PROPERTY(int spacingS READ spacingS CONSTANT)
    Q_PROPERTY(int spacingM READ spacingM CONSTANT)
    Q_PROPERTY(int spacingL READ spacingL CONSTANT)
    Q_PROPERTY(int spacingXl READ spacingXl CONSTANT)
    Q_PROPERTY(int spacingXxl READ spacingXxl CONSTANT)
    Q_PROPERTY(int radiusS READ radiusS CONSTANT)
    Q_PROPERTY(int radiusM READ radiusM CONSTANT)
    Q_PROPERTY(int radiusL READ radiusL CONSTANT)
    Q_PROPERTY(int radiusXl READ radiusXl CONSTANT)
    // The outline drawn round the item that has the keyboard focus.
    Q_PROPERTY(int focusRingWidth READ focusRingWidth CONSTANT)

public:
    // Colours beyond the scheme's roles, animated with them.
    enum class Extra : std::size_t {
        // The values start at 0 and serve as offsets into the extras' part of the colour arrays.
        // The first three stand ahead of StatusOk because accentFor() covers only the entries from
        // StatusOk on; a colour it cannot give belongs up here with them.
        TopBarBackground,
        TopBarForeground,
        Card,
        StatusOk,
        StatusSoon,
        StatusLate,
        OnStatus,
        Destructive,
        DestructiveText,
        Urgent,
        Muted,
        ActionEdit,
        ActionPrint,
        DestructiveFill,
        ReorderCritical,
        ReorderSoon,
        ChartPreventive,
        ChartCorrective,
        ChartBreakdowns,
        ChartRepairTime,
        ChartDowntime,
        Count
    };
    // Size of each colour array. Count comes last and so equals the number of extras, 21 at
    // present; an entry added before it widens the arrays by itself, while one added after it
    // would get an index past the end.
    static constexpr std::size_t kColorCount = ornavel::color::kColorRoleCount + std::size_t(Extra::Count);
    // QML reads the same value as animationDuration, so an item with an animation of its own can
    // keep step with the colours.
    static constexpr int kAnimationMs = 200;

    // The names stand for uses, not for distinct sizes: title medium and body large are both 16,
    // body medium and label large both 14. Changing one of a pair leaves the other as it is.
    static constexpr int kFontHeadlineMedium = 28;
    static constexpr int kFontHeadlineSmall = 24;
    static constexpr int kFontTitleLarge = 22;
    static constexpr int kFontTitleMedium = 16;
    static constexpr int kFontBodyLarge = 16;
    static constexpr int kFontBodyMedium = 14;
    static constexpr int kFontBodySmall = 12;
    static constexpr int kFontLabelLarge = 14;
    static constexpr int kFontLabelSmall = 11;
    static constexpr int kFontButtonLarge = 18;

    // Every step is a multiple of 4; the distance between steps grows from 4 to 8 pixels after
    // kSpacingL.
    static constexpr int kSpacingXs = 4;
    static constexpr int kSpacingS = 8;
    static constexpr int kSpacingM = 12;
    static constexpr int kSpacingL = 16;
    static constexpr int kSpacingXl = 24;
    static constexpr int kSpacingXxl = 32;

    // Two corners of kRadiusXl need a side of 56 pixels, so that radius does not fit in full on
    // anything shorter.
    static constexpr int kRadiusS = 4;
    static constexpr int kRadiusM = 8;
    static constexpr int kRadiusL = 12;
    static constexpr int kRadiusXl = 28;
    static constexpr int kFocusRingWidth = 2;

    // A state or accent colour of one look (the value the animation ends on);
    // only for the extras from StatusOk on.
    static QColor accentFor(Extra which, bool dark);

    explicit ThemePalette(ThemeController *controller, QObject *parent = nullptr);

    // A bool has no in-between value, so this cannot tell how far a change has come; animating()
    // tells whether one is running.
    bool dark() const { return m_dark; }
    // Asks the animation itself instead of keeping a second flag that could disagree with it. A
    // paused animation counts as not animating, since only the Running state is accepted.
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }
    int animationDuration() const { return kAnimationMs; }
    // The seed and the two card settings have no slot in the colour arrays, so the blend between
    // two looks does not touch them. Bindings on them listen to darkChanged alone, which therefore
    // has to be emitted when one of them changes and dark stays the same.
    QColor seedColor() const;
    int cardElevation() const;
    qreal cardRadius() const;

    // A role's slot is the number of its enumerator, so the roles take slots 0 to kColorRoleCount
    // - 1. The subscript is not checked: the argument has to be a real role.
    QColor color(ornavel::color::ColorRole role) const { return m_current[std::size_t(role)]; }
    // The extras begin right after the last role: StatusOk has the value 3 and so sits at
    // kColorRoleCount + 3. Extra::Count is a size and not a colour; passed here it would index
    // kColorCount, one past the last slot.
    QColor extra(Extra which) const { return m_current[ornavel::color::kColorRoleCount + std::size_t(which)]; }
    QColor topBarBackground() const { return extra(Extra::TopBarBackground); }
    QColor topBarForeground() const { return extra(Extra::TopBarForeground); }
    QColor cardColor() const { return extra(Extra::Card); }
    QColor statusOk() const { return extra(Extra::StatusOk); }
    QColor statusSoon() const { return extra(Extra::StatusSoon); }
    QColor statusLate() const { return extra(Extra::StatusLate); }
    QColor onStatus() const { return extra(Extra::OnStatus); }
    // Built on each read from the colours shown now, in the order statusColor() uses: 0 ok, 1
    // soon, 2 late. The list holds copies, so one kept by a caller does not follow a running
    // change.
    QList<QColor> statusColors() const { return {statusOk(), statusSoon(), statusLate()}; }
    // Indexed by state like statusColors(), so a badge takes its fill and its icon colour with the
    // same number.
    QList<QColor> onStatusColors() const;
    // The hex value is alpha first: FF for opaque, then red 1C, green 1B and blue 1F. fromRgba()
    // keeps the alpha byte, so a value written without the leading FF would be fully transparent.
    static QColor inkDark() { return QColor::fromRgba(0xFF1C1B1F); }
    static QColor inkLight() { return QColor::fromRgba(0xFFFFFFFF); }
    // inkDark or inkLight, whichever contrasts more with the fill.
    Q_INVOKABLE static QColor inkOn(const QColor &fill);
    QColor destructive() const { return extra(Extra::Destructive); }
    QColor destructiveText() const { return extra(Extra::DestructiveText); }
    QColor urgent() const { return extra(Extra::Urgent); }
    QColor muted() const { return extra(Extra::Muted); }
    QColor actionEdit() const { return extra(Extra::ActionEdit); }
    QColor actionPrint() const { return extra(Extra::ActionPrint); }
    QColor destructiveFill() const { return extra(Extra::DestructiveFill); }
    QColor reorderCritical() const { return extra(Extra::ReorderCritical); }
    QColor reorderSoon() const { return extra(Extra::ReorderSoon); }
    QColor chartPreventive() const { return extra(Extra::ChartPreventive); }
    QColor chartCorrective() const { return extra(Extra::ChartCorrective); }
    QColor chartBreakdowns() const { return extra(Extra::ChartBreakdowns); }
    QColor chartRepairTime() const { return extra(Extra::ChartRepairTime); }
    QColor chartDowntime() const { return extra(Extra::ChartDowntime); }
    // 0 up to date, 1 soon, 2 late; anything else gives the muted grey.
    Q_INVOKABLE QColor statusColor(int status) const;

    // These wrap the constants because a READ accessor has to be a member function; C++ code can
    // use the static constants without a palette object.
    int fontHeadlineMedium() const { return kFontHeadlineMedium; }
    int fontHeadlineSmall() const { return kFontHeadlineSmall; }
    int fontTitleLarge() const { return kFontTitleLarge; }
    int fontTitleMedium() const { return kFontTitleMedium; }
    int fontBodyLarge() const { return kFontBodyLarge; }
    int fontBodyMedium() const { return kFontBodyMedium; }
    int fontBodySmall() const { return kFontBodySmall; }
    int fontLabelLarge() const { return kFontLabelLarge; }
    int fontLabelSmall() const { return kFontLabelSmall; }
    int fontButtonLarge() const { return kFontButtonLarge; }
    int spacingXs() const { return kSpacingXs; }
    int spacingS() const { return kSpacingS; }
    int spacingM() const { return kSpacingM; }
    int spacingL() const { return kSpacingL; }
    int spacingXl() const { return kSpacingXl; }
    int spacingXxl() const { return kSpacingXxl; }
    int radiusS() const { return kRadiusS; }
    int radiusM() const { return kRadiusM; }
    int radiusL() const { return kRadiusL; }
    int radiusXl() const { return kRadiusXl; }
    int focusRingWidth() const { return kFocusRingWidth; }

    // Each role getter passes the enumerator of its own name to color(), so during a change it
    // returns the blended colour of the moment, not the final one.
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

    // Public and static, so two colours can be blended without a palette object.
    static QColor lerp(const QColor &from, const QColor &to, qreal t);

signals:
    // Also the notify signal of seedColor, cardElevation and cardRadius, so a slot connected to it
    // must not assume that dark has flipped.
    void darkChanged();
    // Each emission makes QML evaluate again the bindings that use an animated colour. It belongs
    // after the whole of m_current is written, or some bindings would mix colours of two steps.
    void colorsChanged();
    // Needed at the start and at the end of a run; without either one, a binding on animating
    // would keep the old value.
    void animatingChanged();

private:
    using Colors = std::array<QColor, kColorCount>;
    // Returns a full set, with roles and extras in the slots that color() and extra() read. A slot
    // left unset would stay a default QColor, which is invalid.
    static Colors colorsOf(const ThemeData &theme);
    void follow();
    void applyProgress(qreal t);

    // A plain pointer: the class declares no destructor, so the controller is not deleted through
    // this member.
    ThemeController *m_controller;
    bool m_dark = false;
    // setAnimationEnabled() changes this flag and nothing else, so turning it off does not stop a
    // change that is already running; finishAnimation() is there for that.
    bool m_animationEnabled = true;
    // The three arrays share one layout: the same index means the same colour in each, which lets
    // a blend run over them slot by slot. They start out filled with invalid colours.
    Colors m_from{};
    Colors m_to{};
    // The only one of the three that the inline getters read.
    Colors m_current{};
    // Held by value, so it ends with the palette. As the last member it is destroyed first, while
    // the colour arrays still exist.
    QVariantAnimation m_animation;
};
