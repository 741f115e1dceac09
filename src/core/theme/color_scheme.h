/*
 * Holds one colour per role in an array indexed by the role's enum value. A single macro list
 * drives the enum, the count and the named getters, and the source file expands it again for the
 * names and the fill. Adding a row therefore updates all of them together, and the row order sets
 * the enum values. fromSeed() produces a filled scheme, which is then read through operator[] or a
 * getter.
 */
#pragma once
// A Material 3 colour scheme: each colour role read from one tone of one of
// the seed's tonal palettes, with tones chosen for a light or a dark
// background.

#include "color_math.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace ornavel::color {

// X(role, light palette, light tone, dark palette, dark tone)
#define ORNAVEL_COLOR_ROLES(X)                                              \
    X(primary, primary, 40, primary, 80)                                    \
    X(onPrimary, primary, 100, primary, 20)                                 \
    X(primaryContainer, primary, 90, primary, 30)                           \
    X(onPrimaryContainer, primary, 10, primary, 90)                         \
    X(secondary, secondary, 40, secondary, 80)                              \
    X(onSecondary, secondary, 100, secondary, 20)                           \
    X(secondaryContainer, secondary, 90, secondary, 30)                     \
    X(onSecondaryContainer, secondary, 10, secondary, 90)                   \
    X(tertiary, tertiary, 40, tertiary, 80)                                 \
    X(onTertiary, tertiary, 100, tertiary, 20)                              \
    X(tertiaryContainer, tertiary, 90, tertiary, 30)                        \
    X(onTertiaryContainer, tertiary, 10, tertiary, 90)                      \
    X(error, error, 40, error, 80)                                          \
    X(onError, error, 100, error, 20)                                       \
    X(errorContainer, error, 90, error, 30)                                 \
    X(onErrorContainer, error, 10, error, 80)                               \
    X(background, neutral, 99, neutral, 10)                                 \
    X(onBackground, neutral, 10, neutral, 90)                               \
    X(surface, neutral, 99, neutral, 10)                                    \
    X(onSurface, neutral, 10, neutral, 90)                                  \
    X(surfaceVariant, neutralVariant, 90, neutralVariant, 30)               \
    X(onSurfaceVariant, neutralVariant, 30, neutralVariant, 80)             \
    X(outline, neutralVariant, 50, neutralVariant, 60)                      \
    X(outlineVariant, neutralVariant, 80, neutralVariant, 30)               \
    X(shadow, neutral, 0, neutral, 0)                                       \
    X(scrim, neutral, 0, neutral, 0)                                        \
    X(inverseSurface, neutral, 20, neutral, 90)                             \
    X(inverseOnSurface, neutral, 95, neutral, 20)                           \
    X(inversePrimary, primary, 80, primary, 40)

// Values run from 0 in list order without gaps, which lets them serve directly as array indexes.
// Reordering rows changes the numeric values.
enum class ColorRole : std::size_t {
#define ORNAVEL_ROLE_ENUM(role, lp, lt, dp, dt) role,
    ORNAVEL_COLOR_ROLES(ORNAVEL_ROLE_ENUM)
#undef ORNAVEL_ROLE_ENUM
};

// Each row contributes "+1", so the expression becomes 0 +1 +1 and so on, and the array size
// follows the list.
inline constexpr std::size_t kColorRoleCount = 0
#define ORNAVEL_ROLE_COUNT(role, lp, lt, dp, dt) +1
    ORNAVEL_COLOR_ROLES(ORNAVEL_ROLE_COUNT)
#undef ORNAVEL_ROLE_COUNT
    ;

// Returns the role's identifier as spelled in the list, such as "onPrimary". The view points at a
// string literal, so it stays valid after the call.
std::string_view roleName(ColorRole role);

enum class Brightness { Light, Dark };

// A default-constructed scheme has every colour at 0, which is fully transparent black, and
// reports Light until it is replaced by the result of fromSeed().
class ColorScheme
{
public:
    static ColorScheme fromSeed(Argb seed, Brightness brightness);

    // The index is not range-checked, so the role must be one of the enumerators.
    Argb operator[](ColorRole role) const { return m_colors[std::size_t(role)]; }
    Brightness brightness() const { return m_brightness; }

// Each row becomes a getter named after its role: the first gives primary(), which returns
// (*this)[ColorRole::primary].
#define ORNAVEL_ROLE_GETTER(role, lp, lt, dp, dt) \
    Argb role() const { return (*this)[ColorRole::role]; }
    ORNAVEL_COLOR_ROLES(ORNAVEL_ROLE_GETTER)
#undef ORNAVEL_ROLE_GETTER

private:
    std::array<Argb, kColorRoleCount> m_colors{};
    // Records which tone column filled the colours, as they do not carry that themselves.
    Brightness m_brightness = Brightness::Light;
};

} // namespace ornavel::color
