#include "engine/device/preferences.h"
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
    clans::ClanSafeBuy create(App::ClanStoreItemsData().CreateClanItemPack(), Currency::Hard);
    const std::int64_t price = create.Price();
    ASSERT_GT(price, 0);
    std::optional<BuyResult> result;
    create.Buy([&](BuyResult outcome) { result = outcome; });
    ASSERT_TRUE(Game().RunUntil([&] { return result.has_value(); }));
    ASSERT_EQ(*result, BuyResult::Succeeded);
    EXPECT_EQ(App::User().HardCurrency(), 1000 - price);
    EXPECT_EQ(create.Reserved(), price);

    // The request was refused after a restart: the new window's purchase still knows what to give back.
    Reopen();
    clans::ClanSafeBuy again(App::ClanStoreItemsData().CreateClanItemPack(), Currency::Hard);
    EXPECT_EQ(again.Reserved(), price);
    again.PurchaseFailed();
    EXPECT_EQ(App::User().HardCurrency(), 1000);
    EXPECT_EQ(again.Reserved(), 0);
}

}  // namespace
}  // namespace karvex::store
