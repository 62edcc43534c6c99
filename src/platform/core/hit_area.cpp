#include "platform/core/hit_area.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"

namespace platform {

namespace {

struct Shape {
    Vec2 center;
    Vec2 size;
};

// Every shape given to an area, kept once for the whole program by its bits (so a size that
// is not a number is kept too). The game gives none, so the list stays one entry long; the
// unit square is read without the lock.
class Shapes {
public:
    Shape of(std::uint32_t number) {
        if (number == 0) {
            return kUnitSquare;
        }
        const std::lock_guard<std::mutex> held(lock_);
        return byNumber_[number];
    }
    std::uint32_t numberOf(Shape shape) {
        const std::lock_guard<std::mutex> held(lock_);
        const auto [at, made] =
            numbers_.try_emplace(bitsOf(shape), static_cast<std::uint32_t>(byNumber_.size()));
        if (made) {
            byNumber_.push_back(shape);
        }
        return at->second;
    }

private:
    using Bits = std::array<std::uint32_t, 4>;
    static constexpr Shape kUnitSquare{{0, 0}, {1, 1}};
    static Bits bitsOf(Shape shape) {
        static_assert(sizeof(Bits) == sizeof(Shape));
        Bits bits;
        std::memcpy(bits.data(), &shape, sizeof bits);
        return bits;
    }
    std::mutex lock_;
    std::vector<Shape> byNumber_{kUnitSquare};
    std::map<Bits, std::uint32_t> numbers_{{bitsOf(kUnitSquare), 0}};
};

Shapes& shapes() {
    static Shapes* const all = new Shapes();  // never destroyed: areas may outlive statics
    return *all;
}

}  // namespace

Vec2 HitArea::center() const {
    return shapes().of(shape_).center;
}

Vec2 HitArea::size() const {
    return shapes().of(shape_).size;
}

void HitArea::setCenter(Vec2 center) {
    setShape(center, size());
}

void HitArea::setSize(Vec2 size) {
    setShape(center(), size);
}

void HitArea::setShape(Vec2 center, Vec2 size) {
    shape_ = shapes().numberOf({center, size});
    if (gridPlace_.index != ListPlace::kNone) {
        sceneObject().engine().hitAreaGrid().moved(gridPlace_);
    }
}

HitArea::WorldRect HitArea::worldRect() const {
    const SceneObject& object = sceneObject();
    const Vec3 scale = object.lossyScale();
    const Vec3 origin = object.position();
    const Shape shape = shapes().of(shape_);
    return {{origin.x + shape.center.x * scale.x, origin.y + shape.center.y * scale.y},
            {std::fabs(shape.size.x * scale.x) / 2, std::fabs(shape.size.y * scale.y) / 2}};
}

bool HitArea::contains(Vec2 world) const {
    const WorldRect rect = worldRect();
    return std::fabs(world.x - rect.center.x) <= rect.half.x &&
           std::fabs(world.y - rect.center.y) <= rect.half.y;
}

Ref<HitArea> HitArea::topmostUnderPointer(const Engine& engine) {
    if (engine.hitAreas().empty()) {
        return nullptr;
    }
    Ref<Camera> camera = Camera::main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 world = camera->screenToWorld(engine.input().pointerPosition());
    return topmostAt(engine, {world.x, world.y});
}

Ref<HitArea> HitArea::topmostAt(const Engine& engine, Vec2 point) {
    // Those under the point, then in the engine's list order: the nearest wins, and of equals
    // the first listed, whichever way the grid found them.
    std::vector<HitArea*> under;
    engine.hitAreaGrid().forEachNear(point, [&](HitArea& area) {
        if (area.contains(point)) {
            under.push_back(&area);
        }
    });
    std::sort(under.begin(), under.end(), [](const HitArea* a, const HitArea* b) {
        return a->listed_.index < b->listed_.index;
    });
    under.erase(std::unique(under.begin(), under.end()), under.end());
    Ref<HitArea> best;
    float bestZ = 0;
    for (HitArea* area : under) {
        const float z = area->sceneObject().position().z;
        if (!best || z < bestZ) {
            best = Ref<HitArea>(area->object(), area);
            bestZ = z;
        }
    }
    return best;
}

void HitArea::onEnable() {
    Engine& engine = sceneObject().engine();
    engine.hitAreas().add(*this);
    engine.hitAreaGrid().add(*this, gridPlace_);
}

void HitArea::onDisable() {
    Engine& engine = sceneObject().engine();
    engine.hitAreas().remove(*this);
    engine.hitAreaGrid().remove(gridPlace_);
}

}  // namespace platform
