#pragma once

#include <filesystem>
#include <map>
#include <string>

// Everything under a folder, without following links: each entry's path relative to the
// folder and what it is (a file's bytes, a link's target, "folder", "fifo"). Two looks compare
// equal when nothing under the folder changed.
std::map<std::string, std::string> folderState(const std::filesystem::path& folder);
