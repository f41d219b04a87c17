#pragma once

#include "base/signal.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/image.h"

namespace karvex {

/// Shows a value from 0 to 1 by filling its descendant image "Fill".
class ProgressBar : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

    float Value() const { return _value; }
    void SetValue(float value);
    /// Empty when there is none.
    Ref<Image> FillImage() const;

protected:
    void OnCreate() override;

private:
    float _value = 0;
};

/// A value that the player drags. It fills the image "Fill", and moves "Handle" across that one's parent.
class Slider : public Selectable, public DragHandler {
public:
    Signal<float> ValueChanged;

    Slider() : Selectable(1) {}

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    float Min() const { return _min; }
    float Max() const { return _max; }
    void SetRange(float min, float max);

    void OnPointerDown(const PointerEvent& event) override;
    bool AcceptsDrag(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void ShowValue();

    float _value = 0;
    float _min = 0;
    float _max = 1;
    float _step = 0;
    bool _vertical = false;
    Handlers _onChange;
};

}  // namespace karvex
