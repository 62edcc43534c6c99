/*
 * Draws an SVG file with librsvg onto a Cairo image surface and converts the result to
 * straight-alpha RGBA bytes. The library objects are held by smart pointers, so they are released
 * when fail throws as well as on a normal return.
 */
#include "svg_raster.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Takes ownership of `error`, which may be null. The text is copied before the error is freed, as
// the message belongs to it.
[[noreturn]] void fail(const std::filesystem::path& file, GError* error) {
    std::string message = "cannot render " + file.string();
    if (error != nullptr) {
        message += ": ";
        message += error->message;
        g_error_free(error);
    }
    throw std::runtime_error(message);
}

// Undoes premultiplication, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
// = 128. `alpha` must not be zero, and a channel no larger than alpha keeps the result within 255.
std::uint8_t unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

}  // namespace

platform::PixelBuffer renderSvg(const std::filesystem::path& file, int size) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        fail(file, error);
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        fail(file, error);
    }
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(surface.get());

    platform::PixelBuffer pixels;
    pixels.width = size;
    pixels.height = size;
    pixels.channels = 4;
    pixels.bytes.resize(static_cast<std::size_t>(size) * size * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < size; ++y) {
        // The stride is in bytes, so it is added to the byte pointer before the cast to 32-bit
        // words.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            // Cairo keeps premultiplied ARGB in native-endian 32-bit words.
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint8_t* out = &pixels.bytes[(static_cast<std::size_t>(y) * size + x) * 4];
            // Fully transparent pixels have no colour to recover, and dividing by their alpha
            // would be a division by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            out[0] = unpremultiplied(argb >> 16 & 0xff, a);
            out[1] = unpremultiplied(argb >> 8 & 0xff, a);
            out[2] = unpremultiplied(argb & 0xff, a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return pixels;
}
