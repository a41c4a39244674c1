/*
 * Opens an OpenGL ES 3 context through EGL without a window system. Create goes step by step from
 * extension check to display, API, configuration, context, optional pbuffer and making it current.
 * A failed step releases what the earlier ones acquired, puts the reason in error and returns
 * null. On success the handles pass to an OffscreenContext, whose destructor releases them. They
 * are held as void pointers, which keeps EGL out of the header.
 */
#include "engine/render/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

#include "engine/render/Gl.h"

namespace pw::engine::render {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error, int pbufferWidth,
                                                           int pbufferHeight) {
    // Both sizes must be positive; otherwise the context is made without any surface.
    const bool pbuffer = pbufferWidth > 0 && pbufferHeight > 0;
    // Asking with EGL_NO_DISPLAY lists the client extensions, which can be read before a display
    // exists. An EGL without that support returns null.
    const char* exts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!exts || !std::strstr(exts, "EGL_MESA_platform_surfaceless")) {
        error =
            "EGL has no surfaceless platform (no EGL_MESA_platform_surfaceless); offscreen rendering "
            "is not available on this machine";
        return nullptr;
    }
    // Extension functions are looked up at run time because the EGL library need not export them
    // for linking.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL lacks eglGetPlatformDisplayEXT; offscreen rendering is not available";
        return nullptr;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error = "could not initialise an EGL surfaceless display (no GPU or software renderer found)";
        return nullptr;
    }
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(dpy);
        error = "EGL cannot bind the OpenGL ES API";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    pbuffer ? 24 : 0,
                                    EGL_STENCIL_SIZE,
                                    pbuffer ? 8 : 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (pbuffer) {  // 8 bits a channel exactly, as a window's framebuffer has (not a deeper one)
        // EGL treats the colour sizes as minimums and sorts deeper formats first, so a 10-bit
        // configuration can head the list. The loop takes the first one with exactly 8 bits each
        // for red, green and blue, among up to 64 candidates.
        EGLConfig configs[64];
        if (!eglChooseConfig(dpy, configAttribs, configs, 64, &count)) count = 0;
        for (EGLint i = 0; i < count && !config; ++i) {
            EGLint r = 0, g = 0, b = 0;
            eglGetConfigAttrib(dpy, configs[i], EGL_RED_SIZE, &r);
            eglGetConfigAttrib(dpy, configs[i], EGL_GREEN_SIZE, &g);
            eglGetConfigAttrib(dpy, configs[i], EGL_BLUE_SIZE, &b);
            if (r == 8 && g == 8 && b == 8) config = configs[i];
        }
    } else if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) {
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        // This second try drops the colour and pbuffer demands. If it fails too, the context is
        // requested with a null configuration, which drivers with EGL_KHR_no_config_context
        // accept.
        if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &count) || count == 0) config = nullptr;
    }
    // A pbuffer cannot be created without a configuration, so here a missing one is an error.
    if (pbuffer && !config) {
        eglTerminate(dpy);
        error = "EGL has no pbuffer configuration of 8-bit colour with depth and stencil";
        return nullptr;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        eglTerminate(dpy);
        error = "could not create an OpenGL ES 3 context on the EGL surfaceless display";
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (pbuffer) {
        const EGLint surfaceAttribs[] = {EGL_WIDTH, pbufferWidth, EGL_HEIGHT, pbufferHeight, EGL_NONE};
        surface = eglCreatePbufferSurface(dpy, config, surfaceAttribs);
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(dpy, ctx);
            eglTerminate(dpy);
            error = "could not create an EGL pbuffer of " + std::to_string(pbufferWidth) + "x" +
                    std::to_string(pbufferHeight);
            return nullptr;
        }
    }
    // Without a pbuffer, surface is EGL_NO_SURFACE for both drawing and reading, so rendering
    // needs a framebuffer object.
    if (!eglMakeCurrent(dpy, surface, surface, ctx)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(dpy, surface);
        eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        error = "could not make the offscreen OpenGL ES context current";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display_ = dpy;
    c->context_ = ctx;
    // Null marks the absence of a pbuffer; MakeCurrent and the destructor test for it.
    c->surface_ = surface == EGL_NO_SURFACE ? nullptr : surface;
    // glGetString needs a current context, so the name is read only after eglMakeCurrent has
    // succeeded.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c->renderer_ = name ? name : "unknown";
    return c;
}

// Needed again after another context has been made current on this thread, since GL calls go to
// whichever is current.
void OffscreenContext::MakeCurrent() {
    auto surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_));
}

OffscreenContext::~OffscreenContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    eglTerminate(dpy);
}

}  // namespace pw::engine::render
