#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Button;
class Image;
class RectTransform;
}  // namespace karvex

namespace karvex::clans {

/// A squad's badge: the picture of an emblem's name.
class ClanBadge : public Component {
public:
    void Describe(Fields& fields) override;

    /// Draws the picture of the emblem's name; a name without one (`None`, or no name) leaves the badge as it is.
    void SetBadge(std::string_view badge);
    /// Draws the picture unless there is none.
    void SetTexture(const Sprite& texture);
    RectTransform& Widget();
    const Sprite& Texture() const;

private:
    Ref<Image> _badgeTexture;
    Ref<RectTransform> _widget;
};

/// A badge that picks itself when tapped.
class ClanBadgeButton : public ClanBadge {
public:
    void Describe(Fields& fields) override;

    /// Named as the other squad windows name their button's getter: `Button` is the type's own name here.
    Button& GetButton() const { return *_button; }

private:
    Ref<Button> _button;
};

/// Holds one widget, a badge as a rule, stretched over itself within its insets.
class ClanBadgeHolder : public Component {
public:
    void Describe(Fields& fields) override;

    /// Only into an empty holder: the widget moves under it at scale 1 and is anchored to it.
    void SetChild(RectTransform& child);
    void SetChild(ClanBadge& badge) { SetChild(badge.Widget()); }
    /// Anchors the held widget's edges to the holder's, each moved by its inset.
    void UpdateChild();
    /// Destroys the held widget, the holder being free once it is gone, or detaches it from the holder: it keeps its
    /// size, no longer stretched over it.
    void RemoveChild(bool destroy);
    bool Available() const { return !_child; }
    const Ref<RectTransform>& Child() const { return _child; }
    RectTransform& ThisWidget();

    int right = 0;
    int left = 0;
    int top = 0;
    int bottom = 0;

private:
    Ref<RectTransform> _thisWidget;
    Ref<RectTransform> _child;
};

}  // namespace karvex::clans
