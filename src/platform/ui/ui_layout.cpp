#include "platform/ui/ui_layout.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"

namespace platform {

namespace {

// The engine's UI: its canvases and the last layout.
struct UiLayoutState {
    EnabledList<Canvas> canvases;
    std::vector<UiElement> elements;
    bool made = false;
    std::uint64_t madeAt = 0;  // the engine's change count after the last pass
    UiLayoutStats stats;
};

UiLayoutState& stateOf(const Engine& engine) {
    return engine.layerState<UiLayoutState>();
}

// Where an object stands on the screen and the frame its children are laid out in.
struct Placed {
    Vec3 position;
    Vec3 scale;
    LayoutRect::Frame frame;
};

Rect unite(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// Edges touching count as meeting: an element is skipped only when it is surely out of view.
bool meets(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

}  // namespace

// One walk from the canvases down. Culling passes skip what scroll views hide; the full pass
// (for automation) visits everything and lists nothing.
class UiLayoutPass {
public:
    UiLayoutPass(const Engine& engine, std::vector<UiElement>* out)
        : out_(out), canvasSize_(Canvas::sizeFor(engine.screenWidth(), engine.screenHeight())) {}

    void run(const std::vector<Canvas*>& canvases) {
        for (Canvas* canvas : canvases) {
            canvas->placeOnScreen();
        }
        for (Canvas* canvas : canvases) {
            SceneObject& object = canvas->sceneObject();
            const Ref<LayoutRect> rect = object.getComponent<LayoutRect>();
            const Placed placed{object.position(), object.lossyScale(), frameOf(object, rect, {})};
            visit(object, placed, screenOf(placed, rect), std::nullopt);
        }
    }
    int placed() const { return placedCount_; }

private:
    LayoutRect::Frame frameOf(const SceneObject& object, const Ref<LayoutRect>& rect,
                              const LayoutRect::Frame& parent) const {
        if (object.getComponent<Canvas>()) {
            return {canvasSize_, {0.5f, 0.5f}};
        }
        if (rect) {
            return {rect->sizeIn(parent.size), rect->pivot};
        }
        return {};
    }

    static Rect screenOf(const Placed& placed, const Ref<LayoutRect>& rect) {
        if (!rect) {
            return {placed.position.x, placed.position.y, 0, 0};
        }
        const Vec2 extent = placed.frame.size;
        return screenRectAt(
            placed.position, placed.scale,
            {-rect->pivot.x * extent.x, -rect->pivot.y * extent.y, extent.x, extent.y});
    }

    // Lists the object, lays out and visits its children; returns the screen area it and
    // everything visited below it cover.
    Rect visit(SceneObject& object, const Placed& placed, const Rect& screen,
               std::optional<Rect> clip) {
        if (out_ != nullptr) {
            out_->push_back({&object, screen, clip});
        }
        Rect covered = screen;
        if (object.getComponent<ScrollView>()) {
            clip = clip ? intersect(*clip, screen) : screen;
        }
        for (const ObjectRef& child : object.children()) {
            SceneObject* target = child.get();
            if (target == nullptr || !target->activeSelf()) {
                continue;
            }
            const Ref<LayoutRect> rect = target->getComponent<LayoutRect>();
            if (rect) {
                rect->applyLayout(placed.frame);
                ++placedCount_;
            }
            const Placed at{placed.position + scaled(placed.scale, target->localPosition()),
                            scaled(placed.scale, target->localScale()),
                            frameOf(*target, rect, placed.frame)};
            const Rect area = screenOf(at, rect);
            if (out_ != nullptr && clip && rect && hidden(*rect, at, area, *clip)) {
                continue;
            }
            const Rect reached = visit(*target, at, area, clip);
            if (rect) {
                rememberReach(*rect, at, reached);
            }
            covered = unite(covered, reached);
        }
        return covered;
    }

    // Hidden when the element is out of view and so was everything below it at its last
    // layout, and neither the branch nor the element's size has changed since.
    static bool hidden(const LayoutRect& rect, const Placed& at, const Rect& area,
                       const Rect& clip) {
        const LayoutRect::Reach& known = rect.reach_;
        if (!known.known || known.at != rect.sceneObject().subtreeChangedAt() ||
            known.size != at.frame.size) {
            return false;
        }
        const Rect& reach = rect.reach_.area;
        const Rect last = screenRectAt(at.position, at.scale, reach);
        return !meets(area, clip) && !meets(last, clip);
    }

    static void rememberReach(LayoutRect& rect, const Placed& at, const Rect& reached) {
        if (at.scale.x == 0 || at.scale.y == 0) {
            rect.reach_.known = false;
            return;
        }
        rect.reach_.known = true;
        rect.reach_.at = rect.sceneObject().subtreeChangedAt();
        rect.reach_.size = at.frame.size;
        rect.reach_.area = {(reached.x - at.position.x) / at.scale.x,
                            (reached.y - at.position.y) / at.scale.y, reached.width / at.scale.x,
                            reached.height / at.scale.y};
    }

    std::vector<UiElement>* out_;
    Vec2 canvasSize_;
    int placedCount_ = 0;
};

namespace {

// Active canvases in drawing order: by sorting order, then in the engine's object order.
std::vector<Canvas*> orderedCanvases(const UiLayoutState& state) {
    std::vector<Canvas*> canvases;
    state.canvases.forEach([&](Canvas& canvas) { canvases.push_back(&canvas); });
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->object().slot() < b->object().slot();
    });
    return canvases;
}

}  // namespace

const std::vector<UiElement>& layOutUi(const Engine& engine) {
    UiLayoutState& state = stateOf(engine);
    state.elements.clear();
    UiLayoutPass pass(engine, &state.elements);
    pass.run(orderedCanvases(state));
    state.made = true;
    state.madeAt = engine.changeCount();
    ++state.stats.passes;
    state.stats.placed = pass.placed();
    state.stats.elements = static_cast<int>(state.elements.size());
    return state.elements;
}

const std::vector<UiElement>& currentUiLayout(const Engine& engine) {
    const UiLayoutState& state = stateOf(engine);
    if (state.made && state.madeAt == engine.changeCount()) {
        return state.elements;
    }
    return layOutUi(engine);
}

void layOutEveryUiElement(const Engine& engine) {
    UiLayoutPass(engine, nullptr).run(orderedCanvases(stateOf(engine)));
}

UiLayoutStats uiLayoutStats(const Engine& engine) {
    return stateOf(engine).stats;
}

void listCanvas(Canvas& canvas) {
    stateOf(canvas.sceneObject().engine()).canvases.add(canvas);
}

void unlistCanvas(Canvas& canvas) {
    stateOf(canvas.sceneObject().engine()).canvases.remove(canvas);
}

}  // namespace platform
