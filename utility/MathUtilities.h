// Scalar helpers of the generic utilities.
#pragma once

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Math {

// Maps value from [originalMin, originalMax] onto [newMin, newMax]; not clamped (equal original
// ends give a non-finite result).
inline float ReMap(float value, float originalMin, float originalMax, float newMin, float newMax) {
    return (value - originalMin) / (originalMax - originalMin) * (newMax - newMin) + newMin;
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Math
