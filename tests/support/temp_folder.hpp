#pragma once

#include <filesystem>
#include <string>

// A new empty folder under the system's temporary folder, named from prefix and made by
// mkdtemp, so no two runs at once, even of two programs, ever share one; removed by the caller.
std::filesystem::path makeTempFolder(const std::string& prefix);

// A folder of makeTempFolder's, removed with everything in it when this goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) : path_(makeTempFolder(prefix)) {}
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
