/*
 * Mirrors the real assets folder with symbolic links and swaps single files for a test's own
 * bytes. The constructor links the top level only; replace() turns links into real folders along
 * the way to its file, so the write lands in the copy.
 */
#include "support/assets_copy.hpp"

#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace {

void linkEntriesOf(const fs::path& real, const fs::path& copy) {
    for (const auto& entry : fs::directory_iterator(real)) {
        fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
}

}  // namespace

AssetsCopy::AssetsCopy(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    linkEntriesOf(TILEPAINT_ASSETS, folder_);
}

void AssetsCopy::replace(const fs::path& relative, const std::vector<std::uint8_t>& bytes) {
    fs::path real = TILEPAINT_ASSETS;
    fs::path copy = folder_;
    // Stops before the last part, the file itself, so `relative` must not be empty. For
    // "a/b/c.png" it opens up a and then a/b. A folder already made real is kept, along with
    // earlier replacements in it.
    for (auto part = relative.begin(); std::next(part) != relative.end(); ++part) {
        real /= *part;
        copy /= *part;
        if (fs::is_symlink(copy)) {
            fs::remove(copy);
            fs::create_directory(copy);
            linkEntriesOf(real, copy);
        }
    }
    // The link has to go first: opening it for writing would follow it and truncate the real
    // asset.
    fs::remove(folder_ / relative);
    std::ofstream(folder_ / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> AssetsCopy::original(const fs::path& relative) {
    std::ifstream in(fs::path(TILEPAINT_ASSETS) / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
