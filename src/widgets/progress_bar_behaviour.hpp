#pragma once

#include <limits>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_text.hpp"
#include "widgets/progress_bar_utils.hpp"

namespace ProgressBar {

// A horizontal bar whose fill element grows from the left toward a target width at
// ProgressSpeed layout units a second, with an optional percentage text and a completion event
// when the fill arrives at full. It sits on the bar element (a LayoutRect); the fill element is
// a child of it whose laid-out width when first enabled is the full width.
class ProgressBarBehaviour : public platform::ComponentOf<ProgressBarBehaviour>,
                             public Utils::IIncrementable,
                             public Utils::IDecrementable {
public:
    // The fill element and the optional text are the scene's settings, given here because the
    // widget sets itself up as soon as it is enabled.
    explicit ProgressBarBehaviour(platform::Ref<platform::LayoutRect> fillRect = {},
                                  platform::Ref<platform::UiText> attachedText = {})
        : m_FillRect(fillRect), m_AttachedText(attachedText) {}

    int ProgressSpeed = 100;
    bool TriggerOnComplete = false;
    Utils::OnCompleteEvent OnCompleteMethods;

    const Utils::FillerProperty& FillerInfo();
    // The target as a rounded percentage of MaxWidth; setting it sets the target by percentage.
    float Value() const;
    void Value(float percent) { SetFillerSizeAsPercentage(percent); }
    float TransitoryValue() const { return m_TransitoryValue; }
    bool isDone() const;
    bool isPaused() const;
    float XOffset();

    // Shows a fill of that width at once; the target and TransitoryValue stay.
    void SetFillerSize(float Width);
    // Sets the target to that percentage of MaxWidth, kept from 0 to 100 by its rounded value.
    void SetFillerSizeAsPercentage(float Percent);
    void OnComplete() { OnCompleteMethods.invoke(); }
    void IncrementValue(float inc) override;
    void DecrementValue(float dec) override;

    // The target width, for the snapshot; nothing before the first enable.
    std::optional<float> target() const;

private:
    void onEnable() override;
    void update() override;
    const Utils::ProgressValue& valueOrThrow() const;

    platform::Ref<platform::LayoutRect> m_FillRect;
    std::optional<Utils::FillerProperty> m_FillerInfo;
    std::optional<Utils::ProgressValue> m_Value;
    platform::Ref<platform::UiText> m_AttachedText;
    float m_XOffset = std::numeric_limits<float>::quiet_NaN();
    float m_TransitoryValue = 0;
};

}  // namespace ProgressBar
