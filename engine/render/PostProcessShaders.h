// GLSL ES 3.00 sources of the post-processing stack's built-in passes.
#pragma once

namespace pw::engine::render::postshaders {

extern const char* kVertex;  // full-screen triangle, vUv in 0..1
extern const char* kAmbientOcclusion;
extern const char* kDepthOfField;
extern const char* kMotionBlur;  // reconstruction from the velocity and neighbour-max textures
extern const char* kCameraMotion;
extern const char* kObjectMotionVertex;
extern const char* kObjectMotion;
extern const char* kTileMax;
extern const char* kNeighborMax;
extern const char* kUber;  // colour grading and vignette
extern const char* kCopy;
extern const char* kBlurH;  // backdrop blur, horizontal then vertical
extern const char* kBlurV;

}  // namespace pw::engine::render::postshaders
