/*
 * Keeps an object's place in the tree, its scale and its components, and tells the engine what
 * changed. World values are not stored but worked out through the parents at each call. Rare data
 * (child lists, scales other than one, some lists of added components) sits in engine tables under
 * the object's slot, and flags here say whether an entry exists, so flag and entry must change
 * together.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"

namespace platform {

SceneObject::~SceneObject() {
    // First to last, the copied ones first, as they were added.
    components_.destroyCopied(firstCopied());
    // Asking for the room may go to the engine's table, so it is done only when something was
    // added. The entry is erased after the components, since it holds their list.
    if (components_.addedCount() != 0) {
        components_.destroyAdded(addedListRoom());
        if (!addedListBefore_) {
            engine().addedLists_.erase(self_.slot());
        }
    }
    if (scaled_) {
        engine().localScales_.erase(self_.slot());
    }
}

std::size_t SceneObject::blockBytes() const {
    std::size_t bytes = (addedListBefore_ ? kAddedListRoom : 0) + kObjectBlockHead;
    Component* copied = firstCopied();
    for (std::size_t i = 0; i < components_.copiedCount(); ++i) {
        bytes += copied->copyBytes();
        copied = ComponentList::nextCopied(copied);
    }
    return bytes;
}

void SceneObject::operator delete(SceneObject* object, std::destroying_delete_t) noexcept {
    // The size is summed from the copied components themselves, so it must be taken before the
    // destructor runs. This form of delete also leaves calling the destructor to us.
    const std::size_t bytes = object->blockBytes();
    char* block = reinterpret_cast<char*>(object) - (object->addedListBefore_ ? kAddedListRoom : 0);
    object->~SceneObject();
    giveBlock(block, bytes);
}

OwnedComponent*& SceneObject::addedListInEngine() {
    return engine().addedLists_[self_.slot()];
}

void SceneObject::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    // Taken before the flag changes, so the engine is given the old state in the hierarchy, which
    // also depends on the parents.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    engine().notifyActiveChanged(*this, wasActive);
}

void SceneObject::setParent(ObjectRef parent, bool keepWorldPosition) {
    // Walks from the new parent to its root before anything is changed, so a refused move leaves
    // the tree as it was. No parent ends the loop at once.
    for (const SceneObject* above = parent.get(); above != nullptr; above = above->parent_) {
        if (above == this) {
            throw HierarchyCycleError("'" + name() + "' cannot be parented to '" + parent->name() +
                                      "', which is itself or one of its descendants");
        }
    }
    // World values must be read while the old parent is still linked, as they are computed through
    // it.
    const Vec3 worldPosition = keepWorldPosition ? position() : Vec3{};
    const Vec3 worldScale = keepWorldPosition ? lossyScale() : Vec3{};
    const bool wasActive = activeInHierarchy();
    // The stamp climbs the parent links, so it is needed once before relinking and once after, to
    // reach both branches.
    noteChange();  // the old parents

    if (SceneObject* old = parent_) {
        auto& siblings = old->ownChildren();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self_), siblings.end());
    }
    SceneObject* target = parent.get();
    parent_ = target;
    if (target != nullptr) {
        target->ownChildren().push_back(self_);
    }
    noteChange();  // the new ones
    engine().hitAreaGrid().objectMoved(*this);
    if (keepWorldPosition) {
        const Vec3 parentScale = target != nullptr ? target->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scaled 4 keeps a local scale of 0.5.
        keepScale(divided(worldScale, parentScale));
        setPosition(worldPosition);
    }
    if (wasActive != activeInHierarchy()) {
        engine().notifyActiveChanged(*this, wasActive);
    }
}

ObjectRef SceneObject::child(std::size_t index) const {
    if (index >= childCount()) {
        throw IndexOutOfRangeError("child index " + std::to_string(index) + " of '" + name() +
                                   "', which has " + std::to_string(childCount()) + " children");
    }
    return children()[index];
}

const std::vector<ObjectRef>& SceneObject::listedChildren() const {
    // The entry is not checked for: this is reached only with hasChildren_ set, which ownChildren
    // does as it makes the entry.
    return engine().childLists_.find(self_.slot())->second;
}

std::vector<ObjectRef>& SceneObject::ownChildren() {
    hasChildren_ = true;
    return engine().childLists_[self_.slot()];
}

Vec3 SceneObject::position() const {
    const SceneObject* parent = parent_;
    if (parent == nullptr) {
        return localPosition_;
    }
    // Recurses to the root: a local x of 3 under a parent at 10 with scale 2 gives 10 + 2 * 3 =
    // 16.
    return parent->position() + scaled(parent->lossyScale(), localPosition_);
}

void SceneObject::noteChange(bool structural) {
    engine().noteChange(structural);
    // Read after the engine has moved its count, so the whole chain gets the new number.
    const std::uint64_t now = engine().changeCount();
    for (SceneObject* at = this; at != nullptr; at = at->parent_) {
        at->subtreeChangedAt_ = now;
    }
}

void SceneObject::setLocalPosition(Vec3 position) {
    if (position != localPosition_) {
        localPosition_ = position;
        noteChange(false);
        engine().hitAreaGrid().objectMoved(*this);
    }
}

Vec3 SceneObject::localScale() const {
    return scaled_ ? engine().localScales_.find(self_.slot())->second : Vec3{1, 1, 1};
}

void SceneObject::keepScale(Vec3 scale) {
    // A scale of one has no entry, so going back to it erases the old one and clears the flag.
    if (scale == Vec3{1, 1, 1}) {
        if (scaled_) {
            engine().localScales_.erase(self_.slot());
            scaled_ = false;
        }
        return;
    }
    engine().localScales_[self_.slot()] = scale;
    scaled_ = true;
}

void SceneObject::setLocalScale(Vec3 scale) {
    if (scale != localScale()) {
        keepScale(scale);
        noteChange(false);
        engine().hitAreaGrid().objectMoved(*this);
    }
}

void SceneObject::setPosition(Vec3 world) {
    const SceneObject* parent = parent_;
    // The inverse of position(): world x 16 under a parent at 10 with scale 2 gives 3. An axis the
    // parent scales to zero gives 0.
    setLocalPosition(parent == nullptr ? world
                                       : divided(world - parent->position(), parent->lossyScale()));
}

Vec3 SceneObject::lossyScale() const {
    const SceneObject* parent = parent_;
    return parent == nullptr ? localScale() : scaled(parent->lossyScale(), localScale());
}

void SceneObject::attach(OwnedComponent component) {
    component->ownedByAdding(*this);
    // Read before the move below gives the component away.
    const bool perFrame = component->perFrame_;
    components_.add(addedListRoom(), std::move(component));
    if (perFrame) {
        // The newcomer is the last in the list: with three components now, its index is 2.
        engine().listPerFrame(*this, components_.size() - 1);
    }
    noteChange();
    if (!isTemplate() && activeInHierarchy()) {
        engine().awaken(*this);
    }
}

Name SceneObject::untagged() {
    // Made once, because making a Name takes the lock on the list of names.
    static const Name untagged("Untagged");
    return untagged;
}

void SceneObject::throwMissingComponent(const char* type) {
    throw MissingReferenceError("no component of type " + demangle(type) + " on the object");
}

}  // namespace platform
