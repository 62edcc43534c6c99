/*
 * Moves a bar's fill toward a target, both held as widths in layout units; percentages exist only
 * at the interface and in the text. onEnable() measures the full width and creates the target,
 * which the setters then change without touching the fill. update() brings m_TransitoryValue
 * closer each frame and draws it through SetFillerSize. The full width and the inset are measured
 * once and kept, because the fill element they come from is resized afterwards.
 */
#include "widgets/progress_bar_behaviour.hpp"

#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"

namespace ProgressBar {

namespace {

// "42 %": a rounded percentage printed without decimals.
std::string percentText(float rounded) {
    // std::to_string on the float itself would print six decimals, "42.000000 %".
    return std::to_string(static_cast<long long>(rounded)) + " %";
}

}  // namespace

const Utils::FillerProperty& ProgressBarBehaviour::FillerInfo() {
    if (!m_FillerInfo) {
        m_FillerInfo.emplace(0.0f, m_FillRect->rectSize().x);
    }
    return *m_FillerInfo;
}

float ProgressBarBehaviour::XOffset() {
    if (std::isnan(m_XOffset)) {
        const float barWidth = sceneObject().component<platform::LayoutRect>().rectSize().x;
        m_XOffset = (barWidth - m_FillRect->rectSize().x) * 0.5f;
    }
    return m_XOffset;
}

// Passing this check also means m_FillerInfo is set, since onEnable() fills it before m_Value;
// callers rely on that when they read MaxWidth directly.
const Utils::ProgressValue& ProgressBarBehaviour::valueOrThrow() const {
    if (!m_Value) {
        throw platform::MissingReferenceError(
            "the progress bar has no target before it is enabled");
    }
    return *m_Value;
}

std::optional<float> ProgressBarBehaviour::target() const {
    return m_Value ? std::optional<float>(m_Value->m_Value) : std::nullopt;
}

float ProgressBarBehaviour::Value() const {
    const Utils::ProgressValue& value = valueOrThrow();
    return Utils::RoundHalfToEven(value.m_Value / m_FillerInfo->MaxWidth * 100);
}

bool ProgressBarBehaviour::isDone() const {
    return valueOrThrow().m_Value == m_FillerInfo->MaxWidth;
}

bool ProgressBarBehaviour::isPaused() const {
    return m_TransitoryValue == valueOrThrow().m_Value;
}

// The text follows the width drawn, not the target: 75 of 180 units reads "42 %" even while the
// target is higher.
void ProgressBarBehaviour::SetFillerSize(float Width) {
    const float maxWidth = FillerInfo().MaxWidth;
    if (m_AttachedText) {
        m_AttachedText->text = percentText(Utils::RoundHalfToEven(Width / maxWidth * 100));
    }
    // The first call measures the inset from the fill's present width, so it has to come before
    // the resize. A fill of 180 in a bar of 200 gives 10; measured after shrinking to 0 it would
    // give 100.
    const float inset = XOffset();
    m_FillRect->setInsetAndSizeFromParentEdge(platform::LayoutRect::Edge::Left, inset, Width);
}

void ProgressBarBehaviour::SetFillerSizeAsPercentage(float Percent) {
    valueOrThrow();
    const float maxWidth = m_FillerInfo->MaxWidth;
    // An out-of-range percentage is replaced and the target computed again. With a full width of
    // 180, 130 gives 234, which Value() reports as 130; the second pass uses 100, gives 180 and
    // returns.
    for (;;) {
        m_Value->m_Value = (Percent * maxWidth) / 100;
        if (Value() < 0) {
            Percent = 0;
        } else if (Value() > 100) {
            Percent = 100;
        } else {
            return;
        }
    }
}

void ProgressBarBehaviour::IncrementValue(float inc) {
    SetFillerSizeAsPercentage(Value() + inc);
}

void ProgressBarBehaviour::DecrementValue(float dec) {
    SetFillerSizeAsPercentage(Value() - dec);
}

void ProgressBarBehaviour::onEnable() {
    FillerInfo();
    SetFillerSize(0);
    m_Value.emplace(0.0f, m_FillerInfo->MaxWidth);
}

void ProgressBarBehaviour::update() {
    float shown = m_TransitoryValue;
    const float target = m_Value->m_Value;
    // At rest: no layout, no text.
    if (shown == target) {
        return;
    }
    sceneObject().engine().requestFrame();  // the fill moves on
    const float step = sceneObject().engine().deltaTime() * static_cast<float>(ProgressSpeed);
    // The step is cut off at the target. At 49 with a target of 50, a step of 1.6 would pass it,
    // and the fill would then swing around the target without ever meeting the equality that puts
    // the bar at rest.
    if (target - shown > 0) {
        shown += step;
        if (shown > target) {
            shown = target;
        }
    } else if (target - shown < 0) {
        shown -= step;
        if (shown < target) {
            shown = target;
        }
    }
    const float maxWidth = m_FillerInfo->MaxWidth;
    if (shown >= maxWidth) {
        shown = maxWidth;
    } else if (shown < 0) {
        shown = 0;
    }
    m_TransitoryValue = shown;
    SetFillerSize(shown);
    // isDone() looks at the target alone, so the fill has to be compared as well. The early return
    // above keeps the event to the frame of arrival; it fires again if the target drops and the
    // fill later returns to full.
    if (TriggerOnComplete && m_TransitoryValue == m_Value->m_Value && isDone()) {
        OnCompleteMethods.invoke();
    }
}

}  // namespace ProgressBar
