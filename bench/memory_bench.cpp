// Resident memory while rendering, beside what the GL stack costs by itself: one child process
// renders the largest shipped level at 1080x1920 (as BM_RenderLargestLevel does, shadows on as the
// frame-rate rule leaves them), another makes a bare EGL/GLES3 context with a colour and depth target
// of the same size and clears it. Each child is this binary started afresh (--resident-child), so
// neither carries the other's memory nor that of earlier benchmarks; each reports its resident set
// after its frames, and its peak.
#include "bench/MemoryChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/LargestLevel.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

extern char** environ;

namespace bench {

using namespace pw::engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFrames = 120;

// VmRSS and VmHWM of this process, in kB.
void ResidentKb(long& rss, long& peak) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stol(line.substr(6));
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
    }
}

int Report() {
    long rss = 0, peak = 0;
    ResidentKb(rss, peak);
    std::printf("rss_kb %ld peak_kb %ld\n", rss, peak);
    return rss > 0 ? 0 : 1;
}

int RenderLevel() {
    std::string error;
    auto context = render::OffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
        return 1;
    }
    RegisterAllTypes();
    core::Log::SetConsoleLevel(core::LogLevel::Warning);
    const std::string level = LargestLevel();  // found with a sandbox per shipped level, before ours
    LevelSandbox box;                          // a 1080x1920 screen
    render::Renderer* r = SetUpLevel(box, level, true, error);
    if (!r) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < kFrames; ++i) {
        box.Step();
        glFinish();
    }
    return Report();
}

int BareContext() {
    std::string error;
    auto context = render::OffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
        return 1;
    }
    GLuint fbo = 0, buffers[2] = {};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "the bare target is incomplete\n");
        return 1;
    }
    glViewport(0, 0, kWidth, kHeight);
    for (int i = 0; i < kFrames; ++i) {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    uint8_t pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return Report();
}

struct Resident {
    double rssMb = 0, peakMb = 0;
};

// Runs this binary as a child of `kind`; false with the reason in `error`.
bool MeasureChild(const char* kind, Resident& out, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "no pipe";
        return false;
    }
    std::string self = "/proc/self/exe", flag = kResidentChildFlag, what = kind;
    std::vector<char*> argv{self.data(), flag.data(), what.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string("the ") + kind + " child failed";
        return false;
    }
    std::istringstream in(text);
    std::string rssKey, peakKey;
    long rss = 0, peak = 0;
    if (!(in >> rssKey >> rss >> peakKey >> peak) || rssKey != "rss_kb" || peakKey != "peak_kb") {
        error = std::string("the ") + kind + " child reported '" + text + "'";
        return false;
    }
    out.rssMb = double(rss) / 1024.0;
    out.peakMb = double(peak) / 1024.0;
    return true;
}

void BM_ResidentWhileRendering(benchmark::State& state) {
    Resident level, bare;
    std::string error;
    for (auto _ : state) {
        if (!MeasureChild("level", level, error) || !MeasureChild("bare", bare, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["rendering_rss_mb"] = level.rssMb;
    state.counters["rendering_peak_mb"] = level.peakMb;
    state.counters["bare_egl_rss_mb"] = bare.rssMb;
    state.counters["bare_egl_peak_mb"] = bare.peakMb;
    state.counters["rendering_over_bare_mb"] = level.rssMb - bare.rssMb;
    RegisterAllTypes();
    state.SetLabel(LargestLevel() + " at 1080x1920");
}
BENCHMARK(BM_ResidentWhileRendering)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int RunMemoryChild(const std::string& kind) {
    if (kind == "level") return RenderLevel();
    if (kind == "bare") return BareContext();
    std::fprintf(stderr, "unknown child '%s' (level or bare)\n", kind.c_str());
    return 2;
}

}  // namespace bench
