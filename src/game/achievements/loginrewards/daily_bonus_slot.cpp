#include "game/achievements/loginrewards/daily_bonus_slot.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/render/texture.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::achievements {

using app::App;

KARVEX_COMPONENT(DailyBonusSlotView);

void DailyBonusSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("pipNotificationComponentView", _pipNotificationComponentView);
    fields.Required("lockComponentView", _lockComponentView);
}

void DailyBonusSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonPressed) {
    Button()->Setup(std::move(isUnlocked), std::move(onButtonPressed));
    _pipNotificationComponentView->Setup([] { return true; });
}

void DailyBonusSlotView::OnConnected(bool isBundleReady) {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(!isBundleReady);
}

void DailyBonusSlotView::OnBundlesReady(const std::optional<Sprite>& image, int pipNotificationCount, bool isUnlocked,
                                        int requiredCity, int requiredPrimaryMission) {
    // With no picture named, or none of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(image.value_or(Sprite()));
    _imageComponentView->SetSlotImageAlpha(1);
    Button()->SetInteractable(true);
    _loadingComponentView->Enable(false);
    _lockComponentView->Lock(!isUnlocked);
    _lockComponentView->EnableRequirementText(!isUnlocked);
    if (!isUnlocked) _lockComponentView->SetRequirementText(requiredCity - 1, requiredPrimaryMission, 0);
    _pipNotificationComponentView->Enable(pipNotificationCount >= 1);
    if (pipNotificationCount >= 1) _pipNotificationComponentView->SetNotification(std::to_string(pipNotificationCount));
}

void DailyBonusSlotView::OnDisconnected() {
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
    Button()->SetInteractable(false);
    _pipNotificationComponentView->Enable(false);
    _lockComponentView->Lock(false);
}

void DailyBonusSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

// The inputs every card shares come from the home screen; the login-rewards service is this card's own and is taken
// from the application here, as the token makes the card.
DailyBonusSlotController::DailyBonusSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "dailybonus"),
      _metagameStatus(inputs.metagameStatus),
      _loginRewardsService(App::ServicesProvider().GetLoginRewardsService()),
      _routineHelper(inputs.routines) {
    _slotID = slotID;
}

DailyBonusSlotController::~DailyBonusSlotController() {
    // The service and the connection status are the application's, gone with it.
    if (!App::IsValid()) return;
    _loginRewardsService.OnRewardsFetched.UnsubscribeAll(this);
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

bool DailyBonusSlotController::IsValid() const {
    return LoginRewardsConfig::Get().Enabled;
}

void DailyBonusSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                     const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {std::string(slotImageBundleName)};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

void DailyBonusSlotController::Present() {
    // The card's bundle went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    const Ref<DailyBonusSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return _isUnlocked; }), Guard(this, &DailyBonusSlotController::OnButtonClick));
    _loginRewardsService.OnRewardsFetched.Subscribe(this, &DailyBonusSlotController::OnRewardsFetched);
    _metagameStatus->Disconnected.Subscribe(this, &DailyBonusSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        StartDataFetchCheck();
    } else {
        OnDisconnected();
    }
}

void DailyBonusSlotController::StartDataFetchCheck() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &DailyBonusSlotController::StartDataFetchCheck);
    if (const Ref<DailyBonusSlotView> view = GetView())
        view->OnConnected(SlotAssetLoader() && SlotAssetLoader()->IsReady());
    RequestBundles(Guard(this, &DailyBonusSlotController::OnRewardsFetched),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void DailyBonusSlotController::OnRewardsFetched() {
    _tracks = _loginRewardsService.GetLoginRewards();
    _pipNotificationCount = 0;
    for (const LoginReward& track : _tracks) {
        for (const Track& day : track.rewards) {
            if (day.GetStatus() == LoginRewardsStatus::CheckedIn) ++_pipNotificationCount;
        }
    }
    _isUnlocked = true;
    if (const LevelRequirement* requirement = _loginRewardsService.GetLevelRequirement();
        requirement && requirement->IsLocking()) {
        _isUnlocked = false;
        _requiredCity = requirement->region;
        _requiredPrimaryMission = requirement->level;
    }
    // The base's flag follows too, so that the home screen's analytics report a card held by its requirement as
    // locked.
    SetUnlocked(_isUnlocked);
    OnBundleReady();
}

void DailyBonusSlotController::OnBundleReady() {
    // The card may be gone with the home screen when the pictures arrive, or its pictures still on their way.
    const Ref<DailyBonusSlotView> view = GetView();
    if (!view || !SlotAssetLoaderIsReady()) return;
    std::optional<Sprite> image;
    if (_slotVisualData) {
        bundles::Bundles& bundles = App::Bundles();
        if (const Ref<Texture> texture =
                bundles.LoadAssetSync<Texture>(_slotVisualData->GetImageName(), bundles.GetBundle(slotImageBundleName)))
            image = Sprite(texture);
    }
    view->OnBundlesReady(image, _pipNotificationCount, _isUnlocked, _requiredCity, _requiredPrimaryMission);
}

bool DailyBonusSlotController::SlotAssetLoaderIsReady() {
    const home::ISlotAssetLoader* loader = SlotAssetLoader();
    return loader && loader->IsReady();
}

void DailyBonusSlotController::OnDisconnected() {
    SetConnected(false);
    StopRoutines();
    if (const Ref<DailyBonusSlotView> view = GetView()) view->OnDisconnected();
    // Subscribed once, however often the card goes offline before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &DailyBonusSlotController::StartDataFetchCheck);
    _metagameStatus->Connected.Subscribe(this, &DailyBonusSlotController::StartDataFetchCheck);
}

void DailyBonusSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (!_isUnlocked) {
        if (const Ref<DailyBonusSlotView> view = GetView()) view->WiggleLock();
        return;
    }
    // The popup's controller lives with the menu scene's popups; a scene without it has nothing to open.
    if (LoginRewardsPopupViewController* popup = LoginRewardsPopupViewController::Instance()) popup->InitializePopup();
}

void DailyBonusSlotController::Dismiss() {
    StopRoutines();
    if (App::IsValid()) {
        _loginRewardsService.OnRewardsFetched.UnsubscribeAll(this);
        _metagameStatus->Connected.Unsubscribe(this, &DailyBonusSlotController::StartDataFetchCheck);
        _metagameStatus->Disconnected.Unsubscribe(this, &DailyBonusSlotController::OnDisconnected);
    }
    if (const Ref<DailyBonusSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::achievements
