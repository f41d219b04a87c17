/*
 * Times how long a full clan's member list takes to be ordered and shown again after one member's
 * role is set. The squad is written as JSON and converted by the socket layer's adapter, not
 * assembled field by field. Rows are instantiated once, before timing, and each round fills the
 * same ones again, then steps the engine once.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/content/resources.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "framework/net/socket/json_adapter.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/windows/clan_details_window.h"
#include "once.h"
#include "support/engine/widget_fixture.h"

namespace karvex::clans {
namespace {

/// A squad of the largest size: its owner and 49 members.
ClanInfoFull FullSquad() {
    JsonValue players = JsonValue::Array();
    // Starts at 1 because the owner, sent under a key of its own, takes one of the
    // CLAN_MAX_MEMBERS places.
    for (int index = 1; index < ClanInfo::CLAN_MAX_MEMBERS; ++index) {
        // Scores are scattered so that they do not follow the index: 1 gives 2919, 2 gives 838, 3
        // gives 3757.
        players.Append(JsonValue::Object({{"publicId", "P" + std::to_string(index)},
                                          {"name", "Sniper " + std::to_string(index)},
                                          {"countryCode", "DE"},
                                          {"role", index < 3 ? "official" : "member"},
                                          {"pvpScore", (index * 7919) % 5000},
                                          {"currentPatent", index % 18}}));
    }
    const JsonValue info =
        JsonValue::Object({{"clan_id", "squad"},
                           {"name", "Owls"},
                           {"owner", JsonValue::Object({{"publicId", "O"}, {"name", "Owner"}, {"role", "owner"}})},
                           {"players", players}});
    return ClanInfoFull(net::JsonObjectInterfaceAdapter::ToClass<ClanInfoForMessage>(info));
}

/// What a role change costs the member list: the members ordered again, all 50 rows filled and laid out.
void RebuildAMemberListOfFifty(benchmark::State& state) {
    TestEngine engine;
    Graphics::OpenOffscreen();
    WidgetDriver(engine).ShowWidgets(R"("List": {"base": "ui/ScrollList"})");
    Transform& content = WidgetDriver::Part<Transform>("List/Content");
    ClanInfoFull squad = FullSquad();
    const Ref<ClanMemberItem> prototype =
        Resources::Load<SceneObject>("clans/ClanMemberItem")->GetComponent<ClanMemberItem>();
    std::vector<Ref<ClanMemberItem>> rows;
    for (int index = 0; index < ClanInfo::CLAN_MAX_MEMBERS; ++index) rows.push_back(Instantiate(prototype, content));
    engine.Step();
    const ClanInfoBrief brief("Owls", "squad");
    int round = 0;
    for (auto _ : state) {
        // Members take turns: round 0 picks P1, round 48 picks P49, round 49 is back at P1. The
        // result is dereferenced unchecked, so these ids must match the ones FullSquad makes.
        squad.GetMember("P" + std::to_string(1 + round++ % 49))->role = ClanRoles::Official;
        // With no PvP player here no member is the local one; the list is ordered all the same.
        const auto ordered = squad.GetOrderedMembers();
        // Indexes rows without a check, so there must be at least as many rows as ordered members.
        for (std::size_t index = 0; index < ordered.size(); ++index)
            rows[index]->SetupUI(static_cast<int>(index) + 1, ordered[index], brief, ordered[index].publicId == "P7");
        engine.Step();
    }
}
BENCHMARK(RebuildAMemberListOfFifty)->Unit(benchmark::kMillisecond)->Iterations(bench::Times(100));

}  // namespace
}  // namespace karvex::clans
