// The 32 object layers, their names, and masks of layers (bit n = layer n). Layer names are
// process-wide; the built-in ones are 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI". Games name the others with SetLayerName.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pw::engine::physics {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast": what ray casts use when no mask is given.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    // -1 for an unknown or empty name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string> names);
    static uint32_t GetMask(const std::vector<std::string>& names);
    // Names a layer (false when out of range); an empty name unnames it.
    static bool SetLayerName(int layer, const std::string& name);
    // Back to the built-in names.
    static void ResetNames();
};

}  // namespace pw::engine::physics
