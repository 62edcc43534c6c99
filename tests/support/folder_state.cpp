/*
 * Walks a folder tree and turns each entry into one map item, its relative path against a text
 * that starts with the entry's kind, so two looks can be compared as plain maps.
 */
#include "support/folder_state.hpp"

#include <fstream>
#include <iterator>

std::map<std::string, std::string> folderState(const std::filesystem::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        // Taken without following links; a following status would describe the link's target, and
        // the symlink branch below would not be reached.
        const auto status = entry.symlink_status();
        if (std::filesystem::is_symlink(status)) {
            state[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (std::filesystem::is_regular_file(status)) {
            std::ifstream in(entry.path(), std::ios::binary);
            state[name] = "file " + std::string(std::istreambuf_iterator<char>(in), {});
        } else if (std::filesystem::is_directory(status)) {
            state[name] = "folder";
        } else if (std::filesystem::is_fifo(status)) {
            state[name] = "fifo";
        } else {
            state[name] = "other";
        }
    }
    return state;
}
