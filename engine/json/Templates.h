// Templates: trees of game objects authored as JSON under the assets root. Each node has "name",
// "active", "layer", "tag", "position", "rotation" (Euler degrees), "scale", "components" (each a
// "type" and its fields, or a "$type" and its fields, "type" among them, for components such as
// Image and Light whose own fields include a "type") and "children". A field that points at another object of
// the template gives its path from the template's root ("Car/Body/WheelFL"; "" is the root itself). Unknown
// types, unknown fields and broken paths are reported with the file and path; the rest loads.
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/json/Document.h"

namespace pw::engine::json {

struct InstantiateResult {
    core::GameObject* root = nullptr;
    int errors = 0;
};

class Templates {
public:
    // Instantiates the template file `path` (no extension) under `parent` (a root object when null).
    static InstantiateResult Instantiate(core::Scene& scene, const std::string& path, core::Transform* parent = nullptr);
    // Same from a template's text, read into a Document; `file` names it in messages, a text that is
    // not valid JSON too (then no root, one error).
    static InstantiateResult InstantiateText(core::Scene& scene, std::string_view text, const std::string& file,
                                             core::Transform* parent = nullptr);
    // Same from an already parsed template; `file` names it in messages.
    static InstantiateResult Instantiate(core::Scene& scene, const Document& tmpl, const std::string& file,
                                         core::Transform* parent = nullptr);
    static InstantiateResult Instantiate(core::Scene& scene, const nlohmann::json& tmpl, const std::string& file,
                                         core::Transform* parent = nullptr);
};

// Reads a data asset (a JSON object of fields) into `target`; false (reported) when it is missing
// or does not fit. Fields missing from the file keep their values.
bool LoadDataAsset(const std::string& path, const core::TypeDesc& type, void* target);
template <class T>
bool LoadDataAsset(const std::string& path, T& target) {
    return LoadDataAsset(path, core::DescOf<T>(), &target);
}

}  // namespace pw::engine::json
