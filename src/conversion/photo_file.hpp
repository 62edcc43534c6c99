#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// How a photo's bytes are read from its path.
using ReadWholeFile = std::function<std::vector<std::uint8_t>(const std::filesystem::path&)>;

// The photo file's bytes, read whole with `read` (the file service's reader by default, which
// never opens a FIFO or device and holds the file to the size limit). Throws PhotoError, in
// words for the player, when there is no file under the path, when it is a folder, a FIFO, a
// device or a socket, when it cannot be read, and when it went away or changed (its size,
// modification time or identity) while it was read.
std::vector<std::uint8_t> readPhotoFile(const std::filesystem::path& path,
                                        const ReadWholeFile& read = nullptr);
