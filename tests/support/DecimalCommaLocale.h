// Makes the device's locale (LC_ALL) a German one, whose decimal separator is a comma, for as long as
// the object lives: the locale is compiled once per process into a temporary folder with localedef
// (from Debian's locales package) and found through LOCPATH. The process's own locale stays "C".
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace pw::test {

class DecimalCommaLocale {
public:
    // False when no such locale can be made here (the caller skips).
    bool Set() {
        static const std::optional<std::filesystem::path> folder = Compile();
        if (!folder) return false;
        Keep("LOCPATH", locpath_);
        Keep("LC_ALL", lcAll_);
        setenv("LOCPATH", folder->c_str(), 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        set_ = true;
        return true;
    }
    ~DecimalCommaLocale() {
        if (!set_) return;
        Restore("LOCPATH", locpath_);
        Restore("LC_ALL", lcAll_);
    }

private:
    static std::optional<std::filesystem::path> Compile() {
        auto folder = std::filesystem::temp_directory_path() / ("pw-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());  // warnings give a non-zero status with a usable locale
        if (!std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC")) return std::nullopt;
        return folder;
    }
    static void Keep(const char* name, std::optional<std::string>& slot) {
        const char* v = std::getenv(name);
        if (v) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> locpath_, lcAll_;
    bool set_ = false;
};

}  // namespace pw::test
