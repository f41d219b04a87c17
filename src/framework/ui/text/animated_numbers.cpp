#include "framework/ui/text/animated_numbers.h"

#include <span>

#include "base/format.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"

namespace karvex::ui {

KARVEX_COMPONENT(AnimatedNumericalText);
KARVEX_COMPONENT(AnimatedFractionalNumericalText);

void AnimatedNumericalText::Describe(Fields& fields) {
    fields("_stringFormat", _stringFormat);
    fields("isGenericCurrency", _isGenericCurrency);
}

void AnimatedNumericalText::SetValue(std::int64_t setValue, float animationTime, std::int64_t extraValue,
                                     bool resetGoal) {
    if (WasDisposed() || (_animating && _goalValue == setValue)) return;
    if (resetGoal) _goalValue = _currentValue = 0;
    if (setValue == _goalValue) {
        ShowWithExtra();
        return;
    }
    _animating = true;
    _animationTime = animationTime;
    _currentAnimationTime = 0;
    _startValue = _currentValue;
    _goalValue = setValue;
    _extraValue = extraValue;
}

void AnimatedNumericalText::SetNonAnimatedValue(std::int64_t setValue) {
    if (WasDisposed()) return;
    if (_isGenericCurrency) _animating = false;
    _currentValue = _goalValue = setValue;
    SetText(FormattedString(setValue));
}

std::string AnimatedNumericalText::FormattedString(std::int64_t value) const {
    if (_stringFormat.empty()) return core::FormattedString(value);
    // The language's own culture, which is the one the game's current culture comes from (the framework sits below
    // the game's application object). A bare place of the format is grouped as the language groups its numbers.
    const FormatArgument argument(value);
    return FormatList(localization::Localization::CurrentCulture(),
                      localization::GroupWholeNumberPlaces(_stringFormat, std::span(&argument, 1)),
                      std::span(&argument, 1));
}

void AnimatedNumericalText::OnCreate() {
    _label = GetComponent<Label>();
}

void AnimatedNumericalText::SetText(std::string text) {
    if (_label) _label->SetText(std::move(text));
}

// The engine has one kind of text, the label, so that is the only one a number is written to and looked for. A
// component whose object is gone is not reached at all, so only the label is asked after.
bool AnimatedNumericalText::WasDisposed() const {
    if (!_label) _label = GetComponent<Label>();
    return !_label;
}

void AnimatedNumericalText::OnUpdate() {
    if (!_animating || WasDisposed()) return;
    _currentAnimationTime += Time::FixedDeltaTime();
    if (_currentAnimationTime < _animationTime) {
        const float eased = SmoothStep(0, 1, _currentAnimationTime / _animationTime);
        // Truncated toward zero, and held at the ends of the range: a step of two amounts far apart, in single
        // precision, may round past what a 64-bit number holds, where a plain conversion has no defined result.
        _currentValue =
            _startValue + SaturatingCast<std::int64_t>(eased * static_cast<float>(_goalValue - _startValue));
        SetText(FormattedString(_currentValue));
        return;
    }
    _currentValue = _goalValue;
    _animating = false;
    ShowWithExtra();
}

void AnimatedNumericalText::ShowWithExtra() {
    SetText(FormattedString(_currentValue) + (_extraValue != 0 ? " + " + FormattedString(_extraValue) : ""));
}

void AnimatedFractionalNumericalText::Describe(Fields& fields) {
    fields("_stringFormat", _stringFormat);
}

void AnimatedFractionalNumericalText::OnCreate() {
    _label = GetComponent<Label>();
}

void AnimatedFractionalNumericalText::SetValue(float setValue, float animationTime, std::int64_t extraValue,
                                               bool resetGoal) {
    if (resetGoal) _goalValue = _currentValue = 0;
    if (_goalValue == setValue) return;
    _animating = true;
    _animationTime = animationTime;
    _currentAnimationTime = 0;
    _startValue = _currentValue;
    _goalValue = setValue;
    _extraValue = static_cast<float>(extraValue);
}

// An object without a label keeps the value and shows nothing, rather than failing at each call and each frame.
void AnimatedFractionalNumericalText::SetNonAnimatedValue(float setValue) {
    _currentValue = setValue;
    if (_label) _label->SetText(FormattedString(setValue));
}

std::string AnimatedFractionalNumericalText::FormattedString(float value) const {
    return Format(localization::Localization::CurrentCulture(), _stringFormat.empty() ? "{0}" : _stringFormat, value);
}

void AnimatedFractionalNumericalText::OnUpdate() {
    if (!_animating) return;
    _currentAnimationTime += Time::FixedDeltaTime();
    _animating = _currentAnimationTime < _animationTime;
    _currentValue = _animating ? Lerp(_startValue, _goalValue, _currentAnimationTime / _animationTime) : _goalValue;
    const bool showsExtra = !_animating && _extraValue != 0;
    if (_label)
        _label->SetText(FormattedString(_currentValue) + (showsExtra ? " + " + FormattedString(_extraValue) : ""));
}

}  // namespace karvex::ui
