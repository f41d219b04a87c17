#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap_id.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/shortfall/policies.h"
#include "store_fixture.h"
#include "support/framework/logged_events.h"

namespace karvex::store {
namespace {

using shortfall::CurrencyType;
using shortfall::FetchOptionsResponse;

/// What the game's own choice is told of the player.
class TestDal final : public shortfall::IDal {
public:
    bool IsFirstIapDoubleActive() const override { return doubled; }
    bool IsIapBlocked(const std::string& iapSku) const override { return blocked.contains(iapSku); }

    bool doubled = false;
    std::set<std::string> blocked;
};

/// A choice that fails as the game server's does when it leaves the choice to the game, and counts its uses.
class FailingFactory final : public shortfall::IPolicyFactory {
public:
    class Failing final : public shortfall::IPolicy {
    public:
        void FetchOptions(Callback callback) override { callback({}); }
        std::string GetPolicyId() const override { return "Failing"; }
    };

    std::shared_ptr<shortfall::IPolicy> BuildPolicy(const shortfall::PolicyInfo& info) override {
        asked.push_back(info);
        return std::make_shared<Failing>();
    }

    std::vector<shortfall::PolicyInfo> asked;
};

class Shortfall : public StoreTest {
protected:
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    /// The amounts offered, and the packs that each place buys.
    struct Offered {
        std::vector<std::int64_t> amounts;
        std::vector<std::string> packs;
    };

    Offered ChooseLocally(const TestDal& dal, std::int64_t needed) {
        std::optional<FetchOptionsResponse> answer;
        shortfall::legacy::PolicyFactory(dal)
            .BuildPolicy({.CurrencyType = CurrencyType::Pvp, .CurrencyNeeded = needed})
            ->FetchOptions([&](const FetchOptionsResponse& response) { answer = response; });
        Offered offered;
        if (!answer || !answer->Success) return offered;
        EXPECT_EQ(answer->Payload->PurchaseProcessor, shortfall::PurchaseProcessor::Default);
        for (const shortfall::Option& option : answer->Payload->Options) {
            offered.amounts.push_back(option.CurrencyAmount);
            offered.packs.push_back(option.PackDataUId);
        }
        return offered;
    }
};

// The tokens' packs hold 200, 550, 1,200, 2,600, 7,000 and 15,000.
TEST_F(Shortfall, TheGameOffersTheSmallestPacksThatCoverTheShortfallOrElseTheLargest) {
    CreateApp();
    const TestDal dal;
    const struct {
        std::int64_t needed;
        std::vector<std::int64_t> amounts;
    } cases[] = {
        {300, {550, 1200, 2600}}, {550, {550, 1200, 2600}}, {5000, {7000, 15000}},
        {8000, {15000}},          {20'000, {15000}},        {-40, {200, 550, 1200}},
    };
    for (const auto& [needed, amounts] : cases) {
        EXPECT_EQ(ChooseLocally(dal, needed).amounts, amounts) << needed;
    }
}

TEST_F(Shortfall, AFirstPurchasesDoublingCountsAndABlockedProductIsLeftOut) {
    CreateApp();
    TestDal dal;
    dal.doubled = true;
    // Doubled, the second pack's 1,100 covers 1,000.
    Offered offered = ChooseLocally(dal, 1000);
    EXPECT_EQ(offered.amounts, (std::vector<std::int64_t>{1100, 2400, 5200}));
    EXPECT_EQ(offered.packs, (std::vector<std::string>{"pvpcurrencypack2", "pvpcurrencypack3", "pvpcurrencypack4"}));

    dal.doubled = false;
    dal.blocked = {Pack("PvpCurrencyPack2").IapId()->DefaultSku(), Pack("PvpCurrencyPack6").IapId()->DefaultSku()};
    EXPECT_EQ(ChooseLocally(dal, 300).amounts, (std::vector<std::int64_t>{1200, 2600, 7000}));
    EXPECT_EQ(ChooseLocally(dal, 9000).amounts, std::vector<std::int64_t>{7000}) << "the largest left";
}

TEST_F(Shortfall, WhenTheServerLeavesTheChoiceTheGameChoosesAndSaysSo) {
    Open(0, 0);
    App::User().SetPVPCurrency(100);
    auto remote = std::make_unique<FailingFactory>();
    FailingFactory& asked = *remote;
    UseShortfall(std::make_unique<shortfall::ViewController>(
        FindObjectOfType<ui::PopupFactory>()->GetLazy<NotEnoughCurrencyPopup>(), nullptr, std::move(remote), nullptr,
        std::make_unique<shortfall::BuyAdapter>(nullptr, nullptr)));
    App::Store().ShowNotEnoughCurrency({Currency::PVP, 1300, "BuyWeapon", {}});
    Game().Seconds(0.5);

    ASSERT_EQ(asked.asked.size(), 1U);
    EXPECT_EQ(asked.asked[0].CurrencyType, CurrencyType::Pvp);
    EXPECT_EQ(asked.asked[0].CurrencyNeeded, 1200) << "the price less the balance";
    Game().ExpectText("Not enough tokens");
    Game().ExpectText("2,600");
    const std::vector<JsonValue> opened = analytics::LoggedEvents("NotEnoughCurrencyPopupOpen");
    ASSERT_FALSE(opened.empty());
    const JsonValue& parameters = opened.back()["parameters"];
    EXPECT_EQ(parameters["policy"].AsString(), "Legacy");
    EXPECT_EQ(parameters["purchaseProcessor"].AsString(), "Default");
    EXPECT_EQ(parameters["currencyType"].AsString(), "PVP");
    EXPECT_EQ(parameters["desiredObjectCost"].AsString(), "1300");
    EXPECT_EQ(parameters["currentUserAmount"].AsString(), "100");
    EXPECT_EQ(parameters["skuCenter"].AsString(), (*Pack("PvpCurrencyPack4").IapId())[1]);
}

// The stand-in chooses from the game's own table: the smallest packs that cover the shortfall and the biggest, which
// the game shows and sells as the shortfall's own purchase.
TEST_F(Shortfall, TheServersChoiceIsShownAndSoldAsTheShortfallsPurchase) {
    Open(0, 0);
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 50, "BuyWeapon", {}});
    Game().Seconds(0.5);
    Game().ExpectText("Not enough diamonds");
    // The hard currency's packs hold 20, 55, 120, 260, 700 and 1,500 diamonds, shown ten times over.
    for (const char* amount : {"550", "1,200", "15,000"}) Game().ExpectText(amount);
    Shot("shortfall_server.png");
    const std::vector<JsonValue> opened = analytics::LoggedEvents("NotEnoughCurrencyPopupOpen");
    ASSERT_FALSE(opened.empty());
    const JsonValue& parameters = opened.back()["parameters"];
    EXPECT_EQ(parameters["policy"].AsString(), "Remote");
    EXPECT_EQ(parameters["purchaseProcessor"].AsString(), "NotEnoughCurrency");
    EXPECT_EQ(parameters["bestOfferOption"].AsString(), "True") << "the biggest pack is the best offer";
    EXPECT_EQ(parameters["skuLeft"].AsString(), (*Pack("HardCurrencyPack2").IapId())[1]);
    EXPECT_EQ(parameters["skuCenter"].AsString(), (*Pack("HardCurrencyPack3").IapId())[1]);
    EXPECT_EQ(parameters["skuRight"].AsString(), (*Pack("HardCurrencyPack6").IapId())[1]);

    const int gems = ServerGems();
    Press("Center/Buy");
    ASSERT_TRUE(Game().RunUntil([&] { return ServerGems() == gems + 120; }, 10)) << "the pack of 120 is credited";
    const std::vector<backend::Request> redeemed = Game().Server().Requests("iapHandler.redeem");
    ASSERT_FALSE(redeemed.empty());
    EXPECT_EQ(redeemed.back().body["productId"].AsString(), (*Pack("HardCurrencyPack3").IapId())[1]);
    EXPECT_EQ(redeemed.back().body["processor"].AsInt(), 5) << "the shortfall's own purchase";
}

/// Offline, the game server's choice fails and the game's own packs are offered without a wait.
TEST_F(Shortfall, OfflineTheGamesOwnPacksAreOfferedAtOnce) {
    Open(0, 0);
    Disconnect();
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 50, "BuyWeapon", {}});
    Game().Seconds(0.5);
    Game().ExpectText("Not enough diamonds");
}

// A purchase refused at once, as it is offline, reports its buy and then its failure, both naming the pack tapped.
TEST_F(Shortfall, APurchaseRefusedAtOnceReportsThePackTapped) {
    Open(0, 0);
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 50, "BuyWeapon", {}});
    Game().Seconds(0.5);
    Game().ExpectText("Not enough diamonds");
    Disconnect();
    Press("Right/Buy");

    const std::vector<JsonValue> bought = analytics::LoggedEvents("NotEnoughCurrencyPopupBuy");
    const std::vector<JsonValue> failed = analytics::LoggedEvents("NotEnoughCurrencyIapFailed");
    ASSERT_EQ(bought.size(), 1U);
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(bought[0]["parameters"]["buyType"].AsString(), "Right");
    EXPECT_EQ(failed[0]["parameters"]["buyType"].AsString(), "Right") << "not the pack of an earlier buy";
    EXPECT_TRUE(analytics::LoggedEvents("NotEnoughCurrencyIapSucceed").empty());
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Not enough diamonds")) << "the offers stay open";
    const Ref<SceneObject> dialog = Game().Find("DialogPopup");
    EXPECT_FALSE(dialog && dialog->ActiveInHierarchy()) << "a refused purchase adds no message of its own";
}

// A payment that went through but that the server could not credit yet is told to the player in the dialog, over
// the offers, which stay open.
TEST_F(Shortfall, APaymentStillToBeCreditedIsToldAndTheOffersStay) {
    Open(0, 0);
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 50, "BuyWeapon", {}});
    Game().Seconds(0.5);
    Game().ExpectText("Not enough diamonds");
    Game().Server().Script("metagame.iapHandler.redeem", backend::Reply::Refuse("KVX-500").Times(1));
    Press("Center/Buy");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Almost there"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Not enough diamonds"));
    EXPECT_EQ(analytics::LoggedEvents("NotEnoughCurrencyIapFailed").size(), 1U);
    EXPECT_TRUE(analytics::LoggedEvents("NotEnoughCurrencyIapSucceed").empty());
}

// Each showing hears its own closing: the close button reports it once and closes the offers, the back key closes
// them without a report, and neither leaves a handler behind for the next showing.
TEST_F(Shortfall, EachShowingReportsItsOwnClosingOnce) {
    Open(0, 0);
    const auto show = [&] {
        App::Store().ShowNotEnoughCurrency({Currency::Hard, 50, "BuyWeapon", {}});
        Game().Seconds(0.5);
        Game().ExpectText("Not enough diamonds");
    };
    const auto closed = [] { return analytics::LoggedEvents("NotEnoughCurrencyPopupClosed").size(); };
    for (std::size_t showing = 1; showing <= 2; ++showing) {
        show();
        Press("NotEnoughCurrencyPopup/Close");
        Game().Seconds(0.5);
        EXPECT_FALSE(Game().ShowsText("Not enough diamonds")) << "the close button closes the offers";
        EXPECT_EQ(closed(), showing) << "one report per closing, however often the offers were shown";
    }
    show();
    Game().PressKey(Key::Escape);
    Game().Seconds(0.5);
    EXPECT_FALSE(Game().ShowsText("Not enough diamonds"));
    EXPECT_EQ(closed(), 2U) << "the back key reports nothing";
    const Ref<NotEnoughCurrencyPopup> popup = FindObjectOfType<NotEnoughCurrencyPopup>(true);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->CloseButtonClicked.HasSubscribers()) << "the dismissal dropped the showing's handler";
}

/// Premium with a gift, offered in place of a pack the server priced up, stands for the amount that the player was
/// shown.
TEST_F(Shortfall, ThePremiumBundleInPlaceOfAPackStandsForTheAmountOffered) {
    Open(0, 0);
    SubscriptionBundleConfig on;
    on.IsEnabled = true;
    SubscriptionBundleConfig::DefaultFactory().Override = on;
    Game().Server().Script("metagame.notEnoughCurrencyHandler.getOptions", backend::Reply::Answer(JsonValue::Parse(R"(
        {"options": [{"uniqueId": "hardcurrencypack2", "valueMultiplier": 1.5, "amount": 50}]})")));
    App::Store().ShowNotEnoughCurrency({Currency::Hard, 20, "BuyWeapon", {}});
    Game().Seconds(0.5);
    Game().ExpectText("750");
    Press("Center/Buy");
    Game().ExpectText("Premium bundle");
    EXPECT_EQ(Game().Find("Original/Amount")->GetComponent<Label>()->Text(), "[icon=diamond] 750")
        << "75 diamonds, as offered, not the pack's own 55";
    Shot("shortfall_bundle.png");
}

}  // namespace
}  // namespace karvex::store
