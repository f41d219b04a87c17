/*
 * Plays purchases against the simulated server with the first-purchase doubling switched on or
 * off, and compares the balances, the offer's flag and the shortfall options. Each test starts
 * with OpenWith, which writes the server's config, subscribes to the flag and only then connects.
 * The two vectors it fills are what the tests check the announcements against.
 */
#include "backend/world.h"
#include "game/app/app.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/profile/profile.h"
#include "game/store/shortfall/policies.h"
#include "store_fixture.h"

namespace karvex::store {
namespace {

/// The doubled currency of a first real-money purchase, as the stand-in decides it.
class FirstPurchaseDouble : public StoreTest {
protected:
    static offers::FirstIapDoubleClient& Client() { return App::FirstIapDoubleClient(); }

    /// The offer's state as it changes, and what a listener reads during each change.
    void OpenWith(bool enabled) {
        CreateApp();
        SkipTo(Veteran);
        Game().Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("firstIapDouble", JsonValue::Object({{"enabled", enabled}}));
        });
        // Subscribed before Connect, because the change to true comes with the connection and
        // would otherwise go unrecorded.
        Client().CanBeShownChanged.Subscribe(&Client(), [this](bool value) {
            _changes.push_back(value);
            // Reads the property from inside the callback: the first test expects false here while
            // the announced value is true, so listeners are told before the property changes.
            _readDuringChange.push_back(Client().CanBeShown());
        });
        Connect();
        Game().Seconds(1);
    }

    std::vector<bool> _changes;
    std::vector<bool> _readDuringChange;
};

TEST_F(FirstPurchaseDouble, AnEligiblePlayersFirstCurrencyPackGivesTwiceItsDiamondsAndEndsTheOffer) {
    OpenWith(true);
    EXPECT_TRUE(Client().CanBeShown());
    EXPECT_EQ(_changes, std::vector<bool>{true});
    EXPECT_EQ(_readDuringChange, std::vector<bool>{false});

    const int gems = App::User().HardCurrency();
    const int serverGems = ServerGems();
    ASSERT_EQ(Buy(Pack("HardCurrencyPack2"), Currency::Iap), BuyResult::Succeeded);
    Game().Seconds(1);
    // The pack's own amount is 55, as the last test shows, so the doubled one is 2 * 55 = 110.
    EXPECT_EQ(App::User().HardCurrency(), gems + 110);
    EXPECT_EQ(ServerGems(), serverGems + 110);
    EXPECT_FALSE(Client().CanBeShown());
    EXPECT_EQ(_changes, (std::vector<bool>{true, false}));

    // The second purchase is the pack's own amount, and the next run is told the offer is over.
    ASSERT_EQ(Buy(Pack("HardCurrencyPack2"), Currency::Iap), BuyResult::Succeeded);
    Game().Seconds(1);
    // 110 from the first purchase plus a plain 55 makes 165.
    EXPECT_EQ(App::User().HardCurrency(), gems + 165);
    Relaunch();
    Connect();
    Game().Seconds(1);
    EXPECT_FALSE(App::FirstIapDoubleClient().CanBeShown());
}

TEST_F(FirstPurchaseDouble, APurchaseOfAnyOtherCurrencyLeavesTheOfferAndTheShortfallShowsItDoubled) {
    OpenWith(true);
    App::User().SetSoftCurrency(100'000);
    ASSERT_EQ(Buy(SlowPart(), Currency::Soft), BuyResult::SucceededDeliveryPending);
    EXPECT_TRUE(Client().CanBeShown());

    std::optional<shortfall::FetchOptionsPayload> offered;
    const shortfall::legacy::Dal dal;
    shortfall::legacy::PolicyFactory(dal)
        .BuildPolicy({.CurrencyType = shortfall::CurrencyType::Hard, .CurrencyNeeded = 1})
        ->FetchOptions([&](const shortfall::FetchOptionsResponse& response) { offered = response.Payload; });
    // No game time passes after FetchOptions, so the callback must have run before it returned.
    ASSERT_TRUE(offered);
    // An empty list would let the loop below pass without checking a single option.
    ASSERT_FALSE(offered->Options.empty());
    for (const shortfall::Option& option : offered->Options) {
        EXPECT_EQ(option.CurrencyAmount, 2 * option.PreviousCurrencyAmount) << option.PackDataUId;
    }
}

TEST_F(FirstPurchaseDouble, WithoutTheServersWordThereIsNoOffer) {
    OpenWith(false);
    EXPECT_FALSE(Client().CanBeShown());
    // The flag starts out false, so a server that says no causes no announcement.
    EXPECT_TRUE(_changes.empty());
    const int gems = App::User().HardCurrency();
    ASSERT_EQ(Buy(Pack("HardCurrencyPack2"), Currency::Iap), BuyResult::Succeeded);
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), gems + 55);
}

}  // namespace
}  // namespace karvex::store
