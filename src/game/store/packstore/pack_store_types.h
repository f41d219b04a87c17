#pragma once

#include "base/enum.h"

namespace karvex::store {

/// The section of the pack store that a card or panel belongs to. Its name is what analytics report as the tab.
KARVEX_ENUM(Category, Packages = 0, SoftCurrency = 1, HardCurrency = 2, Currencies = 3, Subscription = 4, PvP = 5,
            DailyDeals = 6, FixedOffers = 7, Special = 8, LootBox = 9, Shards = 10, Tickets = 11, SpecialBullets = 12);

/// The kind of a pack-store card: it decides the card's model, purchase steps, view and controller.
KARVEX_ENUM(CardType, HardCurrency = 0, SoftCurrency = 1, PvPCurrency = 2, Weapon = 3, Gear = 4, Premium = 5,
            PremiumPlus = 6, Mods = 7, PiggyBank = 8, Pack = 9, StarterPack = 10, WonderPack = 11, DezivesVault = 12,
            FallbackOffer = 13, SpecialOfferGolden = 14, FreeReward = 15, TemporaryBoosts = 16, MidGamePack = 17,
            EndGamePack = 18, WonderPackDeal = 19, SpecialOfferGoldenForTabs = 20, SpecialOfferCurrencies = 21,
            SpecialOfferMultiple = 22, OfferWall = 23, LoginRewards = 24, LootBox = 25, Shards = 26, Tickets = 27,
            NoMoreItems = 28, SpecialBullets = 29, NoOffersAvailable = 30);

KARVEX_ENUM(CardSize, Small = 0, Large = 1);

/// The colour of the store's top bar while a panel is in view.
KARVEX_ENUM(TopBarColor, Gray = 0, Diamond = 1, Gold = 2, BattleToken = 3, Shards = 4, Tickets = 5);

/// How a panel is laid out; it also decides the panel's model and controller.
KARVEX_ENUM(PanelType, Regular = 0, Medium = 1, Small = 2, TitlelessSmall = 3, TitlelessAnchored = 4,
            DailyDealRegular = 5, DailyDealMedium = 6, FixedOffers = 7, Subtitled = 8, Currency = 9, MultipleOffer = 10,
            TitlelessMedium = 11, TitlelessRegular = 12);

}  // namespace karvex::store
