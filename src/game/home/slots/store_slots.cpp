/*
 * Runs two home-screen cards that open the pack store, each a view of components with a controller
 * that drives it. Setup queues the picture's bundle and looks up the visual data, and Present then
 * builds the view and takes the online or offline path. Online, the packs card asks for its
 * bundles at once, while the daily-deal card first fetches the deals and counts the free ones; the
 * bundle callback then shows the picture and enables the button. Offline, or when a bundle fails,
 * the card waits for the next Connected signal to start that path again.
 */
#include "game/home/slots/store_slots.h"

#include "base/fields.h"
#include "engine/render/texture.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/pack_store_handler.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::home {

KARVEX_COMPONENT(PacksSlotView);
KARVEX_COMPONENT(DailyDealSlotView);

namespace {

/// The card's picture from its bundle, under the name that its visual data selects; none without visual data.
std::optional<Sprite> LoadSlotImage(std::string_view bundleName, const SlotVisualData* visualData) {
    if (!visualData) return std::nullopt;
    bundles::Bundles& bundles = App::Bundles();
    // The load is synchronous, so both cards come here from their bundle-ready callback and not
    // earlier. A missing texture ends as no picture, the same result as missing visual data.
    const Ref<Texture> texture =
        bundles.LoadAssetSync<Texture>(visualData->GetImageName(), bundles.GetBundle(bundleName));
    if (!texture) return std::nullopt;
    return Sprite(texture);
}

/// Opens the pack store, and on the tabbed one selects a tab.
void OpenPackStore(const Ref<ui::ScreenViewPresenter>& presenter, const std::string& slotID, store::Category tab) {
    analytics::Analytics::PackStoreAnalytics().SetHomeScreenCardSource(slotID);
    const std::shared_ptr<ui::ScreenViewController> screen =
        presenter->PresentScreenViewController(menus::MenusScreen::PacksStore);
    // The cast gives null both for a null screen and for a store without tabs, and the tab is then
    // left alone.
    if (auto* tabbed = dynamic_cast<store::PackStoreWithTabsViewController*>(screen.get())) tabbed->SetTab(tab);
}

}  // namespace

void PacksSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
}

void PacksSlotView::Setup(std::function<void()> onButtonPressed) {
    // This card has no lock, so the test given to the button always answers true; the view turns
    // the button on and off through SetInteractable instead.
    Button()->Setup([] { return true; }, std::move(onButtonPressed));
}

// The button is not enabled here: being online is not enough, and OnBundlesReady is what makes the
// card pressable. With the bundles already loaded the loading sign goes off at once.
void PacksSlotView::OnConnected(bool isBundleReady) {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(!isBundleReady);
    _imageComponentView->Enable(true);
}

void PacksSlotView::OnBundlesReady(const std::optional<Sprite>& image) {
    // With no picture named, or none of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(image.value_or(Sprite()));
    _imageComponentView->SetSlotImageAlpha(1);
    Button()->SetInteractable(true);
    _loadingComponentView->Enable(false);
}

void PacksSlotView::OnDisconnected() {
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
}

PacksSlotController::PacksSlotController(const std::string& slotID, const SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "packs"),
      _metagameStatus(inputs.metagameStatus),
      _routineHelper(inputs.routines) {
    _slotID = slotID;
}

PacksSlotController::~PacksSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    // Present and OnDisconnected subscribe this object, and it may be destroyed without a Dismiss,
    // so both signals drop it here.
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

void PacksSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {std::string(slotImageBundleName)};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

void PacksSlotController::Present() {
    // The card's bundle went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    const Ref<PacksSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, &PacksSlotController::OnButtonClick));
    // Connected is not subscribed here: OnDisconnected does that, so the card listens for a
    // connection only while it waits for one.
    _metagameStatus->Disconnected.Subscribe(this, &PacksSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

// Also the handler of `Connected`, which may come after the card's view has gone.
void PacksSlotController::OnConnected() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &PacksSlotController::OnConnected);
    const Ref<PacksSlotView> view = GetView();
    // The view goes online before the bundles are requested, because a loader may answer before
    // its call returns. A failure at once shows the offline sign, and telling the view afterwards
    // would hide it again.
    if (view) view->OnConnected(SlotAssetLoader() && SlotAssetLoader()->IsReady());
    // A failed bundle is treated like a lost connection: the card shows offline and tries again at
    // the next Connected signal, even if the status still says connected.
    RequestBundles(Guard(this, &PacksSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void PacksSlotController::OnBundleReady() {
    const Ref<PacksSlotView> view = GetView();
    if (!view) return;
    view->OnBundlesReady(LoadSlotImage(slotImageBundleName, _slotVisualData));
}

void PacksSlotController::OnDisconnected() {
    SetConnected(false);
    if (const Ref<PacksSlotView> view = GetView()) view->OnDisconnected();
    // Subscribed once, however often the card goes offline before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &PacksSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &PacksSlotController::OnConnected);
}

void PacksSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    OpenPackStore(ViewPresenter(), _slotID, store::Category::Packages);
}

void PacksSlotController::Dismiss() {
    if (App::IsValid()) {
        // Both handlers go before the view, so that neither signal reaches a card half dismissed.
        // Connected may have no handler at this point, since it is held only while offline.
        _metagameStatus->Connected.Unsubscribe(this, &PacksSlotController::OnConnected);
        _metagameStatus->Disconnected.Unsubscribe(this, &PacksSlotController::OnDisconnected);
    }
    if (const Ref<PacksSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

void DailyDealSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("pipNotificationComponentView", _pipNotificationComponentView);
}

void DailyDealSlotView::Setup(std::function<void()> onButtonPressed) {
    Button()->Setup([] { return true; }, std::move(onButtonPressed));
    // Neither the button nor the badge has a lock, so both tests always pass; the badge is
    // switched on by the count in OnBundlesReady and off by OnDisconnected.
    _pipNotificationComponentView->Setup([] { return true; });
}

void DailyDealSlotView::OnConnected(bool isBundleReady) {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(!isBundleReady);
}

void DailyDealSlotView::OnBundlesReady(const std::optional<Sprite>& image, int pipNotificationCount) {
    // With no picture named, or none of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(image.value_or(Sprite()));
    _imageComponentView->SetSlotImageAlpha(1);
    Button()->SetInteractable(true);
    _loadingComponentView->Enable(false);
    // A count of 3 shows the badge with the text "3"; a count of 0 leaves the badge as it is.
    if (pipNotificationCount >= 1) {
        _pipNotificationComponentView->Enable(true);
        _pipNotificationComponentView->SetNotification(std::to_string(pipNotificationCount));
    }
}

void DailyDealSlotView::OnDisconnected() {
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
    _pipNotificationComponentView->Enable(false);
}

DailyDealSlotController::DailyDealSlotController(const std::string& slotID, const SlotInputs& inputs)
    : DailyDealSlotController(
          slotID, inputs,
          std::make_shared<store::DailyDeals>(App::MetagameStatus(),
                                              std::make_shared<store::PackStoreHandler>(App::MetagameCommunication()),
                                              App::DailyDealsRepository())) {}

DailyDealSlotController::DailyDealSlotController(const std::string& slotID, const SlotInputs& inputs,
                                                 std::shared_ptr<store::DailyDeals> deals)
    : BaseSlotController(inputs.presenter, inputs.analytics, "dailydeals"),
      _dailyDeals(std::move(deals)),
      _metagameStatus(inputs.metagameStatus),
      _routineHelper(inputs.routines) {
    _slotID = slotID;
}

DailyDealSlotController::~DailyDealSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

void DailyDealSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                    const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {std::string(slotImageBundleName)};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

void DailyDealSlotController::Present() {
    // The card's bundle went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    const Ref<DailyDealSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, &DailyDealSlotController::OnButtonClick));
    // A card presented again starts without the count of its last showing; if the new fetch fails,
    // OnDailyDealsFetched leaves this 0 and no badge is switched on.
    _pipNotificationCount = 0;
    _metagameStatus->Disconnected.Subscribe(this, &DailyDealSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        StartDataFetchCheck();
    } else {
        OnDisconnected();
    }
}

// Runs straight from Present when online, and otherwise as the handler of Connected, from which it
// removes itself so that one connection starts one check.
void DailyDealSlotController::StartDataFetchCheck() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &DailyDealSlotController::StartDataFetchCheck);
    if (const Ref<DailyDealSlotView> view = GetView())
        view->OnConnected(SlotAssetLoader() && SlotAssetLoader()->IsReady());
    _dailyDeals->FetchUpdateDailyDeals(Guard(this, &DailyDealSlotController::OnDailyDealsFetched), true);
    // The base has to be named, since this class's own StartDataFetchCheck hides the one it
    // inherits. The bundles are requested in OnAllDataFetched and not here, so the picture comes
    // after the data check.
    SlotControllerBase::StartDataFetchCheck(Guard(this, &DailyDealSlotController::OnAllDataFetched));
}

// Counts the deals that the player can take for nothing. A failed fetch keeps the old count but
// still sets the flag, so the card goes on to its picture instead of waiting for deals that did
// not come.
void DailyDealSlotController::OnDailyDealsFetched(bool success) {
    if (success) {
        int freeDeals = 0;
        for (const auto& pack : store::FetchResponseToItemPack::ConvertToItemPacks(_dailyDeals->GetDeals(true))) {
            // A deal sold for real money has no price in the game's currencies, but it is not free.
            if (!pack || pack->AlreadyPurchased || pack->IapId()) continue;
            const metagame::Cost cost = pack->Cost.value_or(metagame::Cost{});
            // All three currencies have to be at or below zero: gold 0, gems 0, tokens 0 counts as
            // free, gold 0 with gems 5 does not. A pack without a Cost is judged by a default one.
            if (cost.gold <= 0 && cost.gems <= 0 && cost.tokens <= 0) ++freeDeals;
        }
        _pipNotificationCount = freeDeals;
    }
    _isDailyDealFetched = true;
}

void DailyDealSlotController::OnAllDataFetched() {
    RequestBundles(Guard(this, &DailyDealSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
    StopRoutines();
}

void DailyDealSlotController::OnBundleReady() {
    const Ref<DailyDealSlotView> view = GetView();
    if (!view) return;
    view->OnBundlesReady(LoadSlotImage(slotImageBundleName, _slotVisualData), _pipNotificationCount);
}

void DailyDealSlotController::OnDisconnected() {
    SetConnected(false);
    // Routines begun while online are stopped first, so that none goes on working for a card that
    // shows offline.
    StopRoutines();
    if (const Ref<DailyDealSlotView> view = GetView()) view->OnDisconnected();
    // Subscribed once, however often the card goes offline before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &DailyDealSlotController::StartDataFetchCheck);
    _metagameStatus->Connected.Subscribe(this, &DailyDealSlotController::StartDataFetchCheck);
}

void DailyDealSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    OpenPackStore(ViewPresenter(), _slotID, store::Category::DailyDeals);
}

void DailyDealSlotController::Dismiss() {
    // Routines stop even when the application is gone, while the signals, which belong to it, are
    // touched only if it is still valid.
    StopRoutines();
    if (App::IsValid()) {
        _metagameStatus->Connected.Unsubscribe(this, &DailyDealSlotController::StartDataFetchCheck);
        _metagameStatus->Disconnected.Unsubscribe(this, &DailyDealSlotController::OnDisconnected);
    }
    if (const Ref<DailyDealSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::home
