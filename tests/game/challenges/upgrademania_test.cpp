/*
 * Checks timed discounts, called manias, from the config lookups through the flags the service
 * puts on weapons and gear to the badges in the menus. Most tests install a config through the
 * default factory's Override, call OnBackendRemoteConfigChange so that the service rebuilds its
 * flags, and only then read a weapon or open a screen. The override is shared state reached
 * through a static call, so the fixture clears it after each test. Dates are set around the
 * trusted clock, and some tests run the game until a start or an end has passed. The last two
 * tests use no app and work on plain config values.
 */
#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/upgrademania/upgrademania_config.h"
#include "game/challenges/upgrademania/upgrademania_indicator.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

using offers::AcquisitionDiscount;

// Reads the clock afresh at each call, so a test whose dates must agree takes one reading and
// reuses it.
DateTime Now() {
    return core::TrustedClock::UtcNow();
}

// The discount is set even when all its amounts are zero, so such a rule holds a discount that is
// present but worth nothing, rather than none. Upgrade discounts and requirement changes are left
// for the caller to add.
ManiaConfig Rule(std::vector<std::string> ids, float gold, float gems = 0, float tokens = 0) {
    ManiaConfig rule;
    rule.ids = std::move(ids);
    AcquisitionDiscount discount;
    discount.gold = gold;
    discount.gems = gems;
    discount.tokens = tokens;
    rule.acquisitionDiscount = discount;
    return rule;
}

class Upgrademania : public menus::MenusTest {
protected:
    void TearDown() override { UpgrademaniaConfig::DefaultFactory().Override.reset(); }

    static UpgrademaniaService& Service() { return App::ServicesProvider().GetUpgrademaniaService(); }
    // Asks the current user, so a test that relaunches has to look its weapon up again instead of
    // keeping the earlier Ref.
    static Ref<weapons::WeaponData> Weapon(std::string_view id) { return App::User().GetGearFromId(id); }

    // Replaces the whole config but tells the service nothing: lookups on
    // UpgrademaniaConfig::Get() see the new manias at once, while the flags on weapons and gear
    // wait for a rebuild. RevertGoldWeaponPurchases keeps its default here, so tests that need it
    // build their config by hand.
    static void Use(std::vector<Mania> manias, bool enabled = true) {
        UpgrademaniaConfig config;
        config.Enabled = enabled;
        config.Manias = std::move(manias);
        UpgrademaniaConfig::DefaultFactory().Override = config;
    }
};

// Asks the config directly, with no rebuild by the service, so the lookup alone is tested. One
// optional serves all the questions, which also shows that a failed lookup empties it: it still
// holds the Osprey's discount when the Condor is asked for.
TEST_F(Upgrademania, RulesMergeFieldByFieldWithinAManiaAndTheLastRunningManiaWinsWhole) {
    CreateApp();
    // One reading serves all the dates below, so the edge case at the end can be compared with the
    // exact instant.
    const DateTime now = Now();
    std::optional<AcquisitionDiscount> found;

    // Within one mania: the last positive value of each field; nothing from a rule of none.
    Use({ManiaBuilder::Create()
             .WithId("spring")
             .Enabled()
             .WithRunningDates(now)
             .WithConfig(Rule({"Osprey"}, 0.2F, 0.1F))
             .WithConfig(Rule({"Osprey"}, 0.5F, 0))
             .WithConfig(Rule({"Osprey"}, -1))
             .WithConfig(Rule({"Condor"}, 0))
             .Build()});
    const UpgrademaniaConfig& config = UpgrademaniaConfig::Get();
    ASSERT_TRUE(config.GetAcquisitionDiscountForWeapon("Osprey", found));
    // Gold goes 0.2, then 0.5, and the -1 of the third rule is passed over, which leaves 0.5.
    EXPECT_FLOAT_EQ(found->gold, 0.5F);
    // Gems start at 0.1, and the zeros of the two later rules do not overwrite them.
    EXPECT_FLOAT_EQ(found->gems, 0.1F);
    // The rules were built without an id or a source, so both are filled in by the lookup.
    EXPECT_EQ(found->id, "spring");
    EXPECT_EQ(found->source, store::DiscountSource::Upgrademania);
    EXPECT_FALSE(config.GetAcquisitionDiscountForWeapon("Condor", found)) << "a rule of zeros gives nothing";
    EXPECT_FALSE(found.has_value());
    // A record delivered again with the same content still counts as a change.
    const UpgrademaniaConfig copy = config;
    EXPECT_TRUE(copy.IsDifferent(&config));
    // Having no earlier record to compare with counts as a change; a record compared with itself
    // does not.
    EXPECT_TRUE(config.IsDifferent(nullptr));
    EXPECT_FALSE(config.IsDifferent(&config));

    // Across manias the later whole, however small; an idle or switched-off mania gives nothing.
    ManiaConfig all;
    all.allWeapons = true;
    // Borrows only the discount of a rule built for the purpose; the ids stay unset, as allWeapons
    // does the matching.
    all.acquisitionDiscount = Rule({}, 0.1F).acquisitionDiscount;
    // Two of the five manias run, and the later gives 0.1 although the earlier offers 0.6. The
    // three that must not count stand after both and offer 0.9, so if one of them were let in, it
    // would win and show at once.
    Use({ManiaBuilder::Create()
             .WithId("big")
             .Enabled()
             .WithRunningDates(now)
             .WithConfig(Rule({"Osprey"}, 0.6F))
             .Build(),
         ManiaBuilder::Create().WithId("small").Enabled().WithRunningDates(now).WithConfig(all).Build(),
         ManiaBuilder::Create().WithId("off").WithRunningDates(now).WithConfig(Rule({"Osprey"}, 0.9F)).Build(),
         ManiaBuilder::Create()
             .WithId("soon")
             .Enabled()
             .WithUpcomingDates(now)
             .WithConfig(Rule({"Osprey"}, 0.9F))
             .Build(),
         ManiaBuilder::Create()
             .WithId("gone")
             .Enabled()
             .WithExpiredDates(now)
             .WithConfig(Rule({"Osprey"}, 0.9F))
             .Build()});
    ASSERT_TRUE(UpgrademaniaConfig::Get().GetAcquisitionDiscountForWeapon("Osprey", found));
    EXPECT_EQ(found->id, "small");
    EXPECT_FLOAT_EQ(found->gold, 0.1F);
    EXPECT_FALSE(UpgrademaniaConfig::Get().GetAcquisitionDiscountForGear("CombatHelmet", found))
        << "every weapon is no gear item";

    // Both ends of the dates belong to the mania.
    Mania edge = ManiaBuilder::Create().Enabled().Build();
    // With start and end at the same instant, a mania that runs at that instant proves both bounds
    // inclusive in one check. One second later it is already expired.
    edge.startDate = now;
    edge.endDate = now;
    EXPECT_TRUE(edge.IsRunning(now));
    EXPECT_FALSE(edge.IsRunning(now.AddSeconds(1)));
    EXPECT_TRUE(edge.IsExpired(now.AddSeconds(1)));
}

TEST_F(Upgrademania, AStartingManiaLightsTheBadgesWithinASecondAndItsEndPutsThemOut) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    const DateTime now = Now();
    Mania mania =
        ManiaBuilder::Create().WithId("flash").Enabled().WithConfig(Rule({"Harrier"}, 0.4F, 0.4F, 0.4F)).Build();
    // The three seconds have to outlast the opening of the hub, or the badge would be lit before
    // the first check. The five seconds after that leave room to look at it lit.
    mania.startDate = now.AddSeconds(3);
    mania.endDate = now.AddSeconds(8);
    Use({mania});
    // The service is told of the config once, here. The lighting and the dropping further down
    // have to come from its own checks as the game runs.
    Service().OnBackendRemoteConfigChange();
    Open(menus::MenusScreen::Hub);
    const Ref<SceneObject> host = Game().Find("GoArsenal/Mania");
    ASSERT_TRUE(host);
    // Looks the widget up again at each question instead of holding on to one found before the
    // mania started.
    const auto badge = [&] { return host->GetComponentInChildren<UpgrademaniaIndicatorWidget>(); };
    ASSERT_TRUE(badge());
    EXPECT_TRUE(badge()->IsShowingNoIndicators());
    EXPECT_FALSE(Weapon("Harrier")->HasManiaDiscountOnAcquisition());

    ASSERT_TRUE(Game().RunUntil([&] { return Now() >= mania.startDate; }, 10));
    // The flags may lag the start by up to a second, so the wait is a little longer than that.
    Game().Seconds(1.2F);
    EXPECT_TRUE(Weapon("Harrier")->HasManiaDiscountOnAcquisition());
    EXPECT_TRUE(Service().HasManiaDiscountOnAnyWeapon().Get());
    EXPECT_TRUE(badge()->IsShowingOnlyDiscountIndicator());
    // Pictures are taken only when the variable names a folder for them; no check depends on it.
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/mania_hub.png");

    // Strictly later than the end, because the end instant itself still belongs to the mania.
    ASSERT_TRUE(Game().RunUntil([&] { return Now() > mania.endDate; }, 10));
    Game().Seconds(1.2F);
    // The list is emptied, not unset, so the optional can still be dereferenced here.
    EXPECT_TRUE(UpgrademaniaConfig::Get().Manias->empty()) << "an ended mania is dropped";
    EXPECT_FALSE(Weapon("Harrier")->HasManiaDiscountOnAcquisition());
    EXPECT_TRUE(badge()->IsShowingNoIndicators());
}

// Each part's tile on the upgrade screen carries the discount of that part of the weapon shown: a rush on every
// weapon's upgrades tags the parts still to upgrade and leaves those at their last level bare.
TEST_F(Upgrademania, TheUpgradeScreensPartTilesShowTheirOwnPartsDiscount) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    ManiaConfig weapons;
    weapons.allWeapons = true;
    offers::UpgradeDiscount gold;
    gold.gold = 0.3F;
    weapons.upgradeDiscount = gold;
    Mania mania = ManiaBuilder::Create().WithId("upgrade-rush").Enabled().WithConfig(weapons).Build();
    // Begun a minute ago and ending in an hour, so neither a start nor an expiry falls in the
    // middle of the test.
    mania.startDate = Now().AddSeconds(-60);
    mania.endDate = Now().AddSeconds(3600);
    Use({mania});
    Service().OnBackendRemoteConfigChange();
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    ASSERT_TRUE(weapon->GetPartUpgrade("Scope"));
    weapon->Upgrades().SetLevel("Scope", weapon->GetPartUpgrade("Scope")->LevelCount());
    // The flags were worked out while the scope was still at its old level, so raising it calls
    // for another rebuild before the screen opens.
    Service().OnBackendRemoteConfigChange();
    Open(menus::MenusScreen::Upgrades);
    Game().Seconds(1);

    int tagged = 0;
    for (const std::string part : {"Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip", "Silencer"}) {
        const Ref<SceneObject> host = Game().Find("Parts/" + part + "/Mania");
        // A part this weapon does not have is skipped before its tile is required, so a missing
        // tile fails the test only for a part the weapon has.
        if (!weapon->GetPartUpgrade(part)) continue;
        ASSERT_TRUE(host) << part;
        const Ref<UpgrademaniaIndicatorCanvas> badge = host->GetComponent<UpgrademaniaIndicatorCanvas>();
        ASSERT_TRUE(badge) << part;
        // The enum is parsed from the same string as the tile's path and dereferenced unchecked,
        // so the names in the list must be spelled exactly as the WeaponPart values.
        const bool discounted = weapon->HasManiaDiscountOnUpgradeForPart(*TryParseEnum<weapons::WeaponPart>(part));
        EXPECT_EQ(badge->IsShowingOnlyDiscountIndicator(), discounted) << part;
        tagged += discounted ? 1 : 0;
    }
    // The loop would also pass with each tile bare and each flag off, so at least one part has to
    // be discounted.
    EXPECT_GE(tagged, 1);
    EXPECT_TRUE(Game().Find("Parts/Scope/Mania")->GetComponent<UpgrademaniaIndicatorCanvas>()->IsShowingNoIndicators())
        << "a part at its last level has nothing to discount";
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/mania_parts.png");
}

// Each slot of the gear store carries its slot's own pair of flags: a rush on every gear upgrade lights the tag of
// the slots whose items have an upgrade track to discount, and nothing on the slots without flags.
TEST_F(Upgrademania, TheGearStoresSlotsShowTheirOwnSlotsDiscount) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    ManiaConfig gears;
    gears.allGears = true;
    offers::UpgradeDiscount tokens;
    tokens.tokens = 0.2F;
    gears.upgradeDiscount = tokens;
    Mania mania = ManiaBuilder::Create().WithId("gear-rush").Enabled().WithConfig(gears).Build();
    mania.startDate = Now().AddSeconds(-60);
    mania.endDate = Now().AddSeconds(3600);
    Use({mania});
    Service().OnBackendRemoteConfigChange();
    App::GearManager().SetCurrentTutorialStep(gear::GearTutorialSteps::finished);
    Open(menus::MenusScreen::GearStoreMain);

    UpgrademaniaService& service = Service();
    // Keeps the addresses of the service's cached flags, not their values, so each flag is read
    // when its slot is checked.
    const std::vector<std::pair<std::string, CachedValue<bool>*>> slots{
        {"HeadTop", &service.HasManiaDiscountOnAnyHeadTopGear()},
        {"Eyes", &service.HasManiaDiscountOnAnyEyesGear()},
        {"Face", &service.HasManiaDiscountOnAnyFaceGear()},
        {"Jaw", &service.HasManiaDiscountOnAnyJawGear()},
        {"BodyArmor", &service.HasManiaDiscountOnAnyBodyArmorGear()},
        {"Torso", &service.HasManiaDiscountOnAnyTorsoGear()},
        {"Hands", &service.HasManiaDiscountOnAnyHandsGear()},
        {"Legs", &service.HasManiaDiscountOnAnyLegsGear()},
        {"Shoes", &service.HasManiaDiscountOnAnyShoesGear()}};
    int lit = 0;
    for (const auto& [slot, flag] : slots) {
        const Ref<SceneObject> host = Game().Find("Slots/Content/" + slot + "/Mania");
        ASSERT_TRUE(host) << slot;
        const Ref<UpgrademaniaIndicatorCanvas> badge = host->GetComponent<UpgrademaniaIndicatorCanvas>();
        ASSERT_TRUE(badge) << slot;
        EXPECT_EQ(badge->IsShowingOnlyDiscountIndicator(), flag->Get()) << slot;
        // The rule carries an upgrade discount and no requirement change, so the discount icon has
        // to stand alone on a lit slot.
        EXPECT_FALSE(service.HasManiaRequirementChangeOnAnyGear().Get());
        lit += flag->Get() ? 1 : 0;
    }
    EXPECT_GE(lit, 4) << "the helmets, goggles, armour and jackets have upgrade tracks";
    // Nine slots are listed, so together the two bounds accept four to eight lit ones: some must
    // be lit and at least one must stay dark.
    EXPECT_LT(lit, 9) << "the faces have none";
    EXPECT_FALSE(Game().Find("Slots/Content/HairStyle/Mania")) << "the hair has no flags";
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/mania_gear.png");

    // Within the slot, each item's card carries its own item's discount.
    Game().Seconds(1);
    Game().Tap("Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    int discounted = 0;
    int cards = 0;
    for (const Ref<gear::GearItemUi>& card : FindObjectOfType<gear::GearStoreEquipScreen>(true)->Cards()) {
        const Ref<Transform> host = card->GetTransform().Find("Art/Mania");
        ASSERT_TRUE(host);
        const Ref<UpgrademaniaIndicatorCanvas> badge = host->GetComponent<UpgrademaniaIndicatorCanvas>();
        ASSERT_TRUE(badge);
        // Compares the badge with the item on the same card, so a badge fed by the slot's flag
        // would fail on the bare items.
        EXPECT_EQ(badge->IsShowingOnlyDiscountIndicator(), card->Data()->HasManiaDiscount())
            << card->Data()->UniqueId();
        discounted += card->Data()->HasManiaDiscount() ? 1 : 0;
        ++cards;
    }
    // Two cards are the fewest that can show both a discounted item and a bare one, which the next
    // two checks ask for.
    EXPECT_GE(cards, 2);
    EXPECT_GE(discounted, 1) << "the helmets have upgrade tracks";
    EXPECT_LT(discounted, cards) << "bare heads have none";
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/mania_gear_items.png");
}

TEST_F(Upgrademania, AnOwnedWeaponTakesOnlyUpgradeDiscountsAndAFailedGoldPurchaseIsTakenBack) {
    Boot(Veteran);
    // A weapon sale may run on it too; the mania's discount wins only by taking off in as many currencies.
    ManiaConfig rule = Rule({"Harrier", "Kestrel"}, 0.4F, 0.4F, 0.4F);
    offers::UpgradeDiscount upgrade;
    upgrade.gold = 0.25F;
    rule.upgradeDiscount = upgrade;
    rule.acquisitionRequirementChange = ManiaAcquisitionChange{.premium = true};
    UpgrademaniaConfig config;
    config.Enabled = true;
    // Taking back refused purchases has its own switch, separate from Enabled.
    config.RevertGoldWeaponPurchases = true;
    config.Manias = std::vector<Mania>{
        ManiaBuilder::Create().WithId("m").Enabled().WithRunningDates(Now()).WithConfig(rule).Build()};
    UpgrademaniaConfig::DefaultFactory().Override = config;
    Service().OnBackendRemoteConfigChange();

    // One rule names both weapons, so the differences below come from ownership alone: the veteran
    // has the Kestrel and not the Harrier.
    const Ref<weapons::WeaponData> owned = Weapon("Kestrel");
    ASSERT_TRUE(owned->Owned());
    EXPECT_FALSE(owned->HasManiaDiscountOnAcquisition());
    EXPECT_TRUE(owned->HasManiaDiscountOnUpgrade());
    EXPECT_FALSE(owned->HasManiaRequirementChange()) << "an owned weapon needs no change of requirement";
    const Ref<weapons::WeaponData> harrier = Weapon("Harrier");
    EXPECT_TRUE(harrier->HasManiaDiscountOnAcquisition());
    EXPECT_FLOAT_EQ(harrier->SoftCurrencyCostDiscount(), 0.4F);
    EXPECT_TRUE(harrier->HasManiaRequirementChange());
    // The change was written without an id; the one read here is that of the mania it came from.
    EXPECT_EQ(harrier->AcquisitionRequirementChangerId(), "m");

    int changes = 0;
    Service().UpgrademaniaChanged.Subscribe([&changes] { ++changes; });
    // Sets up the state just after a purchase made on the device: the weapon is in hand and 100
    // gold is left once 900 has been paid.
    harrier->SetAmount(1);
    App::User().SetSoftCurrency(100);
    Service().OnWeaponBoughtSync(false, *harrier, 900);
    EXPECT_EQ(harrier->Amount(), 0) << "the server refused the soft-currency purchase";
    // 100 left plus the 900 passed in as paid makes 1000.
    EXPECT_EQ(App::User().SoftCurrency(), 1000) << "and the gold paid comes back";
    EXPECT_EQ(changes, 1);
    Service().OnWeaponBoughtSync(true, *harrier);
    // The weapon's amount is already 0, so this second failure must not pay again; a refund that
    // ignored the amount would bring the gold to 1900.
    Service().OnWeaponBoughtSync(false, *harrier, 900);
    EXPECT_EQ(harrier->Amount(), 0) << "nothing is left to take back";
    EXPECT_EQ(App::User().SoftCurrency(), 1000);
    EXPECT_EQ(changes, 1);

    // Switched off, the rebuild only clears.
    UpgrademaniaConfig off = config;
    // The mania stays in the list with running dates, so the switch is the one thing that can turn
    // its discounts off. The weapon objects fetched earlier are asked again, so the rebuild must
    // clear the flags on them.
    off.Enabled = false;
    UpgrademaniaConfig::DefaultFactory().Override = off;
    Service().OnBackendRemoteConfigChange();
    EXPECT_FALSE(harrier->HasManiaDiscount());
    EXPECT_FALSE(owned->HasManiaDiscountOnUpgrade());
    EXPECT_FALSE(Service().HasManiaDiscountOnAnyWeapon().Get());
}

// A badge over one weapon lights both icons, the crown first, for a discount that comes with a changed requirement,
// and answers for its own kind of change only; the badge of the equipped weapon follows a change of weapon at once,
// with no word from the service.
TEST_F(Upgrademania, ABadgeShowsWhatItsKindAsksOfItsWeaponAndTheEquippedOneFollowsTheChoice) {
    Boot(Veteran);
    ManiaConfig rule = Rule({"Harrier", "Kestrel"}, 0.4F);
    offers::UpgradeDiscount upgrade;
    upgrade.gold = 0.25F;
    rule.upgradeDiscount = upgrade;
    rule.acquisitionRequirementChange = ManiaAcquisitionChange{.premium = true};
    Use({ManiaBuilder::Create().WithId("m").Enabled().WithRunningDates(Now()).WithConfig(rule).Build()});
    Service().OnBackendRemoteConfigChange();
    const Ref<weapons::WeaponData> harrier = Weapon("Harrier");
    const Ref<weapons::WeaponData> kestrel = Weapon("Kestrel");
    ASSERT_FALSE(harrier->Owned());
    ASSERT_TRUE(kestrel->Owned());
    // A rifle of the player's that no rule names.
    const Ref<weapons::WeaponData> plain = Weapon("Osprey");
    plain->SetAmount(1);
    ASSERT_FALSE(plain->HasManiaDiscount());

    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    SceneObject& holder = SceneObject::Create("Badges", root->GetTransform());
    // The holder stays inactive while the badges get their types and the plain weapon is selected,
    // so both are set up before they first become active. Their views are asked for only after
    // that.
    holder.SetActive(false);
    auto& specific =
        SceneObject::Create("Specific", holder.GetTransform()).AddComponent<LazyUpgrademaniaIndicatorWidget>();
    auto& equipped =
        SceneObject::Create("Equipped", holder.GetTransform()).AddComponent<LazyUpgrademaniaIndicatorWidget>();
    specific.SetType(UpgrademaniaIndicatorType::SpecificWeapon);
    equipped.SetType(UpgrademaniaIndicatorType::EquippedWeapon);
    App::User().SetSelectedWeapon(plain);
    holder.SetActive(true);
    ASSERT_TRUE(specific.View());
    ASSERT_TRUE(equipped.View());
    const Ref<UpgrademaniaIndicatorWidget> badge = specific.View();
    EXPECT_TRUE(badge->IsShowingNoIndicators()) << "no weapon set yet";

    // The unowned Harrier has an acquisition discount with a changed requirement, hence both
    // icons; its upgrade kind leaves the requirement out. The owned Kestrel has nothing left to
    // acquire, so its general kind shows the upgrade discount alone and its acquisition kind shows
    // nothing.
    const struct {
        UpgrademaniaIndicatorType type;
        Ref<weapons::WeaponData> weapon;
        const char* shows;
    } cases[] = {
        {UpgrademaniaIndicatorType::SpecificWeapon, harrier, "both"},
        {UpgrademaniaIndicatorType::SpecificWeaponAcquisition, harrier, "both"},
        {UpgrademaniaIndicatorType::SpecificWeaponUpgrade, harrier, "discount"},
        {UpgrademaniaIndicatorType::SpecificWeapon, kestrel, "discount"},
        {UpgrademaniaIndicatorType::SpecificWeaponAcquisition, kestrel, "none"},
        {UpgrademaniaIndicatorType::SpecificWeaponUpgrade, kestrel, "discount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weapon->UniqueId()) + " " + std::string(EnumName(c.type)));
        // One badge goes through all the rows, so icons left over from the row before would fail
        // the next one.
        badge->SetType(c.type);
        badge->SetWeapon(c.weapon);
        // All three questions are put for each row, so exactly one of them has to be true.
        EXPECT_EQ(badge->IsShowingAllIndicators(), std::string_view(c.shows) == "both");
        EXPECT_EQ(badge->IsShowingOnlyDiscountIndicator(), std::string_view(c.shows) == "discount");
        EXPECT_EQ(badge->IsShowingNoIndicators(), std::string_view(c.shows) == "none");
    }

    EXPECT_TRUE(equipped.View()->IsShowingNoIndicators());
    // No frame is run between the choice and the question, so waiting for the next update would be
    // too late for the badge.
    App::User().SetSelectedWeapon(kestrel);
    EXPECT_TRUE(equipped.View()->IsShowingOnlyDiscountIndicator()) << "the upgrade discount of the weapon taken up";
    App::User().SetSelectedWeapon(plain);
    EXPECT_TRUE(equipped.View()->IsShowingNoIndicators());
}

// A gold purchase whose report was lost with the connection is uploaded by the next sync with its charge, so it stays;
// only one that the server refused is taken back, and then its gold comes back too. Either way nothing is paid for
// nothing, across a relaunch too.
TEST_F(Upgrademania, OnlyARefusedGoldWeaponPurchaseIsTakenBackAndThenItsGoldComesBack) {
    struct Case {
        const char* weapon;
        backend::Reply reply;
        // The expected outcome for the weapon, the gold and the server's record alike.
        bool isKept;
    };
    // Both cases run on the same player, one after the other, so each needs a weapon of its own
    // that is not yet owned.
    const std::vector<Case> cases{
        {"Hornet", backend::Reply::Disconnect(), true},
        {"Harrier", backend::Reply::Refuse("KVX-400"), false},
    };
    CreateApp();
    SkipTo(Veteran);
    Connect();
    Game().Seconds(0.5);
    // No mania is added: taking a purchase back must work without one running.
    UpgrademaniaConfig config;
    config.RevertGoldWeaponPurchases = true;
    UpgrademaniaConfig::DefaultFactory().Override = config;
    App::User().SetSoftCurrency(1'000'000);

    for (const Case& test : cases) {
        SCOPED_TRACE(test.weapon);
        const Ref<weapons::WeaponData> weapon = Weapon(test.weapon);
        ASSERT_FALSE(weapon->Owned());
        // A weapon with no soft-currency price becomes 0 and stops at the next check, instead of
        // passing as a purchase that cost nothing.
        const std::int64_t price = store::CostIn(*weapon, store::Currency::Soft).value_or(0);
        ASSERT_GT(price, 0);
        // Read anew for each case, since the purchase kept in the first one has already lowered
        // the balance.
        const std::int64_t gold = App::User().SoftCurrency();
        // The scripted reply is used up by one call, so a later upload of the same purchase does
        // not meet it again.
        Game().Server().Script("metagame.itemHandler.purchaseWeapon", test.reply.Times(1));
        bool answered = false;
        // The result is ignored, because the case is judged by what the player and the server hold
        // afterwards; the callback only shows that the purchase has been answered.
        App::Store().Buy(weapon.Get(), [&answered](store::BuyResult) { answered = true; }, store::Currency::Soft);
        ASSERT_TRUE(Game().RunUntil([&] { return answered; }));
        Game().Seconds(2);
        // After the dropped connection the purchase can reach the server only through the sync
        // that follows a new one, and the second after it gives that sync time to finish.
        Connect();
        Game().Seconds(1);

        EXPECT_EQ(weapon->Amount(), test.isKept ? 1 : 0);
        EXPECT_EQ(App::User().SoftCurrency(), test.isKept ? gold - price : gold);
        Relaunch();
        Connect();
        Game().Seconds(1);
        const Ref<weapons::WeaponData> relaunched = Weapon(test.weapon);
        EXPECT_EQ(relaunched->Amount(), test.isKept ? 1 : 0) << "after a relaunch";
        EXPECT_EQ(App::User().SoftCurrency(), test.isKept ? gold - price : gold) << "after a relaunch";
        bool isOnServer = false;
        Game().Server().WithWorld([&](backend::World& world) {
            // Takes the first player in the server's world, which is the right one as long as the
            // test's own player is the only one there.
            isOnServer = world.players.begin()->second.FindWeapon(test.weapon) != nullptr;
        });
        EXPECT_EQ(isOnServer, test.isKept);
    }
}

// The expiry check reads the clock for each mania: one that ends while the check walks the list goes with it.
TEST_F(Upgrademania, TheExpiryCheckReadsTheTimeAnewForEachMania) {
    Boot(Veteran);
    /// A second later at each reading.
    struct TickingClock : core::NaiveAppDateTime {
        DateTime start = core::DeviceUtcNow();
        mutable int reads = 0;

        TickingClock() { core::TrustedClock::Set(this); }
        // The count moves on after the reading is made: the first call gives start, the second
        // start plus one second, and so on.
        DateTime UtcNow() const override { return start.AddSeconds(reads++); }
    } clock;
    // Takes the start from the clock's field, because calling Now() would use up a reading and
    // shift the ones the check gets.
    Mania first = ManiaBuilder::Create().WithId("first").Enabled().WithRunningDates(clock.start).Build();
    first.endDate = clock.start.AddSeconds(0.5);
    Mania second = first;
    second.id = "second";
    Use({first, second});
    // The first mania is checked at start, before its end at half a second, and stays. The second
    // has the same end but is checked at one second, and goes. A single reading for the whole walk
    // would keep both.
    Service().CheckForExpiredManias();
    ASSERT_TRUE(UpgrademaniaConfig::Get().Manias);
    ASSERT_EQ(UpgrademaniaConfig::Get().Manias->size(), 1u);
    EXPECT_EQ(UpgrademaniaConfig::Get().Manias->front().id, "first");
}

TEST_F(Upgrademania, TheStandInRunsItsManiaFromAnHourAfterThePlayerWasMade) {
    Boot(Veteran);
    // No override is installed here, so the config has to arrive from the server, and the test
    // waits until its list of manias is there.
    ASSERT_TRUE(Game().RunUntil([] { return UpgrademaniaConfig::Get().Manias.has_value(); }, 20));
    const UpgrademaniaConfig& config = UpgrademaniaConfig::Get();
    EXPECT_TRUE(config.Enabled);
    ASSERT_EQ(config.Manias->size(), 1u);
    const Mania& rush = config.Manias->front();
    EXPECT_EQ(rush.id, "upgrade-rush");
    // The hour counts from the making of the player, and booting has used up some of it, so a
    // range is accepted instead of exactly sixty minutes.
    const TimeSpan ahead = rush.startDate - Now();
    EXPECT_GT(ahead.TotalMinutes(), 50) << "a new player's first hour is at list prices";
    EXPECT_LT(ahead.TotalMinutes(), 61);
    EXPECT_EQ((rush.endDate - rush.startDate).TotalHours(), 48);
    // A mania that has not started yet is in the config but sets no flags.
    EXPECT_FALSE(Service().HasManiaDiscountOnAnyWeapon().Get());
}

// The rule's requirement change is read as the store's record of a change: its two flags from the section, its mania's
// id from the lookup, whatever id the section may have written for it.
TEST(UpgrademaniaPayload, ARequirementChangeReadFromTheSectionCarriesItsFlagsAndTheIdOfItsMania) {
    UpgrademaniaConfigPayload payload;
    ASSERT_TRUE(ReadJson(JsonValue::Parse(R"({
        "enabled": true,
        "manias": [{"id": "spring", "enabled": true, "configs": [
            {"ids": ["Harrier"], "acquisitionRequirementChange": {"premium": false, "premiumPlus": true, "maniaId": "x"}},
            {"allGears": true, "acquisitionRequirementChange": {"premium": true}}
        ]}]
    })"),
                         payload));
    const UpgrademaniaConfig config = payload.Convert();
    ASSERT_TRUE(config.Manias);
    ASSERT_EQ(config.Manias->size(), 1u);
    const Mania& mania = config.Manias->front();

    EXPECT_TRUE(mania.HasAcquisitionChangeForWeapon("Harrier"));
    EXPECT_FALSE(mania.HasAcquisitionChangeForWeapon("Kestrel"));
    // The two rules set opposite flags, so an answer taken from the wrong rule would show. The
    // section writes "x" as the id here, and "spring" has to come back.
    const ManiaAcquisitionChange weapon = mania.GetAcquisitionChangeForWeapon("Harrier");
    EXPECT_FALSE(weapon.premium);
    EXPECT_TRUE(weapon.premiumPlus);
    EXPECT_EQ(weapon.maniaId, "spring");

    // The rule for all gear matches whatever id is asked, so the name does not have to belong to a
    // real item.
    EXPECT_TRUE(mania.HasAcquisitionChangeForGear("AnyHelmet"));
    const ManiaAcquisitionChange gear = mania.GetAcquisitionChangeForGear("AnyHelmet");
    EXPECT_TRUE(gear.premium);
    // The section leaves this flag out for gear, and a flag left out reads as false.
    EXPECT_FALSE(gear.premiumPlus);
    EXPECT_EQ(gear.maniaId, "spring");
}

// A rule covers the ids it holds when it is asked, also after a copy of it was given other ids: a copy answers for
// its own list, and the rule it came from for its own.
TEST(UpgrademaniaRule, ACopyOfARuleCoversItsOwnIdsOnceTheyChange) {
    ManiaConfig rule = Rule({"Harrier"}, 0.4F);
    // Asking before the copy is made matters: whatever the rule might remember from the question
    // would pass into the copy, and the checks below would then find the old ids there.
    ASSERT_TRUE(rule.IsWeaponIncluded("Harrier"));
    ManiaConfig copy = rule;
    copy.ids = std::vector<std::string>{"Kestrel"};
    EXPECT_TRUE(copy.IsWeaponIncluded("Kestrel"));
    EXPECT_FALSE(copy.IsWeaponIncluded("Harrier"));
    EXPECT_TRUE(rule.IsGearIncluded("Harrier")) << "the one list serves gear too";
    EXPECT_FALSE(rule.IsWeaponIncluded("Kestrel"));
    // Changes the list in place, without assigning a new one, so an answer remembered from the
    // earlier questions would miss the added id.
    rule.ids->push_back("Kestrel");
    EXPECT_TRUE(rule.IsWeaponIncluded("Kestrel")) << "an id added to the rule's own list";
}

}  // namespace
}  // namespace karvex::challenges
