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

constexpr float DegreesToRadiansAsWritten = 0.017453292F;

/// Each channel goes its share of the way and drops what is left of a step.
Color32 Lerp(Color32 from, Color32 to, float factor) {
    const float t = Clamp01(factor);
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

/// A gradient's colour in bytes: each channel clamped, scaled to 255 and rounded to the nearest, a tie to the even
/// byte (the default rounding of `nearbyint`), where the engine's own conversion rounds ties up.
Color32 ToBytes(Color color) {
    const auto channel = [](float value) { return static_cast<std::uint8_t>(std::nearbyint(Clamp01(value) * 255)); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

}  // namespace

std::vector<WidgetVertex> CustomGradient::_tempList;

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

void CustomGradient::OnUpdate() {
    if (_animateColor) SetVerticesDirty();
}

void CustomGradient::ModifyMesh(WidgetMesh& mesh) {
    if (!IsActiveAndEnabled()) return;
    _tempList.clear();
    _tempList = mesh.TriangleStream();
    ModifyVertices(_tempList);
    mesh.Clear();
    mesh.AddTriangleStream(_tempList);
}

// The clock moves at every pass, animated or not; it turns once it is past an end, so it may overshoot by a step.
// The range is the list's own, not the rectangle's.
void CustomGradient::ModifyVertices(std::vector<WidgetVertex>& vertexList) {
    if (vertexList.empty() || !IsActiveAndEnabled()) return;
    if (_animationTime > 1 || _animationTime < 0) _factor = -_factor;
    _animationTime += Time::DeltaTime() * _factor * 0.5F;
    if (_gradientType != Type::Vertical && _gradientType != Type::Horizontal) return;
    const auto axis = [this](const WidgetVertex& vertex) {
        return _gradientType == Type::Vertical ? vertex.position.y : vertex.position.x;
    };
    float minimum = axis(vertexList.front());
    float maximum = minimum;
    for (const WidgetVertex& vertex : vertexList) {
        minimum = std::min(minimum, axis(vertex));
        maximum = std::max(maximum, axis(vertex));
    }
    const Color32 start = ToBytes(_startColor);
    const Color32 end = ToBytes(_endColor);
    // A list with no extent along the axis counts every vertex at its start, rather than dividing by zero.
    const float extent = maximum - minimum;
    for (auto vertex = vertexList.rbegin(); vertex != vertexList.rend(); ++vertex) {
        const float s = (extent > 0 ? (axis(*vertex) - minimum) / extent : 0) - _offset;
        if (_gradientType == Type::Vertical) {
            vertex->color = Lerp(end, start, s);
        } else if (!_animateColor) {
            vertex->color = Lerp(start, end, s);
        } else {
            const float u = s + _animationTime;
            vertex->color = u > 1 ? Lerp(end, start, u - 1) : Lerp(start, end, u);
        }
    }
}

Vector2 CustomRotatedGradient::GradientDirection(float angle) {
    const float radians = angle * DegreesToRadiansAsWritten;
    return {std::cos(radians), std::sin(radians)};
}

Vector2 CustomRotatedGradient::RotationDir(float angle) {
    return GradientDirection(angle);
}

CustomRotatedGradient::Matrix2X3 CustomRotatedGradient::LocalPositionMatrix(const Rect& rect, Vector2 dir) {
    const float w = rect.width;
    const float h = rect.height;
    const float nx = rect.x / w + 0.5F;
    const float ny = rect.y / h + 0.5F;
    return {dir.x / w, dir.y / h, -(nx * dir.x - ny * dir.y - 0.5F),
            dir.y / w, dir.x / h, -(ny * dir.x + nx * dir.y - 0.5F)};
}

Vector2 CustomRotatedGradient::CompensateAspectRatio(const Rect& rect, Vector2 dir) {
    const Vector2 scaled{dir.x * rect.height / rect.width, dir.y};
    const float length = scaled.Length();
    return length <= 1e-5F ? Vector2::Zero : scaled / length;
}

void CustomRotatedGradient::Describe(Fields& fields) {
    fields("_colorGradient", _colorGradient);
    fields("_angle", _angle);
}

void CustomRotatedGradient::SetGradient(karvex::Gradient gradient) {
    _colorGradient = std::move(gradient);
    SetVerticesDirty();
}

// It does not ask whether it is enabled: the widget calls it only while it is.
void CustomRotatedGradient::ModifyMesh(WidgetMesh& mesh) {
    const Rect rect = GetRect().LocalRect();
    const Vector2 gradientDir = GradientDirection(_angle);
    // Our gradient is a value, never missing: one without keys stands for no gradient, and the widget keeps the
    // colours it built.
    if (_colorGradient.keys.empty()) return;
    if (_colorGradient.keys.size() <= 2) {
        BuildSimpleQuad(mesh, rect, gradientDir);
    } else {
        BuildDirection(mesh, rect, gradientDir);
    }
}

// The position is measured in the rectangle's normalized square, turned about its centre, so the angle does not
// depend on the aspect ratio. The widget's own colour tints the result.
void CustomRotatedGradient::BuildSimpleQuad(WidgetMesh& mesh, const Rect& rect, Vector2 gradientDir) const {
    const Matrix2X3 matrix = LocalPositionMatrix(rect, gradientDir);
    for (WidgetVertex& vertex : mesh.vertices) {
        const float t = (matrix * vertex.position).y;
        if (std::isnan(t)) continue;
        vertex.color = ToBytes(vertex.color.ToColor() * _colorGradient.Evaluate(t));
    }
}

void CustomRotatedGradient::BuildDirection(WidgetMesh& mesh, const Rect& rect, Vector2 gradientDir) {
    _originalVertices = mesh.TriangleStream();
    mesh.Clear();
    if (_originalVertices.size() == 6) {
        BuildDirectionSimple(rect, gradientDir);
    } else {
        BuildDirectionFull(gradientDir);
    }
    mesh.vertices.insert(mesh.vertices.end(), _vertices.begin(), _vertices.end());
    mesh.indices.insert(mesh.indices.end(), _indices.begin(), _indices.end());
}

void CustomRotatedGradient::BuildDirectionSimple(const Rect& rect, Vector2 gradientDir) {
    _shape = {{rect.x, rect.y}, {rect.x, rect.Top()}, {rect.Right(), rect.Top()}, {rect.Right(), rect.y}};
    // Our quad's two triangles are (0, 1, 2) and (0, 2, 3), so the lower right corner is the stream's sixth vertex.
    constexpr std::array<std::size_t, 4> Corners{0, 1, 2, 5};
    _shapeUV = std::vector<Vector2>(4);
    _shapeCoverage = std::vector<float>(4);
    for (std::size_t corner = 0; corner < Corners.size(); ++corner) {
        _shapeUV[corner] = _originalVertices[Corners[corner]].uv;
        _shapeCoverage[corner] = _originalVertices[Corners[corner]].coverage;
    }
    _vertices.clear();
    _indices.clear();
    float projMin = Vector2::Dot(_shape[0], gradientDir);
    float projMax = projMin;
    for (const Vector2& corner : _shape) {
        projMin = std::min(projMin, Vector2::Dot(corner, gradientDir));
        projMax = std::max(projMax, Vector2::Dot(corner, gradientDir));
    }
    const float projNormalize = 1 / (projMax - projMin);
    for (std::size_t key = 0; key + 1 < _colorGradient.keys.size(); ++key) {
        ClipPoly(gradientDir, projMin, projNormalize, _colorGradient.keys[key].time, _colorGradient.keys[key + 1].time);
    }
}

void CustomRotatedGradient::BuildDirectionFull(Vector2 gradientDir) {
    _shape = std::vector<Vector2>(3);
    _shapeUV = std::vector<Vector2>(3);
    _shapeCoverage = std::vector<float>(3);
    _vertices.clear();
    _indices.clear();
    float projMin = 3.4028235e38F;
    float projMax = -3.4028235e38F;
    for (const WidgetVertex& vertex : _originalVertices) {
        projMin = std::min(projMin, Vector2::Dot(vertex.position, gradientDir));
        projMax = std::max(projMax, Vector2::Dot(vertex.position, gradientDir));
    }
    const float projNormalize = 1 / (projMax - projMin);
    for (std::size_t key = 0; key + 1 < _colorGradient.keys.size(); ++key) {
        for (std::size_t triangle = 0; triangle + 3 <= _originalVertices.size(); triangle += 3) {
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const WidgetVertex& vertex = _originalVertices[triangle + corner];
                _shape[corner] = vertex.position;
                _shapeUV[corner] = vertex.uv;
                _shapeCoverage[corner] = vertex.coverage;
            }
            ClipPoly(gradientDir, projMin, projNormalize, _colorGradient.keys[key].time,
                     _colorGradient.keys[key + 1].time);
        }
    }
}

void CustomRotatedGradient::ClipPoly(Vector2 dir, float projMin, float projNormalize, float t0, float t1) {
    const int kept = ClipPoly(dir, projMin, projNormalize, t0, static_cast<int>(_shape.size()), _shape, _shapeUV,
                              _clipVerticesB, _clipUVB, _shapeCoverage, _clipCoverageB);
    if (kept == 0) return;
    // The far side: the same rule along the reversed direction, where a point's position is 1 - s and the threshold
    // 1 - t1.
    const int count = ClipPoly(-dir, -(projMin + 1 / projNormalize), projNormalize, 1 - t1, kept, _clipVerticesB,
                               _clipUVB, _clipVerticesA, _clipUVA, _clipCoverageB, _clipCoverageA);
    if (count == 0) return;
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    for (int point = 0; point < count; ++point) {
        WidgetVertex vertex;
        vertex.position = _clipVerticesA[point];
        vertex.uv = _clipUVA[point];
        vertex.color = VertexGradientColor(_clipVerticesA[point], dir, projMin, projNormalize);
        vertex.coverage = _clipCoverageA[point];
        _vertices.push_back(vertex);
    }
    if (count < 3 || count > 6) return;
    for (std::uint32_t corner = 1; corner + 1 < static_cast<std::uint32_t>(count); ++corner) {
        _indices.insert(_indices.end(), {base, base + corner, base + corner + 1});
    }
}

int CustomRotatedGradient::ClipPoly(Vector2 dir, float projMin, float projNormalize, float t, int inputNumVertices,
                                    std::span<const Vector2> input, std::span<const Vector2> inputUV,
                                    std::span<Vector2> output, std::span<Vector2> outputUV,
                                    std::span<const float> inputCoverage, std::span<float> outputCoverage) {
    int count = 0;
    for (int k = 1; k < inputNumVertices; ++k) {
        count = ClipEdge(dir, projMin, projNormalize, t, k - 1, k, count, input, inputUV, output, outputUV,
                         inputCoverage, outputCoverage);
    }
    if (inputNumVertices > 0) {
        count = ClipEdge(dir, projMin, projNormalize, t, inputNumVertices - 1, 0, count, input, inputUV, output,
                         outputUV, inputCoverage, outputCoverage);
    }
    return count;
}

// One step of clipping a polygon at a line, keeping the side where the normalized position is at least `t`. A convex
// polygon cut by a line gains at most one corner, so a band of a quad has at most six: a point past the output's
// room is dropped rather than written beyond it.
int CustomRotatedGradient::ClipEdge(Vector2 dir, float projMin, float projNormalize, float t, int v0, int v1,
                                    int outputNumVertices, std::span<const Vector2> input,
                                    std::span<const Vector2> inputUV, std::span<Vector2> output,
                                    std::span<Vector2> outputUV, std::span<const float> inputCoverage,
                                    std::span<float> outputCoverage) {
    const auto position = [&](int index) { return (Vector2::Dot(input[index], dir) - projMin) * projNormalize; };
    const bool withCoverage = !inputCoverage.empty() && !outputCoverage.empty();
    int count = outputNumVertices;
    const auto emit = [&](Vector2 point, Vector2 uv, float coverage) {
        if (count >= static_cast<int>(output.size())) return;
        output[count] = point;
        outputUV[count] = uv;
        if (withCoverage) outputCoverage[count] = coverage;
        ++count;
    };
    const float a = position(v0);
    const float b = position(v1);
    const float d = (t - a) / (b - a);
    const auto crossing = [&] {
        const float coverage = withCoverage ? inputCoverage[v0] + d * (inputCoverage[v1] - inputCoverage[v0]) : 1.0F;
        emit(input[v0] + (input[v1] - input[v0]) * d, inputUV[v0] + (inputUV[v1] - inputUV[v0]) * d, coverage);
    };
    if (a >= t) {
        emit(input[v0], inputUV[v0], withCoverage ? inputCoverage[v0] : 1.0F);
        if (b < t) crossing();
    } else if (b >= t) {
        crossing();
    }
    return count;
}

Color32 CustomRotatedGradient::VertexGradientColor(Vector2 point, Vector2 dir, float projMin,
                                                   float projNormalize) const {
    return ToBytes(_colorGradient.Evaluate((Vector2::Dot(point, dir) - projMin) * projNormalize));
}

}  // namespace karvex::ui
