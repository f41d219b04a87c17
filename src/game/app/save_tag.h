#pragma once

#include "base/enum.h"

namespace karvex::app {

/// The members of the save document's root. Saves store the names.
/// It is App's, but stands in a header of its own beside App rather than inside it: every feature that saves a section
/// names its tag, and none of them should need App's header, which reaches nearly every system, for that.
KARVEX_ENUM(SaveTag, UserProfile, Store, Offers, BuildNumber, DailyBonus, DailyMission, UseTouchControl, StartupBanners,
            CustomPrefs, FinishLevelRewardVideoInteractor, TurnOnNotificationsOfferInteractor, Ads,
            CloudSaveReminderScheduler, HelpsToReachSecondCity, TournamentManager, TimeLimitedEventInteractor,
            GooglePlayAutoConnect, ModManager, MultiplayerManager, Metagame, SinglePlayerSubscriptionInteractor,
            MultiplayerSubscriptionInteractor, GearManager, HapticShooter, Platforms, ClansInteractor,
            LeaguesInteractor, NewPiggyBankInteractor, SubscriptionStatusAnalytics, DezivesVault,
            UiHardCurrencyMultiplier, HeadshotChallenge, StoreDailyDeals, GameMetrics, UnsyncedWeapons,
            PlayerStatistics, SaveRepository, ChatSilencedPlayers, SpecialBulletsManager);

}  // namespace karvex::app
