#pragma once

#include "base/enum.h"

namespace karvex::app {

/// The members of the save document's root. Saves store the names.
KARVEX_ENUM(SaveTag, UserProfile, Store, Offers, BuildNumber, DailyBonus, DailyMission, UseTouchControl, StartupBanners,
            CustomPrefs, FinishLevelRewardVideoInteractor, TurnOnNotificationsOfferInteractor, Ads,
            CloudSaveReminderScheduler, HelpsToReachSecondCity, TournamentManager, TimeLimitedEventInteractor,
            GooglePlayAutoConnect, ModManager, MultiplayerManager, Metagame, SinglePlayerSubscriptionInteractor,
            MultiplayerSubscriptionInteractor, GearManager, HapticShooter, Platforms, ClansInteractor,
            LeaguesInteractor, NewPiggyBankInteractor, SubscriptionStatusAnalytics, DezivesVault,
            UiHardCurrencyMultiplier, HeadshotChallenge, StoreDailyDeals, GameMetrics, UnsyncedWeapons,
            PlayerStatistics, SaveRepository, ChatSilencedPlayers, SpecialBulletsManager);

}  // namespace karvex::app
