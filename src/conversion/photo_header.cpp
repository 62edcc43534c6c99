/*
 * Recognises a photo by its opening bytes and reads its size, and where the format has them its
 * animation, colour and orientation marks, without decoding pixels. readPhotoHeader picks one
 * parser by signature and hands it a bounds-checked view of the whole file. The parsers use fixed
 * offsets or walk chunks, segments or blocks, and a required read beyond the end throws
 * PhotoError. Optional details are probed first, so damage there costs the detail and not the
 * photo. Limits on size are left to the caller.
 */
#include "conversion/photo_header.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "conversion/photo_error.hpp"
#include "conversion/photo_formats.hpp"

namespace {

using namespace std::string_view_literals;

const char* const kCutShort = "This image file is cut short";

// Reads integers at offsets of the bytes, every read bounds-checked: a header that ends early
// is a file cut short, never a read past its end.
class Bytes {
public:
    // Keeps a view and no copy, so the bytes must outlive this object.
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    // Compares by subtraction because at + count could wrap round for a huge offset and seem to
    // fit.
    bool has(std::size_t at, std::size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    std::uint8_t u8(std::size_t at) const {
        need(at, 1);
        return bytes_[at];
    }
    // Most significant byte first: 0x01 0x02 gives 0x0102, or 258. `count` may be at most 4, as
    // further bytes would push the first ones out of the result.
    std::uint32_t be(std::size_t at, int count) const {
        need(at, static_cast<std::size_t>(count));
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | bytes_[at + i];
        }
        return value;
    }
    std::uint32_t le(std::size_t at, int count) const {
        need(at, static_cast<std::size_t>(count));
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) {
            value = value << 8 | bytes_[at + i];
        }
        return value;
    }
    std::uint32_t word(std::size_t at, int count, bool bigEndian) const {
        return bigEndian ? be(at, count) : le(at, count);
    }
    // Gives false instead of throwing when the bytes run out, so signatures can be probed on a
    // file of any length.
    bool startsWith(std::size_t at, std::string_view text) const {
        return has(at, text.size()) &&
               std::memcmp(bytes_.data() + at, text.data(), text.size()) == 0;
    }
    std::span<const std::uint8_t> from(std::size_t at, std::size_t count) const {
        need(at, count);
        return bytes_.subspan(at, count);
    }

private:
    void need(std::size_t at, std::size_t count) const {
        if (!has(at, count)) {
            throw PhotoError(kCutShort);
        }
    }
    std::span<const std::uint8_t> bytes_;
};

// The eight signature bytes are followed by a chunk's length at 8 and its type at 12, which puts
// IHDR's width at 16 and height at 20.
PhotoHeader png(const Bytes& b) {
    PhotoHeader header{PhotoFormat::Png};
    if (!b.startsWith(12, "IHDR")) {
        throw PhotoError("This PNG file has no header");
    }
    header.width = b.be(16, 4);
    header.height = b.be(20, 4);
    // An acTL chunk before the first IDAT makes it an animated PNG.
    std::size_t at = 8;
    while (b.has(at, 8) && !b.startsWith(at + 4, "IDAT")) {
        if (b.startsWith(at + 4, "acTL")) {
            header.animated = true;
            break;
        }
        // The length counts the data alone; length field, type and checksum add 12 bytes. IHDR's
        // 13 bytes of data thus lead from offset 8 to 33. Each step moves at least 12, so the walk
        // ends even on empty chunks.
        const std::uint32_t length = b.be(at, 4);
        // A chunk that runs past the end stops the search without an error: the size is already
        // known, and the image counts as not animated.
        if (!b.has(at + 12, length)) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    return header;
}

// The orientation tag of a TIFF structure (an EXIF block holds one), 1 when there is none or
// it makes no sense.
int tiffOrientation(const Bytes& tiff) {
    constexpr std::uint32_t kOrientationTag = 0x0112;
    constexpr std::uint32_t kShortType = 3;
    if (!tiff.has(0, 8)) {
        return 1;
    }
    bool bigEndian = false;
    if (tiff.startsWith(0, "MM")) {
        bigEndian = true;
    } else if (!tiff.startsWith(0, "II")) {
        return 1;
    }
    // Offsets inside the structure count from its own first byte, which is why the caller passes a
    // view starting there.
    const std::size_t ifd = tiff.word(4, 4, bigEndian);
    if (!tiff.has(ifd, 2)) {
        return 1;
    }
    const std::uint32_t entries = tiff.word(ifd, 2, bigEndian);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
        if (!tiff.has(entry, 12)) {
            return 1;
        }
        if (tiff.word(entry, 2, bigEndian) == kOrientationTag &&
            tiff.word(entry + 2, 2, bigEndian) == kShortType) {
            // A short sits in the first two of the entry's four value bytes in either byte order;
            // reading all four would give a wrong number in a big-endian file.
            const std::uint32_t value = tiff.word(entry + 8, 2, bigEndian);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

bool isFrameMarker(std::uint8_t marker) {
    // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from just after the two-byte start marker until a frame header gives the
// size. Orientation is picked up on the way, so it counts only when its segment comes before the
// frame header.
PhotoHeader jpeg(const Bytes& b) {
    PhotoHeader header{PhotoFormat::Jpeg};
    std::size_t at = 2;
    for (;;) {
        if (b.u8(at) != 0xFF) {
            throw PhotoError("This JPEG file is damaged");
        }
        const std::uint8_t marker = b.u8(at + 1);
        if (marker == 0xFF) {
            // Moves one byte, not two, since the second 0xFF may itself begin the marker.
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            throw PhotoError("This JPEG file has no picture size before its image data");
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // a marker without a segment
            continue;
        }
        // The length includes its own two bytes. Less than 2 is refused because length - 2 below
        // would wrap to a huge number.
        const std::size_t length = b.be(at + 2, 2);
        if (length < 2) {
            throw PhotoError("This JPEG file is damaged");
        }
        const std::size_t body = at + 4;
        // The sv literal keeps the two zero bytes, which a plain C string would lose. The six
        // bytes are skipped because the TIFF structure starts after them, and a block with nothing
        // beyond them is passed over.
        if (marker == 0xE1 && b.startsWith(body, "Exif\0\0"sv) && b.has(body, length - 2) &&
            length - 2 > 6) {
            header.orientation = tiffOrientation(Bytes(b.from(body + 6, length - 2 - 6)));
        }
        if (isFrameMarker(marker)) {
            // The body holds one byte of sample precision, then height before width, then the
            // number of components.
            header.height = b.be(body + 1, 2);
            header.width = b.be(body + 3, 2);
            header.cmyk = b.u8(body + 5) == 4;
            // The marker takes 2 bytes and the length covers the rest: a frame header at 20 with
            // length 17 ends at 39.
            header.frameHeaderEnd = at + 2 + length;
            return header;
        }
        at += 2 + length;
    }
}

// Skips GIF data sub-blocks from `at`; returns the offset after the terminator.
std::size_t skipSubBlocks(const Bytes& b, std::size_t at) {
    while (const std::uint8_t length = b.u8(at)) {
        at += 1 + std::size_t{length};
    }
    return at + 1;
}

PhotoHeader gif(const Bytes& b) {
    PhotoHeader header{PhotoFormat::Gif};
    header.width = b.le(6, 2);
    header.height = b.le(8, 2);
    const std::uint8_t flags = b.u8(10);
    // Signature and screen descriptor take 13 bytes. A colour table follows if the top bit is set,
    // with 2 << n entries of 3 bytes for the low three bits n: n = 7 gives 256 entries, 768 bytes,
    // and a walk starting at 781.
    std::size_t at = 13 + ((flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 7)) : 0);
    int frames = 0;
    // The first frame's size counts (the decoder allocates for it), and whether a second one
    // follows; a file cut short after its first frame still shows it.
    while (frames < 2 && b.has(at, 1)) {
        const std::uint8_t block = b.u8(at);
        if (block == 0x3B) {
            break;
        }
        if (block == 0x21) {
            // The introducer and the label take two bytes before the extension's sub-blocks.
            at = skipSubBlocks(b, at + 2);
        } else if (block == 0x2C) {
            if (frames == 0) {
                // A frame can reach beyond the screen: offset 20 and width 90 on a screen 100 wide
                // make 110. Two 16-bit values cannot overflow the 32-bit sum.
                header.width = std::max(header.width, b.le(at + 1, 2) + b.le(at + 5, 2));
                header.height = std::max(header.height, b.le(at + 3, 2) + b.le(at + 7, 2));
            }
            ++frames;
            const std::uint8_t local = b.u8(at + 9);
            at += 10 + ((local & 0x80) != 0 ? 3 * (std::size_t{2} << (local & 7)) : 0);
            // The second frame only has to be counted, so its data is not walked. The added 1
            // passes the LZW code size byte ahead of the sub-blocks.
            if (frames < 2 && b.has(at, 1)) {
                at = skipSubBlocks(b, at + 1);
            }
        } else {
            break;
        }
    }
    if (frames == 0) {
        throw PhotoError(kCutShort);
    }
    header.animated = frames > 1;
    return header;
}

PhotoHeader bmp(const Bytes& b) {
    PhotoHeader header{PhotoFormat::Bmp};
    const std::uint32_t infoSize = b.le(14, 4);
    // The 12-byte info header stores 16-bit sizes; the longer ones store 32-bit signed sizes.
    if (infoSize == 12) {
        header.width = b.le(18, 2);
        header.height = b.le(20, 2);
        return header;
    }
    header.width = b.le(18, 4);
    const auto height = static_cast<std::int32_t>(b.le(22, 4));
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (static_cast<std::int32_t>(header.width) < 0 || height == INT32_MIN) {
        throw PhotoError("This BMP file gives no usable size");
    }
    header.height = static_cast<std::uint32_t>(height < 0 ? -height : height);  // top-down rows
    return header;
}

PhotoHeader webp(const Bytes& b) {
    PhotoHeader header{PhotoFormat::WebP};
    if (b.startsWith(12, "VP8X")) {
        // Chunk data starts at 20, after the RIFF header and the chunk's type and length. This
        // form stores each side less one in 24 bits.
        header.animated = (b.u8(20) & 0x02) != 0;
        header.width = b.le(24, 3) + 1;
        header.height = b.le(27, 3) + 1;
    } else if (b.startsWith(12, "VP8L")) {
        if (b.u8(20) != 0x2F) {
            throw PhotoError("This WebP file is damaged");
        }
        // Two 14-bit fields, each side less one, width lowest: 7848575 splits into 639 and 479, a
        // picture of 640 x 480.
        const std::uint32_t bits = b.le(21, 4);
        header.width = (bits & 0x3FFF) + 1;
        header.height = (bits >> 14 & 0x3FFF) + 1;
    } else if (b.startsWith(12, "VP8 ")) {
        if (b.be(23, 3) != 0x9D012A) {
            throw PhotoError("This WebP file is damaged");
        }
        // The upper two bits of each field are a scaling hint and not part of the size.
        header.width = b.le(26, 2) & 0x3FFF;
        header.height = b.le(28, 2) & 0x3FFF;
    } else {
        throw PhotoError("This WebP file is damaged");
    }
    return header;
}

// The size is essential here, so unlike tiffOrientation this lets a directory that is cut short
// throw.
PhotoHeader tiff(const Bytes& b) {
    constexpr std::uint32_t kWidthTag = 256;
    constexpr std::uint32_t kLengthTag = 257;
    constexpr std::uint32_t kShortType = 3;
    constexpr std::uint32_t kLongType = 4;
    PhotoHeader header{PhotoFormat::Tiff};
    const bool bigEndian = b.startsWith(0, "MM");
    const std::size_t ifd = b.word(4, 4, bigEndian);
    const std::uint32_t entries = b.word(ifd, 2, bigEndian);
    // Tracks that both tags were seen, since a stored zero must stay distinct from a missing tag:
    // checkSize reports zero sides in its own words.
    bool sized[2] = {false, false};
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
        const std::uint32_t tag = b.word(entry, 2, bigEndian);
        const std::uint32_t type = b.word(entry + 2, 2, bigEndian);
        if (tag != kWidthTag && tag != kLengthTag) {
            continue;
        }
        std::uint32_t value = 0;
        if (type == kShortType) {
            value = b.word(entry + 8, 2, bigEndian);
        } else if (type == kLongType) {
            value = b.word(entry + 8, 4, bigEndian);
        } else {
            throw PhotoError("This TIFF file gives no usable size");
        }
        (tag == kWidthTag ? header.width : header.height) = value;
        sized[tag == kWidthTag ? 0 : 1] = true;
    }
    if (!sized[0] || !sized[1]) {
        throw PhotoError("This TIFF file gives no usable size");
    }
    return header;
}

}  // namespace

PhotoHeader readPhotoHeader(std::span<const std::uint8_t> bytes) {
    const Bytes b(bytes);
    static constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};
    if (b.has(0, 8) && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return png(b);
    }
    if (b.has(0, 3) && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return jpeg(b);
    }
    if (b.startsWith(0, "GIF87a") || b.startsWith(0, "GIF89a")) {
        return gif(b);
    }
    // "BM" is a short signature, so 18 bytes are also required, enough to hold the info header's
    // size at 14.
    if (b.startsWith(0, "BM") && b.has(0, 18)) {
        return bmp(b);
    }
    if (b.startsWith(0, "RIFF") && b.startsWith(8, "WEBP")) {
        return webp(b);
    }
    // Both signatures contain a zero byte, so they need sv literals to be compared in full.
    if (b.startsWith(0, "II*\0"sv) || b.startsWith(0, "MM\0*"sv)) {
        return tiff(b);
    }
    throw PhotoError(unreadableFormatMessage());
}
