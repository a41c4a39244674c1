/*
 * Keeps one table of layer names indexed by layer number and translates between names, numbers and
 * bit masks. Every lookup and edit goes through Names(), so a rename affects later lookups but not
 * masks already computed.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace pw::engine::physics {

namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Built on the first call, so static initialisers in other files can already use it.
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3
    // of the built-in table.
    if (name.empty()) return -1;
    auto& names = Names();
    // When two layers share a name, the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    return GetMask(std::vector<std::string>(names));
}

uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    // "Water" and "UI" give 16 | 32 = 48.
    for (const std::string& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names()[layer] = name;
    return true;
}

void LayerMask::ResetNames() {
    Names() = BuiltInNames();
}

}  // namespace pw::engine::physics
