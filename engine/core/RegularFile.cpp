/*
 * Reads a whole file into memory after checking its kind and size, and words the reason when it
 * refuses. Both the reader and the path check use the same test of the file mode. Each refusal
 * returns nullopt with the reason set, and the descriptor is closed on every way out.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pw::engine::core {

namespace {

// "" for a regular file, else what the mode says it is.
std::string KindOtherThanFile(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "it is a directory, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

// Closes the descriptor when it leaves scope, which covers the early returns; a failed open leaves
// fd negative and nothing is closed.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& why) {
    // Non-blocking, so opening a named pipe with no writer returns at once; the kind check follows.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Asking the open descriptor rather than the path means the thing checked is the thing read,
    // even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (std::string kind = KindOtherThanFile(info.st_mode); !kind.empty()) {
        why = kind;
        return std::nullopt;
    }
    auto tooLarge = [&] { why = "it is larger than " + DescribeSize(maxBytes); };
    // A file of exactly maxBytes passes. Checking before the reserve below also keeps that
    // allocation within the limit.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        tooLarge();
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    // Reads until end of file instead of relying on st_size, which may be out of date by now.
    while (true) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // Checked after each chunk, so a growing file can overshoot the limit by at most one
        // 65536-byte buffer.
        if (bytes.size() > maxBytes) {  // it grew while being read
            tooLarge();
            return std::nullopt;
        }
    }
    return bytes;
}

std::string NotARegularFile(const std::string& path) {
    struct stat info {};
    // Any failure of stat, not just a missing file, is reported as nothing there.
    if (::stat(path.c_str(), &info) != 0) return "";
    return KindOtherThanFile(info.st_mode);
}

std::string DescribeSize(uint64_t bytes) {
    constexpr uint64_t kKB = 1024, kMB = 1024 * 1024;
    // A larger unit is used only when it divides exactly: 65536 gives "64 KB", but 1536 gives
    // "1536 bytes".
    if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
    if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace pw::engine::core
