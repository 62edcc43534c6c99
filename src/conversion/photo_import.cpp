/*
 * Takes one photo from path to stored picture: decode, reduce to tiles, encode the coloured and
 * grey versions, then store both. Expected failures at any of these steps become a message beside
 * an empty picture.
 */
#include "conversion/photo_import.hpp"

#include "conversion/photo_decoding.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/image/indexed_png.hpp"
#include "platform/services/files.hpp"

ImportOutcome importPhoto(platform::Files& files, const std::filesystem::path& path, int detail) {
    // Checked first because makePictureFromPhoto answers such a detail with std::invalid_argument,
    // which none of the handlers below catches.
    if (!isOfferedDetail(detail)) {
        return {std::nullopt, detailRefusal(detail)};
    }
    try {
        const DecodedPhoto photo = decodePhoto(path);
        const PicturePair picture = makePictureFromPhoto(photo.image, detail);
        // Both PNGs are encoded as arguments, before the store is called, so an encoding failure
        // leaves nothing written.
        const OwnPicture stored = storeOwnPicture(
            files, platform::encodeIndexedPng(picture.coloured),
            platform::encodeIndexedPng(picture.grey), detail, path.filename().string());
        return {stored,
                photo.animated ? "The image is animated: its first frame was used" : "",
                picture.coloured.width,
                picture.coloured.height,
                static_cast<int>(picture.palette.size()),
                picture.tileCount};
    } catch (const PhotoError& error) {
        return {std::nullopt, error.what()};
    } catch (const platform::FileError& error) {
        return {std::nullopt, std::string("The picture could not be stored: ") + error.what()};
    } catch (const platform::PngError& error) {
        return {std::nullopt, std::string("The picture could not be made: ") + error.what()};
    }
}
