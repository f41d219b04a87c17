#include "game/challenges/tournament/zivaz_aru_slot.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "framework/core/app/runtime_info.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manifest.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/home/config/home_screen_remote_config.h"
#include "game/home/slots/slot_components.h"
#include "game/level/scene/scenery_data.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::challenges {

KARVEX_COMPONENT(ZivazAruSlotView);

namespace {

TournamentManager& Manager() {
    return App::TournamentManager();
}

metagame::IMetagameStatus& Status() {
    return App::MetagameStatus();
}

}  // namespace

// The card.

void ZivazAruSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("lockComponentView", _lockComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("imageComponentView", _imageComponentView);
}

void ZivazAruSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked) {
    Button()->Setup(std::move(isUnlocked), std::move(onButtonClicked));
    Button()->SetInteractable(false);
}

void ZivazAruSlotView::OnConnect() {
    _loadingComponentView->Enable(true);
    _lockComponentView->Lock(false);
    _lockComponentView->EnableRequirementText(false);
    _timerComponentView->Enable(false);
    _offlineComponentView->Enable(false);
    Button()->SetInteractable(false);
}

void ZivazAruSlotView::OnDisconnect() {
    _offlineComponentView->Enable(true);
    _lockComponentView->Lock(false);
    _timerComponentView->Enable(false);
    _loadingComponentView->Enable(false);
    Button()->SetInteractable(false);
}

void ZivazAruSlotView::OnBundleReady(const std::optional<Sprite>& sprite, bool isUnlocked, int minPrimaryMission,
                                     int minSpecOpsMission, int region, bool wasUnlockedRightNow,
                                     const home::SlotInputs::UnlockCardAnim& unlockAnim,
                                     std::function<void()> onFinish) {
    _loadingComponentView->Enable(false);
    _imageComponentView->SetSprite(sprite.value_or(Sprite()));
    _imageComponentView->SetSlotImageVerticalOffset();
    _lockComponentView->EnableRequirementText(true);
    _lockComponentView->SetRequirementText(region - 1, minPrimaryMission, minSpecOpsMission + 1);
    if (!isUnlocked) {
        _lockComponentView->Lock(true);
    } else if (!wasUnlockedRightNow || !unlockAnim) {
        _lockComponentView->Lock(false);
        _lockComponentView->EnableRequirementText(false);
        if (onFinish) onFinish();
    } else {
        unlockAnim(*_lockComponentView, _imageComponentView.Get(), std::move(onFinish));
    }
    Button()->SetInteractable(true);
}

void ZivazAruSlotView::SetTimerValue(TimeSpan timeSpan, bool isRunning) {
    _timerComponentView->SetTimerValue(timeSpan, isRunning, "TimerLeft", "TimerStartsIn", false);
    _timerComponentView->Enable(isRunning);
}

void ZivazAruSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

void ZivazAruSlotView::OnDismiss() {
    BaseSlotView::OnDismiss();
    Destroy(GetSceneObject());
}

// The controller.

ZivazAruSlotController::ZivazAruSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "zivazaru"),
      _routineHelper(inputs.routines),
      _unlockAnim(inputs.unlockCardAnim) {
    _slotID = slotID;
}

ZivazAruSlotController::~ZivazAruSlotController() {
    Unsubscribe();
}

bool ZivazAruSlotController::IsUnlocked() const {
    return App::IsValid() && Manager().CanShow();
}

void ZivazAruSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                   const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    _bundleDependencies = {std::string(SlotImageBundleName)};
    if (const Ref<TournamentWeekData> week = Manager().CurrentWeekData(); week && week->Scenery()) {
        for (const bundles::IBundle* bundle : App::Bundles().GetTournamentBundles(*week->Scenery())) {
            if (bundle) _bundleDependencies.push_back(bundle->GetName());
        }
    }
    _slotVisualData = Config().FindVisualData(_slotID);
}

void ZivazAruSlotController::Present() {
    SlotControllerBase::Present();
    const Ref<ZivazAruSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return IsUnlocked(); }), Guard(this, &ZivazAruSlotController::OnButtonClick));
    Status().Disconnected.Subscribe(this, &ZivazAruSlotController::OnDisconnected);
    Manager().OnTournamentChanged.Subscribe(this, &ZivazAruSlotController::OnTournamentChanged);
    if (Status().IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

void ZivazAruSlotController::Unsubscribe() {
    if (!App::IsValid()) return;
    Status().Connected.UnsubscribeAll(this);
    Status().Disconnected.UnsubscribeAll(this);
    Manager().OnTournamentChanged.UnsubscribeAll(this);
}

void ZivazAruSlotController::Dismiss() {
    StopRoutines();
    Unsubscribe();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

void ZivazAruSlotController::OnConnected() {
    SetConnected(true);
    Status().Connected.Unsubscribe(this, &ZivazAruSlotController::OnConnected);
    StopRoutines();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->OnConnect();
    RequestBundles(Guard(this, &ZivazAruSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void ZivazAruSlotController::OnDisconnected() {
    SetConnected(false);
    StopRoutines();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->OnDisconnect();
    Status().Connected.Unsubscribe(this, &ZivazAruSlotController::OnConnected);
    Status().Connected.Subscribe(this, &ZivazAruSlotController::OnConnected);
}

void ZivazAruSlotController::OnTournamentChanged() {
    if (Status().IsConnected()) OnConnected();
}

void ZivazAruSlotController::OnBundleReady() {
    const TournamentConfig& config = TournamentConfig::Get();
    const int region = core::RuntimeInfo::IsChineseCompliant() ? config.UnlockRegionChina : config.UnlockRegion;
    const int minSpecOps = config.UnlockSpecOps;
    std::optional<Sprite> sprite;
    if (_slotVisualData) {
        bundles::Bundles& bundles = App::Bundles();
        if (const Ref<Texture> texture = bundles.LoadAssetSync<Texture>(_slotVisualData->GetImageName(),
                                                                        bundles.GetBundle(SlotImageBundleName))) {
            sprite = Sprite(texture);
        }
    }
    const Ref<ZivazAruSlotView> view = GetView();
    if (!view) return;
    const bool unlocked = IsUnlocked();
    // Before the server's tournament section has come, the lock says nothing about the player.
    if (home::LockedAnimState::Get(_slotID) == home::LockedAnimState::NeverStored && !unlocked &&
        TournamentManager::HaveTournamentConfigAlreadyBeenLoaded()) {
        home::LockedAnimState::Set(_slotID, home::LockedAnimState::SeenLocked);
    }
    const bool wasUnlockedRightNow =
        home::LockedAnimState::Get(_slotID) == home::LockedAnimState::SeenLocked && unlocked;
    view->OnBundleReady(sprite, unlocked, 0, minSpecOps, region, wasUnlockedRightNow, _unlockAnim,
                        Guard(this, &ZivazAruSlotController::OnFinish));
}

void ZivazAruSlotController::OnFinish() {
    if (IsUnlocked() && Manager().TournamentTimeLeft().TotalSeconds() > 0) StartRoutine(UpdateTimer());
    if (IsUnlocked()) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
}

Routine ZivazAruSlotController::UpdateTimer() {
    const TimeSpan tick = TimeSpan::FromSeconds(1);
    TimeSpan left = Manager().TournamentTimeLeft();
    while (left.TotalSeconds() > 0) {
        left -= tick;
        if (const Ref<ZivazAruSlotView> view = GetView()) view->SetTimerValue(left, true);
        co_await Seconds(1);
    }
    if (const Ref<ZivazAruSlotView> view = GetView()) view->SetTimerValue(left, false);
    co_await Seconds(1);
    OnConnected();
}

void ZivazAruSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (IsUnlocked()) {
        if (const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter()) {
            presenter->PresentScreenViewController(menus::MenusScreen::Tournament);
        }
    } else if (const Ref<ZivazAruSlotView> view = GetView()) {
        view->WiggleLock();
    }
}

}  // namespace karvex::challenges
