/*
 * Builds the replies a script can ask for and runs its commands against the backend's world.
 * RunCommand looks for a known key in the command and lets the first match decide. Commands that
 * act as a player or push to one resolve the player inside WithWorld and do the rest after it has
 * returned; the others run wholly inside it. Players are named through FindPlayer, which throws
 * for an unknown name, so a command with a wrong name fails instead of passing silently.
 */
#include "backend/script.h"

#include "backend/backend.h"
#include "backend/routes/compensations.h"
#include "backend/routes/cross_promotion.h"
#include "backend/routes/experiments.h"
#include "backend/routes/refund_system.h"
#include "backend/routes/social_network.h"
#include "backend/world/population.h"
#include "base/fields.h"
#include "base/guid.h"

namespace karvex::backend {

Reply Reply::Answer(JsonValue body, int httpStatus) {
    return {Kind::Answer, std::move(body), httpStatus};
}

// The error's "msg" is the same for every code, so a script tells refusals apart by code and
// metadata. Null metadata leaves the key out altogether.
Reply Reply::Refuse(const std::string& code, JsonValue metadata, int httpStatus) {
    JsonValue error = JsonValue::Object({{"code", code}, {"msg", "refused"}});
    if (!metadata.IsNull()) error.Set("metadata", std::move(metadata));
    return {Kind::Refuse, std::move(error), httpStatus};
}

// Sets the delay alone; the kind and the other fields keep the defaults of Reply.
Reply Reply::Delay(double seconds) {
    return {.delaySeconds = seconds};
}

Reply Reply::Drop() {
    return {Kind::Drop};
}

Reply Reply::Disconnect() {
    return {.kind = Kind::Disconnect, .httpStatus = 503};
}

// Changes a copy, so one reply can serve as the base for several with different counts.
Reply Reply::Times(int count) const {
    Reply limited = *this;
    limited.times = count;
    return limited;
}

namespace {

/// The user id of the player named by user id, public id or name.
std::string FindPlayer(World& world, const std::string& name) {
    // The order matters when a text fits more than one way: a user id wins over a public id, and
    // both win over a name.
    if (world.FindPlayer(name)) return name;
    if (const Player* player = world.FindPlayerByPublicId(name)) return player->info.userId;
    for (const std::string& userId : world.players.SearchByName(name, 0, 100)) {
        // The search may also bring names that merely resemble the one asked for, so only an exact
        // match counts; among players of the same name the first found is taken.
        if (world.FindPlayer(userId)->info.name == name) return userId;
    }
    throw KeyNotFoundError("no player is called " + name);
}

// Reads the description first and fills in only what it left empty, so a script can fix the ids
// and the creation time it needs later or leave them to be generated. Returns the user id in
// either case.
std::string AddPlayer(World& world, const JsonValue& description) {
    Player player;
    ReadJson(description, player.info);
    if (player.info.userId.empty()) player.info.userId = Guid::New().ToString();
    if (player.info.id.empty()) player.info.id = Guid::New().ToString();
    if (player.info.publicId.empty()) player.info.publicId = Guid::New().ToString();
    if (player.info.createdAt == 0) player.info.createdAt = world.UnixNow();
    // Copied out before the player is moved into the map, because the id is still needed for the
    // error, the scores and the result.
    const std::string userId = player.info.userId;
    // An id already in use leaves the existing player untouched, and the throw comes before the
    // scores are written, so that player's rankings do not change either.
    if (!world.players.emplace(userId, std::move(player)).second)
        throw ArgumentError("the player " + userId + " exists");
    for (const auto& [kind, score] : description["scores"].Members())
        world.rankings.SetScore(userId, kind, score.AsInt64());
    return userId;
}

std::string AddClan(World& world, const JsonValue& description) {
    Clan clan;
    clan.name = description["name"].AsString();
    clan.description = description["description"].AsString();
    clan.emblem = description["emblem"].AsString("Emblem1");
    clan.color = description["color"].AsString("Red");
    clan.country = description["country"].AsString();
    clan.autoJoin = description["autoJoin"].AsBool(false);
    clan.allowApplication = description["allowApplication"].AsBool(true);
    // The owner is looked up before Create is called, so an unknown owner throws without a clan
    // having been made.
    const std::string clanId =
        world.clans.Create(clan, FindPlayer(world, description["owner"].AsString()), world.UnixNow()).clanId;
    // Officials are entered before members; for a player in both lists, the call with the Member
    // role comes last.
    for (const auto& [list, role] :
         {std::pair("officials", ClanRole::Official), std::pair("members", ClanRole::Member)}) {
        for (const JsonValue& member : description[list].Items()) {
            world.clans.SetMembership(clanId, FindPlayer(world, member.AsString()), MembershipStatus::Member, role,
                                      world.UnixNow());
        }
    }
    return clanId;
}

}  // namespace

JsonValue RunCommand(Backend& backend, const JsonValue& command) {
    // Stays null for commands that only set something, such as setRecord, setFeature, setSection
    // and setClientConfig.
    JsonValue result;
    if (command.Contains("as")) {
        std::string userId;
        // Only the name is resolved in here. ActAs gets the plain user id once WithWorld has
        // returned.
        backend.WithWorld([&](World& world) { userId = FindPlayer(world, command["as"].AsString()); });
        return backend.ActAs(userId, command["route"].AsString(),
                             command["body"].IsNull() ? JsonValue::Object() : command["body"]);
    }
    if (command.Contains("blockPlayer") || command.Contains("unblockPlayer")) {
        const bool block = command.Contains("blockPlayer");
        const JsonValue& named = block ? command["blockPlayer"]["player"] : command["unblockPlayer"];
        // Zero is what lifts a block, so unblocking passes 0 and blocking must name at least 1.
        const std::int64_t gems = block ? command["blockPlayer"]["gems"].AsInt64() : 0;
        // The upper bound protects the cast to 32 bits below: 4294967296 would wrap to 0 and lift
        // the block instead of setting it.
        if (block && (gems <= 0 || gems > std::numeric_limits<std::uint32_t>::max()))
            throw ArgumentError("a block needs a gem amount from 1 to 4294967295: " + command.Dump());
        std::string userId;
        backend.WithWorld([&](World& world) {
            userId = FindPlayer(world, named.AsString());
            SetPlayerRefundBlock(*world.FindPlayer(userId), static_cast<std::uint32_t>(gems));
        });
        // Pushed after the block has been changed. The body is empty, so the push itself carries
        // no amount.
        backend.PushTo(userId, PlayerBlockStatusPushRoute, JsonValue::Object());
        return userId;
    }
    backend.WithWorld([&](World& world) {
        if (command.Contains("addPlayer")) {
            result = AddPlayer(world, command["addPlayer"]);
        } else if (command.Contains("addClan")) {
            result = AddClan(world, command["addClan"]);
        } else if (command.Contains("addSocialAccount")) {
            result = AddSocialAccount(world, command["addSocialAccount"]);
        } else if (command.Contains("addPopulation")) {
            result = JsonValue::Array();
            // A count of 3 gives an array of three results; zero or less gives an empty array.
            for (int count = command["addPopulation"].AsInt(); count > 0; --count)
                result.Append(AddPopulationPlayer(world));
        } else if (command.Contains("setRecord")) {
            const JsonValue& record = command["setRecord"];
            // A record of the same kind and id is replaced whole, not merged.
            world.records[record["kind"].AsString()].insert_or_assign(record["id"].AsString(), record["value"]);
        } else if (command.Contains("setFeature")) {
            // Sets some keys of one player's feature state and adds to some numbers, leaving its other keys as they
            // are.
            const JsonValue& change = command["setFeature"];
            Player& player = *world.FindPlayer(FindPlayer(world, change["player"].AsString()));
            JsonValue state = player.features[change["feature"].AsString()];
            if (!state.IsObject()) state = JsonValue::Object();
            // Values are set before the additions, so a key in both gets their sum: "values" with
            // 5 and "add" with 2 leave 7.
            for (const auto& [key, value] : change["values"].Members()) state.Set(key, value);
            for (const auto& [key, value] : change["add"].Members())
                state.Set(key, state[key].AsInt64() + value.AsInt64());
            // The state was changed apart from the player, so it has to be put back under the same
            // feature name to take effect.
            player.features[change["feature"].AsString()] = state;
        } else if (command.Contains("grantCompensation")) {
            // The support desk's gift, which the player's game collects the next time the menus open.
            const JsonValue& grant = command["grantCompensation"];
            Player& player = *world.FindPlayer(FindPlayer(world, grant["player"].AsString()));
            result = GrantCompensation(player, grant["receipt"]);
        } else if (command.Contains("setSection")) {
            // Replaces the whole section. SectionsOnTheClock starts from this same config, so a
            // new "upgrademania" or "temporaryBoostsConfig" still gets its dates moved there.
            world.backendConfig.Set(command["setSection"]["name"].AsString(), command["setSection"]["value"]);
        } else if (command.Contains("crossPromotionPlayed")) {
            // The partner app's report that the player played the app whose card they followed.
            const JsonValue& report = command["crossPromotionPlayed"];
            Player& player = *world.FindPlayer(FindPlayer(world, report["player"].AsString()));
            result = ReportCrossPromotionPlayed(world, player, report["app"].AsString());
        } else if (command.Contains("setExperimentGroup")) {
            // Moves a device (every device placed in the test, without one) to a group, from its next configuration.
            const JsonValue& move = command["setExperimentGroup"];
            result =
                SetExperimentGroup(world, move["test"].AsString(), move["group"].AsString(), move["device"].AsString());
        } else if (command.Contains("setClientConfig")) {
            world.clientConfig.Set(command["setClientConfig"]["name"].AsString(), command["setClientConfig"]["value"]);
        } else {
            // A misspelt command ends here, with its full text in the error.
            throw ArgumentError("unknown world command: " + command.Dump());
        }
    });
    return result;
}

}  // namespace karvex::backend
