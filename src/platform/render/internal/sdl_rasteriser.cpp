/*
 * Replays a draw list through SDL's renderer, one command at a time in list order. Shapes go into
 * the batch, while a clip change goes straight to the renderer, so the batch is flushed around
 * each change to keep the two in step.
 */
#include "platform/render/internal/sdl_rasteriser.hpp"

namespace platform {

void drawBySdl(GeometryBatch& batch, const DrawList& list, const DrawCommand& command) {
    switch (command.kind) {
        case DrawCommand::Kind::Fill:
            batch.rect(nullptr, command.target, {}, command.color, command.blend);
            break;
        case DrawCommand::Kind::Copy:
        case DrawCommand::Kind::Blit:
            batch.rect(command.texture, command.target, command.source, command.color,
                       command.blend);
            break;
        case DrawCommand::Kind::Triangles:
            batch.triangles(command.texture, list.vertices(command),
                            static_cast<int>(command.count));
            break;
        // Clips are renderer state, which SdlRasteriser::draw sets itself.
        case DrawCommand::Kind::Clip:
            break;
    }
}

void SdlRasteriser::draw(const DrawList& list, TargetRows /*needed*/) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawCommand& command : list.commands()) {
        if (command.kind == DrawCommand::Kind::Clip) {
            // Shapes already batched belong under the old clip, so they go out before it changes.
            batch_.flush();
            const auto& area = list.clipOf(command);
            SDL_RenderSetClipRect(renderer_, area ? &*area : nullptr);
        } else {
            drawBySdl(batch_, list, command);
        }
    }
    batch_.flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace platform
