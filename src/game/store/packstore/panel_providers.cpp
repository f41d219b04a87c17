#include "game/store/packstore/panel_providers.h"

#include <algorithm>

#include <fmt/core.h>

#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::store {
namespace {

using Group = OrderedMap<std::string, metagame::StoreItem>;

constexpr int CardsPerCurrencyPanel = 6;

const Group* FindGroup(const std::string& name) {
    const metagame::StoreCatalogue* catalogue = metagame::StoreHandler::Items();
    if (!catalogue) return nullptr;
    const auto found = catalogue->find(name);
    return found == catalogue->end() ? nullptr : &found->second;
}

const metagame::StoreItem* ItemAt(const Group& group, int index) {
    const auto found = group.find(fmt::format("item{0}", index));
    return found == group.end() ? nullptr : &found->second;
}

std::shared_ptr<StoreItemPackBuyable> CurrencyPack(const std::string& iapSuffix, std::vector<PackItem> genericItems,
                                                   const std::string& offerId) {
    // A pack sold without a product (shards or tickets for gems, or given) would have an empty id, the same for all
    // of them, and no premade pack whose id its purchase could take: the store would not tell them apart. It is known
    // by the server's id for it instead.
    return std::make_shared<StoreItemPackBuyable>(iapSuffix.empty() ? offerId : iapSuffix, std::nullopt, std::nullopt,
                                                  0.0F, std::string(), bundles::BundleId::Id() + "." + iapSuffix, false,
                                                  std::nullopt, 1.0F, std::move(genericItems), offerId, false);
}

std::shared_ptr<StoreItemPackBuyable> PackBySuffix(const std::string& uniqueId, const std::string& suffix) {
    return std::make_shared<StoreItemPackBuyable>(uniqueId, std::nullopt, std::nullopt, 0.0F, std::string(),
                                                  bundles::BundleId::Id() + "." + suffix, false, std::nullopt, 1.0F,
                                                  std::nullopt, std::nullopt, false);
}

/// The mod box that the packs sell, by its id among the profile's packs.
std::shared_ptr<StoreItemPackBuyable> WonderPack(profile::Profile& user) {
    Ref<StoreItemPackData> premade;
    for (const Ref<StoreItemPackData>& pack : user.StoreItemPacks()) {
        if (pack && pack->UniqueId() == WonderPackId) {
            premade = pack;
            break;
        }
    }
    return std::make_shared<StoreItemPackBuyable>("storeWonderPack", premade);
}

}  // namespace

std::string CurrenciesPanelProvider::SuffixOf(const std::string& sku) {
    // The server's products may carry this game's own bundle id as well as the older prefix.
    static const std::string prefixes[] = {"com.brisvale.karvex.", bundles::BundleId::Id() + "."};
    std::string suffix = sku;
    for (const std::string& prefix : prefixes) {
        for (std::size_t at = suffix.find(prefix); at != std::string::npos; at = suffix.find(prefix))
            suffix.erase(at, prefix.size());
    }
    return suffix;
}

PanelType CurrenciesPanelProvider::GetPanelType(const Group* storeItems) const {
    if (storeItems) {
        for (const auto& [key, item] : *storeItems) {
            if (item.itemModifier && item.itemModifier->type == "progressiveSales") return PanelType::Regular;
        }
    }
    return _firstIapDouble->CanBeShown() ? PanelType::Subtitled : PanelType::Regular;
}

std::vector<PackItem> CurrenciesPanelProvider::CreateCurrencyPackItemsList(const std::string& currencyName,
                                                                           std::int64_t amount) {
    std::vector<PackItem> items;
    profile::Profile& user = App::User();
    // The three currencies of the profile go by their panels' titles, the generic ones by their names. The titles are
    // text keys ("SoftCurrencyName"), not the raw titles of this game's currency items ("SoftCurrencyTitle"), so a
    // look-up by them would find none: the profile's own items, the same assets as the repository's, stand for them.
    // The item is shared, not copied, as every data asset is: a rebuilt store tells a card that is still the same by
    // the items its entries hold.
    Ref<core::LongItemData> currency;
    if (currencyName == "SoftCurrencyName") {
        currency = &user.SoftCurrencyData();
    } else if (currencyName == "HardCurrencyName") {
        currency = &user.HardCurrencyData();
    } else if (currencyName == "PvPCurrencyName") {
        currency = &user.PVPCurrencyData();
    } else {
        currency = App::CurrencyItemDataRepository().GetCurrencyItemData(currencyName);
    }
    // A generic currency that this build's repository does not know gives an empty list: the card shows no amount
    // rather than an item without data.
    if (currency) items.emplace_back(currency, amount);
    return items;
}

CardInfo CurrenciesPanelProvider::CreateCurrencyCardInfo(CardType cardType, const std::string& iapSuffix,
                                                         Category category, std::vector<PackItem> genericItems,
                                                         const std::string& offerId) {
    return {cardType, CardSize::Small, Currency::Iap, CurrencyPack(iapSuffix, std::move(genericItems), offerId),
            category};
}

CardInfo CurrenciesPanelProvider::CreateCurrencyCardInfoForShardsAndTickets(
    const metagame::StoreItem& storeItem, CardType cardType, const std::string& iapSuffix, Category category,
    std::vector<PackItem> genericItems, const std::string& offerId) {
    CardInfo info = CreateCurrencyCardInfo(cardType, iapSuffix, category, std::move(genericItems), offerId);
    StoreItemPackBuyable& pack = *info.Item;
    pack.AlreadyPurchased = storeItem.uniquePurchaseDone;
    const StoreItems contents(0, 0, 0, std::vector<std::string>(), std::vector<std::string>(), {},
                              std::vector<std::string>(), storeItem.items.genericCurrencies,
                              std::vector<metagame::ItemAmount>());
    if (storeItem.price.gems > 0) {
        metagame::Cost cost;
        cost.gems = static_cast<int>(storeItem.price.gems);
        pack.Cost = cost;
        pack.Contents = contents;
    } else if (storeItem.price.free > 0) {
        pack.Contents = contents;
        pack.terms.free = true;
    }
    return info;
}

PanelInfo CurrenciesPanelProvider::CurrencyPanel(const std::string& group, CardType cardType, Category category,
                                                 TopBarColor color, const std::string& title) const {
    const Group* items = FindGroup(group);
    std::vector<CardInfo> cards;
    for (int i = 1; items && i <= CardsPerCurrencyPanel; ++i) {
        const metagame::StoreItem* item = ItemAt(*items, i - 1);
        // A catalogue without one of its packs shows the others rather than an empty card.
        if (!item) continue;
        std::int64_t amount = 0;
        if (cardType == CardType::SoftCurrency) {
            amount = App::IapSoftCurrencyMultiplier().GetMultipliedValue(item->items.gold);
        } else if (cardType == CardType::HardCurrency) {
            amount = item->items.gems;
        } else {
            amount = item->items.tokens;
        }
        CardInfo card = CreateCurrencyCardInfo(cardType, SuffixOf(item->sku), category,
                                               CreateCurrencyPackItemsList(title, amount), item->id);
        card.Position = i;
        // A product that the profile's packs do not sell could not be bought from its card.
        if (!card.Item->PremadePack) continue;
        cards.push_back(std::move(card));
    }
    return {GetPanelType(items), category, color, title, std::move(cards)};
}

PanelInfo CurrenciesPanelProvider::GenericPanel(const std::string& group, CardType cardType, Category category,
                                                TopBarColor color, const std::string& title) const {
    const Group* items = FindGroup(group);
    std::vector<CardInfo> cards;
    for (int i = 1; items && i <= CardsPerCurrencyPanel; ++i) {
        const metagame::StoreItem* item = ItemAt(*items, i - 1);
        if (!item) continue;
        const auto amount = item->items.genericCurrencies.find(item->name);
        // A pack that does not hold its own currency has nothing to show.
        if (amount == item->items.genericCurrencies.end()) continue;
        CardInfo card = CreateCurrencyCardInfoForShardsAndTickets(
            *item, cardType, SuffixOf(item->sku), category, CreateCurrencyPackItemsList(item->name, amount->second),
            item->id);
        card.Position = i;
        cards.push_back(std::move(card));
    }
    // No group, a group without its map, or no pack that holds its own currency: the panel says there is no more.
    if (cards.empty()) {
        cards.push_back(CreateCurrencyCardInfo(CardType::NoMoreItems, std::string(), category, {}, std::string()));
        return {PanelType::Regular, category, color, title, std::move(cards)};
    }
    return {GetPanelType(items), category, color, title, std::move(cards)};
}

PanelInfo CurrenciesPanelProvider::GetSoftCurrencyPanel() const {
    return CurrencyPanel("gold", CardType::SoftCurrency, Category::SoftCurrency, TopBarColor::Gold, "SoftCurrencyName");
}

PanelInfo CurrenciesPanelProvider::GetHardCurrencyPanel() const {
    return CurrencyPanel("gems", CardType::HardCurrency, Category::HardCurrency, TopBarColor::Diamond,
                         "HardCurrencyName");
}

PanelInfo CurrenciesPanelProvider::GetTokensCurrencyPanel() const {
    return CurrencyPanel("tokens", CardType::PvPCurrency, Category::PvP, TopBarColor::BattleToken, "PvPCurrencyName");
}

PanelInfo CurrenciesPanelProvider::GetShardsPanel() const {
    return GenericPanel("shards", CardType::Shards, Category::Shards, TopBarColor::Shards, "ShardsName");
}

PanelInfo CurrenciesPanelProvider::GetTicketsPanel() const {
    return GenericPanel("tickets", CardType::Tickets, Category::Tickets, TopBarColor::Tickets, "TicketsName");
}

std::optional<std::vector<PanelInfo>> CurrenciesPanelProvider::GetPanelsInfo() {
    std::vector<PanelInfo> panels;
    const metagame::StoreCatalogue* catalogue = metagame::StoreHandler::Items();
    if (!catalogue) return panels;
    panels.emplace_back(_firstIapDouble->CanBeShown() ? PanelType::Subtitled : PanelType::Regular,
                        Category::Currencies);
    panels.push_back(GetSoftCurrencyPanel());
    panels.push_back(GetHardCurrencyPanel());
    std::vector<Category>& subsections = PanelInfo::Subsections();
    subsections = {Category::SoftCurrency, Category::HardCurrency};
    if (_displayBattleTokensDeals) {
        panels.push_back(GetTokensCurrencyPanel());
        subsections.push_back(Category::PvP);
    }
    if (!ShardsAndTicketsInStoreConfig::Get().Enabled) return panels;
    if (catalogue->contains("shards")) {
        panels.push_back(GetShardsPanel());
        subsections.push_back(Category::Shards);
    }
    if (catalogue->contains("tickets")) {
        panels.push_back(GetTicketsPanel());
        subsections.push_back(Category::Tickets);
    }
    return panels;
}

bool DailyDealsPanelProvider::CanSubscribeOnPremium() const {
    return _singlePlayerSubscriptionInteractor->CanSubscribe();
}

bool DailyDealsPanelProvider::CanSubscribeOnPremiumPlus() const {
    return _multiplayerSubscriptionInteractor->CanSubscribe();
}

bool DailyDealsPanelProvider::SubscriptionInDailyDeals() {
    return DailyDealsPanel::SubscriptionInDailyDeals();
}

std::optional<std::vector<PanelInfo>> DailyDealsPanelProvider::GetPanelsInfo() {
    const bool premium = CanSubscribeOnPremium();
    const bool canSubscribe = premium || CanSubscribeOnPremiumPlus();
    const bool inDeals = SubscriptionInDailyDeals();
    std::vector<PanelInfo> panels;
    panels.emplace_back(!inDeals && canSubscribe ? PanelType::DailyDealMedium : PanelType::DailyDealRegular,
                        Category::DailyDeals, std::string("DailyDeals"));
    if (canSubscribe && !inDeals) {
        panels.emplace_back(PanelType::TitlelessSmall, Category::Subscription,
                            std::vector<CardInfo>{premium ? CreatePremiumCardInfo() : CreatePremiumPlusCardInfo()});
    }
    return panels;
}

CardInfo DailyDealsPanelProvider::CreatePremiumCardInfo() {
    return CardInfo::CreatePremiumCard(CardSize::Large, Category::Subscription);
}

CardInfo DailyDealsPanelProvider::CreatePremiumPlusCardInfo() {
    return CardInfo::CreatePremiumPlusCard(CardSize::Large, Category::Subscription);
}

PanelType PacksPanelProvider::GetPanelTypeByCardCount(int count) {
    if (count == 1) return PanelType::Small;
    if (count == 2) return PanelType::Medium;
    return PanelType::Regular;
}

std::optional<std::vector<PanelInfo>> PacksPanelProvider::GetPanelsInfo() {
    std::vector<CardInfo> cards = {
        {CardType::StarterPack, CardSize::Large, Currency::Iap, PackBySuffix("storeStarterPack", "starterpack"),
         Category::Packages},
        {CardType::MidGamePack, CardSize::Large, Currency::Iap, PackBySuffix("midGamePack", "midgamepack"),
         Category::Packages},
        // Its own id, so that the purchase reports tell it from the mid-game pack.
        {CardType::EndGamePack, CardSize::Large, Currency::Iap, PackBySuffix("endGamePack", "endgamepack"),
         Category::Packages},
        {CardType::WonderPack, CardSize::Large, Currency::Hard, WonderPack(*_user), Category::Packages},
    };
    // A card whose pack the player's list lacks has nothing to sell, and is left out like one bought already.
    std::erase_if(
        cards, [](const CardInfo& card) { return !card.Item->PremadePack || !card.Item->PremadePack->CanBuyApply(1); });
    if (cards.empty()) return std::nullopt;
    const int count = static_cast<int>(cards.size());
    return std::vector<PanelInfo>{{GetPanelTypeByCardCount(count), Category::Packages, std::string("Packs"), cards}};
}

bool SpecialBulletsProvider::CanShowCard(const StoreItemPackBuyable& pack) {
    return pack.Cost && (pack.Cost->gems > 0 || pack.Cost->gold != 0 || pack.Cost->tokens != 0);
}

Currency SpecialBulletsProvider::GetPreferredCurrency(const StoreItemPackBuyable& pack) {
    if (!pack.Cost) return Currency::Iap;
    if (pack.Cost->gems > 0) return Currency::Hard;
    if (pack.Cost->gold > 0) return Currency::Soft;
    if (pack.Cost->tokens >= 1) return Currency::PVP;
    return Currency::Iap;
}

CardInfo SpecialBulletsProvider::CreateCardInfo(const std::shared_ptr<StoreItemPackBuyable>& pack) {
    return CardInfo(pack, Category::SpecialBullets, GetPreferredCurrency(*pack));
}

CardInfo SpecialBulletsProvider::CreateNoOffersCard() {
    return CardInfo(std::string(NO_OFFERS_AVAILABLE_KEY), CardType::NoOffersAvailable, Category::SpecialBullets);
}

std::optional<std::vector<PanelInfo>> SpecialBulletsProvider::GetPanelsInfo() {
    std::vector<PanelInfo> panels;
    for (const std::shared_ptr<SpecialBulletsPackBuyable>& pack : App::SpecialBulletManager().StoreCards()) {
        if (!CanShowCard(*pack)) continue;
        panels.emplace_back(PanelType::Small, Category::SpecialBullets, std::string("SpecialBullets"),
                            std::vector<CardInfo>{CreateCardInfo(pack)});
    }
    if (panels.empty()) {
        panels.emplace_back(PanelType::TitlelessRegular, Category::SpecialBullets, std::string(),
                            std::vector<CardInfo>{CreateNoOffersCard()});
    }
    return panels;
}

std::optional<std::vector<PanelInfo>> LootBoxPanelProvider::GetPanelsInfo() {
    std::vector<PanelInfo> panels;
    if (!_lootBoxService->IsValid()) return panels;
    for (const std::unique_ptr<economy::LootBoxData>& box : _lootBoxService->GetLootBoxData()) {
        metagame::Cost cost;
        cost.gems = box->HardCurrencyCost().value_or(0);
        const auto item = std::make_shared<StoreItemPackBuyable>(box->UniqueId(), cost, std::nullopt, 0.0F, box->Name(),
                                                                 std::string(), false, std::nullopt, 1.0F, std::nullopt,
                                                                 std::nullopt, false);
        // The record's title is the buyable's name as made: empty, for it has no premade pack.
        const std::string title = item->Name();
        // The box's name comes in the player's language already. As a title key it would be looked up, come back
        // unchanged and be reported as a text that no language file holds (the game's text check fails on that); so
        // it names the buyable, and the buyable's title falls back on its name.
        item->SetName(box->Name());
        CardInfo card(CardType::LootBox, CardSize::Large, item, Category::LootBox);
        panels.emplace_back(PanelType::TitlelessMedium, Category::LootBox, title, std::vector<CardInfo>{card});
    }
    return panels;
}

std::optional<std::vector<PanelInfo>> SpecialPanelProvider::GetPanelsInfo() {
    std::vector<PanelInfo> panels;
    offers::DezivesVaultInteractor& vault = *_dezivesVaultInteractor;
    if (vault.IsEnabled() && vault.HasCurrentVaultItem()) {
        panels.emplace_back(PanelType::TitlelessSmall, Category::Special, std::string(),
                            std::vector<CardInfo>{DezivesVaultCardInfo(*vault.CurrentVaultItem(), Category::Special)});
    }
    // The tabbed store shows the piggy bank among the offers of the moment only.
    if (PackStoreModule::StoreMode() == PackStoreModule::Mode::WithTabs) return panels;
    offers::NewPiggyBankStoreItemData* piggyBank =
        _piggyBankInteractor->HasPiggyBank ? _piggyBankInteractor->CurrentStoreData() : nullptr;
    // A bank without a current pack would have nothing to sell.
    if (piggyBank) {
        auto pack = std::make_shared<StoreItemPackBuyable>(std::string(), Ref<StoreItemPackData>(piggyBank));
        panels.emplace_back(
            PanelType::TitlelessSmall, Category::Special, "Packs",
            std::vector<CardInfo>{CardInfo(CardType::PiggyBank, CardSize::Large, pack, Category::Special)});
    }
    if (const std::optional<CardInfo> spot = _fixedOfferCardProvider->GetEligibleCardInfo()) {
        std::erase_if(panels, [&](const PanelInfo& panel) {
            return panel.CardInfos && !panel.CardInfos->empty() && panel.CardInfos->front().Type == spot->Type;
        });
    }
    return panels;
}

std::optional<std::vector<PanelInfo>> MultipleSpecialOffersPanelProvider::GetPanelsInfo() {
    const std::vector<CardInfo> cards = _cardProvider->GetAllCardInfos();
    std::vector<PanelInfo> panels;
    for (const CardInfo& card : cards) {
        switch (card.Type) {
            case CardType::SpecialOfferCurrencies:
                panels.emplace_back(PanelType::Currency, Category::FixedOffers, std::vector<CardInfo>{card}, 0.0F);
                break;
            case CardType::SpecialOfferMultiple:
                panels.emplace_back(PanelType::MultipleOffer, Category::FixedOffers, std::vector<CardInfo>{card},
                                    GetPanelLength(cards));
                break;
            case CardType::LoginRewards:
                panels.emplace_back(PanelType::TitlelessMedium, Category::FixedOffers, std::vector<CardInfo>{card},
                                    0.0F);
                break;
            default:
                panels.emplace_back(PanelType::TitlelessSmall, Category::FixedOffers, std::vector<CardInfo>{card},
                                    0.0F);
                break;
        }
    }
    return panels;
}

float MultipleSpecialOffersPanelProvider::GetPanelLength(const std::vector<CardInfo>& cards) {
    if (cards.size() == 2) {
        const bool currencies = std::ranges::any_of(
            cards, [](const CardInfo& card) { return card.Type == CardType::SpecialOfferCurrencies; });
        return currencies ? lengthFor2MultipleOffersWithCurrencyCard : lengthFor2MultipleOffersWithoutCurrencyCard;
    }
    return cards.size() > 2 ? lengthForMoreThan1MultipleOffer : 0.0F;
}

std::vector<std::shared_ptr<Panel>> PackStorePanelProvider::GetPanels() {
    std::vector<std::shared_ptr<Panel>> panels;
    for (const std::shared_ptr<IPanelProvider>& provider : _panelProviders) {
        const std::optional<std::vector<PanelInfo>> infos = provider->GetPanelsInfo();
        if (!infos) continue;
        for (const PanelInfo& info : *infos) panels.push_back(_panelFactory->Create(info));
    }
    return panels;
}

std::shared_ptr<Panel> PackStorePanelProvider::GetSpecialOfferPanel() const {
    // A new record at each request, written as the fixed offer panel provider writes it; the provider that this one
    // keeps is not consulted.
    return _panelFactory->Create(FixedOfferPanelProvider().GetPanelInfo());
}

void PackStorePanelProvider::AddProvider(std::shared_ptr<IPanelProvider> provider, int index) {
    index = std::clamp(index, 0, static_cast<int>(_panelProviders.size()));
    _panelProviders.insert(_panelProviders.begin() + index, std::move(provider));
}

void PackStorePanelProvider::RemoveProvider(const std::shared_ptr<IPanelProvider>& provider) {
    const auto found = std::ranges::find(_panelProviders, provider);
    if (found != _panelProviders.end()) _panelProviders.erase(found);
}

int PackStorePanelProvider::IndexOf(const std::shared_ptr<IPanelProvider>& provider) const {
    const auto found = std::ranges::find(_panelProviders, provider);
    return found == _panelProviders.end() ? -1 : static_cast<int>(found - _panelProviders.begin());
}

}  // namespace karvex::store
