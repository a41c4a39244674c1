// PNG files of rendered frames (RGBA rows, top row first), and reading them back for comparisons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pw::engine::render {

// False (with the reason in `error`) when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);
// RGBA rows, top row first; false when the file cannot be read as an image.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace pw::engine::render
