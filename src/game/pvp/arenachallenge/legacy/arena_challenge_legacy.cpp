/*
 * Runs the challenge tab of the arena window and the switch that shows or hides its button. A fill
 * subscribes to the client's signals and asks for a sync; the answer refreshes the view and the
 * analytics, marks the tab filled and then tells the waiting caller. Later syncs take the same
 * path until ResetFill drops the subscriptions, after which the next fill starts over.
 */
#include "game/pvp/arenachallenge/legacy/arena_challenge_legacy.h"

#include <utility>

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/layout/distributors.h"
#include "game/app/app.h"
#include "game/economy/energy/energy_service.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"
#include "game/pvp/legacy/arena_interactor.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ArenaChallengeTabDisabler);
KARVEX_COMPONENT(ArenaChallengePresenter);

void ArenaChallengeConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
}

void ArenaChallengeTabDisabler::OnCreate() {
    Apply();
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &ArenaChallengeTabDisabler::Apply);
}

void ArenaChallengeTabDisabler::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void ArenaChallengeTabDisabler::Apply() {
    // Turning the object off leaves the subscription in place, as only OnDestroy removes it, so a
    // later config change can bring the button back.
    GetSceneObject().SetActive(ArenaChallengeConfig::Get().IsEnabled);
    if (const Ref<ui::UIDistribute> layout = GetComponentInParent<ui::UIDistribute>(true)) layout->RepositionNow();
}

// Both are defined here because the header only forward-declares ArenaChallengeAnalytics, and the
// unique_ptr needs the full type to delete it.
ArenaChallengePresenter::ArenaChallengePresenter() = default;
ArenaChallengePresenter::~ArenaChallengePresenter() = default;

ArenaChallengeAnalytics& ArenaChallengePresenter::Analytics() {
    if (!_analytics) _analytics = std::make_unique<ArenaChallengeAnalytics>();
    return *_analytics;
}

void ArenaChallengePresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("arenaPopupPresenter", _arenaPopupPresenter);
    fields.Required("arenaChallengeView", _arenaChallengeView);
}

bool ArenaChallengePresenter::IsChallengeInProgress() const {
    return App::IsValid() && App::ArenaChallengeClient().IsChallengeInProgress();
}

void ArenaChallengePresenter::FillTabView(std::function<void(bool success)> callback) {
    if (_isFilled) {
        if (callback) callback(true);
        return;
    }
    ArenaChallengeClient& client = App::ArenaChallengeClient();
    // A fill asked again before the first has answered keeps the one subscription: each sync must reach the tab once.
    if (!_subscribed) {
        _subscribed = true;
        client.OnSync.Subscribe(this, &ArenaChallengePresenter::OnSync);
        client.OnSyncError.Subscribe(this, &ArenaChallengePresenter::OnSyncError);
        client.OnActionError.Subscribe(this, &ArenaChallengePresenter::OnActionError);
    }
    // Stored before Sync, as the subscriptions are made before it, so that even an immediate
    // answer finds its receiver.
    _onFilledTabViewCallback = std::move(callback);
    client.Sync();
}

void ArenaChallengePresenter::OnSync(const ArenaChallengeDataPointer& holder) {
    // The server adds a won round's energy to the arena's energy, and this tab grants none itself: take its count, so
    // that the top bar shows what the next match may spend without waiting for a relaunch.
    App::ServicesProvider().GetEnergyService().FetchEnergies({});
    _arenaChallengeView->UpdateMetadata(holder);
    Analytics().UpdateMetadata(holder);
    // Set ahead of the callback, so that a caller asking IsFilled from within it gets true.
    _isFilled = true;
    // The member is emptied before the call: a later sync does not answer the same caller twice,
    // and a fill asked from inside the callback keeps its own.
    if (auto callback = std::exchange(_onFilledTabViewCallback, {})) callback(true);
}

void ArenaChallengePresenter::OnSyncError() {
    // The filled flag is left alone, so after a failed first sync the next FillTabView asks the
    // server again, on the subscriptions already made.
    if (auto callback = std::exchange(_onFilledTabViewCallback, {})) callback(false);
}

void ArenaChallengePresenter::OnActionError() {
    _arenaPopupPresenter->ShowTryAgainError();
}

void ArenaChallengePresenter::ShowTabView() {
    // Given before activation, because the view's OnEnable starts the analytics interaction only
    // if it already has them.
    _arenaChallengeView->SetAnalytics(&Analytics());
    _arenaChallengeView->GetSceneObject().SetActive(true);
}

void ArenaChallengePresenter::HideTabView() {
    _arenaChallengeView->GetSceneObject().SetActive(false);
}

void ArenaChallengePresenter::ResetFill() {
    // With the app gone there is no client to unsubscribe from, yet the flags below are still
    // cleared.
    if (App::IsValid() && _subscribed) {
        ArenaChallengeClient& client = App::ArenaChallengeClient();
        client.OnSync.UnsubscribeAll(this);
        client.OnSyncError.UnsubscribeAll(this);
        client.OnActionError.UnsubscribeAll(this);
    }
    _subscribed = false;
    _isFilled = false;
}

void ArenaChallengePresenter::OnDestroy() {
    ResetFill();
}

void ArenaChallengePresenter::SetMissionStartButtonStatus(bool enabled) {
    _arenaChallengeView->SetMissionStartButtonStatus(enabled);
}

void ArenaChallengePresenter::UpdateUi(const ArenaChallengeDataPointer& holder) {
    _arenaChallengeView->UpdateMetadata(holder);
}

}  // namespace karvex::pvp
