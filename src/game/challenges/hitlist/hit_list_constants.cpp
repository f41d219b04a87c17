/*
 * Turns a hit list as the server sends it into what the game shows: corrected targets and rewards,
 * worded missions, written-out durations and flat lists of reward icons. A received list first
 * goes through `ApplyHitListSpecializations`, which rewrites it in place and so has to run once
 * for each list. `ApplyMissionNameSpecialization` then words a challenge, starting from the text
 * its caller hands in. The functions keep no state between calls: the App, its managers and the
 * service locator are asked anew on each call, and where one is absent the text or amount falls
 * back to a plainer form. The rest reads the backend section and the designers' mission
 * configurations.
 */
#include "game/challenges/hitlist/hit_list_constants.h"

#include <algorithm>
#include <charconv>

#include "base/fields.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/routine.h"
#include "engine/text/shaped_text.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hitlist/hit_list_toaster.h"
#include "game/economy/lootboxes/loot_box_asset_table.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"

namespace karvex::challenges::hitlist {

using localization::Localization;

namespace {

/// The soft-currency factor of store packs. It is held by the running App and follows the player's progress, which
/// only the App knows; a list read without an App (the model on its own) has no progress to scale by and stays as sent.
float SoftCurrencyMultiplier() {
    return app::App::IsValid() ? app::App::IapSoftCurrencyMultiplier().GetMultiplier() : 1;
}

int Multiplied(int amount, float factor) {
    const float product = factor * static_cast<float>(amount);
    return RoundToInt(RoundHalfEven(product));
}

// The float fields are derived anew from `value` and `progress`, which stay as sent: a time
// mission of 1800 seconds with 450 done gets 30 and 7.5 minutes. The currencies are overwritten by
// their own product, so a second pass over the same challenge would multiply them again.
void Specialize(Challenge& challenge) {
    challenge.ValueAsFloat = static_cast<float>(challenge.value);
    challenge.ProgressAsFloat = static_cast<float>(challenge.progress);
    if (challenge.type == HitListConstants::TimeSpentPlayingInSecondsMissionName) {
        challenge.ValueAsFloat /= 60;
        challenge.ProgressAsFloat /= 60;
    }
    // Only amounts from 1 up are scaled; a zero stays zero and asks for no multiplier.
    if (challenge.reward.gold >= 1) challenge.reward.gold = Multiplied(challenge.reward.gold, SoftCurrencyMultiplier());
    if (challenge.reward.gems >= 1)
        challenge.reward.gems = Multiplied(challenge.reward.gems, App::UiHardCurrencyMultiplier().GetMultiplier());
}

std::string L(std::string_view key) {
    return Localization::Get(key);
}

/// Throws FormatError when the text names a place without an argument. The server's counts, targets and places go
/// into the texts grouped by the player's language ("1,000 headshots"), as every number the game shows, rather than
/// bare.
template <class... Args>
std::string Fill(const std::string& text, const Args&... args) {
    // The extra empty argument keeps the array from having no elements when `Fill` is called with
    // a text alone, which C++ does not allow. The span below leaves it out, so a text can't reach
    // it by a place number.
    const FormatArgument arguments[] = {FormatArgument(args)..., FormatArgument()};
    const std::span<const FormatArgument> list{arguments, sizeof...(Args)};
    return FormatList(Localization::CurrentCulture(), localization::GroupWholeNumberPlaces(text, list), list);
}

// Null stands both for a challenge without metadata and for a key that is not there. The pointer
// is not a copy, so use it only while the challenge lives unchanged.
const std::string* Meta(const Challenge& challenge, std::string_view key) {
    return challenge.metadata ? challenge.metadata->Find(key) : nullptr;
}

// The whole text has to be a number: "10" gives 10, while "", "+10", "10 " and a number too large
// for an int throw FormatError. Callers of the mission texts have to expect that exception as well
// as the one from `Fill`.
int ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw FormatError(Format("\"{0}\" is not a whole number", text));
    return value;
}

}  // namespace

void HitListRemoteConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("heartBeat", heartBeat).OmitNull();
    fields("refreshTime", refreshTime);
}

HitListRemoteConfig HitListRemoteConfigPayload::Convert() const {
    HitListRemoteConfig config;
    config.Enabled = enabled;
    config.RefreshTime = refreshTime;
    // Without a heart-beat part the defaults of the record stand: not enabled, 10 seconds. The
    // braces fill the record by position, so they depend on the order of its two fields.
    if (heartBeat) config.HeartBeat = {heartBeat->enabled, heartBeat->timerDelayInSeconds};
    return config;
}

// A configuration of another type counts as different. The comparison itself is the defaulted one
// of the record, so a field added there takes part without a change here.
bool HitListRemoteConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<HitListRemoteConfig>(otherRemoteConfig);
    return !other || !(*this == *other);
}

void ToasterBehaviourData::Describe(Fields& fields) {
    fields("ToasterBehaviour", ToasterBehaviour);
    fields("ScreenWhiteList", ScreenWhiteList);
    fields("ScreenBlackList", ScreenBlackList);
}

void HitListMissionConfig::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Type", Type);
    fields("OnlyShowToasterIfCompleted", OnlyShowToasterIfCompleted);
    fields("toasterBehaviourConfig", toasterBehaviourConfig);
    fields("Icon", Icon);
}

KARVEX_ASSET(HitListMissionConfigs);

void HitListMissionConfigs::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("MissionConfigs", MissionConfigs);
    fields("MissionConfigFallback", MissionConfigFallback);
}

// A linear search in the designers' order, so of two entries with the same id the later one is
// never found. The pointer leads into `MissionConfigs` and goes stale once that vector is changed.
const HitListMissionConfig* HitListMissionConfigs::Find(std::string_view key) const {
    for (const HitListMissionConfig& config : MissionConfigs) {
        if (config.Id == key) return &config;
    }
    return nullptr;
}

// Always yields a usable entry, so a caller can't see from the result alone that the type has none
// of its own; `Find` tells that.
const HitListMissionConfig& HitListMissionConfigs::operator[](std::string_view key) const {
    const HitListMissionConfig* config = Find(key);
    return config ? *config : MissionConfigFallback;
}

// Returns the same object that it was given, so the call can stand inside an expression; no copy
// is made. Daily and weekly sets are corrected independently of each other.
HitListResponse& HitListConstants::ApplyHitListSpecializations(HitListResponse& hitListResponse) {
    // An answer without a list, or without one of its two sets, is passed on as it came: the sets it has are
    // corrected, and the views show nothing for a missing one.
    if (!hitListResponse.hitList) return hitListResponse;
    if (auto& daily = hitListResponse.hitList->daily) {
        for (Challenge& challenge : daily->challenges) Specialize(challenge);
    }
    if (auto& weekly = hitListResponse.hitList->weekly) {
        for (Challenge& challenge : weekly->challenges) Specialize(challenge);
    }
    return hitListResponse;
}

// `text` is input as well as output: some branches replace it, others fill its places, so it has
// to come in holding the localized text of the challenge's type. True means that the type is dealt
// with here, even where the text was left as it was; false leaves both the text and the decision
// to the caller. A text with a place that has no argument throws FormatError.
bool HitListConstants::ApplyMissionNameSpecialization(std::string& text, const Challenge& challenge) {
    const std::string& type = challenge.type;
    // The choice between singular and plural looks at the raw target, whereas most texts print
    // `shown`.
    const bool one = challenge.value == 1;
    const int shown = challenge.DisplayValue();
    if (type == "useAnySpecialBulletInBattle") {
        const std::string* id = Meta(challenge, "id");
        if (!id) {
            text = L("HitListMissionuseAnySpecialBulletInBattle");
            return true;
        }
        // Without the bullets' manager (a game still starting) no bullet is known: the generic text applies.
        const auto* bullets = app::Holdings::Find<mods::SpecialBulletManager>();
        const Ref<mods::SpecialBulletData> bullet = bullets ? bullets->GetBulletById(*id) : nullptr;
        if (!bullet) return false;
        // The title is place {0} in both texts and the count is {1}, which the singular text does
        // without.
        text = one ? Fill(L("HitListMissionuseAnySpecialBulletInBattleType"), bullet->Title())
                   : Fill(L("HitListMissionuseAnySpecialBulletInBattleTypeMultiple"), bullet->Title(), shown);
        return true;
    }
    // Covers the types that differ only in singular and plural. The singular text is taken as it
    // is, without filling; the plural is the incoming text with the count at {0}. It always
    // returns true so that each type below can return its result directly.
    const auto singleOrCount = [&](std::string_view singleKey, bool single) {
        text = single ? L(singleKey) : Fill(text, shown);
        return true;
    };
    if (type == "pvpWins") return singleOrCount("HitListMissionpvpWinsSingle", one);
    if (type == "killPlayersOnPvp") return singleOrCount("HitListMissionkillPlayersOnPvpSingle", one);
    if (type == "dailyDealsFreeGiftCollectedTimes")
        return singleOrCount("HitListMissiondailyDealsFreeGiftCollectedTimesSingle", challenge.value <= 1);
    // Here, as for the other types that pass `one`, a target of 0 takes the counted text; only the
    // free gift above words 0 as the singular.
    if (type == "playShootingRange") return singleOrCount("HitListMissionplayShootingRangeSingle", one);
    if (type == "playArenaChallenge") return singleOrCount("HitListMissionplayArenaChallengeSingle", one);
    if (type == "playPvp") return singleOrCount("HitListMissionplayPvpSingle", one);
    if (type == "completeMission") {
        const std::string* kind = Meta(challenge, "type");
        // A missing kind and an empty one both mean a mission of any kind. A kind that none of the
        // branches knows leaves the incoming text unfilled, yet still counts as dealt with.
        if (!kind || kind->empty()) {
            text = one ? L("HitListMissioncompleteMissionAnySingle")
                       : Fill(L("HitListMissioncompleteMissionMultipleSingle"), challenge.value);
        } else if (*kind == "normal") {
            // The incoming text takes the count at {0} and the kind's name at {1}. The name is
            // lowered because it stands inside a sentence.
            text = Fill(text, shown, ToLower(L("MissionTypeNormal")));
        } else if (*kind == "special") {
            text = Fill(text, shown, L("PerformanceRewardMetricTitleSpecOpsMissions"));
        } else if (*kind == "repetition") {
            text = one ? Fill(L("HitListMissioncompleteMissionRepetitionSingle"))
                       : Fill(L("HitListMissioncompleteMissionRepetition"), shown);
        }
        return true;
    }
    if (type == "rankTopInPvp") {
        if (const std::string* top = Meta(challenge, "top")) {
            // The text names a place one higher than the metadata: "top" of "9" is shown as 10.
            // The place is {0} in both texts, and the plural has the count at {1}. Without "top"
            // the text stays as it came.
            const int place = ParseInt(*top) + 1;
            text = one ? Fill(L("HitListMissionrankTopInPvpNotMultiple"), place) : Fill(text, place, shown);
        }
        return true;
    }
    if (type == "usePatternOrDecalInBattle") {
        const std::string* boostId = Meta(challenge, "boostId");
        const std::string* boostType = Meta(challenge, "boostType");
        // Without the gear manager (a game still starting) no pattern or decal is known: the text without an item
        // applies.
        const auto* gear = app::Holdings::Find<gear::GearManager>();
        // Stays empty when either metadata key is missing, the gear manager is absent, the type is
        // neither pattern nor decal, or the id is unknown. All these cases then share the one text
        // without an item, which also carries no count.
        std::optional<std::string> title;
        if (boostId && boostType && gear) {
            if (*boostType == "pattern") {
                if (const auto pattern = gear->GetPatternById(*boostId)) title = pattern->Title();
            } else if (*boostType == "decal") {
                if (const auto decal = gear->GetDecalById(*boostId)) title = decal->Title();
            }
        }
        if (!title) {
            text = L("HitListMissionuseAnyPatternOrDecalInBattle");
        } else {
            text = one ? Fill(L("HitListMissionuseAnyPatternOrDecalInBattleType"), *title)
                       : Fill(L("HitListMissionuseAnyPatternOrDecalInBattleTypeMultiple"), *title, shown);
        }
        return true;
    }
    if (type == "openSupplyCache") {
        // For this type the metadata key "type" names the look of the box. An unknown look returns
        // false rather than show a text without a name; no key at all gives the texts for any box,
        // which take just the count.
        if (const std::string* visual = Meta(challenge, "type")) {
            // The loot boxes are the App's services; without them no visual is known and the generic text applies.
            const economy::LootBoxAssetTable* table = nullptr;
            if (app::App::IsValid()) table = app::App::ServicesProvider().GetLootBoxService().GetLootBoxAssetTable();
            const auto* visuals = table ? table->GetLootBoxVisualItemData(*visual) : nullptr;
            if (!visuals) return false;
            text = Fill(L("HitListMissionopenSupplyCacheType"), one ? 1 : shown, L(visuals->LootBoxLocalizationKey));
        } else {
            text =
                Fill(L(one ? "HitListMissionopenSupplyCache" : "HitListMissionopenSupplyCachePlural"), challenge.value);
        }
        return true;
    }
    if (type == "upgradeWeaponTier") {
        if (const std::string* tier = Meta(challenge, "tier")) {
            text = one ? Fill(L("HitListMissionupgradeWeaponTier"), *tier)
                       : Fill(L("HitListMissionupgradeWeaponTierMultiple"), *tier, shown);
        }
        return true;
    }
    // Three cases differ here: an empty id asks for any weapon and has its own text, a known id
    // puts the weapon's title into the incoming text, and a missing or unknown id leaves that text
    // alone.
    if (type == "upgradeWeapon") {
        if (const std::string* id = Meta(challenge, "id")) {
            if (id->empty()) {
                text = L("HitListMissionupgradeWeaponAny");
            } else if (app::App::IsValid()) {  // the weapons are the App's; without it the text stays as it is
                if (const auto weapon = weapons::WeaponRepositoryFactory::GetAllWeapons().GetById(*id))
                    text = Fill(text, weapon->Title());
            }
        }
        return true;
    }
    return false;
}

// An empty format drops its unit altogether, and nothing of it is carried into the smaller ones. A
// unit that is zero is still written. The parts are joined without a separator, so each format
// brings its own spacing.
std::string HitListConstants::FormatDate(TimeSpan span, std::string_view days, std::string_view hours,
                                         std::string_view minutes, std::string_view seconds) {
    std::string text;
    const auto add = [&](std::string_view format, int value) {
        if (!format.empty()) text += Format(Localization::CurrentCulture(), format, value);
    };
    add(days, span.Days());
    add(hours, span.Hours());
    add(minutes, span.Minutes());
    add(seconds, span.Seconds());
    return text;
}

std::string HitListConstants::FormatDateLocalized(TimeSpan span, std::string_view dayLocalizedKey,
                                                  std::string_view hoursLocalizedKey,
                                                  std::string_view minutesLocalizedKey,
                                                  std::string_view secondsLocalizedKey) {
    if (Localization::Language() == Localization::Arabic) {
        // Arabic comes shaped in display order and is read from the right: each unit stands left of its count, and
        // the smallest part comes first, so that the days stand rightmost.
        std::string text;
        // With 1 day, 2 hours, 3 minutes, the units D, H and M and no key for seconds, this builds
        // " M3 H2 D1". The space leads each part here, where the other languages have it trailing.
        const auto add = [&](std::string_view key, int value) {
            if (!key.empty())
                text += " " + Localization::Get(key) + Format(Localization::CurrentCulture(), "{0}", value);
        };
        add(secondsLocalizedKey, span.Seconds());
        add(minutesLocalizedKey, span.Minutes());
        add(hoursLocalizedKey, span.Hours());
        add(dayLocalizedKey, span.Days());
        return text;
    }
    // Builds the format for one unit, "{0}D " for a unit "D", which `FormatDate` fills to "1D ".
    // The translated unit becomes part of a format, so a brace in it would be read as a place. An
    // empty key yields an empty format, which drops the unit.
    const auto part = [](std::string_view key) -> std::string {
        return key.empty() ? std::string() : "{0}" + Localization::Get(key) + " ";
    };
    return FormatDate(span, part(dayLocalizedKey), part(hoursLocalizedKey), part(minutesLocalizedKey),
                      part(secondsLocalizedKey));
}

// Counts code points rather than bytes, so a letter of several bytes is never cut in two.
std::string HitListConstants::Typed(std::string_view text, std::size_t count) {
    const std::u32string characters = ToUtf32(text);
    // The limit also keeps the subtraction below from wrapping around when more characters are
    // asked for than there are.
    count = std::min(count, characters.size());
    // A single Arabic character makes the whole text count as read from the right. Of five
    // characters with a count of 2, the start is then 3 and the last two are shown; otherwise the
    // first two are.
    const std::size_t first = std::ranges::any_of(characters, IsArabic) ? characters.size() - count : 0;
    return ToUtf8(std::u32string_view(characters).substr(first, count));
}

// The empty last key leaves out the seconds. Capitals are applied to the finished text, so the
// units need no separate upper-case translations.
std::string HitListConstants::FormatDateLocalizedNoSecondsToUpper(TimeSpan span) {
    return ToUpper(FormatDateLocalized(span, "DaysAbbreviation", "HoursAbbreviation", "MinutesAbbreviation", ""));
}

void HitListConstants::WaitAndCallShowToaster(int delay, const Challenge& progressedMission) {
    // The wait runs on the App's routine runner; without a running App there is nothing to wait on or show in.
    if (!app::App::IsValid()) return;
    // The delay and the challenge are parameters, not captures: a coroutine copies its by-value
    // parameters into its own frame, while captures would live in the lambda object, which is gone
    // at the end of this statement, long before the wait is over.
    app::App::RoutineHelper().StartRoutine([](int seconds, Challenge challenge) -> Routine {
        co_await Seconds(static_cast<float>(seconds));
        // Looked up after the wait, so it is the toaster present at that moment that counts;
        // without one the toast is dropped.
        if (const auto toaster = core::ServiceLocator::GetService<ui::IToasterService>())
            toaster->Show<HitLisToasterLoader>(challenge);
    }(delay, progressedMission));
}

// The map holds copies and sorts by id, so the server's order is lost; `OrderedIds` keeps it. A
// null list gives an empty map.
std::map<std::string, Challenge> HitListExtensions::ToDictionary(const HitListResponse* hitListResponse) {
    std::map<std::string, Challenge> challenges;
    if (!hitListResponse) return challenges;
    // An id that the server repeats keeps its first challenge, the daily one: a later one of the same id is dropped
    // rather than replace what the daily list shows.
    for (const Challenge& challenge : hitListResponse->DailyChallenges())
        challenges.try_emplace(challenge.id, challenge);
    for (const Challenge& challenge : hitListResponse->WeeklyChallenges())
        challenges.try_emplace(challenge.id, challenge);
    return challenges;
}

// Repeated ids are not filtered: one that the server sends twice stands here twice, while
// `ToDictionary` has it once. Each id listed here has an entry in the map built from the same
// response.
std::vector<std::string> HitListExtensions::OrderedIds(const HitListResponse* hitListResponse) {
    std::vector<std::string> ids;
    if (!hitListResponse) return ids;
    for (const Challenge& challenge : hitListResponse->DailyChallenges()) ids.push_back(challenge.id);
    for (const Challenge& challenge : hitListResponse->WeeklyChallenges()) ids.push_back(challenge.id);
    return ids;
}

// The order of the blocks is the order of the entries: the three named currencies, gear, weapons,
// boosts, bullets, then other currencies. The named currencies are left out at zero or below; the
// amounts of the later kinds are passed on unchecked.
std::vector<HitListMissionRewardEntry> HitListExtensions::ToRewardEntries(const Reward& reward) {
    using enum GlobalIconProviderType;
    std::vector<HitListMissionRewardEntry> entries;
    if (reward.gold > 0) entries.push_back({Currency, std::string(HitListConstants::GoldCurrencyName), reward.gold});
    if (reward.gems > 0) entries.push_back({Currency, std::string(HitListConstants::GemCurrencyName), reward.gems});
    if (reward.tokens > 0)
        entries.push_back({Currency, std::string(HitListConstants::TokenCurrencyName), reward.tokens});
    // Gear and weapons come as bare ids, so each counts as 1, and an id listed twice gives two
    // entries.
    for (const std::string& id : reward.gears) entries.push_back({Gear, id, 1});
    for (const std::string& id : reward.weapons) entries.push_back({Weapon, id, 1});
    for (const TemporaryBoost& boost : reward.temporaryBoosts)
        entries.push_back({PatternDecal, boost.id, boost.amount});
    // `using enum` brings in an enumerator that hides the record of the same name, so `struct` is
    // needed here to name the type, and the enumerator below is written in full.
    for (const struct SpecialBullet& bullet : reward.specialBullets)
        entries.push_back({GlobalIconProviderType::SpecialBullet, bullet.id, bullet.amount});
    for (const auto& [id, amount] : reward.genericCurrencies) entries.push_back({Currency, id, amount});
    return entries;
}

// Mirrors the overload for `Reward` block by block, so a change of order or filter in one belongs
// in the other too if offers and challenge rewards are to look alike.
std::vector<HitListMissionRewardEntry> HitListExtensions::ToRewardEntries(const metagame::IAPItems& items) {
    using enum GlobalIconProviderType;
    std::vector<HitListMissionRewardEntry> entries;
    if (items.gold > 0) entries.push_back({Currency, std::string(HitListConstants::GoldCurrencyName), items.gold});
    if (items.gems > 0) entries.push_back({Currency, std::string(HitListConstants::GemCurrencyName), items.gems});
    if (items.tokens > 0) entries.push_back({Currency, std::string(HitListConstants::TokenCurrencyName), items.tokens});
    for (const std::string& id : items.gears) entries.push_back({Gear, id, 1});
    for (const std::string& id : items.weapons) entries.push_back({Weapon, id, 1});
    for (const auto& boost : items.temporaryBoosts) entries.push_back({PatternDecal, boost.id, boost.amount});
    for (const auto& bullet : items.specialBullets)
        entries.push_back({GlobalIconProviderType::SpecialBullet, bullet.id, bullet.amount});
    for (const auto& [id, amount] : items.genericCurrencies) entries.push_back({Currency, id, amount});
    for (const auto& box : items.lootBoxes) entries.push_back({Lootbox, box.lootBoxID, box.amount});
    return entries;
}

// `padding` is a fraction of the parent's sides, not pixels: 0.1 leaves nine tenths of each. The
// size is both set on the image's rectangle and returned.
Vector2 HitListExtensions::SizeToParent(Image& image, float padding) {
    auto& rect = image.GetSceneObject().GetOrAddComponent<RectTransform>();
    const Ref<Texture> texture = image.GetTexture();
    if (!texture) {
        rect.SetSize({0, 0});
        return {0, 0};
    }
    const Ref<Transform> parent = image.GetSceneObject().GetTransform().Parent();
    // Without a parent there is nothing to fit into: the image keeps its size.
    if (!parent) return rect.Size();
    Vector2 parentSize = parent->GetSceneObject().GetOrAddComponent<RectTransform>().Size();
    const int angle = static_cast<int>(std::lround(image.GetSceneObject().GetTransform().LocalEulerAngles().z));
    // A quarter turn lays the image's width along the parent's height, so the sides change places.
    // Adding 180 handles negative angles, as % keeps the sign: -90 gives 90, and so does 270. Any
    // other angle, 45 for instance, is fitted as if unturned.
    if (((angle % 180) + 180) % 180 == 90) std::swap(parentSize.x, parentSize.y);
    // A texture of no height (not yet loaded) counts as one pixel high rather than dividing by zero.
    const float ratio = static_cast<float>(texture->Width()) / static_cast<float>(std::max(1, texture->Height()));
    // Fits the height first and falls back to the width when that is too wide. A 400 × 100 texture
    // in a 200 × 100 parent with padding 0.1 starts at 360 × 90; 360 exceeds 180, so it ends at
    // 180 × 45.
    const float height = parentSize.y * (1 - padding);
    Vector2 size{height * ratio, height};
    if (size.x > parentSize.x * (1 - padding))
        size = {parentSize.x * (1 - padding), parentSize.x * (1 - padding) / ratio};
    rect.SetSize(size);
    return size;
}

}  // namespace karvex::challenges::hitlist
