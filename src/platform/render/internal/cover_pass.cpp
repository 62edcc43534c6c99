#include "platform/render/internal/cover_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/internal/rect_cut.hpp"

namespace platform {

namespace {

constexpr int kCellShift = 7;  // cells of 128 x 128 pixels

bool cutTo(const SDL_Rect& rect, const std::optional<SDL_Rect>* clip, const SDL_Rect& screen,
           SDL_Rect& seen) {
    if (!intersect(rect, screen, seen)) {
        return false;
    }
    if (clip != nullptr && *clip) {
        const SDL_Rect open = seen;
        return intersect(open, **clip, seen);
    }
    return true;
}

// The pixels a fill writes (before its clip), as SDL places them: corner and size cut to whole
// pixels apiece, at least one wide.
SDL_Rect fillPixels(const SDL_FRect& target) {
    return {static_cast<int>(target.x), static_cast<int>(target.y),
            std::max(static_cast<int>(target.w), 1), std::max(static_cast<int>(target.h), 1)};
}

// The pixels a command writes whatever lies below (before its clip), or an empty rectangle.
SDL_Rect writtenWhole(const DrawCommand& command) {
    if (command.blend) {
        return {};
    }
    const SDL_FRect& target = command.target;
    if (command.kind == DrawCommand::Kind::Fill) {
        return fillPixels(target);
    }
    const UvRect& source = command.source;
    if (command.kind != DrawCommand::Kind::Copy || command.image.pixels == nullptr ||
        source.left >= source.right || source.top >= source.bottom) {
        return {};
    }
    // An unscaled copy writes each of its pixels as it is.
    const SDL_Rect texels = wholeTexels(source, command.image.width, command.image.height);
    const SDL_Rect placed{static_cast<int>(target.x), static_cast<int>(target.y),
                          static_cast<int>(target.w), static_cast<int>(target.h)};
    return placed.w == texels.w && placed.h == texels.h ? placed : SDL_Rect{};
}

// Every pixel a copy or blit may touch, however it is scaled and sampled: its target grown to
// whole pixels and by one more on each side.
SDL_Rect reachOf(const SDL_FRect& target) {
    const int left = static_cast<int>(std::floor(target.x)) - 1;
    const int top = static_cast<int>(std::floor(target.y)) - 1;
    const int right = static_cast<int>(std::ceil(target.x + target.w)) + 1;
    const int bottom = static_cast<int>(std::ceil(target.y + target.h)) + 1;
    return {left, top, right - left, bottom - top};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Calls `visit` with each cell of a grid `columns` cells wide that `rect` reaches, row by row,
// until it returns false; false when one did.
template <typename Visit>
bool eachCell(const SDL_Rect& rect, int columns, Visit&& visit) {
    const int left = rect.x >> kCellShift;
    const int right = (rect.x + rect.w - 1) >> kCellShift;
    const int top = rect.y >> kCellShift;
    const int bottom = (rect.y + rect.h - 1) >> kCellShift;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

const std::vector<DrawCommand>& CoverPass::apply(const DrawList& list, int width, int height) {
    const SDL_Rect screen{0, 0, width, height};
    const std::vector<DrawCommand>& commands = list.commands();
    covers_.clear();
    candidates_.clear();
    largeCovers_.clear();
    const std::optional<SDL_Rect>* clip = nullptr;
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (command.kind == DrawCommand::Kind::Clip) {
            clip = &list.clipOf(command);
            continue;
        }
        // A blended fill is no cover, but what a later cover writes over hides its blend too.
        const bool blendedFill = command.kind == DrawCommand::Kind::Fill && command.blend;
        const SDL_Rect written = blendedFill ? fillPixels(command.target) : writtenWhole(command);
        SDL_Rect seen;
        if (written.w < kShortestCut || written.h <= 0 || !cutTo(written, clip, screen, seen) ||
            seen.w < kShortestCut) {
            continue;
        }
        if (!blendedFill) {
            covers_.push_back({i, seen});
            if (seen.w >= kLargeCover && seen.h >= kLargeCover) {
                largeCovers_.push_back({i, seen});
            }
        }
        if (command.kind == DrawCommand::Kind::Fill) {
            candidates_.push_back({i, written});
        }
    }
    findHiddenWhole(commands, screen);
    const bool cutting = !candidates_.empty() && !covers_.empty() &&
                         covers_.back().command > candidates_.front().command;
    if (!cutting && hiddenWhole_.empty()) {
        return commands;
    }
    if (cutting) {
        fileCovers(width, height);
    }
    cut_.clear();
    cut_.reserve(commands.size());
    std::size_t next = 0;
    std::size_t nextHidden = 0;
    bool changed = false;
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
        if (nextHidden < hiddenWhole_.size() && hiddenWhole_[nextHidden] == i) {
            ++nextHidden;
            changed = true;
            continue;
        }
        if (cutting && next < candidates_.size() && candidates_[next].command == i &&
            cut(candidates_[next++], commands[i])) {
            changed = true;
            continue;
        }
        cut_.push_back(commands[i]);
    }
    return changed ? cut_ : commands;
}

void CoverPass::findHiddenWhole(const std::vector<DrawCommand>& commands, const SDL_Rect& screen) {
    hiddenWhole_.clear();
    if (largeCovers_.empty() || largeCovers_.size() > kMostLargeCovers) {
        return;
    }
    // Only what comes before the last large cover can be hidden by one: nothing, in a list that
    // starts with its background.
    for (std::uint32_t i = 0; i < largeCovers_.back().command; ++i) {
        const DrawCommand& command = commands[i];
        SDL_Rect reach;
        if ((command.kind != DrawCommand::Kind::Copy && command.kind != DrawCommand::Kind::Blit) ||
            !intersect(reachOf(command.target), screen, reach)) {
            continue;
        }
        if (std::any_of(largeCovers_.begin(), largeCovers_.end(), [&](const Cover& cover) {
                return cover.command > i && contains(cover.rect, reach);
            })) {
            hiddenWhole_.push_back(i);
        }
    }
}

void CoverPass::fileCovers(int width, int height) {
    cellColumns_ = ((width - 1) >> kCellShift) + 1;
    cellRows_ = ((height - 1) >> kCellShift) + 1;
    cellStarts_.assign(static_cast<std::size_t>(cellColumns_) * cellRows_ + 1, 0);
    for (const Cover& cover : covers_) {
        eachCell(cover.rect, cellColumns_, [&](std::size_t cell) {
            ++cellStarts_[cell + 1];
            return true;
        });
    }
    for (std::size_t cell = 1; cell < cellStarts_.size(); ++cell) {
        cellStarts_[cell] += cellStarts_[cell - 1];
    }
    inCells_.resize(cellStarts_.back());
    for (std::uint32_t k = 0; k < covers_.size(); ++k) {
        eachCell(covers_[k].rect, cellColumns_, [&](std::size_t cell) {
            inCells_[cellStarts_[cell]++] = k;
            return true;
        });
    }
    // Filling moved each cell's start on to the next cell's; shifting them back restores them.
    std::uint32_t start = 0;
    for (std::size_t cell = 0; cell + 1 < cellStarts_.size(); ++cell) {
        std::swap(start, cellStarts_[cell]);
    }
    seen_.assign(covers_.size(), 0);
}

bool CoverPass::cut(const Candidate& fill, const DrawCommand& command) {
    const SDL_Rect& placed = fill.placed;
    SDL_Rect region;
    const SDL_Rect cells{0, 0, cellColumns_ << kCellShift, cellRows_ << kCellShift};
    if (!intersect(placed, cells, region)) {
        return false;
    }
    holes_.clear();
    const std::uint32_t stamp = fill.command + 1;
    bool hidden = false;
    eachCell(region, cellColumns_, [&](std::size_t cell) {
        for (std::uint32_t at = cellStarts_[cell]; at < cellStarts_[cell + 1]; ++at) {
            const std::uint32_t k = inCells_[at];
            const Cover& cover = covers_[k];
            if (cover.command <= fill.command || seen_[k] == stamp) {
                continue;
            }
            seen_[k] = stamp;
            SDL_Rect hole;
            if (!intersect(placed, cover.rect, hole) || hole.w < kShortestCut) {
                continue;
            }
            if (hole.x == placed.x && hole.y == placed.y && hole.w == placed.w &&
                hole.h == placed.h) {
                hidden = true;
                return false;
            }
            holes_.push_back(hole);
        }
        return holes_.size() <= kMostHoles;
    });
    if (hidden) {
        return true;
    }
    if (holes_.empty() || holes_.size() > kMostHoles) {
        return false;
    }
    parts_.clear();
    subtractRects(placed, holes_, parts_, rows_, spans_);
    for (const SDL_Rect& part : parts_) {
        DrawCommand piece = command;
        piece.target = {static_cast<float>(part.x), static_cast<float>(part.y),
                        static_cast<float>(part.w), static_cast<float>(part.h)};
        cut_.push_back(piece);
    }
    return true;
}

void subtractRects(const SDL_Rect& from, const std::vector<SDL_Rect>& holes,
                   std::vector<SDL_Rect>& parts, std::vector<int>& rows,
                   std::vector<SDL_Rect>& spans) {
    if (holes.empty()) {
        parts.push_back(from);
        return;
    }
    // Bands between the rows where a hole starts or ends; within a band every hole spans it
    // whole or misses it.
    rows.clear();
    rows.push_back(from.y);
    rows.push_back(from.y + from.h);
    for (const SDL_Rect& hole : holes) {
        rows.push_back(hole.y);
        rows.push_back(hole.y + hole.h);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int right = from.x + from.w;
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        const int top = rows[band];
        const int bottom = rows[band + 1];
        spans.clear();
        for (const SDL_Rect& hole : holes) {
            if (hole.y <= top && hole.y + hole.h >= bottom) {
                spans.push_back(hole);
            }
        }
        std::sort(spans.begin(), spans.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
        int at = from.x;
        for (const SDL_Rect& span : spans) {
            if (span.x > at) {
                parts.push_back({at, top, span.x - at, bottom - top});
            }
            at = std::max(at, span.x + span.w);
        }
        if (at < right) {
            parts.push_back({at, top, right - at, bottom - top});
        }
    }
}

}  // namespace platform
