#include "scenes/colouring_snapshot.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "scenes/colouring_scene.hpp"

namespace {

template <class T>
T* livingIn(const platform::Engine& engine, const platform::Ref<T>& ref) {
    return engine.resolve(ref.object()) != nullptr ? ref.get() : nullptr;
}

bool visible(const platform::ObjectRef& object) {
    return object && object->activeInHierarchy();
}

// "#rrggbbaa", as the picture's 8-bit pixels hold it.
std::string hexColour(platform::Color c) {
    auto byte = [](float channel) {
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255));
    };
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

}  // namespace

nlohmann::json managerSnapshot(const platform::Engine& engine) {
    const Manager* manager = livingIn(engine, Manager::o);
    if (manager == nullptr) {
        return nullptr;
    }
    nlohmann::json state{{"levelNo", manager->levelNo}, {"width", nullptr}, {"height", nullptr}};
    if (manager->coloredImage) {
        state["width"] = manager->coloredTexture().width();
        state["height"] = manager->coloredTexture().height();
    }
    return state;
}

nlohmann::json colouringSnapshot(const platform::Engine& engine) {
    const GameUi* ui = livingIn(engine, GameUi::o);
    if (engine.activeSceneIndex() != kColouringSceneIndex || ui == nullptr) {
        return nullptr;
    }
    nlohmann::json palette = nlohmann::json::array();
    nlohmann::json completed = nlohmann::json::array();
    for (std::size_t i = 0; i < ui->colors.size(); ++i) {
        palette.push_back(hexColour(ui->colors[i]));
        const platform::ObjectRef& button = ui->colorButtons.at(i);
        completed.push_back(button->childCount() > 1 && visible(button->child(1)));
    }
    int coloured = 0;
    for (const platform::Ref<Tile>& tile : ui->tiles) {
        coloured += tile && tile->isColored ? 1 : 0;
    }
    return {
        {"loading", visible(ui->loading)},
        {"instruction", visible(ui->instruction)},
        {"rateUsPanel", visible(ui->rateUsPanel)},
        {"tileView", visible(ui->tilesParent)},
        {"palette", palette},
        {"totalTilesOfEachColor", ui->totalTilesOfEachColor},
        {"tilesFilledOfEachColor", ui->tilesFilledOfEachColor},
        {"numOfColorsCompletelyFilled", ui->numOfColorsCompletelyFilled},
        {"completed", completed},
        {"selectedColor", ui->selectedColor},
        {"coloringType", ui->coloringType == ColoringType::swipe ? "swipe" : "click"},
        {"tiles", ui->tiles.size()},
        {"colouredTiles", coloured},
    };
}
