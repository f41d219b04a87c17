#pragma once

#include <vector>

#include "engine/device/screen.h"
#include "game/metagame/guard/connection_required_views.h"

namespace karvex {
class RectTransform;
}

namespace karvex::metagame {

/// The screens of the connection-required guard, above everything else. The guard's timers run on it, so dismissing it
/// cancels them all.
class ConnectionRequiredPresenter : public ui::ComponentView {
public:
    Signal<> PopupRetryButtonClicked;
    Signal<> PopupHelpButtonClicked;

    void Describe(Fields& fields) override;

    void ShowConnectionLostScreen();
    void HideConnectionLostScreen();
    /// Also puts up the splash image, which stays behind during a retry (the guard turns its busy indicator over it).
    void ShowConnectionErrorPopup(const ConnectionRequiredPopupView::ViewInfo& viewInfo);
    void HideConnectionErrorPopup();
    void ShowSplashImage();
    void HideAndDestroySplashImage();
    static void SetAudioListenerVolumeToOne();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnRectChanged() override { ApplySafeArea(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnDismiss() override { StopAllRoutines(); }

    void OnRetryButtonClicked() { PopupRetryButtonClicked(); }
    void OnHelpButtonClicked() { PopupHelpButtonClicked(); }
    void InstantiateSplashImage();
    void ApplySafeArea();

    std::vector<Ref<RectTransform>> _containersToApplySafeArea;
    Ref<ConnectionRequiredLostConnectionView> _connectionRequiredLostConnection;
    Ref<ConnectionRequiredPopupView> _connectionRequiredPopupView;
    Ref<ConnectionRequiredInfoView> _connectionRequiredInfoView;
    Ref<SceneObject> _splashImageTemplate;
    Ref<SceneObject> _splashImage;
    ScreenOrientation _screenOrientation = ScreenOrientation::Landscape;
};

}  // namespace karvex::metagame
