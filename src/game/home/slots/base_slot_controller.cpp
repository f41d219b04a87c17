/*
 * Holds the work that home cards share: making the view once, asking for bundles, waiting for
 * data, logging taps and counting impressions. Routines start on the helper that the derived card
 * supplies, and their handles are kept here so that they can be stopped together. The view is the
 * shared state: until it exists, a card counts as not visible and gathers no impressions.
 */
#include "game/home/slots/base_slot_controller.h"

#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/layout/rect_transform_extensions.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/home/slots/slot_components.h"

namespace karvex::home {

KARVEX_COMPONENT(BaseSlotView);

void BaseSlotView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("buttonComponentView", _buttonComponentView);
}

void BaseSlotView::OnCreate() {
    ComponentView::OnCreate();
    _cardPanel = GetComponent<RectTransform>();
}

bool BaseSlotView::IsVisible() const {
    // The widget toolkit draws its canvases straight in screen space, with no camera of their own: the card's corners
    // are read on the screen itself.
    // A card whose object is off is not on the screen, wherever its rectangle lies.
    return _cardPanel && GetSceneObject().ActiveInHierarchy() &&
           ui::RectTransformExtensions::IsFullyVisible(*_cardPanel);
}

void BaseSlotView::OnDismiss() {
    if (_buttonComponentView) _buttonComponentView->Dismiss();
    ComponentView::OnDismiss();
}

int LockedAnimState::Get(std::string_view slotID) {
    // The slot id itself is the preference key. The default of -1 keeps a card with no entry apart
    // from one stored as `SeenLocked`, which is 0.
    return Preferences::GetInt(slotID, NeverStored);
}

void LockedAnimState::Set(std::string_view slotID, int state) {
    Preferences::SetInt(slotID, state);
}

// The prefix is joined without a separator, so a slot named "Gear" gets "homescreenGear", which
// also serves as its asset loader's name.
SlotControllerBase::SlotControllerBase(Ref<ui::ScreenViewPresenter> viewPresenter,
                                       std::shared_ptr<HomeScreenAnalytics> analytics, std::string_view slotName)
    : _viewPresenter(std::move(viewPresenter)),
      _analytics(std::move(analytics)),
      _slotName(std::string(HomeScreenTelemetryPrefix) + std::string(slotName)) {}

SlotControllerBase::~SlotControllerBase() = default;

void SlotControllerBase::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                               const std::string& assetName, SceneObject& parent) {
    PlacedSlotController::Setup(slotContainer, assetReferencePath, assetName, parent);
    // This is a copy, so the card keeps the configuration of its last `Setup` even if the shared
    // one changes later.
    _homeScreenRemoteConfig = HomeScreenRemoteConfig::Get();
}

void SlotControllerBase::RequestBundles(std::function<void()> onSuccess,
                                        std::function<void(const std::string&)> onFail) {
    SlotAssetLoader()->LoadBundles(std::move(onSuccess), std::move(onFail));
}

Ref<BaseSlotView> SlotControllerBase::CreateBaseView() {
    // Some cards make their view again when the connection comes back; a second copy would sit under the first.
    if (_view) return _view;
    // When no instance comes back the view stays empty, so a later call tries again.
    if (const Ref<SceneObject> instance = InstantiateTemplate()) _view = instance->GetComponent<BaseSlotView>();
    return _view;
}

void SlotControllerBase::StartRoutine(Routine routine) {
    // A finished routine's handle stays in the list until `StopRoutines` clears it.
    _routines.push_back(RoutineHelper().StartRoutine(std::move(routine)));
}

void SlotControllerBase::StopRoutines() {
    for (RoutineHandle& handle : _routines) RoutineHelper().StopRoutine(handle);
    _routines.clear();
}

// A card with an empty list of fetchers counts as ready at once.
bool SlotControllerBase::IsAllDataFetched() const {
    for (const app::IDataFetchStatusReport* fetcher : DataFetchers()) {
        if (!fetcher->IsDataFetched()) return false;
    }
    return true;
}

void SlotControllerBase::StartDataFetchCheck(std::function<void()> onAllDataFetched) {
    StartRoutine(WaitForData(std::move(onAllDataFetched)));
}

Routine SlotControllerBase::WaitForData(std::function<void()> onAllDataFetched) {
    // The routine runs on the application's helper, which outlives a card dropped without its dismissal.
    const Ref<SlotControllerBase> self = this;
    co_await While([self] { return self && !self->IsAllDataFetched(); });
    // The wait also ends when the card is gone, so the card is tested again before the callback
    // runs.
    if (self && onAllDataFetched) onAllDataFetched();
}

void SlotControllerBase::OnButtonClick() {
    // The record is built at the tap, so it carries the impressions counted up to then.
    _analytics->LogCardClicked(HomeScreenAnalytics::HomeScreenCardData(*this));
}

// Counts an impression only on a change from hidden to visible, so it must be called again as the
// card moves. Successive readings of hidden, visible, visible, hidden, visible give two
// impressions, because the repeated reading returns early.
void SlotControllerBase::CheckVisibility() {
    if (!_view) return;
    const bool visible = _view->IsVisible();
    if (visible == _lastVisibilityStatus) return;
    if (visible) ++_currentImpressionCount;
    _lastVisibilityStatus = visible;
}

// Asks the view afresh and leaves the impression count and the last recorded status untouched.
bool SlotControllerBase::IsVisible() const {
    return _view && _view->IsVisible();
}

}  // namespace karvex::home
