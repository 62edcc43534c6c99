#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.hpp"

namespace platform {
class Engine;
}

// Makes the photo a picture of the player's own in the engine's data folder and says what came
// of it in one log line ("imported cat.jpg as own picture 3: ..." or "cannot import ...: why"),
// with a second line for a note such as an animated image's first frame. The outcome is kept
// for the snapshot's `import` key. A photo that cannot be imported stops nothing.
void importPhotoFile(platform::Engine& engine, const std::filesystem::path& file, int detail);

// The command line's --import options, in order.
void importPhotoFiles(platform::Engine& engine, const std::vector<ImportRequest>& requests);

// A script's `import` line for the current engine, at the default detail when none is given;
// a detail not offered is refused (the text returned) and nothing is imported.
std::string importFromScript(const std::string& file, std::optional<int> detail);

// The last import of the run: `file` as given, `detail`, `stored` (whether a picture was kept),
// `picture` ({`number`, `detail`, `sourceName`} or null), `message`, and the picture's `size`
// [width, height] in tiles, `colours` and `tiles` (0 when nothing was kept); null before the
// first.
nlohmann::json importSnapshot(const platform::Engine& engine);
