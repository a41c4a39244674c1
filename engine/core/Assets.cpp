/*
 * Finds asset files under the root and reads them as bytes, text or JSON. The loaders build on one
 * another, LoadJson on LoadText on LoadBytes, and each request passes through Resolve, which
 * decides whether a path may be used. In the loaders a failure is logged by the step that meets it
 * and returned as nullopt, so the callers above it add no second message.
 */
#include "engine/core/Assets.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace pw::engine::core {

namespace fs = std::filesystem;

void Assets::SetRoot(const fs::path& root) {
    // Resolve compares real paths against root_ part by part, so the root needs its links resolved
    // too.
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(root, ec);
    root_ = ec ? root : canonical;
}

std::optional<fs::path> Assets::Resolve(const std::string& path, const std::string& extension, bool quiet) {
    auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
        if (!quiet) Log::Error("Asset '" + path + "' refused: " + why);
        return std::nullopt;
    };
    fs::path rel(path + extension);
    if (path.empty()) return refuse("empty path");
    if (rel.is_absolute() || path.find('\\') != std::string::npos) return refuse("absolute paths are not allowed");
    // A path like "a/../b" is refused even though it would stay inside, while a name such as
    // "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return refuse("it leaves the assets folder");
    std::error_code ec;
    fs::path full = root_ / rel;
    if (!fs::exists(full, ec)) {
        if (!quiet) Log::Error("Asset '" + path + extension + "' not found under " + root_.string());
        return std::nullopt;
    }
    fs::path real = fs::canonical(full, ec);
    if (ec) return refuse(ec.message());
    // Comparing whole parts rather than characters keeps a sibling out: with root /data/assets, a
    // link to /data/assets2/x stops matching at "assets2".
    auto [rootEnd, realIt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) return refuse("it links outside the assets folder");
    return real;
}

bool Assets::Exists(const std::string& path, const std::string& extension) {
    return Resolve(path, extension, true).has_value();
}

std::optional<std::string> Assets::LoadBytes(const std::string& pathWithExtension) {
    auto file = Resolve(pathWithExtension, "");
    if (!file) return std::nullopt;
    std::string why;
    auto bytes = ReadRegularFile(file->string(), kMaxAssetBytes, why);
    if (!bytes) Log::Error("Asset '" + pathWithExtension + "' cannot be read: " + why + ".");
    return bytes;
}

std::optional<std::string> Assets::LoadText(const std::string& path, const std::string& extension) {
    return LoadBytes(path + extension);
}

std::optional<nlohmann::json> Assets::LoadJson(const std::string& path) {
    auto text = LoadText(path, ".json");
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range (1e999)
        Log::Error(path + ".json: not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
}

}  // namespace pw::engine::core
