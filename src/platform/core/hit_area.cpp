#include "platform/core/hit_area.hpp"

#include <cmath>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"

namespace platform {

bool HitArea::contains(Vec2 world) const {
    const SceneObject& object = sceneObject();
    const Vec3 scale = object.lossyScale();
    const Vec3 origin = object.position();
    const float cx = origin.x + center.x * scale.x;
    const float cy = origin.y + center.y * scale.y;
    const float halfWidth = std::fabs(size.x * scale.x) / 2;
    const float halfHeight = std::fabs(size.y * scale.y) / 2;
    return std::fabs(world.x - cx) <= halfWidth && std::fabs(world.y - cy) <= halfHeight;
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
    Ref<HitArea> best;
    float bestZ = 0;
    engine.hitAreas().forEach([&](HitArea& area) {
        if (!area.contains({world.x, world.y})) {
            return;
        }
        const float z = area.sceneObject().position().z;
        if (!best || z < bestZ) {
            best = Ref<HitArea>(area.object(), &area);
            bestZ = z;
        }
    });
    return best;
}

void HitArea::onEnable() {
    sceneObject().engine().hitAreas().add(*this, listed_);
}

void HitArea::onDisable() {
    sceneObject().engine().hitAreas().remove(listed_);
}

}  // namespace platform
