#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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
    /// Recolours a list of triangles, three vertices each, in place.
    void ModifyVertices(std::vector<WidgetVertex>& vertexList);

private:
    void OnUpdate() override;

    Type _gradientType = Type::Vertical;
    float _offset = 0;
    /// Byte colours, kept as the content's colours (which are written in 0..1) and turned into bytes at each pass.
    Color _startColor = Color::White;
    Color _endColor = Color::Black;
    bool _animateColor = false;
    float _animationTime = 0;
    /// The clock's direction, turned at either end.
    float _factor = 1;
    /// The working list of a mesh pass, shared by every gradient: passes run one at a time, on the main thread.
    static std::vector<WidgetVertex> _tempList;
};

/// A gradient at any angle. Two keys tint the widget, bottom to top at angle 0; more replace its colours, left to
/// right at angle 0, and only what lies between the first and last key is drawn.
class CustomRotatedGradient : public MeshModifier {
public:
    /// Multiplies a point (x, y) as (m00 x - m01 y + m02, m10 x + m11 y + m12).
    struct Matrix2X3 {
        Matrix2X3(float m00, float m01, float m02, float m10, float m11, float m12)
            : m00(m00), m01(m01), m02(m02), m10(m10), m11(m11), m12(m12) {}

        Vector2 operator*(Vector2 point) const {
            return {m00 * point.x - m01 * point.y + m02, m10 * point.x + m11 * point.y + m12};
        }

        float m00;
        float m01;
        float m02;
        float m10;
        float m11;
        float m12;
    };

    /// (cos, sin) of an angle in degrees; the two are the same.
    static Vector2 GradientDirection(float angle);
    static Vector2 RotationDir(float angle);
    /// Turns a point of the rectangle about the middle of its normalized square.
    static Matrix2X3 LocalPositionMatrix(const Rect& rect, Vector2 dir);
    /// The direction with its x scaled by the rectangle's height over its width, at unit length; none when too short.
    static Vector2 CompensateAspectRatio(const Rect& rect, Vector2 dir);

    void Describe(Fields& fields) override;

    const karvex::Gradient& Gradient() const { return _colorGradient; }
    /// A gradient is a value here, so each widget keeps its own copy: one that shares a gradient with others (a tab
    /// bar's selected and unselected looks) is handed it again whenever it should change.
    void SetGradient(karvex::Gradient gradient);
    void ModifyMesh(WidgetMesh& mesh) override;

    /// One clipping pass: keeps the part of the polygon where the normalized position along `dir` is at least `t`.
    /// Returns the number of points written to `output`. Our widget meshes also soften their edges by a coverage at
    /// each corner, which the last two carry along like the texture coordinates when given.
    static int ClipPoly(Vector2 dir, float projMin, float projNormalize, float t, int inputNumVertices,
                        std::span<const Vector2> input, std::span<const Vector2> inputUV, std::span<Vector2> output,
                        std::span<Vector2> outputUV, std::span<const float> inputCoverage = {},
                        std::span<float> outputCoverage = {});

private:
    void BuildSimpleQuad(WidgetMesh& mesh, const Rect& rect, Vector2 gradientDir) const;
    void BuildDirection(WidgetMesh& mesh, const Rect& rect, Vector2 gradientDir);
    void BuildDirectionSimple(const Rect& rect, Vector2 gradientDir);
    void BuildDirectionFull(Vector2 gradientDir);
    /// Adds the band between the key times `t0` and `t1` of the shape being clipped.
    void ClipPoly(Vector2 dir, float projMin, float projNormalize, float t0, float t1);
    static int ClipEdge(Vector2 dir, float projMin, float projNormalize, float t, int v0, int v1, int outputNumVertices,
                        std::span<const Vector2> input, std::span<const Vector2> inputUV, std::span<Vector2> output,
                        std::span<Vector2> outputUV, std::span<const float> inputCoverage,
                        std::span<float> outputCoverage);
    Color32 VertexGradientColor(Vector2 point, Vector2 dir, float projMin, float projNormalize) const;

    karvex::Gradient _colorGradient = karvex::Gradient::Between(Color::Black, Color::White);
    float _angle = 0;
    std::vector<WidgetVertex> _originalVertices;
    std::vector<WidgetVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Vector2> _shape = std::vector<Vector2>(4);
    std::vector<Vector2> _shapeUV = std::vector<Vector2>(4);
    std::array<Vector2, 6> _clipVerticesA{};
    std::array<Vector2, 6> _clipVerticesB{};
    std::array<Vector2, 6> _clipUVA{};
    std::array<Vector2, 6> _clipUVB{};
    /// The coverage of the shape's corners and of the clips' points, so that a band keeps the softness of the part of
    /// the widget that it cuts out.
    std::vector<float> _shapeCoverage = std::vector<float>(4, 1.0F);
    std::array<float, 6> _clipCoverageA{};
    std::array<float, 6> _clipCoverageB{};
};

}  // namespace karvex::ui
