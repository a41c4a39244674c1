// The input-script parser (--script): a script file read and parsed, then played through a few
// seconds of steps into the input layer.
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "tests/fuzz/FuzzSupport.h"

using pw::engine::input::ScriptPlayer;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = pw::fuzz::WriteScratchFile("script.txt", data, size);
    std::string error;
    std::unique_ptr<ScriptPlayer> script = ScriptPlayer::LoadFile(file.string(), error);
    if (!script) return 0;
    pw::engine::input::Input::Reset();
    for (int frame = 0; frame <= 600; frame += 10) script->Tick(frame / 60.0);
    pw::engine::input::Input::Reset();
    return 0;
}
