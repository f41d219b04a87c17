#include <gtest/gtest.h>

#include <string>

#include "base/culture.h"
#include "base/errors.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "game/analytics/analytics.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/store/store.h"
#include "support/engine/widget_fixture.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::analytics {
namespace {

/// Every field set, to values that the test can tell apart.
OfferImpressionBuilder& Filled(OfferImpressionBuilder& builder) {
    return builder.SetSource(OfferImpressionData::ImpressionSource::OutOfCurrency)
        .SetOfferName("BigBoxOfWonder")
        .SetOfferPositionAsTheOnlyOneInScreen()
        .SetImpressionKind(ImpressionKind::HubButton)
        .SetOfferId("offer-7")
        .SetSaleMultiplier(0)
        .SetPriceDiscount(0)
        .SetPrice(4.99)
        .SetPriceLocal(0)
        .SetCurrencyCodeLocal("USD")
        .SetProductId("com.brisvale.karvex.hardcurrencypack3")
        .SetRevenueType(RevenueType::Sub)
        .SetTriggerAsScreenShow()
        .SetLocation("PacksStore");
}

TEST(OfferImpressionBuilder, RefusesToBuildUntilEveryFieldIsSetAndNamesThoseMissingInOrder) {
    OfferImpressionBuilder builder;
    builder.SetSource(OfferImpressionData::ImpressionSource::Store).SetOfferName("Coin Pack").SetOfferPosition(3);
    builder.SetImpressionKind(ImpressionKind::Store).SetSaleMultiplier(1).SetPriceDiscount(0).SetPrice(1);
    builder.SetPriceLocal(1).SetCurrencyCodeLocal("USD").SetProductId("p").SetRevenueType(RevenueType::Iap);
    builder.SetLocation("PacksStore");
    try {
        builder.Build();
        FAIL() << "built without an offer id and a trigger";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Missing required fields in OfferImpressionData: OfferId, Trigger");
    }
    // An empty value counts as set.
    builder.SetOfferId("").SetTrigger("");
    EXPECT_EQ(builder.Build().offerPosition, 3);
}

TEST(OfferImpressionBuilder, WritesEachParameterAsTheEventReadsIt) {
    OfferImpressionBuilder builder;
    const JsonValue sent = Filled(builder).Build().ToFormattedJsonObject();
    EXPECT_EQ(sent["source"].AsString(), "Out Of Currency");
    EXPECT_EQ(sent["offer_name"].AsString(), "Big Box Of Wonder");
    EXPECT_EQ(sent["impression_kind"].AsString(), "Hub Button");
    EXPECT_EQ(sent["revenue_type"].AsString(), "Sub");
    for (const char* zero : {"offer_position", "sale_multiplier", "price_discount", "price_local"})
        EXPECT_EQ(sent[zero].AsString(), "Null") << zero;
    EXPECT_EQ(sent["price"].AsString(), "4.99");
    EXPECT_EQ(sent["trigger"].AsString(), "screenshow");
    EXPECT_EQ(sent["offer_id"].AsString(), "offer-7");

    // Multipliers and discounts to two decimals, ties to the even digit; only a value that is 0 itself is "Null".
    const struct {
        double value;
        const char* text;
    } rounded[] = {{0.125, "0.12"}, {0.375, "0.38"}, {1.5, "1.5"}, {2, "2"}, {0.004, "0"}};
    for (const auto& [value, text] : rounded) {
        builder.SetSaleMultiplier(value).SetPriceDiscount(value);
        const JsonValue again = builder.Build().ToFormattedJsonObject();
        EXPECT_EQ(again["sale_multiplier"].AsString(), text) << value;
        EXPECT_EQ(again["price_discount"].AsString(), text) << value;
    }
    builder.SetOfferName("VIP");
    EXPECT_EQ(builder.Build().ToFormattedJsonObject()["offer_name"].AsString(), "VIP");
}

TEST(OfferImpressionData, NamesTheTriggerOfAnOutOfCurrencyOfferByTheFirstRuleThatMatches) {
    const struct {
        const char* bought;
        const char* trigger;
    } cases[] = {
        {"Arsenal loot-box", "BuySupplyCache"},
        {"Arsenal", "BuyWeapon"},
        {"bullet-store", "BuySpecialBullet"},
        {"DailyDeals", "BuyStoreDailyDeals"},
        {"RegularBoxOfWonder", "BuyRegularBoxOfWonder"},
        {"Upgrades", "Upgrades"},
    };
    for (const auto& [bought, trigger] : cases) EXPECT_EQ(OfferImpressionData::ExtractTrigger(bought), trigger);
}

/// An offer's view as the game's are: it says which of its rectangles has to be seen, its own unless told another.
class OfferView : public Component, public ui::IRectBoundsRetriever {
public:
    Ref<RectTransform> GetBoundingRect() const override { return bounds ? bounds : GetComponent<RectTransform>(); }

    Ref<RectTransform> bounds;
};

class OfferImpressionTargetTest : public WidgetTest {
protected:
    OfferImpressionTargetTest() {
        Engine::Current().Start();
        Analytics::CreateSingleton();
        Analytics::UpdateUserAttribute("UserId", "ann");
    }

    static int Logged() { return static_cast<int>(LoggedEvents("OfferImpression").size()); }
};

TEST_F(OfferImpressionTargetTest, LogsOnceWhenTheViewIsWhollyOnScreenUnderEnabledCanvases) {
    // Three quarters on screen: its left quarter is off the left edge.
    ShowWidgets(R"("Group": {"Rect": {}, "CanvasGroup": {}, "children": {
        "Offer": {"Rect": {"anchor": "center", "size": 200, "offset": [-590, 0]}}}})");
    auto& group = Part<CanvasGroup>("Group");
    auto& offer = Part<RectTransform>("Offer");
    int built = 0;
    OfferImpressionTarget::ScheduleOfferImpressionOnce(&offer.GetSceneObject().AddComponent<OfferView>(),
                                                       [&built](OfferImpressionBuilder& builder) {
                                                           ++built;
                                                           return Filled(builder).Build();
                                                       });
    StepSeconds(1.2F);
    EXPECT_EQ(Logged(), 0);

    group.SetEnabled(false);
    offer.SetAnchoredPosition({0, 0});
    StepSeconds(1.2F);
    EXPECT_EQ(Logged(), 0);  // on screen, but under a disabled canvas

    group.SetEnabled(true);
    StepSeconds(0.6F);
    EXPECT_EQ(Logged(), 1);
    EXPECT_EQ(LoggedEvents("OfferImpression").back()["parameters"]["source"].AsString(), "Out Of Currency");
    EXPECT_FALSE(offer.GetComponent<OfferImpressionTarget>());

    // Gone with its first impression: hiding and showing the view again logs nothing more.
    offer.GetSceneObject().SetActive(false);
    StepSeconds(0.6F);
    offer.GetSceneObject().SetActive(true);
    StepSeconds(1.2F);
    EXPECT_EQ(Logged(), 1);
    EXPECT_EQ(built, 1);
}

// The first look comes as the target is added, before the factory has given it the view's rectangle: a view already
// wholly in sight is seen at the next look, half a second later, and once only.
TEST_F(OfferImpressionTargetTest, AViewAlreadyInSightWhenItsTargetIsAddedIsLoggedAtTheNextLook) {
    ShowWidgets(R"("Offer": {"Rect": {"anchor": "center", "size": 200}})");
    auto& offer = Part<RectTransform>("Offer");
    StepSeconds(0.1F);  // laid out and drawn before the offer is scheduled, as a shown popup is
    OfferImpressionTarget::ScheduleOfferImpressionOnce(
        &offer.GetSceneObject().AddComponent<OfferView>(),
        [](OfferImpressionBuilder& builder) { return Filled(builder).Build(); });
    EXPECT_EQ(Logged(), 0);
    StepSeconds(0.3F);
    EXPECT_EQ(Logged(), 0);
    StepSeconds(0.3F);
    EXPECT_EQ(Logged(), 1);
    StepSeconds(1.2F);
    EXPECT_EQ(Logged(), 1);
}

TEST_F(OfferImpressionTargetTest, WatchesTheRectangleItsViewGivesAndRefusesAViewThatIsNotThere) {
    // The view is on screen; the part of it that its offer fills is half off the right edge.
    ShowWidgets(R"("Offer": {"Rect": {"anchor": "center", "size": 400}, "children": {
        "Deal": {"Rect": {"anchor": "center", "size": 200, "offset": [600, 0]}}}})");
    auto& view = Part<RectTransform>("Offer").GetSceneObject().AddComponent<OfferView>();
    view.bounds = &Part<RectTransform>("Deal");
    const Ref<OfferImpressionTarget> target = OfferImpressionTarget::ScheduleOfferImpressionOnce(
        &view, [](OfferImpressionBuilder& builder) { return Filled(builder).Build(); });
    EXPECT_EQ(target->visibilityRect, view.bounds);
    EXPECT_EQ(&target->GetSceneObject(), &view.GetSceneObject());
    StepSeconds(1.2F);
    EXPECT_EQ(Logged(), 0);
    Part<RectTransform>("Deal").SetAnchoredPosition({0, 0});
    StepSeconds(0.6F);
    EXPECT_EQ(Logged(), 1);

    // A second target on one view is a mistake that is said, and it is added all the same.
    OfferImpressionTarget::Create(&view);
    const Ref<OfferImpressionTarget> second = OfferImpressionTarget::Create(&view);
    EXPECT_EQ(TakeLogged("There was already a OfferImpressionTarget in this game object. You're probably triggering "
                         "duplicate events."),
              1);
    EXPECT_EQ(view.GetComponents<OfferImpressionTarget>().size(), 2U);

    try {
        OfferImpressionTarget::Create(static_cast<OfferView*>(nullptr));
        FAIL() << "a target was made for no view";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "The target must be attached to a view that exposes its bounding area");
    }
}

TEST_F(OfferImpressionTargetTest, AViewShownAgainBeforeItWasSeenLogsOneImpressionOfWhatItShowsNow) {
    // A popup that is reused: shown, closed before it was ever wholly in sight (it was still gliding in, off the
    // right edge), and shown again with another offer, each showing scheduling its own impression.
    ShowWidgets(R"("Offer": {"Rect": {"anchor": "center", "size": 200, "offset": [2000, 0]}})");
    auto& offer = Part<RectTransform>("Offer");
    auto& view = offer.GetSceneObject().AddComponent<OfferView>();
    const auto schedule = [&view](int position) {
        OfferImpressionTarget::ScheduleOfferImpressionOnce(&view, [position](OfferImpressionBuilder& builder) {
            return Filled(builder).SetOfferPosition(position).Build();
        });
    };
    schedule(5);
    StepSeconds(0.6F);
    offer.GetSceneObject().SetActive(false);
    EXPECT_EQ(Logged(), 0);
    schedule(2);
    offer.GetSceneObject().SetActive(true);
    offer.SetAnchoredPosition({0, 0});
    StepSeconds(1.2F);
    const std::vector<JsonValue> logged = LoggedEvents("OfferImpression");
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged.front()["parameters"]["offer_position"].AsString(), "2");
    EXPECT_EQ(TakeLogged("There was already a OfferImpressionTarget in this game object. You're probably triggering "
                         "duplicate events."),
              0);
    EXPECT_TRUE(view.GetComponents<OfferImpressionTarget>().empty());

    // A target that watches every showing is not one of those: it stays, and the second target is said.
    const Ref<OfferImpressionTarget> watcher = OfferImpressionTarget::Create(&view);
    schedule(3);
    EXPECT_TRUE(watcher);
    EXPECT_EQ(view.GetComponents<OfferImpressionTarget>().size(), 2U);
    EXPECT_EQ(TakeLogged("There was already a OfferImpressionTarget in this game object. You're probably triggering "
                         "duplicate events."),
              1);
}

TEST_F(OfferImpressionTargetTest, APurchaseIsTiedToTheImpressionKeptOnTheOfferOrAbove) {
    ShowWidgets(R"("Offer": {"Rect": {"anchor": "center", "size": 200}, "children": {"Buy": {"Rect": {"size": 40}}}},
                   "Elsewhere": {"Rect": {"size": 40}})");
    auto& offer = Part<RectTransform>("Offer");
    SceneObject& buy = Part<RectTransform>("Buy").GetSceneObject();
    const std::string product = "com.brisvale.karvex.hardcurrencypack3";

    // A target above the button that has logged nothing yet logs its impression first.
    const Ref<OfferImpressionTarget> target =
        OfferImpressionTarget::Create(&offer.GetSceneObject().AddComponent<OfferView>());
    target->buildOfferImpression = [](OfferImpressionBuilder& builder) { return Filled(builder).Build(); };
    SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(buy);
    EXPECT_EQ(Logged(), 1);
    const OfferImpressionData* saved = SaveOfferImpressionOnGlobalCache::Find(product);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->offerName, "BigBoxOfWonder");

    // Once logged, what it kept is saved again without another event.
    SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(buy);
    EXPECT_EQ(Logged(), 1);

    // Nothing above another object: nothing is saved for it, and the earlier impression stays.
    SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(Part<RectTransform>("Elsewhere").GetSceneObject());
    EXPECT_EQ(SaveOfferImpressionOnGlobalCache::Find(product), saved);
    EXPECT_FALSE(SaveOfferImpressionOnGlobalCache::Find("other"));
}

class LocalPrice : public GameTest {};

// The local shop gives its products no numeric price, so a product's local price reads 0: the 0 is still answered, and
// the reading is reported with the displayed text and the culture it was read in.
TEST_F(LocalPrice, AZeroStorePriceIsReportedAndStillUsed) {
    CreateApp();
    const std::string product = "com.brisvale.karvex.hardcurrencypack3";
    ASSERT_EQ(App::Store().GetPriceValue(product), 0);
    EXPECT_EQ(OfferImpressionData::ExtractNumberFromLocalPrice(product), 0);

    const auto reports = LoggedEvents("OfferImpressionBuilderParseError");
    ASSERT_EQ(reports.size(), 1);
    const JsonValue& sent = reports[0]["parameters"];
    EXPECT_EQ(sent["error"].AsString(), "App.Store.GetPriceValue(sku) returned 0");
    // The wrapper sends an empty text as "none".
    const auto asSent = [](const std::string& text) { return text.empty() ? std::string("none") : text; };
    EXPECT_EQ(sent["local_price"].AsString(), asSent(App::Store().GetPrice(product)));
    EXPECT_EQ(sent["culture"].AsString(), asSent(Culture::Current().name));
    EXPECT_EQ(sent["ui_culture"].AsString(), sent["culture"].AsString());
}

}  // namespace
}  // namespace karvex::analytics
