/*
 * Runs the home screen's campaign card from its creation until its city's bundles arrive. The
 * controller takes the city from the profile, collects the names of its bundles in `Setup`, and in
 * `Present` fills the view and requests them. Success makes the button pressable and ends the
 * listening to the connection. A failed request or a lost connection shows the card as offline and
 * waits for the next connection, which starts the request again. `Dismiss` undoes what `Present`
 * registered.
 */
#include "game/home/slots/campaign_slot.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/home/home_screen.h"
#include "game/home/slots/slot_components.h"
#include "game/level/hud/hint_display.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"

namespace karvex::home {

KARVEX_COMPONENT(CampaignSlotView);

using Hint = NewHomeScreenHints::HintType;

// `CampaignSlotView::Setup` and `SetProgression` dereference these four without a check, so they
// rely on the template supplying them.
void CityProgressionData::Describe(Fields& fields) {
    fields.Required("cityName", cityName);
    fields.Required("cityProgressionText", cityProgressionText);
    fields.Required("cityCompletedText", cityCompletedText);
    fields.Required("progressionImage", progressionImage);
}

// The cast cuts off decimals instead of rounding, so the caller rounds first: 12.9 passed here
// would read "12%".
void CityProgressionData::SetProgression(double value) const {
    // A whole number of per cent, so its text has no decimals.
    cityProgressionText->SetText(std::to_string(static_cast<long long>(value)) + "%");
    std::string caption = localization::Localization::Format("DezivesNestRegionCompletion", "");
    std::erase(caption, ' ');
    cityCompletedText->SetText(ToUpper(caption));
}

void CampaignSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields("imageComponentView", _imageComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields("cityProgressionData", _cityProgressionData);
    fields("goMissionHint", _goMissionHint);
}

void CampaignSlotView::Setup(campaign::RegionData& regionData, std::function<void()> onClick) {
    _regionData = &regionData;
    Button()->Setup([] { return true; }, std::move(onClick));
    _cityProgressionData.CityName()->SetText(regionData.Title());
    const float rate = regionData.RegionCompletionRate();
    _cityProgressionData.ProgressionImage()->SetFillAmount(rate);
    // The bar takes the exact rate while the text takes the rounded one. A rate of 0.125 gives
    // 12.5, which rounds half to even, so the text reads "12%".
    _cityProgressionData.SetProgression(RoundHalfEven(rate * 100.0F));
    // Each setup locks the button again, and only `OnBundleReady` unlocks it.
    Button()->SetInteractable(false);
}

void CampaignSlotView::DisplayLoading(bool isMetagameConnected) {
    if (isMetagameConnected) {
        _loadingComponentView->Enable(true);
    } else {
        _offlineComponentView->Enable(true);
    }
}

void CampaignSlotView::OnBundleFailed() {
    _loadingComponentView->Enable(false);
    _offlineComponentView->Enable(true);
}

// Both overlays go off because either may be showing: the request is also made without a
// connection, when the offline one is up.
void CampaignSlotView::OnBundleReady() {
    _loadingComponentView->Enable(false);
    _offlineComponentView->Enable(false);
    Button()->SetInteractable(true);
}

// The routine helper and the connection status are kept as references, so neither pointer in
// `inputs` may be null. The region is read once, so a later change of the profile's top region
// does not reach this card.
CampaignSlotController::CampaignSlotController(const std::string& slotID, const SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "campaign"),
      _regionData(App::User().Regions().Top()),
      _routineHelper(*inputs.routines),
      _metagameStatus(*inputs.metagameStatus),
      _newHomeScreenView(inputs.view) {
    _slotID = slotID;
}

CampaignSlotController::~CampaignSlotController() = default;

void CampaignSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                   const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    // Setting up again starts from an empty list, so no name is left over or listed twice.
    _bundleDependencies.clear();
    // A profile whose campaign has no city yet has none to show: the card stays empty.
    if (!_regionData) return;
    for (const bundles::IBundle* bundle : App::Bundles().GetRegionBundles(*_regionData))
        _bundleDependencies.push_back(bundle->GetName());
}

void CampaignSlotController::Present() {
    SlotControllerBase::Present();
    const Ref<CampaignSlotView> view = GetView() ? GetView() : CreateView();
    // A card asset that makes no view leaves the card without hint or subscriptions; so does a campaign with no city.
    if (!view || !_regionData) return;
    view->Setup(*_regionData, Guard(this, &CampaignSlotController::OnButtonClick));
    _newHomeScreenView->NewHomeScreenHints().AddHint(Hint::GoMissions, view->GoMissionHint());
    // Subscribed before the request goes out: if the bundles were ready at once, `OnRegionReady`
    // would already have unsubscribed, and a handler added afterwards would put a loaded card back
    // to offline.
    _metagameStatus.Disconnected.Subscribe(this, &CampaignSlotController::StopRegionDataLoad);
    OnConnected();
}

// Called directly by `Present` and later as the handler of `Connected`. It removes itself first,
// so one connection gives one request; `StopRegionDataLoad` adds it again if that request fails.
void CampaignSlotController::OnConnected() {
    _metagameStatus.Connected.Unsubscribe(this, &CampaignSlotController::OnConnected);
    if (const Ref<CampaignSlotView> view = GetView()) view->DisplayLoading(_metagameStatus.IsConnected());
    RequestBundles(Guard(this, &CampaignSlotController::OnRegionReady),
                   Guard(this, [this](const std::string&) { StopRegionDataLoad(); }));
}

void CampaignSlotController::OnRegionReady() {
    SetConnected(true);
    // From here on a lost connection no longer changes the card.
    Unsubscribe();
    if (const Ref<CampaignSlotView> view = GetView()) view->OnBundleReady();
}

// Reached from a lost connection and from a failed request alike. The `Disconnected` subscription
// stays, so a retry can be interrupted in the same way.
void CampaignSlotController::StopRegionDataLoad() {
    SetConnected(false);
    // Subscribed once, however often the request fails before the next connection.
    _metagameStatus.Connected.Unsubscribe(this, &CampaignSlotController::OnConnected);
    _metagameStatus.Connected.Subscribe(this, &CampaignSlotController::OnConnected);
    StopRoutines();
    if (const Ref<CampaignSlotView> view = GetView()) view->OnBundleFailed();
}

// Runs when the bundles are ready and again in `Dismiss`, so it must stay harmless when nothing is
// subscribed.
void CampaignSlotController::Unsubscribe() {
    // The connection goes with the application.
    if (!App::IsValid()) return;
    _metagameStatus.Disconnected.Unsubscribe(this, &CampaignSlotController::StopRegionDataLoad);
    _metagameStatus.Connected.Unsubscribe(this, &CampaignSlotController::OnConnected);
}

void CampaignSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter();
    // While the tutorial blocks the menus, the press starts a level of the profile's first region,
    // not of the card's own, and returns without opening a screen even if there is no level. Index
    // 0 is valid because a card without a region never gets this click handler.
    if (App::Tutorial().IsBlockingMenuAccess()) {
        if (const auto current = presenter->GetCurrentScreenViewController()) current->Dismiss(true);
        // A first city without normal missions has none to start.
        if (const Ref<campaign::LevelData> level = App::User().Regions()[0].NormalLevels().Top())
            App::PlayLevel(*level);
        return;
    }
    // Without a selected weapon the player is sent to the arsenal instead of the missions.
    presenter->PresentScreenViewController(App::User().SelectedWeapon() ? menus::MenusScreen::Missions
                                                                        : menus::MenusScreen::Arsenal);
}

void CampaignSlotController::Dismiss() {
    // Routines and subscriptions end before the view is dismissed, so that neither can call back
    // into a view on its way out.
    StopRoutines();
    Unsubscribe();
    if (const Ref<CampaignSlotView> view = GetView()) view->Dismiss();
    // The home window may be gone before its cards when the menus' scene is torn down.
    if (_newHomeScreenView) _newHomeScreenView->NewHomeScreenHints().RemoveHint(Hint::GoMissions);
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::home
