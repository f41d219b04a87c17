// The performance-reward offers of each player: one a weapon, made for the next region from the section
// "performanceRewardConfig", kept in the player's feature "performanceRewards" as {"offers": [wire offers]}.

#include "backend/routes/performance_rewards.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "performanceRewards";
constexpr std::int64_t SecondsPerHour = 3600;
constexpr std::int64_t ZeroDate = -62135596800;  // 0001-01-01 in Unix seconds

JsonValue Config(const World& world) {
    return world.backendConfig["performanceRewardConfig"];
}

/// The configured offer of that weapon, or null.
JsonValue InfoOfWeapon(const World& world, const std::string& weaponId) {
    for (const auto& [key, info] : Config(world)["offerInfos"].Members()) {
        if (info["weaponId"].AsString() == weaponId) return info;
    }
    return {};
}

std::vector<JsonValue> Offers(Player& player) {
    return player.features[Feature]["offers"].Items();
}

void SetOffers(Player& player, const std::vector<JsonValue>& offers) {
    JsonValue list = JsonValue::Array();
    for (const JsonValue& offer : offers) list.Append(offer);
    player.features[Feature] = JsonValue::Object({{"offers", list}});
}

bool IsValid(const JsonValue& offer) {
    return offer["isActive"].AsBool() && !offer["refused"].AsBool() && !offer["purchased"].AsBool();
}

void CheckEnabled(const Call& call) {
    if (!Config(call.world)["enabled"].AsBool()) throw Refusal("KVX-403", "performance rewards are off");
}

JsonValue GetAllPlayerOffers(const Call& call) {
    CheckEnabled(call);
    JsonValue list = JsonValue::Array();
    for (const JsonValue& offer : Offers(call.CurrentPlayer())) list.Append(offer);
    return JsonValue::Object({{"allPlayerOffers", list}});
}

/// Creating an offer refuses the running one.
JsonValue CreatePlayerOffer(const Call& call) {
    CheckEnabled(call);
    const int region = call.body["regionNumber"].AsInt(-1);
    JsonValue info;
    for (const auto& [key, candidate] : Config(call.world)["offerInfos"].Members()) {
        if (candidate["regionNumber"].AsInt(-1) == region) {
            info = candidate;
            break;
        }
    }
    if (!info.IsObject()) throw Refusal("KVX-404", "Not found offer with given regionNumber");
    Player& player = call.CurrentPlayer();
    std::vector<JsonValue> offers = Offers(player);
    const std::string weaponId = info["weaponId"].AsString();
    if (std::ranges::any_of(offers, [&](const JsonValue& offer) { return offer["weaponId"].AsString() == weaponId; })) {
        throw Refusal("KVX-409", "PlayerOffer already exist");
    }
    const std::int64_t now = call.world.UnixNow();
    for (JsonValue& offer : offers) {
        if (!offer["isActive"].AsBool()) continue;
        offer.Set("isActive", false).Set("refused", true).Set("unixRefusedAt", now);
    }
    const JsonValue created = JsonValue::Object({
        {"weaponId", weaponId},
        {"rewardHardCurrencyMultiplier", info["rewardHardCurrencyMultiplier"].AsDouble()},
        {"isActive", true},
        {"refused", false},
        {"purchased", false},
        {"unixStartTime", now},
        {"unixExpireTime", now + info["durationInHours"].AsInt64() * SecondsPerHour},
        {"unixRefusedAt", ZeroDate},
        {"unixPurchasedAt", ZeroDate},
    });
    offers.push_back(created);
    SetOffers(player, offers);
    return JsonValue::Object({{"playerOffer", created}});
}

/// What the game says of an offer is taken where it ends it: a refusal or a purchase stands, nothing comes back to
/// life, and the reward and the times stay the server's. An offer that the game made while offline is taken when the
/// configuration has it, with the configuration's reward.
JsonValue Merge(const Call& call, Player& player, const JsonValue& reported) {
    std::vector<JsonValue> offers = Offers(player);
    const std::string weaponId = reported["weaponId"].AsString();
    const auto found =
        std::ranges::find_if(offers, [&](const JsonValue& offer) { return offer["weaponId"].AsString() == weaponId; });
    JsonValue merged;
    if (found != offers.end()) {
        merged = *found;
        if (reported["refused"].AsBool() && !merged["refused"].AsBool()) {
            merged.Set("refused", true).Set("unixRefusedAt", reported["unixRefusedAt"]);
        }
        if (reported["purchased"].AsBool() && !merged["purchased"].AsBool()) {
            merged.Set("purchased", true).Set("unixPurchasedAt", reported["unixPurchasedAt"]);
        }
        merged.Set("isActive", merged["isActive"].AsBool() && reported["isActive"].AsBool());
        *found = merged;
    } else {
        const JsonValue info = InfoOfWeapon(call.world, weaponId);
        if (!info.IsObject()) throw Refusal("KVX-404", "Not found offer with given weaponID");
        merged = reported;
        merged.Set("rewardHardCurrencyMultiplier", info["rewardHardCurrencyMultiplier"].AsDouble());
        offers.push_back(merged);
    }
    SetOffers(player, offers);
    return merged;
}

JsonValue SyncPlayerOffer(const Call& call) {
    CheckEnabled(call);
    return JsonValue::Object({{"syncedPlayerOffer", Merge(call, call.CurrentPlayer(), call.body["playerOffer"])}});
}

JsonValue SyncPlayerOfferList(const Call& call) {
    CheckEnabled(call);
    Player& player = call.CurrentPlayer();
    JsonValue synced = JsonValue::Array();
    for (const JsonValue& reported : call.body["playerOffers"].Items()) {
        if (!reported.IsObject()) continue;
        try {
            synced.Append(Merge(call, player, reported));
        } catch (const Refusal&) {
            // An offer that the configuration does not know is left out.
        }
    }
    return JsonValue::Object({{"syncedPlayerOffers", synced}});
}

/// The weapon's hard-currency price in the game's price group, as the game works it out before any sale.
int HardCurrencyPrice(const Call& call, const std::string& weaponId, int group) {
    const std::vector<JsonValue> multipliers =
        call.world.Content("backend/weapon_price_groups.json")["hardCurrencyMultipliers"].Items();
    const float multiplier = group >= 0 && group < std::ssize(multipliers) ? multipliers[group].AsFloat(1) : 1.0F;
    std::error_code missing;
    for (const auto& file :
         std::filesystem::directory_iterator(call.world.RootFolder() / "content" / "resources" / "weapons", missing)) {
        if (file.path().extension() != ".json") continue;
        const JsonValue data = call.world.Content("resources/weapons/" + file.path().filename().string());
        if (data["_uniqueId"].AsString() != weaponId) continue;
        const int raw = data["_storeInfo"]["_hardCurrencyCost"].AsInt(-1);
        return raw < 0 ? 0 : static_cast<int>(static_cast<float>(raw) * multiplier);
    }
    return 0;
}

/// How long the game keeps a weapons' sale: it makes a new one, without the old discounts, once this has passed since
/// the last ("MinutesToReset" of the client configuration "WeaponSale", which the game reads as 360 without it).
std::int64_t WeaponSaleSeconds(const World& world) {
    const double minutes = world.clientConfig["WeaponSale"]["MinutesToReset"].AsDouble(360);
    return static_cast<std::int64_t>(minutes * 60);
}

/// The largest discount, in percent, that the weapon's sales accepted from the game ("oneTimeOffers") give it at that
/// time; 0 when it is on none. A weapons' sale ends its period after it was accepted; the other kinds of sale carry no
/// end here, and neither does a card kept before its acceptance was dated.
int SaleDiscountPercent(const World& world, Player& player, const std::string& weaponId, std::int64_t at) {
    int best = 0;
    for (const JsonMember& type : player.features["oneTimeOffers"].Members()) {
        const bool ends = type.key == "weaponSale";
        for (const JsonValue& card : type.value.Items()) {
            if (card["productId"].AsString() != weaponId) continue;
            if (ends && card.Contains("acceptedAt") && at >= card["acceptedAt"].AsInt64() + WeaponSaleSeconds(world))
                continue;
            best = std::max(best, card["discountPercent"].AsInt());
        }
    }
    return std::clamp(best, 0, 100);
}

/// A price less a discount as the game works it out: rounded up after keeping seven significant digits.
int Discounted(int price, int percent) {
    if (percent <= 0) return price;
    const float product = static_cast<float>(price) * (1 - static_cast<float>(percent) / 100);
    return static_cast<int>(std::ceil(std::stod(fmt::format("{:.6e}", static_cast<double>(product)))));
}

int RewardOf(const JsonValue& offer, int price) {
    return static_cast<int>(std::ceil(static_cast<float>(price) * offer["rewardHardCurrencyMultiplier"].AsFloat()));
}

/// The game bought the running offer's weapon while offline: it takes the price and gives the reward now.
JsonValue SyncTutorialOfflinePurchasedOffer(const Call& call) {
    CheckEnabled(call);
    Player& player = call.CurrentPlayer();
    std::vector<JsonValue> offers = Offers(player);
    const auto found = std::ranges::find_if(offers, IsValid);
    if (found == offers.end()) throw Refusal("KVX-404", "Not found offer with given weaponID");
    const std::string weaponId = (*found)["weaponId"].AsString();
    // A sale is judged when the game says it bought, so that a purchase reported after the sale's end keeps its
    // price; a time still to come on this clock counts as now, and a report without one is judged on arrival.
    const std::int64_t now = call.world.UnixNow();
    const std::optional<std::int64_t> purchasedAt = call.body["purchasedAt"].TryInt64();
    const std::int64_t at = purchasedAt && *purchasedAt > 0 ? std::min(*purchasedAt, now) : now;
    const int price = Discounted(HardCurrencyPrice(call, weaponId, call.body["weaponMultiplierGroup"].AsInt()),
                                 SaleDiscountPercent(call.world, player, weaponId, at));
    player.info.gems -= std::clamp(price, 0, player.info.gems);
    player.info.gems += RewardOf(*found, price);
    if (!player.FindWeapon(weaponId)) player.GrantWeapon(weaponId);
    found->Set("isActive", false).Set("purchased", true).Set("unixPurchasedAt", call.world.UnixNow());
    SetOffers(player, offers);
    return JsonValue::Object(
        {{"syncedTutorialOfflinePurchaseData", JsonValue::Object({{"playerGems", player.info.gems}})}});
}

KARVEX_ROUTE("metagame.performanceRewardHandler.getAllPlayerOffers", GetAllPlayerOffers);
KARVEX_ROUTE("metagame.performanceRewardHandler.createPlayerOffer", CreatePlayerOffer);
KARVEX_ROUTE("metagame.performanceRewardHandler.syncPlayerOffer", SyncPlayerOffer);
KARVEX_ROUTE("metagame.performanceRewardHandler.syncPlayerOfferList", SyncPlayerOfferList);
KARVEX_ROUTE("metagame.performanceRewardHandler.syncTutorialOfflinePurchasedOffer", SyncTutorialOfflinePurchasedOffer);

}  // namespace

void OnWeaponBoughtForPerformanceReward(const Call& call, Player& player, const std::string& weaponId, int gemsPaid) {
    std::vector<JsonValue> offers = Offers(player);
    const std::int64_t now = call.world.UnixNow();
    for (JsonValue& offer : offers) {
        if (offer["weaponId"].AsString() != weaponId || !IsValid(offer)) continue;
        if (offer["unixExpireTime"].AsInt64() <= now) return;
        player.info.gems += RewardOf(offer, gemsPaid);
        offer.Set("isActive", false).Set("purchased", true).Set("unixPurchasedAt", now);
        SetOffers(player, offers);
        return;
    }
}

}  // namespace karvex::backend
