#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tweener.h"

namespace karvex {

/// Fades its object with everything in it, through a `CanvasGroup` that it adds if need be; a lone widget is faded
/// through its colour.
class TweenAlpha : public ValueTweener<float> {
public:
    TweenAlpha() : ValueTweener(1) {}

    float Value() const override;
    void SetValue(const float& alpha) override;
};

/// Changes the colour of its object's widget.
class TweenColor : public ValueTweener<Color> {
public:
    TweenColor() : ValueTweener(Color::White) {}

    Color Value() const override;
    void SetValue(const Color& color) override;
};

/// Changes how far its object's image is filled.
class TweenFill : public ValueTweener<float> {
public:
    float Value() const override;
    void SetValue(const float& amount) override;
};

/// Changes its rectangle's width.
class TweenWidth : public ValueTweener<float> {
public:
    float Value() const override;
    void SetValue(const float& width) override;
};

/// Changes its rectangle's height.
class TweenHeight : public ValueTweener<float> {
public:
    float Value() const override;
    void SetValue(const float& height) override;
};

/// Displaces its rectangle from wherever anchors or a layout put it.
class TweenSlide : public ValueTweener<Vector2> {
public:
    Vector2 Value() const override;
    void SetValue(const Vector2& shift) override;
};

/// Fades its object in while it grows or slides into place: the whole entrance of a view in one tweener.
class TweenAppear : public Tweener {
public:
    TweenAppear();

    void Describe(Fields& fields) override;

protected:
    void Apply(float factor, bool isFinished) override;

private:
    float _startScale = 1;
    Vector2 _startShift;
};

}  // namespace karvex
