// Whole-file reads of outside input where a regular file is expected (assets, scripts, remote values):
// a directory, a named pipe, a device or a socket given in its place, or a file over the reader's size
// limit, is refused with a reason before a byte is read, so nothing blocks on a pipe or reads an
// endless device. The path is opened once and checked through that handle.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pw::engine::core {

// The file's bytes; nullopt with the reason in `why` ("it is a directory", "it is larger than 1 MB",
// "No such file or directory"...), for the caller to put after the path.
std::optional<std::string> ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& why);

// What is at `path` when it is there but not a regular file ("it is a directory"...); "" for a
// regular file or nothing at all (a file still to be created).
std::string NotARegularFile(const std::string& path);

// A size limit as people read it: "1 MB", "64 KB", "300 bytes".
std::string DescribeSize(uint64_t bytes);

}  // namespace pw::engine::core
