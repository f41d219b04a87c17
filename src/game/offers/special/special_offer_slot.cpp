/*
 * Runs the home screen card that shows special offers in turn, with a picture, a name, an amount
 * and the time left. On connection the controller takes the store's offers or waits for them to
 * load, picks the ones it can name, requests their picture bundles, then starts one routine that
 * counts down and one that switches tabs. A purchase, an expired offer or a new connection goes
 * back through the same start, which clears the list first. The selected offer is a pointer into
 * that list, so it must be reset whenever the list is replaced. The view holds no offers and shows
 * what it is told.
 */
#include "game/offers/special/special_offer_slot.h"

#include <algorithm>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manifest.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/home/slots/slot_components.h"
#include "game/home/slots/slot_container.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_service.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

using localization::Localization;

/// A localized name that is a format of one argument, as the generic currencies' are.
std::string NameOf(std::string_view key) {
    // The argument is left blank and the space around it trimmed, so a text made of an amount
    // followed by Keys becomes KEYS.
    return ToUpper(Trim(Localization::Format(key, "")));
}

bool Usable(const store::SpecialOfferData& offer) {
    return store::StoreService::IsShowable(offer);
}

// Finds the item that the layout puts forward among the offer's contents, which also supplies its
// amount. The result is none when the id is not in the contents or no name can be found for it.
std::optional<SpecialOfferSlotController::SpecialOfferInfo> MainEntry(const store::SpecialOfferData& offer) {
    const store::SpecialMainOffer& main = offer.Layout.MainOffer;
    for (const OfferItem& item : OfferItem::CreateFromSpecialOfferContents(offer.Contents)) {
        if (item.UniqueID != main.itemId) continue;
        std::string name;
        switch (main.offerType) {
            case store::MainSpecialOfferType::Weapon:
                if (const Ref<core::ItemData> owned = App::User().Inventory().FindUniqueId(main.itemId))
                    name = owned->Title();
                break;
            case store::MainSpecialOfferType::Gear:
                if (const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(item.UniqueID))
                    name = gear->Title();
                break;
            case store::MainSpecialOfferType::GenericCurrencies: name = NameOf(item.UniqueID); break;
            // Boosts, loot boxes and bullets get no name here, so an offer led by one of them
            // yields no entry and SelectOffers passes over it.
            default: break;
        }
        if (name.empty()) continue;
        // The time left stays blank here; SelectOffers fills it in once the entry is accepted.
        return SpecialOfferSlotController::SpecialOfferInfo{offer.Id,  offer.Layout.LocalizedTitle(), name, item, offer,
                                                            TimeSpan()};
    }
    return std::nullopt;
}

std::optional<SpecialOfferSlotController::SpecialOfferInfo> GenericEntry(const store::SpecialOfferData& offer) {
    const std::vector<OfferItem> items = OfferItem::CreateFromSpecialOfferContents(offer.Contents);
    if (items.empty()) return std::nullopt;
    // Only the first item speaks for an offer without a main offer. If that item has no name the
    // whole offer is skipped, even when a later item has one.
    const OfferItem& item = items.front();
    std::string name;
    if (const Ref<core::ItemData> data = item.GetItemData()) {
        // The two keys differ only in the case of one letter, so this currency's raw title is
        // mapped to the localization key by hand.
        name = data->RawTitle() == "PvpCurrencyName" ? Localization::Get("PvPCurrencyName") : data->Title();
    } else if (offer.Contents.genericCurrencies.contains(item.UniqueID)) {
        // NameOf suits only texts that take an argument, so the id must first prove to be one of
        // the offer's generic currencies.
        name = NameOf(item.UniqueID);
    }
    if (name.empty()) return std::nullopt;
    return SpecialOfferSlotController::SpecialOfferInfo{offer.Id,  offer.Layout.LocalizedTitle(), name, item, offer,
                                                        TimeSpan()};
}

}  // namespace

KARVEX_COMPONENT(SpecialOfferSlotView);

// The view

void SpecialOfferSlotView::SpecialOfferInfo::Describe(Fields& fields) {
    fields.Required("specialOfferLabel", specialOfferLabel);
    fields.Required("specialOfferItem", specialOfferItem);
    fields.Required("offerQuantity", offerQuantity);
    // The only part here that is not required: ShowOffer and SelectOfferTab test it for null,
    // while they use the labels and pictures without a test.
    fields("offerCurrencyIcon", offerCurrencyIcon);
    fields.Required("weaponRawImage", weaponRawImage);
    fields.Required("gearRawImage", gearRawImage);
    fields.Required("currencyRawImage", currencyRawImage);
}

void SpecialOfferSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields("specialOfferInfo", _specialOfferInfo);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("tabComponentView", _tabComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("pipNotificationComponentView", _pipNotificationComponentView);
}

void SpecialOfferSlotView::Setup(std::function<void()> onButtonClicked) {
    // The conditions given to the button and to the pip always say yes; the card turns the two on
    // and off through SetInteractable and Enable instead.
    Button()->Setup([] { return true; }, std::move(onButtonClicked));
    _pipNotificationComponentView->Setup([] { return true; });
}

void SpecialOfferSlotView::ShowOffer(bool show) {
    // The pictures are only hidden here: the selection that follows every showing shows exactly the one of its offer.
    for (const Ref<Label>& label :
         {_specialOfferInfo.specialOfferLabel, _specialOfferInfo.specialOfferItem, _specialOfferInfo.offerQuantity}) {
        label->GetSceneObject().SetActive(show);
    }
    for (const Ref<Image>& image : {_specialOfferInfo.weaponRawImage, _specialOfferInfo.gearRawImage,
                                    _specialOfferInfo.currencyRawImage, _specialOfferInfo.offerCurrencyIcon}) {
        if (image && !show) image->GetSceneObject().SetActive(false);
    }
}

// Puts the card in its loading state, with no offer shown and the button off. OnBundleReady or
// OnDisconnected ends that state.
void SpecialOfferSlotView::OnConnect() {
    _offlineComponentView->Enable(false);
    Button()->SetInteractable(false);
    _timerComponentView->Enable(false);
    ShowOffer(false);
    _tabComponentView->Enable(0);
    _loadingComponentView->Enable(true);
}

void SpecialOfferSlotView::OnBundleReady(int specialOfferCount) {
    // Two counts are at work: the offers on this card drive the tabs and the timer, the active
    // offers in the feedback drive the pip. With 3 on the card and 2 active there are three tabs
    // and a pip reading 2; with 3 and 0 the pip stays hidden.
    const int activeCount = App::LimitedTimeOfferFeedback().CountActiveOffers(
        store::LimitedTimeOfferFeedback::OfferStoreType::Any, store::LimitedTimeOfferFeedback::OfferType::SpecialOffer);
    _loadingComponentView->Enable(false);
    _tabComponentView->Enable(specialOfferCount);
    _timerComponentView->Enable(specialOfferCount > 0);
    ShowOffer(specialOfferCount > 0);
    _pipNotificationComponentView->Enable(specialOfferCount > 0 && activeCount > 0);
    Button()->SetInteractable(true);
    _pipNotificationComponentView->SetNotification(std::to_string(activeCount));
}

void SpecialOfferSlotView::OnDisconnected() {
    _offlineComponentView->Enable(true);
    _tabComponentView->Enable(0);
    Button()->SetInteractable(false);
    // The controller also comes here when a bundle request fails, so the loading part may still be
    // on.
    _loadingComponentView->Enable(false);
    ShowOffer(false);
    _pipNotificationComponentView->Enable(false);
}

void SpecialOfferSlotView::SelectOfferTab(int tabSelectionIndex, const std::string& title, const std::string& itemName,
                                          const std::string& quantity, bool isWeapon, bool isGear,
                                          const std::optional<Sprite>& picture, const std::optional<Sprite>& coinIcon) {
    _tabComponentView->SelectTab(tabSelectionIndex);
    _specialOfferInfo.specialOfferLabel->SetText(ToUpper(title));
    _specialOfferInfo.specialOfferItem->SetText(ToUpper(itemName));
    // The quantity carries the markup of its currency icon, which capitals would break.
    _specialOfferInfo.offerQuantity->SetText(quantity);
    if (const Ref<Image>& icon = _specialOfferInfo.offerCurrencyIcon) {
        // The icon is switched both ways on each selection, so a weapon that follows a currency
        // does not keep the currency's icon.
        icon->GetSceneObject().SetActive(coinIcon.has_value());
        if (coinIcon) icon->SetSprite(*coinIcon);
    }
    // Exactly one of the three pictures is chosen: weapon first, then gear, and the currency
    // picture for everything else, including an item that could not be looked up.
    const Ref<Image>& shown = isWeapon ? _specialOfferInfo.weaponRawImage
                              : isGear ? _specialOfferInfo.gearRawImage
                                       : _specialOfferInfo.currencyRawImage;
    for (const Ref<Image>& image :
         {_specialOfferInfo.weaponRawImage, _specialOfferInfo.gearRawImage, _specialOfferInfo.currencyRawImage}) {
        image->GetSceneObject().SetActive(image == shown);
    }
    // Without a picture the chosen image is still active and its sprite is not changed.
    if (picture) shown->SetSprite(*picture);
}

void SpecialOfferSlotView::SetTimerValue(TimeSpan timeLeft) {
    // The second argument is true while time is left: 1.5 seconds gives true, zero or less gives
    // false.
    _timerComponentView->SetTimerValue(timeLeft, timeLeft.TotalSeconds() > 0, "TimerLeft", "TimerStartsIn", false);
}

// The controller

std::string SpecialOfferSlotController::SpecialOfferInfo::GetOfferQuantity() const {
    // Weapons and gear are listed with an amount of 1, so they show no quantity.
    if (offerItem.IsWeapon() || offerItem.IsGear()) return {};
    if (const auto* currency = offerItem.GetItemData<store::CurrencyItemData>()) {
        if (currency->Type() == store::Currency::Soft) {
            // Soft and hard currency go through different multipliers, so the number shown can
            // differ from the item's Quantity.
            return Localization::Format("SoftCurrency",
                                        App::IapSoftCurrencyMultiplier().GetMultipliedValue(offerItem.Quantity));
        }
        if (currency->Type() == store::Currency::Hard) {
            return Localization::Format("HardCurrency",
                                        App::UiHardCurrencyMultiplier().GetDisplayValue(offerItem.Quantity));
        }
    }
    // Other currencies, and items that resolve to no currency, show their plain amount in this
    // same format.
    return Localization::Format("HardCurrency", offerItem.Quantity);
}

// The inputs every card shares come from the home screen; the special-offer dependencies holder is this card's own and
// is taken from the application here, as the token makes the card.
SpecialOfferSlotController::SpecialOfferSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "specialoffer"),
      _specialOfferDependenciesHolder(&App::SpecialOfferDependenciesHolder()),
      _routineHelper(inputs.routines),
      _metagameStatus(inputs.metagameStatus) {
    _slotID = slotID;
}

SpecialOfferSlotController::~SpecialOfferSlotController() {
    // The connection status and the offer buyer are the application's, gone with it.
    if (!App::IsValid()) return;
    // These signals belong to objects that outlive the card, so its registrations must go before
    // it does, even if Dismiss was never called.
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
    _specialOfferDependenciesHolder->OfferBuyer().OnOfferBought.UnsubscribeAll(this);
    // The store service is set in Present, so it is still null for a card that was never
    // presented.
    if (_storeService) _storeService->OnFetchSucceeded.UnsubscribeAll(this);
}

bool SpecialOfferSlotController::IsValid() const {
    return App::IsValid();
}

std::vector<SpecialOfferSlotController::SpecialOfferInfo> SpecialOfferSlotController::SelectOffers(
    const std::vector<store::SpecialOfferData>& offers) {
    // Offers with a main offer are kept apart because they fill the card first; within each group
    // the store's order is kept.
    std::vector<const store::SpecialOfferData*> mains;
    std::vector<const store::SpecialOfferData*> generics;
    for (const store::SpecialOfferData& offer : offers) {
        if (!Usable(offer)) continue;
        (offer.Layout.MainOffer.offerType != store::MainSpecialOfferType::None ? mains : generics).push_back(&offer);
    }
    std::vector<SpecialOfferInfo> selected;
    std::size_t nextMain = 0;
    std::size_t nextGeneric = 0;
    // Generic offers are reached only when the main ones are used up. Were the limit 3, two main
    // and four generic offers would give both main ones and the first generic one.
    while (selected.size() < static_cast<std::size_t>(maxOfferCount) &&
           (nextMain < mains.size() || nextGeneric < generics.size())) {
        // One index moves on in every pass, whether or not an entry results. An offer without a
        // name therefore takes up no place on the card, and the loop still ends.
        std::optional<SpecialOfferInfo> entry =
            nextMain < mains.size() ? MainEntry(*mains[nextMain++]) : GenericEntry(*generics[nextGeneric++]);
        if (!entry) continue;
        // The clock is read once, here; CountDown then works on this value. An offer that ends at
        // 12:00:00 and is selected at 11:58:30 starts with 90 seconds.
        entry->expirationTimeSpan = entry->specialOfferData.ExpiresAt() - App::DateTime().UtcNow();
        selected.push_back(std::move(*entry));
    }
    return selected;
}

void SpecialOfferSlotController::Present() {
    // The card's bundles are known only once its offers are: they go to the loader then, not through the base here.
    const Ref<SpecialOfferSlotView> view = GetView() ? GetView() : CreateView();
    // The container stays off until OnOffersFinishedSync has found something to show.
    if (home::ISlotContainer* container = SlotContainer()) container->Enable(false);
    // Must be set before OnConnected runs below, which reads the store's offers through it.
    _storeService = &App::ServicesProvider().GetStoreService();
    // No view when the slots' bundle lacks the card's template; such a card shows nothing.
    if (view) view->Setup(Guard(this, &SpecialOfferSlotController::OnButtonClick));
    // Only Disconnected is subscribed here. OnDisconnected subscribes to Connected itself, so the
    // card listens for a connection while it has none.
    _metagameStatus->Disconnected.Subscribe(this, &SpecialOfferSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        OnDisconnected();
    }
}

void SpecialOfferSlotController::DropFetchRegistration() {
    // Removes just the one registration by its handle. The handle is then reset to None, which
    // makes a repeated call harmless; several paths call this without checking first.
    if (_storeService && _onOffersFinishedSync != Subscription::None)
        _storeService->OnFetchSucceeded.Unsubscribe(_onOffersFinishedSync);
    _onOffersFinishedSync = Subscription::None;
}

// Serves as the card's full restart as well as the handler of the signal: OnOfferBought and
// CountDown call it too. It must therefore work while the card is already connected and showing
// offers.
void SpecialOfferSlotController::OnConnected() {
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &SpecialOfferSlotController::OnConnected);
    DropFetchRegistration();
    const Ref<SpecialOfferSlotView> view = GetView();
    if (!view) return;
    // A restart passes here again, and the flag keeps it from adding a second registration that
    // would handle one purchase twice.
    if (!_followsPurchases) {
        _specialOfferDependenciesHolder->OfferBuyer().OnOfferBought.Subscribe(
            this, &SpecialOfferSlotController::OnOfferBought);
        _followsPurchases = true;
    }
    // The routines must stop before the list is cleared, since CountDown walks it and compares its
    // entries with the selected offer.
    StopRoutines();
    _selectedOffer = nullptr;
    _specialOfferInfos.clear();
    // One before the first tab, so that the next increment selects tab 0.
    _tabSelectionIndex = -1;
    view->OnConnect();
    if (_storeService->GetOffers().empty()) {
        // Subscribed before the load is asked for, so a load that finishes at once is not missed.
        _onOffersFinishedSync =
            _storeService->OnFetchSucceeded.Subscribe(this, &SpecialOfferSlotController::OnOffersFinishedSync);
        _storeService->LoadOffers();
    } else {
        OnOffersFinishedSync();
    }
}

void SpecialOfferSlotController::OnOffersFinishedSync() {
    // The fetch is awaited once per start; later fetches do not rebuild the card through this
    // registration.
    DropFetchRegistration();
    // Without a valid offer the card is dismissed and gives up its signals. When there are valid
    // offers but none that can be named, the container below is only switched off and the card
    // goes on listening.
    if (!_storeService->HasValidOffer() || !GetView()) return Dismiss();
    // The selected offer points into the list that is about to be replaced.
    _selectedOffer = nullptr;
    _specialOfferInfos = SelectOffers(_storeService->GetOffers());
    if (_specialOfferInfos.empty()) {
        if (home::ISlotContainer* container = SlotContainer()) container->Enable(false);
        return;
    }
    if (home::ISlotContainer* container = SlotContainer()) container->Enable(true);
    std::vector<std::string> needed;
    bundles::Bundles& bundles = App::Bundles();
    for (const SpecialOfferInfo& info : _specialOfferInfos) {
        std::string bundle;
        // Only weapons and gear ask for bundles here; a currency leaves the name blank and adds
        // nothing.
        if (const auto* weapon = info.offerItem.GetItemData<weapons::WeaponData>()) {
            if (weapon->HasThumbnail()) {
                // A weapon with its own thumbnail names its texture bundle directly; otherwise the
                // manifest is searched for the bundle that holds the flat thumbnail, which may
                // find none.
                bundle = bundles::BundleNames::WeaponTexture(weapon->Name());
            } else if (const bundles::ManifestBundle* holder = bundles.FindBundleAsset(weapon->ThumbnailFlatName())) {
                bundle = holder->GetName();
            }
        } else if (const auto* gear = info.offerItem.GetItemData<gear::GearData>()) {
            bundle = gear->GearBundleName();
        }
        // Only bundles the manifest knows: a picture that cannot be had leaves the card without it.
        if (!bundle.empty() && bundles.GetBundle(bundle) && std::ranges::find(needed, bundle) == needed.end())
            needed.push_back(bundle);
    }
    // A card of currencies alone has nothing to wait for and goes straight on.
    if (needed.empty()) return OnBundleReady();
    SlotAssetLoader()->AddBundles(needed);
    // A failed request is treated like a lost connection: the card goes offline and starts again
    // on the next Connected signal.
    RequestBundles(Guard(this, &SpecialOfferSlotController::OnBundleReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void SpecialOfferSlotController::OnBundleReady() {
    const Ref<SpecialOfferSlotView> view = GetView();
    if (!view) return;
    view->OnBundleReady(static_cast<int>(_specialOfferInfos.size()));
    if (_specialOfferInfos.empty()) return Dismiss();
    // The first offer is selected before the routines start, so the card has a picture and a time
    // at once and SwitchTabs can begin with its wait.
    IncrementOfferTabSelection();
    StartRoutine(CountDown());
    StartRoutine(SwitchTabs());
}

void SpecialOfferSlotController::IncrementOfferTabSelection() {
    const Ref<SpecialOfferSlotView> view = GetView();
    // The tab switch may come after a rebuild has emptied the list: there is nothing to wrap around.
    if (!view || _specialOfferInfos.empty()) return;
    // With three offers the index runs from -1 to 0, 1, 2 and back to 0. With a single offer it
    // stays at 0 and the same offer is selected again.
    _tabSelectionIndex = (_tabSelectionIndex + 1) % static_cast<int>(_specialOfferInfos.size());
    // Points into the vector, so it holds only while the list is unchanged; OnConnected and
    // OnOffersFinishedSync set it to null before they replace the contents.
    _selectedOffer = &_specialOfferInfos[static_cast<std::size_t>(_tabSelectionIndex)];
    const SpecialOfferInfo& selected = *_selectedOffer;
    // An offer that no shipped pack sells has no buyable to log an impression of.
    if (const auto pack =
            _specialOfferDependenciesHolder->OfferPackBinder().NewSpecialOfferPackBuyable(&selected.specialOfferData)) {
        // Logged on each selection, so an offer that comes round again is logged again.
        analytics::PurchaseAnalytics::IapImpression(pack->IapId(), pack.get(), 1, "HomeScreen_" + _slotID);
    }
    std::optional<Sprite> picture;
    std::optional<Sprite> coinIcon;
    if (const auto* weapon = selected.offerItem.GetItemData<weapons::WeaponData>()) {
        // The standardized thumbnail is preferred and the ordinary one is the fallback; with
        // neither, the view gets no picture.
        const Ref<Texture> texture =
            weapon->StandardizedThumbnail() ? weapon->StandardizedThumbnail() : weapon->Thumbnail();
        if (texture) picture = Sprite(texture);
    } else if (const auto* gear = selected.offerItem.GetItemData<gear::GearData>()) {
        if (const Ref<Texture> texture = gear->StoreIcon()) picture = Sprite(texture);
    } else {
        const auto* currency = selected.offerItem.GetItemData<store::CurrencyItemData>();
        // Currencies found as game items are looked up by their name, generic ones by the id in
        // the offer.
        const std::string id = currency ? currency->Name() : selected.offerItem.UniqueID;
        picture = economy::CurrencyBundleProvider().GetThumbnailSprite(id);
        coinIcon = economy::CurrencyBundleProvider().GetIconSprite(id);
    }
    view->SelectOfferTab(_tabSelectionIndex, selected.layoutLocalizedName, selected.itemName,
                         selected.GetOfferQuantity(), selected.offerItem.IsWeapon(), selected.offerItem.IsGear(),
                         picture, coinIcon);
    // Shows the new offer's time at once; otherwise the previous offer's time would stay until the
    // next tick of CountDown.
    RefreshTimer();
}

void SpecialOfferSlotController::RefreshTimer() {
    // The countdown runs among the application's routines and may outlive the card's view.
    const Ref<SpecialOfferSlotView> view = GetView();
    if (!view) return;
    // An offer must be selected by now: IncrementOfferTabSelection sets it just before its call,
    // and CountDown calls only for the entry that is selected.
    view->SetTimerValue(_selectedOffer->expirationTimeSpan);
}

// Lowers every entry by one second per pass, not just the one on show, so a tab that comes up
// later has the right time. The first pass runs before any wait: an entry that starts at 3 seconds
// reads 2, 1 and 0 on passes one second apart, and the third pass marks it expired.
Routine SpecialOfferSlotController::CountDown() {
    bool expired = false;
    while (!expired) {
        // There is no wait inside this loop, so no other routine can replace the list halfway
        // through it.
        for (SpecialOfferInfo& info : _specialOfferInfos) {
            info.expirationTimeSpan -= TimeSpan::FromSeconds(1);
            if (&info == _selectedOffer) RefreshTimer();
            if (info.expirationTimeSpan.TotalSeconds() <= 0) expired = true;
        }
        co_await Seconds(1);
    }
    // Comes on top of the wait that ends the last pass, so the restart follows two seconds after
    // the pass that reached zero.
    co_await Seconds(1);
    // One expired offer restarts the whole card, which then selects again from the store's offers.
    OnConnected();
}

Routine SpecialOfferSlotController::SwitchTabs() {
    // Has no end of its own; StopRoutines ends it on a restart, a lost connection or a dismissal.
    while (true) {
        co_await Seconds(eventsTabSwitchTimer);
        IncrementOfferTabSelection();
    }
}

void SpecialOfferSlotController::OnOfferBought(const SpecialOfferBuyer::BoughtSpecialOfferInfo&) {
    // Whichever offer was bought, the whole card is rebuilt from the store's list, so the
    // information passed in is not needed.
    OnConnected();
}

void SpecialOfferSlotController::OnDisconnected() {
    SetConnected(false);
    DropFetchRegistration();
    if (App::IsValid() && _followsPurchases) {
        _specialOfferDependenciesHolder->OfferBuyer().OnOfferBought.UnsubscribeAll(this);
        // Cleared together with the registration, so that the next OnConnected subscribes again.
        _followsPurchases = false;
    }
    // Without this the tabs would go on switching and the countdown could restart the card while
    // it is offline.
    StopRoutines();
    if (const Ref<SpecialOfferSlotView> view = GetView()) view->OnDisconnected();
    // Removing first keeps this to a single registration when the method runs twice in a row, as
    // it can when a failed bundle request is followed by a lost connection.
    _metagameStatus->Connected.Unsubscribe(this, &SpecialOfferSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &SpecialOfferSlotController::OnConnected);
}

void SpecialOfferSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    // The source is set before the store screen is opened, so it is already in place when that
    // screen starts.
    analytics::Analytics::PackStoreAnalytics().SetHomeScreenCardSource(SlotID());
    ViewPresenter()->PresentScreenViewController(menus::MenusScreen::PacksStore);
}

void SpecialOfferSlotController::Dismiss() {
    StopRoutines();
    if (App::IsValid()) {
        // Unlike OnDisconnected, this leaves no registration for Connected behind, so a later
        // connection does not bring the card back.
        _metagameStatus->Connected.Unsubscribe(this, &SpecialOfferSlotController::OnConnected);
        _metagameStatus->Disconnected.Unsubscribe(this, &SpecialOfferSlotController::OnDisconnected);
        if (_followsPurchases) _specialOfferDependenciesHolder->OfferBuyer().OnOfferBought.UnsubscribeAll(this);
        _followsPurchases = false;
    }
    DropFetchRegistration();
    // The view may never have been made, so it is tested; the base class's own dismissal comes
    // last, after the card's routines and registrations are gone.
    if (const Ref<SpecialOfferSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::offers
