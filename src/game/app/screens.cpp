/*
 * Builds the table that tells which view controller stands behind each MenusScreen value, for the
 * menus and for play inside missions alike. An entry is registered either by controller type or
 * with a function that creates the controller. The table is filled on the first call of Screens
 * and shared from then on, so the set of screens is fixed for the whole run.
 */
#include "game/app/screens.h"

#include "game/challenges/events/time_limited_event_screen.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/clans/squadwars/squad_wars_screen.h"
#include "game/clans/windows/clan_screen.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/store/gear_store_screens.h"
#include "game/home/home_screen.h"
#include "game/leaderboards/inbox/inbox_screen.h"
#include "game/leaderboards/power/power_leaderboards_screen.h"
#include "game/leaderboards/power/power_score_page.h"
#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/hud_screen.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/screens/paused.h"
#include "game/level/screens/tournament_end_screen.h"
#include "game/level/screens/win_chooser.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/christmas/ui/briefing.h"
#include "game/liveevents/seasonal/christmas/ui/end_match.h"
#include "game/liveevents/seasonal/christmas/ui/hud.h"
#include "game/liveevents/seasonal/halloween/ui/briefing.h"
#include "game/liveevents/seasonal/halloween/ui/end_match.h"
#include "game/liveevents/seasonal/halloween/ui/hud.h"
#include "game/liveevents/seasonal/mode_screens.h"
#include "game/menus/screens/missions_screen_view_controller.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/mods/views/mod_store_screen.h"
#include "game/profilehub/nest/nest_screen.h"
#include "game/pvp/hub/ranking/ranking_screen.h"
#include "game/pvp/legacy/arena_screens.h"
#include "game/pvp/screens/arena_screens.h"
#include "game/store/chooser/choose_currency.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/weapons/materials/materials_screen.h"

namespace karvex::app {
namespace {

using menus::MenusScreen;

// A new screen needs a MenusScreen value, an entry here and the include of its controller's
// header. The blocks only group related entries; each one stands by itself under its own value.
menus::ScreenTable ListScreens() {
    menus::ScreenTable table;

    table.Add<clans::ClanScreenViewController>(MenusScreen::ClanScreen);
    // Two values share one controller type here. Each needs its own entry, since the table is
    // filled by screen value and not by class.
    table.Add<clans::SquadWarsLiveEventPreviewScreenViewController>(MenusScreen::ClanWarsLiveEventMain);
    table.Add<clans::SquadWarsLiveEventPreviewScreenViewController>(MenusScreen::ClanWarsLiveEventPreview);

    table.Add<home::NewHomeScreenViewController>(MenusScreen::Home);

    table.Add<menus::MissionsScreenViewController>(MenusScreen::Missions);

    table.Add<menus::HubScreenViewController>(MenusScreen::Hub);
    table.Add<menus::UpgradesScreenViewController>(MenusScreen::Upgrades);
    table.Add<menus::ArsenalScreenViewController>(MenusScreen::Arsenal);
    table.Add<weapons::WeaponMaterialsScreenViewController>(MenusScreen::WeaponMaterials);
    table.Add<subscriptions::SubscriptionPerksScreenViewController>(MenusScreen::SubscriptionPremiumPlusPerks);
    table.Add<menus::ArsenalCategoriesScreenViewController>(MenusScreen::ArsenalCategories);

    table.Add<liveevents::EventsHubScreenViewController>(MenusScreen::EventsHub);
    table.Add<liveevents::LiveEventScreenViewController>(MenusScreen::LiveEvent);
    // The Halloween and Christmas modes each bring their own menu, briefing, HUD and end screen
    // under values of their own. They therefore stand beside the ordinary mission screens below
    // and do not replace them.
    table.Add<liveevents::halloween::HalloweenLiveEventBriefingScreenViewController>(
        MenusScreen::HalloweenLiveEventBriefing);
    table.Add<liveevents::halloween::HalloweenLiveEventHUDScreenViewController>(MenusScreen::HalloweenLiveEventHUD);
    table.Add<liveevents::halloween::HalloweenLiveEventEndMatchScreenViewController>(
        MenusScreen::HalloweenLiveEventEndMatch);
    table.Add<liveevents::halloween::HalloweenLiveEventScreenViewController>(MenusScreen::HalloweenLiveEventMenu);
    table.Add<liveevents::christmas::ChristmasLiveEventScreenViewController>(MenusScreen::ChristmasLiveEventMenu);
    table.Add<liveevents::christmas::ChristmasLiveEventBriefingScreenViewController>(
        MenusScreen::ChristmasLiveEventBriefing);
    table.Add<liveevents::christmas::ChristmasLiveEventHUDScreenViewController>(MenusScreen::ChristmasLiveEventHUD);
    table.Add<liveevents::christmas::ChristmasLiveEventEndMatchScreenViewController>(
        MenusScreen::ChristmasLiveEventEndMatch);

    table.Add<level::BriefingScreenViewController>(MenusScreen::Briefing);
    table.Add<level::HUDScreenViewController>(MenusScreen::HUD);
    table.Add<level::PauseScreenViewController>(MenusScreen::Pause);
    // Class and value names part ways here: FailMissionScreenViewController serves MissionFail,
    // and WinChooserScreenViewController serves MissionWon. An ordinary mission has separate
    // screens for losing and winning, whereas the arena and the seasonal modes register a single
    // end screen each.
    table.Add<level::FailMissionScreenViewController>(MenusScreen::MissionFail);
    table.Add<level::WinChooserScreenViewController>(MenusScreen::MissionWon);
    table.Add<pvp::ArenaBriefingScreenViewController>(MenusScreen::ArenaBriefing);
    table.Add<pvp::ArenaHUDScreenViewController>(MenusScreen::ArenaHUD);
    table.Add<pvp::ArenaOverScreenViewController>(MenusScreen::ArenaOver);
    // The function itself is passed, not its result, so this line creates no controller. This form
    // is for a screen whose controller comes from a creating function instead of being named here
    // as a type.
    table.Add(MenusScreen::PvpArena, pvp::PvpScreenViewControllerFactory::CreatePvpScreenViewController);
    table.Add<pvp::RankingScreenViewController>(MenusScreen::Ranking);

    table.Add<leaderboards::InboxScreenViewController>(MenusScreen::Inbox);
    // The power score page is a screen in its own right, apart from PowerLeaderboards below, and
    // the two have different controllers.
    table.Add<leaderboards::power::PowerScoreLeaderboardPageViewController>(MenusScreen::PowerScoreLeaderboardPageView);
    table.Add<profilehub::DezivesNestViewController>(MenusScreen::DezivesNest);
    table.Add<leaderboards::power::PowerLeaderboardsScreenViewController>(MenusScreen::PowerLeaderboards);
    table.Add<leaderboards::trophies::LegendaryTrophiesLeaderboardsScreenViewController>(
        MenusScreen::LegendaryTrophiesLeaderboards);

    // Also registered through a creating function, so changes to which controller the store gets
    // belong in that factory and not in this list.
    table.Add(MenusScreen::PacksStore,
              store::PackStoreScreenViewControllerFactory::CreatePackStoreScreenViewController);
    table.Add<store::ChooseCurrencyScreenViewController>(MenusScreen::ChooseCurrency);
    table.Add<gear::GearStoreMainScreenViewController>(MenusScreen::GearStoreMain);
    table.Add<gear::GearStoreEquipScreenViewController>(MenusScreen::GearStoreEquip);
    table.Add<gear::GearStorePatternsScreenViewController>(MenusScreen::GearStorePatterns);
    table.Add<mods::ModStoreScreenViewController>(MenusScreen::ModStore);
    table.Add<challenges::TournamentScreenViewController>(MenusScreen::Tournament);
    table.Add<level::TournamentOverScreenViewController>(MenusScreen::TournamentOver);
    table.Add(MenusScreen::TimeLimitedEvent,
              challenges::TimeLimitedEventScreenViewControllerFactory::CreateTimeLimitedEventScreenViewController);
    // The end screen says LimitedTimeEvent where the event's own screen above says
    // TimeLimitedEvent. A search for one spelling misses the other.
    table.Add<level::LimitedTimeEventOverScreenViewController>(MenusScreen::LimitedTimeEventOver);
    // Here the creating function belongs to the controller class itself, not to a separate
    // factory.
    table.Add(MenusScreen::HitList, challenges::hitlist::HitListViewController::Create);
    return table;
}

}  // namespace

// Gives out a const reference to the one table, which lasts until the program ends, so callers can
// keep the reference but cannot add screens through it.
const menus::ScreenTable& Screens() {
    // A static local is initialised once, on the first call, even if several threads arrive
    // together. Building it then, and not at program start, also keeps it from depending on the
    // order in which other files' globals are set up.
    static const menus::ScreenTable table = ListScreens();
    return table;
}

}  // namespace karvex::app
