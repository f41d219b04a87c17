/*
 * Follows the promotion of another game from the card in the energy popup to the gems it earns.
 * The first test goes through the menus: the card is shown, its click opens the store page and
 * reaches the server, a report of play is injected there, and the next entry of the menus collects
 * the reward. The second test calls the server alone and pins the order it insists on, a click
 * before a report and a report before a reward. Both find their player by the user id that the
 * fixture reads at set-up.
 */
#include "game/support/cross_reward.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/cross_promotion.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/energy/popups/energy_buy_popup.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::support {
namespace {

// Compared with the address that the desktop hook receives when the card's button is tapped.
constexpr const char* AppUrl = "https://store.karvex.example/details?id=com.brisvale.harbourdrift";

/// A veteran in the menus whose energy popups are the revamped ones.
class CrossPromotion : public menus::MenusTest {
protected:
    void SetUp() override {
        // The device lends an advertising id, which a campaign click carries.
        Boot(Veteran, {.prepare = [] { Settings::Override("device", R"({"advertisingId": "ad-7"})"); }});
        menus::SkipMenuTutorials();
        Settle();
        // CardShown looks the popup up as the revamped type, so this flag has to be on before a
        // popup is shown.
        ui::PopupRevampConfig::DefaultFactory().Override.emplace().EnableRevampedEnergyRefillPopup = true;
        // The first player in the world is taken to be the one that Boot signed in.
        Game().Server().WithWorld([&](backend::World& world) { userId = world.players.begin()->second.info.userId; });
    }

    // Each call replaces the controller, so a test can show one energy's popup after another. The
    // previous popup should be closed first, as CloseEnergyPopup reaches just the latest
    // controller.
    void ShowEnergyPopup(const std::string& energyType) {
        controller.emplace(Shell().ViewPresenter().PopupFactory());
        controller->Setup(energyType, false);
        controller->Show();
        Settle();
    }

    // Needs an earlier ShowEnergyPopup: the optional controller is empty until then.
    void CloseEnergyPopup() {
        controller->DismissPopups();
        Settle();
    }

    // False has two meanings here: the revamped popup was never loaded, or it was loaded and its
    // card is inactive. The card's parents count too, so a card inside a hidden popup is not
    // shown.
    bool CardShown() {
        const Ref<economy::EnergyBuyPopupRevamped> popup =
            Shell().ViewPresenter().PopupFactory().GetPreloaded<economy::EnergyBuyPopupRevamped>();
        return popup && popup->CrossReward().GetSceneObject().ActiveInHierarchy();
    }

    // The count runs from the start of the log, not from the last call. An unchanged 1 after a
    // second popup therefore means that the second popup logged nothing.
    static std::size_t Logged(std::string_view event) { return analytics::LoggedEvents(event).size(); }

    // Reads the server's own record, to be compared with the client's balance separately.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.FindPlayer(userId)->info.gems; });
        return gems;
    }

    // Does nothing unless the environment variable names a folder, so ordinary runs write no
    // pictures.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    std::string userId;
    // Optional because it is built from the shell's popup factory, which is reached after Boot.
    std::optional<economy::EnergyBuyPopupController> controller;
};

TEST_F(CrossPromotion, TheCampaignsEnergyCardOffersAnotherGameWhosePlayIsRewardedOnceAtTheNextEntryOfTheMenus) {
    ShowEnergyPopup("singlePlayer");
    ASSERT_TRUE(CardShown());
    Game().ExpectText("Harbour Drift");
    Game().ExpectText("+250");
    Shot("energy_popup_cross_reward.png");
    EXPECT_EQ(Logged("ShowedAvailableCrossRewardCard"), 1U);
    CloseEnergyPopup();
    EXPECT_EQ(Logged("ClosedWithoutClicking"), 1U);

    // Another energy's popup has no card.
    ShowEnergyPopup("arena");
    EXPECT_FALSE(CardShown());
    Shot("energy_popup_arena.png");
    CloseEnergyPopup();
    EXPECT_EQ(Logged("ShowedAvailableCrossRewardCard"), 1U);
    EXPECT_EQ(Logged("ClosedWithoutClicking"), 1U) << "no card was shown";

    // The card opens the other game's store page and tells the server, which now waits for the game's report.
    ShowEnergyPopup("singlePlayer");
    std::vector<std::string> opened;
    // The hook records the address in place of opening it, and its true reports success to the
    // caller. It holds a reference to the local list, so it is replaced below once the popup is
    // closed.
    Desktop::Attach({.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    }});
    Tap("CrossRewardCard/Play");
    EXPECT_EQ(opened, std::vector<std::string>{AppUrl});
    EXPECT_EQ(Logged("ClickedCrossRewardCard"), 1U);
    // The campaign service counts the click of the card's campaign, with the device's advertising id.
    JsonValue click;
    // The click reaches the campaign service some time after the tap, so the game keeps running
    // until the record is no longer null.
    ASSERT_TRUE(Game().RunUntil([&] {
        Game().Server().WithWorld([&](backend::World& world) { click = world.records["campaignClicks"].ValueOr("0"); });
        return !click.IsNull();
    }));
    EXPECT_EQ(click["game"].AsString(), "harbourdrift");
    EXPECT_EQ(click["campaign"].AsString(), "cr-1");
    EXPECT_EQ(click["campaign_name"].AsString(), "karvex-energy-card");
    EXPECT_EQ(click["creative"].AsString(), "energycard");
    EXPECT_EQ(click["adid"].AsString(), "ad-7");
    // Read from the same settings the game uses, so the check holds for whichever id the build is
    // configured with.
    EXPECT_EQ(click["publishing_app_id"].AsString(), Settings::Topic("campaigns")["publishingAppId"].AsString());
    CloseEnergyPopup();
    EXPECT_EQ(Logged("ClosedWithoutClicking"), 1U) << "closed after a click";
    Desktop::Attach({});

    // Both balances are read after the click and before the report of play, so the 25 gems can be
    // put down to the reward alone.
    const int gems = App::User().HardCurrency();
    const int serverGems = ServerGems();
    // The user id is spliced into the JSON between two raw strings. The report is accepted because
    // the card was clicked above; without a click it would be refused, as the next test shows.
    Game().Server().RunScript(
        JsonValue::Parse(R"([{"crossPromotionPlayed": {"player": ")" + userId + R"(", "app": "harbourdrift"}}])"));
    GotoMenus(menus::MenusScreen::Home);
    Game().ExpectShown("CollectRewardsPopup");
    Game().Seconds(1.5);
    Shot("cross_reward_collected.png");
    EXPECT_EQ(App::User().HardCurrency(), gems + 25) << "given on arrival";
    EXPECT_EQ(ServerGems(), serverGems + 25) << "granted by the server with the sync";
    EXPECT_EQ(Logged("ReceivedCrossReward"), 1U);

    // Played once: no card any more, and nothing more to collect.
    ShowEnergyPopup("singlePlayer");
    EXPECT_FALSE(CardShown());
    CloseEnergyPopup();
    // The sync is called directly as the player: the reward went out with the sync at the menus,
    // so none is left to hand over.
    EXPECT_EQ(Game().Server().ActAs(userId, "metagame.crossPromotionHandler.syncCrossPromotion")["rewards"].Size(), 0U);
    Relaunch();
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(3);
    EXPECT_EQ(App::User().HardCurrency(), gems + 25) << "kept through the relaunch, and not given twice";
}

TEST_F(CrossPromotion, OnlyAGameWhoseCardThePlayerFollowedCanBeReportedPlayed) {
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = *world.FindPlayer(userId);
        // A known game that was never clicked and an unknown one fail with the same error type.
        EXPECT_THROW(backend::ReportCrossPromotionPlayed(world, player, "harbourdrift"), ArgumentError);
        EXPECT_THROW(backend::ReportCrossPromotionPlayed(world, player, "nosuchgame"), ArgumentError);
    });
    // Through the client's route an unknown game is answered with an error code in the reply, not
    // with an exception.
    EXPECT_EQ(Game()
                  .Server()
                  .ActAs(userId, "metagame.crossPromotionHandler.click", JsonValue::Object({{"appId", "x"}}))["code"]
                  .AsString(),
              "KVX-404");
    // This click is what makes the report below succeed where the same call threw above.
    Game().Server().ActAs(userId, "metagame.crossPromotionHandler.click",
                          JsonValue::Object({{"appId", "harbourdrift"}}));
    std::string first;
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = *world.FindPlayer(userId);
        first = backend::ReportCrossPromotionPlayed(world, player, "harbourdrift");
        // Reporting again returns the first report's value and adds no reward, which is why the
        // sync below carries exactly one.
        EXPECT_EQ(backend::ReportCrossPromotionPlayed(world, player, "harbourdrift"), first) << "reported once";
    });
    const JsonValue sync = Game().Server().ActAs(userId, "metagame.crossPromotionHandler.syncCrossPromotion");
    ASSERT_EQ(sync["rewards"].Size(), 1U);
    EXPECT_EQ(sync["rewards"].At(0)["receipt"]["gems"].AsInt(), 25);
    // A game already played is no longer offered.
    EXPECT_EQ(sync["offers"].Size(), 0U);
}

}  // namespace
}  // namespace karvex::support
