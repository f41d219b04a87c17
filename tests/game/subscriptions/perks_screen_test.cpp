#include <algorithm>
#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/script.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/panel/buy_item.h"
#include "game/subscriptions/perks/loot_box_claim.h"
#include "game/subscriptions/perks/perks_character.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/subscriptions/perks/subscription_service.h"
#include "game/subscriptions/purchase/acquisition_popup.h"
#include "game/subscriptions/purchase/subscription_thanks.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// A connected veteran on the home screen, with the new perks switched on as the stand-in serves them.
class PerksScreen : public menus::MenusTest {
protected:
    void BootToHome() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static std::shared_ptr<SubscriptionPerksScreenViewController> Screen() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto perks = std::dynamic_pointer_cast<SubscriptionPerksScreenViewController>(screen)) return perks;
        }
        return nullptr;
    }

    static SubscriptionService& Service() { return App::ServicesProvider().GetSubscriptionService(); }

    /// The stand-in's record of a multiplayer subscriber for a week, and the game's after a relaunch.
    void SubscribeToPlusOnTheServer() {
        Game().Server().WithWorld([](backend::World& world) {
            world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
        });
    }
};

TEST_F(PerksScreen, TheEnergyButtonOpensThePerksScreenWherePremiumIsBoughtAndTheFaceFollows) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    Game().Seconds(2);
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->OfferImpressionTrigger, "EnergyClick");
    ASSERT_TRUE(Screen()->View());
    EXPECT_EQ(SubscriptionPerksScreenViewController::GetSubscriptionType(), view::SubscriptionType::Singleplayer);
    Game().ExpectText("GET PREMIUM");
    Game().ExpectText("A larger energy tank");
    // Beside the two columns stands the player's own character, rendered as the home screen's card renders it.
    const Ref<PerksCharacterView> character = FindObjectOfType<PerksCharacterView>();
    ASSERT_TRUE(character && character->IsShowing());
    const Ref<SceneObject> model = Game().Find("Character/Model");
    ASSERT_TRUE(model && model->ActiveInHierarchy());
    EXPECT_TRUE(model->GetComponent<Image>()->GetTexture());
    Shot("perks_unsubscribed.png");

    // The tint behind the plans fades in over its half second rather than falling at once.
    Game().Tap("Unsubed/Premium/Get");
    const Ref<Image> tint = Game().Find("Tint")->GetComponent<Image>();
    Game().Seconds(0.1F);
    EXPECT_GT(tint->GetColor().a, 0);
    EXPECT_LT(tint->GetColor().a, 0.6F);
    Game().Seconds(0.9F);
    EXPECT_FLOAT_EQ(tint->GetColor().a, 0.6F);
    Game().ExpectText("CHOOSE YOUR PLAN");
    Game().ExpectText("per month");
    // The policy and terms lines stand as written, not upper-cased.
    Game().ExpectText("Privacy policy");
    Game().ExpectText("Terms of service");
    Shot("perks_purchase_panel.png");
    const Vector2 plain = Game().Find("Cards/Monthly")->GetComponent<RectTransform>()->Size();
    Game().Tap("Cards/Monthly");
    // The chosen plan grows over its tween, the weekly one that was chosen shrinks back to its size over its own.
    Game().Seconds(0.1F);
    const Vector2 shrinking = Game().Find("Cards/Weekly")->GetComponent<RectTransform>()->Size();
    EXPECT_GT(shrinking.x, plain.x + 0.5F);
    EXPECT_LT(shrinking.x, plain.x * 1.1F - 0.5F);
    Game().Seconds(0.9F);
    EXPECT_NEAR(Game().Find("Cards/Weekly")->GetComponent<RectTransform>()->Size().x, plain.x, 0.5F);
    const Vector2 weekly = Game().Find("Cards/Weekly")->GetComponent<RectTransform>()->Size();
    const Vector2 monthly = Game().Find("Cards/Monthly")->GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(monthly.x, weekly.x * 1.1F, 0.5F);
    EXPECT_NEAR(monthly.y, weekly.y * 1.1F, 0.5F);
    Shot("perks_purchase_monthly.png");
    Tap("Purchase/Buttons/Buy");
    // The celebration opens with its fanfare.
    const Ref<AudioClip> fanfare = Resources::Load<AudioClip>("Sounds/win");
    EXPECT_TRUE(Game().RunUntil(
        [this, &fanfare] {
            const Ref<SceneObject> celebration = Game().Find("SubscriptionAcquisitionCelebrationPopup");
            return celebration && celebration->GetComponent<AudioSource>()->IsPlaying(*fanfare);
        },
        3));
    Game().Seconds(2);
    EXPECT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_EQ(SubscriptionPerksScreenViewController::GetSubscriptionType(), view::SubscriptionType::Upgrade);
    // The purchase is celebrated in place of the plain thanks, and the face follows.
    Game().ExpectText("YOUR PERKS ARE WAITING");
    // While it is up, the subtitle's arrows slide out again and again and the title's chevrons blink in turn.
    const Ref<SceneObject> chevron =
        Game().Find("SubscriptionAcquisitionCelebrationPopup/Root/Title/LeftChevrons/Outer");
    const Ref<SceneObject> arrow = Game().Find("SubscriptionAcquisitionCelebrationPopup/Root/SubTitle/LeftArrow");
    ASSERT_TRUE(chevron && arrow);
    float brightest = 0;
    float farthest = 0;
    int slides = 0;
    // Each frame is looked at: an arrow reaches its end on the frame its slide ends, and the round starts again from
    // its place.
    for (int step = 0; step < 180; ++step) {
        const float before = arrow->GetComponent<RectTransform>()->Shift().x;
        Game().Seconds(1.0F / 60);
        brightest = std::max(brightest, chevron->GetComponent<Image>()->Alpha());
        const float shift = arrow->GetComponent<RectTransform>()->Shift().x;
        farthest = std::min(farthest, shift);
        if (shift > before + 1) ++slides;  // back to its place for the next slide
    }
    EXPECT_FLOAT_EQ(brightest, 1);
    EXPECT_NEAR(farthest, -24, 1);
    EXPECT_GE(slides, 2);
    Shot("perks_acquisition_arrows.png");
    Tap("SubscriptionAcquisitionCelebrationPopup/TapToContinue");
    Settle();
    Game().ExpectText("YOU ARE PREMIUM");
}

TEST_F(PerksScreen, APlanIsBoughtThroughTheViewsPurchaseComponentAtTheShownPriceAndTheStandInKeepsIt) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    Game().Seconds(2);
    ASSERT_TRUE(Screen() && Screen()->View());
    const Ref<store::BuyItemIap> component = Screen()->View()->GetComponent<store::BuyItemIap>();
    ASSERT_TRUE(component);
    Game().Tap("Unsubed/Premium/Get");
    Game().Seconds(1);
    Game().Tap("Cards/Monthly");
    Game().Seconds(1);
    const Ref<store::StoreItemPackData> monthly =
        App::SubscriptionReferenceManager().GetSubscriptionData(SubscriptionReferenceManager::CardType::Monthly, false);
    ASSERT_TRUE(monthly && monthly->IapId());
    const std::string price = store::PriceTextOf(monthly->IapId(), 1);
    ASSERT_FALSE(price.empty());
    Game().ExpectText(localization::Localization::Format("SubscriptionMonthlyCostInfoNoFreeTrial", price));

    // The chosen plan is paid for once, through the view's component.
    Game().Server().ForgetRequests();
    std::int64_t now = 0;
    Game().Server().WithWorld([&](backend::World& world) { now = world.UnixNow(); });
    Tap("Purchase/Buttons/Buy");
    EXPECT_EQ(component->Buyable().Get(), monthly.Get());
    EXPECT_TRUE(Game().RunUntil([] { return App::SinglePlayerSubscriptionInteractor().IsSubscriber(); }, 5));
    Game().Seconds(2);
    EXPECT_EQ(Game().Server().Requests("iapHandler.redeem").size(), 1U);
    std::int64_t expiry = 0;
    Game().Server().WithWorld(
        [&](backend::World& world) { expiry = world.players.begin()->second.info.premiumExpiry; });
    // A month on the stand-in, which the game's own state follows.
    EXPECT_GE(expiry - now, 28 * 86400);
    EXPECT_LE(expiry - now, 31 * 86400 + 60);
    EXPECT_EQ(SubscriptionPerksScreenViewController::GetSubscriptionType(), view::SubscriptionType::Upgrade);
}

TEST_F(PerksScreen, AFaceBuildsItsPerkLinesOnceAndCountsAsBuiltAFrameLater) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    // As soon as the view is there its face is set up again, as a subscription change and a check-in arriving together
    // would do: the lines come once, and the face counts as built a frame on.
    ASSERT_TRUE(Game().RunUntil([] { return Screen() && Screen()->View(); }, 5));
    const Ref<SubscriptionPanelView> face = Screen()->View()->GetPanelView(view::SubscriptionType::Singleplayer);
    ASSERT_TRUE(face);
    Screen()->RebuildScreen();
    Game().Frames(2);
    EXPECT_TRUE(face->Built());
    Screen()->RebuildScreen();
    Game().Frames(2);
    // Four Premium perks and five of Devevar Idad, as the subscription assets list them.
    EXPECT_EQ(Game().Find("Unsubed/Premium/Perks")->GetTransform().ChildCount(), 4);
    EXPECT_EQ(Game().Find("Unsubed/Plus/Perks")->GetTransform().ChildCount(), 5);

    // The plan cards wear the crown of the subscription that they sell, in its own colour.
    Game().Tap("Unsubed/Premium/Get");
    Game().Seconds(1);
    const Color premium = Game().Find("Cards/Weekly/Crown")->GetComponent<Image>()->GetColor();
    Tap("Purchase/Buttons/Back");
    Game().Seconds(1);
    Game().Tap("Unsubed/Plus/Get");
    Game().Seconds(1);
    const Color plus = Game().Find("Cards/Weekly/Crown")->GetComponent<Image>()->GetColor();
    EXPECT_NE(premium, plus);
}

TEST_F(PerksScreen, TheBackKeyLeavesTheCelebrationAsItsTapDoesOnceItsTextsAreIn) {
    BootToHome();
    int continued = 0;
    ThankForSubscription(
        *Resources::Load<SubscriptionStoreItemPackData>("packs/subscriptions/PremiumMonthly"),
        Shell().ViewPresenter().PopupFactory(), nullptr, [&continued] { ++continued; }, "");
    const Ref<SubscriptionAcquisitionPopupView> celebration = Popup<SubscriptionAcquisitionPopupView>();
    ASSERT_TRUE(celebration && celebration->IsShowing());
    Game().PressKey(Key::Escape);
    Game().Seconds(0.1F);
    EXPECT_TRUE(celebration->IsShowing()) << "the texts are not in yet";
    EXPECT_EQ(continued, 0);
    Game().Seconds(3);
    // Once they are in, the key closes it as the tap would: the purchase's flow goes on, once.
    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_FALSE(celebration->IsShowing());
    EXPECT_EQ(continued, 1);
}

TEST_F(PerksScreen, TheDevevarIdadPlansStartOnTheWeekOneAndSendAnImpressionForEachPlanInItsPlace) {
    BootToHome();
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::SubscriptionPremiumPlusPerks);
    Game().RunUntil([] { return Screen() && Screen()->View(); });
    Screen()->OfferImpressionTrigger = "HomeScreenCard";
    Screen()->RebuildScreen();
    const std::size_t earlier = analytics::LoggedEvents("OfferImpression").size();
    Game().Tap("Unsubed/Plus/Get");
    Game().Seconds(1);

    const auto* panel = FindObjectOfType<PremiumPurchasePanelView>().Get();
    ASSERT_TRUE(panel);
    const SubscriptionReferenceManager& products = App::SubscriptionReferenceManager();
    using enum SubscriptionReferenceManager::CardType;
    EXPECT_EQ(panel->SelectedItem(), products.GetSubscriptionData(Weekly, true)) << "the weekly plan is the default";
    const auto shows = [this](std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    };
    EXPECT_FALSE(shows("Cards/Weekly/Best"));
    EXPECT_FALSE(shows("Cards/Monthly/Best"));
    EXPECT_TRUE(shows("Cards/Yearly/Best")) << "only the yearly plan is the best offer";
    // The yearly product is sold with a trial, yet its card states its yearly price, not the weekly trial's text.
    ASSERT_TRUE(products.GetSubscriptionData(Yearly, true)->IapId()->HasFreeTrial());
    EXPECT_TRUE(shows("Cards/Yearly/Price"));
    EXPECT_FALSE(shows("Cards/Yearly/Trial"));
    EXPECT_NE(Game().Find("Cards/Yearly/Price")->GetComponent<Label>()->Text().find("per year"), std::string::npos);

    const std::vector<JsonValue> all = analytics::LoggedEvents("OfferImpression");
    ASSERT_EQ(all.size(), earlier + 3);
    const SubscriptionReferenceManager::CardType order[] = {Weekly, Monthly, Yearly};
    for (std::size_t i = 0; i < 3; ++i) {
        const JsonValue& parameters = all[earlier + i]["parameters"];
        EXPECT_EQ(parameters["offer_name"].AsString(), "Devevar Idad");
        EXPECT_EQ(parameters["offer_position"].AsString(), std::to_string(i + 1));
        EXPECT_EQ(parameters["trigger"].AsString(), "HomeScreenCard");
        EXPECT_EQ(parameters["product_id"].AsString(),
                  products.GetSubscriptionData(order[i], true)->IapId()->DefaultId());
    }
    Shot("perks_plus_plans.png");
}

TEST_F(PerksScreen, AMultiplayerSubscriberClaimsThePerksBoxAndThenWaitsForTheNext) {
    BootToHome();
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    ASSERT_TRUE(App::MultiplayerSubscriptionInteractor().IsSubscriber());
    ASSERT_TRUE(Service().GetCheckinResponse()->hasLootBoxToClaim);
    CloseTheDailyReward();

    const std::int64_t gems = App::User().HardCurrency();
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::SubscriptionPremiumPlusPerks);
    Game().Seconds(2);
    ASSERT_TRUE(Screen() && Screen()->View());
    Game().ExpectText("UNLOCKED");
    Game().ExpectText("YOU ARE DEVEVAR IDAD");
    Shot("perks_plus_unlocked.png");
    // The box tells what it holds.
    Tap("Container/Info");
    Settle();
    Game().ExpectText("3,000");
    Shot("perks_plus_box_info.png");
    Back();

    Tap("Claim/Ready/Button");
    Game().Seconds(3);
    EXPECT_EQ(App::User().HardCurrency(), gems + 10);
    Shot("perks_plus_rewards.png");
    // The claim checked in again: the next box is a day away, and the button counts down to it.
    ASSERT_TRUE(Service().GetCheckinResponse());
    EXPECT_FALSE(Service().GetCheckinResponse()->hasLootBoxToClaim);
    EXPECT_GT(Service().GetCheckinResponse()->nextReward, core::TrustedClock::UtcNow().ToUnixSeconds());
}

TEST_F(PerksScreen, TheHomeCardNamesTheSubscriptionCountsTheWaitingBoxAndOpensThePerksScreen) {
    BootToHome();
    const auto label = [this](const char* path) {
        const Ref<SceneObject> found = Game().Find(path);
        return found ? found->GetComponent<Label>()->Text() : std::string("(none)");
    };
    const auto shown = [this](const char* path) {
        const Ref<SceneObject> found = Game().Find(path);
        return found && found->ActiveInHierarchy();
    };
    // A player without a subscription: the single-player caption, nothing waiting, no countdown.
    ASSERT_TRUE(Game().RunUntil([&] { return !shown("SubscriptionSlot/Art/Loading"); }, 20));
    EXPECT_EQ(label("SubscriptionSlot/Info/Title/Label"),
              ToUpper(localization::Localization::Get("SubscriptionSingleplayer")));
    EXPECT_FALSE(shown("SubscriptionSlot/Pip/Icon"));
    EXPECT_FALSE(shown("SubscriptionSlot/Info/Timer"));

    // A multiplayer subscriber with the day's box waiting: the card counts it and shows no countdown.
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    ASSERT_TRUE(Service().GetCheckinResponse()->hasLootBoxToClaim);
    CloseTheDailyReward();
    ASSERT_TRUE(Game().RunUntil([&] { return shown("SubscriptionSlot/Pip/Icon"); }, 20));
    EXPECT_EQ(label("SubscriptionSlot/Pip/Icon/Count"), "1");
    EXPECT_EQ(label("SubscriptionSlot/Info/Title/Label"),
              ToUpper(localization::Localization::Get("SubscriptionMultiplayer")));
    EXPECT_FALSE(shown("SubscriptionSlot/Info/Timer"));

    // A multiplayer subscriber's press opens the perks screen, which knows the card sent the player.
    RestartHomeRow();
    // The row scrolls until the card is on the screen.
    bool tapped = false;
    for (int step = 0; step < 8 && !tapped; ++step) {
        try {
            Tap("SubscriptionSlot");
            tapped = true;
        } catch (const drive::DriveError&) {
            Game().Drag("Cards/Scroll", Vector2(-600, 0));
            Game().Seconds(1.2);
        }
    }
    ASSERT_TRUE(tapped);
    Game().Seconds(2);
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->OfferImpressionTrigger, "HomeScreenCard");
}

TEST_F(PerksScreen, AClaimThatTheServerRefusesGrantsNothingAndIsReportedToTheCrashReporter) {
    BootToHome();
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    ASSERT_TRUE(Service().GetCheckinResponse()->hasLootBoxToClaim);
    CloseTheDailyReward();
    Game().Server().Script("metagame.subscriptionPerksHandler.claimLootBox",
                           backend::Reply::Refuse("KVX-SUB-409").Times(1));
    const std::int64_t gems = App::User().HardCurrency();
    bool answered = false;
    bool succeeded = true;
    Service().GenerateLootBox([&](bool success, const auto&) {
        answered = true;
        succeeded = success;
    });
    Game().RunUntil([&] { return answered; });
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(App::User().HardCurrency(), gems);
    std::string reported;
    Game().RunUntil([&] {
        reported = TryReadFile(DataFolder::Path() / "reports/crashes.jsonl").value_or("");
        return reported.find("couldn't claim the loot box, error = ") != std::string::npos;
    });
    EXPECT_NE(reported.find("couldn't claim the loot box, error = "), std::string::npos);
}

TEST_F(PerksScreen, AClaimWithNoOneToAnswerStillClaimsTheBoxAndChecksInAgain) {
    BootToHome();
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    ASSERT_TRUE(Service().GetCheckinResponse()->hasLootBoxToClaim);
    CloseTheDailyReward();
    const std::int64_t gems = App::User().HardCurrency();

    Service().GenerateLootBox();
    ASSERT_TRUE(Game().RunUntil(
        [] { return Service().GetCheckinResponse() && !Service().GetCheckinResponse()->hasLootBoxToClaim; }));
    // The service claims on the server only; granting the receipt is its caller's, and there is none.
    EXPECT_EQ(App::User().HardCurrency(), gems);
}

TEST_F(PerksScreen, ASubscriptionChangeChecksInUntilTheServiceIsDisposed) {
    BootToHome();
    Game().RunUntil([] { return Service().IsDataFetched(); });
    const auto checkins = [this] { return Game().Server().Requests("subscriptionPerksHandler.checkin").size(); };
    Game().Server().ForgetRequests();
    App::MultiplayerSubscriptionInteractor().SetEndsAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    Game().Seconds(1);
    EXPECT_EQ(checkins(), 1U);

    Tracked listener;
    Service().OnFetchSucceeded.Subscribe(&listener, [] {});
    Service().Dispose();
    EXPECT_EQ(Service().OnFetchSucceeded.SubscriberCount(), 0U);
    Game().Server().ForgetRequests();
    App::MultiplayerSubscriptionInteractor().SetEndsAt(core::TrustedClock::UtcNow() - TimeSpan::FromDays(1));
    Game().Seconds(1);
    EXPECT_EQ(checkins(), 0U);
}

TEST_F(PerksScreen, ACheckInWithoutAnyTimeToCountDownToIsAskedAgainOnlyAfterGrowingPauses) {
    BootToHome();
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    // The server knows of no box, waiting or coming.
    Game().Server().Script("metagame.subscriptionPerksHandler.checkin",
                           backend::Reply::Answer(JsonValue::Parse(
                               R"({"code": "KVX-200", "msg": "", "hasLootBoxToClaim": false, "nextReward": 0})")));
    Service().Fetch();
    Game().Seconds(1);
    Game().Server().ForgetRequests();
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::SubscriptionPremiumPlusPerks);
    Game().Seconds(13);
    // Asked at once, then after 2, 4 and 8 seconds: never back to back.
    const std::size_t asked = Game().Server().Requests("subscriptionPerksHandler.checkin").size();
    EXPECT_GE(asked, 3U);
    EXPECT_LE(asked, 5U);
    EXPECT_TRUE(Game().Find("Claim/Waiting")->ActiveInHierarchy());
    Shot("perks_plus_waiting.png");
}

TEST_F(PerksScreen, TheClaimButtonCountsDownToTheNextBoxFromOneSecondBelowAndThenChecksIn) {
    BootToHome();
    SubscribeToPlusOnTheServer();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return Service().IsDataFetched(); });
    CloseTheDailyReward();
    const std::int64_t next = core::TrustedClock::UtcNow().ToUnixSeconds() + 90;
    Game().Server().Script(
        "metagame.subscriptionPerksHandler.checkin",
        backend::Reply::Answer(
            JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}, {"hasLootBoxToClaim", false}, {"nextReward", next}}))
            .Times(1));
    Service().Fetch();
    Game().RunUntil(
        [] { return Service().GetCheckinResponse() && !Service().GetCheckinResponse()->hasLootBoxToClaim; });
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::SubscriptionPremiumPlusPerks);
    Game().RunUntil([] { return Screen() && Screen()->View(); });
    const auto text = [this] { return Game().Find("Claim/Ready/Button/Label")->GetComponent<Label>()->Text(); };
    const std::string left = ToUpper(ui::WidgetUtils::FormatTimeSpan(
        core::KarvexUtils::UnixToDateTime(next) - core::TrustedClock::UtcNow() - TimeSpan::FromSeconds(1)));
    EXPECT_EQ(text(), left) << "one second below the time left, at once";
    EXPECT_FALSE(IsInteractable(*Game().Find("Claim/Ready/Button")));
    // A second set-up starts the countdown over, and one countdown runs: a second later it is one second lower.
    Screen()->RebuildScreen();
    const std::string restarted = text();
    Game().Seconds(1);
    EXPECT_NE(text(), restarted);
    EXPECT_TRUE(Game().Find("Claim/Ready")->ActiveInHierarchy());
    Shot("perks_plus_countdown.png");

    // At zero the button waits for the check-in that it asks for.
    Game().Server().ForgetRequests();
    Game().Seconds(95);
    EXPECT_GE(Game().Server().Requests("subscriptionPerksHandler.checkin").size(), 1U);
}

TEST_F(PerksScreen, ThePerksRemindersComeOnlyToASubscriberWithANextBoxAtItsMomentAndSixDaysLater) {
    CreateApp();
    Connect();
    std::optional<SubscriptionCheckinResponse> checkin;
    const SubscriptionPerksNotification reminders(
        core::TagLogger({"subscription", "service"}), [&checkin] { return checkin; },
        App::MultiplayerSubscriptionInteractor());
    EXPECT_TRUE(reminders.Notifications().empty()) << "no check-in yet";
    checkin.emplace();
    checkin->nextReward = 1'700'000'000;
    EXPECT_TRUE(reminders.Notifications().empty()) << "not a subscriber";

    App::MultiplayerSubscriptionInteractor().SetEndsAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    const std::vector<support::SimpleNotification> list = reminders.Notifications();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].FireTime, DateTime(2023, 11, 14, 22, 13, 20, DateTimeKind::Utc));
    EXPECT_EQ(list[1].FireTime, DateTime(2023, 11, 20, 22, 13, 20, DateTimeKind::Utc));
    EXPECT_EQ(list[0].Title, localization::Localization::Get("SubscriptionPerksNotificationAvailableToClaimTitle"));
    EXPECT_EQ(list[1].Message,
              localization::Localization::Get("SubscriptionPerksNotificationLastDayAvailableToClaimMessage"));
    for (const auto& notification : list) EXPECT_EQ(notification.AnalyticsId, "SubscriptionPerksNotification");

    checkin->nextReward = 0;
    EXPECT_TRUE(reminders.Notifications().empty()) << "no next box";
}

}  // namespace
}  // namespace karvex::subscriptions
