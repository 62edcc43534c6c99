// The grid routine of CreateUI: lays out a batch as picture buttons, three to a row.

#include <array>
#include <string>

#include "catalogue/batches.hpp"
#include "catalogue/create_ui.hpp"
#include "catalogue/progress_mark.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layout_rect.hpp"

namespace {

constexpr float kColumnX = 160;  // the left and right columns; the middle one is at 0
constexpr float kBatchGap = 10;  // a later batch starts this much below the one before
// Content heights by category: room for 100 rows, or 81 in category 4.
constexpr std::array<float, kCategoryCount> kContentHeights{16100, 16100, 16100, 13079};

// What the layout of a batch writes to the log, by category.
const char* layoutLogLine(int category, int batch) {
    if (batch == kBatchCount) {
        return nullptr;
    }
    if (category == 2) {
        return "animalssssss";
    }
    if (category == 3) {
        return "flowerrrrrrrr";
    }
    return nullptr;
}

}  // namespace

platform::Routine CreateUI::Create(int c, int batch) {
    co_await platform::WaitForSeconds{0};
    platform::Engine& engine = sceneObject().engine();
    const Category& category = categoryNumbered(c);
    if (batch == kBatchCount) {
        engine.services().settings().setInt(category.batchKey, kLastBatchLaidOut);
    }
    if (const char* line = layoutLogLine(c, batch)) {
        engine.log().write(line);
    }
    platform::ObjectRef target = contentOf(c);
    platform::Vec3& point = positionToCreate.at(static_cast<std::size_t>(c - 1));
    if (batch == 1) {
        auto& rect = target->component<platform::LayoutRect>();
        rect.size = {rect.size.x, kContentHeights.at(static_cast<std::size_t>(c - 1))};
        point = {point.x, kFirstRowTop, 0};
    } else {
        point.y -= kBatchGap;
    }
    const BatchRange range = batchRange(category, batch);
    layOut(c, range.first, range.last);
    // The new buttons in view get their thumbnails before the frame is drawn.
    keepThumbnails();
}

void CreateUI::layOut(int c, int first, int last) {
    platform::Engine& engine = sceneObject().engine();
    platform::ObjectRef target = contentOf(c);
    platform::Vec3& point = positionToCreate.at(static_cast<std::size_t>(c - 1));
    const std::vector<HeldSprite>& thumbnails = grayOf(c);
    const std::vector<HeldSprite>& coloured = coloredOf(c);
    const platform::Ref<CreateUI> self(object(), this);
    for (int n = first; n <= last; ++n) {
        switch (n % 3) {
            case 0:
                point.y -= kRowPitch;
                point.x = -kColumnX;
                break;
            case 1:
                point.x = 0;
                break;
            default:
                point.x = kColumnX;
                break;
        }
        platform::ObjectRef button = engine.instantiate(buttonPrefab, {}, target);
        button->setLocalPosition(point);
        button->setLocalScale({1, 1, 1});
        const auto entry = static_cast<std::size_t>(n);
        platform::Ref<platform::Button> control =
            button->getComponentInChildren<platform::Button>();
        control->onClick.addListener([self, n] { self->PlayLevel(n); });
        // A picture whose images did not load keeps its place but cannot be opened.
        control->interactable = thumbnails.at(entry) && coloured.at(entry);
        button->getComponentInChildren<ProgressMark>()->show(progressOf(c).at(entry));
    }
}
