#include "game/challenges/shootingrange/shooting_range_slot.h"

#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/sprite.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/utils/component_extensions.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/challenges/shootingrange/broadcast.h"
#include "game/challenges/shootingrange/client_flow.h"
#include "game/challenges/shootingrange/config.h"
#include "game/challenges/shootingrange/menus_view.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::shootingrange {

KARVEX_COMPONENT(ShootingRangeSlotView);

void ShootingRangeSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields("freeRoundBanner", _freeRoundBanner);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("lockComponentView", _lockComponentView);
}

void ShootingRangeSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onClick) {
    Button()->Setup(std::move(isUnlocked), std::move(onClick));
    // The banner waits for the server's word on a free challenge.
    core::SetActive(_freeRoundBanner, false);
}

void ShootingRangeSlotView::OnConnected() {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(true);
    Button()->SetInteractable(true);
}

void ShootingRangeSlotView::OnDisconnect() {
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
    _lockComponentView->Lock(false);
    Button()->SetInteractable(false);
}

void ShootingRangeSlotView::OnBundleReady(const std::optional<Sprite>& image, bool isUnlocked, bool hasFreeDiamonds,
                                          int requiredCity, int requiredPrimaryMission, int requiredSpecOpsMission,
                                          bool wasUnlockedRightNow, const home::SlotInputs::UnlockCardAnim& unlockAnim,
                                          std::function<void()> onFinish) {
    // Without visual data, or with no picture of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(image.value_or(Sprite()));
    _loadingComponentView->Enable(false);
    _lockComponentView->Lock(true);
    _lockComponentView->SetRequirementText(requiredCity, requiredPrimaryMission, requiredSpecOpsMission);
    if (!isUnlocked) {
        _lockComponentView->EnableRequirementText(true);
        return;
    }
    auto unlock = [view = Ref<ShootingRangeSlotView>(this), hasFreeDiamonds, onFinish] {
        if (!view) return;
        view->_lockComponentView->Lock(false);
        // Shown by an earlier locked pass of the same card, the requirement would stay over the unlocked one.
        view->_lockComponentView->EnableRequirementText(false);
        core::SetActive(view->_freeRoundBanner, hasFreeDiamonds);
        if (onFinish) onFinish();
    };
    // Without an animation to play, a card unlocked just now shows its unlocked state at once.
    if (wasUnlockedRightNow && unlockAnim) {
        unlockAnim(*_lockComponentView, _imageComponentView.Get(), unlock);
    } else {
        unlock();
    }
}

void ShootingRangeSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

void ShootingRangeSlotView::OnDismiss() {
    BaseSlotView::OnDismiss();
    Destroy(GetSceneObject());
}

// The inputs every card shares come from the home screen; the card builds its own client stack here.
ShootingRangeSlotController::ShootingRangeSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "shootingrange"),
      _metagameExecuteOnConnect(std::make_unique<MetagameExecuteOnConnect>(App::MetagameStatus())),
      _broadcastMain(std::make_unique<BroadcastMain>()),
      _client(ClientCreator::CreateShootingRangeChallengeClient()),
      _clientFlow(std::make_unique<ClientFlow>(*_client, *_broadcastMain, *_metagameExecuteOnConnect)),
      _routineHelper(inputs.routines),
      _metagameStatus(inputs.metagameStatus),
      _unlockAnim(inputs.unlockCardAnim) {
    _slotID = slotID;
    _client->LoadCache();
}

ShootingRangeSlotController::~ShootingRangeSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

void ShootingRangeSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                        const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {slotImageBundle};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

bool ShootingRangeSlotController::IsUnlocked() const {
    // The range's own rule (the second city, or the first city's seventh mission won), which its map pin follows too.
    return ShootingRangeRequirements::IsUnlocked();
}

void ShootingRangeSlotController::Present() {
    // The card's bundle went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    _shootingRangeChallengeConfig = ShootingRangeChallengeConfig::Get();
    _isInfoFetched = false;
    _metagameExecuteOnConnect->SetEnabled(true);
    _clientFlow->SetEnabled(true);
    const Ref<ShootingRangeSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return _shootingRangeChallengeConfig.Enabled && IsUnlocked(); }),
                Guard(this, &ShootingRangeSlotController::OnButtonClick));
    _metagameStatus->Disconnected.Subscribe(this, &ShootingRangeSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

void ShootingRangeSlotController::OnConnected() {
    SetConnected(true);
    const Ref<ShootingRangeSlotView> view = GetView();
    if (!view) return;
    view->OnConnected();
    _metagameStatus->Connected.Unsubscribe(this, &ShootingRangeSlotController::OnConnected);
    _clientFlow->GetChallenge(true,
                              Guard(this,
                                    [this](const ChallengePtr& challenge) {
                                        _shootingRangeChallenge = challenge;
                                        _isInfoFetched = true;
                                    }),
                              Guard(this, [this] { _isInfoFetched = true; }));
    StartDataFetchCheck(Guard(this, &ShootingRangeSlotController::OnAllDataFetched));
}

void ShootingRangeSlotController::OnAllDataFetched() {
    RequestBundles(Guard(this, &ShootingRangeSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void ShootingRangeSlotController::OnDisconnected() {
    SetConnected(false);
    // Subscribed once, however often the disconnection is told (or the pictures fail) before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &ShootingRangeSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &ShootingRangeSlotController::OnConnected);
    StopRoutines();
    if (const Ref<ShootingRangeSlotView> view = GetView()) view->OnDisconnect();
}

void ShootingRangeSlotController::OnBundleReady() {
    const Ref<ShootingRangeSlotView> view = GetView();
    if (!_shootingRangeChallenge || !view) return;
    std::optional<Sprite> image;
    if (_slotVisualData) {
        bundles::Bundles& bundles = App::Bundles();
        if (const Ref<Texture> texture =
                bundles.LoadAssetSync<Texture>(_slotVisualData->GetImageName(), bundles.GetBundle(slotImageBundle))) {
            image = Sprite(texture);
        }
    }
    const bool unlocked = IsUnlocked();
    if (home::LockedAnimState::Get(_slotID) == home::LockedAnimState::NeverStored && !unlocked) {
        home::LockedAnimState::Set(_slotID, home::LockedAnimState::SeenLocked);
    }
    const bool wasUnlockedRightNow =
        home::LockedAnimState::Get(_slotID) == home::LockedAnimState::SeenLocked && unlocked;
    view->OnBundleReady(image, unlocked, _shootingRangeChallenge->HasFreeChallenge,
                        ShootingRangeRequirements::RegionToUnlock - 1, ShootingRangeRequirements::PrimaryMission + 1, 0,
                        wasUnlockedRightNow, _unlockAnim, Guard(this, [this] {
                            if (IsUnlocked()) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
                        }));
}

void ShootingRangeSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (_shootingRangeChallenge && _shootingRangeChallengeConfig.Enabled && IsUnlocked()) {
        // The range is opened by the menus' own root; the slot's dismissal does not hold it back, so the routine
        // keeps nothing of the slot, and ends of itself once it has pressed the pin.
        _openShootingRangePopupRoutine = _routineHelper->StartRoutine(OpenShootingRange());
    } else if (const Ref<ShootingRangeSlotView> view = GetView()) {
        view->WiggleLock();
    }
}

Routine ShootingRangeSlotController::OpenShootingRange() {
    // Until the range's menu view exists and runs its flows: a pin press before that would reach no listener.
    // The view is the instance exactly while it runs.
    while (!ShootingRangeChallengeMenusUiView::Instance()) co_await NextFrame();
    ShootingRangeChallengeMenusUiView::Instance()->PinPressNotifier().InvokePinPress();
}

void ShootingRangeSlotController::Dismiss() {
    StopRoutines();
    if (App::IsValid()) {
        _metagameStatus->Connected.UnsubscribeAll(this);
        _metagameStatus->Disconnected.UnsubscribeAll(this);
    }
    _metagameExecuteOnConnect->SetEnabled(false);
    _clientFlow->SetEnabled(false);
    if (const Ref<ShootingRangeSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::shootingrange
