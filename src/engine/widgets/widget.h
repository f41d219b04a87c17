#pragma once

#include <optional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/widgets/drawing/widget_mesh.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

class Material;
class Texture;

/// The base of whatever is drawn in a rectangle. By itself it is an invisible area that stops touches.
class Widget : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

    Color GetColor() const { return _codeColor ? *_codeColor : ContentColor(); }
    void SetColor(Color color);
    /// The colour's alpha.
    float Alpha() const { return GetColor().a; }
    void SetAlpha(float alpha);
    /// Multiplies what is drawn without rebuilding it.
    Color Tint() const { return _tint; }
    void SetTint(Color tint);

    float Width() const;
    float Height() const;
    void SetWidth(float width);
    void SetHeight(float height);

    /// Lifts it, with its descendants, above the rest of its panel.
    int Depth() const { return _depth; }
    void SetDepth(int depth);
    /// Whether it stops touches.
    bool IsRaycastTarget() const { return _touch ? *_touch : StopsTouchesByDefault(); }
    void SetRaycastTarget(bool stopsTouches);
    /// Whether any of it is on the screen, uncut and not faded out.
    bool IsVisible() const;

    const Ref<Material>& GetMaterial() const { return _material; }
    void SetMaterial(const Ref<Material>& material);

    /// Has the mesh built again before it is next drawn.
    void SetVerticesDirty();

    // For the widget system.
    /// The mesh for an area of this size; `pixel` is the length of a screen pixel.
    const WidgetMesh& MeshFor(const Rect& area, float pixel);
    /// Empty for the glyph atlas.
    virtual Ref<Texture> DrawnTexture() const { return {}; }
    virtual void OnLayout() {}

protected:
    virtual void BuildMesh(WidgetMesh& /*mesh*/, const Rect& /*area*/, float /*pixel*/) {}
    void OnCloned(const Component& original) override;
    /// The colour that it has until code sets one.
    Color ContentColor() const { return _color ? *_color : DefaultColor(); }
    virtual Color DefaultColor() const { return Color::White; }
    virtual bool StopsTouchesByDefault() const { return true; }

    /// Stores a value that the mesh depends on.
    template <class T>
    bool AssignDrawn(T& member, const T& value, WidgetChange change = WidgetChange::Look) {
        const bool changed = Assign(member, value, change);
        _meshIsStale |= changed;
        return changed;
    }

private:
    std::optional<Color> _color;
    std::optional<Color> _codeColor;
    std::optional<bool> _touch;
    Color _tint = Color::White;
    Ref<Material> _material;
    int _depth = 0;

    WidgetMesh _mesh;
    Rect _meshArea;
    float _meshPixel = 0;
    int _atlasGeneration = 0;
    bool _meshIsStale = true;
};

/// Beside a widget, changes its mesh each time that is built.
class MeshModifier : public WidgetComponent {
public:
    virtual void ModifyMesh(WidgetMesh& mesh) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SetVerticesDirty();
};

}  // namespace karvex
