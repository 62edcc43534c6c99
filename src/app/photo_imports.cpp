/*
 * Runs photo imports and reports how they went. Command line, dropped and scripted photos all pass
 * through importPhotoFile, which logs the outcome, tells the catalogue about a new picture and
 * stores a record in the engine. importSnapshot reads that record back, so it shows the latest
 * import only.
 */
#include "app/photo_imports.hpp"

#include "catalogue/create_ui.hpp"
#include "conversion/photo_import.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/log.hpp"
#include "platform/services/services.hpp"

namespace {

struct LastImport {
    std::optional<nlohmann::json> record;
};

// A count of 1 gives "1 tile", while 0 gives "0 tiles".
std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summary(const ImportOutcome& outcome) {
    return std::to_string(outcome.width) + " x " + std::to_string(outcome.height) + " tiles, " +
           counted(outcome.colourCount, "colour", "colours") + ", " +
           counted(outcome.tileCount, "tile", "tiles") + " to colour";
}

}  // namespace

void importPhotoFile(platform::Engine& engine, const std::filesystem::path& file, int detail) {
    const ImportOutcome outcome = importPhoto(engine.services().files(), file, detail);
    platform::Log& log = engine.log();
    if (outcome.picture) {
        log.write("imported " + file.string() + " as own picture " +
                  std::to_string(outcome.picture->number) + ": " + summary(outcome));
        // A stored picture can still come with a message, which gets a log line of its own.
        if (!outcome.message.empty()) {
            log.write(file.string() + ": " + outcome.message);
        }
        // There may be no catalogue yet, as when --import runs before the menu is loaded.
        if (CreateUI::o) {
            CreateUI::o->ownPicturesChanged();
        }
    } else {
        log.write("cannot import " + file.string() + ": " + outcome.message);
    }
    // Stays JSON null when nothing was stored; the record below is written either way, replacing
    // the one before.
    nlohmann::json picture = nullptr;
    if (outcome.picture) {
        picture = {{"number", outcome.picture->number},
                   {"detail", outcome.picture->detail},
                   {"sourceName", outcome.picture->sourceName}};
    }
    engine.layerState<LastImport>().record = nlohmann::json{
        {"file", file.string()},
        {"detail", detail},
        {"stored", outcome.picture.has_value()},
        {"picture", picture},
        {"message", outcome.message},
        {"size", {outcome.width, outcome.height}},
        {"colours", outcome.colourCount},
        {"tiles", outcome.tileCount},
    };
}

void importPhotoFiles(platform::Engine& engine, const std::vector<ImportRequest>& requests) {
    for (const ImportRequest& request : requests) {
        importPhotoFile(engine, request.file, request.detail);
    }
}

// Returns the reason for refusing a detail, or an empty string once the import has been tried. A
// file that could not be imported also gives an empty string; its reason is in the log and the
// record.
std::string importFromScript(const std::string& file, std::optional<int> detail) {
    const int chosen = detail.value_or(kDefaultDetail);
    if (!isOfferedDetail(chosen)) {
        return "import " + detailRefusal(chosen);
    }
    importPhotoFile(platform::Engine::current(), file, chosen);
    return "";
}

nlohmann::json importSnapshot(const platform::Engine& engine) {
    const auto& record = engine.layerState<LastImport>().record;
    // JSON null until the first import of the run.
    return record ? *record : nlohmann::json(nullptr);
}
