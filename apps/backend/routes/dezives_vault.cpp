// The vault: the game asks what opening it gives. The server keeps the player's tier, takes the gems that open it,
// draws the weapons among those the player lacks, of the tiers from the player's city to the campaign's last, and
// grants the rest by how full the game says the vault is.

#include <algorithm>
#include <cmath>
#include <random>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/wallet.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "dezivesVault";

int At(const JsonValue& list, int index) {
    return index >= 0 && index < static_cast<int>(list.Size()) ? list.At(static_cast<std::size_t>(index)).AsInt() : 0;
}

/// The unique ids of the game's weapons whose best tier lies between these two, without those the vault never gives.
std::vector<std::string> WeaponsOfTiers(World& world, int lowest, int highest) {
    std::vector<std::string> never;
    for (const JsonValue& path :
         world.Content("resources/App.json")["DezivesVaultInteractor"]["blackListedWeapons"].Items())
        never.push_back(world.Content("resources/" + path.AsString() + ".json")["_uniqueId"].AsString());
    std::vector<std::string> found;
    for (const JsonValue& data : world.WeaponData()) {
        int best = 0;
        for (const std::string& number : Split(data["_tier"].AsString(), '-')) {
            best = std::max(best, TryParseInt(number).value_or(0));
        }
        const std::string id = data["_uniqueId"].AsString();
        if (best >= lowest && best <= highest && std::ranges::find(never, id) == never.end()) found.push_back(id);
    }
    std::ranges::sort(found);
    return found;
}

/// The campaign's last city that has missions, counted from 0 as the game counts them: the game promises weapons up to
/// the tier after it.
int LastCity(World& world) {
    const JsonValue cities = world.Content("resources/profile/ProfileData.json")["regionsDataName"];
    int last = 0;
    for (std::size_t index = 0; index < cities.Size(); ++index) {
        const JsonValue city = world.Content("resources/RegionsData/" + cities.At(index).AsString() + ".json");
        if (city["_levels"].Size() > 0) last = static_cast<int>(index);
    }
    return last;
}

JsonValue BreakDezivesVault(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& vault = player.features[Feature];
    const JsonValue table = call.world.Content("backend/dezives_vault.json");
    const int tiers = static_cast<int>(table["gemCostToOpen"].Size());
    const int tier = vault["tier"].AsInt();
    if (call.body["currentTier"].AsInt(-1) != tier) throw Refusal("KVX-409", "another tier of the vault");
    const float fill = call.body["fillAmount"].AsFloat();
    if (!std::isfinite(fill) || fill > 1 || fill < table["fillShareCanOpen"].AsFloat()) {
        throw Refusal("KVX-409", "the vault cannot be opened");
    }
    Charge(player, Currency::Gem, JsonValue::Object({{"gems", At(table["gemCostToOpen"], tier)}}));

    const int regionFactor = 1 << std::clamp(player.info.topRegion - 3, 0, 30);
    const auto share = [fill](int amount) { return static_cast<std::int64_t>(std::floor(fill * amount)); };
    const JsonValue reward = JsonValue::Object({{"gold", share(At(table["baseGoldReward"], tier)) * regionFactor},
                                                {"gems", share(At(table["gemReward"], tier))},
                                                {"tokens", share(At(table["pvpTokensReward"], tier))}});

    std::vector<std::string> candidates = WeaponsOfTiers(call.world, player.info.topRegion + 1,
                                                         std::max(player.info.topRegion, LastCity(call.world)) + 1);
    std::erase_if(candidates, [&](const std::string& id) { return player.FindWeapon(id) != nullptr; });
    const int opened = vault["opened"].AsInt();
    std::mt19937_64 draw(call.world.SeedOf(player) ^ static_cast<std::uint64_t>(opened));
    std::ranges::shuffle(candidates, draw);
    const auto weaponCount = static_cast<std::size_t>(share(At(table["numberOfRandomWeapons"], tier)));
    candidates.resize(std::min(candidates.size(), weaponCount));

    JsonValue weaponIds = JsonValue::Array();
    for (const std::string& id : candidates) weaponIds.Append(id);
    JsonValue granted = reward;
    granted.Set("weapons", weaponIds);
    Grant(player, granted);
    vault.Set("tier", std::min(tier + 1, std::max(0, tiers - 1))).Set("opened", opened + 1);
    RecordGrant(call.world, player, "dezivesVault:opening" + std::to_string(opened + 1));
    return JsonValue::Object({{"weaponIds", weaponIds}, {"currencyReward", reward}});
}

KARVEX_ROUTE("metagame.dezivesVaultHandler.breakDezivesVault", BreakDezivesVault);

}  // namespace
}  // namespace karvex::backend
