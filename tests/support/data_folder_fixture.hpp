#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A temporary folder holding a data folder and a folder for snapshots, for tests of the real
// program on its data folder. The data folder can be a small tmpfs, a real file system that
// fills up or turns read-only (root writes through permission bits); it is unmounted before
// the folder is removed.
class DataFolderFixture : public ::testing::Test {
protected:
    explicit DataFolderFixture(const std::string& prefix);
    ~DataFolderFixture() override;

    // Mounts a 2 MiB tmpfs on the data folder; the reason when the machine does not allow it,
    // else empty.
    std::string mountTmpfs();
    // Remounts that tmpfs read-only; the reason when it cannot, else empty.
    std::string makeReadOnly();

    std::filesystem::path folder_;
    std::filesystem::path data_;
    std::filesystem::path dumps_;

private:
    bool mounted_ = false;
};
