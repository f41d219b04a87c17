// The cross-promotion of the maker's other apps: which of them the game offers on its card, the player's clicks, and
// the reward each gives once its player has played it.
#include "backend/routes/cross_promotion.h"

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "base/errors.h"

namespace karvex::backend {
namespace {

/// {"clicked": {app: unix seconds}, "played": {app: claim id}, "rewarded": {app: true}}.
JsonValue& CrossPromotion(Player& player) {
    JsonValue& state = player.features["crossPromotion"];
    if (!state.IsObject()) state = JsonValue::Object();
    return state;
}

JsonValue FindApp(World& world, const std::string& appId) {
    for (const JsonValue& app : world.Content("backend/cross_promotion.json")["apps"].Items()) {
        if (app["appId"].AsString() == appId) return app;
    }
    return {};
}

/// The apps still on offer (those not played yet), and the rewards played for since the last sync, granted now.
JsonValue SyncCrossPromotion(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = CrossPromotion(player);
    JsonValue offers = JsonValue::Array();
    for (const JsonValue& app : call.world.Content("backend/cross_promotion.json")["apps"].Items()) {
        if (!state["played"].Contains(app["appId"].AsString())) offers.Append(app);
    }
    JsonValue rewards = JsonValue::Array();
    JsonValue rewarded = state["rewarded"].IsObject() ? state["rewarded"] : JsonValue::Object();
    for (const auto& [appId, claimId] : state["played"].Members()) {
        if (rewarded[appId].AsBool()) continue;
        const JsonValue receipt = ApplyStoredClaim(call.world, player, claimId.AsString());
        rewarded.Set(appId, true);
        if (receipt.IsObject() && receipt.Size() > 0)
            rewards.Append(JsonValue::Object({{"appId", std::string(appId)}, {"receipt", receipt}}));
    }
    state.Set("rewarded", rewarded);
    return JsonValue::Object({{"offers", offers}, {"rewards", rewards}});
}

JsonValue Click(const Call& call) {
    const std::string appId = call.body["appId"].AsString();
    if (FindApp(call.world, appId).IsNull()) throw Refusal("KVX-404", "no such app on offer");
    JsonValue& state = CrossPromotion(call.CurrentPlayer());
    JsonValue clicked = state["clicked"].IsObject() ? state["clicked"] : JsonValue::Object();
    if (!clicked.Contains(appId)) clicked.Set(appId, call.world.UnixNow());
    state.Set("clicked", clicked);
    return JsonValue::Object();
}

/// The campaign service's count of the clicks on a promoted game's campaign: each click is kept, in the order they
/// came, under records "campaignClicks" with the game and the pairs of its query.
WebAnswer CampaignClick(const WebCall& call) {
    JsonValue click = JsonValue::Object({{"game", call.matches[0]}});
    for (const JsonMember& pair : call.request.query.Members()) click.Set(pair.key, pair.value);
    if (click["campaign"].AsString().empty() || click["adid"].AsString().empty())
        throw Refusal("KVX-400", "a click names its campaign and its advertising id");
    auto& clicks = call.world.records["campaignClicks"];
    clicks[std::to_string(clicks.size())] = click;
    return WebAnswer::Json(JsonValue::Object());
}

KARVEX_ROUTE("metagame.crossPromotionHandler.syncCrossPromotion", SyncCrossPromotion);
KARVEX_ROUTE("metagame.crossPromotionHandler.click", Click);
KARVEX_WEB_ROUTE("GET /api/v2/ads/click/(.+)", CampaignClick);

}  // namespace

std::string ReportCrossPromotionPlayed(World& world, Player& player, const std::string& appId) {
    const JsonValue app = FindApp(world, appId);
    if (app.IsNull()) throw ArgumentError("no such promoted app: " + appId);
    JsonValue& state = CrossPromotion(player);
    if (!state["clicked"].Contains(appId)) throw ArgumentError("the player never followed the card of " + appId);
    if (state["played"].Contains(appId)) return state["played"][appId].AsString();
    JsonValue played = state["played"].IsObject() ? state["played"] : JsonValue::Object();
    const std::string claimId = AddClaimable(player, app["reward"]);
    played.Set(appId, claimId);
    state.Set("played", played);
    return claimId;
}

}  // namespace karvex::backend
