#pragma once

namespace corvalinth::kit {

// The four looks every colour is resolved against.
enum class Look {
    light,
    dark,
    highContrastLight,
    highContrastDark,
};

inline bool isDarkLook(Look look)
{
    return look == Look::dark || look == Look::highContrastDark;
}

inline bool isHighContrastLook(Look look)
{
    return look == Look::highContrastLight || look == Look::highContrastDark;
}

// The look for a dark/light choice and a contrast choice.
inline Look lookFor(bool dark, bool highContrast)
{
    if (highContrast)
        return dark ? Look::highContrastDark : Look::highContrastLight;
    return dark ? Look::dark : Look::light;
}

} // namespace corvalinth::kit
