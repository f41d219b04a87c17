#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "base/numbers.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::ui {

/// Counts the whole number in its label up or down to a goal.
class AnimatedNumericalText : public Component {
public:
    void Describe(Fields& fields) override;

    /// An `extraValue` is added to the text, after " + ", once the count ends. `resetGoal` counts from 0.
    void SetValue(std::int64_t setValue, float animationTime, std::int64_t extraValue = 0, bool resetGoal = false);
    void SetNonAnimatedValue(std::int64_t setValue);
    /// A fraction is shown without its fractional part, truncated toward zero, and one beyond what a 64-bit number
    /// holds as the nearest end of that range. A template, so that a whole number of any width still takes the form
    /// above.
    template <std::floating_point Real>
    void SetNonAnimatedValue(Real setValue) {
        SetNonAnimatedValue(SaturatingCast<std::int64_t>(setValue));
    }
    /// The value it shows, or counts towards.
    std::int64_t GoalValue() const { return _goalValue; }
    /// Such as "{0:N0}"; empty for the usual form of amounts.
    void StringFormat(std::string format) { _stringFormat = std::move(format); }
    std::string FormattedString(std::int64_t value) const;
    void SetText(std::string text);
    /// Whether it has nothing left to show a number in.
    bool WasDisposed() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ShowWithExtra();

    std::string _stringFormat;
    bool _isGenericCurrency = false;
    /// The label on the same object, found when it is created and looked for again while missing. The widgets and
    /// the engine's canvas share one kind of label here, so there is no canvas text to write beside it.
    mutable Ref<Label> _label;
    std::int64_t _currentValue = 0;
    std::int64_t _goalValue = 0;
    std::int64_t _extraValue = 0;
    std::int64_t _startValue = 0;
    float _animationTime = 0;
    float _currentAnimationTime = 0;
    bool _animating = false;
};

/// The same for a fraction, at an even pace.
class AnimatedFractionalNumericalText : public Component {
public:
    void Describe(Fields& fields) override;

    void SetValue(float setValue, float animationTime, std::int64_t extraValue = 0, bool resetGoal = false);
    void SetNonAnimatedValue(float setValue);
    void StringFormat(std::string format) { _stringFormat = std::move(format); }
    std::string FormattedString(float value) const;

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::string _stringFormat;
    /// The label on the same object; an object without one shows nothing.
    Ref<Label> _label;
    float _currentValue = 0;
    float _goalValue = 0;
    float _extraValue = 0;
    float _startValue = 0;
    float _animationTime = 0;
    float _currentAnimationTime = 0;
    bool _animating = false;
};

}  // namespace karvex::ui
