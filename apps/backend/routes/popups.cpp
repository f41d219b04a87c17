// The live-ops popup service: the popups that rules show, and their pictures. The popups are the world's records
// "popups", seeded from content/backend/popups/popups.json the first time they are asked for; a record's
// "configVersionZeroId" is its version, and "endsAt" the end of its countdown, fixed when it was seeded, or
// "tournamentWeek": the end of the tournament's week under way, and then the popup is served only while the
// tournament runs. A page that names "$SEASON$" is served with the season of the stand-in's clock in its place, and
// each new season or week is a new version of the popup, so that no stored copy outlives the texts that it shows.
//
// Each player's side is kept under the player's "popups": how often each popup was served to them, and the popup
// offers they have bought. A record's "maxServesPerPlayer" caps its serves; an offer popup whose offers the player has
// all bought is no longer served, and each of its offers is granted once, through the purchase of its product.
#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/iap.h"
#include "backend/routes/tournament.h"
#include "base/date_time.h"
#include "base/fields.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr const char* Kind = "popups";
constexpr const char* Feature = "popups";
constexpr const char* Processor = "PopupOffers";

/// One player's popups.
struct PlayerPopups {
    OrderedMap<std::string, int> served;
    /// The ids of the popup offers bought.
    std::vector<std::string> bought;

    bool HasBought(const std::string& offerId) const { return std::ranges::find(bought, offerId) != bought.end(); }

    void Describe(Fields& fields) {
        fields("served", served);
        fields("bought", bought);
    }
};

PlayerPopups PopupsOf(Player& player) {
    return player.features.contains(Feature) ? FromJson<PlayerPopups>(player.features[Feature]) : PlayerPopups{};
}

OrderedMap<std::string, JsonValue>& Popups(World& world) {
    OrderedMap<std::string, JsonValue>& popups = world.records[Kind];
    if (popups.empty()) {
        for (auto [id, sample] : world.Content("backend/popups/popups.json").Members()) {
            JsonValue record = sample;
            if (sample.Contains("endsInSeconds")) {
                const DateTime end = DateTime::FromUnixSeconds(world.UnixNow() + sample["endsInSeconds"].AsInt());
                record.Set("endsAt", end.ToString("O"));
            }
            popups.insert_or_assign(std::string(id), record);
        }
    }
    return popups;
}

std::string FileNameOf(const std::string& key) {
    return ReplaceAll(key, "resources/", "");
}

/// The game names its player by the user id without dashes.
Player* PlayerOf(World& world, const std::string& playerId) {
    if (Player* player = world.FindPlayer(playerId)) return player;
    const std::optional<Guid> id = Guid::TryParse(playerId);
    return id ? world.FindPlayer(id->ToString()) : nullptr;
}

/// The offers of the record, without their items.
JsonValue OffersOf(const JsonValue& record) {
    JsonValue offers = JsonValue::Array();
    for (const JsonValue& offer : record["offers"].Items())
        offers.Append(JsonValue::Object({{"id", offer["id"]}, {"sku", offer["sku"]}}));
    return offers;
}

/// Whether the player may be served the popup now: under its cap, and with an offer left to buy.
bool MayServe(const JsonValue& record, const std::string& id, const PlayerPopups& state) {
    const auto served = state.served.find(id);
    const int count = served != state.served.end() ? served->second : 0;
    if (record.Contains("maxServesPerPlayer") && count >= record["maxServesPerPlayer"].AsInt()) return false;
    const auto& offers = record["offers"].Items();
    if (offers.empty()) return true;
    return std::ranges::any_of(offers,
                               [&](const JsonValue& offer) { return !state.HasBought(offer["id"].AsString()); });
}

constexpr const char* TournamentWeekEnd = "tournamentWeek";
constexpr const char* SeasonMark = "$SEASON$";

/// The season of the northern half of the world in which a day falls, the whole of December counting as winter.
std::string SeasonOf(DateTime day) {
    static const char* const seasons[] = {"Winter", "Spring", "Summer", "Autumn"};
    return seasons[(day.Month() % 12) / 3];
}

/// The record as it stands on the stand-in's clock: its countdown's end and the texts of its season. None when it is
/// not to be served now.
std::optional<JsonValue> OnTheClock(const World& world, JsonValue record) {
    std::string version = record["configVersionZeroId"].AsString();
    if (record["endsAt"].AsString() == TournamentWeekEnd) {
        const std::optional<TournamentWeek> week = CurrentTournamentWeek(world);
        if (!week) return std::nullopt;
        record.Set("endsAt", week->end.ToString("O"));
        version += "-week" + std::to_string(week->period);
    }
    const std::string html = record["html"].AsString();
    if (html.find(SeasonMark) != std::string::npos) {
        const std::string season = SeasonOf(world.Now());
        record.Set("html", ReplaceAll(html, SeasonMark, season));
        version += "-" + ToLower(season);
    }
    record.Set("configVersionZeroId", version);
    return record;
}

JsonValue Served(const std::string& id, const JsonValue& record, const std::string& host) {
    JsonValue images = JsonValue::Array();
    for (const JsonValue& image : record["images"].Items()) {
        const std::string key = image["key"].AsString();
        images.Append(JsonValue::Object({{"key", key},
                                         {"url", fmt::format("http://{}/popups/images/{}", host, FileNameOf(key))},
                                         {"templateKey", image["templateKey"]}}));
    }
    return JsonValue::Object({
        {"id", id},
        {"category", record["category"]},
        {"html", ReplaceAll(record["html"].AsString(), "$ENDS_AT$", record["endsAt"].AsString())},
        {"image", images.Items().empty() ? JsonValue::Object() : images.Items().front()},
        {"images", images},
        {"offers", OffersOf(record)},
        {"backgroundImages", JsonValue::Array()},
        {"playerState", ""},
        {"metadata", record["metadata"].IsString() ? record["metadata"] : JsonValue("")},
        {"configVersionZeroId", record["configVersionZeroId"]},
    });
}

/// Each id asked for that the world holds and the player may be served; another is left out. An unknown player is
/// served only the popups without offers, and nothing is counted for them.
WebAnswer GetPopups(const WebCall& call) {
    const std::string host = call.request.headers["host"].AsString();
    OrderedMap<std::string, JsonValue>& popups = Popups(call.world);
    Player* player = PlayerOf(call.world, call.request.query["playerId"].AsString());
    PlayerPopups state = player ? PopupsOf(*player) : PlayerPopups{};
    JsonValue served = JsonValue::Array();
    for (const std::string& id : Split(call.request.query["ids"].AsString(), ',')) {
        const auto found = popups.find(id);
        if (found == popups.end()) continue;
        const std::optional<JsonValue> record = OnTheClock(call.world, found->second);
        if (!record) continue;
        if (!player && !(*record)["offers"].Items().empty()) continue;
        if (!MayServe(*record, id, state)) continue;
        served.Append(Served(id, *record, host));
        if (player) ++state.served[id];
    }
    if (player) player->features[Feature] = ToJson(state);
    return WebAnswer::Json(JsonValue::Object({{"popups", served}}));
}

/// A popup offer's items, once for each player that was served its popup, and nothing for an offer of theirs already
/// bought, which must not fall back on what the product holds when sold elsewhere; null for any other purchase, which
/// then grants what the product itself holds.
JsonValue GrantPopupOffer(const Call& call, Player& player, const RedeemOrder& order) {
    PlayerPopups state = PopupsOf(player);
    if (state.HasBought(order.offerId)) return JsonValue::Object({});
    for (const auto& [id, record] : Popups(call.world)) {
        if (!state.served.contains(id)) continue;
        for (const JsonValue& offer : record["offers"].Items()) {
            if (offer["id"].AsString() != order.offerId || offer["sku"].AsString() != order.productId) continue;
            state.bought.push_back(order.offerId);
            player.features[Feature] = ToJson(state);
            return offer["items"];
        }
    }
    return {};
}

WebAnswer GetImage(const WebCall& call) {
    const std::string& name = call.matches.at(0);
    const std::optional<std::string> bytes =
        IsSafeFileName(name) ? TryReadFile(call.world.RootFolder() / "content/backend/popups" / name) : std::nullopt;
    if (!bytes) return WebAnswer::Json(JsonValue::Object({{"error", "not found"}}), 404);
    const std::string type = name.ends_with(".gif")    ? "image/gif"
                             : name.ends_with(".png")  ? "image/png"
                             : name.ends_with(".webm") ? "video/webm"
                                                       : "image/jpeg";
    return WebAnswer{200, *bytes, type};
}

KARVEX_WEB_ROUTE("GET /api/v1/games/([0-9]+)/popups", GetPopups);
KARVEX_WEB_ROUTE("GET /popups/images/([^/?]+)", GetImage);
KARVEX_REDEEM_GRANT(Processor, GrantPopupOffer);

}  // namespace
}  // namespace karvex::backend
