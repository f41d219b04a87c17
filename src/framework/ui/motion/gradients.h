#pragma once

#include "base/enum.h"
#include "engine/math/gradient.h"
#include "engine/widgets/widget.h"

namespace karvex::ui {

/// Recolours its widget from one colour to another; across, it can run as a wave.
class CustomGradient : public MeshModifier {
public:
    KARVEX_ENUM(Type, Vertical, Horizontal);

    void Describe(Fields& fields) override;

    /// The start is at the top, or at the left.
    void SetColors(Color startColor, Color endColor);
    void SetStartColor(Color startColor) { SetColors(startColor, _endColor); }
    void SetEndColor(Color endColor) { SetColors(_startColor, endColor); }
    void ForceRedraw() { SetVerticesDirty(); }
    Color GetStartColor() const { return _startColor; }
    Color GetEndColor() const { return _endColor; }
    void ModifyMesh(WidgetMesh& mesh) override;

private:
    void OnUpdate() override;
    Color32 ColorAt(float position) const;

    Type _gradientType = Type::Vertical;
    float _offset = 0;
    Color _startColor = Color::White;
    Color _endColor = Color::Black;
    bool _animateColor = false;
    float _clock = 0;
};

/// A gradient at any angle. Two keys tint the widget, bottom to top at angle 0; more replace its colours, left to
/// right at angle 0, and only what lies between the first and last key is drawn.
///
/// The direction, the turned position of the two-key path and the band's colour are worked out inline in the two
/// passes, and the bands are cut by the widget mesh's own clip, which cuts every triangle at a line and fans what is
/// left; so there is no matrix type, clipping step or shape buffer of its own here. Nothing corrects the direction
/// for the aspect ratio: neither pass does.
class CustomRotatedGradient : public MeshModifier {
public:
    void Describe(Fields& fields) override;

    const karvex::Gradient& Gradient() const { return _colorGradient; }
    /// A gradient is a value here, so each widget keeps its own copy: one that shares a gradient with others (a tab
    /// bar's selected and unselected looks) is handed it again whenever it should change.
    void SetGradient(karvex::Gradient gradient);
    void ModifyMesh(WidgetMesh& mesh) override;

private:
    void BuildSimpleQuad(WidgetMesh& mesh, Vector2 direction) const;
    void BuildDirection(WidgetMesh& mesh, Vector2 direction) const;

    karvex::Gradient _colorGradient = karvex::Gradient::Between(Color::Black, Color::White);
    float _angle = 0;
};

}  // namespace karvex::ui
