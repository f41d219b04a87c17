#include "game/pvp/hub/slot/pvp_slot.h"

#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/widgets/label.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/home/slots/slot_components.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

KARVEX_COMPONENT(PvpSlotView);

void PvpSlotView::TrophyData::Describe(Fields& fields) {
    fields.Required("trophyRoot", trophyRoot);
    fields.Required("trophyText", trophyText);
}

void PvpSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("lockComponentView", _lockComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("trophyData", _trophyData);
}

void PvpSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked,
                        bool isMetagameConnected) {
    Button()->Setup(std::move(isUnlocked), std::move(onButtonClicked));
    Button()->SetInteractable(false);
    _isOffline = !isMetagameConnected;
    _offlineComponentView->Enable(!isMetagameConnected);
    // The counter waits for the card to unlock: the template's own count is never the player's.
    EnableTrophyRoot(false);
}

void PvpSlotView::OnConnected() {
    _isOffline = false;
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(true);
}

void PvpSlotView::OnDataFetched(bool isFeatureEnabled, int requiredCity, int requiredPrimaryMission,
                                int requiredSpecOpsMission) {
    _isFeatureEnabled = isFeatureEnabled;
    _lockComponentView->SetRequirementText(requiredCity, requiredPrimaryMission, requiredSpecOpsMission);
    if (isFeatureEnabled) return;
    _lockComponentView->EnableRequirementText(true);
    _lockComponentView->Lock(true);
    Button()->SetInteractable(true);
    _loadingComponentView->Enable(false);
    EnableTrophyRoot(false);
}

void PvpSlotView::OnDisconnected() {
    _isOffline = true;
    EnableTrophyRoot(false);
    _lockComponentView->Lock(false);
    _loadingComponentView->Enable(false);
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(true);
}

void PvpSlotView::OnBundlesReady(const std::optional<Sprite>& image, int trophiesCount, bool wasUnlockedRightNow,
                                 const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish) {
    _imageComponentView->SetSprite(image.value_or(Sprite()));
    _loadingComponentView->Enable(false);
    auto finish = [view = Ref<PvpSlotView>(this), trophiesCount, onFinish] {
        if (!view) return;
        // An unlock that ends after the card went offline leaves it offline: no trophies over the overlay and no
        // button, until the next connection fetches the data again. The unlock itself was seen, and is recorded.
        if (view->_isOffline) {
            if (onFinish) onFinish();
            return;
        }
        if (view->_isFeatureEnabled) {
            // A card shown again after it was seen locked would otherwise keep its padlock over the trophies.
            view->_lockComponentView->Lock(false);
            view->_lockComponentView->EnableRequirementText(false);
            view->EnableTrophyRoot(true);
            // Grouped by the language's rule rather than in plain digits, as every amount of four digits or more that
            // the game shows: "1250" would read as a code, where the language writes "1,250" or "1 250".
            view->SetTrophyText(localization::Number(trophiesCount));
        }
        view->Button()->SetInteractable(true);
        if (onFinish) onFinish();
    };
    if (wasUnlockedRightNow) {
        // Without an animation to play, a card unlocked just now shows its unlocked state at once rather than staying
        // blank.
        if (unlockAnim) {
            unlockAnim(*_lockComponentView, _imageComponentView.Get(), finish);
        } else {
            finish();
        }
    } else if (_isFeatureEnabled) {
        finish();
    }
}

void PvpSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

void PvpSlotView::EnableTrophyRoot(bool state) {
    _trophyData.trophyRoot->SetActive(state);
}

void PvpSlotView::SetTrophyText(const std::string& text) {
    _trophyData.trophyText->SetText(text);
}

PvpSlotController::PvpSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "pvp"),
      _routineHelper(inputs.routines),
      _metagameStatus(inputs.metagameStatus),
      _multiplayerManager(&App::PvpManager()),
      _dataFetchers{&App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher()},
      _unlockAnim(inputs.unlockCardAnim) {
    _slotID = slotID;
    SetUnlocked(false);
}

PvpSlotController::~PvpSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

void PvpSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                              const std::string& assetName, SceneObject& parent) {
    SetUnlocked(false);
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string imagesBundle(slotImagesBundle);
    SlotAssetLoader()->AddBundles({&imagesBundle, 1});
}

std::vector<app::IDataFetchStatusReport*> PvpSlotController::DataFetchers() const {
    return _dataFetchers;
}

void PvpSlotController::Present() {
    const Ref<PvpSlotView> view = CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return IsUnlocked(); }), Guard(this, &PvpSlotController::OnButtonClick),
                _metagameStatus->IsConnected());
    _metagameStatus->Disconnected.Subscribe(this, &PvpSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        _metagameStatus->Connected.Subscribe(this, &PvpSlotController::OnConnected);
        SetConnected(false);
    }
}

void PvpSlotController::Dismiss() {
    StopRoutines();
    // A card dismissed as the application ends finds the connection status gone.
    if (App::IsValid()) {
        _metagameStatus->Connected.UnsubscribeAll(this);
        _metagameStatus->Disconnected.UnsubscribeAll(this);
    }
    if (const Ref<PvpSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

void PvpSlotController::OnConnected() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &PvpSlotController::OnConnected);
    if (const Ref<PvpSlotView> view = GetView()) view->OnConnected();
    _slotVisualData = Config().FindVisualData(_slotID);
    StartDataFetchCheck(Guard(this, &PvpSlotController::OnAllDataFetched));
}

void PvpSlotController::OnDisconnected() {
    SetConnected(false);
    // The wait for the league data ends here, or it would fill the card behind the offline overlay; the next
    // connection starts a new one.
    StopRoutines();
    // Subscribed once, however often the disconnection is told before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &PvpSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &PvpSlotController::OnConnected);
    if (const Ref<PvpSlotView> view = GetView()) view->OnDisconnected();
}

void PvpSlotController::OnAllDataFetched() {
    StopRoutines();
    MultiplayerManager& manager = *_multiplayerManager;
    SetUnlocked(manager.CanShow());
    if (const Ref<PvpSlotView> view = GetView()) {
        view->OnDataFetched(IsUnlocked(), manager.UnlockRegion(), 0, manager.UnlockSpecOps());
    }
    RequestBundles(Guard(this, &PvpSlotController::OnBundlesReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void PvpSlotController::OnBundlesReady() {
    const Ref<PvpSlotView> view = GetView();
    if (!view) return;
    const auto& progress = App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().LeagueProgress();
    // A player whose league progress has not come counts no trophies yet.
    const int trophies = progress ? progress->CurrentTrophyCount : 0;
    // Without the card's visual data it keeps what it shows.
    if (!_slotVisualData) return;
    if (home::LockedAnimState::Get(_slotID) == home::LockedAnimState::NeverStored && !IsUnlocked()) {
        home::LockedAnimState::Set(_slotID, home::LockedAnimState::SeenLocked);
    }
    std::optional<Sprite> image;
    if (const Ref<Texture> texture = core::WeakReferenceController::LoadAssetFromBundle<Texture>(
            std::string(slotImagesBundle), _slotVisualData->GetImageName())) {
        image = Sprite(texture);
    }
    const bool wasUnlockedRightNow =
        home::LockedAnimState::Get(_slotID) == home::LockedAnimState::SeenLocked && IsUnlocked();
    view->OnBundlesReady(image, trophies, wasUnlockedRightNow, _unlockAnim, Guard(this, [this] {
                             if (IsUnlocked()) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
                         }));
}

void PvpSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (IsUnlocked()) {
        // The presenter is the menus' scene's; a click that comes as that scene ends finds it gone.
        if (const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter()) {
            presenter->PresentScreenViewController(menus::MenusScreen::PvpArena);
        }
    } else if (const Ref<PvpSlotView> view = GetView()) {
        view->WiggleLock();
    }
}

}  // namespace karvex::pvp
