#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"

namespace platform {

// Integers under string keys that outlive the app, kept in settings.json in the data folder as
// one JSON object of key to integer. Every change is written at once, atomically.
//
// A file that cannot be read (not a regular file, larger than Files::kMaxReadBytes, a link out
// of the data folder), is not such an object, holds a key twice or nests arrays or objects
// deeper than kMaxJsonDepth (platform/services/shallow_json.hpp) reads as empty, with one log
// line naming the file and the reason; it is left as it is until the next change replaces it. A
// failed write is one log line and the values stay in memory.
class StoredSettings {
public:
    static constexpr const char* kFileName = "settings.json";

    StoredSettings(Files& files, Log& log);

    int getInt(const std::string& key, int defaultValue) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteAll();
    // Replaces every setting by these in one write of the file, so a crash keeps either the old
    // settings or the new ones.
    void replaceAll(std::map<std::string, int> values);
    const std::map<std::string, int>& all() const { return values_; }

private:
    void load();
    void save();

    Files& files_;
    Log& log_;
    std::filesystem::path path_;
    std::map<std::string, int> values_;
};

}  // namespace platform
