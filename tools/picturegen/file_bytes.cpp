/*
 * Moves whole files between disk and memory as raw bytes, in binary mode so that no line endings
 * are translated, and turns stream failures into exceptions.
 */
#include "file_bytes.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return bytes;
}

void writeFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure that shows only then, such as a full
    // disk, is caught by the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}
