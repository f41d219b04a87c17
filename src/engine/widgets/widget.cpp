/*
 * Holds what all widgets share: colour, size, depth, touch and a cached mesh. Setters compare
 * first and report to the widget system only a real change, with the least kind of work that it
 * needs. MeshFor rebuilds the mesh when it is stale and then lets the enabled modifiers change it.
 */
#include "engine/widgets/widget.h"

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"

namespace karvex {

KARVEX_COMPONENT(Widget);

void Widget::Describe(Fields& fields) {
    fields("color", _color);
    fields("touch", _touch);
    fields("depth", _depth);
    fields("material", _material);
}

void Widget::OnCloned(const Component& original) {
    // Describe does not list this colour, so it is carried over by hand.
    _codeColor = static_cast<const Widget&>(original)._codeColor;
}

void Widget::SetColor(Color color) {
    AssignDrawn(_codeColor, std::optional(color));
}

void Widget::SetAlpha(float alpha) {
    SetColor(GetColor().WithAlpha(alpha));
}

void Widget::SetTint(Color tint) {
    // Assign and not AssignDrawn: the look is worked out again but the mesh is kept.
    Assign(_tint, tint, WidgetChange::Look);
}

float Widget::Width() const {
    return GetRect().Width();
}

float Widget::Height() const {
    return GetRect().Height();
}

void Widget::SetWidth(float width) {
    GetRect().SetWidth(width);
}

void Widget::SetHeight(float height) {
    GetRect().SetHeight(height);
}

void Widget::SetDepth(int depth) {
    // Depth is summed and sorted while the tree is gathered, so a new one needs a new gathering.
    Assign(_depth, depth, WidgetChange::Structure);
}

void Widget::SetRaycastTarget(bool stopsTouches) {
    _touch = stopsTouches;
}

bool Widget::IsVisible() const {
    return IsActiveAndEnabled() && Alpha() > 0 && VisibleRect(GetSceneObject()).has_value();
}

void Widget::SetMaterial(const Ref<Material>& material) {
    AssignDrawn(_material, material);
}

void Widget::SetVerticesDirty() {
    // Marked even while inactive, so that the mesh is built anew once the widget is drawn again.
    _meshIsStale = true;
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Look);
}

const WidgetMesh& Widget::MeshFor(const Rect& area, float pixel) {
    const int generation = FontLibrary::Instance().Atlas().Generation();
    if (!_meshIsStale && area == _meshArea && pixel == _meshPixel && generation == _atlasGeneration) return _mesh;
    // The mark is cleared and the generation noted before building. A change that BuildMesh itself
    // causes then leads to another build at the next call.
    _meshIsStale = false;
    _meshArea = area;
    _meshPixel = pixel;
    _atlasGeneration = generation;
    ++WidgetSystem::Statistics().meshRebuilds;

    _mesh.Clear();
    BuildMesh(_mesh, area, pixel);
    for (const Ref<MeshModifier>& modifier : GetComponents<MeshModifier>()) {
        if (modifier->Enabled()) modifier->ModifyMesh(_mesh);
    }
    return _mesh;
}

void MeshModifier::OnEnable() {
    WidgetComponent::OnEnable();
    SetVerticesDirty();
}

void MeshModifier::OnDisable() {
    WidgetComponent::OnDisable();
    SetVerticesDirty();
}

void MeshModifier::SetVerticesDirty() {
    // Every widget on the object is marked, as each one's mesh passes through the modifier.
    for (const Ref<Widget>& widget : GetComponents<Widget>()) widget->SetVerticesDirty();
}

}  // namespace karvex
