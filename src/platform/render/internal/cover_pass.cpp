#include "platform/render/internal/cover_pass.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/render/internal/rect_cut.hpp"
#include "platform/render/internal/surface_fill.hpp"

namespace platform {

namespace {

constexpr int kCellShift = 7;  // cells of 128 x 128 pixels
// Farther off than this, a position is taken to reach anywhere.
constexpr float kFar = 1 << 24;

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
    const std::optional<SDL_Rect> placed = placedCopy(target);
    return placed && placed->w == texels.w && placed->h == texels.h ? *placed : SDL_Rect{};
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

// Files `count` rectangles (`rectOf(k)`; an empty one is left out) by the cells of a grid of
// `columns` x `rows` cells they reach, each as k + `first`: cell c's from starts[c] up to
// [c + 1], in order.
template <typename RectOf>
void fileByCell(std::size_t count, RectOf rectOf, std::uint32_t first, int columns, int rows,
                std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& entries) {
    starts.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t k = 0; k < count; ++k) {
        if (rectOf(k).w > 0) {
            eachCell(rectOf(k), columns, [&](std::size_t cell) {
                ++starts[cell + 1];
                return true;
            });
        }
    }
    for (std::size_t cell = 1; cell < starts.size(); ++cell) {
        starts[cell] += starts[cell - 1];
    }
    entries.resize(starts.back());
    for (std::size_t k = 0; k < count; ++k) {
        if (rectOf(k).w > 0) {
            eachCell(rectOf(k), columns, [&](std::size_t cell) {
                entries[starts[cell]++] = static_cast<std::uint32_t>(k) + first;
                return true;
            });
        }
    }
    // Filling moved each cell's start on to the next cell's; shifting them back restores them.
    std::uint32_t start = 0;
    for (std::size_t cell = 0; cell + 1 < starts.size(); ++cell) {
        std::swap(start, starts[cell]);
    }
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels of the screen within a pixel of the edges given, however they round; the whole
// screen for edges far off or not a number.
SDL_Rect grownReach(float left, float top, float right, float bottom, const SDL_Rect& screen) {
    for (const float edge : {left, top, right, bottom}) {
        if (!(std::fabs(edge) <= kFar)) {
            return screen;
        }
    }
    const int x0 = static_cast<int>(std::floor(std::min(left, right))) - 1;
    const int y0 = static_cast<int>(std::floor(std::min(top, bottom))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(left, right))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::max(top, bottom))) + 1;
    SDL_Rect reach{};
    return intersect({x0, y0, x1 - x0, y1 - y0}, screen, reach) ? reach : SDL_Rect{};
}

// Every pixel of the screen a command may write, whatever its clip: a fill's exactly, a copy's, a
// blit's and triangles' with a pixel to spare around them however their edges round; none for a
// clip change.
SDL_Rect reachOf(const DrawList& list, const DrawCommand& command, const SDL_Rect& screen) {
    SDL_Rect reach{};
    if (command.kind == DrawCommand::Kind::Clip) {
        return reach;
    }
    if (command.kind == DrawCommand::Kind::Fill) {
        return intersect(fillPixels(command.target), screen, reach) ? reach : SDL_Rect{};
    }
    // The engine writes a copy of pixels only where copyImage places it.
    const SDL_FRect& target = command.target;
    if (command.kind == DrawCommand::Kind::Copy && command.image.pixels != nullptr) {
        if (const std::optional<SDL_Rect> placed = placedCopy(target)) {
            return intersect(*placed, screen, reach) ? reach : SDL_Rect{};
        }
    }
    float left = target.x;
    float top = target.y;
    float right = left + target.w;
    float bottom = top + target.h;
    if (command.kind == DrawCommand::Kind::Triangles) {
        const SDL_Vertex* vertices = list.vertices(command);
        left = top = std::numeric_limits<float>::infinity();
        right = bottom = -left;
        for (std::uint32_t i = 0; i < command.count; ++i) {
            left = std::min(left, vertices[i].position.x);
            top = std::min(top, vertices[i].position.y);
            right = std::max(right, vertices[i].position.x);
            bottom = std::max(bottom, vertices[i].position.y);
        }
    }
    return grownReach(left, top, right, bottom, screen);
}

}  // namespace

const std::vector<DrawCommand>& CoverPass::apply(const DrawList& list, int width, int height) {
    const SDL_Rect screen{0, 0, width, height};
    const std::vector<DrawCommand>& commands = list.commands();
    covers_.clear();
    largeCovers_.clear();
    candidates_.clear();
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
            candidates_.push_back({i, written, seen});
        }
    }
    findFolds(list, width, height);
    findHiddenWhole(list, screen);
    const bool cutting = !candidates_.empty() && !covers_.empty() &&
                         covers_.back().command > candidates_.front().command;
    if (!cutting && !folding_ && hiddenWhole_.empty()) {
        return commands;
    }
    fileCovers(width, height);
    cut_.clear();
    cut_.reserve(commands.size());
    folded_.clear();
    std::size_t next = 0;
    std::size_t nextHidden = 0;
    bool changed = false;
    for (std::uint32_t i = 0; i < commands.size(); ++i) {
        if (nextHidden < hiddenWhole_.size() && hiddenWhole_[nextHidden] == i) {
            ++nextHidden;
            changed = true;
            continue;
        }
        if (next == candidates_.size() || candidates_[next].command != i) {
            cut_.push_back(commands[i]);
            continue;
        }
        const auto at = static_cast<std::uint32_t>(next++);
        const Candidate& fill = candidates_[at];
        const DrawCommand& command = commands[i];
        holesFolded_.clear();
        for (const Fold& fold : folded_) {
            if (fold.blended == at) {
                holesFolded_.push_back(fold.rect);
            }
        }
        const std::size_t firstPart = cut_.size();
        if (cut(fill, command, holesFolded_)) {
            changed = true;
        } else {
            cut_.push_back(command);
        }
        if (folding_ && !command.blend) {
            changed = fold(list, at, firstPart) || changed;
        }
    }
    return changed ? cut_ : commands;
}

void CoverPass::findHiddenWhole(const DrawList& list, const SDL_Rect& screen) {
    hiddenWhole_.clear();
    if (largeCovers_.empty() || largeCovers_.size() > kMostLargeCovers) {
        return;
    }
    // Only what comes before the last large cover can be hidden by one: nothing, in a list that
    // starts with its background.
    const std::vector<DrawCommand>& commands = list.commands();
    for (std::uint32_t i = 0; i < largeCovers_.back().command; ++i) {
        const DrawCommand& command = commands[i];
        if (command.kind != DrawCommand::Kind::Copy && command.kind != DrawCommand::Kind::Blit) {
            continue;
        }
        // Every pixel it may touch, however it is scaled and sampled.
        const SDL_FRect& target = command.target;
        const SDL_Rect reach =
            grownReach(target.x, target.y, target.x + target.w, target.y + target.h, screen);
        if (reach.w > 0 &&
            std::any_of(largeCovers_.begin(), largeCovers_.end(), [&](const Cover& cover) {
                return cover.command > i && contains(cover.rect, reach);
            })) {
            hiddenWhole_.push_back(i);
        }
    }
}

void CoverPass::findFolds(const DrawList& list, int width, int height) {
    const std::vector<DrawCommand>& commands = list.commands();
    // Only an opaque fill with a blended one after it may fold.
    folding_ = false;
    blendedFills_.clear();
    for (std::uint32_t at = 0; at < candidates_.size(); ++at) {
        if (commands[candidates_[at].command].blend) {
            blendedFills_.push_back(at);
        }
    }
    for (std::uint32_t at = 0; at < candidates_.size() && !blendedFills_.empty(); ++at) {
        if (at >= blendedFills_.back()) {
            break;
        }
        if (!commands[candidates_[at].command].blend) {
            firstReach_ = candidates_[at].command;
            folding_ = true;
            break;
        }
    }
    if (!folding_) {
        return;
    }
    foldsInto_.assign(candidates_.size(), 0);
    // What each command from there on reaches, filed by cell.
    const SDL_Rect screen{0, 0, width, height};
    reach_.clear();
    for (std::size_t i = firstReach_; i < commands.size(); ++i) {
        reach_.push_back(reachOf(list, commands[i], screen));
    }
    reachColumns_ = ((width - 1) >> kCellShift) + 1;
    fileByCell(
        reach_.size(), [this](std::size_t k) { return reach_[k]; }, firstReach_, reachColumns_,
        ((height - 1) >> kCellShift) + 1, reachStarts_, inReachCells_);
}

bool CoverPass::fold(const DrawList& list, std::uint32_t under, std::size_t firstPart) {
    const std::vector<DrawCommand>& commands = list.commands();
    const Candidate& fill = candidates_[under];
    bool folded = false;
    for (std::size_t part = firstPart; part < cut_.size(); ++part) {
        DrawCommand& piece = cut_[part];
        // What the piece writes: its pixels inside the fill's clip and the screen.
        SDL_Rect written;
        if (!intersect(fillPixels(piece.target), fill.seen, written) || written.w < kShortestCut) {
            continue;
        }
        // Into the first blended fill after it that blends all it writes, if nothing between
        // them reaches it.
        for (auto at = std::upper_bound(blendedFills_.begin(), blendedFills_.end(), under);
             at != blendedFills_.end(); ++at) {
            const Candidate& over = candidates_[*at];
            if (!contains(over.seen, written)) {
                continue;
            }
            std::uint32_t& holes = foldsInto_[*at];
            if (holes < kMostHoles && !drawnOverBetween(fill.command, over.command, written)) {
                piece.color = underBlendedFill(piece.color, commands[over.command].color);
                folded_.push_back({*at, written});
                ++holes;
                folded = true;
            }
            break;
        }
    }
    return folded;
}

bool CoverPass::drawnOverBetween(std::uint32_t from, std::uint32_t to, const SDL_Rect& rect) const {
    return !eachCell(rect, reachColumns_, [&](std::size_t cell) {
        for (std::uint32_t at = reachStarts_[cell]; at < reachStarts_[cell + 1]; ++at) {
            const std::uint32_t k = inReachCells_[at];
            if (k >= to) {
                break;
            }
            SDL_Rect met;
            if (k > from && intersect(reach_[k - firstReach_], rect, met)) {
                return false;
            }
        }
        return true;
    });
}

void CoverPass::fileCovers(int width, int height) {
    cellColumns_ = ((width - 1) >> kCellShift) + 1;
    cellRows_ = ((height - 1) >> kCellShift) + 1;
    fileByCell(
        covers_.size(), [this](std::size_t k) { return covers_[k].rect; }, 0, cellColumns_,
        cellRows_, cellStarts_, inCells_);
    seen_.assign(covers_.size(), 0);
}

bool CoverPass::cut(const Candidate& fill, const DrawCommand& command,
                    const std::vector<SDL_Rect>& folded) {
    const SDL_Rect& placed = fill.placed;
    SDL_Rect region;
    const SDL_Rect cells{0, 0, cellColumns_ << kCellShift, cellRows_ << kCellShift};
    if (!intersect(placed, cells, region)) {
        return false;
    }
    holes_ = folded;
    const std::size_t mostHoles = holes_.size() + kMostHoles;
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
        return holes_.size() <= mostHoles;
    });
    if (hidden) {
        return true;
    }
    if (holes_.size() > mostHoles) {
        holes_.resize(folded.size());  // too many covers to pay: what is folded alone
    }
    if (holes_.empty()) {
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
