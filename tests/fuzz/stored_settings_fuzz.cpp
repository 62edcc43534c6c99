// The settings loader against any settings file: it must never crash, whatever it reads must
// survive the next save, and its log must stay fit for a snapshot.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "fuzz_support.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/stored_settings.hpp"
#include "store/settings_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder dataFolder("settings");
    placeFile(dataFolder.path() / platform::StoredSettings::kFileName, std::span(data, size));

    platform::Log log(false);
    platform::Files files(dataFolder.path(), log);
    platform::StoredSettings settings(files, log);
    // A snapshot carries the log as JSON, which must hold whatever bytes the file had.
    try {
        static_cast<void>(nlohmann::json(log.lines()).dump());
    } catch (const nlohmann::json::exception& error) {
        fuzzFailure(std::string("the log does not fit in a snapshot: ") + error.what());
    }

    std::map<std::string, int> expected = settings.all();
    settings.setInt(kInstructionSetting, 1);
    expected[kInstructionSetting] = 1;
    const platform::StoredSettings reread(files, log);
    if (reread.all() != expected) {
        fuzzFailure("settings read back differ from the ones saved");
    }
    return 0;
}
