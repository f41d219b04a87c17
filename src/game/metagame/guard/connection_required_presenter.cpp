/*
 * Puts the guard's connection screens up and down and passes the popup's button clicks on as its
 * own signals. The lost-connection screen gives way to the error popup, which comes with the info
 * strip and a splash image made at first use. Hiding the popup leaves the presenter and the splash
 * up, while disabling the presenter destroys the splash and brings the sound back. The layout
 * follows the device's safe area throughout.
 */
#include "game/metagame/guard/connection_required_presenter.h"

#include "engine/audio/audio_listener.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::metagame {

KARVEX_COMPONENT(ConnectionRequiredPresenter);

void ConnectionRequiredPresenter::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("containersToApplySafeArea", _containersToApplySafeArea);
    fields.Required("connectionRequiredLostConnection", _connectionRequiredLostConnection);
    fields.Required("connectionRequiredPopupView", _connectionRequiredPopupView);
    fields.Required("connectionRequiredInfoView", _connectionRequiredInfoView);
    fields.Required("splashImageTemplate", _splashImageTemplate);
}

// The presenter is shown before its child is activated; activation restarts the bar animation in
// the view's OnEnable.
void ConnectionRequiredPresenter::ShowConnectionLostScreen() {
    Show();
    _connectionRequiredLostConnection->GetSceneObject().SetActive(true);
}

void ConnectionRequiredPresenter::HideConnectionLostScreen() {
    _connectionRequiredLostConnection->GetSceneObject().SetActive(false);
}

// Unlike ShowConnectionLostScreen, this does not call Show on the presenter itself.
void ConnectionRequiredPresenter::ShowConnectionErrorPopup(const ConnectionRequiredPopupView::ViewInfo& viewInfo) {
    ShowSplashImage();
    HideConnectionLostScreen();
    _connectionRequiredPopupView->SetupUiAndShow(viewInfo);
    _connectionRequiredInfoView->Show();
}

void ConnectionRequiredPresenter::HideConnectionErrorPopup() {
    _connectionRequiredPopupView->Dismiss();
    _connectionRequiredInfoView->Dismiss();
}

void ConnectionRequiredPresenter::OnCreate() {
    _connectionRequiredPopupView->ClickRetryButton.Subscribe(this, &ConnectionRequiredPresenter::OnRetryButtonClicked);
    _connectionRequiredPopupView->ClickHelpButton.Subscribe(this, &ConnectionRequiredPresenter::OnHelpButtonClicked);
    // Needed here because _screenOrientation starts as Landscape: on a device already in
    // landscape, OnUpdate would see no change.
    ApplySafeArea();
}

void ConnectionRequiredPresenter::OnUpdate() {
    if (Screen::Orientation() != _screenOrientation) ApplySafeArea();
}

void ConnectionRequiredPresenter::OnDisable() {
    HideAndDestroySplashImage();
    SetAudioListenerVolumeToOne();
}

void ConnectionRequiredPresenter::OnDestroy() {
    SetAudioListenerVolumeToOne();
    _connectionRequiredPopupView->ClickRetryButton.UnsubscribeAll(this);
    _connectionRequiredPopupView->ClickHelpButton.UnsubscribeAll(this);
}

void ConnectionRequiredPresenter::ShowSplashImage() {
    if (!_splashImage) InstantiateSplashImage();
    _splashImage->SetActive(true);
}

void ConnectionRequiredPresenter::InstantiateSplashImage() {
    // First among the children, so that it is drawn behind the views.
    _splashImage = Instantiate(_splashImageTemplate, GetTransform());
    _splashImage->GetTransform().SetAsFirstSibling();
}

void ConnectionRequiredPresenter::HideAndDestroySplashImage() {
    // The member is emptied first, so a second call returns at once and the next ShowSplashImage
    // makes a new image.
    const Ref<SceneObject> splash = std::exchange(_splashImage, nullptr);
    if (!splash) return;
    splash->SetActive(false);
    Destroy(*splash);
}

void ConnectionRequiredPresenter::SetAudioListenerVolumeToOne() {
    // No earlier volume is remembered; it goes to 1 whatever it was before the popup set it to 0.
    AudioListener::SetVolume(1);
}

void ConnectionRequiredPresenter::ApplySafeArea() {
    // Stored so that OnUpdate applies the area once for each turn of the screen.
    _screenOrientation = Screen::Orientation();
    const Rect safe = Screen::SafeArea();
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    for (const auto& container : _containersToApplySafeArea) {
        // Anchors are fractions of the screen: on 2000 by 1000, a safe area at x 100, y 0, sized
        // 1800 by 1000, gives (0.05, 0) to (0.95, 1).
        container->SetAnchors({safe.x / width, safe.y / height},
                              {(safe.x + safe.width) / width, (safe.y + safe.height) / height});
    }
}

}  // namespace karvex::metagame
