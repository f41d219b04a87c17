#include "game/store/packstore/controllers/card_view_controller.h"

#include "base/errors.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/purchase_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/download_util.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/lootboxes/loot_box_asset_table.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/bullets/special_bullets_service.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/special_bullet_info_popup.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_items.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/dezives_vault_card_view.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/piggy_bank_card_view.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/store/packstore/views/wonder_pack_deal_card_view.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

template <class T>
std::function<std::shared_ptr<CardViewController>()> Make() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace

CardViewController::Creator::Creator() {
    const auto plain = Make<CardViewController>();
    const auto specialOffer = Make<SpecialOfferCardViewController>();
    _cardDictionary = {
        {CardType::HardCurrency, plain},
        {CardType::SoftCurrency, plain},
        {CardType::PvPCurrency, plain},
        {CardType::Mods, Make<ModsCardViewController>()},
        {CardType::Gear, Make<GearCardViewController>()},
        {CardType::TemporaryBoosts, Make<BoostCardViewController>()},
        {CardType::Weapon, Make<WeaponCardViewController>()},
        {CardType::Premium, plain},
        {CardType::PremiumPlus, plain},
        {CardType::Pack, plain},
        {CardType::StarterPack, plain},
        {CardType::WonderPack, Make<WonderPackCardViewController>()},
        {CardType::WonderPackDeal, Make<WonderPackDealCardViewController>()},
        {CardType::PiggyBank, Make<PiggyBankCardViewController>()},
        {CardType::DezivesVault, Make<DezivesVaultCardViewController>()},
        {CardType::FallbackOffer, plain},
        {CardType::SpecialOfferGolden, specialOffer},
        {CardType::SpecialOfferGoldenForTabs, specialOffer},
        {CardType::SpecialOfferCurrencies, specialOffer},
        {CardType::SpecialOfferMultiple, specialOffer},
        {CardType::FreeReward, plain},
        {CardType::MidGamePack, plain},
        {CardType::EndGamePack, plain},
        {CardType::OfferWall, Make<OfferWallCardViewController>()},
        {CardType::LoginRewards, plain},
        {CardType::LootBox, Make<LootBoxCardViewController>()},
        {CardType::Shards, plain},
        {CardType::Tickets, plain},
        {CardType::NoMoreItems, plain},
        {CardType::SpecialBullets, Make<SpecialBulletsCardViewController>()},
        {CardType::NoOffersAvailable, plain},
    };
}

std::shared_ptr<CardViewController> CardViewController::Creator::Create(const CardInfo& info) const {
    const auto found = _cardDictionary.find(info.Type);
    if (found == _cardDictionary.end()) {
        throw KeyNotFoundError("No card controller for " + std::string(EnumName(info.Type)));
    }
    return found->second();
}

void CardViewController::Init(CardView& cardView, std::shared_ptr<Card> cardModel,
                              const CardInjectedElems& injections) {
    _view = &cardView;
    _card = std::move(cardModel);
    _popupFactory = injections.PopupFactory;
    _windowFactory = injections.WindowFactory;
    ConnectViewEventsToBusinessLogic(injections);
    OnLateInitialize();
    // A card built without popups to show (a preview of its look) gets no hub: there is nothing it could show.
    if (_popupFactory) _card->Activate(std::make_shared<PurchaseEventHub>(*_popupFactory));
    InstantiateViewElements();
    cardView.Activate(_card->Info());
}

void CardViewController::ConnectViewEventsToBusinessLogic(const CardInjectedElems& injections) {
    const std::weak_ptr<Card> card = _card;
    if (injections.OnItemBought) _card->ItemBought.Subscribe(_card.get(), injections.OnItemBought);
    const Ref<CardView> view = _view;
    // The card's business logic may outlive its view.
    _card->SetAvailable = [view](bool available) {
        if (view) view->SetAvailable(available);
    };
    _view->isActive = [card] {
        const auto model = card.lock();
        return model && model->IsAvailable();
    };
    _view->onClick = [card] {
        if (const auto model = card.lock()) model->Buy();
    };
    _view->OnSeen = [controller = weak_from_this()] {
        if (const auto self = controller.lock()) self->OnCardSeen();
    };
}

void CardViewController::OnCardSeen() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _card->Info().Item;
    // A currency pack that this card sells for gems, or gives, keeps its product id but is no real-money offer here:
    // its impression would count a product that is not on sale.
    if (!item || !item->IapId() || item->IsIAPBoughtWithOtherMethod()) return;
    analytics::PurchaseAnalytics::IapImpression(
        item->IapId(), item.get(), 1, analytics::TransactionSource::StoreTab(EnumName(_card->Info().Category)));
}

BundledPictureCardViewController::~BundledPictureCardViewController() {
    if (_download) _download->Dispose();
}

void BundledPictureCardViewController::DownloadPicture(PricedCardView& view,
                                                       std::shared_ptr<bundles::IBundleDownloader> downloader,
                                                       std::function<void()> onReady, std::string_view featureName,
                                                       const Ref<SceneObject>& widgetTemplate) {
    const Ref<SceneObject> source = widgetTemplate ? widgetTemplate : view.DownloadBarTemplate();
    if (!source) throw MissingReferenceError("The card waits for its picture without a download bar of its own");
    const Ref<SceneObject> widget = Instantiate(source, view.GetTransform());
    const Ref<bundles::BundleDownloadUtilView> bar = widget->GetComponent<bundles::BundleDownloadUtilView>();
    bar->Init(view.DownloadBarAnchoringAid());
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    _download->Init(bar, std::move(downloader), std::move(onReady), {}, featureName);
}

// The weapon, gear and mods cards wait for the picture of the first item their deal holds: a deal that holds none of
// its kind has no picture to wait for, and shows no download bar.
void WeaponCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<WeaponCardView>();
    const std::shared_ptr<StoreItemPackBuyable>& item = GetCard()->Info().Item;
    if (!view || !item || !item->Contents || item->Contents->Weapons().empty()) return;
    const Ref<weapons::WeaponData> weapon = item->Contents->Weapons().front();
    if (!weapon) return;
    const Ref<WeaponCardView> target = view;
    DownloadPicture(
        *view, App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon),
        [target] {
            if (target) target->SetImage();
        },
        "weaponcard");
}

void GearCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<GearCardView>();
    const std::shared_ptr<StoreItemPackBuyable>& item = GetCard()->Info().Item;
    if (!view || !item || !item->Contents || item->Contents->Gears().empty()) return;
    const Ref<gear::GearData> gear = item->Contents->Gears().front();
    if (!gear) return;
    const Ref<GearCardView> target = view;
    DownloadPicture(
        *view, App::GearManager().Downloader(),
        [target] {
            if (target) target->SetImage();
        },
        "gearcard");
}

void ModsCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<ModsCardView>();
    const std::shared_ptr<StoreItemPackBuyable>& item = GetCard()->Info().Item;
    if (!view || !item || !item->Contents || item->Contents->Mods().empty()) return;
    const mods::ModItemPtr mod = item->Contents->Mods().front();
    if (!mod) return;
    const Ref<ModsCardView> target = view;
    DownloadPicture(
        *view, App::ModManager().ModDownloader(),
        [target] {
            if (target) target->SetImage();
        },
        "modscard");
}

namespace {

/// Raises the controller's `OnTimeExpired` while the controller lives.
template <class Controller>
void RaiseTimeExpired(const std::weak_ptr<CardViewController>& self) {
    const auto controller = std::static_pointer_cast<Controller>(self.lock());
    if (controller && controller->OnTimeExpired) controller->OnTimeExpired();
}

/// The card's availability going false raises the controller's `OnTimeExpired`, after what the card's availability
/// did already (the view's own look).
template <class Controller>
void RaiseTimeExpiredWhenUnavailable(Card& card, std::weak_ptr<CardViewController> self) {
    const auto previous = card.SetAvailable;
    card.SetAvailable = [previous, self = std::move(self)](bool available) {
        if (previous) previous(available);
        if (!available) RaiseTimeExpired<Controller>(self);
    };
}

/// What the countdown of the controller's card runs at its end.
template <class Controller>
std::function<void()> TimeExpiredAtCountdownEnd(std::weak_ptr<CardViewController> self) {
    return [self = std::move(self)] { RaiseTimeExpired<Controller>(self); };
}

}  // namespace

void PiggyBankCardViewController::OnLateInitialize() {
    const auto card = std::dynamic_pointer_cast<PiggyBankCard>(GetCard());
    if (!card) throw InvalidCastError("A piggy bank card's model must be a piggy bank card");
    const std::weak_ptr<PiggyBankCard> model = card;
    RaiseTimeExpiredWhenUnavailable<PiggyBankCardViewController>(*card, weak_from_this());
    if (auto* view = GetCardView<PiggyBankCardView>()) {
        view->isFull = [model] {
            const auto bank = model.lock();
            return bank && bank->IsFull();
        };
    }
}

void PiggyBankCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<PiggyBankCardView>();
    auto* card = GetCard<PiggyBankCard>();
    if (!view || !card || !card->IsFull()) return;
    const Ref<TimedElementView> timer = view->CreateTimer();
    timer->formatTimeSpan = [](TimeSpan left) { return ui::WidgetUtils::FormatTimeSpan(left); };
    const std::shared_ptr<StoreItemPackBuyable>& item = card->Info().Item;
    const auto* data = item && item->PremadePack
                           ? dynamic_cast<const offers::NewPiggyBankStoreItemData*>(item->PremadePack.Get())
                           : nullptr;
    // Only the bank's own store item knows when its amount expires; the timer of any other shows no countdown.
    if (!data) return;
    _timer.emplace();
    _timer->Init(timer, data->ExpireDate(), TimeExpiredAtCountdownEnd<PiggyBankCardViewController>(weak_from_this()));
}

void OfferWallCardViewController::OnLateInitialize() {
    // The offer wall sells nothing here: its card has no purchase steps.
    const std::weak_ptr<Card> card = GetCard();
    GetCardView().onClick = [card] {
        if (const auto model = card.lock()) model->Buy();
    };
}

void SpecialOfferCardViewController::OnLateInitialize() {
    RaiseTimeExpiredWhenUnavailable<SpecialOfferCardViewController>(*GetCard(), weak_from_this());
    if (auto* view = GetCardView<view::SpecialOfferCardView>()) {
        view->OnOpenButtonInfoClicked = [self = weak_from_this()](helper::SpecialOfferType type,
                                                                  const std::string& itemId) {
            // A tap that comes after the controller is gone does nothing.
            const auto controller = std::static_pointer_cast<SpecialOfferCardViewController>(self.lock());
            if (controller) controller->OnOpenInfoButtonClicked(type, itemId);
        };
    }
}

const SpecialOfferPackBuyable* SpecialOfferCardViewController::OfferBuyable() const {
    return dynamic_cast<const SpecialOfferPackBuyable*>(GetCard()->Info().Item.get());
}

void SpecialOfferCardViewController::OnCardSeen() {
    if (OfferBuyable()) CardViewController::OnCardSeen();
}

void SpecialOfferCardViewController::InstantiateViewElements() {
    CreateTimer();
}

void SpecialOfferCardViewController::CreateTimer() {
    auto* view = GetCardView<view::SpecialOfferCardView>();
    const SpecialOfferPackBuyable* pack = OfferBuyable();
    if (!view || !pack) return;
    const Ref<TimedElementView> timer = view->CreateTimer();
    timer->formatTimeSpan = [](TimeSpan left) { return ui::WidgetUtils::FormatTimeSpan(left); };
    // Only an offer bound to its pack runs out here; the timer of any other shows no countdown.
    if (!dynamic_cast<const SpecialOfferPackData*>(pack->PremadePack.Get())) return;
    _timer.emplace();
    _timer->Init(timer, pack->GetSpecialOfferData().ExpiresAt(),
                 TimeExpiredAtCountdownEnd<SpecialOfferCardViewController>(weak_from_this()));
}

void SpecialOfferCardViewController::OnOpenInfoButtonClicked(helper::SpecialOfferType offerType,
                                                             const std::string& itemId) {
    // A card built without popups (a preview of its look) has no info popup to open.
    if (!PopupFactory()) return;
    if (offerType == helper::SpecialOfferType::SpecialBullet) {
        // An id that names no bullet of this build opens nothing rather than an empty popup.
        if (const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(itemId)) {
            const Ref<mods::PvpLoadoutBulletInfoPopupView> popup =
                PopupFactory()->Get<mods::PvpLoadoutBulletInfoPopupView>();
            popup->Setup(bullet);
            popup->Show();
        }
        return;
    }
    if (SpecialOfferButtonInfoViewController* info = GetOrCreateSpecialOfferButtonInfoController())
        info->OpenLootBoxPopupInfo(itemId);
}

SpecialOfferButtonInfoViewController* SpecialOfferCardViewController::GetOrCreateSpecialOfferButtonInfoController() {
    if (!_specialOfferButtonInfoViewController && PopupFactory()) {
        _specialOfferButtonInfoViewController =
            std::make_unique<SpecialOfferButtonInfoViewController>(economy::LootBoxPopupInfoViewController(
                ui::PopupInfoViewController(PopupFactory()->Get<ui::PopupInfoView>())));
    }
    return _specialOfferButtonInfoViewController.get();
}

economy::LootBoxService& SpecialOfferButtonInfoViewController::LootBoxService() {
    return App::ServicesProvider().GetLootBoxService();
}

void SpecialOfferButtonInfoViewController::OpenLootBoxPopupInfo(const std::string& itemId) {
    _lootBoxPopupInfoViewController.OpenPopupInfo(LootBoxService().GetLootBoxById(itemId));
}

void DezivesVaultCardViewController::OnLateInitialize() {
    const auto card = std::dynamic_pointer_cast<DezivesVaultCard>(GetCard());
    if (!card) throw InvalidCastError("A vault card's model must be a vault card");
    const std::weak_ptr<DezivesVaultCard> model = card;
    RaiseTimeExpiredWhenUnavailable<DezivesVaultCardViewController>(*card, weak_from_this());
    if (auto* view = GetCardView<DezivesVaultCardView>()) {
        view->isFull = [model] {
            const auto vault = model.lock();
            return vault && vault->IsFull();
        };
    }
}

void DezivesVaultCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<DezivesVaultCardView>();
    auto* card = GetCard<DezivesVaultCard>();
    if (!view || !card || !card->IsFull()) return;
    const offers::DezivesVaultItem* item = card->Info().VaultItem.Get();
    if (!item) return;
    const Ref<SceneObject> widget = Instantiate(Resources::Load<SceneObject>(view->TimeCounterWidget()),
                                                view->TimeFieldAnchoringAid()->GetTransform());
    const Ref<TimedElementView> timer = widget->GetComponent<TimedElementView>();
    _timer.emplace();
    timer->formatTimeSpan = [](TimeSpan left) { return ui::WidgetUtils::FormatTimeSpan(left); };
    timer->SetIconActive(false);
    _timer->Init(timer, item->ExpirationTime(),
                 TimeExpiredAtCountdownEnd<DezivesVaultCardViewController>(weak_from_this()));
}

// As the weapon, gear and mods cards: a card that holds no boost has no picture to wait for, and a template of another
// kind of card has no picture to show it in.
void BoostCardViewController::InstantiateViewElements() {
    const std::shared_ptr<StoreItemPackBuyable>& item = GetCard()->Info().Item;
    if (!item || !item->Contents || item->Contents->TemporaryBoosts().empty()) return;
    auto* view = GetCardView<BoostCardView>();
    if (!view) return;
    const Ref<gear::TemporaryBoostData> boost = item->Contents->TemporaryBoosts().front();
    const Ref<BoostCardView> target = view;
    DownloadPicture(
        *view, boost->Downloader(),
        [target] {
            if (target) target->SetImage();
        },
        "boostcard");
}

void WonderPackCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<PackCardView>();
    auto* card = GetCard<WonderPackCard>();
    if (!view || !card) return;
    card->BundlesReady(App::ModManager().IsReady());
    const Ref<PackCardView> target = view;
    const std::weak_ptr<Card> model = GetCard();
    // The card can be bought once its content is here, not only shown as such.
    DownloadPicture(
        *view, std::make_shared<mods::ModBundleDownloader>(App::Bundles()),
        [target, model] {
            if (const auto held = std::dynamic_pointer_cast<WonderPackCard>(model.lock())) held->BundlesReady(true);
            if (target) target->SetAvailable(true);
        },
        "wonderpackcard");
}

void WonderPackDealCardViewController::InstantiateViewElements() {
    auto* view = GetCardView<WonderPackDealCardView>();
    auto* card = GetCard<DailyDealCard>();
    if (!view || !card) return;
    card->BundlesReady(App::ModManager().IsReady());
    const Ref<WonderPackDealCardView> target = view;
    const std::weak_ptr<Card> model = GetCard();
    DownloadPicture(
        *view, std::make_shared<mods::ModBundleDownloader>(App::Bundles()),
        [target, model] {
            // The download may end after the store was rebuilt and the deal's card is gone.
            const auto held = std::dynamic_pointer_cast<DailyDealCard>(model.lock());
            if (!held) return;
            held->BundlesReady(true);
            // A deal already bought stays sold out.
            if (target) target->SetAvailable(held->IsAvailable());
        },
        "wonderpackdealcard");
}

SpecialBulletsCardViewController::~SpecialBulletsCardViewController() {
    // The bullets outlive the card; each keeps no handler of a controller that is gone.
    const std::shared_ptr<Card>& card = GetCard();
    const std::shared_ptr<StoreItemPackBuyable> item = card ? card->Info().Item : nullptr;
    if (item && item->Contents) {
        for (const mods::SpecialBulletStoreData& entry : item->Contents->SpecialBullets()) {
            if (entry.data) entry.data->AmountChanged.UnsubscribeAll(&_subscriber);
        }
    }
    // A card that goes with the app at its end finds the services already gone, and with them the event.
    if (App::IsValid())
        App::ServicesProvider().GetSpecialBulletsService().OnConfigDataFetched().UnsubscribeAll(&_subscriber);
}

void SpecialBulletsCardViewController::OnLateInitialize() {
    const std::shared_ptr<StoreItemPackBuyable>& item = GetCard()->Info().Item;
    if (item && item->Contents) {
        for (const mods::SpecialBulletStoreData& entry : item->Contents->SpecialBullets()) {
            if (entry.data) {
                entry.data->AmountChanged.Subscribe(
                    &_subscriber, [this](int oldAmount, int newAmount) { OnBulletAmountChange(oldAmount, newAmount); });
            }
        }
    }
    App::ServicesProvider().GetSpecialBulletsService().OnConfigDataFetched().Subscribe(&_subscriber,
                                                                                       [this] { RefreshCardView(); });
}

void SpecialBulletsCardViewController::OnBulletAmountChange(int, int) {
    RefreshCardView();
}

void SpecialBulletsCardViewController::RefreshCardView() {
    auto* view = GetCardView<SpecialBulletsCardView>();
    // A card drawn by another view than the bullets' one has none of its fields to fill.
    if (!view) return;
    view->RefreshLayout();
    // A bullet that reached its cap, or left it, also changes whether the pack can still be bought.
    view->SetAvailable(GetCard()->IsAvailable());
}

LootBoxCardViewController::LootBoxCardViewController() : _lootBoxService(App::ServicesProvider().GetLootBoxService()) {}
LootBoxCardViewController::~LootBoxCardViewController() = default;

namespace {

std::string ItemKey(const std::string& itemID, const std::optional<economy::LootBoxItemType>& itemType) {
    if (!itemID.empty() || !itemType) return itemID;
    return itemType->ToString();
}

}  // namespace

void LootBoxCardViewController::OnLateInitialize() {
    _lootBoxCardView = GetCardView<LootBoxCardView>();
    if (!_lootBoxCardView) throw InvalidCastError("A loot box card needs a loot box card view");
    _lootBoxCard = std::dynamic_pointer_cast<LootBoxCard>(GetCard());
    _lootBoxData =
        GetCard()->Info().Item ? _lootBoxService.GetLootBoxDataById(GetCard()->Info().Item->UniqueId()) : nullptr;
    _bundleDownloaders = &_lootBoxService.GetLootBoxBundleProvider().CompositeBundleDownloaders();
    // A box that the service no longer knows (its list was fetched again meanwhile) leaves the card as its template
    // draws it, until the store is rebuilt from the new list.
    if (!_lootBoxData) return;
    // A card built without popups (a preview of its look) has no info popup; its info button then does nothing.
    if (PopupFactory()) {
        _popupInfoViewController.emplace(PopupFactory()->Get<ui::PopupInfoView>());
        _lootBoxPopupInfoViewController.emplace(*_popupInfoViewController);
        _lootBoxInfoPopupViewController = std::make_unique<economy::LootBoxInfoPopupViewController>(
            PopupFactory()->Get<economy::LootBoxInfoPopupView>(), *_lootBoxData, *_lootBoxPopupInfoViewController);
    }
    // A later entry with the same key replaces the earlier.
    for (const economy::RewardTable& entry : _lootBoxData->lootBox.rewardTableInstances)
        _lootBoxItems[ItemKey(entry.itemID, entry.itemType)] = entry.itemType.value_or(economy::LootBoxItemType{});
    OnInitialized();
}

void LootBoxCardViewController::OnInitialized() {
    const std::vector<LootBoxCardView::PossibleRewardInfo> infos = CreatePossibleRewardInfos();
    const std::int64_t price =
        App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{_lootBoxData->lootBox.price});
    // The box's look comes from the service's asset table, which is empty until the game server has sent it: a box
    // without a look goes unnamed and keeps its template's pictures.
    const economy::LootBoxItemData* look = _lootBoxData->lootBoxItemData.Get();
    const std::string name = look ? localization::Localization::Get(look->LootBoxLocalizationKey) : std::string();
    _lootBoxCardView->DisplayInfo(price, name, infos, [controller = weak_from_this()] {
        if (const auto self = controller.lock()) static_cast<LootBoxCardViewController&>(*self).OnInfoButtonClicked();
    });
    RequestBundles(infos);
    // A tap is the purchase alone.
    const std::weak_ptr<Card> card = GetCard();
    _lootBoxCardView->onClick = [card] {
        if (const auto model = card.lock()) model->Buy();
    };
}

std::vector<LootBoxCardView::PossibleRewardInfo> LootBoxCardViewController::CreatePossibleRewardInfos() const {
    using economy::LootBoxUtils;
    std::vector<LootBoxCardView::PossibleRewardInfo> infos;
    for (const economy::MostValuableItem& item : _lootBoxData->lootBox.mostValuableItems) {
        const economy::LootBoxItemType type = item.itemType.value_or(economy::LootBoxItemType{});
        // A currency's picture comes with the game.
        Sprite included;
        if (LootBoxUtils::IsItemIncluded(type)) included = LootBoxUtils::GetItemTexture(item.itemID, type);
        std::shared_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController> thumbnail;
        if (type.type == LootBoxUtils::PatternItemType || type.type == LootBoxUtils::DecalItemType) {
            for (const Ref<gear::TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts()) {
                if (!boost || boost->UniqueId() != item.itemID) continue;
                thumbnail = std::make_shared<bundles::TemporaryBoostThumbnailFromBundleViewController>(_logger, boost);
                break;
            }
        }
        infos.emplace_back(LootBoxUtils::CalculateMinMax(type, item.minMax.value_or(economy::LootBoxMinMax{})),
                           LootBoxUtils::GetItemName(type, item.itemID).value_or(std::string()), type, included,
                           std::move(thumbnail));
    }
    return infos;
}

economy::CompositeBundleContainer* LootBoxCardViewController::BundleContainer(const std::string& key) const {
    if (!_bundleDownloaders) return nullptr;
    const auto found = _bundleDownloaders->find(key);
    return found == _bundleDownloaders->end() ? nullptr : found->second.get();
}

void LootBoxCardViewController::RequestBundles(const std::vector<LootBoxCardView::PossibleRewardInfo>& infos) {
    using economy::LootBoxUtils;
    RequestLootBoxBundle();
    const std::vector<economy::MostValuableItem>& items = _lootBoxData->lootBox.mostValuableItems;
    for (std::size_t i = 0; i < infos.size() && i < items.size(); ++i) {
        const std::string& type = infos[i].ItemType().type;
        // Patterns and decals come through their thumbnails.
        if (type == LootBoxUtils::PatternItemType || type == LootBoxUtils::DecalItemType) continue;
        const std::string key = ItemKey(items[i].itemID, items[i].itemType);
        economy::CompositeBundleContainer* container = BundleContainer(key);
        // An item with no bundle to download keeps the picture it came with.
        if (!container) continue;
        const Ref<bundles::BundleDownloadUtilView> widget =
            _lootBoxCardView ? _lootBoxCardView->GetPossibleRewardsBundleDownloadUtilView(static_cast<int>(i))
                             : Ref<bundles::BundleDownloadUtilView>();
        const auto ready = [controller = weak_from_this()](const std::string& itemID,
                                                           const Ref<ui::IBundleDownloadUtilView>& shown) {
            if (const auto self = controller.lock())
                static_cast<LootBoxCardViewController&>(*self).OnBundleReady(itemID, shown);
        };
        if (container->isReady()) {
            ready(key, widget);
        } else {
            container->Request(widget, ready);
        }
    }
}

void LootBoxCardViewController::RequestLootBoxBundle() {
    economy::CompositeBundleContainer* container = BundleContainer(economy::LootBoxBundleProvider::LootBoxBundleName);
    // The provider lists the box bundle as soon as the service holds boxes, so a card finds it; only a provider that
    // was never given the boxes lacks it, and the card then keeps its template's pictures.
    if (!container) return;
    if (container->isReady()) {
        OnLootBoxBundleReady();
        return;
    }
    container->Request(
        _lootBoxCardView ? _lootBoxCardView->LootBoxBundleDownloadUtilView() : Ref<bundles::BundleDownloadUtilView>(),
        [controller = weak_from_this()](const std::string&, const Ref<ui::IBundleDownloadUtilView>&) {
            if (const auto self = controller.lock())
                static_cast<LootBoxCardViewController&>(*self).OnLootBoxBundleReady();
        });
}

void LootBoxCardViewController::OnLootBoxBundleReady() {
    // A bundle that arrives after the card's view is gone has nothing to draw on; a box without a look (see
    // `OnInitialized`) has no pictures to take from it.
    const economy::LootBoxItemData* look = _lootBoxData ? _lootBoxData->lootBoxItemData.Get() : nullptr;
    if (!_lootBoxCardView || !look) return;
    const economy::LootBoxBundleProvider& provider = _lootBoxService.GetLootBoxBundleProvider();
    _lootBoxCardView->OnLootBoxBundleReady(Sprite(provider.GetAssetFromLootBoxBundle(look->LootBoxImageName)),
                                           Sprite(provider.GetAssetFromLootBoxBundle(look->LootBoxCardBackgroundName)));
}

void LootBoxCardViewController::OnBundleReady(const std::string& itemID,
                                              const Ref<ui::IBundleDownloadUtilView>& shown) {
    // A picture that arrives after the card's view is gone has nowhere to go.
    if (!_lootBoxCardView) return;
    const Ref<bundles::BundleDownloadUtilView> widget = shown.As<bundles::BundleDownloadUtilView>();
    const auto found = _lootBoxItems.find(itemID);
    const economy::LootBoxItemType type = found != _lootBoxItems.end() ? found->second : economy::LootBoxItemType{};
    // This engine draws a bullet's sprite and any other item's texture alike, as one sprite: the special bullets need
    // no asset of another kind.
    const Sprite asset = economy::LootBoxUtils::GetItemTexture(itemID, type);
    if (widget) {
        _lootBoxCardView->OnBundleReady(widget, asset);
        return;
    }
    // A slot without a download widget of its own still shows its picture.
    const std::vector<economy::MostValuableItem>& items = _lootBoxData->lootBox.mostValuableItems;
    for (std::size_t i = 0; i < items.size() && i < _lootBoxCardView->PossibleRewards().size(); ++i) {
        if (ItemKey(items[i].itemID, items[i].itemType) == itemID)
            _lootBoxCardView->SetPossibleRewardTexture(static_cast<int>(i), asset);
    }
}

std::vector<economy::LootBoxInfoPopupView::LootBoxItemInfo> LootBoxCardViewController::BuildLootBoxItemInfos() const {
    std::vector<economy::LootBoxInfoPopupView::LootBoxItemInfo> infos;
    for (const economy::RewardTable& entry : _lootBoxData->lootBox.rewardTableInstances) {
        const economy::LootBoxItemType type = entry.itemType.value_or(economy::LootBoxItemType{});
        infos.push_back(
            {.ItemID = ItemKey(entry.itemID, entry.itemType),
             .ItemName = economy::LootBoxUtils::GetItemName(type, entry.itemID).value_or(std::string()),
             .MinMax = economy::LootBoxUtils::CalculateMinMax(type, entry.minMax.value_or(economy::LootBoxMinMax{})),
             .ItemType = type,
             .ItemPercentage = entry.truePercentage,
             .CompositeBundleContainer = BundleContainer(entry.itemID)});
    }
    return infos;
}

void LootBoxCardViewController::OnInfoButtonClicked() {
    // Made only for a box the service knows, and only when the card has popups to show (see `OnLateInitialize`).
    if (!_lootBoxInfoPopupViewController) return;
    const std::weak_ptr<LootBoxCard> card = _lootBoxCard;
    // A box without a look (see `OnInitialized`) is listed unnamed.
    const economy::LootBoxItemData* look = _lootBoxData->lootBoxItemData.Get();
    // The popup colours the name itself.
    _lootBoxInfoPopupViewController->ShowPopup(
        look ? localization::Localization::Get(look->LootBoxLocalizationKey) : std::string(),
        static_cast<int>(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{_lootBoxData->lootBox.price})),
        BundleContainer(economy::LootBoxBundleProvider::LootBoxBundleName), BuildLootBoxItemInfos(), [card] {
            if (const auto model = card.lock()) model->Buy();
        });
    App::MenuMusic().PlayButtonPressClip();
}

}  // namespace karvex::store
