// Instantiates a recording overlay template under the controller and finds its widget.
#pragma once
#include <string>

#include "engine/core/Assets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Templates.h"

namespace Tandrel::Creative::VideoRecording {

// The widget T on the template's root (or below it); null when the template is missing or has none.
template <class T>
T* InstantiateOverlay(pw::engine::core::Component& host, const std::string& templatePath) {
    if (templatePath.empty() || !pw::engine::core::Assets::Exists(templatePath, ".json")) return nullptr;
    auto result =
        pw::engine::json::Templates::Instantiate(host.gameObject().scene(), templatePath, &host.transform());
    if (!result.root) return nullptr;
    return result.root->GetComponentInChildren<T>(true);
}

}  // namespace Tandrel::Creative::VideoRecording
