// The batch scheduler and the twelve loaders of CreateUI.

#include <array>
#include <limits>
#include <string>

#include "catalogue/batches.hpp"
#include "catalogue/create_ui.hpp"
#include "catalogue/thumbnail.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

constexpr double kSchedulerSeconds = 0.5;
// Every finite height is above minus infinity, so a first batch waits for no scrolling.
constexpr float kNoThreshold = -std::numeric_limits<float>::infinity();
// World y (screen pixels) the content must pass, strictly, before batch 2 and batch 3.
constexpr float kSecondBatchY = 3500;
constexpr float kThirdBatchY = 8000;

// One row of the scheduler's table: the loader starts when its category is the current one, the
// stored state equals `state` and the content has passed `threshold`.
struct SchedulerRule {
    int category;
    int state;        // the batch state it waits for
    float threshold;  // the content's world y must be above it
    platform::Routine (CreateUI::*loader)();
};

// Which numbers category 4's loaders write to the log: batch 1 each picture that got a new
// save file, batch 2 each picture whose coloured image loaded.
bool logsPicture(const Category& category, int batch, const CataloguePicture& picture) {
    if (category.number != 4) {
        return false;
    }
    return (batch == 1 && picture.madeSaveFile) || (batch == 2 && picture.coloured);
}

}  // namespace

// Each run of this routine is a single pass: it waits, starts at most one loader and then starts a
// fresh copy of itself.
platform::Routine CreateUI::check_prefabs() {
    co_await platform::WaitForSeconds{kSchedulerSeconds};
    // In the order they are tried; the first that holds fires.
    static constexpr std::array<SchedulerRule, 12> kRules{{
        {1, 0, kNoThreshold, &CreateUI::loadTopSaveImages},
        {1, 1, kSecondBatchY, &CreateUI::loadTopSaveImages1},
        {1, 2, kThirdBatchY, &CreateUI::loadTopSaveImages2},
        {2, 0, kNoThreshold, &CreateUI::loadSaveImages},
        {2, 1, kSecondBatchY, &CreateUI::loadSaveImages1},
        {2, 2, kThirdBatchY, &CreateUI::loadSaveImages2},
        {4, 0, kNoThreshold, &CreateUI::loadDailyImages},
        {4, 1, kSecondBatchY, &CreateUI::loadDailyImages1},
        {4, 2, kThirdBatchY, &CreateUI::loadDailyImages2},
        {3, 0, kNoThreshold, &CreateUI::loadSaveImages200},
        {3, 1, kSecondBatchY, &CreateUI::loadSaveImages2001},
        {3, 2, kThirdBatchY, &CreateUI::loadSaveImages2002},
    }};
    platform::StoredSettings& settings = sceneObject().engine().services().settings();
    // For example, with category 2 shown and its state at 0, the fourth rule starts loadSaveImages
    // and stores 1. The next passes then match only the fifth rule, which holds back until the
    // content's y is above 3500; exactly 3500 is not enough.
    for (const SchedulerRule& rule : kRules) {
        const Category& category = categoryNumbered(rule.category);
        if (settings.getInt(category.batchKey, 0) != rule.state || !flags().isSet(rule.category) ||
            !(contentOf(rule.category)->position().y > rule.threshold)) {
            continue;
        }
        startRoutine((this->*rule.loader)());
        // Moving the state on keeps the next pass from starting the same batch again. After batch
        // 3 it is 3, then 4 once Create runs, and no rule waits for either, so the category is
        // finished.
        settings.setInt(category.batchKey, rule.state + 1);
        break;
    }
    // The wait at the top of the new copy spaces the passes. State, flags and scroll position are
    // read anew each time, so a change of category takes effect at the next pass.
    startRoutine(check_prefabs());
}

// Fills entries of category c's arrays for one batch, then hands over to Create for the buttons.
// The loop has no wait in it, so the whole batch loads in one go.
platform::Routine CreateUI::loadBatch(int c, int batch) {
    co_await platform::WaitForSeconds{0};
    platform::Services& services = sceneObject().engine().services();
    const Category& category = categoryNumbered(c);
    // Held indexed until a button shows them; the layout shows those in view.
    std::vector<HeldSprite>& coloured = coloredOf(c);
    std::vector<HeldSprite>& grey = grayOf(c);
    // Only batch 1 sizes the arrays, dropping whatever they held. Batches 2 and 3 write into them
    // through at(), which throws if batch 1 has not run.
    if (batch == 1) {
        coloured.assign(kSpriteArraySize, HeldSprite());
        grey.assign(kSpriteArraySize, HeldSprite());
        progress_.at(static_cast<std::size_t>(c - 1)).assign(kSpriteArraySize, {});
    }
    // Both ends are included: batch 3 of category 4 runs from 200 to 240, the shorter end coming
    // from its picture count.
    const BatchRange range = batchRange(category, batch);
    for (int n = range.first; n <= range.last; ++n) {
        const CataloguePicture picture = loadCataloguePicture(
            services, sceneObject().engine().resources(), category, fileNumber(category, n));
        // Entries go by picture number n, not by the file number used for loading, because the
        // buttons and PlayLevel look them up by n.
        coloured.at(static_cast<std::size_t>(n)) = picture.coloured;
        grey.at(static_cast<std::size_t>(n)) = picture.thumbnail;
        // This batch's buttons do not exist yet, so the call mainly stores the count, which layOut
        // reads when it makes each button.
        showProgress(c, n, picture.progress);
        if (logsPicture(category, batch, picture)) {
            services.log().write(std::to_string(n));
        }
    }
    // Started only after the loop, since layOut decides from the filled entries whether a button
    // can be pressed.
    startRoutine(Create(c, batch));
}

// The loaders are plain functions that pass on loadBatch's routine; they exist so that the rule
// table can point at one per category and batch. The suffix runs one behind the batch: none is
// batch 1, 1 is batch 2 and 2 is batch 3.
platform::Routine CreateUI::loadTopSaveImages() {
    return loadBatch(1, 1);
}
platform::Routine CreateUI::loadTopSaveImages1() {
    return loadBatch(1, 2);
}
platform::Routine CreateUI::loadTopSaveImages2() {
    return loadBatch(1, 3);
}
platform::Routine CreateUI::loadSaveImages() {
    return loadBatch(2, 1);
}
platform::Routine CreateUI::loadSaveImages1() {
    return loadBatch(2, 2);
}
platform::Routine CreateUI::loadSaveImages2() {
    return loadBatch(2, 3);
}
// Here 200 belongs to the name shared by category 3's loaders, so only a digit after it tells the
// batch: 2001 is batch 2.
platform::Routine CreateUI::loadSaveImages200() {
    return loadBatch(3, 1);
}
platform::Routine CreateUI::loadSaveImages2001() {
    return loadBatch(3, 2);
}
platform::Routine CreateUI::loadSaveImages2002() {
    return loadBatch(3, 3);
}
// Category 4's rules stand before category 3's in the table, but as each rule needs its own
// category's flag, that order matters only if several flags were set at once.
platform::Routine CreateUI::loadDailyImages() {
    return loadBatch(4, 1);
}
platform::Routine CreateUI::loadDailyImages1() {
    return loadBatch(4, 2);
}
platform::Routine CreateUI::loadDailyImages2() {
    return loadBatch(4, 3);
}
