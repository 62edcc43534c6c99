/*
 * Eases a shown fraction toward a target, frame by frame. The setters change only m_Value; update
 * then moves m_TransitoryValue after it and passes the result to SetFillerSize, which draws image
 * and text together. start has to fetch the image before anything is drawn.
 */
#include "widgets/progress_radial_behaviour.hpp"

#include <algorithm>
#include <string>

#include "platform/core/engine.hpp"

namespace ProgressBar {

void ProgressRadialBehaviour::start() {
    m_Fill = sceneObject().getComponent<platform::UiImage>();
    // Replaces a target set before start.
    m_Value = 1;
    SetFillerSize(0);
}

void ProgressRadialBehaviour::SetFillerSize(float fill) {
    if (m_AttachedText) {
        // Rounding comes before the cast, which alone would cut 37.5 to 37: a fill of 0.375 reads
        // 38 %.
        m_AttachedText->text =
            std::to_string(static_cast<int>(Utils::RoundHalfToEven(fill * 100))) + " %";
    }
    m_Fill->fillAmount = fill;
}

float ProgressRadialBehaviour::Value() const {
    return Utils::RoundHalfToEven(m_Value * 100);
}

void ProgressRadialBehaviour::SetFillerSizeAsPercentage(float Percent) {
    m_Value = Percent / 100;
    if (m_Value < 0) {
        m_Value = 0;
    } else if (m_Value > 1) {
        m_Value = 1;
    }
}

void ProgressRadialBehaviour::OnComplete() {
    circlebar->setActive(false);
    OnCompleteMethods.invoke();
}

void ProgressRadialBehaviour::IncrementValue(float inc) {
    // inc is in percentage points: 25 added to a target of 0.9 stops at 1.
    m_Value = std::min(m_Value + inc / 100, 1.0f);
}

void ProgressRadialBehaviour::DecrementValue(float dec) {
    m_Value = std::max(m_Value - dec / 100, 0.0f);
}

void ProgressRadialBehaviour::update() {
    float shown = m_TransitoryValue;
    const float target = m_Value;
    // Exact comparison works because a step that would pass the target lands on it. Returning here
    // also keeps completion from being raised again on each frame spent at full.
    if (shown == target) {
        return;
    }
    sceneObject().engine().requestFrame();  // the ring moves on
    const float step = ProgressSpeed * sceneObject().engine().deltaTime();
    if (target - shown > 0) {
        shown += step;
        if (shown >= target) {
            shown = target;
        }
    } else if (target - shown < 0) {
        shown -= step;
        if (shown <= target) {
            shown = target;
        }
    }
    if (shown >= 1) {
        shown = 1;
    } else if (shown < 0) {
        shown = 0;
    }
    m_TransitoryValue = shown;
    SetFillerSize(shown);
    if (TriggerOnComplete && m_TransitoryValue == m_Value && m_Value == 1) {
        OnComplete();
    }
}

}  // namespace ProgressBar
