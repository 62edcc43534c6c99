#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/internal/draw_list.hpp"

namespace platform {

// Hides what later opaque drawing covers, in one pass over a draw list. An opaque fill and an
// unscaled, unblended copy with its pixels write every pixel of their rectangle (cut to their clip)
// whatever lies below, so a fill drawn before them, opaque or blended, needs to write only what
// they leave showing: the menu's background only between the cards, a card's white only around its
// thumbnail, a tile's border only around its tile. A copy or blit is left out where one large
// cover after it (at least kLargeCover a side) hides every pixel it may touch: the colouring
// scene's controls under its loading card. The frame looks the same, since every pixel left out
// is written over later. Cutting pays only where the rows are long: a hole narrower than
// kShortestCut is left to be written twice, and so is a fill with more than kMostHoles, which would
// cost more to cut than to write. (The category buttons' art alone makes a hundred holes, one for
// each of its opaque rows.) Copies are held only against a few large covers (kMostLargeCovers),
// so a list of many small ones, a picture's tiles, pays nothing for them.
//
// An opaque fill wholly under a later blended fill, with nothing drawn over it between them (the
// background around a picture under the white fade), takes the colour the blend would leave it
// and the blended fill leaves it out, so those pixels are written once instead of written and
// blended again.
class CoverPass {
public:
    static constexpr int kShortestCut = 32;
    static constexpr std::size_t kMostHoles = 512;
    static constexpr int kLargeCover = 256;
    static constexpr std::size_t kMostLargeCovers = 16;

    // The commands of `list` with each covered fill cut to the parts that show (or left
    // out), for a target of width x height pixels; the list's own commands when nothing is
    // covered.
    const std::vector<DrawCommand>& apply(const DrawList& list, int width, int height);

private:
    struct Cover {
        std::uint32_t command;
        SDL_Rect rect;
    };
    struct Candidate {
        std::uint32_t command;
        SDL_Rect placed;  // every pixel the fill writes, before its clip
        SDL_Rect seen;    // what of them shows
    };
    // A part of an opaque fill folded into a blended fill's candidate: what of it shows.
    struct Fold {
        std::uint32_t blended;
        SDL_Rect rect;
    };
    // The copies and blits of the list that a later large cover hides whole, into hiddenWhole_.
    void findHiddenWhole(const DrawList& list, const SDL_Rect& screen);
    void fileCovers(int width, int height);
    // Whether any fill may fold, and if so what the commands reach from the first that may.
    void findFolds(const DrawList& list, int width, int height);
    // Folds the parts of candidate `under` in cut_ from `firstPart` on that may be; whether any
    // was.
    bool fold(const DrawList& list, std::uint32_t under, std::size_t firstPart);
    // Whether anything drawn after command `from` and before command `to` reaches `rect`.
    bool drawnOverBetween(std::uint32_t from, std::uint32_t to, const SDL_Rect& rect) const;
    // Cuts the fill's parts into cut_, leaving out the `folded` rectangles too; false when
    // nothing covers it and nothing is folded into it.
    bool cut(const Candidate& fill, const DrawCommand& command,
             const std::vector<SDL_Rect>& folded);

    // The large covers, and the copies and blits they hide, in drawing order.
    std::vector<Cover> largeCovers_;
    std::vector<std::uint32_t> hiddenWhole_;

    std::vector<Cover> covers_;
    std::vector<Candidate> candidates_;
    // Covers by the cells of the screen they reach: cell c's from cellStarts_[c] up to [c + 1],
    // in drawing order.
    int cellColumns_ = 0;
    int cellRows_ = 0;
    std::vector<std::uint32_t> cellStarts_;
    std::vector<std::uint32_t> inCells_;
    std::vector<std::uint32_t> seen_;  // by cover: the fill that last looked at it, plus one
    bool folding_ = false;
    std::vector<std::uint32_t> blendedFills_;  // the candidates that blend, in order
    std::vector<std::uint32_t> foldsInto_;     // by candidate: the parts folded into it
    std::vector<Fold> folded_;
    std::vector<SDL_Rect> holesFolded_;
    // What every command from the first that may fold on reaches, by cell as the covers are.
    std::vector<SDL_Rect> reach_;
    std::uint32_t firstReach_ = 0;
    int reachColumns_ = 0;
    std::vector<std::uint32_t> reachStarts_;
    std::vector<std::uint32_t> inReachCells_;
    std::vector<SDL_Rect> holes_;
    std::vector<SDL_Rect> parts_;
    std::vector<int> rows_;
    std::vector<SDL_Rect> spans_;
    std::vector<DrawCommand> cut_;
};

// `from` without `holes` (each inside it), as rectangles that do not overlap, top to bottom.
void subtractRects(const SDL_Rect& from, const std::vector<SDL_Rect>& holes,
                   std::vector<SDL_Rect>& parts, std::vector<int>& rows,
                   std::vector<SDL_Rect>& spans);

}  // namespace platform
