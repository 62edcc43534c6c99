// The photo import against any file: the header reader and the decoder take it or refuse it
// with a PhotoError, never crash or read past it, and whatever they take is an upright RGBA
// image that makes a picture or is refused as one with nothing to colour.
#include <cstdint>
#include <filesystem>
#include <span>

#include "conversion/photo_decoding.hpp"
#include "conversion/photo_header.hpp"
#include "conversion/picture_from_photo.hpp"
#include "fuzz_support.hpp"

namespace {

// Larger images are only read to their header: decoding them would spend the run on pixels.
constexpr std::uint64_t kMostDecodedPixels = 512 * 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder("photo");
    const std::span bytes(data, size);
    PhotoHeader header;
    try {
        header = readPhotoHeader(bytes);
    } catch (const PhotoError&) {
        return 0;
    }
    if (header.orientation < 1 || header.orientation > 8) {
        fuzzFailure("an orientation outside 1 to 8");
    }
    if (std::uint64_t{header.width} * header.height > kMostDecodedPixels) {
        return 0;
    }
    const std::filesystem::path file = folder.path() / "photo";
    placeFile(file, bytes);
    DecodedPhoto photo;
    try {
        photo = decodePhoto(file);
    } catch (const PhotoError&) {
        return 0;
    }
    const platform::PixelBuffer& image = photo.image;
    const bool turned = header.orientation >= 5;
    const auto expectedWidth = turned ? header.height : header.width;
    if (image.channels != 4 || image.width <= 0 || image.height <= 0 ||
        static_cast<std::uint32_t>(image.width) > (turned ? header.height : header.width) ||
        (header.format != PhotoFormat::Gif &&
         static_cast<std::uint32_t>(image.width) != expectedWidth) ||
        image.bytes.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        fuzzFailure("the decoded photo is not the upright RGBA image its header gives");
    }
    try {
        const PicturePair picture = makePictureFromPhoto(image, 32);
        if (picture.palette.empty() || picture.palette.size() > kPhotoColours) {
            fuzzFailure("a picture without colours or with too many");
        }
    } catch (const PhotoError&) {
    }
    return 0;
}
