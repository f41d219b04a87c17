#pragma once

#include <memory>
#include <optional>

#include "base/fields.h"
#include "framework/remoteconfig/base_remote_config.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/upgrademania/upgrademania_config.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/economy/lootboxes/loot_box_config.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/gear/gear_data.h"
#include "game/gear/store/recommended_gears.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/home/config/home_screen_remote_config.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/remoteconfig/backend_configs.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/remote_acquisitions.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/weapons/model/inventory_config.h"
#include "game/weapons/model/recommended_upgrades.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/speed_up_upgrade_delivery.h"
#include "game/weapons/model/weapon_configs.h"

namespace karvex::remoteconfig {

/// The converted sections of the game server's configuration, in the order of its answer: the member there and the
/// record it becomes, which is published under the record's key. The live-events map pin and the eligible play time
/// of minors have no record in this build (nothing here reads either), so they are kept as they came and never
/// published. The list stands in three runs, split where those two members come in the answer, so that the payload
/// declares and describes its members in the answer's order.
#define KARVEX_BACKEND_SECTIONS_BEFORE_MAP_PIN(SECTION)                      \
    SECTION(VornRemoteActions, liveops::EligibilityToolRemoteConfig)         \
    SECTION(fullyUpgradedWeapons, weapons::FullyUpgradedWeaponsConfig)       \
    SECTION(performanceRewardConfig, economy::PerformanceRewardRemoteConfig) \
    SECTION(recommendedGears, gear::RecommendedGearsConfig)                  \
    SECTION(recommendedUpgrades, weapons::RecommendedUpgradesConfig)         \
    SECTION(scoreMultiplier, pvp::ScoreMultiplierConfig)                     \
    SECTION(premiumPlus, subscriptions::PremiumPlusPopupConfig)              \
    SECTION(tournamentConfig, challenges::TournamentConfig)

#define KARVEX_BACKEND_SECTIONS_BEFORE_ELIGIBLE_TIME(SECTION)                        \
    SECTION(VornABTests, AbTestConfig)                                               \
    SECTION(loginRewards, achievements::LoginRewardsConfig)                          \
    SECTION(ProgressiveDiscount, offers::ProgressiveDiscountConfig)                  \
    SECTION(androidSubscriptionPrice, subscriptions::AndroidSubscriptionPriceConfig) \
    SECTION(squadWarsLiveEventConfig, clans::SquadWarsLiveEventConfig)               \
    SECTION(connectionRequiredConfig, metagame::ConnectionRequiredConfig)            \
    SECTION(temporaryBoostsConfig, pvp::TemporaryBoostsConfig)                       \
    SECTION(popupRevampConfig, ui::PopupRevampConfig)                                \
    SECTION(speedUpUpgradeDelivery, weapons::SpeedUpUpgradeDeliveryConfig)           \
    SECTION(teskelConfig, graphics::TeskelRemoteConfig)                              \
    SECTION(gearThumbsConfig, gear::GearThumbsConfig)                                \
    SECTION(inventory, weapons::InventoryConfig)                                     \
    SECTION(pvpLoadout, pvp::PvpLoadoutConfig)                                       \
    SECTION(lootBoxRemoteConfig, economy::LootBoxRemoteConfig)                       \
    SECTION(shardsAndTicketsInStore, store::ShardsAndTicketsInStoreConfig)           \
    SECTION(specialBullets, weapons::SpecialBulletsConfig)                           \
    SECTION(remoteAcquisitions, store::RemoteAcquisitionsConfig)                     \
    SECTION(upgrademania, challenges::UpgrademaniaConfig)

#define KARVEX_BACKEND_SECTIONS_AFTER_ELIGIBLE_TIME(SECTION)             \
    SECTION(homeScreenRemoteConfig, home::HomeScreenRemoteConfig)        \
    SECTION(forcePinDisableRemoteConfig, ForcePinDisableRemoteConfig)    \
    SECTION(newPlayerBundle, store::NewPlayerBundleConfig)               \
    SECTION(currencyMultiplier, economy::CurrencyMultiplierRemoteConfig) \
    SECTION(hitList, challenges::hitlist::HitListRemoteConfig)           \
    SECTION(arsenalScreen, weapons::ArsenalScreenConfig)                 \
    SECTION(battlePass, achievements::BattlePassRemoteConfig)            \
    SECTION(subscriptionPerks, subscriptions::SubscriptionPerksRemoteConfig)

#define KARVEX_BACKEND_SECTIONS(SECTION)                  \
    KARVEX_BACKEND_SECTIONS_BEFORE_MAP_PIN(SECTION)       \
    KARVEX_BACKEND_SECTIONS_BEFORE_ELIGIBLE_TIME(SECTION) \
    KARVEX_BACKEND_SECTIONS_AFTER_ELIGIBLE_TIME(SECTION)

/// Every section of the game server's configuration as its record, or none where the server sent none.
struct BaseBackendRemoteConfig : BaseRemoteConfig {
#define KARVEX_SECTION_RECORD(member, Record) std::shared_ptr<const Record> member;
    KARVEX_BACKEND_SECTIONS(KARVEX_SECTION_RECORD)
#undef KARVEX_SECTION_RECORD

    /// True when the other is absent or of another kind, or when any section's record reports a difference.
    bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const override;

    /// Each record under its key, absent ones included.
    RemoteConfigRecords Records() const;
};

/// The "config" object of the game server's answer, one member per section.
struct BackendRemoteConfigPayload : BaseRemoteConfigPayload<BaseBackendRemoteConfig> {
#define KARVEX_SECTION_PAYLOAD(member, Record) std::optional<typename PayloadOf<Record>::Type> member;
    KARVEX_BACKEND_SECTIONS_BEFORE_MAP_PIN(KARVEX_SECTION_PAYLOAD)
    JsonValue liveEventsMapPinConfig = JsonValue::Object();
    KARVEX_BACKEND_SECTIONS_BEFORE_ELIGIBLE_TIME(KARVEX_SECTION_PAYLOAD)
    // Read and kept as it stands, with no record of its own (ChinaEligibleTimeConfig) published under
    // "chinaEligibleTime": its reader would be the play-time limits of the China-compliant build, which this build
    // never switches on, and no feature defines its members.
    JsonValue chinaEligibleTime;
    KARVEX_BACKEND_SECTIONS_AFTER_ELIGIBLE_TIME(KARVEX_SECTION_PAYLOAD)
#undef KARVEX_SECTION_PAYLOAD

    void Describe(Fields& fields);
    /// A section that its record's conversion refuses counts as one the server did not send.
    BaseBackendRemoteConfig Convert() const override;
};

}  // namespace karvex::remoteconfig
