#include "framework/ui/text/label_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(CustomSizeUILabel);
KARVEX_COMPONENT(AnchorDisplacer);
KARVEX_COMPONENT(TextMeshScaler);
KARVEX_COMPONENT(WrapLabelSprite);

void CustomSizeUILabel::Describe(Fields& fields) {
    Label::Describe(fields);
    fields("_maxTextCharCount", _maxTextCharCount);
}

void CustomSizeUILabel::SetText(std::string strText) {
    Label::SetText(std::move(strText));
    UpdateWidth();
}

void CustomSizeUILabel::UpdateWidth() {
    if (GetSceneObject().ActiveInHierarchy()) {
        StartRoutine(ExecuteResize());
    } else {
        _hasPendingResize = true;
    }
}

float CustomSizeUILabel::StartWidth() {
    if (_startWidth < 0) _startWidth = Width();
    return _startWidth;
}

void CustomSizeUILabel::OnEnable() {
    Label::OnEnable();
    if (_hasPendingResize) UpdateWidth();
}

Routine CustomSizeUILabel::ExecuteResize() {
    co_await NextFrame();
    // The length in UTF-16 code units, as the character count is meant.
    const auto length = static_cast<float>(ToUtf16(Text()).size());
    const float share = _maxTextCharCount != 0 ? std::min(length / static_cast<float>(_maxTextCharCount), 1.0F) : 0;
    SetWidth(std::trunc(StartWidth() * share));
    _hasPendingResize = false;
}

void AnchorDisplacer::Describe(Fields& fields) {
    fields.Required("anchorTarget", _anchorTarget);
    fields("thisWidget", _thisWidget);
    fields("offset", _offset);
}

RectTransform& AnchorDisplacer::ThisWidget() {
    if (!_thisWidget) _thisWidget = &GetRect();
    return *_thisWidget;
}

void AnchorDisplacer::OnUpdate() {
    RectTransform& rect = ThisWidget();
    const Ref<Transform> label = &_anchorTarget->GetTransform();
    const int left = static_cast<int>(_anchorTarget->PrintedSize().x) + _offset;
    // Nothing to move while the text's end stays where it was: setting the anchors again would have the layout worked
    // out anew in every frame.
    if (const AnchorPoint held = rect.SideAnchor(RectSide::Left); held.target == label && held.absolute == left) return;
    const int right = left + RoundToInt(rect.Width());
    rect.SetSideAnchor(RectSide::Left, {label, 0, left});
    rect.SetSideAnchor(RectSide::Right, {label, 0, right});
}

void TextMeshScaler::Describe(Fields& fields) {
    fields("_targetFontSize", _targetFontSize);
}

Label& TextMeshScaler::Text() {
    if (!_text) _text = GetComponent<Label>();
    return *_text;
}

float TextMeshScaler::Scale() {
    Label& text = Text();
    if (text.Overflow() != TextOverflow::Shrink) return _targetFontSize / text.FontSize();
    // Our canvas units are the label's pixels, so the size it shrank to needs no conversion.
    const float used = text.FittedFontSize();
    return _targetFontSize < used ? _targetFontSize / used : 1;
}

// Our layouts ask for the preferred size only, and only after something has changed, so there is no changed flag to
// test and no minimum or flexible size to answer.
float TextMeshScaler::PreferredWidth() {
    if (GetSceneObject().ActiveInHierarchy()) _preferredWidth = Text().PreferredWidth() * Scale();
    return _preferredWidth;
}

float TextMeshScaler::PreferredHeight(float width) {
    if (GetSceneObject().ActiveInHierarchy()) _preferredHeight = Text().PreferredHeight(width) * Scale();
    return _preferredHeight;
}

void TextMeshScaler::ModifyMesh(WidgetMesh& mesh) {
    if (!Enabled()) return;
    const Rect area = GetRect().LocalRect();
    const Alignment align = Text().GetAlignment();
    // The point the alignment holds the text to: a corner, the middle of an edge, or the centre. It is measured with
    // half the size from the centre, so it lies on the rectangle: a point as far again from the centre would lie
    // outside it, and a text shrunk about that point would be drawn beyond its own box.
    const Vector2 origin{area.x + align.x * area.width, area.y + align.y * area.height};
    const float scale = Scale();
    for (WidgetVertex& vertex : mesh.vertices) vertex.position = origin + (vertex.position - origin) * scale;
}

void WrapLabelSprite::Describe(Fields& fields) {
    fields("_distance", _distance);
    fields("_mode", _mode);
}

void WrapLabelSprite::OnCreate() {
    if (const auto sprites = GetComponentsInChildren<Image>(); !sprites.empty()) _sprite = sprites.back();
    if (const auto labels = GetComponentsInChildren<Label>(); !labels.empty()) _label = labels.back();
}

void WrapLabelSprite::Wrap() {
    if (!_sprite || !_label) return;
    RectTransform& label = _label->GetRect();
    RectTransform& sprite = _sprite->GetRect();
    const int printed = static_cast<int>(std::ceil(_label->PrintedSize().x));
    const int spriteWidth = sprite.SideAnchor(RectSide::Right).absolute - sprite.SideAnchor(RectSide::Left).absolute;
    const int half = _distance / 2;
    bool moved = false;
    const auto hold = [&moved](RectTransform& rect, RectSide side, float relative, int absolute) {
        AnchorPoint anchor = rect.SideAnchor(side);
        if (anchor.relative == relative && anchor.absolute == absolute) return;
        moved |= anchor.relative != relative;
        anchor.relative = relative;
        anchor.absolute = absolute;
        rect.SetSideAnchor(side, anchor);
    };
    if (_mode == Mode::LabelSprite) {
        const int around = (spriteWidth + printed) / 2;
        hold(label, RectSide::Left, 0, 0);
        hold(label, RectSide::Right, 0.5F, around - spriteWidth - half);
        hold(sprite, RectSide::Left, 0.5F, around + half - spriteWidth);
        hold(sprite, RectSide::Right, 0.5F, around + half);
    } else {
        const int around = (spriteWidth + printed) / 2 - printed;
        hold(label, RectSide::Right, 1, 0);
        hold(label, RectSide::Left, 0.5F, around + half);
        hold(sprite, RectSide::Left, 0.5F, around - spriteWidth - half);
        hold(sprite, RectSide::Right, 0.5F, around - half);
    }
    if (moved) {
        Log::Warning("WrapLabelSprite on " + GetSceneObject().Name() + " have changed the anchors from " +
                     _sprite->GetSceneObject().Name() + " or " + _label->GetSceneObject().Name());
    }
}

}  // namespace karvex::ui
