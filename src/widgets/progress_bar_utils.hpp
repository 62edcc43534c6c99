#pragma once

#include "platform/ui/event.hpp"

// The supporting types of the game's progress widgets.
namespace ProgressBar::Utils {

// A value and its maximum. Set stores any value, without bounds.
struct ProgressValue {
    float m_Value = 0;
    float m_MaxValue = 0;

    ProgressValue(float value, float MaxValue) : m_Value(value), m_MaxValue(MaxValue) {}

    float AsFloat() const { return m_Value; }
    int AsInt() const { return static_cast<int>(m_Value); }
    float Normalized() const { return m_Value / m_MaxValue; }
    float PercentAsFloat() const { return m_Value / m_MaxValue * 100; }
    float PercentAsInt() const { return static_cast<float>(static_cast<int>(PercentAsFloat())); }
    void Set(float newValue) { m_Value = newValue; }
};

// The bounds of a linear bar's fill width, in layout units. MinWidth is kept but never read.
struct FillerProperty {
    float MaxWidth = 0;
    float MinWidth = 0;

    FillerProperty(float Min, float Max) : MaxWidth(Max), MinWidth(Min) {}
};

// Raised when a widget's fill arrives at full.
class OnCompleteEvent : public platform::Event {};

class IIncrementable {
public:
    virtual ~IIncrementable() = default;
    virtual void IncrementValue(float inc) = 0;
};

class IDecrementable {
public:
    virtual ~IDecrementable() = default;
    virtual void DecrementValue(float dec) = 0;
};

// To the nearest whole number, a value halfway between two going to the even one (12.5 gives
// 12, 13.5 gives 14, -2.5 gives -2): how the widgets round their percentages.
float RoundHalfToEven(float value);

}  // namespace ProgressBar::Utils
