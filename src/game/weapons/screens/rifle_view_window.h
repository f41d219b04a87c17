#pragma once

#include "framework/ui/windows/window_view.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class EventTrigger;
class Image;
class RenderTexture;
}  // namespace karvex

namespace karvex::weapons {

class RifleView;

/// Shows the scene's weapon viewer behind the other windows, and lets the player spin it. The viewer is the scene's
/// one, taken from `RifleView::OfScene()` as the window is enabled, so it is neither set on the window nor read from
/// it.
class RifleViewWindow : public ui::WindowView {
public:
    /// Where the viewer's picture is shown.
    const Ref<Image>& Picture() const { return _picture; }
    using WindowView::Show;

    void Describe(Fields& fields) override;
    void Show(const Ref<WeaponData>& weapon);

private:
    void OnCreate() override;
    void OnWillShow() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    Ref<Image> _picture;
    Ref<EventTrigger> _touchArea;
    Ref<RifleView> _rifleView;
    Ref<RenderTexture> _texture;
};

}  // namespace karvex::weapons
