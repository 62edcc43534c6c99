#include "platform/core/hit_area.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"

namespace platform {

void HitArea::setCenter(Vec2 center) {
    center_ = center;
    changed();
}

void HitArea::setSize(Vec2 size) {
    size_ = size;
    changed();
}

void HitArea::changed() {
    if (gridPlace_.index != ListPlace::kNone) {
        sceneObject().engine().hitAreaGrid().moved(gridPlace_);
    }
}

HitArea::WorldRect HitArea::worldRect() const {
    const SceneObject& object = sceneObject();
    const Vec3 scale = object.lossyScale();
    const Vec3 origin = object.position();
    return {{origin.x + center_.x * scale.x, origin.y + center_.y * scale.y},
            {std::fabs(size_.x * scale.x) / 2, std::fabs(size_.y * scale.y) / 2}};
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
    engine.hitAreas().add(*this, listed_);
    engine.hitAreaGrid().add(*this, gridPlace_);
}

void HitArea::onDisable() {
    Engine& engine = sceneObject().engine();
    engine.hitAreas().remove(listed_);
    engine.hitAreaGrid().remove(gridPlace_);
}

}  // namespace platform
