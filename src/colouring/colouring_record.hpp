#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"

class GameUi;

namespace platform {
class Engine;
}

// The order in which the open picture's tiles were coloured, read from beside its save file once
// the grid is built and written back with every save. The order is whole when the file read
// well, or when there was none and the player had coloured no tile; a corrupt file (one log
// line) or a missing one under coloured tiles leaves it partial: nothing is kept or written and
// there is no replay until a reset starts a new order. An order that reads well but disagrees
// with the picture (a kill between a save's two writes, a save file that fell back to the grey
// image) is mended from the picture, with one log line.
class ColouringRecord : public platform::ComponentOf<ColouringRecord> {
public:
    static platform::Ref<ColouringRecord> o;

    // A tile just coloured; Tile::Coloring reports each one once.
    void record(int x, int y) {
        if (whole_) {
            order_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
        }
    }
    // A reset: the picture is back at its start image, so a new, whole order begins.
    void clear();
    // Writes the order beside the save file of file number f (atomically; not when partial).
    // A failed write is one log line; the save itself goes on.
    void save(platform::Engine& engine, const Category& category, int f) const;

    // Reads the open picture's order file and checks it against the grid ReadImage has just
    // built from the progress image.
    void open(platform::Engine& engine, const GameUi& ui);

    bool whole() const { return whole_; }
    const std::vector<TileAt>& order() const { return order_; }

private:
    void start() override;
    // The grid's coloured tiles in scan order, but for those the start image already shows.
    static std::vector<TileAt> colouredByPlayer(platform::Engine& engine, const Category& category,
                                                int f, const GameUi& ui);

    std::vector<TileAt> order_;
    bool whole_ = true;
};
