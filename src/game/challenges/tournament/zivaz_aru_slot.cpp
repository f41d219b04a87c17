#include "game/challenges/tournament/zivaz_aru_slot.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/assets/weak_reference.h"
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
        // Without an animation to play, a card unlocked just now shows its unlocked state at once.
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
      _metagameStatus(inputs.metagameStatus),
      _tournamentManager(&App::TournamentManager()),
      _unlockAnim(inputs.unlockCardAnim) {
    _slotID = slotID;
}

ZivazAruSlotController::~ZivazAruSlotController() {
    Unsubscribe();
}

bool ZivazAruSlotController::IsUnlocked() const {
    // The tournament is the application's, gone with it.
    return App::IsValid() && _tournamentManager->CanShow();
}

void ZivazAruSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                   const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    std::vector<std::string> bundles{std::string(SlotImageBundleName)};
    // Before the tournament's weeks have come there is no week whose content the card could load, only its picture.
    if (const Ref<TournamentWeekData> week = _tournamentManager->CurrentWeekData(); week->Scenery()) {
        for (const bundles::IBundle* bundle : App::Bundles().GetTournamentBundles(*week->Scenery())) {
            bundles.push_back(bundle->GetName());
        }
    }
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

void ZivazAruSlotController::Present() {
    const Ref<ZivazAruSlotView> view = CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return IsUnlocked(); }), Guard(this, &ZivazAruSlotController::OnButtonClick));
    _metagameStatus->Disconnected.Subscribe(this, &ZivazAruSlotController::OnDisconnected);
    _tournamentManager->OnTournamentChanged.Subscribe(this, &ZivazAruSlotController::OnTournamentChanged);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

void ZivazAruSlotController::Unsubscribe() {
    // A card still held when the application ends is destroyed after the connection status and the tournament.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
    _tournamentManager->OnTournamentChanged.UnsubscribeAll(this);
}

void ZivazAruSlotController::Dismiss() {
    StopRoutines();
    Unsubscribe();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

void ZivazAruSlotController::OnConnected() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &ZivazAruSlotController::OnConnected);
    StopRoutines();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->OnConnect();
    RequestBundles(Guard(this, &ZivazAruSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void ZivazAruSlotController::OnDisconnected() {
    SetConnected(false);
    StopRoutines();
    if (const Ref<ZivazAruSlotView> view = GetView()) view->OnDisconnect();
    // Disconnections can follow one another (a failed load while offline); the next connection reloads once.
    _metagameStatus->Connected.Unsubscribe(this, &ZivazAruSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &ZivazAruSlotController::OnConnected);
}

void ZivazAruSlotController::OnTournamentChanged() {
    if (_metagameStatus->IsConnected()) OnConnected();
}

void ZivazAruSlotController::OnBundleReady() {
    const TournamentConfig& config = TournamentConfig::Get();
    const int region = core::RuntimeInfo::IsChineseCompliant() ? config.UnlockRegionChina : config.UnlockRegion;
    const int minSpecOps = config.UnlockSpecOps;
    std::optional<Sprite> sprite;
    if (_slotVisualData) {
        if (const Ref<Texture> texture = core::WeakReferenceController::LoadAssetFromBundle<Texture>(
                std::string(SlotImageBundleName), _slotVisualData->GetImageName())) {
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
    // The unlock is recorded before the week's time is asked: the first ask can end the week (or find the first
    // week), and the reload that follows happens inside this call, with the bundles already in; seeing the card
    // still unlocked "right now", it would play the whole unlock a second time.
    const bool unlocked = IsUnlocked();
    if (unlocked) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
    // An unlock that ends after the card went offline leaves it offline, with no countdown over the offline icon; the
    // next connection reloads the card and counts down then.
    if (unlocked && IsConnected() && _tournamentManager->TournamentTimeLeft().TotalSeconds() > 0) {
        StartRoutine(UpdateTimer());
    }
}

Routine ZivazAruSlotController::UpdateTimer() {
    const TimeSpan tick = TimeSpan::FromSeconds(1);
    TimeSpan tournamentTimeLeft = _tournamentManager->TournamentTimeLeft();
    while (tournamentTimeLeft.TotalSeconds() > 0) {
        tournamentTimeLeft -= tick;
        if (const Ref<ZivazAruSlotView> view = GetView()) view->SetTimerValue(tournamentTimeLeft, true);
        co_await Seconds(1);
    }
    if (const Ref<ZivazAruSlotView> view = GetView()) view->SetTimerValue(tournamentTimeLeft, false);
    co_await Seconds(1);
    OnConnected();
}

void ZivazAruSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (IsUnlocked()) {
        // The presenter is the menus' scene's; a click that comes as that scene ends finds it gone.
        if (const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter()) {
            presenter->PresentScreenViewController(menus::MenusScreen::Tournament);
        }
    } else if (const Ref<ZivazAruSlotView> view = GetView()) {
        view->WiggleLock();
    }
}

}  // namespace karvex::challenges
