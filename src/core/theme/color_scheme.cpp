/*
 * Fills a scheme from a seed's palettes and names its roles, expanding the shared role list once
 * for each job.
 */
#include "color_scheme.h"

#include "core_palette.h"

namespace ornavel::color {

std::string_view roleName(ColorRole role)
{
    // Expanded from the same list as the enum, so a role's value is its index here.
    static constexpr std::string_view names[] = {
#define ORNAVEL_ROLE_NAME(role, lp, lt, dp, dt) #role,
        ORNAVEL_COLOR_ROLES(ORNAVEL_ROLE_NAME)
#undef ORNAVEL_ROLE_NAME
    };
    return names[std::size_t(role)];
}

ColorScheme ColorScheme::fromSeed(Argb seed, Brightness brightness)
{
    const CorePalette palettes = CorePalette::fromSeed(seed);
    const bool light = brightness == Brightness::Light;
    ColorScheme scheme;
    scheme.m_brightness = brightness;
// The lp and dp after the dot are macro parameters: for primary, the light branch becomes
// palettes.primary.tone(40).
#define ORNAVEL_ROLE_FILL(role, lp, lt, dp, dt)                                   \
    scheme.m_colors[std::size_t(ColorRole::role)] =                               \
        light ? palettes.lp.tone(lt) : palettes.dp.tone(dt);
    ORNAVEL_COLOR_ROLES(ORNAVEL_ROLE_FILL)
#undef ORNAVEL_ROLE_FILL
    return scheme;
}

} // namespace ornavel::color
