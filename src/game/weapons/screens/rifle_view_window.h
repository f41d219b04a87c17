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

/// Shows a weapon viewer behind the other windows, and lets the player spin it. Windows are made from templates, which
/// cannot point into the scene, so unless one is set the viewer is the scene's one, taken as the window is enabled.
class RifleViewWindow : public ui::WindowView {
public:
    /// Where the viewer's picture is shown.
    const Ref<Image>& Picture() const { return _picture; }
    using WindowView::Show;

    void Describe(Fields& fields) override;
    void Show(const Ref<WeaponData>& weapon);
    /// The viewer it shows; empty until the window is first enabled, unless one was set.
    const Ref<weapons::RifleView>& RifleView() const { return _rifleView; }
    void SetRifleView(const Ref<weapons::RifleView>& rifleView) { _rifleView = rifleView; }

private:
    void OnCreate() override;
    void OnWillShow() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    Ref<Image> _picture;
    Ref<EventTrigger> _touchArea;
    Ref<weapons::RifleView> _rifleView;
    Ref<RenderTexture> _texture;
};

}  // namespace karvex::weapons
