#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/widget.h"

namespace karvex {
class CanvasGroup;
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class UIList;
}
namespace karvex::shooting {
class CharacterShooter;
}

namespace karvex::level {

class HUD;

/// Turns vertical drags over the zoom slider into steps. A drag that overshoots an end must first come back to it.
class ZoomInputListener : public WidgetComponent, public PressHandler, public DragHandler {
public:
    Signal<> OnDown;
    /// The whole height of the slider's area is a step of 1.
    Signal<float> OnMove;
    Signal<> OnUp;

    /// Where a drag stands against the ends of the zoom's range.
    enum class DragState { DraggingBetweenRange, DraggingBelowBottom, DraggingAboveTop };

    void Describe(Fields& fields) override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override { OnUp(); }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    Ref<HUD> _hud;
    Ref<RectTransform> _sliderAreaTransform;
    /// The last point of the drag, in the area's own space.
    Vector2 _lastPos;
    /// How far the drag has gone beyond the end it overshot: positive above the top, negative below the bottom.
    float _dragExcess = 0;
    DragState _curentDragState = DragState::DraggingBetweenRange;
};

/// The row of bullets that shows what is left in the clip. Each icon's second child is the bullet itself.
/// The engine has one kind of widget, so the row needs no choice of toolkit and has one count text; its widgets draw
/// in child order, so the icons need no drawing depths of their own.
class HUDClip : public Component {
public:
    void Describe(Fields& fields) override;

    void SetClipSize(int clipSize);
    void SetAmmoInfo(int clipCount);
    /// Appends the bullet image of every icon to the images that `SetBulletsColor` tints.
    void CacheBulletsRenderers();
    /// The number beside the row, for counts beyond the most icons that it holds.
    void SetAmmoLblActive(bool active);
    void SetAmmoLblText(const std::string& text);
    void SetBulletsColor(Color color);

private:
    Transform& Row() const;

    /// The row of icons, laid out at equal steps.
    Ref<ui::UIList> _ammoClip;
    /// Shows counts beyond the most icons that the row holds.
    Ref<Label> _ammoLbl;
    /// The clip size last set.
    int _clipSize = 0;
    int _maxClipSize = 50;
    /// The number of icons in the row, from the last clip size set.
    int _bulletAmmount = 0;
    /// The bullet images, for tinting; each clip size set appends the row's again.
    std::vector<Ref<Image>> _bulletsRendererList;
};

/// Dims a fire button while the weapon cools down.
class ShootButton : public Component {
public:
    void Describe(Fields& fields) override;

    void LockButton();
    void UnlockButton();

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// The button, as its layout names it; the dimming goes through `_buttonUi` alone.
    Ref<SceneObject> _fireButton;
    Ref<CanvasGroup> _buttonUi;
    static constexpr float lockedAlphaRatio = 0.4F;
    /// The level's player, whose cool-down this button follows; none outside a level.
    Ref<shooting::CharacterShooter> _player;
    /// The opacity that the unlock brings back.
    float _initAlpha = 1;
    bool _isLocked = false;
};

}  // namespace karvex::level
