// The chat's server side: the player's registration, where the broker and the history service are, each room's
// authorisation with the moderation that the world keeps, reports, and the history of each room, which the stand-in
// keeps by listening to the broker. The world's players talk in the global room and in the rooms of the game's
// players' countries now and then, and the clan rooms hear of membership changes.
//
// Moderation lives in the records "chatModeration" / <user id>: {"mutedUntil", "bannedUntil"} (Unix seconds) and
// "permanentBanned". Reports are kept in "chatReports"; the squad wars' rooms in "chatRooms" / <room> as {"clans":
// [...]}. The rooms that a player is let into are kept in "chatAuthorisations" / <user id> / <room> as {"since"}
// (Unix seconds): each authorisation that lets him in adds its room, and each that refuses him, or his leaving the
// room, takes it away.
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/chat.h"
#include "backend/routes/pvp_hub.h"
#include "backend/world/population.h"
#include "base/guid.h"

namespace karvex::backend {
namespace {

JsonValue PlayerOf(World& world, const Player& player) {
    const auto membership = world.clans.MembershipOf(player.info.userId);
    // The step of the league ladder that the PvP hub keeps for the player.
    const JsonValue* pvp = player.features.Find("pvp");
    return JsonValue::Object({
        {"name", player.info.name},
        {"publicID", player.info.publicId},
        {"role", membership ? static_cast<int>(membership->role) : 0},
        {"metadata", JsonValue::Object({{"country_code", player.info.countryCode},
                                        {"current_patent", player.info.currentPatent},
                                        {"current_weapon", player.equippedWeaponId},
                                        {"league", pvp ? (*pvp)["league"].AsInt(0) : 0}})},
    });
}

JsonValue ClanOf(World& world, const std::string& userId) {
    const auto membership = world.clans.MembershipOf(userId);
    if (!membership) return {};
    const auto clan = world.clans.Find(membership->clanId);
    if (!clan) return {};
    return JsonValue::Object({
        {"publicID", clan->clanId},
        {"name", clan->name},
        {"allowApplication", clan->allowApplication},
        {"autoJoin", clan->autoJoin},
        {"metadata",
         JsonValue::Object({{"country", clan->country},
                            {"description", clan->description},
                            {"emblem", clan->emblem},
                            {"pvp_score", world.rankings.ClanScore(clan->clanId, "arena").value_or(0)},
                            {"zivazaru_score", world.rankings.ClanScore(clan->clanId, "tournament").value_or(0)}})},
    });
}

std::string ChatDate(DateTime time) {
    return time.WithKind(DateTimeKind::Utc).ToIsoString();
}

/// Moderation of one player, as the world keeps it.
struct Moderation {
    std::int64_t mutedUntil = 0;
    std::int64_t bannedUntil = 0;
    bool permanentBanned = false;
};

Moderation ModerationOf(World& world, const std::string& userId) {
    const JsonValue kept =
        world.records["chatModeration"].contains(userId) ? world.records["chatModeration"][userId] : JsonValue();
    return {kept["mutedUntil"].AsInt64(), kept["bannedUntil"].AsInt64(), kept["permanentBanned"].AsBool()};
}

/// Whether the player may be in the room at all: everyone in the global, regional and league rooms, a clan's members
/// in its room, and the clans of a squad war in the war's.
bool MayEnter(World& world, const Player& player, const std::string& room) {
    if (room == "global" || room.starts_with("region-") || room.starts_with("league-")) return true;
    const auto membership = world.clans.MembershipOf(player.info.userId);
    if (membership && membership->clanId == room) return true;
    if (!membership || !world.records["chatRooms"].contains(room)) return false;
    for (const JsonValue& clan : world.records["chatRooms"][room]["clans"].Items()) {
        if (clan.AsString() == membership->clanId) return true;
    }
    return false;
}

void SetAuthorised(World& world, const std::string& userId, const std::string& room, bool authorised) {
    auto& kept = world.records["chatAuthorisations"];
    JsonValue rooms = kept.contains(userId) ? kept[userId] : JsonValue::Object();
    if (authorised) {
        if (!rooms.Contains(room)) rooms.Set(room, JsonValue::Object({{"since", world.UnixNow()}}));
    } else {
        rooms.Remove(room);
    }
    kept.insert_or_assign(userId, rooms);
}

JsonValue GetHostInfo(const Call& call) {
    if (call.world.chat.BrokerAddress().empty()) throw Refusal("KVX-503", "the chat is not available");
    return JsonValue::Object({{"chatHostInfo", JsonValue::Object({{"chatURL", call.world.chat.BrokerAddress()},
                                                                  {"historyURL", call.world.chat.HistoryUrl()},
                                                                  {"useSSL", false}})}});
}
KARVEX_ROUTE("metagame.chatHandler.getHostInfo", GetHostInfo);

JsonValue RegisterPlayer(const Call& call) {
    Player& player = call.CurrentPlayer();
    auto& registered = call.world.records["chatPlayers"];
    registered.insert_or_assign(player.info.userId, JsonValue::Object({{"since", call.world.UnixNow()},
                                                                       {"countryCode", player.info.countryCode}}));
    return {};
}
KARVEX_ROUTE("metagame.chatHandler.registerPlayer", RegisterPlayer);

JsonValue AuthorizePlayerInRoom(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string room = call.body["roomName"].AsString();
    if (room.empty()) throw Refusal("KVX-400", "no room");
    const Moderation moderation = ModerationOf(call.world, player.info.userId);
    const std::int64_t now = call.world.UnixNow();
    const bool banned = moderation.bannedUntil > now;
    const bool muted = moderation.mutedUntil > now;
    const bool allowed = MayEnter(call.world, player, room) && !banned && !moderation.permanentBanned;
    SetAuthorised(call.world, player.info.userId, room, allowed);
    return JsonValue::Object({{"auth", allowed},
                              {"muted", muted},
                              {"banned", banned},
                              {"mutedEndDate", muted ? moderation.mutedUntil : 0},
                              {"banEndDate", banned ? moderation.bannedUntil : 0},
                              {"permanentBanned", moderation.permanentBanned}});
}
KARVEX_ROUTE("metagame.chatHandler.authorizePlayerInRoom", AuthorizePlayerInRoom);

JsonValue UnauthorizePlayerInRoom(const Call& call) {
    Player& player = call.CurrentPlayer();
    // A room that he was never let into, or none at all, leaves nothing to take away, which is no failure either.
    SetAuthorised(call.world, player.info.userId, call.body["roomName"].AsString(), false);
    return {};
}
KARVEX_ROUTE("metagame.chatHandler.unauthorizePlayerInRoom", UnauthorizePlayerInRoom);

JsonValue ReportPlayer(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string reported = call.body["reportedPlayerPublicID"].AsString();
    if (reported.empty()) throw Refusal("KVX-400", "no player reported");
    JsonValue report = JsonValue::Object({{"reporter", player.info.publicId}, {"at", call.world.UnixNow()}});
    for (const char* member : {"reportedPlayerPublicID", "message", "room", "reason", "reportMotivation"}) {
        report.Set(member, call.body[member].AsString());
    }
    call.world.records["chatReports"].insert_or_assign(Guid::New().ToString(), report);
    return {};
}
KARVEX_ROUTE("metagame.chatHandler.reportPlayer", ReportPlayer);

/// "GET /history/<topic>?userid=<game id>:<public id>&limit=N": the room's latest messages, oldest first.
WebAnswer History(const WebCall& call) {
    const std::string topic = call.matches[0];
    const std::string user = call.request.query["userid"].AsString();
    if (!user.starts_with("karvex:") || !call.world.FindPlayerByPublicId(user.substr(7))) {
        return WebAnswer::Json(JsonValue::Object({{"error", "unknown user"}}), 403);
    }
    int limit = 50;
    if (const std::string asked = call.request.query["limit"].AsString(); !asked.empty()) {
        limit = std::clamp(std::atoi(asked.c_str()), 0, static_cast<int>(ChatRelay::KeptPerRoom));
    }
    JsonValue messages = JsonValue::Array();
    if (const ChatRelay* relay = call.world.chat.Relay()) {
        for (const std::string& payload : relay->History(topic, static_cast<std::size_t>(limit))) {
            messages.Append(JsonValue::Object({{"payload", payload}, {"topic", topic}}));
        }
    }
    return WebAnswer::Json(messages);
}
KARVEX_WEB_ROUTE("GET /history/(.+)", History);

/// Now and then one of the world's players says a line in the global room, and in the room of a country that a
/// player of the game comes from.
void Chatter(World& world, const Tick& tick) {
    if (!world.chat.Relay() || tick.random % 3 != 0) return;
    const JsonValue lines = world.Content("backend/chat.json")["lines"];
    const std::vector<JsonValue> said = lines.Items();
    if (said.empty()) return;
    const std::vector<std::string> speakers = PickPopulation(world, tick.random, 2);
    if (speakers.empty()) return;
    const auto line = [&](int which) { return said[(tick.random / 7 + which) % said.size()].AsString(); };
    Player* speaker = world.FindPlayer(speakers.front());
    if (!speaker) return;
    world.chat.Post("global", ChatMessageOf(world, speaker, line(0), ChatMessageType::Normal));
    if (tick.random % 2 != 0) return;
    // The countries of the players who came to the chat, each room once.
    std::vector<std::string> countries;
    for (const auto& [userId, registered] : world.records["chatPlayers"]) {
        const std::string country = registered["countryCode"].AsString();
        if (country.empty() || std::ranges::find(countries, country) != countries.end()) continue;
        countries.push_back(country);
        world.chat.Post("region-" + country, ChatMessageOf(world, speaker, line(1), ChatMessageType::Normal));
    }
}
KARVEX_CLOCK_WORK("chat", Chatter);

}  // namespace

JsonValue ChatMessageOf(World& world, const Player* author, const std::string& text, ChatMessageType type) {
    JsonValue message = JsonValue::Object({{"id", Guid::New().ToString()},
                                           {"gameID", "karvex"},
                                           {"blocked", false},
                                           {"blockedReason", ""},
                                           {"message", text},
                                           {"type", static_cast<int>(type)},
                                           {"timestamp", ChatDate(world.Now())}});
    message.Set("player", author ? PlayerOf(world, *author) : JsonValue());
    message.Set("clan", author ? ClanOf(world, author->info.userId) : JsonValue());
    return message;
}

bool PostClanSystemMessage(World& world, const std::string& clanId, ChatMessageType type, const std::string& userId,
                           const std::string& newOwnerUserId) {
    Player* member = world.FindPlayer(userId);
    JsonValue message = ChatMessageOf(world, member, "", type);
    if (type == ChatMessageType::MembershipCreated && member) message.Set("requestor", PlayerOf(world, *member));
    if (type == ChatMessageType::ClanOwnerLeft) {
        if (member) message.Set("previousOwner", PlayerOf(world, *member));
        if (Player* owner = world.FindPlayer(newOwnerUserId)) message.Set("newOwner", PlayerOf(world, *owner));
    }
    return world.chat.Post(clanId, message);
}

bool PostClanMemberLeft(World& world, const std::string& clanId, const std::string& userId, bool wasOwner) {
    if (!wasOwner) return PostClanSystemMessage(world, clanId, ChatMessageType::MemberLeft, userId);
    std::string newOwner;
    for (const Membership& member : world.clans.Members(clanId)) {
        if (member.role == ClanRole::Owner) newOwner = member.userId;
    }
    return PostClanSystemMessage(world, clanId, ChatMessageType::ClanOwnerLeft, userId, newOwner);
}

}  // namespace karvex::backend
