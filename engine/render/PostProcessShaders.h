// GLSL ES 3.00 sources of the post-processing stack's built-in passes.
#pragma once

namespace pw::engine::render::postshaders {

extern const char* kVertex;  // full-screen triangle, vUv in 0..1
extern const char* kAmbientOcclusion;
extern const char* kDepthOfField;
extern const char* kMotionBlur;
extern const char* kUber;  // colour grading and vignette
extern const char* kCopy;
extern const char* kBlurH;  // backdrop blur, horizontal then vertical
extern const char* kBlurV;

}  // namespace pw::engine::render::postshaders
