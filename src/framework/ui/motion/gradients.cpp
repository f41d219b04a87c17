#include "framework/ui/motion/gradients.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

/// Each channel goes its share of the way and drops what is left of a step.
Color32 Lerp(Color32 from, Color32 to, float factor) {
    const float t = Clamp01(factor);
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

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

// The widget's mesh is handed over as a list of vertices, so it is recoloured in place: no working copy is needed,
// and none is shared between gradients, so this pass is also what a separate recolouring of a vertex list would be.
// The widget calls it only while the gradient is enabled. The range is the mesh's own, not the rectangle's.
void CustomGradient::ModifyMesh(WidgetMesh& mesh) {
    const Extent extent(mesh, _gradientType == Type::Vertical ? Vector2{0, 1} : Vector2{1, 0});
    for (WidgetVertex& vertex : mesh.vertices) {
        vertex.color = ColorAt(extent.FractionAt(vertex.position) - _offset);
    }
}

// The wave's clock moves once a frame, not once a mesh pass: a rebuild that something else asks for (a new text, a
// resize) would otherwise speed it up, and a clock that turned only after passing an end would overshoot it by a
// step. Swinging between 0 and 1 at half a unit a second, it sweeps the widget in two seconds and back.
void CustomGradient::OnUpdate() {
    if (!_animateColor) return;
    _clock += Time::DeltaTime() / 2;
    SetVerticesDirty();
}

Color32 CustomGradient::ColorAt(float position) const {
    const Color32 start = Color32::From(_startColor);
    const Color32 end = Color32::From(_endColor);
    if (_gradientType == Type::Vertical) return Lerp(end, start, position);
    if (!_animateColor) return Lerp(start, end, position);
    position += PingPong(_clock, 1);
    return position > 1 ? Lerp(end, start, position - 1) : Lerp(start, end, position);
}

void CustomRotatedGradient::Describe(Fields& fields) {
    fields("_colorGradient", _colorGradient);
    fields("_angle", _angle);
}

void CustomRotatedGradient::SetGradient(karvex::Gradient gradient) {
    _colorGradient = std::move(gradient);
    SetVerticesDirty();
}

void CustomRotatedGradient::ModifyMesh(WidgetMesh& mesh) {
    const Vector2 direction{std::cos(_angle * DegreesToRadians), std::sin(_angle * DegreesToRadians)};
    if (_colorGradient.keys.size() <= 2) {
        BuildSimpleQuad(mesh, direction);
    } else {
        BuildDirection(mesh, direction);
    }
}

// The position is measured in the rectangle's normalized square, turned about its centre, so the angle does not
// depend on the aspect ratio. A rectangle without width or height leaves the colours as they are.
void CustomRotatedGradient::BuildSimpleQuad(WidgetMesh& mesh, Vector2 direction) const {
    const Rect area = GetRect().LocalRect();
    if (area.IsEmpty()) return;
    for (WidgetVertex& vertex : mesh.vertices) {
        const Vector2 fromCenter = vertex.position - area.Center();
        const float time = 0.5F + direction.y * fromCenter.x / area.width + direction.x * fromCenter.y / area.height;
        vertex.color = Color32::From(vertex.color.ToColor() * _colorGradient.Evaluate(time));
    }
}

// Each pair of neighbouring keys keeps the part of the mesh between their two lines: the mesh's own clip cuts every
// triangle at a line, so one pass serves a single quad and a sliced image or a text alike. Only what lies between the
// first and the last key is drawn, and the widget's own colour is not used.
void CustomRotatedGradient::BuildDirection(WidgetMesh& mesh, Vector2 direction) const {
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
