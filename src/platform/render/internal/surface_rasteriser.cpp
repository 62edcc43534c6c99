/*
 * Carries out a draw list against the software renderer's surface by one of two routes. A list of
 * writable commands behind at most one leading clip goes to the band writer together; otherwise
 * drawInOrder walks it command by command. That walk alternates between the engine's own writes
 * and SDL's, so the batch is flushed before each direct write. Neighbouring fills of one colour
 * gather in fills_, and endFills has to write them before a command of another kind is drawn. The
 * description of the surface is kept between commands until setClip discards it.
 */
#include "platform/render/internal/surface_rasteriser.hpp"

#include <algorithm>

#include "platform/render/internal/sdl_rasteriser.hpp"

namespace platform {

// A copy whose source rectangle is empty or mirrored is refused like one without pixels, and then
// goes through SDL.
bool SurfaceRasteriser::written(const DrawCommand& command) {
    const UvRect& source = command.source;
    return command.kind == DrawCommand::Kind::Fill ||
           (command.kind == DrawCommand::Kind::Copy && command.image.pixels != nullptr &&
            source.left < source.right && source.top < source.bottom);
}

// Only the first command may be a clip: a later one fails `written` and sends the whole list to
// drawInOrder. An empty list passes.
bool SurfaceRasteriser::inBands(const std::vector<DrawCommand>& commands) {
    const bool clippedFirst = !commands.empty() && commands.front().kind == DrawCommand::Kind::Clip;
    return std::all_of(commands.begin() + (clippedFirst ? 1 : 0), commands.end(), written);
}

const SurfaceTarget& SurfaceRasteriser::target() {
    if (!targetTaken_) {
        target_ = surfaceTarget(renderer_, surface_);
        targetTaken_ = true;
    } else {
        SDL_RenderFlush(renderer_);  // what SDL was handed since lands first
    }
    return target_;
}

void SurfaceRasteriser::setClip(const std::optional<SDL_Rect>& area) {
    // Geometry still waiting in the batch belongs under the old clip, so it goes out before the
    // clip changes.
    batch_.flush();
    SDL_RenderSetClipRect(renderer_, area ? &*area : nullptr);
    targetTaken_ = false;
}

// `needed` narrows the banded route only; drawInOrder is not given it.
void SurfaceRasteriser::draw(const DrawList& list, TargetRows needed) {
    setClip(std::nullopt);
    const std::vector<DrawCommand>& commands = covers_.apply(list, surface_->w, surface_->h);
    if (inBands(commands)) {
        const bool clipped = !commands.empty() && commands.front().kind == DrawCommand::Kind::Clip;
        if (clipped) {
            setClip(list.clipOf(commands.front()));
        }
        // The leading clip stays in the list handed on but writes nothing itself: ten commands
        // with a clip count as nine.
        batch_.written(static_cast<long long>(commands.size()) - (clipped ? 1 : 0));
        // A copy, so narrowing its rows leaves the kept target_ as it was.
        SurfaceTarget rows = target();
        rows.firstRow = needed.first;
        rows.endRow = needed.end;
        bands_.draw(rows, commands);
    } else {
        drawInOrder(list, commands);
    }
    setClip(std::nullopt);
}

void SurfaceRasteriser::endFills() {
    if (fills_.empty()) {
        return;
    }
    const int count = static_cast<int>(fills_.size());
    if (fillColor_.a == 255) {
        fillOpaqueRects(target(), fills_.data(), count, fillColor_);
    } else {
        blendFillRects(target(), fills_.data(), count, fillColor_);
    }
    // One write per run, however many rectangles it held.
    batch_.written(1);
    fills_.clear();
}

namespace {

// `part` of the pixels blitted with its upper-left pixel at `at`.
void blitPart(const SurfaceTarget& into, SDL_Surface* pixels, const SDL_Rect& part, SDL_Point at) {
    // SDL_LowerBlit leaves the cutting to its caller: the target to the drawable area, the
    // source with it.
    const SDL_Rect placed{at.x + part.x, at.y + part.y, part.w, part.h};
    SDL_Rect cut;
    if (SDL_IntersectRect(&placed, &into.area, &cut) != SDL_TRUE) {
        return;
    }
    // What the cut took off the left or top is skipped in the source too: a part at x 0 placed at
    // -3 and cut to 0 starts at source column 3.
    SDL_Rect source{part.x + cut.x - placed.x, part.y + cut.y - placed.y, cut.w, cut.h};
    SDL_LowerBlit(pixels, &source, into.surface, &cut);
}

}  // namespace

void SurfaceRasteriser::blit(const SurfaceTarget& into, const DrawCommand& command) {
    SDL_Surface* pixels = command.surface;
    const SDL_Color tint = command.color;
    // SDL stores the tint on the surface itself, so it is set before each blit; otherwise the
    // previous command's would still apply.
    SDL_SetSurfaceColorMod(pixels, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(pixels, tint.a);
    const SDL_Point at{static_cast<int>(command.target.x) + into.corner.x,
                       static_cast<int>(command.target.y) + into.corner.y};
    const BlitParts* parts = command.parts;
    // Under a translucent tint the solid parts would have to blend as well, so the whole surface
    // goes through SDL.
    if (parts == nullptr || tint.a != 255) {
        blitPart(into, pixels, {0, 0, pixels->w, pixels->h}, at);
        return;
    }
    for (const SDL_Rect& edge : parts->edge) {
        blitPart(into, pixels, edge, at);
    }
    // SDL's blit writes opaque white tinted by an opaque colour as that colour.
    for (const SDL_Rect& solid : parts->solid) {
        const SDL_Rect placed{at.x + solid.x, at.y + solid.y, solid.w, solid.h};
        SDL_Rect cut;
        if (SDL_IntersectRect(&placed, &into.area, &cut) == SDL_TRUE) {
            fillPlaced(into, cut, tint, false);
        }
    }
}

void SurfaceRasteriser::drawInOrder(const DrawList& list,
                                    const std::vector<DrawCommand>& commands) {
    for (const DrawCommand& command : commands) {
        if (command.kind == DrawCommand::Kind::Fill) {
            const SDL_Color color = command.color;
            // fillColor_ holds one colour for the whole run, so a change of colour ends it.
            if (!fills_.empty() && (color.r != fillColor_.r || color.g != fillColor_.g ||
                                    color.b != fillColor_.b || color.a != fillColor_.a)) {
                endFills();
            }
            if (fills_.empty()) {
                batch_.flush();
                fillColor_ = color;
            }
            fills_.push_back(command.target);
            continue;
        }
        // The gathered fills come earlier in the list, so they are written before this command,
        // and before a new clip could cut them.
        endFills();
        if (command.kind == DrawCommand::Kind::Clip) {
            setClip(list.clipOf(command));
        } else if (command.kind == DrawCommand::Kind::Blit) {
            batch_.flush();
            blit(target(), command);
            batch_.written(1);
        } else if (written(command)) {
            batch_.flush();
            const SurfaceImage& image = command.image;
            copyImage(target(), image, wholeTexels(command.source, image.width, image.height),
                      command.target, command.color, command.blend);
            batch_.written(1);
        } else {
            drawBySdl(batch_, list, command);
        }
    }
    endFills();
}

}  // namespace platform
