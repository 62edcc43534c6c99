#include "platform/backend/headless/headless_backend.hpp"

#include <iostream>

#include "platform/backend/headless/script_lines.hpp"
#include "platform/render/frame_renderer.hpp"

namespace platform {

namespace {

// What a headless run owns: the renderer and the script, made in that order, so a missing
// asset is named before the script is opened (a pipe's opening waits for its writer).
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(Engine& engine, const HeadlessOptions& options)
        : renderer_(FrameRenderer::offscreen(engine, options.assetsFolder)),
          script_(ScriptLines::open(options.script)),
          runner_(engine, *renderer_, script_, options.gameState, options.frameSeconds, std::cerr,
                  options.importFile) {}

    std::optional<BackendFrame> nextFrame() override { return runner_.nextFrame(); }
    void present() override { runner_.present(); }
    int exitCode() const override { return runner_.exitCode(); }

private:
    std::unique_ptr<FrameRenderer> renderer_;
    ScriptLines script_;
    ScriptRunner runner_;
};

}  // namespace

std::unique_ptr<Backend> openHeadless(Engine& engine, const HeadlessOptions& options) {
    return std::make_unique<HeadlessBackend>(engine, options);
}

}  // namespace platform
