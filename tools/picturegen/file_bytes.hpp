#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Whole-file reads and writes that throw std::runtime_error naming the file.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
