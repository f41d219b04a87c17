/*
 * Holds the fixed texts that describe an economy transaction: the feature it belongs to, the
 * action taken, the area of the game, the way it was paid and the currency. Each struct is one
 * such list and has no state. Names known in advance are compile-time constants; those that need
 * an event type, a tab, a day or the like are built by functions. The same text can appear in
 * several lists, so a value has meaning only together with the list it came from.
 */
#pragma once

#include <string>
#include <string_view>

namespace karvex::analytics {

/// The features that an economy transaction can belong to.
struct FeatureNames {
    // Most of these texts have a dot between the area and what happened in it, which the
    // constant's name leaves out. Changing the text changes what callers report; renaming the
    // constant does not. As the constants are plain character pointers, compare them by content,
    // for example through std::string_view, since == compares addresses.
    static constexpr const char* AchievementReward = "Achievement.Reward";
    static constexpr const char* ArenaLeague = "Arena.League";
    static constexpr const char* ArenaLeaderboard = "Arena.Leaderboard";
    static constexpr const char* ArenaReward = "Arena.Reward";
    // The video bonuses of the arena and the city missions have names of their own, apart from the
    // general "VideoBonus" below.
    static constexpr const char* ArenaDoubleCoinsVideoBonus = "Arena.DoubleCoinsVideoBonus";
    static constexpr const char* ArenaChallengeReward = "ArenaChallenge.Reward";
    // Gems given back in an arena challenge are named apart from its ordinary reward, so the two
    // can be told apart by feature.
    static constexpr const char* ArenaChallengeRewardReceivingGemsBack = "ArenaChallenge.RewardReceivingGemsBack";
    static constexpr const char* ArenaChallengePayToStart = "ArenaChallenge.PayToStart";
    static constexpr const char* ArenaChallengePayToKeepRewards = "ArenaChallenge.PayToKeepRewards";
    static constexpr const char* CityMissionReward = "CityMission.Reward";
    static constexpr const char* CityMissionDoubleCoinsVideoBonus = "CityMission.DoubleCoinsVideoBonus";
    static constexpr const char* CityMissionSkipMissionVideoBonus = "CityMission.SkipMissionVideoBonus";
    static constexpr const char* CityMissionLevelUp = "CityMission.LevelUp";
    static constexpr const char* PlayerSupportCompensation = "PlayerSupport.Compensation";
    // The feature puts "Purchase" first, while the matching action puts it last: "Purchase.Gear"
    // here, "GearPurchase" in FeatureActions.
    static constexpr const char* PurchaseGear = "Purchase.Gear";
    static constexpr const char* PurchaseIap = "Purchase.IAP";
    static constexpr const char* PurchaseItem = "Purchase.Item";
    static constexpr const char* PurchaseSubscription = "Purchase.Subscription";
    static constexpr const char* PurchaseWeapon = "Purchase.Weapon";
    // The part after the dot is also a text of its own in FeatureActions and TransactionCostType.
    static constexpr const char* ShootingRangeChallengePayToStart = "ShootingRangeChallenge.PayToStart";
    static constexpr const char* ShootingRangeChallengePayToContinue = "ShootingRangeChallenge.PayToContinue";
    static constexpr const char* ShootingRangeChallengeReward = "ShootingRangeChallenge.Reward";
    static constexpr const char* VideoBonus = "VideoBonus";
    static constexpr const char* ZivazAruReward = "ZivazAru.Reward";
    // The names from here on have no dot. "LootBox", "NewPlayerBundle" and "HitList" are spelt the
    // same in TransactionSource; "PvpRespawn" has no source of that name.
    static constexpr const char* LootBox = "LootBox";
    static constexpr const char* NewPlayerBundle = "NewPlayerBundle";
    static constexpr const char* HitList = "HitList";
    static constexpr const char* PvpRespawn = "PvpRespawn";

    // These return a string by value, unlike the constants, so a view or pointer into the result
    // is valid only while that string lives.
    static std::string BuyEnergy(std::string_view energyType);
    static std::string EventMilestone(std::string_view eventType);
    static std::string EventLeaderboard(std::string_view eventType);
    static std::string EventPayToKeepWinStreak(std::string_view eventType);
    static std::string LoginRewards(int day);
};

/// What the player did within the feature of an economy transaction.
struct FeatureActions {
    // An action does not say which feature it belongs to: "CollectedReward" fits many, and the
    // feature's name tells them apart.
    static constexpr const char* CollectedMissionReward = "CollectedMissionReward";
    static constexpr const char* CollectedReward = "CollectedReward";
    static constexpr const char* CollectedEventReward = "CollectedEventReward";
    static constexpr const char* CollectedMilestoneReward = "CollectedMilestoneReward";
    static constexpr const char* CollectedSquadReward = "CollectedSquadReward";
    static constexpr const char* CollectedVideoReward = "CollectedVideoReward";
    static constexpr const char* CollectedSubscriptionReward = "CollectedSubscriptionReward";
    static constexpr const char* PayToStart = "PayToStart";
    static constexpr const char* PayToContinue = "PayToContinue";
    // The feature that goes with this one is built for each event type by
    // FeatureNames::EventPayToKeepWinStreak.
    static constexpr const char* PayToKeepWinStreak = "PayToKeepWinStreak";
    static constexpr const char* WeaponPurchase = "WeaponPurchase";
    static constexpr const char* WeaponUpgrade = "WeaponUpgrade";
    static constexpr const char* GearPurchase = "GearPurchase";
    static constexpr const char* GearUpgrade = "GearUpgrade";
    static constexpr const char* LootBoxPurchase = "LootBoxPurchase";

    // The source becomes the second part of the name: "Popup" gives "SpecialOffer.Popup".
    static std::string SpecialOfferSource(std::string_view source);
};

/// The areas of the game in which an economy transaction can take place.
struct TransactionSource {
    // The store as a whole; a single tab has the longer name that StoreTab builds from the same
    // word.
    static constexpr const char* Store = "Store";
    static constexpr const char* Achievements = "Achievements";
    static constexpr const char* Arena = "Arena";
    static constexpr const char* ArenaChallenge = "ArenaChallenge";
    static constexpr const char* CityMission = "CityMission";
    // The source is the bare word, while the feature adds the energy type after a dot.
    static constexpr const char* BuyEnergy = "BuyEnergy";
    static constexpr const char* VideoBonus = "VideoBonus";
    static constexpr const char* ShootingRangeChallenge = "ShootingRangeChallenge";
    static constexpr const char* LoginRewards = "LoginRewards";
    static constexpr const char* SpecialOfferPopup = "SpecialOfferPopup";
    static constexpr const char* NativeOfferPopup = "NativeOfferPopup";
    static constexpr const char* Compensation = "Compensation";
    static constexpr const char* ZivazAru = "ZivazAru";
    static constexpr const char* LootBox = "LootBox";
    static constexpr const char* NewPlayerBundle = "NewPlayerBundle";
    static constexpr const char* HitList = "HitList";

    // The result is also the beginning of the event's feature names: "Race" gives "Event.Race",
    // and its leaderboard feature is "Event.Race.Leaderboard".
    static std::string Event(std::string_view eventType);
    static std::string StoreTab(std::string_view tabName);
};

/// How an economy transaction was paid.
struct TransactionCostType {
    // A purchase and a reward are told apart here by cost type, whatever the item is.
    static constexpr const char* ItemPurchase = "ItemPurchase";
    static constexpr const char* ItemReward = "ItemReward";
    // This text occurs in none of the other lists, so the cost type is what marks such a
    // transaction.
    static constexpr const char* InstantDelivery = "InstantDelivery";
    static constexpr const char* PayToContinue = "PayToContinue";
    static constexpr const char* PayToKeepWinStreak = "PayToKeepWinStreak";
    static constexpr const char* PayToStart = "PayToStart";
    static constexpr const char* Subscription = "Subscription";
};

/// The profile's currencies as analytics names them. A server-held currency goes by its own id.
struct Currencies {
    // These are texts, not values of store::Currency, so code that starts from the enum has to map
    // it to one of them.
    static constexpr const char* Soft = "Soft";
    static constexpr const char* Hard = "Hard";
    static constexpr const char* Pvp = "Pvp";
    static constexpr const char* Energy = "Energy";
};

}  // namespace karvex::analytics
