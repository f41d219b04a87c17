#include "game/store/packstore/controllers/panel_view_controllers.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/offer_impression.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/controllers/card_view_controller.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/view_selectors.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {
namespace {

template <class T>
std::function<std::shared_ptr<PanelViewController>()> Make() {
    return [] { return std::make_shared<T>(); };
}

bool HasEndedOffer(const Panel& panel) {
    for (const auto& card : panel.Cards()) {
        const auto* offer = dynamic_cast<const SpecialOfferPackBuyable*>(card->Info().Item.get());
        // The login rewards' daily diamonds delivery has no end: it goes once its track is unlocked.
        if (!offer || offer->GetSpecialOfferData().Source == OfferSource::LoginRewards) continue;
        if (offer->GetSpecialOfferData().IsExpired()) return true;
    }
    return false;
}

}  // namespace

PanelViewController::Creator::Creator() {
    _panelDictionary = {
        {PanelType::Regular, Make<TitledPanelViewController>()},
        {PanelType::Medium, Make<TitledPanelViewController>()},
        {PanelType::Small, Make<TitledPanelViewController>()},
        {PanelType::TitlelessAnchored, Make<PanelViewController>()},
        {PanelType::TitlelessSmall, Make<PanelViewController>()},
        {PanelType::Currency, Make<PanelViewController>()},
        {PanelType::MultipleOffer, Make<PanelViewController>()},
        {PanelType::TitlelessMedium, Make<PanelViewController>()},
        {PanelType::DailyDealRegular, Make<DailyDealsPanelViewController>()},
        {PanelType::DailyDealMedium, Make<DailyDealsPanelViewController>()},
        {PanelType::FixedOffers, Make<FixedOffersPanelViewController>()},
        {PanelType::Subtitled, Make<TitledPanelViewController>()},
        {PanelType::TitlelessRegular, Make<PanelViewController>()},
    };
}

std::shared_ptr<PanelViewController> PanelViewController::Creator::Create(const PanelInfo& info) const {
    const auto found = _panelDictionary.find(info.Type);
    if (found == _panelDictionary.end())
        throw KeyNotFoundError("No panel controller for " + std::string(EnumName(info.Type)));
    return found->second();
}

CardReusePool::CardReusePool() : _holder(&SceneObject::Create("Reused cards")) {
    _holder->SetActive(false);
}

CardReusePool::~CardReusePool() {
    _entries.clear();
    // The cards that the rebuild did not take back go with it.
    if (_holder) DestroyImmediate(Ref<Object>(_holder.Get()));
}

void CardReusePool::Add(std::string key, const Ref<CardView>& view, std::shared_ptr<CardViewController> controller) {
    // An empty key marks a card that is never reused (see `ReuseKeyOf`).
    if (!view || key.empty()) return;
    view->GetTransform().SetParent(_holder->GetTransform(), false);
    _entries.push_back({std::move(key), view, std::move(controller)});
}

std::optional<std::pair<Ref<CardView>, std::shared_ptr<CardViewController>>> CardReusePool::Take(
    const std::string& key) {
    const auto found = std::ranges::find_if(_entries, [&](const Entry& entry) { return entry.key == key; });
    // A kept card whose view went with its panel cannot be reused.
    if (found == _entries.end() || !found->view) return std::nullopt;
    auto taken = std::pair{found->view, std::move(found->controller)};
    _entries.erase(found);
    ++_taken;
    return taken;
}

std::string PanelViewController::ReuseKeyOf(const Card& card, const std::string& templateName) {
    const CardInfo& info = card.Info();
    switch (info.Type) {
        // Cards whose view shows only their own pack, or follows what it shows by itself.
        case CardType::HardCurrency:
        case CardType::SoftCurrency:
        case CardType::PvPCurrency:
        case CardType::Shards:
        case CardType::Tickets:
        case CardType::Weapon:
        case CardType::Gear:
        case CardType::Mods:
        case CardType::Pack:
        case CardType::StarterPack:
        case CardType::MidGamePack:
        case CardType::EndGamePack:
        case CardType::WonderPack:
        case CardType::WonderPackDeal:
        case CardType::FreeReward:
        case CardType::TemporaryBoosts:
        case CardType::SpecialBullets: break;
        // The piggy bank, the vault, Premium, the server's offers and loot boxes, the messages: their views read
        // more than their card.
        default: return {};
    }
    const StoreItemPackBuyable* item = info.Item.get();
    if (!item || dynamic_cast<const SpecialOfferPackBuyable*>(item)) return {};
    std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", templateName, EnumName(info.Type),
                                  EnumName(info.Size), EnumName(info.Category), EnumName(info.CurrencyType),
                                  info.Position, info.Value, item->UniqueId(), item->Title(), item->TitleTag);
    const auto cost = [](const std::optional<metagame::Cost>& price) {
        return price ? fmt::format("{}/{}/{}", price->gold, price->gems, price->tokens) : std::string("-");
    };
    const IapId* product = item->IapId();
    key += fmt::format("|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", cost(item->Cost), cost(item->OriginalCost),
                       item->PercentOffer, item->AlreadyPurchased, item->BonusMultiplier, item->Free(),
                       item->OfferId.value_or("-"), product ? product->DefaultId() : "-",
                       item->SoftCurrencyCost().value_or(-1), item->HardCurrencyCost().value_or(-1),
                       item->PVPCurrencyCost().value_or(-1), card.IsAvailable());
    for (const PackItem& entry : item->GetPackItems())
        key += fmt::format("|{}x{}", static_cast<const void*>(entry.Item().Get()), entry.Amount());
    if (item->Contents) {
        const StoreItems& contents = *item->Contents;
        key += fmt::format("|{}/{}/{}/{}/{}/{}", contents.Gold, contents.Diamonds, contents.Tokens,
                           contents.Weapons().size(), contents.Gears().size(), contents.Mods().size());
        for (const auto& [name, amount] : contents.GenericCurrencies()) key += fmt::format("|{}x{}", name, amount);
    }
    for (const auto& [offer, title] : item->NoIapTitle) key += "|" + offer + "=" + title;
    // What the card reads besides its pack: the price as the player's store words it, and the server's entry of the
    // pack, with a sale's multiplier and the amounts before it. Either may change while the store is open, and a card
    // taken back would go on showing the old number.
    key += "|" + PriceFormatter::GetPriceLabel(*item, 1);
    if (item->OfferId && metagame::StoreHandler::Items()) {
        if (const metagame::StoreItem* served = metagame::StoreHandler::GetItemOrDefault(*item->OfferId))
            key += "|" + ToJsonText(*served);
    }
    return key;
}

void PanelViewController::ReleaseCards(CardReusePool& pool) {
    for (std::size_t i = 0; i < _cardControllers.size() && i < _builtCards.size(); ++i)
        pool.Add(_builtCards[i].first, _builtCards[i].second, _cardControllers[i]);
    _cardControllers.clear();
    _builtCards.clear();
    // The store window's disabling destroys its panel views, and the screen lets its controllers go only when it is
    // dismissed: a view that has gone has no list left to empty.
    if (_panelView) _panelView->CardsInPanel().clear();
}

void PanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies) {
    _panelView = &view;
    _onItemExpired = dependencies.OnItemExpired;
    _panelBll = panel;
    ConnectViewWithBll(view, panel);
    ActivateBll(panel, dependencies);
    InstantiateElems(view, panel, dependencies);
    ActivateView(view, panel);
}

void PanelViewController::ActivateBll(const std::shared_ptr<Panel>& panel, const PanelInjectedElems&) {
    panel->Activate();
}

void PanelViewController::ActivateView(PanelView& view, const std::shared_ptr<Panel>& panel) {
    view.Activate(panel->Info());
}

void PanelViewController::Tick(DateTime) {
    const std::shared_ptr<Panel>& panel = _panelBll;
    if (!panel || _expiryReported || !_onItemExpired || !HasEndedOffer(*panel)) return;
    // An offer that ends while the store is open must not stay buyable.
    _expiryReported = true;
    _onItemExpired();
}

void PanelViewController::InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                           const PanelInjectedElems& dependencies) {
    CreateCardObjects(view, panel, dependencies);
}

void PanelViewController::CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                            const PanelInjectedElems& dependencies) {
    BuildCards(view, panel, dependencies);
}

void PanelViewController::BuildCards(PanelView& view, const std::shared_ptr<Panel>& panel,
                                     const PanelInjectedElems& dependencies, bool withImpressions) {
    // The view is alive here: the builds that come later (the deals' answer, the spot's next frame) each check that
    // their view still exists before they reach this.
    const CardViewSelector& selector = view.CardViews();
    for (const std::shared_ptr<Card>& card : panel->Cards()) {
        const Ref<CardView> cardTemplate = selector.Select(card->Info().Type, card->Info().Size);
        // A kind without a template of its own is left out rather than shown empty.
        if (!cardTemplate) continue;
        std::string key = ReuseKeyOf(*card, cardTemplate->GetSceneObject().Name());
        if (dependencies.ReusableCards && !key.empty()) {
            // The last build's card of the same data, with its controller and the sighting it has reported.
            if (auto reused = dependencies.ReusableCards->Take(key)) {
                reused->first->GetTransform().SetParent(view.Grid(), false);
                reused->first->GetTransform().SetAsLastSibling();
                view.CardsInPanel().push_back(reused->first);
                _cardControllers.push_back(std::move(reused->second));
                _builtCards.emplace_back(std::move(key), reused->first);
                continue;
            }
        }
        const Ref<CardView> cardView = Instantiate(cardTemplate, view.Grid());
        // Named after what it sells, so that a script can find it.
        const auto& item = card->Info().Item;
        cardView->GetSceneObject().SetName("Card " + (item && !item->UniqueId().empty()
                                                          ? item->UniqueId()
                                                          : std::string(EnumName(card->Info().Type))));
        view.CardsInPanel().push_back(cardView);
        cardView->Init();
        const std::shared_ptr<CardViewController> controller = CardViewController::Creator().Create(card->Info());
        controller->Init(*cardView, card,
                         {dependencies.PopupFactory, dependencies.OnItemBought, dependencies.WindowFactory});
        _cardControllers.push_back(controller);
        _builtCards.emplace_back(std::move(key), cardView);
        if (withImpressions) ScheduleStoreImpression(*cardView, card->Info());
    }
}

namespace {

/// What a card's store impression names: none for a card that gets no impression.
struct StoreImpression {
    std::string offerName;
    std::string offerId;
    double saleMultiplier = 0;
    double priceDiscount = 0;
    std::string productId;
    bool atViewPosition = true;
};

}  // namespace

std::string PanelViewController::GetCurrencyPackOfferName(Category infoCategory) {
    switch (infoCategory) {
        case Category::SoftCurrency: return "Coin Pack";
        case Category::HardCurrency: return "Diamonds Pack";
        case Category::PvP: return "Tokens Pack";
        case Category::Shards: return "Shards Pack";
        case Category::Tickets: return "Tickets Pack";
        default: throw ArgumentError("No currency pack is sold under " + std::string(EnumName(infoCategory)));
    }
}

namespace {

std::optional<StoreImpression> ImpressionOf(const CardInfo& info) {
    const StoreItemPackBuyable* item = info.Item.get();
    const IapId* product = item ? item->IapId() : nullptr;
    const std::string sku = product ? product->DefaultId() : std::string();
    if (const auto* offer = dynamic_cast<const SpecialOfferPackBuyable*>(item)) {
        const SpecialOfferData& data = offer->GetSpecialOfferData();
        const SpecialOfferPricing& pricing = data.Pricing;
        if (data.Source == OfferSource::StoreOffer)
            return StoreImpression{"StoreOffer", data.Name, static_cast<double>(pricing.Value()),
                                   static_cast<double>(pricing.Discount()), pricing.ProductId()};
        if (data.Source == OfferSource::LoginRewards)
            return StoreImpression{"Daily Diamonds Delivery",
                                   {},
                                   static_cast<double>(pricing.Value()),
                                   static_cast<double>(pricing.Discount()),
                                   pricing.ProductId()};
    }
    if (info.Type == CardType::PiggyBank) return StoreImpression{"Piggy Bank", {}, 0, 0, sku};
    if (info.Category == Category::DailyDeals) {
        const double bonus = item ? static_cast<double>(item->BonusMultiplier) : 0;
        if (info.Type == CardType::FallbackOffer) {
            std::string name(EnumName(info.Type));
            if (item && item->PremadePack) {
                switch (item->PremadePack->GetCurrencyTypeRewarded()) {
                    case CurrencyType::SoftCurrency: name = "Fallback Coins Special Offer"; break;
                    case CurrencyType::HardCurrency: name = "Fallback Diamonds Special Offer"; break;
                    case CurrencyType::PVPCurrency: name = "Fallback Tokens Special Offer"; break;
                    default: break;
                }
            }
            return StoreImpression{name, {}, bonus, 0, sku};
        }
        if (info.Type == CardType::HardCurrency) return StoreImpression{"Diamonds Pack", {}, bonus, 0, sku, false};
        if (info.Type == CardType::SoftCurrency) return StoreImpression{"Coins Pack", {}, bonus, 0, sku, false};
        if (info.Type == CardType::PvPCurrency) return StoreImpression{"Tokens Pack", {}, bonus, 0, sku, false};
        if (info.Type == CardType::Premium || info.Type == CardType::PremiumPlus || info.CurrencyType != Currency::Iap)
            return std::nullopt;
        sdk::Get<sdk::Monitoring>().LogMessage(
            "PanelViewController.CreateCardObjects: Skipped OfferImpression for an unsupported IAP daily deal",
            sdk::Severity::Error, {{"product_id", sku}});
        return std::nullopt;
    }
    const bool currencies = info.Category == Category::SoftCurrency || info.Category == Category::HardCurrency ||
                            info.Category == Category::PvP || info.Category == Category::Shards ||
                            info.Category == Category::Tickets;
    // A currency pack sold here for gems, or given, keeps its product id but is not on sale for money: its impression
    // would count a product that nobody is offered.
    if (currencies && product && !item->IsIAPBoughtWithOtherMethod()) {
        const metagame::StoreItem* served =
            item->OfferId ? metagame::StoreHandler::GetItemOrDefault(*item->OfferId) : nullptr;
        const double quantity = served && served->itemModifier ? static_cast<double>(served->itemModifier->qty) : 0;
        return StoreImpression{
            PanelViewController::GetCurrencyPackOfferName(info.Category), {}, quantity, 0, sku, false};
    }
    if (info.Category == Category::Packages && product) return StoreImpression{item->Title(), {}, 0, 0, sku};
    return std::nullopt;
}

}  // namespace

void PanelViewController::ScheduleStoreImpression(CardView& cardView, const CardInfo& info) {
    const std::optional<StoreImpression> impression = ImpressionOf(info);
    if (!impression) return;
    const int position = info.Position;
    const IapId* product = info.Item ? info.Item->IapId() : nullptr;
    const int tier = product ? product->ExpectedPriceTier() : 0;
    const Ref<CardView> view = &cardView;
    analytics::OfferImpressionTarget::ScheduleOfferImpressionOnce(
        &cardView, [impression = *impression, position, tier, view](analytics::OfferImpressionBuilder& builder) {
            using analytics::OfferImpressionData;
            return builder.SetLocation(App::CurrentScreenName())
                .SetRevenueType(analytics::RevenueType::Iap)
                .SetSource(analytics::OfferImpressionData::ImpressionSource::Store)
                .SetOfferName(impression.offerName)
                .SetOfferId(impression.offerId)
                .SetSaleMultiplier(impression.saleMultiplier)
                .SetPriceDiscount(impression.priceDiscount)
                .SetTriggerAsScreenShow()
                .SetPrice(tier)
                .SetPriceLocal(OfferImpressionData::ExtractNumberFromLocalPrice(impression.productId))
                .SetCurrencyCodeLocal(OfferImpressionData::ExtractCurrencyFromLocal(impression.productId))
                .SetProductId(impression.productId)
                .SetOfferPosition(impression.atViewPosition ? (view ? view->GetPosition() : 0) : position)
                .SetImpressionKind(analytics::ImpressionKind::Store)
                .Build();
        });
}

void PanelViewController::DestroyAllCards(PanelView& view) {
    for (const Ref<CardView>& card : view.CardsInPanel()) {
        if (card) DestroyImmediate(Ref<Object>(&card->GetSceneObject()));
    }
    view.CardsInPanel().clear();
    _cardControllers.clear();
    _builtCards.clear();
}

void TitledPanelViewController::InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                                 const PanelInjectedElems& dependencies) {
    CreateCardObjects(view, panel, dependencies);
    auto* titledView = dynamic_cast<TitledPanelView*>(&view);
    const auto titled = std::dynamic_pointer_cast<TitledPanel>(panel);
    if (!titledView || !titled) throw InvalidCastError("A titled panel needs a titled model and view");
    // The view answers whether it counts down with its model's answer, and the countdown is made only when it does.
    titledView->isTimed = [weak = std::weak_ptr<TitledPanel>(titled)] {
        const auto model = weak.lock();
        return model && model->IsTimed();
    };
    if (!titledView->isTimed()) return;
    const Ref<TimedElementView> timerView = titledView->CreateTimer();
    timerView->formatTimeSpan = [](TimeSpan left) { return ui::WidgetUtils::FormatTimeSpan(left); };
    _timer.emplace();
    _timer->Init(timerView, GetExpirationDate(panel), [self = weak_from_this()] {
        const auto controller = std::static_pointer_cast<TitledPanelViewController>(self.lock());
        if (controller && controller->OnTimeExpired) controller->OnTimeExpired();
    });
}

DateTime TitledPanelViewController::GetExpirationDate(const std::shared_ptr<Panel>&) const {
    return TimedElementUtil::TimedElement::GetNextDayUtc();
}

void DailyDealsPanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel,
                                         const PanelInjectedElems& dependencies) {
    _panelDependencies = dependencies;
    TitledPanelViewController::Init(view, std::move(panel), dependencies);
    // The deals that come later are new: the pool lives only as long as the rebuild.
    _panelDependencies.ReusableCards = nullptr;
}

void DailyDealsPanelViewController::ConnectViewWithBll(PanelView& view, const std::shared_ptr<Panel>& panel) {
    const auto deals = std::dynamic_pointer_cast<DailyDealsPanel>(panel);
    if (!deals) return;
    const std::weak_ptr<PanelViewController> self = weak_from_this();
    OnTimeExpired = [self, weak = std::weak_ptr<DailyDealsPanel>(deals)] {
        if (self.expired()) return;
        UpdateCards(weak.lock());
    };
    // The model raises the event for as long as it lives, and the panel's view may go first: both are held weakly.
    deals->CardsUpdated.Subscribe(
        [self, viewRef = Ref<PanelView>(&view), weak = std::weak_ptr<DailyDealsPanel>(deals)] {
            const auto controller = std::static_pointer_cast<DailyDealsPanelViewController>(self.lock());
            const std::shared_ptr<DailyDealsPanel> model = weak.lock();
            if (controller && model && viewRef) controller->OnCardsUpdated(*viewRef, model);
        });
}

DateTime DailyDealsPanelViewController::GetExpirationDate(const std::shared_ptr<Panel>& panel) const {
    const auto deals = std::dynamic_pointer_cast<DailyDealsPanel>(panel);
    if (deals && !deals->AreExpired()) return deals->GetExpirationTime();
    return TimedElementUtil::TimedElement::GetNextDayUtc();
}

void DailyDealsPanelViewController::OnCardsUpdated(PanelView& view, const std::shared_ptr<Panel>& panel) {
    if (_timer) SetTimer(panel);
    CreateCards(view, panel);
    SendAnalytics(panel);
}

void DailyDealsPanelViewController::SetTimer(const std::shared_ptr<Panel>& panel) {
    _timer->UpdateTimer(GetExpirationDate(panel));
}

void DailyDealsPanelViewController::UpdateCards(const std::shared_ptr<Panel>& panel) {
    if (const auto deals = std::dynamic_pointer_cast<DailyDealsPanel>(panel)) deals->RetrieveDailyDeals();
}

void DailyDealsPanelViewController::CreateCards(PanelView& view, const std::shared_ptr<Panel>& panel) {
    if (!std::dynamic_pointer_cast<DailyDealsPanel>(panel)) return;
    panel->CreateCards(panel->Info().CardInfos);
    DestroyAllCards(view);
    BuildCards(view, panel, _panelDependencies);
    view.SetCardsDispositionInGrid();
}

void DailyDealsPanelViewController::SendAnalytics(const std::shared_ptr<Panel>& panel) {
    analytics::NewPackStoreAnalytics* analytics = analytics::NewPackStoreAnalytics::Current();
    if (analytics && panel->Info().CardInfos) analytics->GotDailyDeals(*panel->Info().CardInfos);
}

FixedOffersPanelViewController::~FixedOffersPanelViewController() {
    UnsubscribeFromSpecialOfferChanged();
}

void FixedOffersPanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel,
                                          const PanelInjectedElems& dependencies) {
    _panelDependencies = dependencies;
    _panelDependencies.ReusableCards = nullptr;
    PanelViewController::Init(view, std::move(panel), dependencies);
}

void FixedOffersPanelViewController::Tick(DateTime now) {
    PanelViewController::Tick(now);
    // The rebuild asked for from inside the card's steps; a view destroyed since has nothing to rebuild.
    if (std::exchange(_updateRequested, false) && _panelView && _panelBll) UpdateCards(*_panelView, _panelBll);
}

void FixedOffersPanelViewController::UpdateCards(PanelView& view, const std::shared_ptr<Panel>& panel) {
    if (!std::dynamic_pointer_cast<FixedOffersPanel>(panel)) return;
    panel->CreateCards(panel->Info().CardInfos);
    CreateCardObjects(view, panel, _panelDependencies);
}

void FixedOffersPanelViewController::CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                                       const PanelInjectedElems& dependencies) {
    DestroyAllCards(view);
    PanelInjectedElems withoutWindows = dependencies;
    withoutWindows.WindowFactory = nullptr;
    // The spot's card reports no store impression of its own.
    BuildCards(view, panel, withoutWindows, false);
    // The end hooks are set once the shared build has made the controllers: a card's end comes from its countdown
    // on a later frame, never from its controller's Init.
    // The spot's card is made again at the next frame: the end comes from inside that card's own countdown, which
    // making the card again destroys.
    const std::weak_ptr<PanelViewController> self = weak_from_this();
    const auto update = [self] {
        if (const auto controller = std::static_pointer_cast<FixedOffersPanelViewController>(self.lock()))
            controller->_updateRequested = true;
    };
    for (const std::shared_ptr<CardViewController>& controller : _cardControllers) {
        if (auto* piggyBank = dynamic_cast<PiggyBankCardViewController*>(controller.get()))
            piggyBank->OnTimeExpired = update;
        if (auto* vault = dynamic_cast<DezivesVaultCardViewController*>(controller.get()))
            vault->OnTimeExpired = update;
        // A special offer that ends, or can no longer be bought, rebuilds the whole store.
        if (auto* offer = dynamic_cast<SpecialOfferCardViewController*>(controller.get())) {
            offer->OnTimeExpired = dependencies.OnItemExpired;
            SubscribeToSpecialOfferChanged();
        }
    }
    SendAnalytics(panel);
}

void FixedOffersPanelViewController::DestroyAllCards(PanelView& view) {
    for (const Ref<Transform>& child : view.Grid().Children()) {
        if (child) DestroyImmediate(Ref<Object>(&child->GetSceneObject()));
    }
    view.CardsInPanel().clear();
    _cardControllers.clear();
    _builtCards.clear();
}

void FixedOffersPanelViewController::SubscribeToSpecialOfferChanged() {
    // The spot holds one card: a second subscription, from a rebuild of that card, would only make it again twice.
    if (_offerBought) return;
    _offerBought = App::SpecialOfferDependenciesHolder().OfferBuyer().OnOfferBought.Subscribe(
        [self = weak_from_this()](const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info) {
            if (const auto controller = std::static_pointer_cast<FixedOffersPanelViewController>(self.lock()))
                controller->OnSpecialOfferChanged(info);
        });
}

// Whichever offer was bought, the spot's card is made again: the purchase's details are not needed.
void FixedOffersPanelViewController::OnSpecialOfferChanged(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo&) {
    UnsubscribeFromSpecialOfferChanged();
    if (!_panelView || !_panelBll) return;
    // The buyer tells of the purchase from inside the card's own steps: the card is made again at the next frame.
    _updateRequested = true;
}

void FixedOffersPanelViewController::UnsubscribeFromSpecialOfferChanged() {
    if (!_offerBought) return;
    if (App::IsValid()) App::SpecialOfferDependenciesHolder().OfferBuyer().OnOfferBought.Unsubscribe(*_offerBought);
    _offerBought.reset();
}

void FixedOffersPanelViewController::SendAnalytics(const std::shared_ptr<Panel>& panel) {
    analytics::NewPackStoreAnalytics* analytics = analytics::NewPackStoreAnalytics::Current();
    const std::optional<std::vector<CardInfo>>& cards = panel->Info().CardInfos;
    if (analytics && cards && !cards->empty()) analytics->GotFixedOffer(cards->front());
}

}  // namespace karvex::store
