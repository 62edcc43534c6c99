#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"

namespace platform {
class Engine;
}

// The order in which the open picture's tiles were coloured, read from beside its save file when
// the scene starts and written back with every save. The order is whole when the file read
// well, or when there was none and the picture still showed its start image; a corrupt file (one
// log line) or a missing one under coloured tiles leaves it partial: nothing is kept or written
// and there is no replay until a reset starts a new order.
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

    bool whole() const { return whole_; }
    const std::vector<TileAt>& order() const { return order_; }

private:
    void start() override;
    // Reads the order file of the open picture, or decides that none was needed.
    void load(platform::Engine& engine, const Category& category, int f);
    bool showsStartImage(platform::Engine& engine, const Category& category, int f) const;

    std::vector<TileAt> order_;
    bool whole_ = true;
};
