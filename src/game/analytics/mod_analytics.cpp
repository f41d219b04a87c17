/*
 * Builds the events for mods, the mod store and mod boxes and sends them through the shared tools
 * analytics. The two click events share LogBox and differ only in their event name, while opening
 * a box also reports what came out of it. Box events are sent only for boxes whose LogAnalytics is
 * true. No state is kept here: the tournament id is looked up anew for each event that carries it.
 */
#include "game/analytics/mod_analytics.h"

#include <string>

#include "game/analytics/analytics.h"
#include "game/app/holdings.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

// The tournament manager belongs to the running application; without one (a restart under way) there is no tournament,
// and 0, which no tournament has, is sent.
int TournamentId() {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament ? tournament->TournamentId() : 0;
}

// A box without a hard-currency cost is sent as "none", which keeps it apart from a cost of 0,
// sent as "0".
std::string PriceOf(const mods::StoreModPackData& box) {
    const std::optional<int> price = box.HardCurrencyCost();
    return price ? std::to_string(*price) : "none";
}

void LogBox(EventType event, const mods::StoreModPackData& box) {
    if (!box.LogAnalytics()) return;
    Analytics::ToolsAnalytics().LogEvent(
        EnumName(event), {{"ItemId", box.Name()}, {"Price", PriceOf(box)}, {"TournamentId", TournamentId()}});
}

}  // namespace

// A mod whose definition is gone has no analytics key; its id is sent empty, which the wrapper reports as "none".
void ModAnalytics::LogDestroyMod(const mods::ModItem& mod) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(EventType::DestroyTournamentMod),
                                         {{"ItemId", mod.ModInfo() ? mod.ModInfo()->AnalyticsKey() : std::string()},
                                          {"Level", mod.CurrentLevel()},
                                          {"TournamentId", TournamentId()}});
}

void ModAnalytics::LogEnterModStoreOneTime() {
    Analytics::ToolsAnalytics().LogEvent(EnumName(EventType::TournamentEnterModStore),
                                         {{"TournamentId", TournamentId()}}, true);
}

void ModAnalytics::LogClickModStoreGatchaBox(const mods::StoreModPackData& box) {
    LogBox(EventType::ClickModStoreBuyGatcha, box);
}

void ModAnalytics::LogClickPackStoreGatchaBox(const mods::StoreModPackData& box) {
    LogBox(EventType::ClickPackStoreBuyGatcha, box);
}

void ModAnalytics::LogOpenGatchaBox(const mods::StoreModPackData& box) {
    if (!box.LogAnalytics()) return;
    Parameters parameters{{"ItemId", box.Name()}, {"Price", PriceOf(box)}};
    if (box.GotWeapon()) {
        for (const store::PackItem& entry : box.Items()) {
            // Only the first weapon found in the box is reported. If no item is a weapon, the
            // event goes out without GatchaWeapon.
            if (entry.Item().As<weapons::WeaponData>()) {
                parameters.emplace("GatchaWeapon", entry.Item()->Name());
                break;
            }
        }
    } else {
        std::string mods;
        for (const mods::ModItemPtr& mod : box.AwardedMods()) {
            if (!mods.empty()) mods += "_";
            // The underscore that joins a key to its level also parts the mods: key "a" at level 2
            // and key "b" at level 1 give "a_2_b_1". A mod without a definition keeps its level
            // behind an empty key, as in "_3".
            mods += (mod->ModInfo() ? mod->ModInfo()->AnalyticsKey() : std::string()) + "_" +
                    std::to_string(mod->CurrentLevel());
        }
        parameters.emplace("GatchaMods", mods);
    }
    Analytics::ToolsAnalytics().LogEvent(EnumName(EventType::TournamentOpenGatchaBox), parameters);
}

}  // namespace karvex::analytics
