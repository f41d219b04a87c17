#pragma once

#include "base/enum.h"

namespace karvex::menus {

/// Every screen of the menus and the levels. Analytics and deep links use the names, and features the numbers. The
/// enumeration's scope stands for the "MenusScreen_" that would otherwise begin each name: `MenusScreen::PvpArena`.
KARVEX_ENUM(MenusScreen, Home, Hub, Upgrades, Arsenal, ArsenalCategories, PacksStore, ChooseCurrency, TimeLimitedEvent,
            Missions, Tournament, GearStoreMain, GearStorePatterns, GearStoreEquip, ModStore, PvpArena,
            ClanWarsLiveEventPreview, ClanWarsLiveEventMain, DezivesNest, ClanScreen, Briefing, HUD, Pause,
            ArenaBriefing, MissionFail, MissionWon, TournamentOver, LimitedTimeEventOver, ArenaOver, ArenaHUD, Ranking,
            WeaponMaterials, EventsHub, LiveEvent, HalloweenLiveEventBriefing, HalloweenLiveEventHUD,
            HalloweenLiveEventMenu, HalloweenLiveEventEndMatch, Inbox, ChristmasLiveEventBriefing,
            ChristmasLiveEventHUD, ChristmasLiveEventMenu, ChristmasLiveEventEndMatch, PowerScoreLeaderboardPageView,
            PowerLeaderboards, LegendaryTrophiesLeaderboards, HitList, SubscriptionPremiumPlusPerks);

}  // namespace karvex::menus
