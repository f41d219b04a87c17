/*
 * Draws squad badges by sprite and lets a holder stretch one widget over itself. The badge changes
 * its image when it has a real sprite to show, and finds its rectangle on first use. The holder
 * takes a badge through that rectangle: it reparents it, then anchors it to its own edges. A held
 * widget blocks another until it is detached or its destruction completes.
 */
#include "game/clans/windows/clan_badge.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "game/clans/clan_badge_factory.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanBadge);
KARVEX_COMPONENT(ClanBadgeButton);
KARVEX_COMPONENT(ClanBadgeHolder);

void ClanBadge::Describe(Fields& fields) {
    fields.Required("badgeTexture", _badgeTexture);
}

void ClanBadge::SetBadge(std::string_view badge) {
    if (const std::optional<Sprite> texture = ClanBadgeFactory::GetClanSprite(badge)) SetTexture(*texture);
}

void ClanBadge::SetTexture(const Sprite& texture) {
    if (texture) _badgeTexture->SetSprite(texture);
}

const Sprite& ClanBadge::Texture() const {
    return _badgeTexture->GetSprite();
}

RectTransform& ClanBadge::Widget() {
    // Looked up on first use and then kept, so a caller can ask for the rectangle at no repeated
    // cost.
    if (!_widget) _widget = GetComponent<RectTransform>();
    return *_widget;
}

void ClanBadgeButton::Describe(Fields& fields) {
    // The base call binds the inherited picture, without which SetTexture would have no image to
    // draw on.
    ClanBadge::Describe(fields);
    fields.Required("button", _button);
}

void ClanBadgeHolder::Describe(Fields& fields) {
    fields("right", right);
    fields("left", left);
    fields("top", top);
    fields("bottom", bottom);
}

RectTransform& ClanBadgeHolder::ThisWidget() {
    if (!_thisWidget) _thisWidget = GetComponent<RectTransform>();
    return *_thisWidget;
}

void ClanBadgeHolder::SetChild(RectTransform& child) {
    // A second widget is ignored without a word, so callers check Available() first.
    if (_child) return;
    child.GetTransform().SetParent(ThisWidget().GetTransform(), false);
    child.GetTransform().SetLocalScale({1, 1, 1});
    _child = &child;
    UpdateChild();
}

// The insets are signed offsets along the axes, not margins: in a holder 100 wide, left 10 and
// right -10 put the edges at 10 and 90, leaving 80. A positive right or top reaches beyond the
// holder. Call this again after changing an inset, as nothing here watches the fields.
void ClanBadgeHolder::UpdateChild() {
    if (!_child) return;
    _child->SetAnchors({0, 0}, {1, 1});
    _child->SetOffsetMin({static_cast<float>(left), static_cast<float>(bottom)});
    _child->SetOffsetMax({static_cast<float>(right), static_cast<float>(top)});
}

void ClanBadgeHolder::RemoveChild(bool destroy) {
    if (!_child) return;
    if (destroy) {
        // Held until the object is gone at the end of the frame: only then is the holder free for another badge.
        Destroy(_child->GetSceneObject());
        return;
    }
    const Ref<RectTransform> child = _child;
    _child = {};
    // Detached where it is drawn, its anchors no longer held to the holder: it keeps the size it had there.
    const Vector2 size = child->Size();
    child->GetTransform().SetParent(Ref<Transform>(), true);
    child->SetAnchors({0.5F, 0.5F}, {0.5F, 0.5F});
    child->SetSizeDelta(size);
}

}  // namespace karvex::clans
