#include "framework/ui/motion/gradients.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(CustomGradient);
KARVEX_COMPONENT(CustomRotatedGradient);

namespace {

/// How far a mesh reaches along a direction.
struct Extent {
    Extent(const WidgetMesh& mesh, Vector2 along) : direction(along) {
        for (const WidgetVertex& vertex : mesh.vertices) {
            min = std::min(min, Vector2::Dot(vertex.position, direction));
            max = std::max(max, Vector2::Dot(vertex.position, direction));
        }
    }

    float FractionAt(Vector2 point) const { return InverseLerp(min, max, Vector2::Dot(point, direction)); }
    Vector2 PointAt(float fraction) const { return direction * LerpUnclamped(min, max, fraction); }

    Vector2 direction;
    float min = Infinity;
    float max = -Infinity;
};

}  // namespace

void CustomGradient::Describe(Fields& fields) {
    fields("GradientType", _gradientType);
    fields("Offset", _offset);
    fields("StartColor", _startColor);
    fields("EndColor", _endColor);
    fields("AnimateColor", _animateColor);
}

void CustomGradient::SetColors(Color startColor, Color endColor) {
    _startColor = startColor;
    _endColor = endColor;
    SetVerticesDirty();
}

void CustomGradient::ModifyMesh(WidgetMesh& mesh) {
    const Extent extent(mesh, _gradientType == Type::Vertical ? Vector2{0, 1} : Vector2{1, 0});
    for (WidgetVertex& vertex : mesh.vertices) {
        vertex.color = Color32::From(ColorAt(extent.FractionAt(vertex.position) - _offset));
    }
}

void CustomGradient::OnUpdate() {
    if (!_animateColor) return;
    _clock += Time::DeltaTime() / 2;
    SetVerticesDirty();
}

Color CustomGradient::ColorAt(float position) const {
    if (_gradientType == Type::Vertical) return Color::Lerp(_endColor, _startColor, position);
    position += PingPong(_clock, 1);
    return Color::Lerp(_startColor, _endColor, position > 1 ? 2 - position : position);
}

void CustomRotatedGradient::Describe(Fields& fields) {
    fields("_colorGradient", _colorGradient);
    fields("_angle", _angle);
}

void CustomRotatedGradient::SetGradient(Gradient gradient) {
    _colorGradient = std::move(gradient);
    SetVerticesDirty();
}

void CustomRotatedGradient::ModifyMesh(WidgetMesh& mesh) {
    const Vector2 direction{std::cos(_angle * DegreesToRadians), std::sin(_angle * DegreesToRadians)};
    if (_colorGradient.keys.size() <= 2) {
        Tint(mesh, direction);
    } else {
        CutIntoBands(mesh, direction);
    }
}

void CustomRotatedGradient::Tint(WidgetMesh& mesh, Vector2 direction) const {
    const Rect area = GetRect().LocalRect();
    if (area.IsEmpty()) return;
    for (WidgetVertex& vertex : mesh.vertices) {
        const Vector2 fromCenter = vertex.position - area.Center();
        const float time = 0.5F + direction.y * fromCenter.x / area.width + direction.x * fromCenter.y / area.height;
        vertex.color = Color32::From(vertex.color.ToColor() * _colorGradient.Evaluate(time));
    }
}

void CustomRotatedGradient::CutIntoBands(WidgetMesh& mesh, Vector2 direction) const {
    const WidgetMesh whole = std::exchange(mesh, {});
    const Extent extent(whole, direction);
    for (std::size_t key = 1; key < _colorGradient.keys.size(); ++key) {
        WidgetMesh band = whole;
        band.Clip(extent.PointAt(_colorGradient.keys[key - 1].time), direction);
        band.Clip(extent.PointAt(_colorGradient.keys[key].time), -direction);
        mesh.Append(band);
    }
    for (WidgetVertex& vertex : mesh.vertices) {
        vertex.color = Color32::From(_colorGradient.Evaluate(extent.FractionAt(vertex.position)));
    }
}

}  // namespace karvex::ui
