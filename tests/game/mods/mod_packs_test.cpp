#include "backend/backend.h"
#include "backend/world.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/weapons/model/weapon_data.h"
#include "mods_fixture.h"

namespace karvex::mods {
namespace {

/// A player with gear, and with it the mod boxes, against the stand-in that opens them.
class ModPacks : public ModsMenusTest {
protected:
    // A fatal failure here keeps the test body from running, so no box is tried for a player whose
    // gear is not shown.
    void SetUp() override {
        ModsMenusTest::SetUp();
        ASSERT_TRUE(App::GearManager().ShouldShow());
    }
    // Changes the server's count alone and leaves the device's as it is, so a refused payment is
    // the server's decision. It takes the first player of the world, so there must be one.
    void SetServerGems(int gems) {
        Game().Server().WithWorld([gems](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }
    /// Opens the box on the server; answers what its callback said, or nothing when it was not called.
    std::optional<bool> Open(StoreModPackData& box) {
        // Keeps three outcomes apart: true, false, and empty when the limit of 10 passes without a
        // call. Comparing the result with true therefore fails on a missing callback as well as on
        // a refusal.
        std::optional<bool> answer;
        box.AsyncBuyApply([&](bool success) { answer = success; });
        Game().RunUntil([&] { return answer.has_value(); }, 10);
        return answer;
    }
};

TEST_F(ModPacks, ABoxIsOpenedOnTheServerByItsKindAndAFailedOpeningGivesAndRaisesNothing) {
    // This sum has to pay for both boxes, since nothing tops it up between the rounds.
    SetServerGems(1000);
    struct Box {
        const char* path;
        const char* kind;
    };
    for (const Box& row : {Box{"mods/packs/UnitBox", "unit"}, Box{"mods/packs/TreasureBox", "treasure"}}) {
        SCOPED_TRACE(row.path);
        const Ref<StoreModPackData> box = Resources::Load<StoreModPackData>(row.path);
        ASSERT_TRUE(box);
        int raised = 0;
        box->BoughtModPack.Subscribe([&](StoreModPackData&) { ++raised; });
        // Without this the second round would also count the first box's request and find 2
        // instead of 1.
        Game().Server().ForgetRequests();
        EXPECT_EQ(Open(*box), true);
        const std::vector<backend::Request> asked = Game().Server().Requests("purchaseModPack");
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked.front().body["packType"].AsString(), row.kind);
        EXPECT_EQ(raised, 1);
        // An opening may give the weapon instead of mods, so either result passes, but mods must
        // come in the box's full amount.
        EXPECT_TRUE(box->GotWeapon() || static_cast<int>(box->AwardedMods().size()) == box->Amount());
        // The handler refers to this round's local counter, so it has to go before the counter
        // does; a box loaded by path may outlive the round.
        box->BoughtModPack.Clear();
    }

    // The server refuses a box the player cannot pay for: the last opening's results are gone, and nothing is told.
    const Ref<StoreModPackData> box = Resources::Load<StoreModPackData>("mods/packs/TreasureBox");
    SetServerGems(0);
    int raised = 0;
    box->BoughtModPack.Subscribe([&](StoreModPackData&) { ++raised; });
    EXPECT_EQ(Open(*box), false);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(box->GotWeapon());
    EXPECT_TRUE(box->AwardedMods().empty());
    box->BoughtModPack.Clear();
}

TEST_F(ModPacks, ABoxIsForSaleWithoutAWeaponOrWithItsWeaponOwnedAndAModOpeningLeavesTheWeaponOut) {
    const Ref<StoreModPackData> box = CreateAsset<StoreModPackData>();
    EXPECT_TRUE(box->CanBuyApply(1)) << "no items";
    ASSERT_TRUE(ReadJsonText(R"({"_items": [{"_item": "gear/FieldCap", "_amount": 1},
        {"_item": "weapons/Condor", "_amount": 1}]})",
                             *box));
    const Ref<weapons::WeaponData> weapon = Resources::Load<weapons::WeaponData>("weapons/Condor");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(box->GatchaWeapon(), nullptr) << "only the first entry counts";
    weapon->SetLongAmount(1);
    EXPECT_TRUE(box->CanBuyApply(1)) << "the weapon is owned";
    weapon->SetLongAmount(0);
    // Compared with the weapon's own answer rather than a fixed value, so the check holds whether
    // or not the Condor can be bought.
    EXPECT_EQ(box->CanBuyApply(1), weapon->CanBuyApply(1)) << "the weapon's own availability";

    // The two setters put the box in the state an opening would leave, with no server involved.
    box->SetAwardedMods({ModItem::Create(App::ModManager().GetModFromId("mod_morebullets"), 2, 0, 1, -1)});
    box->SetGotWeapon(false);
    std::vector<std::string> items;
    for (const store::PackItem& item : box->AwardedItems()) items.push_back(item.Item()->Name());
    EXPECT_EQ(items, std::vector<std::string>({Resources::Load<gear::GearData>("gear/FieldCap")->Name()}));
    box->SetGotWeapon(true);
    EXPECT_EQ(box->AwardedItems().size(), 2U);

    // A box that gave its weapon applies the rest of its contents; the weapon came with the server's answer, and a
    // second copy would count twice a weapon that is owned once.
    const Ref<gear::GearData> cap = Resources::Load<gear::GearData>("gear/FieldCap");
    const std::int64_t caps = cap->LongAmount();
    // Stands for the copy granted by the server. GotWeapon is still true from above, so BuyApply
    // raises the cap by one and must leave the weapon at 1.
    weapon->SetLongAmount(1);
    box->BuyApply(1);
    EXPECT_EQ(cap->LongAmount(), caps + 1);
    EXPECT_EQ(weapon->LongAmount(), 1);
    box->SetGotWeapon(false);
    box->BuyApply(1);
    EXPECT_EQ(cap->LongAmount(), caps + 1) << "a mod opening applies nothing";
}

TEST_F(ModPacks, AModAndGearBoxWithItsWeaponAndGearOwnedGivesModsAtLevelsInItsRange) {
    const Ref<StoreModGearPackData> box = CreateAsset<StoreModGearPackData>();
    ASSERT_TRUE(ReadJsonText(R"({"_percentWeaponDropChance": 100, "_percentGearDropChance": 100, "_modAmount": 3,
        "_minModLevel": 1, "_maxModLevel": 20, "_gearList": ["gear/FieldCap"],
        "_modList": ["mods/catalogue/MoreBullets", "mods/catalogue/IncreaseZoom", "mods/catalogue/SlowMotion",
                     "mods/catalogue/BodyBlow"],
        "_items": [{"_item": "weapons/Harrier", "_amount": 1}]})",
                             *box));
    // The Harrier is the first entry, so GatchaWeapon finds it. Both drop chances are 100, so it
    // is ownership, not luck, that rules out the weapon and the cap.
    box->GatchaWeapon()->SetLongAmount(1);
    Resources::Load<gear::GearData>("gear/FieldCap")->SetLongAmount(1);
    // One opening checks only 3 mods; 20 openings check 60, which gives a level outside 1 to 20
    // more chances to show.
    for (int opening = 0; opening < 20; ++opening) {
        box->BuyApply(1);
        ASSERT_FALSE(box->GotWeapon());
        ASSERT_FALSE(box->GotGear());
        ASSERT_EQ(box->AwardedMods().size(), 3U);
        for (const ModItemPtr& mod : box->AwardedMods()) {
            EXPECT_GE(mod->CurrentLevel(), 1);
            EXPECT_LE(mod->CurrentLevel(), 20);
        }
    }
}

}  // namespace
}  // namespace karvex::mods
