#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class CanvasGroup;
class RectTransform;
}  // namespace karvex

namespace karvex::weapons {

/// A trial entrance for the recommended-upgrades popup, played when the A key goes down: the title fades in and rises
/// into place, then the current weapon's side fades in and moves to the middle. It starts with everything clear and
/// waits for a keyboard, so the shipped popup carries it switched off: on a phone its weapons would stay unseen.
class RecommendedUpgradesViewAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void Play();

    Ref<CanvasGroup> _titleCanvasGroup;
    Ref<CanvasGroup> _currentWeaponCanvasGroup;
    Ref<CanvasGroup> _upgradedWeaponCanvasGroup;
    Ref<RectTransform> _titleRect;
    Ref<RectTransform> _currentWeaponPopupRect;
    Ref<RectTransform> _upgradedWeaponPopupRect;

    Vector2 _originalTitleAnchorPosition;
    Vector2 _originalLeftPopupMinAnchor;
};

}  // namespace karvex::weapons
