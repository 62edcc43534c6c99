// The settings loader against any settings file: it must never crash, whatever it reads must
// survive the next save, and its log must stay fit for a snapshot, quoting no file whole.
#include <cstdint>
#include <map>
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
    checkLogLines(log);

    std::map<std::string, int> expected = settings.all();
    settings.setInt(kInstructionSetting, 1);
    expected[kInstructionSetting] = 1;
    const platform::StoredSettings reread(files, log);
    if (reread.all() != expected) {
        fuzzFailure("settings read back differ from the ones saved");
    }
    return 0;
}
