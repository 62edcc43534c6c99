/*
 * Turns UTF-8 text into glyphs placed on the screen. breakLines first splits the text into byte
 * ranges with their widths, then layOut decodes each range again and appends its glyphs according
 * to the box and the alignment. Sizes come from the atlas at a bucket size and are multiplied by
 * the ratio of requested size to bucket. lines_ and inks_ are refilled by each layout, so one
 * layouter serves one layout at a time.
 */
#include "platform/render/internal/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

// `at` must lie inside the text. It moves on by at least one byte, so a loop over malformed text
// still ends; a byte that fails to continue a sequence is not consumed and is read as the next
// lead.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a lead of 0xF8 and above.
        return U'\uFFFD';
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        value = value << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

float TextLayouter::lineWidth(std::string_view text, const TextRequest& request) {
    const int bucket = GlyphAtlas::bucketFor(request.pixelSize);
    // A size of 24 served from a bucket of 32 would scale by 0.75.
    const float scale = request.pixelSize / static_cast<float>(bucket);
    float width = 0;
    for (std::size_t at = 0; at < text.size();) {
        width += atlas_.glyph(request.face, bucket, nextCodePoint(text, at)).advance * scale;
    }
    return width;
}

// Fills lines greedily. With glyphs 10 wide and a limit of 80, "hello world" overflows at the "r":
// the first line ends at the space with width 50, and "wo" is carried over with width 20 before
// the "r" is added. At least one line results, and a final newline leaves an empty last line.
void TextLayouter::breakLines(std::string_view text, int bucket, float scale,
                              const TextRequest& request) {
    lines_.clear();
    // -1 means no limit; a box without width would otherwise break at every glyph.
    const float limit = request.wrap && request.box.w > 0 ? request.box.w : -1;
    std::size_t lineBegin = 0;
    float width = 0;
    std::size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t here = at;
        const char32_t code = nextCodePoint(text, at);
        if (code == U'\n') {
            lines_.push_back({lineBegin, here, width});
            lineBegin = at;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        const float advance = atlas_.glyph(request.face, bucket, code).advance * scale;
        if (code == U' ') {
            lastSpace = here;
            // The width before the space, so alignment ignores the space a line breaks at.
            widthAtSpace = width;
        } else if (limit > 0 && width + advance > limit && lastSpace != std::string_view::npos) {
            lines_.push_back({lineBegin, lastSpace, widthAtSpace});
            lineBegin = lastSpace + 1;
            width = lineWidth(text.substr(lineBegin, here - lineBegin), request);
            lastSpace = std::string_view::npos;
        } else if (limit > 0 && width + advance > limit && here > lineBegin) {
            // One word wider than the box (a file's path): it breaks where the line is full.
            lines_.push_back({lineBegin, here, width});
            lineBegin = here;
            width = 0;
        }
        width += advance;
    }
    lines_.push_back({lineBegin, text.size(), width});
}

void TextLayouter::layOut(std::string_view text, const TextRequest& request,
                          std::vector<PlacedGlyph>& out) {
    if (text.empty() || request.pixelSize < kSmallestPixelSize) {
        return;
    }
    const int bucket = GlyphAtlas::bucketFor(request.pixelSize);
    const float scale = request.pixelSize / static_cast<float>(bucket);
    const GlyphAtlas::Metrics metrics = atlas_.metrics(request.face, bucket);
    breakLines(text, bucket, scale, request);

    // `out` may already hold other texts' glyphs; only those from here on belong to this call.
    const std::size_t first = out.size();
    inks_.clear();
    const float lineSkip = metrics.lineSkip * scale;
    const float blockHeight =
        static_cast<float>(lines_.size() - 1) * lineSkip + metrics.height * scale;
    // With a box at y 100 and 50 high, and two lines of skip 20 and height 18, the block is 38
    // high and starts at 106.
    float top = request.box.y + request.box.h / 2 - blockHeight / 2;
    for (const Line& line : lines_) {
        float x = request.box.x;
        if (request.alignment == TextAlignment::Center) {
            x += (request.box.w - line.width) / 2;
        } else if (request.alignment == TextAlignment::Right) {
            x += request.box.w - line.width;
        }
        for (std::size_t at = line.begin; at < line.end;) {
            const GlyphAtlas::Glyph& glyph =
                atlas_.glyph(request.face, bucket, nextCodePoint(text, at));
            // A glyph without pixels, such as a space, only advances. inks_ gains one entry for
            // each glyph placed, which centreInk relies on to pair them.
            if (glyph.source.w > 0) {
                out.push_back({{x, top, static_cast<float>(glyph.source.w) * scale,
                                static_cast<float>(glyph.source.h) * scale},
                               glyph.source});
                if (request.centreInk) {
                    inks_.push_back(glyph.ink);
                }
            }
            x += glyph.advance * scale;
        }
        top += lineSkip;
    }
    if (request.centreInk) {
        centreInk(request, out, first);
    }
}

void TextLayouter::centreInk(const TextRequest& request, std::vector<PlacedGlyph>& out,
                             std::size_t first) const {
    // Whole pixels first, so the ink is measured where it is drawn: a glyph drawn at its
    // rounded place and size, its ink scaled with it.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    for (std::size_t i = first; i < out.size(); ++i) {
        SDL_FRect& target = out[i].target;
        target = {std::round(target.x), std::round(target.y), std::round(target.w),
                  std::round(target.h)};
        const SDL_Rect& ink = inks_[i - first];
        if (ink.w <= 0) {
            continue;
        }
        // Taken from the rounded size: a cell 20 wide drawn 15 wide gives 0.75, so ink at column 4
        // begins 3 pixels in.
        const float across = target.w / static_cast<float>(out[i].source.w);
        const float down = target.h / static_cast<float>(out[i].source.h);
        left = std::min(left, target.x + static_cast<float>(ink.x) * across);
        right = std::max(right, target.x + static_cast<float>(ink.x + ink.w) * across);
        top = std::min(top, target.y + static_cast<float>(ink.y) * down);
        bottom = std::max(bottom, target.y + static_cast<float>(ink.y + ink.h) * down);
    }
    // No glyph had ink, so there is no middle to move; the glyphs keep their rounded places.
    if (left > right) {
        return;
    }
    // The shift is rounded too, or the glyphs would leave the whole pixels they were just put on.
    const float dx = std::round(request.box.x + request.box.w / 2 - (left + right) / 2);
    const float dy = std::round(request.box.y + request.box.h / 2 - (top + bottom) / 2);
    for (std::size_t i = first; i < out.size(); ++i) {
        out[i].target.x += dx;
        out[i].target.y += dy;
    }
}

}  // namespace platform
