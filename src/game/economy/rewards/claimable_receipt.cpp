/*
 * Maps a receipt to and from JSON, tells whether it holds anything, and converts it into the
 * analytics form and into readable text. The same field list serves the server's answer and the
 * receipts nested in loot boxes. Boosts arrive as one entry for each unit, so both the analytics
 * form and the text first count them by id. The text passes gems through the display multiplier,
 * while the analytics form keeps the raw number.
 */
#include "game/economy/rewards/claimable_receipt.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"

namespace karvex::economy {
namespace {

using CompensationReceipt = ClaimableReceipt::CompensationReceipt;

// Makes the gems in the text agree with what the player sees on screen.
std::int64_t Displayed(std::int64_t gems) {
    return App::UiHardCurrencyMultiplier().GetDisplayValue(gems);
}

// Entries with the ids a, b, a give 2 for a and 1 for b.
OrderedMap<std::string, int> CountById(const std::vector<ClaimableReceipt::TemporaryBoostReceipt>& items) {
    OrderedMap<std::string, int> counts;
    for (const ClaimableReceipt::TemporaryBoostReceipt& item : items) ++counts[item.id];
    return counts;
}

// No compensation gives an empty text, so callers can append the result without testing for it.
std::string TextOf(const std::optional<CompensationReceipt>& compensation) {
    return compensation ? compensation->ToString() : "";
}

// `item` may be null, as when the id is not found; the name is then blank and the line with the id
// still stands.
template <class Receipt>
std::string TextOf(std::string_view idLabel, std::string_view nameLabel, const Receipt& receipt, const Asset* item) {
    return fmt::format("{}{}\n{}{}\n{}", idLabel, receipt.id, nameLabel, item ? item->Name() : "",
                       TextOf(receipt.compensation));
}

}  // namespace

void ClaimableReceipt::CompensationReceipt::Describe(Fields& fields) {
    fields("gems", gems);
    fields("gold", gold);
    fields("tokens", tokens);
}

std::string ClaimableReceipt::CompensationReceipt::ToString() const {
    std::string text = "CompensationReceipt: \n";
    // Amounts of zero are left out: 0 gems, 50 gold and 0 tokens give the heading and a single
    // line for gold.
    if (gems != 0) text += fmt::format("Gems: {0}\n", Displayed(gems));
    if (gold != 0) text += fmt::format("Gold: {0}\n", gold);
    if (tokens != 0) text += fmt::format("Tokens: {0}\n", tokens);
    return text;
}

void ClaimableReceipt::WeaponReceipt::Describe(Fields& fields) {
    fields("id", id);
    // An absent compensation is left out when written, not written as null.
    fields("compensation", compensation).OmitNull();
}

void ClaimableReceipt::GearReceipt::Describe(Fields& fields) {
    fields("id", id);
    fields("compensation", compensation).OmitNull();
}

void ClaimableReceipt::TemporaryBoostReceipt::Describe(Fields& fields) {
    fields("id", id);
    fields("compensation", compensation).OmitNull();
}

void ClaimableReceipt::ModReceipt::Describe(Fields& fields) {
    fields("id", id);
    fields("level", level);
}

void ClaimableReceipt::SpecialBulletReceipt::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
    fields("compensation", compensation).OmitNull();
}

// These strings are the keys of the server's answer, so they must not follow a renaming of the
// members.
void ClaimableReceipt::Describe(Fields& fields) {
    fields("gears", gears);
    fields("mods", mods);
    fields("temporaryBoosts", temporaryBoosts);
    fields("weapons", weapons);
    fields("gems", gems);
    fields("gold", gold);
    fields("tokens", tokens);
    fields("currencies", currencies);
    fields("specialBullets", specialBullets);
    fields("lootBoxes", lootBoxes);
}

// A map that holds only zero amounts counts as no reward, even though it is not empty.
bool ClaimableReceipt::HasCurrencyRewards() const {
    return std::ranges::any_of(currencies, [](const auto& currency) { return currency.second > 0; });
}

// Lists count by having entries, amounts by being positive. One special bullet entry with an
// amount of 0 is therefore enough to make the receipt not empty.
bool ClaimableReceipt::IsEmpty() const {
    return !(HasWeaponRewards() || HasGearRewards() || HasModsRewards() || HasTemporaryBoostsRewards() ||
             HasSpecialBulletsRewards() || HasLootBoxes() || HasGoldRewards() || HasGemRewards() || HasTokenRewards() ||
             HasCurrencyRewards());
}

void ClaimableReceipt::ClaimableReceiptAnalytics::IDAmountObject::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

// The lists are optionals and are left out when unset; the three amounts are plain numbers and
// have no null to omit.
void ClaimableReceipt::ClaimableReceiptAnalytics::Describe(Fields& fields) {
    fields("gears", gears).OmitNull();
    fields("mods", mods).OmitNull();
    fields("patterns", patterns).OmitNull();
    fields("decals", decals).OmitNull();
    fields("weapons", weapons).OmitNull();
    fields("gems", gems);
    fields("gold", gold);
    fields("tokens", tokens);
    fields("currencies", currencies).OmitNull();
    fields("specialBullets", specialBullets).OmitNull();
    fields("lootBoxes", lootBoxes).OmitNull();
}

JsonValue ClaimableReceipt::ClaimableReceiptAnalytics::ToJson() const {
    // The qualification is needed: inside the class the plain name would find this member, which
    // hides the free function.
    return karvex::ToJson(*this);
}

ClaimableReceipt::ClaimableReceiptAnalytics ClaimableReceipt::ToAnalyticsFormat() const {
    // A list that the answer carried is copied, empty or not; one that it did not carry is left out.
    const auto ifAny = [](const auto& entries) {
        // `Items` gives the plain container, so the optional holds a copy without the carried
        // flag. An empty list that was carried becomes an optional holding an empty list, which
        // differs from `nullopt`.
        return entries.IsCarried() ? std::optional(entries.Items()) : std::nullopt;
    };
    // Patterns and decals are not named here and so start absent; the loop below fills them.
    ClaimableReceiptAnalytics analytics{
        .gears = ifAny(gears),
        .mods = ifAny(mods),
        .weapons = ifAny(weapons),
        .gems = gems,
        .gold = gold,
        .tokens = tokens,
        .currencies = ifAny(currencies),
        .specialBullets = ifAny(specialBullets),
        .lootBoxes = ifAny(lootBoxes),
    };
    if (!HasTemporaryBoost()) return analytics;
    for (const auto& [id, count] : CountById(temporaryBoosts)) {
        // An id that is not a pattern counts as a decal. Two units of pattern p and one of decal d
        // give the patterns {p, 2} and the decals {d, 1}.
        auto& list = App::GearManager().GetPatternById(id) ? analytics.patterns : analytics.decals;
        // Created at its first entry, so a kind that the receipt does not hold stays absent
        // instead of being written as an empty list.
        if (!list) list.emplace();
        list->push_back({id, count});
    }
    return analytics;
}

std::string ClaimableReceipt::ToString() const {
    std::string text = "ClaimableReceipt:\n";
    for (const WeaponReceipt& weapon : weapons) {
        // Weapons are looked up in the player's inventory, gear in the gear manager; either search
        // may come back null, which `TextOf` accepts.
        text += TextOf("weaponID: ", "weaponName: ", weapon, App::User().Inventory().FindUniqueId(weapon.id).Get());
    }
    for (const GearReceipt& gear : gears)
        text += TextOf("gearID: ", "gearName: ", gear, App::GearManager().GetGearFromId(gear.id).Get());
    if (HasGoldRewards()) text += fmt::format("Gold: {0}\n", gold);
    if (HasGemRewards()) text += fmt::format("Gems: {0}\n", Displayed(gems));
    if (HasTokenRewards()) text += fmt::format("Token: {0}\n", tokens);
    if (HasCurrencyRewards()) {
        // One positive amount brings out the whole map, entries of zero included.
        for (const auto& [name, amount] : currencies) text += fmt::format("Generic Currency {0}: {1}\n", name, amount);
    }
    for (const auto& [id, count] : CountById(temporaryBoosts)) {
        text += fmt::format("Temporary Boost : {0} Amount: {1}\n", id, count);
    }
    for (const SpecialBulletReceipt& bullet : specialBullets) {
        text +=
            fmt::format("specialBulletID: {}\nAmount: {}\n{}", bullet.id, bullet.amount, TextOf(bullet.compensation));
    }
    return text;
}

}  // namespace karvex::economy
