#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/resources.h"
#include "game/app/app.h"
#include "game/economy/energy/energy_free_refills.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/store.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

/// A connected veteran whose diamonds the server keeps: whatever a pack is bought through, the diamonds paid for it
/// must stay paid on both sides once the next launch's sync has taken the server's balance.
class PaidPacks : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Settle();
        ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 10));
    }

    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    void Relaunched() {
        Relaunch();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 10);
        Game().Seconds(2);
    }

    /// Runs the store's buy of the pack with diamonds and answers its result.
    std::optional<BuyResult> Buy(IBuyable& pack) {
        auto bought = std::make_shared<std::optional<BuyResult>>();
        App::Store().Buy(&pack, [bought](BuyResult result) { *bought = result; }, Currency::Hard);
        Game().RunUntil([&] { return bought->has_value(); }, 10);
        Game().Seconds(1);
        return *bought;
    }
};

TEST_F(PaidPacks, AnEnergyPackBoughtWithDiamondsStaysPaidAcrossARelaunch) {
    for (const char* path : {"packs/EnergyPack", "packs/PvpEnergyPack", "packs/ZivazAruEnergyPack"}) {
        SCOPED_TRACE(path);
        const Ref<StoreEnergyPackData> pack = Resources::Load<StoreEnergyPackData>(path);
        ASSERT_TRUE(pack);
        // An empty tank, so that the refill has something to fill.
        for (const char* energy : {"items/Energy", "items/PvpEnergy", "items/ZivazAruEnergy"}) {
            if (const auto item = Resources::Load<TimeRechargeableItemData>(energy)) item->SetAmount(0);
        }
        // Its free refills used up, so that the refill is paid for.
        for (int i = 0; i < 100 && pack->FreeRefills() && !pack->FreeRefills()->IsEmpty(); ++i)
            pack->FreeRefills()->Decrement();
        ASSERT_GT(pack->HardCurrencyCost().value_or(0), 0);
        SetGems(100);
        ASSERT_EQ(Buy(*pack), BuyResult::Succeeded);
        const int left = App::User().HardCurrency();
        EXPECT_LT(left, 100) << "the refill's price";

        Relaunched();
        EXPECT_EQ(ServerGems(), left);
        EXPECT_EQ(App::User().HardCurrency(), left);
    }
}

TEST_F(PaidPacks, AModBoxOpenedOnTheServerAndBoughtWithDiamondsStaysPaidAcrossARelaunch) {
    for (const char* path : {"mods/packs/UnitBox", "mods/packs/TreasureBox", "mods/packs/WonderPack"}) {
        SCOPED_TRACE(path);
        const Ref<mods::StoreModPackData> box = Resources::Load<mods::StoreModPackData>(path);
        ASSERT_TRUE(box);
        const int price = box->HardCurrencyCost().value_or(0);
        ASSERT_GT(price, 0);
        SetGems(1000);
        // As the store's purchase of a box runs: the server opens it and takes its price, then the price is taken
        // here.
        std::optional<bool> opened;
        box->AsyncBuyApply([&](bool success) { opened = success; });
        ASSERT_TRUE(Game().RunUntil([&] { return opened.has_value(); }, 10));
        ASSERT_EQ(opened, true);
        auto bought = std::make_shared<std::optional<BuyResult>>();
        App::Store().SimpleBuy(*box, [bought](BuyResult result) { *bought = result; }, Currency::Hard);
        ASSERT_EQ(*bought, BuyResult::Succeeded);
        EXPECT_EQ(App::User().HardCurrency(), 1000 - price);
        EXPECT_EQ(ServerGems(), 1000 - price);

        Relaunched();
        EXPECT_EQ(ServerGems(), 1000 - price);
        EXPECT_EQ(App::User().HardCurrency(), 1000 - price);
    }
}

}  // namespace
}  // namespace karvex::store
