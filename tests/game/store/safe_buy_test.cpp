#include <vector>

#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "game/app/app.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/profile/profile.h"
#include "game/store/safebuy/safe_buy_wrapper.h"
#include "store_fixture.h"

namespace karvex::store {
namespace {

/// What a squad request paid, kept until the server's answer says whether to give it back.
using SafeBuy = StoreTest;

TEST_F(SafeBuy, ARecordGivesThePriceBackOnceInTheCurrencyPaidAndOutlivesARelaunch) {
    Open(0, 10);
    SafeBuyRecord record("CreateSquad");
    record.Write(50, CurrencyType::HardCurrency);
    EXPECT_EQ(Preferences::GetString("CreateSquad_Key"), "50");
    EXPECT_EQ(Preferences::GetInt("CreateSquad_CurrencyType_Key"), 1);

    Reopen();
    ASSERT_TRUE(record.PendingPurchaseResult());
    record.MarkPurchaseResultIfPending(false);
    EXPECT_EQ(App::User().HardCurrency(), 60);
    EXPECT_FALSE(Preferences::HasKey("CreateSquad_Key"));
    EXPECT_FALSE(Preferences::HasKey("CreateSquad_CurrencyType_Key"));
    record.MarkPurchaseResultIfPending(false);
    EXPECT_EQ(App::User().HardCurrency(), 60);

    // Beyond the 32-bit range for coins; a success keeps the payment; a damaged record gives nothing.
    record.Write(3'000'000'000, CurrencyType::SoftCurrency);
    record.MarkPurchaseResultIfPending(false);
    EXPECT_EQ(App::User().SoftCurrency(), 3'000'000'000);
    record.Write(20, CurrencyType::PVPCurrency);
    record.MarkPurchaseResultIfPending(true);
    EXPECT_EQ(App::User().PVPCurrency(), 0);
    Preferences::SetString("CreateSquad_Key", "lots");
    record.MarkPurchaseResultIfPending(false);
    EXPECT_EQ(App::User().HardCurrency(), 60);
    EXPECT_FALSE(record.PendingPurchaseResult());
}

TEST_F(SafeBuy, ASquadsPriceIsHeldFromThePaymentUntilTheServersAnswer) {
    Open(0, 1000);
    App::ClanStoreItemsData().Init();  // as the squad screens do
    const Ref<StoreItemPackData> pack = App::ClanStoreItemsData().CreateClanItemPack();
    SafeBuyWrapper& create = Panel().GetSceneObject().AddComponent<SafeBuyWrapper>();
    // The panel's price is centred, whatever its label held before.
    Label& priceLabel = *Panel().GetTransform().Find("BuyIap/Price/Amount")->GetSceneObject().GetComponent<Label>();
    priceLabel.SetAlignment({0, 1});
    create.SetItem(pack);
    EXPECT_EQ(priceLabel.GetAlignment(), Alignment{});
    const std::int64_t price = pack->HardCurrencyCost().value_or(0);
    ASSERT_GT(price, 0);
    std::vector<BuyResult> results;
    const auto record = [&](BuyResult outcome) { results.push_back(outcome); };

    // A declined confirmation charges nothing and leaves nothing to give back.
    create.SafeBuyHardCurrency(record);
    Game().Seconds(0.5);
    Press("BuyConfirmation/Cancel");
    EXPECT_EQ(results, std::vector{BuyResult::HardCurrencyPurchaseCanceled});
    EXPECT_FALSE(create.PendingPurchaseResult());
    EXPECT_EQ(App::User().HardCurrency(), 1000);
    // Without a price in the currency asked, nothing is bought or kept.
    create.SafeBuyPvpCurrency(record);
    EXPECT_EQ(results.back(), BuyResult::FailedIap);
    EXPECT_FALSE(create.PendingPurchaseResult());

    create.SafeBuyHardCurrency(record);
    Game().Seconds(0.5);
    Press("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil([&] { return results.size() == 3; }));
    ASSERT_EQ(results.back(), BuyResult::Succeeded);
    EXPECT_EQ(App::User().HardCurrency(), 1000 - price);
    EXPECT_TRUE(create.PendingPurchaseResult());
    // The wrapper reads back what it wrote, under the pack's own keys.
    EXPECT_EQ(create.StoreItemPurchaseKey(), pack->Name() + "_Key");
    EXPECT_EQ(create.StoreItemCurrencyTypeKey(), pack->Name() + "_CurrencyType_Key");
    EXPECT_EQ(create.FullPurchasePrice(), price);
    EXPECT_EQ(create.PurchaseCurrency(), CurrencyType::HardCurrency);

    // The request was refused after a restart: the new window's wrapper still knows what to give back, once.
    Reopen();
    App::ClanStoreItemsData().Init();
    const Ref<StoreItemPackData> reloaded = App::ClanStoreItemsData().CreateClanItemPack();
    SafeBuyWrapper& again = Panel().GetSceneObject().AddComponent<SafeBuyWrapper>();
    again.SetItem(reloaded);
    ASSERT_TRUE(again.PendingPurchaseResult());
    clans::SettleSquadPayment(again, *reloaded, false);
    EXPECT_EQ(App::User().HardCurrency(), 1000);
    EXPECT_FALSE(again.PendingPurchaseResult());
    clans::SettleSquadPayment(again, *reloaded, false);
    EXPECT_EQ(App::User().HardCurrency(), 1000);
}

}  // namespace
}  // namespace karvex::store
