/*
 * Keeps a map of integers in memory and mirrors it to a JSON file. The constructor loads the file
 * once; after that reads are answered from the map alone, and each change updates the map first
 * and then rewrites the whole file. Parsing is all or nothing: one bad key or value throws, and
 * load() turns that into an empty map and a log line.
 */
#include "platform/services/stored_settings.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/services/shallow_json.hpp"

namespace platform {

namespace {

// The unsigned test comes first because nlohmann counts unsigned numbers as integers too:
// 18446744073709551615 read as a signed 64-bit value would turn into -1 and pass. So 2147483647
// fits, 2147483648 does not, and a float such as 5.0 is refused although it is whole.
bool fitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max();
    }
    return false;
}

constexpr std::array<std::uint8_t, 3> kByteOrderMark{0xEF, 0xBB, 0xBF};

bool startsWithByteOrderMark(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= kByteOrderMark.size() &&
           std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), bytes.begin());
}

std::map<std::string, int> parseSettings(const std::vector<std::uint8_t>& bytes) {
    // The JSON parser keeps the last of two equal keys without a word; which one was meant
    // cannot be known, so such a file counts as unreadable.
    std::set<std::string> keys;
    const auto refuseDuplicateKeys = [&keys](int depth, nlohmann::json::parse_event_t event,
                                             nlohmann::json& parsed) {
        // Keys of the outermost object arrive at depth 1. Deeper keys need no check, since a
        // nested object or array is refused as a value by fitsInt() anyway. The exception is not
        // one of nlohmann's, so it leaves parseShallowJson() with its message unchanged.
        if (event == nlohmann::json::parse_event_t::key && depth == 1 &&
            !keys.insert(parsed.get<std::string>()).second) {
            throw JsonFileError("the key \"" + excerpt(parsed.get<std::string>()) +
                                "\" appears twice");
        }
        return true;
    };
    const nlohmann::json document = parseShallowJson(bytes, refuseDuplicateKeys);
    if (!document.is_object()) {
        throw JsonFileError(std::string("it holds a JSON ") + document.type_name() +
                            ", not an object");
    }
    std::map<std::string, int> values;
    for (const auto& [key, value] : document.items()) {
        if (!fitsInt(value)) {
            throw JsonFileError("the value of \"" + excerpt(key) + "\" is " + jsonExcerpt(value) +
                                ", not an integer that fits an int");
        }
        values.emplace(key, value.get<int>());
    }
    return values;
}

}  // namespace

StoredSettings::StoredSettings(Files& files, Log& log)
    : files_(files), log_(log), path_(Files::join(files.dataFolder(), kFileName)) {
    // Must come after the members are set: load() uses the path, the files and the log.
    load();
}

int StoredSettings::getInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void StoredSettings::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

bool StoredSettings::hasKey(const std::string& key) const {
    return values_.contains(key);
}

void StoredSettings::deleteAll() {
    values_.clear();
    save();
}

void StoredSettings::replaceAll(std::map<std::string, int> values) {
    values_ = std::move(values);
    save();
}

void StoredSettings::load() {
    if (!files_.exists(path_)) {
        return;
    }
    try {
        const std::vector<std::uint8_t> bytes = files_.readAllBytes(path_);
        // Assigned only once the whole file has parsed. The byte-order mark is reported after
        // that, so an unreadable file that has one gets only the line from the handler below.
        values_ = parseSettings(bytes);
        // Harmless to the parser, but never written by the game: someone edited the file.
        if (startsWithByteOrderMark(bytes)) {
            log_.write("settings file " + path_.string() +
                       " starts with a byte-order mark; read without it");
        }
    } catch (const std::exception& error) {
        values_.clear();
        log_.write("settings file " + path_.string() + " is unreadable (" + error.what() +
                   "); starting with no settings");
    }
}

void StoredSettings::save() {
    // The map is sorted by key, so equal settings give equal bytes; an empty map is written as {}.
    const nlohmann::json document(values_);
    const std::string text = document.dump(2) + "\n";
    try {
        files_.writeAllBytes(
            path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const FileError& error) {
        log_.write(std::string("settings not saved, kept in memory: ") + error.what());
    }
}

}  // namespace platform
