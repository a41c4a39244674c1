// The scene side of post-processing: a volume carries a profile of effects and sits on a layer; a
// post-processing layer on a camera picks the volumes on the layers of its mask (global volumes,
// the highest priority first) and makes the stack draw that profile over the camera's picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/PostProcessProfile.h"

namespace pw::engine::render {

class PostProcessVolume : public core::Component {
public:
    bool isGlobal = true;
    float priority = 0;
    float weight = 1;  // 0 switches the volume off
    std::shared_ptr<PostProcessProfile> sharedProfile = std::make_shared<PostProcessProfile>();

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<PostProcessVolume*>& all() { return enabled_; }
    static void Reflect(core::Fields<PostProcessVolume>& f);

private:
    static inline std::vector<PostProcessVolume*> enabled_{};
};

// The shader set the stack needs; a layer without it stays dark (draws nothing extra).
struct PostProcessResources {
    std::string name;
    bool valid() const { return !name.empty(); }
    static PostProcessResources BuiltIn() { return {"BuiltIn"}; }
};

class PostProcessLayer : public core::Component {
public:
    core::Ref<core::Transform> volumeTrigger;
    uint32_t volumeLayer = 0;  // mask of the layers whose volumes apply

    // False (and the layer stays off) without resources.
    bool Init(const PostProcessResources& resources);
    static void Reflect(core::Fields<PostProcessLayer>& f);
    bool initialized() const { return initialized_; }
    // The profile of the strongest volume that applies, or null.
    const PostProcessProfile* ActiveProfile() const;

    // Previous frame's view-projection (motion blur), kept by the stack.
    math::Matrix4x4 previousViewProj;
    bool hasPrevious = false;

private:
    bool initialized_ = false;
};

}  // namespace pw::engine::render
