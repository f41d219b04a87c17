/*
 * Turns a flat shape into triangles whose vertices carry a coverage from 0 to 1, so that edges
 * fade smoothly. `Build` lays contours from the outside inwards: `AddContour` has `AddCorner`
 * place four corners and joins them to the contour before by a band of triangles. The shape ends
 * either in a second fade, which leaves a ring, or in a fan around a middle vertex. The bands work
 * only while contours follow each other directly in the mesh and have equal vertex counts.
 */
#include "engine/widgets/drawing/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/widgets/drawing/widget_mesh.h"

namespace karvex {
namespace {

/// Builds a shape from contours: copies of its outline, each moved inwards by some distance, joined by bands.
class ShapeBuilder {
public:
    ShapeBuilder(WidgetMesh& mesh, const Rect& area, const FlatShape& shape, const ShapePaint& paint, float pixel)
        : _mesh(mesh), _area(area), _shape(shape), _paint(paint), _pixel(pixel) {
        // Leaves room for the slant: in an area 100 wide, a slant of 20 gives a half width of 40,
        // and the top edge, shifted by 10, just reaches the right side at 50.
        _halfSize = {std::max(area.width - std::abs(shape.slant), 0.0F) / 2, area.height / 2};
        if (shape.circle) _halfSize = Vector2::One * (std::min(area.width, area.height) / 2);
        // The deepest inset at which a contour does not yet turn inside out; `Build` caps its
        // inner contours at it.
        _depth = std::min(_halfSize.x, _halfSize.y);
        _radius = shape.circle ? _depth : Clamp(shape.radius, 0.0F, _depth);
        const float widestRadius = (_radius + shape.softness / 2) / pixel;
        // Fixed once for all contours, so that their vertices pair up. A radius of 16 pixels gives
        // 4 * 1.6 = 6.4, so 6 segments.
        _cornerSegments = widestRadius > 0 ? Clamp(static_cast<int>(std::sqrt(widestRadius) * 1.6F), 2, 40) : 0;
    }

    void Build() {
        if (_shape.softness > _pixel) {
            // Three bands approximate the S-curve of a blur.
            const float half = _shape.softness / 2;
            AddContour(-half, 0);
            AddContour(-half / 2, 0.12F);
            AddContour(std::min(half / 2, _depth), 0.88F);
            AddContour(std::min(half, _depth), 1);
        } else {
            AddContour(-_pixel / 2, 0);
            AddContour(std::min(_pixel / 2, _depth), 1);
        }
        if (_shape.ring > 0 && _shape.ring < _depth) {
            // Rounded to whole pixels, but at least one, so thin rings stay visible and even: with
            // a pixel of 0.5, a ring of 1.2 becomes 1.0, and without softness it fades out between
            // 0.75 and 1.25.
            const float width = std::max(std::round(_shape.ring / _pixel), 1.0F) * _pixel;
            const float blur = std::max(_pixel, std::min(_shape.softness, width));
            AddContour(width - blur / 2, 1);
            AddContour(std::min(width + blur / 2, _depth), 0);
        } else {
            FillLastContour();
        }
    }

private:
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(_mesh.vertices.size()); }

    float GradientAt(Vector2 fraction, bool isMiddle) const {
        switch (_paint.direction) {
            case GradientDirection::Down: return 1 - fraction.y;
            case GradientDirection::Right: return fraction.x;
            case GradientDirection::Diagonal: return (fraction.x + 1 - fraction.y) / 2;
            case GradientDirection::Out: return isMiddle ? 0 : 1;
        }
        return 0;
    }

    void AddVertex(Vector2 offset, float coverage, bool isMiddle = false) {
        offset.x += _shape.slant * offset.y / _area.height;
        // Outer contours reach past the area, so the fraction is clamped to keep texture
        // coordinates and gradient within their ends.
        const Vector2 fraction{Clamp01(offset.x / _area.width + 0.5F), Clamp01(offset.y / _area.height + 0.5F)};
        const Color color = _paint.gradient
                                ? Color::Lerp(_paint.color, *_paint.gradient, GradientAt(fraction, isMiddle))
                                : _paint.color;
        _mesh.vertices.push_back(
            {_area.Center() + offset, _paint.uv.PointAt(fraction), Color32::From(color), coverage});
    }

    void AddCorner(int quadrant, float inset, float coverage) {
        // Quadrants run counter-clockwise from the upper right, so the odd ones are the upper left
        // and lower right.
        const Vector2 sign{quadrant == 0 || quadrant == 3 ? 1.0F : -1.0F, quadrant < 2 ? 1.0F : -1.0F};
        // Moving in by d takes (2 - sqrt 2) * d off a cut, about 0.586 * d: a cut of 10 at an
        // inset of 2 keeps 8.83.
        const bool isCut = _shape.cut > 0 && quadrant % 2 == 1;
        // A cut at 45 degrees shortens more slowly than a radius as the contour moves in.
        const float radius = std::max(isCut ? std::min(_shape.cut, _depth) - inset * 0.586F : _radius - inset, 0.0F);
        const int segments = isCut ? 1 : _cornerSegments;
        // Without segments a corner is a single vertex and must sit on the corner itself, although
        // a negative inset makes `radius` positive.
        const float reach = segments > 0 ? radius : 0;
        const Vector2 center = Vector2::Scale(sign, _halfSize - Vector2::One * (inset + reach));
        for (int i = 0; i <= segments; ++i) {
            const float turn = segments > 0 ? static_cast<float>(i) / static_cast<float>(segments) : 0;
            const float angle = (static_cast<float>(quadrant) + turn) * Pi / 2;
            AddVertex(center + Vector2{std::cos(angle), std::sin(angle)} * reach, coverage);
        }
    }

    void AddContour(float inset, float coverage) {
        const std::uint32_t first = VertexCount();
        for (int quadrant = 0; quadrant < 4; ++quadrant) AddCorner(quadrant, inset, coverage);
        // The first contour finds a length of 0 and adds no triangles. With four vertices each,
        // the second contour's last step joins 3, 0, 4 and 3, 4, 7, which closes the band.
        for (std::uint32_t i = 0; i < _contourLength; ++i) {
            const std::uint32_t here = first + i;
            const std::uint32_t next = first + (i + 1) % _contourLength;
            const std::uint32_t outer = here - _contourLength;
            _mesh.indices.insert(_mesh.indices.end(), {outer, next - _contourLength, next, outer, next, here});
        }
        _contourLength = VertexCount() - first;
    }

    void FillLastContour() {
        // Taken before the middle vertex is added, so it is that vertex's index, and the last
        // contour lies right below it.
        const std::uint32_t middle = VertexCount();
        const std::uint32_t first = middle - _contourLength;
        AddVertex({}, 1, true);
        for (std::uint32_t i = 0; i < _contourLength; ++i) {
            _mesh.indices.insert(_mesh.indices.end(), {middle, first + i, first + (i + 1) % _contourLength});
        }
    }

    WidgetMesh& _mesh;
    Rect _area;
    const FlatShape& _shape;
    const ShapePaint& _paint;
    float _pixel;
    Vector2 _halfSize;
    float _depth = 0;
    float _radius = 0;
    int _cornerSegments = 0;
    std::uint32_t _contourLength = 0;
};

}  // namespace

void AddShape(WidgetMesh& mesh, const Rect& area, const FlatShape& shape, const ShapePaint& paint, float pixel) {
    if (!area.IsEmpty()) ShapeBuilder(mesh, area, shape, paint, pixel).Build();
}

}  // namespace karvex
