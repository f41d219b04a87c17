/*
 * Binds the hub window's parts to its template, keeps the energy text current and turns a ladder
 * number into a league name. Describe fills the refs that the header's getters dereference and the
 * other methods use, so it has to run before any of them. From then on the energy label is driven
 * by polling: each update reads the PvP manager and rewrites the text, with no signal involved.
 * The layout preset changes only when a caller asks for it.
 */
#include "game/pvp/hub/screens/pvp_hub_view.h"

#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"

#include <algorithm>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"
#include "game/pvp/leagues/loadout/special_bullets_inventory_view.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/damage_defense_widgets.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

// Fills in just the league and division of a fresh PlayerLeague, so the text depends on those two
// values alone.
std::string NameOf(LeagueType league, LeagueDivisionType division) {
    PlayerLeague playerLeague;
    playerLeague.League = league;
    playerLeague.Division = division;
    return LeagueLocalization().GetLeagueAndDivisionName(playerLeague);
}

}  // namespace

KARVEX_COMPONENT(PvpHubView);

// Goes from ladder to league in two steps, LeagueOfLadder and then GetPlayerLeague; the ladder is
// passed on without a range check here.
std::string LeagueAndDivisionName(int ladder) {
    const PlayerLeague league = LeagueUtils::GetPlayerLeague(LeagueOfLadder(ladder));
    return NameOf(league.League, league.Division);
}

// The strings are the keys the template is matched by, so renaming a member is harmless but
// changing a key means changing the template too. Some keys carry a leading underscore and others
// don't.
void PvpHubView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("loadingWindowView", _loadingWindowView);
    fields.Required("bottomButtonsBar", _bottomButtonsBar);
    // SetEnergy uses this label without a null check, hence Required.
    fields.Required("_energy", _energy);
    fields.Required("bundleDownloadBattleButtonView", _bundleDownloadBattleButtonView);
    fields.Required("battleButtonView", _battleButtonView);
    fields.Required("arenaChallengeCommonBattleButtonView", _arenaChallengeCommonBattleButtonView);
    fields.Required("arenaChallengeStartFreeButtonView", _arenaChallengeStartFreeButtonView);
    fields.Required("arenaChallengeStartWithCostButtonView", _arenaChallengeStartWithCostButtonView);
    // Registered without Required, so this ref can be null and has to be tested before use, as do
    // the three highlights below.
    fields("pvpLoadoutViewPresetSwitcher", _pvpLoadoutViewPresetSwitcher);
    fields("gearButtonHighlightView", _gearButtonHighlightView);
    fields("weeklyCompetitionButtonHighlightView", _weeklyCompetitionButtonHighlightView);
    fields("arenaChallengeButtonHighlightView", _arenaChallengeButtonHighlightView);
    fields.Required("_tabContainer", _tabContainer);
    // Lets the template call OnBack by name, which raises BackClicked for whoever listens.
    fields.Method("OnBack", &PvpHubView::OnBack);
}

void PvpHubView::AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled) {
    // The presets are optional in the hub's template; a hub without them keeps its one layout.
    if (!_pvpLoadoutViewPresetSwitcher) return;
    // Both cases apply a preset, so a later call with the other flag undoes the earlier layout.
    if (isPvpLoadoutEnabled) {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetB();
    } else {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetA();
    }
}

void PvpHubView::OnUpdate() {
    // The manager is reached through App, so without a valid App the label keeps its last text. A
    // value set from elsewhere through SetEnergy lasts only until the next update that gets past
    // this check.
    if (App::IsValid()) SetEnergy(App::PvpManager().Energy(), App::PvpManager().MaxEnergy());
}

void PvpHubView::SetEnergy(int energy, int maxEnergy) {
    // The current energy goes in first and the maximum second, unclamped: 3 of 5 passes 3, then 5.
    _energy->SetText(Localization::Format("PvpEnergyFormat", energy, maxEnergy));
}

}  // namespace karvex::pvp
