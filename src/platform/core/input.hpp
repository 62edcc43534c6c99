#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/vec.hpp"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;       // screen pixels, origin at the lower-left corner
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    // One of the two fingers that a zoom asked for without touches (the wheel, a trackpad's
    // pinch, the zoom keys) puts down: the ratio of their distances is the zoom asked for.
    bool zoomRequest = false;
};

// Keys beyond the system back key that the game asks about.
enum class Key { Home };

// What a backend gathered for the next frame, in the order it happened.
struct InputEvents {
    enum class TouchKind { Down, Move, Up };
    struct TouchEvent {
        TouchKind kind;
        int id;
        Vec2 position;
        bool zoomRequest = false;  // a finger of a zoom asked for without touches
    };
    std::vector<TouchEvent> touches;
    bool pointerMoved = false;  // set with pointer: the pointer moved without a touch
    Vec2 pointer;
    int backKey = 0;           // +1 pressed, -1 released, 0 unchanged
    std::vector<bool> pauses;  // app notifications: true paused, false resumed
    float wheel = 0;           // steps at the pointer, positive away from the player
    float zoom = 1;            // zoom asked for without touches (trackpad, keys): > 1 is in
    std::vector<Key> keys;     // keys pressed
    std::vector<std::string> droppedFiles;  // files dropped on the window, as paths
};

// The input state of the current frame. The primary pointer is the touch that began while no
// other touch was down; the pointer position follows it.
class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(std::size_t index) const;  // throws IndexOutOfRangeError
    const std::vector<Touch>& touches() const { return touches_; }

    Vec3 pointerPosition() const { return {pointer_.x, pointer_.y, 0}; }
    // Where the primary pointer last went down, so a drag can start from the press rather than
    // from where it first moved far enough to count as a drag.
    Vec3 primaryPressPosition() const { return {pressedAt_.x, pressedAt_.y, 0}; }
    bool primaryPressedThisFrame() const { return primaryPressed_; }
    bool primaryReleasedThisFrame() const { return primaryReleased_; }
    bool primaryHeld() const { return primaryId_ >= 0; }
    bool backKeyHeld() const { return backHeld_; }
    float wheel() const { return wheel_; }
    bool keyPressedThisFrame(Key key) const;
    // The files dropped on the window this frame, in the order they came.
    const std::vector<std::string>& droppedFiles() const { return droppedFiles_; }

    // Moves to the next frame's state: ended touches leave, events apply in order.
    void advance(const InputEvents& events);

private:
    Touch* find(int id);

    std::vector<Touch> touches_;
    // Index in touches_ of every touch still down, by id: a frame may carry any number of
    // fingers, and each event finds its own in constant time.
    std::unordered_map<int, std::size_t> down_;
    Vec2 pointer_;
    Vec2 pressedAt_;
    int primaryId_ = -1;
    bool primaryPressed_ = false;
    bool primaryReleased_ = false;
    bool backHeld_ = false;
    float wheel_ = 0;
    std::vector<Key> keys_;
    std::vector<std::string> droppedFiles_;
};

}  // namespace platform
