/*
 * Checks the weapon model from its authored JSON to what the player sees: titles, upgraded
 * numbers, prices, availability, saves and the catalogue. Tests of shipped content change weapons
 * that the running game shares, while tests of a single rule build a new weapon from a few lines
 * of JSON. A price starts from the authored or server cost, passes the rules on tier and
 * multiplier, loses the one elected discount and is rounded last. Remote settings are imitated by
 * overrides on each config's default factory, which stand until they are reset.
 */
#include "game/weapons/model/weapon_data.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/format.h"
#include "engine/content/content_check.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/records/player_profile.h"
#include "game/offers/discounts/discount.h"
#include "game/store/multipliers.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/materials/weapon_parameters_panel.h"
#include "game/weapons/model/best_upgrade_comparer.h"
#include "game/weapons/model/param_describers.h"
#include "game/weapons/model/rpg7_availability_checker.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "support/game/game_test.h"
#include "support/game/sync_scheduler.h"

namespace karvex::weapons {
namespace {

class Weapons : public GameTest {
protected:
    // The app has to exist before the player can be moved on to Veteran. The price tests lean on
    // that point of the game: Osprey is above the player's tier here, and a test that needs
    // another one calls SkipTo again.
    void SetUp() override {
        CreateApp({.offline = true});
        SkipTo(Veteran);
    }
    // Hands out the asset that the game itself uses, so a level set through it reaches the save.
    // The loaded pointer is followed unchecked, so the name has to be that of a weapon in the
    // content.
    static WeaponData& Named(const std::string& name) { return *Resources::Load<WeaponData>("weapons/" + name); }
};

// English and Chinese put the kind last and French puts it first, so a join in one fixed order
// would fail for one of them.
TEST_F(Weapons, ATitleAndItsKindAreJoinedInTheLanguagesOrder) {
    struct Case {
        std::string_view language;
        const char* title;
    };
    const Case cases[] = {
        {localization::Localization::English, "Badger Shotgun"},
        {localization::Localization::French, "Fusil à pompe Badger"},
        {localization::Localization::ChineseSimplified, "Badger 霰弹枪"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        localization::Localization::SetLanguage(c.language);
        Game().Frames(2);
        EXPECT_EQ(Named("Badger").TitleWithCategory(), c.title);
        // Without a kind there is nothing to join, and no space is left over.
        EXPECT_EQ(Named("Badger").TitleWithCategory(""), "Badger");
    }
}

// A French kind of weapon is written as a name's first word, with a capital: inside a sentence it would take none. The
// better-weapon question after a failed mission names the kind where a sentence starts, so the capital stands.
TEST_F(Weapons, TheFrenchBetterWeaponQuestionNamesTheKindOnlyWhereASentenceStarts) {
    localization::Localization::SetLanguage(localization::Localization::French);
    Game().Frames(2);
    for (const char* name : {"Kestrel", "Badger"}) {
        const WeaponData& weapon = Named(name);
        const std::string kind = weapon.WeaponCategoryText();
        // An empty kind would be found at position 0 and pass the last check without testing
        // anything, so it is ruled out first.
        ASSERT_FALSE(kind.empty()) << name;
        const std::string text =
            localization::Localization::Format("DialogWeapon", weapon.Title(), weapon.WeaponCategoryText());
        // The question is what follows the last bar. In a text without a bar rfind gives npos, and
        // npos + 1 wraps to 0, so the whole text is kept.
        const std::string question = text.substr(text.rfind('|') + 1);
        const std::size_t at = question.find(kind);
        ASSERT_NE(at, std::string::npos) << question;
        // A sentence starts at the front of the question or right after a full stop and a space.
        // Only the first place where the kind occurs is looked at.
        EXPECT_TRUE(at == 0 || question.substr(0, at).ends_with(". ")) << question;
    }
}

TEST_F(Weapons, UpgradesAddUpAndAreSaved) {
    UpgradablePart& muzzle = *Named("Kestrel").GetPartUpgrade("Muzzle");
    // Asks what two muzzle levels would give without buying them. The base is 200 and one level
    // makes 212, so each of the two adds 12 and the answer is 224.
    EXPECT_EQ(Named("Kestrel").GetUpgradedParamsForPart("Muzzle", 2).Damage(), 224);
    EXPECT_EQ(muzzle.SoftCurrencyCost(), 50);
    // The price is that of the next level: 50 for the first, and 100 as soon as the first is
    // bought.
    muzzle.BuyApply(1);
    EXPECT_EQ(muzzle.SoftCurrencyCost(), 100);

    Relaunch();
    // The weapon is looked up again instead of going through `muzzle`, which was taken before the
    // relaunch. The bought level shows in the upgraded numbers while the base stays as authored.
    EXPECT_EQ(Named("Kestrel").UpgradedParams().Damage(), 212);
    EXPECT_EQ(Named("Kestrel").BaseParams().Damage(), 200);
}

TEST_F(Weapons, TheBestPartToUpgradeIsTheLeastUpgradedNeitherAtItsTopNorTheSilencer) {
    WeaponData& weapon = Named("Kestrel");
    UpgradesLevels& levels = weapon.Upgrades();
    // The silencer is not raised here and stays below the other parts, which lets a later check
    // tell the comparer's order from the final choice.
    for (const char* name : {"Muzzle", "Ammo", "Body", "Scope", "Clip"}) levels.SetLevel(name, 3);
    levels.SetLevel("Grip", 1);
    const auto part = [&](std::string_view name) -> UpgradablePart& { return *weapon.GetPartUpgrade(name); };
    {
        // A result below 0 puts the first part ahead of the second. Grip at level 1 comes before
        // Muzzle at 3, and the swapped call must give the opposite sign.
        const BestUpgradeComparer comparer(weapon, nullptr);
        EXPECT_LT(comparer.Compare(part("Grip"), part("Muzzle")), 0);
        EXPECT_GT(comparer.Compare(part("Muzzle"), part("Grip")), 0);
        // Lower still, the silencer would come first; it is never the one chosen.
        EXPECT_LT(comparer.Compare(part("Silencer"), part("Grip")), 0);
        // The comparer ranks the silencer ahead of the grip, yet the grip is chosen, so leaving
        // the silencer out is the work of GetBestPartUpgrade and not of the comparer.
        EXPECT_EQ(weapon.GetBestPartUpgrade(nullptr), Ref(&part("Grip")));
    }
    // A part at its top comes last, whatever its level.
    levels.SetLevel("Grip", 5);
    const BestUpgradeComparer comparer(weapon, nullptr);
    EXPECT_GT(comparer.Compare(part("Grip"), part("Muzzle")), 0);
    EXPECT_NE(weapon.GetBestPartUpgrade(nullptr), Ref(&part("Grip")));
    // With the grip at its top, the five parts set to 3 are level with each other. Which of them
    // wins is left open, so just the level is checked.
    EXPECT_EQ(weapon.GetBestPartUpgrade(nullptr)->Level(), 3);
}

TEST_F(Weapons, APartAtItsHighestLevelHasNoPrice) {
    WeaponData& weapon = Named("Kestrel");
    // Maximising brings the weapon to the damage of MaxedParams but passes over the silencer,
    // which stays at level 0.
    weapon.MaximizeSinglePlayerUpgrades();
    EXPECT_EQ(weapon.UpgradedParams().Damage(), weapon.MaxedParams().Damage());
    EXPECT_EQ(weapon.GetPartUpgrade("Silencer")->Level(), 0);
    const UpgradablePart& muzzle = *weapon.GetPartUpgrade("Muzzle");
    EXPECT_FALSE(muzzle.CanBuyApply(1));
    // At the top there is no next level to price. The costs are empty optionals, which is not the
    // same as a price of 0.
    EXPECT_FALSE(muzzle.SoftCurrencyCost());
    EXPECT_FALSE(muzzle.HardCurrencyCost());
}

TEST_F(Weapons, ARifleAboveThePlayersTierIsSoldOnlyForHardCurrency) {
    WeaponData& osprey = Named("Osprey");
    EXPECT_FALSE(osprey.SoftCurrencyCost());
    EXPECT_EQ(osprey.HardCurrencyCost(), 60);
    // The price as authored stays; only the rules take it away.
    const IWeaponDataPriceGetter& prices = osprey.PriceGetter();
    EXPECT_EQ(prices.GetSoftCurrencyCost(), 9000);
    EXPECT_FALSE(prices.GetIntegralSoftCurrencyCost());
    EXPECT_EQ(osprey.IntegralSoftCurrencyCostValueEvenIfLocked(), 9000);
    EXPECT_EQ(prices.GetHardCurrencyCost(), 120);
    EXPECT_EQ(prices.GetIntegralHardCurrencyCost(), 60);
    // The server's cost is seen at once by the same getter.
    osprey.OverrideCost({.gold = 7000, .gems = 100});
    EXPECT_EQ(&osprey.PriceGetter(), &prices);
    EXPECT_EQ(prices.GetSoftCurrencyCost(), 7000);
    EXPECT_EQ(osprey.HardCurrencyCost(), 50);
    // A currency that the server's cost leaves at 0 is not sold in, rather than given away.
    EXPECT_FALSE(osprey.PVPCurrencyCost());

    // The same weapon object swaps currencies once the player moves: gold opens and diamonds
    // close. A price read earlier must therefore not be kept across a change of progress.
    SkipTo({.region = 1});
    EXPECT_EQ(osprey.SoftCurrencyCost(), 7000);
    EXPECT_FALSE(osprey.HardCurrencyCost());
}

// Runs without an app, on a record read from JSON. What Clone leaves behind comes back as a
// default: no generic cost, and the CopperRaven patent instead of SilverWolf.
TEST(WeaponBuyableInfo, ACopyKeepsItsPricesAndDeliveryButNotItsGenericCostNorRankAndTheServerCanTakeACurrencyAway) {
    const auto authored = FromJsonText<WeaponBuyableInfo>(R"({
        "_softCurrencyCost": 900, "_hardCurrencyCost": 12, "_pvpCurrencyCost": -1,
        "_genericCurrencyCost": {"name": "Bolts", "cost": 5}, "_deliveryTime": {"_hours": 2}, "_skipDeliveryCost": 7,
        "requiredPatent": "SilverWolf"})");
    ASSERT_EQ(authored.GenericCurrencyCost(), (economy::CurrencyCost{"Bolts", 5}));
    ASSERT_EQ(authored.Patent(), pvp::Patent::SilverWolf);

    WeaponBuyableInfo copy = authored.Clone();
    EXPECT_EQ(copy.SoftCurrencyCost(), 900);
    EXPECT_EQ(copy.HardCurrencyCost(), 12);
    // The authored -1 means not sold in this currency, so the copy gives an empty optional and not
    // a negative price.
    EXPECT_FALSE(copy.PVPCurrencyCost());
    EXPECT_EQ(copy.SkipDeliveryCost(), 7);
    EXPECT_EQ(copy.DeliveryTime(), TimeSpan::FromHours(2));
    EXPECT_FALSE(copy.GenericCurrencyCost());
    EXPECT_EQ(copy.Patent(), pvp::Patent::CopperRaven);
    // The copy's delivery is its own: a store override of it leaves the original's as it was.
    copy.SetDeliveryTime(TimeSpan::FromMinutes(5));
    EXPECT_EQ(authored.DeliveryTime(), TimeSpan::FromHours(2));

    // The server's cost replaces all four prices; a currency it leaves at 0 or -1 is no longer sold in.
    copy.OverrideCost({.gold = -1, .gems = 0, .tokens = 40, .currency = {"Bolts", 3}});
    EXPECT_FALSE(copy.SoftCurrencyCost());
    EXPECT_FALSE(copy.HardCurrencyCost());
    EXPECT_EQ(copy.PVPCurrencyCost(), 40);
    EXPECT_EQ(copy.GenericCurrencyCost(), (economy::CurrencyCost{"Bolts", 3}));
    copy.SetSkipDeliveryCost(std::nullopt);
    EXPECT_FALSE(copy.SkipDeliveryCost());
}

TEST_F(Weapons, AnUpgradeIsSoldForDiamondsOnlyWhenItIsShippedOrTheWeaponSpansTiers) {
    // The muzzle has no diamond price at its first level. It gains one further down, at level 2,
    // where the next upgrade takes 30 seconds to deliver.
    UpgradablePart& muzzle = *Named("Kestrel").GetPartUpgrade("Muzzle");
    EXPECT_FALSE(muzzle.HardCurrencyCost());
    // 15 stored, halved, cut toward zero.
    EXPECT_EQ(Named("Kestrel").GetPartUpgrade("Silencer")->HardCurrencyCost(), 7);
    EXPECT_EQ(Named("Hornet").GetPartUpgrade("Muzzle")->HardCurrencyCost(), 1);

    Named("Kestrel").Upgrades().SetLevel("Muzzle", 2);
    EXPECT_EQ(muzzle.DeliveryTime(), TimeSpan::FromSeconds(30));
    EXPECT_EQ(muzzle.HardCurrencyCost(), 2);
    const struct {
        double secondsLeft;
        std::optional<int> skip;
    } table[] = {{30, 2}, {15, 1}, {1, 1}, {0, 0}, {-1, std::nullopt}};
    // Skipping costs in proportion to the time left, rounded up: half of the 30 seconds costs 1 of
    // the 2 diamonds, and the last second, worth 2/30, still costs 1. At 0 seconds the skip is
    // free, and a negative time gives no price at all.
    for (const auto& row : table) {
        EXPECT_EQ(muzzle.RemainingSkipDeliveryCost(TimeSpan::FromSeconds(row.secondsLeft)), row.skip)
            << row.secondsLeft;
    }
}

TEST_F(Weapons, ALevelIsKeptInRangeAndEveryPartHearsOfAChangeButNotOfASameValue) {
    WeaponData& weapon = Named("Kestrel");
    UpgradesLevels& levels = weapon.Upgrades();
    std::vector<std::string> heard;
    const auto listen = [&](const char* name) {
        // The name is captured by value because the parameter is gone when the handler runs.
        // `heard` is captured by reference, so it has to outlive the subscription.
        return weapon.GetPartUpgrade(name)->BuyApplyChanged.Subscribe([&heard, name] { heard.emplace_back(name); });
    };
    const Subscription muzzle = listen("Muzzle");
    const Subscription scope = listen("Scope");
    int changes = 0;
    const Subscription counting = levels.Changed().Subscribe([&](const std::string&, int, int) { ++changes; });

    // -3 is brought up to 0, the level the muzzle already has, so no change is told. In the same
    // way the second 99 below is cut to the top level, where the muzzle already stands.
    levels.SetLevel("Muzzle", -3);
    EXPECT_EQ(levels.GetLevel("Muzzle"), 0);
    EXPECT_EQ(changes, 0);
    levels.SetLevel("Muzzle", 99);
    EXPECT_EQ(levels.GetLevel("Muzzle"), levels.GetMaxLevel("Muzzle"));
    EXPECT_EQ(changes, 1);
    // A change of the muzzle reprices the scope too.
    EXPECT_EQ(heard, (std::vector<std::string>{"Muzzle", "Scope"}));
    levels.SetLevel("Muzzle", 99);
    EXPECT_EQ(changes, 1);
    // A part that the weapon does not have takes no level: the call changes nothing, and reading
    // the part gives 0.
    levels.SetLevel("Bayonet", 2);
    EXPECT_EQ(levels.GetLevel("Bayonet"), 0);
    EXPECT_EQ(changes, 1);
    // The weapon does not belong to this test, while the handlers hold references to its locals.
    // They have to be removed before `heard` and `changes` go out of scope.
    levels.Changed().Unsubscribe(counting);
    weapon.GetPartUpgrade("Muzzle")->BuyApplyChanged.Unsubscribe(muzzle);
    weapon.GetPartUpgrade("Scope")->BuyApplyChanged.Unsubscribe(scope);
}

TEST_F(Weapons, LevelsApplyInOrderTruncateWholeNumbersAndTheLastSetsTheSilencedFlag) {
    UpgradablePart part;
    part.Init(Named("Kestrel"), "Clip");
    // Two levels are built by hand: the first adds half and sets the silenced flag, the second
    // adds 2 and leaves its flag alone.
    ASSERT_TRUE(ReadJsonText(R"({"_scale": 0.5})", part.GetOrCreateUpgrade(0).ClipSize()));
    part.GetOrCreateUpgrade(0).SetSilenced(true);
    part.GetOrCreateUpgrade(1).ClipSize().SetBias(2);
    Params params;
    params.SetClipSize(5);

    Params unchanged = params;
    // The count says how many levels to apply, starting from the first, so 0 leaves the numbers as
    // they are.
    part.ComputeUpgrades(unchanged, 0);
    EXPECT_EQ(unchanged.ClipSize(), 5);

    Params first = params;
    part.ComputeUpgrades(first, 1);
    EXPECT_EQ(first.ClipSize(), 7);  // 7.5, truncated
    EXPECT_TRUE(first.Silenced());

    // Past the last level every level is applied once, and the second one's flag replaces the first's.
    Params all = params;
    // Ten levels are asked for and two exist: 5 becomes 7.5, cut to 7, and then 7 + 2 is 9. The
    // second level's flag was not set, and that false still overwrites the first one's true.
    part.ComputeUpgrades(all, 10);
    EXPECT_EQ(all.ClipSize(), 9);
    EXPECT_FALSE(all.Silenced());
    // Init tied this local part to a weapon that lives longer than it does, so the part is
    // disabled before it goes out of scope.
    part.Disable();
}

TEST_F(Weapons, AnOverrideBiasStandsInUntilResetAndACopiedLevelLeavesItsOverridesBehind) {
    ScaleBias change;
    ASSERT_TRUE(ReadJsonText(R"({"_scale": 0.1, "_bias": 2})", change));
    // Compute adds a share of the input and then the bias: 10 + 10 * 0.1 + 2 = 13. With the
    // override of -1 in place of the 2 it is 10 + 1 - 1 = 10.
    EXPECT_FLOAT_EQ(change.Compute(10.0F), 13);
    change.SetOverrideBias(-1.0F);
    EXPECT_FLOAT_EQ(change.GetBias(), -1);
    EXPECT_FLOAT_EQ(change.Compute(10.0F), 10);
    EXPECT_FLOAT_EQ(change.Clone().Compute(10.0F), 10);
    // Reset clears the scale and the bias as well as the override. The result for 10 was already
    // 10 before it, so the two values are read on their own to tell the cases apart.
    change.Reset();
    EXPECT_FLOAT_EQ(change.Compute(10.0F), 10);
    EXPECT_FLOAT_EQ(change.GetScale(), 0);
    EXPECT_FLOAT_EQ(change.GetBias(), 0);

    UpgradablePart& part = Named("Kestrel").GetOrCreatePartUpgrade("Stock");
    Upgrade& first = part.GetOrCreateUpgrade(0);
    first.Damage().SetBias(5);
    first.SetSilenced(true);
    first.OverrideSoftCurrencyCost = 10;
    first.OverrideDeliveryTime = TimeSpan::FromSeconds(30);
    // A level's copy keeps what it does to the numbers, 1 + 5 = 6, and its silenced flag. The cost
    // and delivery time set for the run stay with the original.
    const Upgrade copied = first.Clone();
    EXPECT_FLOAT_EQ(copied.Damage().Compute(1.0F), 6);
    EXPECT_TRUE(copied.Silenced());
    EXPECT_FALSE(copied.OverrideSoftCurrencyCost);
    EXPECT_FALSE(copied.OverrideDeliveryTime);

    // A part's copy has the same owner, name and levels, and no discount of its own.
    EXPECT_EQ(part.CurrentUprade(), &part.Upgrades()[0]);
    const std::unique_ptr<UpgradablePart> copy = part.Clone();
    EXPECT_EQ(copy->Weapon(), part.Weapon());
    EXPECT_EQ(copy->Name(), part.Name());
    // The text joins the weapon's name and the part's name with nothing between them.
    EXPECT_EQ(copy->ToString(), "KestrelStock (UpgradablePart)");
    ASSERT_EQ(copy->Upgrades().size(), 1U);
    EXPECT_FLOAT_EQ(copy->Upgrades()[0].Damage().Compute(1.0F), 6);
    EXPECT_FALSE(copy->Upgrades()[0].OverrideSoftCurrencyCost);
    EXPECT_EQ(copy->DiscountSource(), store::DiscountSource::None);
}

TEST_F(Weapons, SavedLevelsOfUnknownPartsAreDroppedAndOthersBounded) {
    core::SaveObject save;
    // There is one entry for each way a saved level can be wrong: an unknown part, a level above
    // the top and one below 0. Muzzle is cut to 5, Scope is raised to 0, and the total of 5 shows
    // that Bayonet's 3 is not counted.
    save.Set("Bayonet", 3);
    save.Set("Muzzle", 99);
    save.Set("Scope", -4);
    UpgradesLevels& levels = Named("Kestrel").Upgrades();
    levels.Load(save, "Kestrel");
    EXPECT_EQ(levels.GetLevel("Muzzle"), 5);
    EXPECT_EQ(levels.Total(), 5);
}

TEST_F(Weapons, APartWithoutAnIdAndAMissingReloadTimeFailTheContentCheck) {
    ContentReport shipped;
    // A shipped weapon has to come through without problems, or the failures found below would say
    // little about the check.
    Named("Kestrel").CheckContent(shipped);
    EXPECT_TRUE(shipped.Problems().empty());

    ContentReport part;
    UpgradablePart().CheckContent(part);
    // The problem is searched for in the printed list, so this test depends on these words of the
    // message staying as they are.
    EXPECT_NE(::testing::PrintToString(part.Problems()).find("no id"), std::string::npos);

    ContentReport weapon;
    CreateAsset<WeaponData>()->CheckContent(weapon);
    EXPECT_NE(::testing::PrintToString(weapon.Problems()).find("no reload time"), std::string::npos);
}

TEST_F(Weapons, TheContentCheckFindsAWeaponThatCouldNeverReloadOrAPartWithoutAnId) {
    const auto problems = [](std::string_view reload, std::string_view partId, std::string_view upgrade) {
        const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
        // The text goes through Format, so the JSON's own braces are doubled and {0} to {2} are
        // the slots. The upgrade is put in as a value, so the callers write its braces once.
        ReadJson(JsonValue::Parse(Format(R"({{"_uniqueId": "Test", "_title": "WeaponKestrel",
            "_baseParams": {{"_reloadTime": {0}}}, "_partsUpgrades": [{{"_name": "Clip", "_title": "WeaponPartClip",
            "_uniqueId": "{1}", "_upgrades": [{2}]}}]}})",
                                         reload, partId, upgrade)),
                 *weapon);
        ContentReport report;
        weapon->CheckContent(report);
        return ::testing::PrintToString(report.Problems());
    };
    // 2.8 seconds less 0.2 leaves 2.6, which passes, and GoogleTest prints the empty list as {}.
    // In the case with a scale of -1 the upgrade takes away the whole 2.8, so the check has to
    // look at the time after upgrades and not just at the base.
    EXPECT_EQ(problems("2.8", "05", R"({"_reloadTime": {"_bias": -0.2}})"), "{}");
    EXPECT_NE(problems("0", "05", "{}").find("no reload time"), std::string::npos);
    EXPECT_NE(problems("2.8", "05", R"({"_reloadTime": {"_scale": -1}})").find("no reload time"), std::string::npos);
    EXPECT_NE(problems("2.8", "", "{}").find("The part Clip has no id"), std::string::npos);
}

/// A weapon sold for these prices, and for nothing else.
Ref<WeaponData> SoldFor(std::string_view prices) {
    // A new asset for each call keeps the discounts that a test adds away from the shipped
    // weapons. A price left out of the JSON means not sold in that currency, so an empty object
    // gives a weapon without any price.
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    ReadJson(JsonValue::Parse(
                 Format(R"({{"_uniqueId": "Test", "_currencyType": "HardWeapon", "_storeInfo": {0}}})", prices)),
             *weapon);
    return weapon;
}

// The numbers are fractions taken off, so 0.2F is a fifth off and 0 leaves that currency alone.
// The source has to be set, because a discount without one is never elected.
offers::AcquisitionDiscount Offer(const char* id, float gold, float gems = 0, float tokens = 0) {
    offers::AcquisitionDiscount discount;
    discount.id = id;
    discount.gold = gold;
    discount.gems = gems;
    discount.tokens = tokens;
    discount.source = store::DiscountSource::Offer;
    return discount;
}

TEST_F(Weapons, EachCosmeticsGroupHidesTheExperimentsWeaponsItDoesNotShowAndOffersItsOwnTier2Weapon) {
    // Off, then each group and one the experiment does not know; the fixed offers' tier-2 diamond weapon becomes the
    // one that the group shows in its place.
    using WeaponChangeConfig = WeaponNewCosmetics::WeaponChangeConfig;
    using WeaponChange = WeaponNewCosmetics::WeaponChange;
    // The lists are compared as vectors, so the order of the ids counts. In each row the tier-2
    // weapon is one that the row does not hide. The places of the rows matter too, since the
    // checks after the loop pick them by index.
    const struct {
        bool enabled;
        std::string group;
        std::vector<std::string> hidden;
        std::string tier2;
    } cases[] = {
        {false, "A", {"3c37c388", "7c3052e7", "30bb7742", "0d3038b4", "66a9a445", "ddfcb2fa"}, "d1f1caf7"},
        {true, "A", {"8c9d54be", "7c3052e7", "d1f1caf7", "0d3038b4", "66a9a445", "ddfcb2fa"}, "30bb7742"},
        {true, "B", {"3c37c388", "3706d45f", "d1f1caf7", "30bb7742", "66a9a445", "ddfcb2fa"}, "0d3038b4"},
        {true, "C", {"3c37c388", "7c3052e7", "d1f1caf7", "30bb7742", "0d3038b4", "9e030dd4"}, "66a9a445"},
        {true, "Z", {"3c37c388", "7c3052e7", "30bb7742", "0d3038b4", "66a9a445", "ddfcb2fa"}, "d1f1caf7"},
    };
    for (const auto& [enabled, group, hidden, tier2] : cases) {
        WeaponChangeConfig config;
        config.Enabled = enabled;
        config.groupTest = group;
        // The group is switched on the config type's default factory, which the static calls below
        // answer from; no weapon object takes part.
        WeaponChangeConfig::DefaultFactory().Override = config;
        SCOPED_TRACE(group + (enabled ? " on" : " off"));
        EXPECT_EQ(WeaponChange::GetHiddenWeapons(), hidden);
        EXPECT_EQ(WeaponChange::GetProperTier2HardWeapon("d1f1caf7"), tier2);
        // Any other candidate is offered as it is, one of the experiment's own weapons too.
        EXPECT_EQ(WeaponChange::GetProperTier2HardWeapon("3c37c388"), "3c37c388");
    }
    // The override does not end with the local `config` it was copied from, so it is taken back by
    // hand. The lists of the single groups are then read with no override in force.
    WeaponChangeConfig::DefaultFactory().Override.reset();
    // Each group's own list answers whatever group the player is in.
    EXPECT_EQ(WeaponChange::GetWeaponsHiddenGroupA(), cases[1].hidden);
    EXPECT_EQ(WeaponChange::GetWeaponsHiddenGroupB(), cases[2].hidden);
    EXPECT_EQ(WeaponChange::GetWeaponsHiddenGroupC(), cases[3].hidden);
    EXPECT_EQ(WeaponChange::GetWeaponsHiddenDefault(), cases[0].hidden);
}

// The rules go in order: an owned weapon shows, one that the experiment hides does not, and then its key decides,
// which the remote list, a forced showing or an offer for diamonds meets.
TEST_F(Weapons, AWeaponShowsWhenOwnedOrWhenItsKeyIsListedForcedOrOfferedForDiamonds) {
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "3c37c388", "_title": "WeaponKestrel", "_currencyType": "None",
                                  "_limitedAvailabilityKey": "Spring"})"),
             *weapon);
    using WeaponChangeConfig = WeaponNewCosmetics::WeaponChangeConfig;
    // The id is one that is hidden by default. Its key is listed right after this, so the hiding
    // alone is what keeps the weapon from showing.
    ASSERT_EQ(std::ranges::count(WeaponNewCosmetics::WeaponChange::GetHiddenWeapons(), "3c37c388"), 1);
    WeaponAvailabilityConfig keys;
    keys.AvailableKeys = {"Spring"};
    WeaponAvailabilityConfig::DefaultFactory().Override = keys;
    EXPECT_FALSE(weapon->Available()) << "hidden by the experiment whatever its key";
    weapon->SetAmount(1);
    EXPECT_TRUE(weapon->Available()) << "an owned weapon shows whatever would hide it";
    weapon->SetAmount(0);

    WeaponChangeConfig change;
    change.Enabled = true;
    change.groupTest = "A";
    WeaponChangeConfig::DefaultFactory().Override = change;
    // Group A shows this weapon, so its key decides from here on: it is available while Spring is
    // listed and gone once the list is taken back.
    ASSERT_EQ(std::ranges::count(WeaponNewCosmetics::WeaponChange::GetHiddenWeapons(), "3c37c388"), 0);
    EXPECT_TRUE(weapon->Available());
    WeaponAvailabilityConfig::DefaultFactory().Override.reset();
    EXPECT_FALSE(weapon->Available());

    // Showing it by force is told once, and only when it changes.
    struct Listener : Tracked {
        int heard = 0;
    } listener;
    weapon->OnAvailabilityChanged.Subscribe(&listener, [&] { ++listener.heard; });
    // The key is no longer listed here, so the force alone makes the weapon available, and taking
    // the force back hides it again.
    weapon->SetForceAvailable(true);
    weapon->SetForceAvailable(true);
    EXPECT_TRUE(weapon->Available());
    EXPECT_EQ(listener.heard, 1);
    weapon->SetForceAvailable(false);
    EXPECT_EQ(listener.heard, 2);
    EXPECT_FALSE(weapon->Available());

    // Offered for diamonds, a weapon sold for nothing shows and is sold for them; a type set for the run wins.
    EXPECT_EQ(weapon->CurrencyType(), WeaponCurrencyType::None);
    WeaponHardCurrencyOverrideConfig diamonds;
    // This list holds the weapon's id, unlike the availability list, which holds its key. Being on
    // it is enough both to show the weapon and to turn its authored None into HardWeapon.
    diamonds.AvailableKeys = {"3c37c388"};
    WeaponHardCurrencyOverrideConfig::DefaultFactory().Override = diamonds;
    EXPECT_TRUE(weapon->Available());
    EXPECT_EQ(weapon->CurrencyType(), WeaponCurrencyType::HardWeapon);
    weapon->OverrideCurrencyType = WeaponCurrencyType::SoftWeapon;
    EXPECT_EQ(weapon->CurrencyType(), WeaponCurrencyType::SoftWeapon);
    WeaponHardCurrencyOverrideConfig::DefaultFactory().Override.reset();
    WeaponChangeConfig::DefaultFactory().Override.reset();
}

// The upgrade-discount event's rule comes first, then the flag set for the run, then the authored one; and a weapon
// kept to subscribers is kept so only where the subscription is sold, which is not on a desktop.

// The special weapon is shown by force once its mission is completed: as the checker starts, and whenever it is asked
// again or the weapon's offer shows, which also ends that offer for the run. A completion in between changes nothing
// until then.
TEST_F(Weapons, TheSpecialWeaponIsShownOnceItsMissionIsCompletedWhenTheCheckerLooks) {
    WeaponData& weapon = Named("Lanner");
    // An owned weapon shows whatever the mission says, so the amount is brought to 0 here, and the
    // level to not completed below, before a checker exists.
    weapon.SetAmount(0);
    const std::string levelPath = "liveevents/halloween/HalloweenLiveEventLevelData";
    const Ref<campaign::LevelData> level = Resources::Load<campaign::LevelData>(levelPath);
    ASSERT_TRUE(level);
    level->SetIsCompleted(false);
    // The checker's object is supplied from memory with the same level path that the test loads,
    // so both look at one LevelData. The braces are doubled for fmt.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"SpecialWeaponChecker.json",
         fmt::format(R"({{ "RPG7AvailabilityChecker": {{ "_the500Level": "{}", "_rpg7Weapon": "weapons/Lanner",
                           "_shouldShowOffer": true }} }})",
                     levelPath)}}));
    const auto spawn = [] {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("SpecialWeaponChecker"));
        return object->GetComponent<RPG7AvailabilityChecker>();
    };

    const Ref<RPG7AvailabilityChecker> checker = spawn();
    Game().Frames(1);
    EXPECT_EQ(checker->Weapon().Get(), &weapon);
    EXPECT_FALSE(weapon.Available());
    level->SetIsCompleted(true);
    EXPECT_FALSE(weapon.Available());
    checker->UpdateAvailability();
    EXPECT_TRUE(weapon.Available());

    EXPECT_TRUE(checker->ShouldShowOffer());
    // The level is set back so that the popup's call has something to change: it ends the offer
    // and, looking at the level again, withdraws the weapon.
    level->SetIsCompleted(false);
    checker->OnPopupShow();
    EXPECT_FALSE(checker->ShouldShowOffer());
    EXPECT_FALSE(weapon.Available());

    level->SetIsCompleted(true);
    // The second checker starts with the level already completed and shows the weapon without a
    // call to UpdateAvailability from the test.
    const Ref<RPG7AvailabilityChecker> started = spawn();
    Game().Frames(1);
    EXPECT_TRUE(weapon.Available());
    Destroy(checker->GetSceneObject());
    Destroy(started->GetSceneObject());
    // The weapon and the level are shared assets, so the force and the completion are undone by
    // hand, after both checkers have been destroyed.
    weapon.SetForceAvailable(false);
    level->SetIsCompleted(false);
}
TEST_F(Weapons, AWeaponIsKeptToSubscribersByTheRuleInForceAndOnlyWhereTheSubscriptionIsSold) {
    // The platform decides whether the subscription is sold, so android brings the rule into play,
    // and linux at the end switches it off.
    Settings::OverrideWith("device", JsonValue::Object({{"platform", "android"}}));
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "Reserved", "_isSubscriptionOnly": true,
                                  "_storeInfo": {"_hardCurrencyCost": 100}})"),
             *weapon);
    ASSERT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    const auto expectReserved = [&](bool reserved, const char* why) {
        // For a player without the subscription the three answers move together: a weapon kept to
        // subscribers cannot be bought and is no candidate for sales.
        EXPECT_EQ(weapon->IsSubscriberOnly(), reserved) << why;
        EXPECT_EQ(weapon->CanBuyApply(1), !reserved) << why;
        EXPECT_EQ(weapon->CandidateForSales(), !reserved) << why;
    };
    expectReserved(true, "the authored flag");
    weapon->OverrideIsSubscriptionOnly = false;
    expectReserved(false, "the flag set for the run");
    // The run's flag still says false at this point, so the reserved answer has to come from the
    // event's rule, which ranks above it. Clearing the rule brings the flag back into force.
    weapon->AddUpgrademaniaAcquisitionChange({.maniaId = "spring", .premium = true});
    expectReserved(true, "the event's rule");
    EXPECT_EQ(weapon->AcquisitionRequirementChangerId(), "spring");
    EXPECT_TRUE(weapon->HasManiaRequirementChange());
    weapon->ClearUpgrademaniaAcquisitionChange();
    expectReserved(false, "the flag set for the run, once the event's rule is gone");

    // The run's flag is taken away first, which leaves the authored true. The effective answer is
    // false for want of a subscription to buy, and IsSubscriberOnlyRaw still gives the flag as
    // authored.
    weapon->OverrideIsSubscriptionOnly.reset();
    Settings::OverrideWith("device", JsonValue::Object({{"platform", "linux"}}));
    expectReserved(false, "no subscription is sold on a desktop");
    EXPECT_TRUE(weapon->IsSubscriberOnlyRaw());
}

// The store's extra text gives way to the diamonds offer and to a subscription that settles the weapon either way; the
// report title names the currency the weapon was authored in, not the one it is sold in for the run.
TEST_F(Weapons, TheStoreNoteAndTheReportTitleFollowTheAuthoredWeapon) {
    Settings::OverrideWith("device", JsonValue::Object({{"platform", "android"}}));
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "Noted", "_currencyType": "None", "_tier": "3-2",
                                  "_isSubscriptionOnly": true, "_additionalStoreInfo": "ArsenalNote"})"),
             *weapon);
    ASSERT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_EQ(weapon->AdditionalStoreInfo(), "ArsenalNote") << "kept to subscribers, and the player is none";
    // The tier is written as authored, 3-2 and not sorted into 2-3, and an authored currency of
    // None is named Gold.
    EXPECT_EQ(weapon->ReportTitle(), weapon->Title() + " (T3-2, Gold)");

    WeaponHardCurrencyOverrideConfig diamonds;
    diamonds.AvailableKeys = {"Noted"};
    WeaponHardCurrencyOverrideConfig::DefaultFactory().Override = diamonds;
    ASSERT_EQ(weapon->CurrencyType(), WeaponCurrencyType::HardWeapon);
    EXPECT_EQ(weapon->AdditionalStoreInfo(), "") << "offered for diamonds";
    EXPECT_EQ(weapon->ReportTitle(), weapon->Title() + " (T3-2, Gold)") << "the authored currency";
    WeaponHardCurrencyOverrideConfig::DefaultFactory().Override.reset();

    Settings::OverrideWith("device", JsonValue::Object({{"platform", "linux"}}));
    EXPECT_EQ(weapon->AdditionalStoreInfo(), "") << "no subscription is sold on a desktop";
    // The platform is still linux here, so the note comes back because the weapon is no longer
    // reserved, and not because the subscription can be bought again.
    weapon->OverridePremiumOnly(false);
    EXPECT_EQ(weapon->AdditionalStoreInfo(), "ArsenalNote") << "no longer kept to subscribers";
}

TEST_F(Weapons, AMenuModelScaleOfNothingReadsAsOne) {
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    // Zero on all three axes is taken as no scale and reads as one. The second read goes onto the
    // same asset and shows that a scale with real numbers comes through axis by axis.
    ReadJson(JsonValue::Parse(R"({"storeTemplateCharacterScale": [0, 0, 0]})"), *weapon);
    EXPECT_EQ(weapon->StoreTemplateCharacterScale(), Vector3::One);
    ReadJson(JsonValue::Parse(R"({"storeTemplateCharacterScale": [0.5, 2, 1]})"), *weapon);
    EXPECT_EQ(weapon->StoreTemplateCharacterScale(), (Vector3{0.5F, 2, 1}));
}

TEST_F(Weapons, PricesAreWorkedOutInSinglePrecisionAndRoundedUp) {
    const Ref<WeaponData> soft = SoldFor(R"({"_softCurrencyCost": 1234567})");
    soft->AddAcquisitionDiscount(Offer("sale", 0.1F));
    // 1,111,110.25, kept to six leading digits and rounded up.
    EXPECT_EQ(soft->SoftCurrencyCost(), 1112000);

    const Ref<WeaponData> hard = SoldFor(R"({"_hardCurrencyCost": 100})");
    // The diamond multiplier halves 100 to 50 before the discount is taken, so a tenth off then
    // gives 45.
    EXPECT_EQ(hard->HardCurrencyCost(), 50);
    hard->AddAcquisitionDiscount(Offer("sale", 0, 0.1F));
    EXPECT_EQ(hard->HardCurrencyCost(), 45);

    // A multiplier of 1 takes the halving out of the way, so the next price shows the rounding of
    // the discount alone.
    store::WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig whole;
    whole.Multiplier = 1;
    store::WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig::DefaultFactory().Override = whole;
    const Ref<WeaponData> full = SoldFor(R"({"_hardCurrencyCost": 100})");
    full->AddAcquisitionDiscount(Offer("sale", 0, 0.4F));
    // 60.0000038 is 60 to seven digits, not 61.
    EXPECT_EQ(full->HardCurrencyCost(), 60);
    // Just a diamond price was authored, so the other two currencies give no price and not 0.
    EXPECT_FALSE(full->SoftCurrencyCost());
    EXPECT_FALSE(full->PVPCurrencyCost());
    // A million stays whole; half a unit more goes up to the next thousand.
    EXPECT_EQ(WeaponData::CeilingToSix(1'000'000), 1'000'000);
    EXPECT_EQ(WeaponData::CeilingToSix(1'000'000.5), 1'001'000);
    EXPECT_EQ(WeaponData::ValueForDiscount(100, 0.4F), 60);
}

// The overload tables run from level 5 to 39; outside them only the multiplier and the constant factors are left.
TEST_F(Weapons, OverloadCostsAndDeliveriesFollowTheirTableAndRoundHalvesToEven) {
    const WeaponData& weapon = Named("Kestrel");
    const struct {
        int level, cost, delivery;
    } table[] = {{5, 114, 60}, {16, 3298, 147000}, {25, 14864, 319800}, {39, 85894, 1149000}, {4, 0, 1}, {40, 0, 1}};
    // Levels 4 and 40 stand one step outside the ends of the table, so a bound that is off by one
    // would show there. They give a cost of 0 but a delivery of 1.
    for (const auto& row : table) {
        EXPECT_EQ(weapon.GetOverloadCost(row.level), row.cost) << row.level;
        EXPECT_EQ(weapon.GetOverloadDeliveryTime(row.level), row.delivery) << row.level;
    }
}

TEST_F(Weapons, OnlyTheBestDiscountCountsAndATieKeepsTheFirst) {
    const Ref<WeaponData> weapon =
        SoldFor(R"({"_softCurrencyCost": 1000, "_hardCurrencyCost": 100, "_pvpCurrencyCost": 10})");
    // The second and third both take 30% off, and the one added first is kept. Discounts do not
    // add up: 1000 becomes 700 and not the lower price that the three together would give.
    weapon->AddAcquisitionDiscount(Offer("first", 0.2F));
    weapon->AddAcquisitionDiscount(Offer("second", 0.3F));
    weapon->AddAcquisitionDiscount(Offer("third", 0.3F));
    EXPECT_EQ(weapon->DiscounterId(), "second");
    EXPECT_EQ(weapon->SoftCurrencyCost(), 700);

    // Better in two currencies and worse in one beats better in one alone.
    const Ref<WeaponData> other =
        SoldFor(R"({"_softCurrencyCost": 1000, "_hardCurrencyCost": 100, "_pvpCurrencyCost": 10})");
    // The comparison goes currency by currency: broad wins in gems and tokens and deep in gold, so
    // broad is elected although deep takes more off the gold. The diamonds are then 100, halved to
    // 50, less a fifth, which is 40.
    other->AddAcquisitionDiscount(Offer("broad", 0.2F, 0.2F, 0.2F));
    other->AddAcquisitionDiscount(Offer("deep", 0.5F));
    EXPECT_EQ(other->DiscounterId(), "broad");
    EXPECT_EQ(other->HardCurrencyCost(), 40);

    // Clearing removes both offers and not just the elected one. Otherwise deep would take over
    // and the gold price would be 500.
    other->ClearOfferDiscount();
    EXPECT_EQ(other->SoftCurrencyCost(), 1000);
    EXPECT_EQ(other->DiscountSource(), store::DiscountSource::None);
}

// A discount that names no source is never elected, whatever end date it carries: the prices stay whole, and beside an
// offer's smaller one it is the offer's that counts.
TEST_F(Weapons, ADiscountOfNoSourceNeverCountsEvenBeforeItsEnd) {
    const Ref<WeaponData> weapon = SoldFor(R"({"_softCurrencyCost": 1000, "_hardCurrencyCost": 100})");
    offers::AcquisitionDiscount stray = Offer("stray", 0.5F, 0.5F);
    // The source that the helper set to Offer is replaced by None, and the end lies seven days
    // ahead, so the discount cannot be passed over for having run out. At half off it would beat
    // the later sale if the source did not matter.
    stray.SetMetadata("stray", store::DiscountSource::None, core::TrustedClock::UtcNow().AddDays(7));
    weapon->AddAcquisitionDiscount(stray);
    EXPECT_EQ(weapon->SoftCurrencyCost(), 1000);
    EXPECT_EQ(weapon->HardCurrencyCost(), 50) << "the diamond multiplier alone";
    EXPECT_EQ(weapon->DiscountSource(), store::DiscountSource::None);
    EXPECT_EQ(weapon->DiscounterId(), "");

    weapon->AddAcquisitionDiscount(Offer("sale", 0.2F, 0.2F));
    EXPECT_EQ(weapon->DiscounterId(), "sale");
    EXPECT_EQ(weapon->SoftCurrencyCost(), 800);
    EXPECT_EQ(weapon->HardCurrencyCost(), 40);
}

// An offer's discount is one fraction for every currency; it is taken only by a weapon it would make cheaper, and
// offered again by the offer that set it, it adds nothing.
TEST_F(Weapons, AnOffersDiscountGoesOnlyOnAWeaponWithAPriceAndOnlyOnce) {
    const Ref<WeaponData> priced = SoldFor(R"({"_softCurrencyCost": 1000, "_hardCurrencyCost": 100})");
    struct Listener : Tracked {
        int heard = 0;
    } listener;
    priced->BuyApplyChanged.Subscribe(&listener, [&] { ++listener.heard; });
    // Taken twice, the quarter would bring the gold price down to 563. It stays at 750, and the
    // listener hears of one change.
    priced->SetDiscount(0.25F, "sale");
    priced->SetDiscount(0.25F, "sale");
    EXPECT_EQ(priced->DiscounterId(), "sale");
    EXPECT_EQ(priced->DiscountSource(), store::DiscountSource::Offer);
    EXPECT_EQ(priced->SoftCurrencyCost(), 750);
    EXPECT_EQ(priced->HardCurrencyCost(), 38) << "50 after the diamond multiplier, a quarter off, rounded up";
    EXPECT_EQ(listener.heard, 1);

    const Ref<WeaponData> unpriced = SoldFor("{}");
    // The same listener is used on, so the count of 1 below is still the first weapon's notice and
    // the unpriced weapon has told nothing.
    unpriced->BuyApplyChanged.Subscribe(&listener, [&] { ++listener.heard; });
    unpriced->SetDiscount(0.25F, "sale");
    EXPECT_EQ(unpriced->DiscounterId(), "");
    EXPECT_EQ(unpriced->DiscountSource(), store::DiscountSource::None);
    EXPECT_EQ(listener.heard, 1);
}

TEST_F(Weapons, TiersAreReadFromTheirText) {
    // The ends may be written with the higher one first: 3-1 gives 1 to 3. A single number is both
    // ends. Text that is not a number, or no text, gives 0 for both, which does not count as a
    // range.
    const struct {
        const char* tier;
        int min;
        int max;
    } table[] = {{"3-1", 1, 3}, {"2", 2, 2}, {"x", 0, 0}, {"", 0, 0}};
    for (const auto& row : table) {
        const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
        ReadJson(JsonValue::Object({{"_tier", row.tier}}), *weapon);
        EXPECT_EQ(weapon->MinTier(), row.min) << row.tier;
        EXPECT_EQ(weapon->MaxTier(), row.max) << row.tier;
        EXPECT_EQ(weapon->HasTierRange(), row.min != row.max) << row.tier;
    }
}

// Flags and names that designers set and no rule reads must still come from the asset under their own keys.
TEST_F(Weapons, AuthoredFlagsNamesAndTheCostTierOverrideAreRead) {
    const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
    ReadJson(JsonValue::Parse(R"({"_tier": "1-3", "_isExclusive": true, "_isSubscriptionOnly": true,
                                  "_thumbnailPerspName": "KestrelPersp", "_specialAttributes": ["Festive", "Loud"],
                                  "_overrideMaxTierUsedOnUpgradeCost": 2})"),
             *weapon);
    EXPECT_TRUE(weapon->IsExclusive());
    EXPECT_TRUE(weapon->IsSubscriberOnlyRaw());
    EXPECT_EQ(weapon->ThumbnailPerspName(), "KestrelPersp");
    EXPECT_EQ(weapon->SpecialAttributes(), (std::vector<std::string>{"Festive", "Loud"}));
    // The override tier counts only while its flag is set, and 0 never does.
    EXPECT_EQ(weapon->MaxTierUsedOnUpgradeCost(), 3);
    // A further read changes just the members it names, so the tier and the earlier override of 2
    // are still in place when the flag arrives.
    ReadJson(JsonValue::Parse(R"({"_hasOverrideMaxTierUsedOnUpgradeCost": true})"), *weapon);
    EXPECT_EQ(weapon->MaxTierUsedOnUpgradeCost(), 2);
    ReadJson(JsonValue::Parse(R"({"_overrideMaxTierUsedOnUpgradeCost": 0})"), *weapon);
    EXPECT_EQ(weapon->MaxTierUsedOnUpgradeCost(), 3);
}

// Every 200 points double the output; the tournament's multiplier replaces the ordinary one, and the arena takes the
// points as they are.
TEST_F(Weapons, DamageOutputDoublesEveryTwoHundredPointsWithTheMultiplierOfItsKindOfLevel) {
    Params params;
    ReadJson(JsonValue::Parse(R"({"_damage": 400, "_headshotDamageBonus": 200, "_damageMultiplier": 1.5,
                                  "_ZivazAruDamageMultiplier": 3})"),
             params);
    EXPECT_FLOAT_EQ(params.ZivazAruDamageMultiplier(), 3);
    // 400 points come to 200 before any multiplier, and the headshot's 200 more points make that
    // 400. Times 1.5 they are 300 and 600, and times the tournament's 3 they are 600 and 1200. The
    // arena uses neither multiplier, even in the last row, where the tournament is set as well.
    const struct {
        bool headshot, zivazAru, arena;
        double output;
    } table[] = {
        {false, false, false, 300}, {true, false, false, 600}, {false, true, false, 600},
        {true, true, false, 1200},  {false, false, true, 200}, {true, true, true, 400},
    };
    for (const auto& row : table) {
        EXPECT_DOUBLE_EQ(params.DamageOutput(row.headshot, row.zivazAru, row.arena), row.output)
            << row.headshot << row.zivazAru << row.arena;
    }
}

// Each zoom level below the top divides by (max - 5) / 15 + 2, down to 1 below the first.
TEST_F(Weapons, TheZoomLevelsClimbToTheMaximumAtTheTopLevel) {
    Params params;
    ReadJson(JsonValue::Parse(R"({"_maxZoom": 20, "_zoomLevels": 3})"), params);
    // A maximum of 20 gives a divisor of (20 - 5) / 15 + 2 = 3, so the levels below the top are 20
    // / 3 and 20 / 9. Level 0 does not go on to 20 / 27 but is 1, and so is a negative level.
    const struct {
        int level;
        float zoom;
    } table[] = {{-2, 1}, {0, 1}, {1, 20.0F / 9}, {2, 20.0F / 3}, {3, 20}};
    for (const auto& row : table) EXPECT_FLOAT_EQ(params.GetZoom(row.level), row.zoom) << row.level;
    // EXPECT_FLOAT_EQ lets the last bits differ, so the top level is checked again for the exact
    // number.
    EXPECT_EQ(params.GetZoom(3), 20) << "exactly the maximum";
}

// A silenced weapon's muzzle is its silencer, and only when it has a muzzle to swap.
TEST_F(Weapons, ASilencedSetShowsItsSilencerForTheMuzzle) {
    // Two different scene objects are all that is needed as templates, since the checks compare
    // which one is returned and not what it holds.
    const Ref<SceneObject> muzzle = Resources::Load<SceneObject>("ui/ProcessingOverlay");
    const Ref<SceneObject> silencer = Resources::Load<SceneObject>("metagame/ConnectionRequired");
    ASSERT_TRUE(muzzle && silencer);
    const auto make = [](const std::string& json) {
        Params params;
        ReadJson(JsonValue::Parse(json), params);
        return params;
    };
    const std::string both = R"("partTemplates": [{"_name": "Muzzle", "_templateName": "ui/ProcessingOverlay"},
                                                  {"_name": "Silencer", "_templateName": "metagame/ConnectionRequired"}])";
    const Params open = make("{" + both + "}");
    const Params silenced = make(R"({"_silenced": true, )" + both + "}");
    const Params onlyMuzzle =
        make(R"({"_silenced": true, "partTemplates": [{"_name": "Muzzle", "_templateName": "ui/ProcessingOverlay"}]})");
    const Params onlySilencer = make(
        R"({"_silenced": true, "partTemplates": [{"_name": "Silencer", "_templateName": "ui/ProcessingOverlay"}]})");
    EXPECT_EQ(open.GetTemplateForPart("Muzzle"), muzzle);
    EXPECT_EQ(open.GetTemplateForPart("Silencer"), silencer);
    EXPECT_EQ(silenced.GetTemplateForPart("Muzzle"), silencer);
    EXPECT_FALSE(onlyMuzzle.GetTemplateForPart("Muzzle")) << "no silencer to show";
    EXPECT_FALSE(onlySilencer.GetTemplateForPart("Muzzle")) << "no muzzle to swap";
    EXPECT_FALSE(open.GetTemplateForPart("muzzle")) << "names match exactly";
    EXPECT_FALSE(open.GetTemplateForPart("Scope"));
}

// No reload time reads as the largest float wherever it is read; the difference reads damage through its override
// and is silenced when either set is.
TEST_F(Weapons, ASetsDifferenceAndComparisonReadItsNumbersAsTheAccessorsDo) {
    constexpr float Largest = std::numeric_limits<float>::max();
    Params base;
    ReadJson(JsonValue::Parse(R"({"_damage": 100, "_range": 50, "_stability": 5, "_maxZoom": 8, "_clipSize": 5,
                                  "_damageMultiplier": 2, "_fireRate": 1})"),
             base);
    EXPECT_EQ(base.ReloadTime(), Largest);
    EXPECT_EQ(base.GetParamValue(Param::ReloadTime), Largest);
    // The part templates' value is the list itself, which is no number.
    PartTemplate muzzle;
    muzzle.SetName("Muzzle");
    muzzle.SetTemplateName("weapon-muzzle");
    Params withParts;
    withParts.SetPartTemplates({muzzle});
    const std::optional<ParamValue> parts = withParts.GetParamValue(Param::PartTemplates);
    ASSERT_TRUE(parts && parts->PartTemplates());
    EXPECT_EQ(*parts->PartTemplates(), std::vector<PartTemplate>{muzzle});
    // Asking a list for a number throws instead of giving 0. The outer cast to void just discards
    // the unused result.
    EXPECT_THROW(static_cast<void>(static_cast<float>(*parts)), InvalidOperationError);
    // A value that names no parameter gives an empty optional and does not throw.
    EXPECT_FALSE(base.GetParamValue(static_cast<Param>(15)));

    Params other = base;
    other.SetReloadTime(2);
    other.SetSilenced(true);
    other.SetOverrideDamage(300);
    other.SetFireRate(3);
    // The difference is the argument less the object: fire rate 3 - 1 = 2, and damage 300 - 100 =
    // 200, as the override stands in for the copied 100. The missing reload time counts as the
    // largest float, so its difference is hugely negative.
    const Params difference = base.DifferenceTo(other);
    EXPECT_EQ(difference.ReloadTime(), 2 - Largest);
    EXPECT_EQ(difference.Damage(), 200);
    EXPECT_EQ(difference.FireRate(), 2);
    EXPECT_EQ(difference.Range(), 0);
    EXPECT_TRUE(difference.Silenced());
    EXPECT_EQ(difference.DamageMultiplier(), 1) << "multipliers are not differenced";
    EXPECT_FALSE(difference.OverrideDamage());
    EXPECT_FALSE(base.DifferenceTo(base).Silenced());

    // Stabilities within 0.005 count as equal; fire rate and reload time play no part.
    const auto withStability = [&base](float stability) {
        Params params = base;
        params.SetStability(stability);
        return params;
    };
    // Better here means no worse in what is compared. 4.996 lies 0.004 under 5, which counts as
    // equal and passes, while 4.99 lies 0.01 under and fails.
    EXPECT_TRUE(withStability(4.996F).IsBetterThan(base));
    EXPECT_FALSE(withStability(4.99F).IsBetterThan(base));
    EXPECT_TRUE(base.IsBetterThan(withStability(4.99F)));
    Params slower = base;
    slower.SetFireRate(0.1F);
    slower.SetReloadTime(9);
    EXPECT_TRUE(slower.IsBetterThan(base));
    EXPECT_FALSE(base.IsBetterThan(other)) << "less damage than the override";
    Params shorterClip = base;
    shorterClip.SetClipSize(4);
    EXPECT_FALSE(shorterClip.IsBetterThan(base));
}

// Mods act only inside a level: in the menus the tournament's numbers are the plain upgraded ones, given without
// telling the caller of an update, as the arena's are until the materials are known.
TEST_F(Weapons, OutsideALevelEveryModeFightsWithThePlainUpgradedNumbers) {
    WeaponData& weapon = Named("Kestrel");
    // Two muzzle levels make the damage 224 instead of the base 200, so a mode that answered with
    // the base numbers would fail.
    weapon.Upgrades().SetLevel("Muzzle", 2);
    const Params plain = weapon.GetParamsByContext(app::GameMode::Default);
    EXPECT_EQ(plain.Damage(), 224);
    for (const app::GameMode mode : {app::GameMode::ZivazAru, app::GameMode::Undefined, app::GameMode::PVP}) {
        SCOPED_TRACE(EnumName(mode));
        EXPECT_EQ(weapon.GetParamsByContext(mode), plain);
    }
    // The counter is read right after the calls, so an update has to be told before the call
    // returns. The tournament's call adds nothing, and the two calls after it bring the count to
    // 2.
    int updates = 0;
    (void)weapon.GetParamsByContext(app::GameMode::ZivazAru, [&](const Params&) { ++updates; });
    EXPECT_EQ(updates, 0);
    (void)weapon.GetParamsByContext(app::GameMode::Default, [&](const Params&) { ++updates; });
    (void)weapon.GetParamsByContext(app::GameMode::PVP, [&](const Params&) { ++updates; });
    EXPECT_EQ(updates, 2);
}

TEST_F(Weapons, TheCatalogueAnswersEachCategoryInItsOrderAndLeavesSpecialOrUnavailableDezivesOut) {
    const auto make = [](const char* json) {
        const Ref<WeaponData> weapon = CreateAsset<WeaponData>();
        ReadJson(JsonValue::Parse(json), *weapon);
        return weapon;
    };
    const Ref<WeaponData> dezive = make(R"({"_uniqueId": "D1", "_category": "DeziveRifle"})");
    const Ref<WeaponData> special = make(R"({"_uniqueId": "D2", "_category": "DeziveRifle", "_isSpecial": true})");
    const Ref<WeaponData> locked =
        make(R"({"_uniqueId": "D3", "_category": "DeziveRifle", "_limitedAvailabilityKey": "NeverListed"})");
    const Ref<WeaponData> shotgun1 = make(R"({"_uniqueId": "S1", "_category": "Shotgun"})");
    const Ref<WeaponData> rifle = make(R"({"_uniqueId": "R1", "_category": "AssaultRifle"})");
    const Ref<WeaponData> shotgun2 = make(R"({"_uniqueId": "S2", "_category": "Shotgun"})");
    const Ref<WeaponData> pistol = make(R"({"_uniqueId": "P1", "_category": "Pistol"})");
    // The categories are mixed, and the shotgun stands before the locked weapon although it was
    // made after it, so the answers have to follow the order of this list.
    const WeaponRepository repository({dezive, special, shotgun1, locked, rifle, shotgun2, pistol});
    EXPECT_EQ(repository.GetAllShotguns(), (WeaponList{shotgun1, shotgun2}));
    EXPECT_EQ(repository.GetAllRifles(), (WeaponList{rifle}));
    EXPECT_EQ(repository.GetAllPistols(), (WeaponList{pistol}));
    // The plain category answer still holds the special and the locked weapon. The narrower list
    // drops D2 for its flag and D3 for a key that is not listed.
    EXPECT_EQ(repository.GetAllDezives(), (WeaponList{dezive, special, locked}));
    EXPECT_EQ(repository.GetAllAvailableNonSpecialDezives(), (WeaponList{dezive}));

    // The owned weapons' view tests ownership when a sequence is walked: one taken before a purchase shows the weapon.
    UserWeaponsRepository owned(repository);
    const WeaponSequence shotguns = owned.GetAllShotguns();
    EXPECT_EQ(shotguns, WeaponList{});
    // The sequence was taken, and was empty, before S2 became owned. An id that the catalogue
    // lacks can be added too, but it brings nothing into the walk.
    owned.Add("S2");
    owned.Add("nothing of the catalogue");
    WeaponList walked;
    for (const Ref<WeaponData>& weapon : shotguns) walked.push_back(weapon);
    EXPECT_EQ(walked, (WeaponList{shotgun2}));
    EXPECT_TRUE(owned.Contains("S2"));
    EXPECT_FALSE(owned.Contains("S1"));
    EXPECT_EQ(owned.GetAllAvailableNonSpecialDezives(), WeaponList{});
}

/// A copy of `object` in which the member at that path is `value`.
core::SaveObject With(const core::SaveObject& object, std::span<const std::string_view> path, core::SaveValue value) {
    // The result is built apart from `object`, so a caller can write `root = With(root, ...)`: the
    // old tree stays whole until the new one is complete. The path needs at least one name, since
    // its front is read unchecked.
    core::SaveObject changed = object;
    if (path.size() == 1) return changed.Set(path.front(), std::move(value));
    // Each call deals with one name and passes the rest of the path down. A member on the way that
    // is not an object is replaced by an empty one, so the names below it have somewhere to go.
    const core::SaveValue& inner = object[path.front()];
    return changed.Set(path.front(), With(inner.IsObject() ? inner.AsObject() : core::SaveObject(), path.subspan(1),
                                          std::move(value)));
}

core::SaveObject With(const core::SaveObject& object, std::initializer_list<std::string_view> path,
                      core::SaveValue value) {
    // Lets a caller write the path in braces. The span points into that list, which lives until
    // the call ends, and the path is not kept beyond it.
    return With(object, std::span(path.begin(), path.size()), std::move(value));
}

// The content of a weapon looked at within three days is kept on the device.
TEST_F(Weapons, AWeaponLookedAtUpToThreeDaysAgoCountsAsRecentlyViewed) {
    WeaponData& weapon = Named("Kestrel");
    const core::SaveDocument document = App::CreateGameSaveDocument();
    const auto viewed = [&](core::SaveValue time) {
        core::SaveObject save;
        save.Set("LongAmount", "1").Set("Amount", 1).Set("LastTimeViewed", std::move(time));
        // Each save is loaded into the same weapon, so a time left from an earlier load would show
        // if the new one were merely skipped.
        weapon.Load(save, document);
        return weapon.WasRecentlyViewed();
    };
    const auto ago = [](TimeSpan span) { return core::SaveUtils::SaveDateTime(core::TrustedClock::UtcNow() - span); };
    // A second on each side of the limit leaves room for the moment that passes between making the
    // time and asking about it.
    EXPECT_TRUE(viewed(ago(TimeSpan::FromDays(3) - TimeSpan::FromSeconds(1))));
    EXPECT_FALSE(viewed(ago(TimeSpan::FromDays(3) + TimeSpan::FromSeconds(1))));
    EXPECT_FALSE(viewed("yesterday")) << "a time in neither saved form reads as never";
    // A recent time is loaded first, so that the weapon would still count as viewed, and the next
    // check fail, if the damaged time left the old one standing.
    ASSERT_TRUE(viewed(ago(TimeSpan::FromHours(1))));
    EXPECT_FALSE(viewed(core::SaveArray({2026, 12, 30, 10, 0, 0, 1000})))
        << "a damaged time reads as never, not as the time loaded before it";
}

TEST_F(Weapons, AnUnknownWeaponOrPartInTheSaveLosesNothingElse) {
    // The level and the currency set here are the known things that have to come back beside the
    // unknown ones put into the save below.
    Named("Kestrel").Upgrades().SetLevel("Muzzle", 2);
    App::User().SetSoftCurrency(777);
    core::SaveDocument document = App::CreateGameSaveDocument();
    // `root` refers to the document's own tree, so the assignments below change what Save writes.
    core::SaveObject& root = document.Root();
    const core::SaveObject bazooka = core::SaveObject().Set("LongAmount", "1").Set("Amount", 1);
    root = With(root, {"UserProfile", "Inventory", "Items", "Bazooka"}, bazooka);
    root = With(root, {"UserProfile", "Inventory", "Items", "Kestrel", "UpgradeLevels", "Bayonet"}, 3);
    root = With(root, {"UserProfile", "SelectedWeapon"}, "Bazooka");
    document.Save(App::SaveFilePath(), App::SaveGameKey());
    App::QuitApplication();

    Relaunch();
    EXPECT_TRUE(Named("Kestrel").Owned());
    EXPECT_EQ(Named("Kestrel").Upgrades().GetLevel("Muzzle"), 2);
    // Bayonet was saved at level 3, so a total of 2 shows that its level is not counted.
    EXPECT_EQ(Named("Kestrel").TotalUpgrades(), 2);
    // A selected weapon that this version does not know leaves none selected, as a save that names none.
    EXPECT_EQ(App::User().SelectedWeapon(), nullptr);
    EXPECT_EQ(App::User().SoftCurrency(), 777);
}

TEST_F(Weapons, AnUnknownWeaponOrPartFromTheServerLosesNothingElse) {
    const JsonValue answer = JsonValue::Parse(R"({
        "player": {"gold": 640, "gems": 12, "rank": 2},
        "weapons": [
            {"weaponId": "Bazooka", "isEquipped": true, "upgrades": {"Muzzle": {"level": 4}}},
            {"weaponId": "Kestrel", "upgrades": {"Bayonet": {"level": 3}, "Scope": {"level": 3}}},
            {"weaponId": "Osprey", "upgrades": {"Ammo": {"level": 1, "deliveryTimeUnix": -1}}}
        ]
    })");
    metagame::PlayerProfile profile;
    ReadJson(answer, profile);
    // The sync is put together by hand from the app's services, so that a profile read from text
    // can be applied directly.
    metagame::IMetagameCommunication& communication = App::MetagameCommunication();
    metagame::MetagamePlayer player(App::MetagamePlayerHolder());
    metagame::PlayerHandler players(communication);
    metagame::SyncScheduler scheduler(communication, App::RoutineHelper());
    metagame::LocalProfileSync sync(App::User(), App::Store(), App::GearManager(), App::ModManager(),
                                    metagame::PlayerSyncHandler(scheduler), metagame::ItemSyncHandler(scheduler),
                                    App::RoutineHelper(), player, players);
    sync.RebuildLocalProfileFromServer(profile);

    EXPECT_EQ(Named("Kestrel").Upgrades().GetLevel("Scope"), 3);
    // Scope's 3 alone makes up the total; with Bayonet's 3 it would be 6.
    EXPECT_EQ(Named("Kestrel").TotalUpgrades(), 3);
    EXPECT_EQ(Named("Osprey").Upgrades().GetLevel("Ammo"), 1);
    EXPECT_TRUE(Named("Osprey").Owned());
    // The weapon marked as equipped is the unknown one, yet a weapon is still selected. This
    // differs from loading a save, where an unknown selected weapon leaves none.
    EXPECT_NE(App::User().SelectedWeapon(), nullptr);
    EXPECT_EQ(App::User().SoftCurrency(), 640);
}

TEST_F(Weapons, OffersDescribeRangeDamageStabilityAndZoomAndNothingElse) {
    ParamDescriberFactory& factory = App::ParamDescriberFactory();
    Params params;
    params.SetRange(350);
    params.SetDamage(240);
    params.SetStability(7.56F);
    params.SetMaxZoom(2.5F);
    params.SetFireRate(3);
    // A parameter that offers do not describe gives a null pointer, even when its number is set,
    // as the fire rate is here.
    EXPECT_FALSE(factory.CreateParamDescriber(Param::FireRate, params));
    EXPECT_FALSE(factory.CreateParamDescriber(Param::ClipSize, params));

    struct Row {
        Param param;
        const char* name;
        const char* value;
    };
    // Stability is shown as a share of 10, so 7.56 becomes 75.6%. Range and damage are written
    // bare, and the zoom takes an x.
    const Row rows[] = {
        {Param::Range, "Range", "350"},
        {Param::Damage, "Damage", "240"},
        {Param::NormalizedStability, "Stability", "75.6%"},
        {Param::MaxZoom, "Zoom", "2.5x"},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<IParamDescriber> describer = factory.CreateParamDescriber(row.param, params);
        ASSERT_TRUE(describer) << EnumName(row.param);
        EXPECT_EQ(describer->Param(), row.param);
        EXPECT_EQ(describer->Name(), row.name);
        EXPECT_EQ(describer->FormattedValue(), row.value) << EnumName(row.param);
        EXPECT_FALSE(describer->TextureName().empty()) << EnumName(row.param);
    }
    // The edges of the percentage and of the zoom factor; a difference of two weapons is formatted alike.
    params.SetStability(10);
    EXPECT_EQ(factory.CreateParamDescriber(Param::NormalizedStability, params)->FormattedValue(), "100.0%");
    params.SetStability(0);
    EXPECT_EQ(factory.CreateParamDescriber(Param::NormalizedStability, params)->FormattedValue(), "0.0%");
    params.SetMaxZoom(8);
    // A whole zoom factor is written without a decimal part, while the percentages above keep
    // their one decimal even at the edges.
    EXPECT_EQ(factory.CreateParamDescriber(Param::MaxZoom, params)->FormattedValue(), "8x");
    Params better = params;
    better.SetRange(410);
    // DifferenceTo gives the argument less the object, 410 - 350 = 60, so the weaker set has to be
    // the one that is asked.
    EXPECT_EQ(factory.CreateParamDescriber(Param::Range, params.DifferenceTo(better))->FormattedValue(), "60");
}

// The materials panel writes its figures as the language writes numbers, as the arsenal beside it does.
TEST_F(Weapons, MaterialsFiguresFollowTheLanguagesNumbers) {
    Params params;
    params.SetReloadTime(2.6F);
    params.SetFireRate(0.8F);
    params.SetClipSize(4);
    // The info is made once, before a language is set, and its text still has to follow each
    // switch below, so the text cannot be fixed when the info is made. The four sets are the same,
    // so it does not matter here which of them the panel reads.
    const MaterialsParameterDisplayInfo info(params, params, params, params,
                                             WeaponParametersViewControllerFactory::localization);
    const struct {
        std::string_view language;
        const char* reload;
        const char* rate;
    } table[] = {{localization::Localization::English, "2.6 s", "0.8/s"},
                 {localization::Localization::French, "2,6 s", "0,8/s"}};
    for (const auto& row : table) {
        localization::Localization::SetLanguage(row.language);
        Game().Frames(2);
        EXPECT_EQ(info.GetDisplayValue(Param::ReloadTime), row.reload) << row.language;
        EXPECT_EQ(info.GetDisplayValue(Param::FireRate), row.rate) << row.language;
        EXPECT_EQ(info.GetDisplayValue(Param::ClipSize), "4") << row.language;
    }
}

// The progress is the same figure in every language: two digits before the point, two after, and the sign.
TEST_F(Weapons, DownloadProgressIsTextInOneFixedFormat) {
    // The text is ready over total: 1 of 20 is 5%, padded to 05.00%, and 4567 of 10000 is 45.67%.
    // The full amount takes a third digit, and a negative number on either side gives an empty
    // text.
    const struct {
        std::int64_t ready;
        std::int64_t total;
        const char* text;
    } table[] = {{1, 20, "05.00%"}, {4567, 10000, "45.67%"}, {20, 20, "100.00%"}, {-1, 20, ""}, {1, -1, ""}};
    for (std::string_view language : {localization::Localization::English, localization::Localization::French}) {
        // French writes a decimal comma in the materials panel, so running one table in both
        // languages shows that this text does not follow the language.
        localization::Localization::SetLanguage(language);
        Game().Frames(2);
        for (const auto& row : table) {
            EXPECT_EQ(WeaponDownloadStatus::FormatProgressText(row.ready, row.total), row.text)
                << language << " " << row.ready << "/" << row.total;
        }
    }
}

}  // namespace
}  // namespace karvex::weapons
