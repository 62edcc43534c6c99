#include "platform/render/internal/surface_fill.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <span>
#include <vector>

#include "platform/render/internal/draw_color.hpp"
#include "platform/render/internal/rect_cut.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// The surface's rows, read once for a copy: written pixels could be the surface's own fields
// for all the compiler knows, so it would read them again for every row.
class Rows {
public:
    explicit Rows(SDL_Surface* surface)
        : pixels_(static_cast<std::uint8_t*>(surface->pixels)), pitch_(surface->pitch) {}
    std::uint32_t* operator[](int row) const {
        return reinterpret_cast<std::uint32_t*>(pixels_ +
                                                static_cast<std::ptrdiff_t>(row) * pitch_);
    }

private:
    std::uint8_t* pixels_;
    std::ptrdiff_t pitch_;
};

std::uint32_t* rowOf(SDL_Surface* surface, int row) {
    return Rows(surface)[row];
}

// The area's rows inside the target's band: where fills and unscaled copies may write.
SDL_Rect bandOf(const SurfaceTarget& into) {
    const int top = std::max(into.area.y, into.firstRow);
    const int bottom = std::min(into.area.y + into.area.h, into.endRow);
    return {into.area.x, top, into.area.w, std::max(bottom - top, 0)};
}

// Pixels written at once by fillRow: a few vector stores.
constexpr int kChunk = 8;

// From this many pixels on, a row of one colour is the C library's to fill (wmemset, which
// glibc writes with the widest stores the processor has): a background's or a row of tiles'
// thousand pixels in a tenth of the instructions of chunks, for the cost of a call.
constexpr int kLongRow = 64;
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "a pixel is one wide character");

void fillLongRow(std::uint32_t* line, int width, std::uint32_t pixel) {
#if defined(__EMSCRIPTEN__)
    // The browser's C library fills a wide character at a time; the compiler's own loop here
    // stores four pixels at once with WebAssembly's SIMD.
    std::fill_n(line, width, pixel);
#else
    wchar_t wide = 0;
    std::memcpy(&wide, &pixel, sizeof pixel);
    std::wmemset(reinterpret_cast<wchar_t*>(line), wide, static_cast<std::size_t>(width));
#endif
}

// A row of one colour. A tile's rows are short and their widths vary by a pixel as its edges
// round, so the row goes in whole chunks, the last overlapping the one before: the same few
// stores whatever the width, and no pixel-by-pixel end whose length is mispredicted.
void fillRow(std::uint32_t* line, int width, const std::array<std::uint32_t, kChunk>& chunk) {
    if (width >= kLongRow) {
        fillLongRow(line, width, chunk[0]);
        return;
    }
    if (width < kChunk) {
        std::fill_n(line, width, chunk[0]);
        return;
    }
    for (int x = 0; x + kChunk < width; x += kChunk) {
        std::memcpy(line + x, chunk.data(), sizeof chunk);
    }
    std::memcpy(line + width - kChunk, chunk.data(), sizeof chunk);
}

// A row copied as it is, in chunks like fillRow's: a label's opaque runs are a few pixels long.
void copyRow(const std::uint32_t* from, std::uint32_t* into, int width) {
    if (width < kChunk) {
        std::copy_n(from, width, into);
        return;
    }
    for (int x = 0; x + kChunk < width; x += kChunk) {
        std::memcpy(into + x, from + x, kChunk * sizeof *from);
    }
    std::memcpy(into + width - kChunk, from + width - kChunk, kChunk * sizeof *from);
}

// A scaled copy's run of one colour: a border's runs are a whole tile wide or a pixel or two,
// so a long one goes in overlapping fours instead of pixel by pixel.
void fillRun(std::uint32_t* line, int width, std::uint32_t pixel) {
    if (width >= kLongRow) {
        fillLongRow(line, width, pixel);
        return;
    }
    constexpr int kFour = 4;
    if (width < kFour) {
        std::fill_n(line, width, pixel);
        return;
    }
    const std::array<std::uint32_t, kFour> four{pixel, pixel, pixel, pixel};
    for (int x = 0; x + kFour < width; x += kFour) {
        std::memcpy(line + x, four.data(), sizeof four);
    }
    std::memcpy(line + width - kFour, four.data(), sizeof four);
}

// Calls `fill(line, count)` for each row of a placed fill inside the target's band.
template <typename Fill>
void eachFillSpan(const SurfaceTarget& into, const SDL_Rect& placed, Fill fill) {
    const int top = std::max(placed.y, into.firstRow);
    const int bottom = std::min(placed.y + placed.h, into.endRow);
    for (int row = top; row < bottom; ++row) {
        fill(rowOf(into.surface, row) + placed.x, placed.w);
    }
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// SDL's blend of an unscaled, untinted copy: each channel is source times alpha plus below times
// the rest, each product shifted down by 8 bits on its own; the source's alpha counts as 255.
// A pixel of alpha 0 leaves below as it is and one of alpha 255 replaces it; this is the rest.
inline std::uint32_t mixAlpha(std::uint32_t source, std::uint32_t below) {
    // Red and blue, then green and alpha, two channels to a product: each stays in its own
    // byte, and no sum carries, since the two shares of a channel add up to at most 254.
    const std::uint32_t alpha = source >> 24;
    const std::uint32_t keep = 255 - alpha;
    const std::uint32_t top = ((source & 0xFF00FF) * alpha >> 8 & 0xFF00FF) |
                              ((source & 0xFF00) * alpha >> 8 & 0xFF00) | (255 * alpha >> 8) << 24;
    const std::uint32_t under = ((below & 0xFF00FF) * keep >> 8 & 0xFF00FF) |
                                ((below & 0xFF00) * keep >> 8 & 0xFF00) |
                                ((below >> 24) * keep >> 8) << 24;
    return top + under;
}

inline std::uint32_t blendPixelAlpha(std::uint32_t source, std::uint32_t below) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0) {
        return below;
    }
    if (alpha == 255) {
        return source;
    }
    return mixAlpha(source, below);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TILEPAINT_WIDE_BLEND 1
// Four pixels, one channel a lane, as RowBlend mixes two: the source's alpha counts as 255.
__attribute__((target("avx2"))) inline __m256i mixEight(__m256i source, __m256i below) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m256i top = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, source),
                                        _mm256_and_si256(alphaLanes, full));
    return _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mullo_epi16(top, alpha), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(below, _mm256_sub_epi16(full, alpha)), 8));
}

// RowBlend's blend of rows eight pixels at a time, on a processor with AVX2: the same 16-bit
// lanes as its fours, two pixels to each half. `rows` rows of `count` pixels, each row
// `fromStep` and `intoStep` pixels on; `room` pixels of each row below may be read and written
// (at least `count`). A label's rows are a few pixels more or less than a multiple of four: the
// last pixels of a row go in one eight that loads only them from the label, and takes in the
// pixels after them below where the row has room, writing them back as they were (a masked
// store is much slower on some processors); where it has none, it stores only them.
__attribute__((target("avx2"))) void blendRowsInEights(const std::uint32_t* from,
                                                       std::ptrdiff_t fromStep, std::uint32_t* into,
                                                       std::ptrdiff_t intoStep, int count, int room,
                                                       int rows) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    for (int row = 0; row < rows; ++row, from += fromStep, into += intoStep) {
        for (int x = 0; x < count; x += 8) {
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), lanes);
            const bool wholeEight = x + 8 <= room;
            auto* at = reinterpret_cast<__m256i*>(into + x);
            const __m256i source =
                _mm256_maskload_epi32(reinterpret_cast<const int*>(from + x), mask);
            const __m256i alpha = _mm256_srli_epi32(source, 24);
            const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
            if (_mm256_movemask_epi8(clear) == -1) {
                continue;
            }
            const __m256i below = wholeEight
                                      ? _mm256_loadu_si256(at)
                                      : _mm256_maskload_epi32(reinterpret_cast<int*>(at), mask);
            const __m256i mixed = _mm256_packus_epi16(
                mixEight(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(below, zero)),
                mixEight(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(below, zero)));
            const __m256i whole = _mm256_cmpeq_epi32(alpha, opaque);
            const __m256i kept =
                _mm256_or_si256(_mm256_and_si256(clear, below), _mm256_and_si256(whole, source));
            const __m256i blended =
                _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, whole), mixed), kept);
            if (wholeEight) {
                _mm256_storeu_si256(at, blended);
            } else {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(at), mask, blended);
            }
        }
    }
}

// Whether blendRowsInEights runs here, asked once.
bool blendsInEights() {
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    return wide;
}
#endif

// A row of blendPixelAlpha without a branch: a label's pixels switch between clear, ink and
// edge too often to guess. Made once for a copy, it keeps its constants at hand for every row,
// and blends eights where the processor has AVX2, fours where it has SSE2.
class RowBlend {
public:
    void operator()(const std::uint32_t* from, std::uint32_t* into, int count) const {
#if defined(TILEPAINT_WIDE_BLEND)
        if (wide_) {
            blendRowsInEights(from, 0, into, 0, count, count, 1);
            return;
        }
#endif
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= count; x += 4) {
            blendFour(from + x, into + x);
        }
        if (x < count) {
            // The last one to three pixels (a label's right edge) through the same blend of
            // four, padded with clear ones, which leave what is below them as it is.
            // Pixel by pixel: a copy of up to three would be a call into the library.
            const int rest = count - x;
            std::array<std::uint32_t, 4> fromRest{};
            std::array<std::uint32_t, 4> intoRest{};
            for (int i = 0; i < 3; ++i) {
                if (i < rest) {
                    fromRest[static_cast<std::size_t>(i)] = from[x + i];
                    intoRest[static_cast<std::size_t>(i)] = into[x + i];
                }
            }
            blendFour(fromRest.data(), intoRest.data());
            for (int i = 0; i < 3; ++i) {
                if (i < rest) {
                    into[x + i] = intoRest[static_cast<std::size_t>(i)];
                }
            }
            return;
        }
#endif
        for (; x < count; ++x) {
            const std::uint32_t source = from[x];
            const std::uint32_t below = into[x];
            const std::uint32_t alpha = source >> 24;
            const std::uint32_t mixed = mixAlpha(source, below);
            into[x] = alpha == 0 ? below : alpha == 255 ? source : mixed;
        }
    }

private:
#if defined(__SSE2__)
    // Four pixels at once, each channel in a 16-bit lane: the products of 8-bit values fit, so
    // one multiply covers eight channels where the compiler would take two for 32 bits.
    void blendFour(const std::uint32_t* from, std::uint32_t* into) const {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i alpha = _mm_srli_epi32(source, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero_);
        if (_mm_movemask_epi8(clear) == 0xFFFF) {
            return;
        }
        auto* at = reinterpret_cast<__m128i*>(into);
        const __m128i below = _mm_loadu_si128(at);
        const __m128i mixed = _mm_packus_epi16(
            mix(_mm_unpacklo_epi8(source, zero_), _mm_unpacklo_epi8(below, zero_)),
            mix(_mm_unpackhi_epi8(source, zero_), _mm_unpackhi_epi8(below, zero_)));
        const __m128i whole = _mm_cmpeq_epi32(alpha, opaque_);
        const __m128i kept =
            _mm_or_si128(_mm_and_si128(clear, below), _mm_and_si128(whole, source));
        _mm_storeu_si128(at,
                         _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, whole), mixed), kept));
    }
    // Two pixels, one channel a lane.
    __m128i mix(__m128i source, __m128i below) const {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
        // The source's alpha counts as 255.
        const __m128i top =
            _mm_or_si128(_mm_andnot_si128(alphaLanes_, source), _mm_and_si128(alphaLanes_, full_));
        return _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(top, alpha), 8),
            _mm_srli_epi16(_mm_mullo_epi16(below, _mm_sub_epi16(full_, alpha)), 8));
    }

    const __m128i zero_ = _mm_setzero_si128();
    const __m128i full_ = _mm_set1_epi16(255);
    const __m128i alphaLanes_ = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i opaque_ = _mm_set1_epi32(255);
#endif
#if defined(TILEPAINT_WIDE_BLEND)
    bool wide_ = blendsInEights();
#endif
};

#if defined(TILEPAINT_WIDE_BLEND)
// BlendOver's rows eight pixels at a time, on a processor with AVX2 (the program is built for
// any x86-64, so the choice is made as it runs): the pixels up to the last whole eight, as
// `width` rounded down to eights.
__attribute__((target("avx2"))) int blendOverInEights(std::uint32_t* line, int width,
                                                      std::uint32_t over, std::uint32_t keep) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i overLanes = _mm256_set1_epi32(static_cast<int>(over));
    const __m256i keepLanes = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<short>(0x8081));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(line + x);
        const __m256i below = _mm256_loadu_si256(at);
        // Unpacking and packing work within each half, so the pixels keep their places.
        const __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(below, zero), keepLanes);
        const __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(below, zero), keepLanes);
        const __m256i kept =
            _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(low, reciprocal), 7),
                                _mm256_srli_epi16(_mm256_mulhi_epu16(high, reciprocal), 7));
        _mm256_storeu_si256(at, _mm256_add_epi8(kept, overLanes));
    }
    return x;
}
#endif

// A row blended under one colour premultiplied by its alpha, as SDL blends a fill: each byte
// below times `keep`, divided by 255, plus the colour's byte. Every product fits in 16 bits, so
// the blend takes eight pixels at a time in 16-bit lanes where the processor has AVX2, and
// four where it has SSE2.
class BlendOver {
public:
    BlendOver(std::uint32_t over, std::uint32_t keep) : keep_(keep) {
        std::memcpy(overBytes_.data(), &over, sizeof over);
#if defined(TILEPAINT_WIDE_BLEND)
        over32_ = over;
#endif
#if defined(__SSE2__)
        over_ = _mm_set1_epi32(static_cast<int>(over));
        keepLanes_ = _mm_set1_epi16(static_cast<short>(keep));
#endif
    }
    void operator()(std::uint32_t* line, int width) const {
        int x = 0;
#if defined(TILEPAINT_WIDE_BLEND)
        if (wide_) {
            x = blendOverInEights(line, width, over32_, keep_);
        }
#endif
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(line + x);
            const __m128i below = _mm_loadu_si128(at);
            const __m128i kept = _mm_packus_epi16(divided(_mm_unpacklo_epi8(below, zero_)),
                                                  divided(_mm_unpackhi_epi8(below, zero_)));
            _mm_storeu_si128(at, _mm_add_epi8(kept, over_));
        }
#endif
        auto* bytes = reinterpret_cast<std::uint8_t*>(line + x);
        for (; x < width; ++x, bytes += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                const auto below = static_cast<std::uint16_t>(bytes[c] * keep_);
                bytes[c] =
                    static_cast<std::uint8_t>(overBytes_[c] + ((below + 1u + (below >> 8u)) >> 8u));
            }
        }
    }

private:
#if defined(__SSE2__)
    // Eight bytes below, one to a lane, times keep and divided by 255: for products up to
    // 255 * 255, x * 0x8081 >> 23 is the same quotient as the scalar division's.
    __m128i divided(__m128i below) const {
        const __m128i product = _mm_mullo_epi16(below, keepLanes_);
        return _mm_srli_epi16(_mm_mulhi_epu16(product, reciprocal_), 7);
    }

    __m128i over_;
    __m128i keepLanes_;
    const __m128i zero_ = _mm_setzero_si128();
    const __m128i reciprocal_ = _mm_set1_epi16(static_cast<short>(0x8081));
#endif
    std::uint32_t keep_;
    std::array<std::uint8_t, 4> overBytes_{};
#if defined(TILEPAINT_WIDE_BLEND)
    std::uint32_t over32_ = 0;
    bool wide_ = __builtin_cpu_supports("avx2") != 0;
#endif
};

// SDL's blend of a fill of `color`: the colour premultiplied, every product divided by 255.
BlendOver fillBlend(SDL_Color color) {
    const std::uint32_t a = color.a;
    const std::uint32_t r = color.r * a / 255;
    const std::uint32_t g = color.g * a / 255;
    const std::uint32_t b = color.b * a / 255;
    // What remains of each byte below (every channel alike, alpha too) is its product with
    // 255 - a divided by 255 exactly as (x + 1 + (x >> 8)) >> 8 divides such products.
    return {pack(a, r, g, b), 255 - a};
}

struct Tint {
    SDL_Color color;
    bool modulatesColor;
    bool modulatesAlpha;
};

// SDL's general copy of one pixel (scaled or tinted): tint, then straight alpha over `below`.
std::uint32_t copyPixel(std::uint32_t source, std::uint32_t below, const Tint& tint, bool blend) {
    std::uint32_t r = channel(source, 16);
    std::uint32_t g = channel(source, 8);
    std::uint32_t b = channel(source, 0);
    std::uint32_t a = channel(source, 24);
    if (tint.modulatesColor) {
        r = r * tint.color.r / 255;
        g = g * tint.color.g / 255;
        b = b * tint.color.b / 255;
    }
    if (tint.modulatesAlpha) {
        a = a * tint.color.a / 255;
    }
    if (!blend) {
        return pack(a, r, g, b);
    }
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    const std::uint32_t keep = 255 - a;
    return pack(a + keep * channel(below, 24) / 255, r + keep * channel(below, 16) / 255,
                g + keep * channel(below, 8) / 255, b + keep * channel(below, 0) / 255);
}

// The blended copy of `cut`'s rows from the image's runs, the source's column `source.x`
// landing at `cut.x`. When the area cuts the image's sides, each span is cut to the columns
// from `source.x` on that show; a label wholly inside, the most of them, takes its spans whole.
template <bool kCutSides>
void blendRuns(SDL_Surface* surface, const SurfaceImage& image, const SDL_Rect& source,
               const SDL_Rect& cut) {
    const Rows rows(surface);
    const RowBlend blend;
    const BlendRuns& runs = *image.runs;
    const int left = source.x;
    const int right = source.x + cut.w;
    for (int row = 0; row < cut.h; ++row) {
        const std::uint32_t* from =
            image.pixels + static_cast<std::ptrdiff_t>(source.y + row) * image.width;
        std::uint32_t* into = rows[cut.y + row] + cut.x;
        // Each span, cut to the columns that show, as `write(from, into, count)`.
        auto walk = [&](std::span<const BlendRuns::Span> spans, auto write) {
            for (const BlendRuns::Span& span : spans) {
                const int begin = kCutSides ? std::max(span.begin, left) : span.begin;
                const int end = kCutSides ? std::min(span.end, right) : span.end;
                if (begin < end) {
                    write(from + begin, into + (begin - left), end - begin);
                }
            }
        };
        walk(runs.copied(source.y + row), copyRow);
        walk(runs.blended(source.y + row), blend);
    }
}

// A label's prepared row (BlendRuns) blended onto `into`: `count` pixels, and up to `room` taken
// in whole fours (the label is clear past the count, so those are left as they were).
void blendPreparedRow(const std::uint32_t* over, const std::uint16_t* keep, std::uint32_t* into,
                      int count, int room) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x < count && x + 4 <= room; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(into + x);
        const __m128i below = _mm_loadu_si128(at);
        const auto* lanes = reinterpret_cast<const __m128i*>(keep + 4 * x);
        const __m128i low = _mm_srli_epi16(
            _mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), _mm_loadu_si128(lanes)), 8);
        const __m128i high = _mm_srli_epi16(
            _mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), _mm_loadu_si128(lanes + 1)), 8);
        _mm_storeu_si128(at,
                         _mm_add_epi8(_mm_packus_epi16(low, high),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + x))));
    }
#endif
    for (; x < count; ++x) {
        const std::uint32_t below = into[x];
        const std::uint32_t left = keep[4 * x];
        into[x] = over[x] + ((below & 0xFF00FF) * left >> 8 & 0xFF00FF) +
                  ((below & 0xFF00) * left >> 8 & 0xFF00) + ((below >> 24) * left >> 8 << 24);
    }
}

// What of a prepared label's row `row` of `cut` shows, the source's column `source.x` landing at
// `cut.x`: from its first inked pixel that shows, `count` pixels, none for a row without ink.
// Past its ink a row is clear, so where the surface has room its last pixels may go in a whole
// eight or four (`room`), leaving what is below those past the ink as it was.
struct PreparedRow {
    const std::uint32_t* over;
    const std::uint16_t* keep;
    int column;
    int count;
    int room;
};

inline PreparedRow preparedRow(const BlendRuns& runs, int surfaceWidth, const SDL_Rect& source,
                               const SDL_Rect& cut, int row) {
    const int y = source.y + row;
    const BlendRuns::Span inked = runs.inked(y);
    const int begin = std::max(inked.begin, source.x);
    const int end = std::min(inked.end, source.x + cut.w);
    const int column = cut.x + (begin - source.x);
    const int count = std::max(end - begin, 0);
    return {runs.over(y) + begin, runs.keep(y) + 4 * begin, column, count,
            end == inked.end ? surfaceWidth - column : count};
}

// The rows of `cut` (from 0) that show a prepared label's ink.
inline BlendRuns::Span inkedRows(const BlendRuns& runs, const SDL_Rect& source,
                                 const SDL_Rect& cut) {
    const BlendRuns::Span rows = runs.inkedRows();
    return {std::max(rows.begin - source.y, 0), std::min(rows.end - source.y, cut.h)};
}

#if defined(TILEPAINT_WIDE_BLEND)
// Every row of a prepared label's copy eight pixels at a time, on a processor with AVX2; the
// last pixels of a row without room for an eight go by blendPreparedRow.
__attribute__((target("avx2"))) void blendPreparedInEights(const Rows& rows, int surfaceWidth,
                                                           const BlendRuns& runs,
                                                           const SDL_Rect& source,
                                                           const SDL_Rect& cut) {
    const __m256i zero = _mm256_setzero_si256();
    const BlendRuns::Span inked = inkedRows(runs, source, cut);
    for (int row = inked.begin; row < inked.end; ++row) {
        const PreparedRow part = preparedRow(runs, surfaceWidth, source, cut, row);
        std::uint32_t* const into = rows[cut.y + row] + part.column;
        int x = 0;
        for (; x < part.count && x + 8 <= part.room; x += 8) {
            auto* at = reinterpret_cast<__m256i*>(into + x);
            const __m256i below = _mm256_loadu_si256(at);
            const auto* lanes = reinterpret_cast<const __m256i*>(part.keep + 4 * x);
            const __m256i first = _mm256_loadu_si256(lanes);
            const __m256i second = _mm256_loadu_si256(lanes + 1);
            // Unpacking works within each half: pixels 0, 1, 4 and 5 go low, the rest high.
            const __m256i low = _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(below, zero),
                                   _mm256_permute2x128_si256(first, second, 0x20)),
                8);
            const __m256i high = _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(below, zero),
                                   _mm256_permute2x128_si256(first, second, 0x31)),
                8);
            const __m256i over =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part.over + x));
            _mm256_storeu_si256(at, _mm256_add_epi8(_mm256_packus_epi16(low, high), over));
        }
        if (x < part.count) {
            blendPreparedRow(part.over + x, part.keep + 4 * x, into + x, part.count - x,
                             part.room - x);
        }
    }
}
#endif

// The blended copy of `cut`'s rows from a label's prepared pixels.
void blendPrepared(SDL_Surface* surface, const BlendRuns& runs, const SDL_Rect& source,
                   const SDL_Rect& cut) {
    const Rows rows(surface);
#if defined(TILEPAINT_WIDE_BLEND)
    if (blendsInEights()) {
        blendPreparedInEights(rows, surface->w, runs, source, cut);
        return;
    }
#endif
    const BlendRuns::Span inked = inkedRows(runs, source, cut);
    for (int row = inked.begin; row < inked.end; ++row) {
        const PreparedRow part = preparedRow(runs, surface->w, source, cut, row);
        blendPreparedRow(part.over, part.keep, rows[cut.y + row] + part.column, part.count,
                         part.room);
    }
}

// An unscaled copy: the target cut to the drawable area, the source moved with it.
void copyUnscaled(SDL_Surface* surface, const SDL_Rect& area, const SurfaceImage& image,
                  SDL_Rect source, SDL_Rect target, const Tint& tint, bool blend) {
    SDL_Rect cut;
    if (!intersect(target, area, cut)) {
        return;
    }
    source.x += cut.x - target.x;
    source.y += cut.y - target.y;
    const bool plain = !tint.modulatesColor && !tint.modulatesAlpha;
    if (plain && blend && image.runs != nullptr && !image.runs->walks()) {
        blendPrepared(surface, *image.runs, source, cut);
        return;
    }
    if (plain && blend && image.runs != nullptr) {
        if (source.x == 0 && cut.w == image.width) {
            blendRuns<false>(surface, image, source, cut);
        } else {
            blendRuns<true>(surface, image, source, cut);
        }
        return;
    }
    const Rows rows(surface);
#if defined(TILEPAINT_WIDE_BLEND)
    if (plain && blend && blendsInEights()) {
        blendRowsInEights(
            image.pixels + static_cast<std::ptrdiff_t>(source.y) * image.width + source.x,
            image.width, rows[cut.y] + cut.x,
            surface->pitch / static_cast<int>(sizeof(std::uint32_t)), cut.w, surface->w - cut.x,
            cut.h);
        return;
    }
#endif
    const RowBlend blendRow;
    for (int row = 0; row < cut.h; ++row) {
        const std::uint32_t* from =
            image.pixels + static_cast<std::ptrdiff_t>(source.y + row) * image.width + source.x;
        std::uint32_t* into = rows[cut.y + row] + cut.x;
        if (plain && !blend) {
            std::copy_n(from, cut.w, into);
        } else if (plain) {
            blendRow(from, into, cut.w);
        } else {
            for (int x = 0; x < cut.w; ++x) {
                into[x] = copyPixel(from[x], into[x], tint, blend);
            }
        }
    }
}

// The rectangles SDL's scaled blit ends up with after cutting the target to the drawable area
// and the source in proportion, rounded as SDL rounds them.
bool cutScaled(const SDL_Rect& area, SDL_Rect& source, SDL_Rect& target) {
    // Wholly inside, nothing is cut and whole pixels round to themselves.
    if (target.x >= area.x && target.y >= area.y && target.x + target.w <= area.x + area.w &&
        target.y + target.h <= area.y + area.h) {
        return target.w > 0 && target.h > 0 && source.w > 0 && source.h > 0;
    }
    const double scaleX = static_cast<double>(target.w) / source.w;
    const double scaleY = static_cast<double>(target.h) / source.h;
    double targetX0 = target.x - area.x;
    double targetY0 = target.y - area.y;
    double targetX1 = targetX0 + target.w;
    double targetY1 = targetY0 + target.h;
    double sourceX0 = source.x;
    double sourceY0 = source.y;
    double sourceX1 = sourceX0 + source.w;
    double sourceY1 = sourceY0 + source.h;
    if (targetX0 < 0) {
        sourceX0 -= targetX0 / scaleX;
        targetX0 = 0;
    }
    if (targetX1 > area.w) {
        sourceX1 -= (targetX1 - area.w) / scaleX;
        targetX1 = area.w;
    }
    if (targetY0 < 0) {
        sourceY0 -= targetY0 / scaleY;
        targetY0 = 0;
    }
    if (targetY1 > area.h) {
        sourceY1 -= (targetY1 - area.h) / scaleY;
        targetY1 = area.h;
    }
    targetX0 += area.x;
    targetX1 += area.x;
    targetY0 += area.y;
    targetY1 += area.y;
    auto nearest = [](double value) { return static_cast<int>(std::floor(value + 0.5)); };
    source = {nearest(sourceX0), nearest(sourceY0), nearest(sourceX1) - nearest(sourceX0),
              nearest(sourceY1) - nearest(sourceY0)};
    target = {nearest(targetX0), nearest(targetY0), std::max(nearest(targetX1 - targetX0), 0),
              std::max(nearest(targetY1 - targetY0), 0)};
    return target.w > 0 && target.h > 0 && source.w > 0 && source.h > 0;
}

// A stretch of one source row as it lands on the target's columns: pixels that leave the
// surface as they are (not kept), pixels that all come out as one opaque colour (filled), or
// pixels blended one by one. A border tile is a few filled spans this way, however large it is
// drawn.
struct Run {
    enum Kind { Fill, Blend };
    int begin;
    int end;
    Kind kind;
    std::uint32_t pixel;
};

// What a scaled copy's runs depend on: the image's pixels (by their stamp), the source, the
// target's size, the target columns that show, the tint and the blend.
struct RunsKey {
    std::uint64_t stamp = 0;
    SDL_Rect source{};
    int targetWidth = 0;
    int targetHeight = 0;
    int firstColumn = 0;
    int endColumn = 0;
    std::uint32_t tint = 0;
    bool blend = false;

    bool operator==(const RunsKey& other) const {
        return stamp == other.stamp && source.x == other.source.x && source.y == other.source.y &&
               source.w == other.source.w && source.h == other.source.h &&
               targetWidth == other.targetWidth && targetHeight == other.targetHeight &&
               firstColumn == other.firstColumn && endColumn == other.endColumn &&
               tint == other.tint && blend == other.blend;
    }
};

// Rows of the target next to one another whose runs are the same, all of them filled.
struct RowGroup {
    int firstRow;
    int endRow;
    std::uint32_t firstRun;
    std::uint32_t endRun;
};

struct Runs {
    RunsKey key;
    // Source pixels a target pixel, in 16.16.
    std::int64_t stepX = 0;
    std::int64_t stepY = 0;
    std::vector<Run> runs;
    // Runs of source row r of the source: rowStarts[r] up to rowStarts[r + 1].
    std::vector<std::uint32_t> rowStarts;
    // Every row of the target, when no run blends and the target is not too tall to walk
    // once: a border tile is its top row, the rows between (one run at each edge) and its
    // bottom row, so it is written as four rectangles instead of row by row.
    std::vector<RowGroup> groups;
    bool grouped = false;
};

// The runs of every row of the source, each placed by `columnOf` on the target's columns.
template <typename ColumnOf>
void makeRuns(Runs& made, const SurfaceImage& image, const SDL_Rect& source, const Tint& tint,
              bool blend, ColumnOf columnOf) {
    std::vector<Run>& runs = made.runs;
    runs.clear();
    made.rowStarts.clear();
    for (int row = 0; row < source.h; ++row) {
        const auto rowStart = runs.size();
        made.rowStarts.push_back(static_cast<std::uint32_t>(rowStart));
        const std::uint32_t* from =
            image.pixels + static_cast<std::ptrdiff_t>(source.y + row) * image.width + source.x;
        for (int x = 0; x < source.w; ++x) {
            const std::uint32_t alpha =
                tint.modulatesAlpha ? (from[x] >> 24) * tint.color.a / 255 : from[x] >> 24;
            if (blend && alpha == 0) {
                continue;
            }
            const bool opaque = !blend || alpha == 255;
            const Run::Kind kind = opaque ? Run::Fill : Run::Blend;
            const std::uint32_t pixel = opaque ? copyPixel(from[x], 0, tint, blend) : 0;
            if (runs.size() > rowStart && runs.back().end == x && runs.back().kind == kind &&
                runs.back().pixel == pixel) {
                ++runs.back().end;
            } else {
                runs.push_back({x, x + 1, kind, pixel});
            }
        }
        // From source columns to the target's, leaving out what lands on no column that shows.
        auto kept = runs.begin() + static_cast<std::ptrdiff_t>(rowStart);
        for (auto run = kept; run != runs.end(); ++run) {
            const Run placed{columnOf(run->begin), columnOf(run->end), run->kind, run->pixel};
            if (placed.begin < placed.end) {
                *kept++ = placed;
            }
        }
        runs.erase(kept, runs.end());
    }
    made.rowStarts.push_back(static_cast<std::uint32_t>(runs.size()));
}

// Taller targets keep to their runs row by row: grouping walks every row of the target once.
constexpr int kTallestGrouped = 4096;

// The target's rows of `made` grouped where their source rows have the same runs, when every
// run is filled; `sourceRowOf(row)` is the source row a target row shows.
template <typename SourceRowOf>
void groupRows(Runs& made, int targetHeight, SourceRowOf sourceRowOf) {
    made.groups.clear();
    made.grouped = targetHeight <= kTallestGrouped &&
                   std::all_of(made.runs.begin(), made.runs.end(),
                               [](const Run& run) { return run.kind == Run::Fill; });
    if (!made.grouped) {
        return;
    }
    auto runsOf = [&made](int sourceRow) {
        const auto at = static_cast<std::size_t>(sourceRow);
        return std::span<const Run>(made.runs.data() + made.rowStarts[at],
                                    made.runs.data() + made.rowStarts[at + 1]);
    };
    // std::equal of four iterators: the browser build's library has no std::ranges::equal.
    auto sameRuns = [](std::span<const Run> a, std::span<const Run> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Run& x, const Run& y) {
            return x.begin == y.begin && x.end == y.end && x.pixel == y.pixel;
        });
    };
    int lastSource = -1;
    for (int row = 0; row < targetHeight; ++row) {
        const int source = sourceRowOf(row);
        if (lastSource >= 0 &&
            (source == lastSource || sameRuns(runsOf(source), runsOf(lastSource)))) {
            ++made.groups.back().endRow;
        } else {
            const auto at = static_cast<std::size_t>(source);
            made.groups.push_back({row, row + 1, made.rowStarts[at], made.rowStarts[at + 1]});
        }
        lastSource = source;
    }
}

// The grouped runs of a copy whose target's corner is `corner`, on the target's rows from
// firstRow up to endRow: each run a rectangle over its group's rows.
void fillGroups(SDL_Surface* surface, const Runs& runs, SDL_Point corner, int firstRow,
                int endRow) {
    const Rows rows(surface);
    const std::ptrdiff_t pitch = surface->pitch / static_cast<int>(sizeof(std::uint32_t));
    for (const RowGroup& group : runs.groups) {
        const int top = std::max(group.firstRow, firstRow);
        const int bottom = std::min(group.endRow, endRow);
        if (top >= bottom) {
            continue;
        }
        std::uint32_t* const first = rows[corner.y + top] + corner.x;
        for (std::uint32_t at = group.firstRun; at < group.endRun; ++at) {
            const Run& run = runs.runs[at];
            const int width = run.end - run.begin;
            std::uint32_t* line = first + run.begin;
            const std::uint32_t pixel = run.pixel;
            // A border's sides are columns a pixel or a few wide: each width its own stores.
            switch (width) {
                case 1:
                    for (int row = top; row < bottom; ++row, line += pitch) {
                        line[0] = pixel;
                    }
                    break;
                case 2:
                    for (int row = top; row < bottom; ++row, line += pitch) {
                        line[0] = pixel;
                        line[1] = pixel;
                    }
                    break;
                case 3:
                    for (int row = top; row < bottom; ++row, line += pitch) {
                        line[0] = pixel;
                        line[1] = pixel;
                        line[2] = pixel;
                    }
                    break;
                default:
                    for (int row = top; row < bottom; ++row, line += pitch) {
                        fillRun(line, width, pixel);
                    }
            }
        }
    }
}

// The runs of the last few scaled copies, found by their key: the thousands of border tiles of
// a picture come in a few sizes, and each size's runs are made once while its texture stands.
// An image without a stamp has its runs made for every copy.
class KeptRuns {
public:
    template <typename Make>
    const Runs& get(const RunsKey& key, Make make) {
        if (key.stamp != 0) {
            if (kept_[last_].key == key) {
                return kept_[last_];
            }
            for (std::size_t i = 0; i < kept_.size(); ++i) {
                if (kept_[i].key == key) {
                    last_ = i;
                    return kept_[i];
                }
            }
        }
        last_ = next_;
        next_ = (next_ + 1) % kept_.size();
        Runs& made = kept_[last_];
        made.key = key;
        make(made);
        return made;
    }

private:
    std::array<Runs, 16> kept_{};
    std::size_t last_ = 0;
    std::size_t next_ = 0;
};

// The source row whose pixels target row `row` of a scaled copy samples, `step` source rows a
// target row in 16.16.
int sampledRow(std::int64_t step, int row) {
    return static_cast<int>((step / 2 + step * row) >> 16);
}

// The runs of a scaled copy for its key, with the 16.16 steps they were placed by: made only
// when no kept runs have the key, out of the way of the copy itself.
void makeScaledRuns(Runs& made, const SurfaceImage& image, const Tint& tint) {
    const RunsKey& key = made.key;
    const SDL_Rect& source = key.source;
    const std::int64_t stepX = (static_cast<std::int64_t>(source.w) << 16) / key.targetWidth;
    const std::int64_t stepY = (static_cast<std::int64_t>(source.h) << 16) / key.targetHeight;
    made.stepX = stepX;
    made.stepY = stepY;
    if (stepX == 0 || stepY == 0) {
        // A source pixel over more than 65536 target pixels: no screen shows that copy.
        made.runs.clear();
        made.rowStarts.clear();
        made.groups.clear();
        made.grouped = true;
        return;
    }
    // The first target column whose sample falls at or right of source column `column`.
    auto columnOf = [&](int column) {
        const std::int64_t from = (static_cast<std::int64_t>(column) << 16) - stepX / 2;
        const std::int64_t first = from <= 0 ? 0 : (from + stepX - 1) / stepX;
        return static_cast<int>(std::clamp<std::int64_t>(first, key.firstColumn, key.endColumn));
    };
    makeRuns(made, image, source, tint, key.blend, columnOf);
    groupRows(made, key.targetHeight, [stepY](int row) { return sampledRow(stepY, row); });
}

// A scaled copy, each target pixel taking the source pixel under its centre in 16.16 steps.
// SDL scales a copy that leaves the surface whole into a temporary picture first and copies
// that unscaled, so only the part inside the area is written, blended as an unscaled copy;
// inside the surface, it cuts the copy to the area first, which moves the steps. The steps are
// those of the whole area; the band only limits the rows written.
void copyScaled(const SurfaceTarget& into, const SurfaceImage& image, SDL_Rect source,
                SDL_Rect target, const Tint& tint, bool blend) {
    SDL_Surface* surface = into.surface;
    const SDL_Rect& area = into.area;
    const bool leavesSurface = target.x < 0 || target.y < 0 || target.x + target.w > surface->w ||
                               target.y + target.h > surface->h;
    SDL_Rect cut = target;
    if (leavesSurface) {
        if (!intersect(target, area, cut)) {
            return;
        }
    } else if (!cutScaled(area, source, target)) {
        return;
    } else {
        cut = target;
    }
    const int firstRow = std::max(cut.y, into.firstRow) - target.y;
    const int endRow = std::min(cut.y + cut.h, into.endRow) - target.y;
    if (firstRow >= endRow) {
        return;
    }
    const bool plainBlend = leavesSurface && blend && !tint.modulatesColor && !tint.modulatesAlpha;
    const int firstColumn = cut.x - target.x;
    static thread_local KeptRuns kept;
    const SDL_Color& color = tint.color;
    const RunsKey key{image.stamp,
                      source,
                      target.w,
                      target.h,
                      firstColumn,
                      firstColumn + cut.w,
                      pack(color.a, color.r, color.g, color.b),
                      blend};
    const Runs& runs = kept.get(key, [&](Runs& made) { makeScaledRuns(made, image, tint); });
    const std::int64_t stepX = runs.stepX;
    const std::int64_t stepY = runs.stepY;
    auto sourceRowOf = [stepY](int row) { return sampledRow(stepY, row); };
    if (runs.grouped) {
        fillGroups(surface, runs, {target.x, target.y}, firstRow, endRow);
        return;
    }
    for (int row = firstRow; row < endRow; ++row) {
        const int sourceRow = sourceRowOf(row);
        const std::uint32_t* from =
            image.pixels + static_cast<std::ptrdiff_t>(source.y + sourceRow) * image.width +
            source.x;
        std::uint32_t* line = rowOf(surface, target.y + row) + target.x;
        const auto at = static_cast<std::size_t>(sourceRow);
        const Run* const last = runs.runs.data() + runs.rowStarts[at + 1];
        for (const Run* run = runs.runs.data() + runs.rowStarts[at]; run != last; ++run) {
            if (run->kind == Run::Fill) {
                fillRun(line + run->begin, run->end - run->begin, run->pixel);
                continue;
            }
            std::int64_t atX = stepX / 2 + stepX * run->begin;
            for (int x = run->begin; x < run->end; ++x, atX += stepX) {
                const std::uint32_t pixel = from[atX >> 16];
                line[x] = plainBlend ? blendPixelAlpha(pixel, line[x])
                                     : copyPixel(pixel, line[x], tint, blend);
            }
        }
    }
}

}  // namespace

std::uint64_t SurfaceImage::newStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

SurfaceTarget surfaceTarget(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RenderFlush(renderer);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SurfaceTarget made{surface, {0, 0, 0, 0}, {viewport.x, viewport.y}};
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (SDL_IntersectRect(&viewport, &bounds, &made.area) != SDL_TRUE) {
        made.area = {0, 0, 0, 0};
        return made;
    }
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        clip.x += viewport.x;
        clip.y += viewport.y;
        const SDL_Rect open = made.area;
        if (SDL_IntersectRect(&open, &clip, &made.area) != SDL_TRUE) {
            made.area = {0, 0, 0, 0};
        }
    }
    return made;
}

SDL_Rect placedFill(const SurfaceTarget& into, const SDL_FRect& rect) {
    const SDL_Rect placed{
        static_cast<int>(rect.x) + into.corner.x, static_cast<int>(rect.y) + into.corner.y,
        std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect cut;
    return intersect(placed, into.area, cut) ? cut : SDL_Rect{0, 0, 0, 0};
}

void fillPlaced(const SurfaceTarget& into, const SDL_Rect& placed, SDL_Color color, bool blend) {
    color = inPackingOrder(color, pixelOrderOf(*into.surface));
    if (!blend) {
        std::array<std::uint32_t, kChunk> chunk{};
        chunk.fill(pack(color.a, color.r, color.g, color.b));
        eachFillSpan(into, placed,
                     [&](std::uint32_t* line, int width) { fillRow(line, width, chunk); });
        return;
    }
    eachFillSpan(into, placed, fillBlend(color));
}

SDL_Color underBlendedFill(SDL_Color below, SDL_Color fill) {
    // A whole chunk, blended as a fill's long rows are.
    std::array<std::uint32_t, kChunk> pixels{};
    pixels.fill(pack(255, below.r, below.g, below.b));
    fillBlend(fill)(pixels.data(), kChunk);
    const std::uint32_t pixel = pixels[0];
    return {static_cast<Uint8>(channel(pixel, 16)), static_cast<Uint8>(channel(pixel, 8)),
            static_cast<Uint8>(channel(pixel, 0)), static_cast<Uint8>(channel(pixel, 24))};
}

void fillOpaqueRects(const SurfaceTarget& into, const SDL_FRect* rects, int count,
                     SDL_Color color) {
    for (int i = 0; i < count; ++i) {
        fillPlaced(into, placedFill(into, rects[i]), color, false);
    }
}

void blendFillRects(const SurfaceTarget& into, const SDL_FRect* rects, int count, SDL_Color color) {
    for (int i = 0; i < count; ++i) {
        fillPlaced(into, placedFill(into, rects[i]), color, true);
    }
}

std::optional<SDL_Rect> placedCopy(const SDL_FRect& target) {
    constexpr float kFarthestPixel = 1 << 24;
    if (!(std::fabs(target.x) <= kFarthestPixel && std::fabs(target.y) <= kFarthestPixel &&
          std::fabs(target.w) <= kFarthestPixel && std::fabs(target.h) <= kFarthestPixel)) {
        return std::nullopt;
    }
    return SDL_Rect{static_cast<int>(target.x), static_cast<int>(target.y),
                    static_cast<int>(target.w), static_cast<int>(target.h)};
}

void copyImage(const SurfaceTarget& into, const SurfaceImage& image, const SDL_Rect& source,
               const SDL_FRect& target, SDL_Color tint, bool blend) {
    const std::optional<SDL_Rect> written = placedCopy(target);
    if (!written) {
        return;
    }
    const SDL_Rect placed{written->x + into.corner.x, written->y + into.corner.y, written->w,
                          written->h};
    if (placed.w <= 0 || placed.h <= 0 || source.w <= 0 || source.h <= 0 || into.area.w <= 0) {
        return;
    }
    tint = inPackingOrder(tint, pixelOrderOf(*into.surface));
    const Tint how{tint, tint.r != 255 || tint.g != 255 || tint.b != 255, tint.a != 255};
    if (placed.w == source.w && placed.h == source.h) {
        copyUnscaled(into.surface, bandOf(into), image, source, placed, how, blend);
    } else {
        copyScaled(into, image, source, placed, how, blend);
    }
}

}  // namespace platform
