#include "platform/gui/gui_font_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/resource_file.hpp"
#include "platform/gui/font_lookup.hpp"

namespace platform {

namespace {

// Rows converted to white ink and uploaded at a time.
constexpr int kUploadBand = 32;

int bakedSizeFor(float pixelSize) {
    if (!(pixelSize >= 1)) {  // also NaN
        return 1;
    }
    return static_cast<int>(
        std::lround(std::min(pixelSize, float{GuiFontAtlas::kLargestBakedSize})));
}

}  // namespace

GuiFontAtlas::GuiFontAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontsFolder,
                           float startSize, PixelOrder order)
    : renderer_(renderer),
      order_(order),
      regularBytes_(readResourceFile(fontFile(fontsFolder, FontFace::Regular), "font")),
      boldBytes_(readResourceFile(fontFile(fontsFolder, FontFace::Bold), "font")) {
    // Only as tall as its glyphs need, not a power of two; no cursor shapes (the system draws
    // the pointer).
    atlas_.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight | ImFontAtlasFlags_NoMouseCursors;
    // Never used yet, so the first bake of sizes really drawn drops it.
    bake({{false, bakedSizeFor(startSize), -kKeptUpdates - 1, nullptr}});
}

GuiFontAtlas::~GuiFontAtlas() = default;

ImFont* GuiFontAtlas::font(bool bold, float pixelSize) {
    const int size = bakedSizeFor(pixelSize);
    Face* nearest = nullptr;
    for (Face& face : baked_) {
        if (face.bold == bold && face.size == size) {
            face.lastUsed = updates_;
            return face.font;
        }
        const bool closer = nearest == nullptr || (face.bold == bold && nearest->bold != bold) ||
                            (face.bold == nearest->bold &&
                             std::abs(face.size - size) < std::abs(nearest->size - size));
        if (closer) {
            nearest = &face;
        }
    }
    const bool noted = std::any_of(missing_.begin(), missing_.end(), [&](const Face& face) {
        return face.bold == bold && face.size == size;
    });
    if (!noted) {
        missing_.push_back({bold, size, updates_, nullptr});
    }
    return nearest->font;
}

bool GuiFontAtlas::update() {
    std::vector<Face> faces;
    int spent = 0;
    for (const Face& face : baked_) {
        if (updates_ - face.lastUsed <= kKeptUpdates) {
            faces.push_back(face);
            spent += face.size * face.size;
        }
    }
    // Sizes in use keep their place; newcomers that find none stay drawn from the nearest size
    // rather than baking the atlas every frame.
    bool added = false;
    for (const Face& face : missing_) {
        if (spent + face.size * face.size <= kSizeBudget) {
            faces.push_back(face);
            spent += face.size * face.size;
            added = true;
        }
    }
    if (added) {
        bake(std::move(faces));
    }
    missing_.clear();
    ++updates_;
    return added;
}

bool GuiFontAtlas::holds(bool bold, float pixelSize) const {
    const int size = bakedSizeFor(pixelSize);
    return size == pixelSize && std::any_of(baked_.begin(), baked_.end(), [&](const Face& face) {
               return face.bold == bold && face.size == size;
           });
}

std::size_t GuiFontAtlas::bytes() const {
    const auto pixels =
        static_cast<std::size_t>(atlas_.TexWidth) * static_cast<std::size_t>(atlas_.TexHeight);
    return (texture_ ? 4 * pixels : 0) + (atlas_.TexPixelsAlpha8 != nullptr ? pixels : 0) +
           (atlas_.TexPixelsRGBA32 != nullptr ? 4 * pixels : 0);
}

void GuiFontAtlas::bake(std::vector<Face> faces) {
    atlas_.Clear();
    for (Face& face : faces) {
        std::vector<unsigned char>& bytes = face.bold ? boldBytes_ : regularBytes_;
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // the bytes stay ours
        // Drawn at the size it is baked at, from whole pixels: no sub-pixel copies needed.
        config.OversampleH = 1;
        config.PixelSnapH = true;
        face.font = atlas_.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()),
                                                static_cast<float>(face.size), &config);
    }
    baked_ = std::move(faces);
    upload();
}

void GuiFontAtlas::upload() {
    unsigned char* coverage = nullptr;
    int width = 0;
    int height = 0;
    atlas_.GetTexDataAsAlpha8(&coverage, &width, &height);
    texture_.reset(
        SDL_CreateTexture(renderer_, sdlFormatOf(order_), SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture_) {
        throw std::runtime_error(std::string("the GUI's font texture: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    // White ink with the coverage as its alpha, a band of rows at a time, so the atlas is
    // never held in full colour outside the texture.
    std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * kUploadBand);
    for (int top = 0; top < height; top += kUploadBand) {
        const int rows = std::min(kUploadBand, height - top);
        const unsigned char* source = coverage + static_cast<std::ptrdiff_t>(top) * width;
        std::transform(source, source + static_cast<std::ptrdiff_t>(rows) * width, band.begin(),
                       [](unsigned char alpha) { return std::uint32_t{alpha} << 24 | 0xFFFFFFu; });
        const SDL_Rect area{0, top, width, rows};
        SDL_UpdateTexture(texture_.get(), &area, band.data(), width * 4);
    }
    atlas_.SetTexID(texture_.get());
    atlas_.ClearTexData();
}

}  // namespace platform
