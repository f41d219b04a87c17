// Getting online: the time, the health check, the configurations, and who the player is.

#include "backend/routes.h"
#include "backend/routes/experiments.h"
#include "backend/routes/power_score.h"
#include "backend/routes/time_limited_events.h"
#include "backend/routes/upgrademania.h"
#include "base/fields.h"
#include "base/guid.h"

namespace karvex::backend {
namespace {

constexpr const char* ServerVersion = "stand-in";

JsonValue Time(const Call& call) {
    const std::int64_t now = call.world.Now().ToUnixMilliseconds();
    return JsonValue::Object({{"t0", call.body["t0"]}, {"t1", now}, {"t2", now}});
}

/// The game server's sections as the session's device is served them, on the clock and with its experiments' groups.
JsonValue Sections(const Call& call) {
    return SectionsForDevice(call.world, call.session.deviceId, SectionsOnTheClock(call.world, call.session.userId));
}

JsonValue GetRemoteConfig(const Call& call) {
    return JsonValue::Object({{"config", Sections(call)}});
}

/// The configuration of the asking device ("fiu"), with the groups of its experiments.
WebAnswer GetClientConfig(const WebCall& call) {
    JsonValue config = ConfigurationForDevice(call.world, call.request.query["fiu"].AsString(), call.world.clientConfig,
                                              call.request.query);
    if (config.Contains("TimeLimitedEvent")) {
        config.Set("TimeLimitedEvent", TimeLimitedEventClientKey(call.world, config["TimeLimitedEvent"]));
    }
    // Without a broker there is no chat to offer, so the configuration switches it off rather than announcing rooms
    // that no game can ever connect to.
    if (call.world.chat.BrokerAddress().empty() && config["Chat"].IsObject()) {
        JsonValue chat = config["Chat"];
        chat.Set("IsEnabled", false);
        config.Set("Chat", chat);
    }
    return WebAnswer::Json(config);
}

/// A player whom the world bans (a record of kind "bans" under the user id: "bannedUntil" in Unix seconds,
/// "permanent", "reason") is refused while the ban lasts, with its facts as the game reads them.
void RefuseIfBanned(const Call& call, const std::string& userId) {
    const auto bans = call.world.records.find("bans");
    if (bans == call.world.records.end() || !bans->second.contains(userId)) return;
    const JsonValue& ban = bans->second.at(userId);
    const bool permanent = ban["permanent"].AsBool();
    const std::int64_t until = ban["bannedUntil"].AsInt64();
    if (!permanent && until <= call.world.UnixNow()) return;
    throw Refusal("KVX-AUTH-003", "player is banned",
                  JsonValue::Object({{"serverVersion", ServerVersion},
                                     {"banned_until", std::to_string(until)},
                                     {"permanent_ban", permanent ? "True" : "False"},
                                     {"ban_reason", ban["reason"].AsString()}}));
}

JsonValue Authenticate(const Call& call) {
    if (!call.session.userId.empty()) throw Refusal("KVX-400", "session already authenticated");
    const std::string userId = call.body["userId"].AsString();
    Player* player = call.world.FindPlayer(userId);
    if (!player) throw Refusal("KVX-AUTH-001", "player not found");
    RefuseIfBanned(call, userId);
    GiveStartingOutfit(call.world, *player);
    call.session.userId = userId;
    call.session.deviceId = call.body["rcSyncParams"]["fiu"].AsString();
    return JsonValue::Object({{"version", ServerVersion}, {"remoteConfig", Sections(call)}});
}

Player PlayerFromProfile(const JsonValue& profile) {
    Player player;
    ReadJson(profile["player"], player.info);
    ReadJson(profile["weapons"], player.weapons);
    ReadJson(profile["gears"], player.gears);
    ReadJson(profile["temporaryBoosts"], player.temporaryBoosts);
    ReadJson(profile["mods"], player.mods);
    return player;
}

/// A player who is already known stays as they are: the game asks again when an answer is lost.
WebAnswer RegisterPlayer(const WebCall& call) {
    const Player sent = PlayerFromProfile(call.request.body["profile"]);
    if (!Guid::TryParse(sent.info.userId)) throw Refusal("KVX-400", "the user id is not a GUID");

    const auto [entry, isNew] = call.world.players.emplace(sent.info.userId, sent);
    PlayerInfo& info = entry->second.info;
    if (isNew) {
        info.id = Guid::New().ToString();
        info.publicId = Guid::New().ToString();
        info.createdAt = call.world.UnixNow();
        // A migrating game sends its defaults as worn; the stand-in marks only what is worn beyond them.
        for (Gear& gear : entry->second.gears)
            gear.isEquipped = gear.isEquipped && !IsDefaultGear(call.world, gear.gearId);
        GiveStartingOutfit(call.world, entry->second);
    }
    return WebAnswer::Json(Success(JsonValue::Object({{"id", info.id}, {"publicId", info.publicId}})));
}

/// A player refused as a cheater, or while migrating, starts a new game under a new user id, and the game reports the
/// change first, before it is authenticated. The world keeps each change by the new id: which player it was before.
JsonValue ReportUserIdChange(const Call& call) {
    const std::optional<Guid> oldId = Guid::TryParse(call.body["oldUserID"].AsString());
    const std::optional<Guid> newId = Guid::TryParse(call.body["newUserID"].AsString());
    if (!oldId || !newId) throw Refusal("KVX-400", "a user id is not a GUID");
    const std::string oldUserId = oldId->ToString();
    const std::string newUserId = newId->ToString();
    if (oldUserId == newUserId) throw Refusal("KVX-400", "the new user id is the old one");
    OrderedMap<std::string, JsonValue>& changes = call.world.records["userIdChanges"];
    if (call.world.FindPlayer(newUserId) ||
        (changes.contains(newUserId) && changes[newUserId]["oldUserId"].AsString() != oldUserId)) {
        throw Refusal("KVX-409", "the new user id is taken");
    }
    changes[newUserId] = JsonValue::Object({{"oldUserId", oldUserId}, {"at", call.world.UnixNow()}});
    return {};
}

KARVEX_ROUTE("metagame.pelornTimeHandler.time", Time);
KARVEX_ROUTE("metagame.historyIDCheaterHandler.reportUserIDChange", ReportUserIdChange);
KARVEX_ROUTE("metagame.retrieveRemoteConfigHandler.getRemoteConfig", GetRemoteConfig);
KARVEX_ROUTE("metagame.playerHandler.authenticate", Authenticate);
KARVEX_WEB_ROUTE("GET /config", GetClientConfig);
KARVEX_WEB_ROUTE("POST /player/(create|migrate)", RegisterPlayer);

}  // namespace
}  // namespace karvex::backend
