/*
 * Checks two progress widgets and the rounding and value record that go with them. Both take a
 * request as a target and move what is drawn towards it by a fixed step a frame, then may run
 * completion handlers. The linear bar counts in units of width, 300 being full, and the radial one
 * in fractions of 1. They also differ in how they keep requests in range: the bar judges the
 * rounded percentage, the indicator the exact fraction. The fixtures build a small canvas with the
 * widget, and tests then set targets and run frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "support/engine_fixture.hpp"
#include "widgets/progress_bar_behaviour.hpp"
#include "widgets/progress_radial_behaviour.hpp"

using ProgressBar::ProgressBarBehaviour;
using ProgressBar::ProgressRadialBehaviour;
using ProgressBar::Utils::ProgressValue;
using ProgressBar::Utils::RoundHalfToEven;

TEST(ProgressRoundingTest, HalvesGoToTheEvenNeighbour) {
    // Rounding halves away from zero would make 12.5 into 13 and -2.5 into -3. The last two values
    // are no ties and go to the nearer whole number.
    const struct {
        float value;
        float rounded;
    } cases[] = {{12.5f, 12}, {13.5f, 14}, {-2.5f, -2}, {37.5f, 38},
                 {0.5f, 0},   {42.4f, 42}, {42.6f, 43}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
    }
}

TEST(ProgressValueRecordTest, DerivedValues) {
    // 37.9 of 50 is 75.8 percent. The whole-number forms cut off the fraction, giving 37 and 75,
    // where rounding would give 38 and 76.
    ProgressValue value(37.9f, 50);
    EXPECT_EQ(value.AsInt(), 37);
    EXPECT_FLOAT_EQ(value.Normalized(), 0.758f);
    EXPECT_FLOAT_EQ(value.PercentAsFloat(), 75.8f);
    EXPECT_EQ(value.PercentAsInt(), 75.0f);
    // The record does not hold a value to its range; -120 comes back as it was set.
    value.Set(-120);
    EXPECT_EQ(value.AsFloat(), -120);
}

namespace {

// A bar 320 units wide with a fill 300 wide centred in it (a 10-unit inset), and its text.
class LinearBarTest : public EngineFixture {
protected:
    LinearBarTest() {
        canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        bar = engine->createObject("Bar", canvas);
        // Kept inactive while it is built, because enabling the widget measures the fill. By then
        // the rectangles, the text and the speed must be in place.
        bar->setActive(false);
        auto& barRect = bar->addComponent<platform::LayoutRect>();
        barRect.size = {320, 40};
        fill = engine->createObject("Fill", bar);
        fill->addComponent<platform::LayoutRect>().size = {300, 30};
        text = engine->createObject("Text", bar);
        text->addComponent<platform::UiText>();
        widget = &bar->addComponent<ProgressBarBehaviour>(
            fill->getComponent<platform::LayoutRect>(), text->getComponent<platform::UiText>());
        widget->ProgressSpeed = 600;  // 10 units a frame
        bar->setActive(true);
    }

    const std::string& shownText() { return text->component<platform::UiText>().text; }
    // The width as laid out, which is what the player sees, not the target or the widget's own
    // running value.
    float fillWidth() { return fill->component<platform::LayoutRect>().rectSize().x; }

    platform::ObjectRef canvas;
    platform::ObjectRef bar;
    platform::ObjectRef fill;
    platform::ObjectRef text;
    ProgressBarBehaviour* widget = nullptr;
};

}  // namespace

TEST_F(LinearBarTest, EnableTakesTheBoundsAndEmptiesTheFill) {
    EXPECT_EQ(widget->FillerInfo().MaxWidth, 300);
    // Half of what the bar has over the fill: (320 - 300) / 2.
    EXPECT_EQ(widget->XOffset(), 10);
    EXPECT_EQ(fillWidth(), 0);
    EXPECT_EQ(shownText(), "0 %");
    // The target is an optional, and an empty one equals no number, so this also shows that
    // enabling set it.
    EXPECT_EQ(widget->target(), 0.0f);
    const auto& rect = fill->component<platform::LayoutRect>();
    // With both x anchors at 0 the fill hangs from the bar's left side and its width no longer
    // stretches with the bar.
    EXPECT_EQ(rect.anchorMin.x, 0);
    EXPECT_EQ(rect.anchorMax.x, 0);
}

TEST_F(LinearBarTest, PercentageRequestsAreKeptInRangeByTheirRoundedValue) {
    const struct {
        float percent;
        float target;
        float value;
        bool done;
    } cases[] = {
        {50, 150, 50, false},         {150, 300, 100, true},    {-20, 0, 0, false},
        {100.4f, 301.2f, 100, false}, {-0.4f, -1.2f, 0, false}, {100, 300, 100, true},
    };
    for (const auto& c : cases) {
        widget->SetFillerSizeAsPercentage(c.percent);
        EXPECT_FLOAT_EQ(*widget->target(), c.target) << c.percent;
        EXPECT_EQ(widget->Value(), c.value) << c.percent;
        EXPECT_EQ(widget->isDone(), c.done) << c.percent;
    }
}

TEST_F(LinearBarTest, TextShowsTheRoundedPercentageOfTheWidth) {
    const struct {
        float width;
        const char* text;
    } cases[] = {{37.5f, "12 %"}, {40.5f, "14 %"}, {126, "42 %"}, {301.2f, "100 %"}};
    for (const auto& c : cases) {
        widget->SetFillerSize(c.width);
        EXPECT_EQ(shownText(), c.text) << c.width;
        EXPECT_FLOAT_EQ(fillWidth(), c.width);
    }
}

TEST_F(LinearBarTest, StepsBelowHalfAPointDoNotAddUp) {
    widget->SetFillerSizeAsPercentage(50);
    // A step starts from the rounded percentage. 50 + 0.3 gives a target of 150.9, which reads as
    // 50 again, so the second step lands on the same target.
    widget->IncrementValue(0.3f);
    EXPECT_FLOAT_EQ(*widget->target(), 150.9f);
    widget->IncrementValue(0.3f);
    EXPECT_FLOAT_EQ(*widget->target(), 150.9f);
    // 50 - 80 = -30 is out of range and becomes 0.
    widget->DecrementValue(80);
    EXPECT_FLOAT_EQ(*widget->target(), 0);
}

TEST_F(LinearBarTest, FillAnimatesToTheTargetThenRests) {
    widget->SetFillerSizeAsPercentage(50);
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        texts.push_back(shownText());
    }
    // At 10 units a frame the first frame shows 10 of 300, or 3 percent, and the fifteenth, at
    // index 14, reaches 150.
    EXPECT_EQ(texts.front(), "3 %");
    EXPECT_EQ(texts[14], "50 %");
    EXPECT_TRUE(widget->isPaused());
    EXPECT_EQ(widget->TransitoryValue(), 150);
    // At rest, a width set by hand stays until the target changes.
    widget->SetFillerSize(20);
    frames(3);
    EXPECT_EQ(fillWidth(), 20);
}

TEST_F(LinearBarTest, CompletionRunsOnceOnEachArrivalAtFull) {
    int completions = 0;
    widget->TriggerOnComplete = true;
    widget->OnCompleteMethods.addListener([&] { ++completions; });
    widget->SetFillerSizeAsPercentage(100);
    // Filling takes 30 frames. The ten left over would show a completion that repeats while the
    // bar rests at full.
    frames(40);
    EXPECT_EQ(completions, 1);
    widget->SetFillerSizeAsPercentage(50);
    frames(20);
    widget->SetFillerSizeAsPercentage(100);
    frames(20);
    EXPECT_EQ(completions, 2);
    // Just over full is drawn full but never completes.
    widget->SetFillerSizeAsPercentage(100.4f);
    frames(20);
    EXPECT_EQ(fillWidth(), 300);
    EXPECT_EQ(shownText(), "100 %");
    EXPECT_EQ(completions, 2);
}

TEST_F(LinearBarTest, ReEnableEmptiesAtOnceThenShrinksFromTheOldWidth) {
    widget->SetFillerSizeAsPercentage(60);
    frames(30);
    ASSERT_EQ(widget->TransitoryValue(), 180);
    // Enabling again clears the target and the drawn width but not the running value of 180. The
    // next frame steps on from there, so the fill jumps from 0 to 170 before it shrinks.
    bar->setActive(false);
    bar->setActive(true);
    EXPECT_EQ(fillWidth(), 0);
    EXPECT_EQ(widget->target(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(fillWidth(), 170);
    frames(30);
    EXPECT_EQ(fillWidth(), 0);
}

TEST_F(LinearBarTest, NoTargetBeforeTheFirstEnable) {
    platform::ObjectRef other = engine->createObject("Other", canvas);
    other->setActive(false);
    other->addComponent<platform::LayoutRect>();
    // This widget's object stays inactive, so it was never enabled and has no bounds to work with.
    // Reading or setting a percentage throws, while `target()` is simply empty.
    auto& idle =
        other->addComponent<ProgressBarBehaviour>(fill->getComponent<platform::LayoutRect>());
    EXPECT_THROW(idle.Value(), platform::MissingReferenceError);
    EXPECT_THROW(idle.SetFillerSizeAsPercentage(10), platform::MissingReferenceError);
    EXPECT_FALSE(idle.target());
}

namespace {

// An indicator at 0.5 a second with its text and a circlebar to hide.
class RadialTest : public EngineFixture {
protected:
    RadialTest() {
        platform::ObjectRef canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        circlebar = engine->createObject("Overlay", canvas);
        circlebar->addComponent<platform::LayoutRect>();
        platform::ObjectRef ring = engine->createObject("Ring", circlebar);
        ring->addComponent<platform::LayoutRect>();
        auto& image = ring->addComponent<platform::UiImage>();
        image.fillMethod = platform::FillMethod::Radial360;
        fill = ring->getComponent<platform::UiImage>();
        text = engine->createObject("Text", circlebar);
        text->addComponent<platform::UiText>();
        widget = &ring->addComponent<ProgressRadialBehaviour>();
        // The text and the circlebar are set before the first frame, which starts the widget and
        // already writes its text.
        widget->m_AttachedText = text->getComponent<platform::UiText>();
        widget->circlebar = circlebar;
        frames(1);  // starts it, and its first step shows 1/120
    }
    const std::string& shownText() { return text->component<platform::UiText>().text; }

    platform::ObjectRef circlebar;
    platform::ObjectRef text;
    platform::Ref<platform::UiImage> fill;
    ProgressRadialBehaviour* widget = nullptr;
};

}  // namespace

TEST_F(RadialTest, FreshIndicatorFillsInTwoSecondsThenHidesItsOverlayOnce) {
    int completions = 0;
    widget->TriggerOnComplete = true;
    widget->OnCompleteMethods.addListener([&] { ++completions; });
    EXPECT_EQ(shownText(), "1 %");
    // No request was made: a fresh indicator heads for full by itself.
    EXPECT_EQ(widget->target(), 1);
    // With the step from the constructor this makes 60 steps of 1/120, which is half.
    frames(59);
    EXPECT_EQ(shownText(), "50 %");
    EXPECT_TRUE(circlebar->activeSelf());
    frames(60);
    EXPECT_EQ(shownText(), "100 %");
    // 120 float steps of 1/120 fall just short of 1; the next frame arrives.
    frames(1);
    EXPECT_EQ(fill->fillAmount, 1);
    EXPECT_FALSE(circlebar->activeSelf());
    EXPECT_EQ(completions, 1);
}

TEST_F(RadialTest, PercentageRequestsAreKeptInRangeByTheExactFraction) {
    const struct {
        float percent;
        float target;
        float value;
    } cases[] = {
        {150, 1, 100}, {-20, 0, 0}, {100.4f, 1, 100}, {12.5f, 0.125f, 12}, {37.5f, 0.375f, 38}};
    for (const auto& c : cases) {
        widget->SetFillerSizeAsPercentage(c.percent);
        EXPECT_FLOAT_EQ(widget->target(), c.target) << c.percent;
        EXPECT_EQ(widget->Value(), c.value) << c.percent;
    }
    widget->SetFillerSize(0.125f);
    EXPECT_EQ(shownText(), "12 %");
}

TEST_F(RadialTest, StepsBoundOneSideOnlyAndSmallStepsAddUp) {
    widget->SetFillerSizeAsPercentage(10);
    // An increment is not checked against 0, so 0.1 - 0.3 leaves the target at -0.2.
    widget->IncrementValue(-30);
    EXPECT_FLOAT_EQ(widget->target(), -0.2f);
    EXPECT_EQ(widget->Value(), -20);
    // The way from 1/120 to -0.2 is 25 steps, so 30 frames would be enough. The fill is held at 0,
    // though, and does not meet its target, so the widget does not pause.
    frames(30);
    EXPECT_EQ(fill->fillAmount, 0);
    EXPECT_FALSE(widget->isPaused());

    widget->TriggerOnComplete = true;
    widget->SetFillerSizeAsPercentage(80);
    // The mirror case: a decrement is not checked against 1, and 0.8 + 0.5 gives 1.3. The fill
    // stops at 1 without matching the target, so no completion hides the circlebar.
    widget->DecrementValue(-50);
    EXPECT_FLOAT_EQ(widget->target(), 1.3f);
    frames(180);
    EXPECT_EQ(fill->fillAmount, 1);
    EXPECT_TRUE(circlebar->activeSelf());

    widget->SetFillerSizeAsPercentage(50);
    // Steps here start from the exact fraction: ten times 0.3 percent adds 0.03 to 0.5, where the
    // linear bar would stay at its first step.
    for (int i = 0; i < 10; ++i) {
        widget->IncrementValue(0.3f);
    }
    EXPECT_NEAR(widget->target(), 0.53f, 1e-5f);
}

TEST_F(RadialTest, CompletionWithoutCirclebarFailsBeforeTheHandlers) {
    int completions = 0;
    widget->circlebar = nullptr;
    widget->OnCompleteMethods.addListener([&] { ++completions; });
    // Hiding the circlebar comes before the handlers, so with none set the call throws and no
    // handler runs.
    EXPECT_THROW(widget->OnComplete(), platform::MissingReferenceError);
    EXPECT_EQ(completions, 0);
}
