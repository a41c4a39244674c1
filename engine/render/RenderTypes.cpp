/*
 * Ties the renderer's component, data and enum types to the names that the type registry knows
 * them by. Everything happens in one call, which has to run before anything looks these types up
 * by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Types.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SplineFollower.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace pw::engine::render {

void RegisterRenderTypes() {
    using core::TypeRegistry;
    // The string is the registry's key and is independent of the C++ name, so renaming a class
    // here need not change data that refers to it by name.
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<VirtualCamera>("VirtualCamera");
    TypeRegistry::Register<CameraBrain>("CameraBrain");
    TypeRegistry::Register<SplineFollower>("SplineFollower");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<TrailRenderer>("TrailRenderer");
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    // The key differs from the type: "Material" stands for the reference type MaterialRef.
    TypeRegistry::Register<MaterialRef>("Material");
    TypeRegistry::Register<MeshShape>("MeshShape");
    TypeRegistry::Register<AnimatorClip>("AnimatorClip");
    TypeRegistry::Register<ParticleBurst>("ParticleBurst");
    TypeRegistry::Register<FogMode>("FogMode");
    TypeRegistry::Register<AmbientMode>("AmbientMode");
}

}  // namespace pw::engine::render
