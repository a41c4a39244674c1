// Makes a marketing screen or panel: from its template asset when the settings name one (the component
// found in the instantiated tree), else a plain object named after the screen carrying the component.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Templates.h"
#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::UI {

template <class T>
T* TemplateOrBuiltIn(pw::engine::core::Scene& scene, const std::string& templatePath, const std::string& name) {
    if (!templatePath.empty()) {
        auto made = pw::engine::json::Templates::Instantiate(scene, templatePath);
        if (made.root) {
            if (T* t = made.root->GetComponentInChildren<T>(true)) return t;
            scene.Destroy(made.root);
        }
        SDKLog::Error("Template '" + templatePath + "' has no " + name + "; using the built-in one.",
                      "TemplateOrBuiltIn");
    }
    return scene.CreateGameObject(name)->AddComponent<T>();
}

}  // namespace Tandrel::MarketingSDK::Core::UI
