// The preferences loader against any preferences file: it must never crash, a file it refuses
// reads as the defaults, what it reads survives the next save, and its log stays fit for a
// snapshot, quoting no file whole.
#include <cstdint>
#include <span>

#include "fuzz_support.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "preferences/preferences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder dataFolder("preferences");
    placeFile(dataFolder.path() / PreferencesStore::kFileName, std::span(data, size));

    platform::Log log(false);
    platform::Files files(dataFolder.path(), log);
    PreferencesStore store(files, log);
    checkLogLines(log);
    if (!log.lines().empty() && store.get() != Preferences{}) {
        fuzzFailure("a refused preferences file did not read as the defaults");
    }

    const Preferences read = store.get();
    store.set(read);
    platform::Log rereadLog(false);
    const PreferencesStore reread(files, rereadLog);
    if (reread.get() != read || !rereadLog.lines().empty()) {
        fuzzFailure("preferences read back differ from the ones saved");
    }
    return 0;
}
