// Files under the assets root, loaded by path without extension ("MiniGames/Burger"). A path that
// escapes the root (.., absolute, a symbolic link out), or that names a directory, a pipe or a device
// rather than a file, is refused with an error naming it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pw::engine::core {

class Assets {
public:
    // The largest asset file read; a larger one is refused before it is read.
    static constexpr uint64_t kMaxAssetBytes = 64 * 1024 * 1024;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root() { return root_; }

    // The file for `path` + `extension` (".json"), inside the root; nullopt (and an error line
    // unless `quiet`) when it escapes the root or does not exist.
    static std::optional<std::filesystem::path> Resolve(const std::string& path, const std::string& extension,
                                                        bool quiet = false);
    static bool Exists(const std::string& path, const std::string& extension);
    static std::optional<std::string> LoadText(const std::string& path, const std::string& extension = ".txt");
    // Parses "<path>.json"; a parse error is logged with the file and the position.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    static std::optional<std::string> LoadBytes(const std::string& pathWithExtension);

private:
    static inline std::filesystem::path root_{};
};

}  // namespace pw::engine::core
