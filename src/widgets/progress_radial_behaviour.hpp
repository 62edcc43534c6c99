#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "widgets/progress_bar_utils.hpp"

namespace ProgressBar {

// An indicator drawn by the fill amount of its object's image, moving toward a target fraction
// at ProgressSpeed a second. It starts with a full target, so it fills up on its own; on
// arriving at full it can hide circlebar and raise its completion event.
class ProgressRadialBehaviour : public platform::ComponentOf<ProgressRadialBehaviour>,
                                public Utils::IIncrementable,
                                public Utils::IDecrementable {
public:
    platform::Ref<platform::UiText> m_AttachedText;  // optional
    float ProgressSpeed = 0.5f;                      // fractions a second
    bool TriggerOnComplete = false;
    Utils::OnCompleteEvent OnCompleteMethods;
    platform::ObjectRef circlebar;  // hidden on completion

    // The target as a rounded percentage; setting it sets the target by percentage.
    float Value() const;
    void Value(float percent) { SetFillerSizeAsPercentage(percent); }
    float TransitoryValue() const { return m_TransitoryValue; }
    bool isDone() const { return m_Value == 1; }
    bool isPaused() const { return m_TransitoryValue == m_Value; }
    // The exact target fraction, for the snapshot.
    float target() const { return m_Value; }

    // Shows that fraction at once; the target and TransitoryValue stay.
    void SetFillerSize(float fill);
    // Sets the target to Percent / 100, kept from 0 to 1.
    void SetFillerSizeAsPercentage(float Percent);
    // Hides circlebar, then raises the completion event.
    void OnComplete();
    void IncrementValue(float inc) override;
    void DecrementValue(float dec) override;

private:
    void start() override;
    void update() override;

    platform::Ref<platform::UiImage> m_Fill;
    float m_Value = 0;
    float m_TransitoryValue = 0;
};

}  // namespace ProgressBar
