/*
 * Turns SDL's events, one at a time, into the engine's input for a frame. translate sorts each
 * event and adds to the InputEvents it is given, so several events of one frame build up in the
 * same value. What must outlast a frame stays in the translator: the screen's sizes, the mouse,
 * the fingers' ids, the trackpad's fingers and the reasons to pause. Positions are worked out with
 * the sizes setScreen was last given, so it has to be called again when the window changes, before
 * later events are translated.
 */
#include "platform/backend/sdl/sdl_input.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/zoom_gestures.hpp"

namespace platform {

void SdlInputTranslator::setScreen(int windowWidth, int windowHeight, int pixelWidth,
                                   int pixelHeight) {
    // Sizes below 1 are raised to 1, since toScreen divides by the window's size.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

// Goes from window units, with y down from the top, to pixels with y up from the bottom. In a 540
// x 960 window of 1080 x 1920 pixels the scale is 2, so (100, 200) becomes (200, 1520).
Vec2 SdlInputTranslator::toScreen(float windowX, float windowY) const {
    const float scaleX = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float scaleY = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {windowX * scaleX, static_cast<float>(pixelHeight_) - windowY * scaleY};
}

// Gives an SDL finger a small number when it is first seen and the same one until translate
// forgets it on release. The counter only goes up, so a finger that comes back gets a new number.
int SdlInputTranslator::fingerId(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        return found->second;
    }
    const int id = nextFinger_++;
    fingers_.emplace(finger, id);
    return id;
}

// Trackpad fingers make no touches; they are followed only to find a pinch, and only while exactly
// two are down. With the other finger at (0.2, 0.5), a move from (0.4, 0.5) to (0.5, 0.5) takes
// the distance from 0.2 to 0.3 and multiplies the zoom by 1.5.
void SdlInputTranslator::followTrackpad(Uint32 type, const SDL_TouchFingerEvent& finger,
                                        InputEvents& into) {
    if (type == SDL_FINGERUP) {
        padFingers_.erase(finger.fingerId);
        return;
    }
    const Vec2 at{finger.x, finger.y};
    if (type == SDL_FINGERMOTION && padFingers_.size() == 2 &&
        padFingers_.contains(finger.fingerId)) {
        // The other finger stays where it was last seen; the pinch is the ratio of the
        // distances, so the pad's own units (a fraction of its width and height) drop out.
        const Vec2 other = padFingers_.begin()->first == finger.fingerId
                               ? std::next(padFingers_.begin())->second
                               : padFingers_.begin()->second;
        const Vec2 before = padFingers_[finger.fingerId];
        const float was = std::hypot(before.x - other.x, before.y - other.y);
        const float now = std::hypot(at.x - other.x, at.y - other.y);
        // A zero before would divide by zero, and a zero now would make the frame's zoom 0, which
        // no later factor could bring back.
        if (was > 0 && now > 0) {
            into.zoom *= now / was;
        }
    }
    // Stored last, because the ratio needs the old position. It is stored whatever the number of
    // fingers, so when a third one lifts the two left are already up to date.
    padFingers_[finger.fingerId] = at;
}

void SdlInputTranslator::translateKey(const SDL_KeyboardEvent& key, bool down, InputEvents& into) {
    // A held key counts once, so holding plus or minus does not keep zooming.
    if (key.repeat != 0) {
        return;
    }
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // The back key reports both press and release; the other keys here act on the press
            // alone.
            into.backKey = down ? 1 : -1;
            break;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            if (down) {
                into.keys.push_back(Key::Home);
            }
            break;
        case SDLK_PLUS:
        // Plus is often Shift with the equals key, so the bare key zooms in too.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            if (down) {
                into.zoom *= ZoomGestures::kZoomPerKey;
            }
            break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            if (down) {
                into.zoom /= ZoomGestures::kZoomPerKey;
            }
            break;
        default:
            break;
    }
}

void SdlInputTranslator::translate(const SDL_Event& event, InputEvents& into) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL marks with this id the mouse events it makes up from touches; the fingers' own
            // events already bring those.
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            pointer_ =
                toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // While the button is held the mouse is a finger and drags; otherwise it only hovers,
            // as a pointer.
            if (mouseAsTouch_ && mouseDown_) {
                into.touches.push_back({InputEvents::TouchKind::Move, kMouseFinger, pointer_});
            } else {
                into.pointerMoved = true;
                into.pointer = pointer_;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            pointer_ =
                toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (!mouseAsTouch_) {
                into.pointerMoved = true;
                into.pointer = pointer_;
            } else if (down != mouseDown_) {
                into.touches.push_back(
                    {down ? InputEvents::TouchKind::Down : InputEvents::TouchKind::Up, kMouseFinger,
                     pointer_});
            }
            mouseDown_ = down;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            float steps = event.wheel.preciseY;
            // A flipped wheel reports its steps with the sign reversed, so 1.5 is turned back to
            // -1.5.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            into.wheel += steps;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch screen's fingers point at a place on the screen; those of other devices
            // go to the pinch.
            if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) {
                followTrackpad(event.type, event.tfinger, into);
                break;
            }
            // Finger positions are fractions of the window, y down from the top: y 0.25 on 1920
            // pixels becomes 1440.
            const Vec2 at{event.tfinger.x * static_cast<float>(pixelWidth_),
                          (1 - event.tfinger.y) * static_cast<float>(pixelHeight_)};
            const int id = fingerId(event.tfinger.fingerId);
            const auto kind = event.type == SDL_FINGERDOWN ? InputEvents::TouchKind::Down
                              : event.type == SDL_FINGERUP ? InputEvents::TouchKind::Up
                                                           : InputEvents::TouchKind::Move;
            into.touches.push_back({kind, id, at});
            // Forgotten only after the release has been added under the finger's number.
            if (kind == InputEvents::TouchKind::Up) {
                fingers_.erase(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event.key, event.type == SDL_KEYDOWN, into);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    pauseFor(kMinimised, true, into);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                // A window may come back from minimised straight to maximised, so either event
                // ends this reason.
                case SDL_WINDOWEVENT_MAXIMIZED:
                    pauseFor(kMinimised, false, into);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    pauseFor(kHidden, true, into);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    pauseFor(kHidden, false, into);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pauseFor(kUnfocused, true, into);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    pauseFor(kUnfocused, false, into);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pauseFor(kBackground, true, into);
            break;
        // The path is freed here, so such an event must be translated only once.
        case SDL_DROPFILE:
            // SDL hands over the path's copy; it is ours to free.
            if (event.drop.file != nullptr) {
                into.droppedFiles.emplace_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pauseFor(kBackground, false, into);
            break;
        default:
            break;
    }
}

// Each reason is a bit of its own, so ending one leaves the others: a window that loses focus, is
// minimised and then restored still has the unfocused reason.
void SdlInputTranslator::pauseFor(unsigned reason, bool applies, InputEvents& into) {
    const bool wasPaused = paused();
    pauseReasons_ = applies ? pauseReasons_ | reason : pauseReasons_ & ~reason;
    // Only a change is passed on, so a second reason or a repeated event adds nothing, while a
    // pause and a resume within one frame are both kept, in order.
    if (paused() != wasPaused) {
        into.pauses.push_back(paused());
    }
}

}  // namespace platform
