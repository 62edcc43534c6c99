// Making a picture from a 12-megapixel phone photo (4000 x 3000 JPEG, stored sideways with its
// EXIF orientation): the whole import (read, header check, decode, orient, scale, quantise,
// encode and store) at the default detail, and the same with the detail picker's previews (a
// picture made at every detail offered, from one working copy of the photo, before the one
// chosen is stored). Each is timed in the
// same iterations as the bare decode of the file by SDL2_image, the work no import can skip, and
// reports both, their ratio, the bound the game holds it to (1 s, and 1.5 s with the previews)
// and met (0/1).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "conversion/photo_decoding.hpp"
#include "conversion/photo_import.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/image/indexed_png.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "store/own_pictures.hpp"
#include "support/photo_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kImportBoundSeconds = 1.0;
constexpr double kPreviewsBoundSeconds = 1.5;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The photo, made once for the run.
struct PhonePhoto {
    PhonePhoto() : folder("tilepaint-photo-bench"), file(folder.path() / "phone.jpg") {
        writeBytes(file, withExifOrientation(jpegBytes(photoLikeImage(4000, 3000)), 6, true));
        bytes = readBytes(file);
    }
    TempFolder folder;
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
};

const PhonePhoto& phonePhoto() {
    static const PhonePhoto photo;
    return photo;
}

// SDL2_image's decode of the file's bytes into a surface and nothing more.
bool bareDecode(const PhonePhoto& photo) {
    SDL_RWops* source =
        SDL_RWFromConstMem(photo.bytes.data(), static_cast<int>(photo.bytes.size()));
    SDL_Surface* surface = IMG_LoadTyped_RW(source, 1, "JPG");
    const bool decoded = surface != nullptr && surface->w == 4000;
    SDL_FreeSurface(surface);
    return decoded;
}

// Imports into a data folder of its own; whether the picture came out stored and upright.
using Import = std::function<bool(platform::Files& files, const std::filesystem::path& photo)>;

bool importAtDefault(platform::Files& files, const std::filesystem::path& photo) {
    const ImportOutcome outcome = importPhoto(files, photo, kDefaultDetail);
    return outcome.picture && outcome.width == 48 && outcome.height == 64;
}

bool importWithPreviews(platform::Files& files, const std::filesystem::path& photo) {
    const DecodedPhoto decoded = decodePhoto(photo);
    const platform::PixelBuffer working = workingCopy(decoded.image);
    bool right = decoded.image.width == 3000;
    for (const int detail : kOfferedDetails) {
        const PicturePair preview = makePictureFromPhoto(working, detail);
        right = right && preview.coloured.height == detail;
    }
    const PicturePair chosen = makePictureFromPhoto(working, kDefaultDetail);
    storeOwnPicture(files, platform::encodeIndexedPng(chosen.coloured),
                    platform::encodeIndexedPng(chosen.grey), kDefaultDetail, "phone.jpg");
    return right && ownPicturesNewestFirst(files).size() == 1;
}

void holdAgainstDecode(benchmark::State& state, const Import& import, double boundSeconds) {
    const PhonePhoto& photo = phonePhoto();
    double importing = 0;
    double decoding = 0;
    bool right = true;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        right = bareDecode(photo) && right;
        decoding += secondsSince(start);
        const TempFolder data("tilepaint-photo-bench-data");
        platform::Log log(false);
        platform::Files files(data.path(), log);
        start = Clock::now();
        right = import(files, photo.file) && right;
        importing += secondsSince(start);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double seconds = importing / iterations;
    state.counters["import_ms"] = seconds * 1000;
    state.counters["decode_ms"] = decoding / iterations * 1000;
    state.counters["ratio_to_decode"] = importing / decoding;
    state.counters["bound_ms"] = boundSeconds * 1000;
    state.counters["as_expected"] = right ? 1 : 0;
    state.counters["met"] = right && seconds <= boundSeconds ? 1 : 0;
}

void BM_PhotoImport12Megapixels(benchmark::State& state) {
    holdAgainstDecode(state, importAtDefault, kImportBoundSeconds);
}
void BM_PhotoImport12MegapixelsWithPreviews(benchmark::State& state) {
    holdAgainstDecode(state, importWithPreviews, kPreviewsBoundSeconds);
}

BENCHMARK(BM_PhotoImport12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PhotoImport12MegapixelsWithPreviews)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
