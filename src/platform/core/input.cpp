/*
 * Turns a batch of gathered events into the state of one frame. Advancing first drops the touches
 * that ended in the previous frame and resets the rest, then replays the events in order, and last
 * takes over the pointer, back key, wheel, keys and files. While events are replayed touches_ only
 * grows, so the indices in down_ stay valid; a lifted touch leaves down_ at once but stays in
 * touches_ as Ended for this frame.
 */
#include "platform/core/input.hpp"

#include <algorithm>
#include <string>

#include "platform/core/errors.hpp"

namespace platform {

const Touch& Input::touch(std::size_t index) const {
    if (index >= touches_.size()) {
        throw IndexOutOfRangeError("touch " + std::to_string(index) + " of " +
                                   std::to_string(touches_.size()));
    }
    return touches_[index];
}

Touch* Input::find(int id) {
    const auto found = down_.find(id);
    return found == down_.end() ? nullptr : &touches_[found->second];
}

void Input::advance(const InputEvents& events) {
    // Erasing shifts the remaining touches, so the index table has to be rebuilt afterwards.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // After a frame of very many fingers, a fresh table spares every later frame clearing the
    // large one.
    if (down_.bucket_count() > 4 * touches_.size() + 64) {
        down_ = std::unordered_map<int, std::size_t>();
    } else {
        down_.clear();
    }
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {};
        down_.emplace(touches_[i].id, i);
    }
    primaryPressed_ = false;
    primaryReleased_ = false;

    for (const auto& event : events.touches) {
        Touch* touch = find(event.id);
        switch (event.kind) {
            case InputEvents::TouchKind::Down:
                if (touch == nullptr) {
                    // Must be asked before the emplace below fills the table. A touch already
                    // lifted in this batch does not count as down.
                    const bool first = down_.empty();
                    down_.emplace(event.id, touches_.size());
                    touches_.push_back(
                        {event.id, event.position, {}, TouchPhase::Began, event.zoomRequest});
                    if (first) {
                        primaryId_ = event.id;
                        primaryPressed_ = true;
                        pressedAt_ = event.position;
                    }
                    break;
                }
                [[fallthrough]];  // a second down of a held touch is a move
            case InputEvents::TouchKind::Move:
                if (touch != nullptr) {
                    // Several moves in one frame add up: from x = 10 to 11 to 13 gives a delta of
                    // 3. A touch that began this frame stays Began.
                    touch->deltaPosition =
                        touch->deltaPosition + (event.position - touch->position);
                    touch->position = event.position;
                    if (touch->phase == TouchPhase::Stationary) {
                        touch->phase = TouchPhase::Moved;
                    }
                }
                break;
            case InputEvents::TouchKind::Up:
                if (touch != nullptr) {
                    touch->phase = TouchPhase::Ended;
                    down_.erase(event.id);
                    if (touch->id == primaryId_) {
                        primaryId_ = -1;
                        primaryReleased_ = true;
                        // The primary id is already cleared, so the check after the switch no
                        // longer matches; the pointer rests at the touch's last position, not the
                        // up event's.
                        pointer_ = touch->position;
                    }
                }
                break;
        }
        if (event.id == primaryId_) {
            pointer_ = event.position;
        }
    }
    // Applied after the touches, so a pointer moved without a touch wins over them.
    if (events.pointerMoved) {
        pointer_ = events.pointer;
    }
    if (events.backKey != 0) {
        backHeld_ = events.backKey > 0;
    }
    wheel_ = events.wheel;
    keys_ = events.keys;
    droppedFiles_ = events.droppedFiles;
}

bool Input::keyPressedThisFrame(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

}  // namespace platform
