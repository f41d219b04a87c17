/*
 * Ties the parts of the saved game to the live objects that hold them: each entry pairs a SaveTag
 * with a pointer to one object. Nothing is read or written here. SaveSections looks the objects up
 * afresh on every call, mostly by type through Section, and two entries instead take the address
 * of what an accessor returns. The pointers are borrowed from their holders, so a list should not
 * be kept beyond the App whose objects it points to.
 */
#include "framework/core/app/haptic_shooter.h"
#include "framework/core/save/saveable_repository.h"
#include "framework/platform/social/social_interactor.h"
#include "game/ads/ads_mediation_wrapper.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/save/game_save.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/helps_to_reach_second_city.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/chat/chat_handler.h"
#include "game/chat/chat_service.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/offers.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/cloud/cloud_save_reminder_scheduler.h"
#include "game/profile/profile.h"
#include "game/profilehub/statistics/player_statistics.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/daily_deals_repository.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/support/support.h"

namespace karvex::app {

namespace {

// Looks the object up by type alone, so T decides which object is saved and the tag decides under
// which name. The two are free to differ: LeagueInteractor goes under LeaguesInteractor, and
// SubscriptionHistoryTracker under SubscriptionStatusAnalytics. A class can therefore be renamed
// without touching the save, while renaming a tag changes the name that saves store.
template <class T>
SaveSection Section(SaveTag tag) {
    // Find gives a null pointer when no such object is held, and that null goes into the entry
    // untested. An entry being present does not prove that its object exists.
    return {tag, Holdings::Find<T>()};
}

}  // namespace

// A new feature's section needs both a tag in SaveTag and an entry here. Not every tag has one:
// BuildNumber and GameMetrics, for instance, are absent from this list.
std::vector<SaveSection> SaveSections() {
    // The entries are evaluated in the order written, and the two accessor calls among them run on
    // each call as well, so building the list is itself a use of those two objects.
    return {
        Section<profile::Profile>(SaveTag::UserProfile),
        Section<gear::GearManager>(SaveTag::GearManager),
        Section<store::Store>(SaveTag::Store),
        Section<offers::Offers>(SaveTag::Offers),
        Section<campaign::DailyMission>(SaveTag::DailyMission),
        Section<offers::StartupBannerControl>(SaveTag::StartupBanners),
        Section<ads::FinishLevelRewardVideoInteractor>(SaveTag::FinishLevelRewardVideoInteractor),
        Section<support::TurnOnNotificationsOfferInteractor>(SaveTag::TurnOnNotificationsOfferInteractor),
        Section<challenges::TimeLimitedEventInteractor>(SaveTag::TimeLimitedEventInteractor),
        Section<ads::AdsMediationWrapper>(SaveTag::Ads),
        Section<profile::CloudSaveReminderScheduler>(SaveTag::CloudSaveReminderScheduler),
        Section<campaign::HelpsToReachSecondCity>(SaveTag::HelpsToReachSecondCity),
        Section<challenges::TournamentManager>(SaveTag::TournamentManager),
        Section<platform::GooglePlayInitializer>(SaveTag::GooglePlayAutoConnect),
        Section<pvp::MultiplayerManager>(SaveTag::MultiplayerManager),
        Section<metagame::MetagamePlayerHolder>(SaveTag::Metagame),
        Section<subscriptions::SinglePlayerSubscriptionInteractor>(SaveTag::SinglePlayerSubscriptionInteractor),
        Section<subscriptions::MultiplayerSubscriptionInteractor>(SaveTag::MultiplayerSubscriptionInteractor),
        Section<mods::ModManager>(SaveTag::ModManager),
        Section<core::HapticShooter>(SaveTag::HapticShooter),
        Section<clans::ClansInteractor>(SaveTag::ClansInteractor),
        Section<pvp::LeagueInteractor>(SaveTag::LeaguesInteractor),
        Section<offers::NewPiggyBankInteractor>(SaveTag::NewPiggyBankInteractor),
        Section<analytics::SubscriptionHistoryTracker>(SaveTag::SubscriptionStatusAnalytics),
        Section<offers::DezivesVaultInteractor>(SaveTag::DezivesVault),
        Section<challenges::HeadshotChallenge>(SaveTag::HeadshotChallenge),
        // Made on first use, and reading or writing its section is a use.
        {SaveTag::UiHardCurrencyMultiplier, &App::UiHardCurrencyMultiplier()},
        Section<profilehub::PlayerStatistics>(SaveTag::PlayerStatistics),
        Section<store::DailyDealsRepository>(SaveTag::StoreDailyDeals),
        Section<core::SaveableRepository>(SaveTag::SaveRepository),
        {SaveTag::ChatSilencedPlayers, &chat::ChatService::ChatSilencedPlayersClient()},
        Section<mods::SpecialBulletManager>(SaveTag::SpecialBulletsManager),
    };
}

}  // namespace karvex::app
