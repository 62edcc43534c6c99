#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// An assets folder that is the real one but for the files a test puts in it: every entry links
// to the real assets until a file below it is replaced.
class AssetsCopy {
public:
    explicit AssetsCopy(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Writes the file at `relative` (a path inside the assets folder); every folder on its way
    // becomes a real folder whose other entries still lead to the real assets.
    void replace(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes);
    // The real asset's bytes at `relative`.
    static std::vector<std::uint8_t> original(const std::filesystem::path& relative);

private:
    std::filesystem::path folder_;
};
