// What the fuzz targets share: the game's types registered once, log lines kept off the console, and
// a scratch assets folder (one per process) into which a target writes its input before it calls the
// real loader, so the input goes the way a shipped asset goes.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/core/SDKLog.h"
#include "puzzle/PuzzleTypes.h"
#include "recording/RecordingTypes.h"
#include "ui/GameUITypes.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"
#include "widgets/WidgetTypes.h"

namespace pw::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Every type the game registers, as the app does at start-up; logs only count, they print nothing.
inline void SetUpGame() {
    engine::core::Log::SetConsoleLevel(engine::core::LogLevel::None);
    Tandrel::MarketingSDK::Core::SDKLog::SetLogLevel(Tandrel::MarketingSDK::Core::LogLevel::None, true);
    engine::core::RegisterCoreTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::ui::RegisterUITypes();
    engine::render::RegisterRenderTypes();
    Tandrel::Utility::GenericUtilities::RegisterInputHandlerTypes();
    Tandrel::Utility::GenericUtilities::RegisterUtilityTypes();
    Tandrel::MarketingSDK::Core::RegisterMarketingTypes();
    RegisterGameTypes();
    RegisterPuzzleTypes();
    RegisterGameUITypes();
    Tandrel::UI::Widgets::RegisterWidgetTypes();
    Tandrel::Creative::VideoRecording::RegisterRecordingTypes();
}

// The shipped assets as the root, for targets that read the shipped catalogue and the like.
inline void UseShippedAssets() {
    engine::core::Assets::SetRoot(PW_ASSETS_DIR);
}

// A fresh folder of this process, in memory where the system offers it (a file written and read per
// input on a disk slows a target tenfold), made the assets root; removed when the process ends.
inline const std::filesystem::path& UseScratchAssets() {
    struct Scratch {
        std::filesystem::path dir;
        Scratch() {
            namespace fs = std::filesystem;
            fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            dir = base / ("pw-fuzz-" + std::to_string(getpid()));
            fs::remove_all(dir);
            fs::create_directories(dir / "MiniGames");
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    engine::core::Assets::SetRoot(scratch.dir);
    return scratch.dir;
}

// Writes the input as the scratch asset `relativePath` ("MiniGames/Fuzz.json").
inline std::filesystem::path WriteScratchFile(const std::string& relativePath, const uint8_t* data,
                                              size_t size) {
    std::filesystem::path file = UseScratchAssets() / relativePath;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace pw::fuzz
