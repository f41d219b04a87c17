// The player's profile and progress.

#include "backend/routes.h"
#include "backend/routes/energy.h"
#include "base/fields.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

// Answers the calls that read or change a player's profile. GetPlayerProfile builds the player's
// own full view, with PrivateInfo adding energies and squad to the stored info, while
// GetPlayerPublicProfile gives the shorter view of a player found by public id. The other handlers
// write straight into the shared World, where later reads find the change, and answer with a
// default JsonValue. SyncPlayerCampaign and ChangeName check the request before they write, so a
// thrown Refusal leaves the player as he was.
JsonValue PrivateInfo(World& world, Player& player) {
    const Energy& arena = CurrentEnergy(world, player, "arena");
    const Energy& tournament = CurrentEnergy(world, player, "zivazAru");
    JsonValue info = ToJson(player.info);
    info.Set("pvpEnergy", arena.energy).Set("pvpEnergyStartDate", arena.startDate);
    // The player's squad is the server's to tell: the game takes it from here at every launch.
    std::string clanId;
    std::string clanName;
    // The membership holds only the clan's id, so the name takes a second lookup. If either finds
    // nothing, both strings stay empty and are still sent below.
    if (const auto membership = world.clans.MembershipOf(player.info.userId)) {
        if (const auto clan = world.clans.Find(membership->clanId)) {
            clanId = clan->clanId;
            clanName = clan->name;
        }
    }
    info.Set("clanId", clanId).Set("clanName", clanName);
    return info.Set("zivazAruEnergy", tournament.energy).Set("zivazAruEnergyStartDate", tournament.startDate);
}

JsonValue GetPlayerProfile(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue weapons = JsonValue::Array();
    for (const Weapon& weapon : player.weapons) {
        // The flag is worked out for this answer by comparing ids; at most the weapons whose id
        // equals equippedWeaponId get true.
        weapons.Append(ToJson(weapon).Set("isEquipped", weapon.weaponId == player.equippedWeaponId));
    }
    JsonValue consumables = JsonValue::Array();
    for (const auto& [id, amount] : player.consumables) {
        consumables.Append(JsonValue::Object({{"id", id}, {"amount", amount}}));
    }
    const JsonValue profile = JsonValue::Object({
        {"player", PrivateInfo(call.world, player)},
        {"gears", ToJson(player.gears)},
        {"weapons", weapons},
        {"temporaryBoosts", player.temporaryBoosts},
        {"mods", player.mods},
        {"consumables", consumables},
    });
    return JsonValue::Object({{"profile", profile}});
}

const char* RoleName(ClanRole role) {
    switch (role) {
        case ClanRole::Member: return "member";
        case ClanRole::Official: return "official";
        case ClanRole::Owner: return "owner";
        // None leaves the switch and gives the same empty string that the public profile starts
        // with for a player without a clan.
        case ClanRole::None: break;
    }
    return "";
}

JsonValue GetPlayerPublicProfile(const Call& call) {
    const Player* player = call.world.FindPlayerByPublicId(call.body["publicId"].AsString());
    if (!player) throw Refusal("KVX-404", "no such player");
    // The clan fields start blank and are filled in below only for a member, so the answer has the
    // same keys for everyone. A player without a power score counts as 0.
    JsonValue answer = JsonValue::Object({
        {"name", player->info.name},
        {"patent", player->info.currentPatent},
        {"weaponId", player->equippedWeaponId},
        {"countryCode", player->info.countryCode},
        {"clanName", ""},
        {"clanRole", ""},
        {"clanId", ""},
        {"totalPowerScore", call.world.rankings.Score(player->info.userId, "totalCollectionPower").value_or(0)},
    });
    if (const auto membership = call.world.clans.MembershipOf(player->info.userId)) {
        const auto clan = call.world.clans.Find(membership->clanId);
        answer.Set("clanId", membership->clanId).Set("clanRole", RoleName(membership->role));
        // Unlike PrivateInfo, a membership whose clan is not found still sends its id and role,
        // with an empty name.
        answer.Set("clanName", clan ? clan->name : std::string());
    }
    return answer;
}

/// The top region is one of the campaign's, counted from 0 as the game counts them; the world counts with it later.
/// The numbers of the top spec-ops and primary missions of that region (-1 for a list with none) are kept beside it,
/// under the player's feature "campaign", where the features that open at a mission read them.
JsonValue SyncPlayerCampaign(const Call& call) {
    const std::int64_t region = call.body["topRegion"].AsInt64(-1);
    const auto regions =
        static_cast<std::int64_t>(call.world.Content("resources/profile/ProfileData.json")["regionsDataName"].Size());
    // The -1 fallback makes a request without a region fail here too. With 8 regions, 0 to 7 pass
    // and 8 is refused.
    if (region < 0 || region >= regions) throw Refusal("KVX-400", "no such region");
    Player& player = call.CurrentPlayer();
    player.info.topRegion = static_cast<int>(region);
    // The whole record is replaced: a number left out of this request becomes -1, whatever was
    // kept before.
    player.features["campaign"] = JsonValue::Object({{"topRegion", region},
                                                     {"topSpecOps", call.body["topSpecOps"].AsInt64(-1)},
                                                     {"topPrimary", call.body["topPrimary"].AsInt64(-1)}});
    return {};
}

/// Names the world refuses, ignoring case: the record "names" / "refused", a list that tests and scripts set.
bool IsRefusedName(const World& world, const std::string& name) {
    // Looked up with find because the world is const here and a lookup must not add a record.
    // Without the record or its list, no name is refused.
    const auto names = world.records.find("names");
    if (names == world.records.end()) return false;
    const JsonValue* refused = names->second.Find("refused");
    if (!refused) return false;
    for (const JsonValue& entry : refused->Items()) {
        // The whole name must match: an entry "Boss" refuses "BOSS" but not "Boss1".
        if (ToLower(entry.AsString()) == ToLower(name)) return true;
    }
    return false;
}

JsonValue ChangeName(const Call& call) {
    const std::string name = call.body["name"].AsString();
    if (IsBlank(name) || IsRefusedName(call.world, name)) throw Refusal("KVX-PLAYER-001", "name not allowed");
    call.CurrentPlayer().info.name = name;
    return {};
}

JsonValue ChangeCountry(const Call& call) {
    call.CurrentPlayer().info.countryCode = call.body["code"].AsString();
    return {};
}

JsonValue DeleteAccount(const Call& call) {
    // The id is copied first because it belongs to the player being erased. The session is cleared
    // only afterwards, since CurrentPlayer needs it to find him.
    call.world.players.erase(std::string(call.CurrentPlayer().info.userId));
    call.session.userId.clear();
    return {};
}

// The handlers have internal linkage, so these registrations are what makes them reachable from
// outside.
KARVEX_ROUTE("metagame.playerHandler.getPlayerProfile", GetPlayerProfile);
KARVEX_ROUTE("metagame.playerHandler.getPlayerPublicProfile", GetPlayerPublicProfile);
KARVEX_ROUTE("metagame.playerHandler.syncPlayerCampaign", SyncPlayerCampaign);
KARVEX_ROUTE("metagame.playerHandler.changeName", ChangeName);
KARVEX_ROUTE("metagame.playerHandler.changeCountry", ChangeCountry);
KARVEX_ROUTE("metagame.playerHandler.deleteAccount", DeleteAccount);

}  // namespace
}  // namespace karvex::backend
