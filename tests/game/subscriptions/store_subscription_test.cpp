/*
 * Runs the store's Premium section in a booted game and checks which options it shows, which
 * product id an option carries and what a purchase leaves behind. The fixture brings a veteran to
 * the home screen with remote records replaced through the shared DefaultFactory().Override, then
 * shows the section as a scene object over it. A test that needs another record sets it before the
 * section is shown, taps scene paths and reads back texts, pack ids and logged events. One test
 * asks the variant selector directly, without showing the section.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/subscriptions/perks/store_subscription.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/option_views.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// The store's Premium section, shown over the home screen as the store shows it.
class StorePremiumSection : public menus::MenusTest {
protected:
    // The overrides go in after Boot and before GotoMenus, so the home screen is built with them
    // in place. The default argument leads to the popup variant, as the first-visit test shows;
    // the control tests pass a record with ControlEnabled set.
    void BootToHome(SingleplayerStoreSubscriptionAbTestConfig variant = {}) {
        Boot(Veteran);
        SingleplayerStoreSubscriptionAbTestConfig::DefaultFactory().Override = variant;
        // The section's own variants, which the headshot challenge's panel stands in for while it is on.
        challenges::HeadshotChallengeConfig noChallenge;
        noChallenge.Enabled = false;
        challenges::HeadshotChallengeConfig::DefaultFactory().Override = noChallenge;
        // A default perks record has the new perks off, which keeps the classic popup in play.
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    // The returned object lets a test switch the section off and on again. A second of game time
    // passes first, so a popup that the visit opens is already up when the caller asserts.
    Ref<SceneObject> ShowSection() {
        const Ref<SceneObject> section = Game().Show("subscriptions/SingleplayerStoreSubscriptionSection");
        Game().Seconds(1);
        return section;
    }

    // Follows the option's StoreItemPack component to its data and on to the id without a check,
    // so the option must hold a pack with an id. It reads whatever pack the option holds at that
    // moment, which is how the tests see a trial switch exchange it.
    static const store::IapId& WeeklyPackOf(const SceneObject& option) {
        return *option.GetComponent<store::StoreItemPack>()->Data()->IapId();
    }

    bool Shows(std::string_view path) { return static_cast<bool>(Game().Find(path)); }

    // Does nothing unless KARVEX_SHOTS names a folder, so no result depends on the pictures.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static SinglePlayerSubscriptionInteractor& Premium() { return App::SinglePlayerSubscriptionInteractor(); }

    /// The events of the pack store's analytics of that name, from the store that is on.
    static std::vector<JsonValue> PackStoreEvents(const std::string& name) {
        // Either store may be on, so both prefixes are read and joined: "IapPurchaseClick" gathers
        // "PackageStoreIapPurchaseClick" and then "NewPackStoreIapPurchaseClick". A count of one
        // therefore means one event across both.
        std::vector<JsonValue> events = analytics::LoggedEvents("PackageStore" + name);
        for (JsonValue& event : analytics::LoggedEvents("NewPackStore" + name)) events.push_back(std::move(event));
        return events;
    }
};

TEST_F(StorePremiumSection, TheVariantFollowsTheRecordAndTheControlWinsWhenBothAreOn) {
    struct Case {
        bool control;
        bool withPopup;
        SingleplayerStoreSubscriptionAbTestSelector::SingleplayerStoreSubscription expected;
    };
    using Variant = SingleplayerStoreSubscriptionAbTestSelector::SingleplayerStoreSubscription;
    // StoreWithPopup needs its own switch on and the control's off. With both on the control wins,
    // and with both off it is the fallback.
    const Case cases[] = {
        {false, true, Variant::StoreWithPopup}, {true, true, Variant::Control}, {false, false, Variant::Control}};
    BootToHome();
    // The selector reads the override again at each call, so one boot serves all the rows.
    for (const Case& test : cases) {
        SingleplayerStoreSubscriptionAbTestConfig config;
        config.ControlEnabled = test.control;
        config.StoreWithPopupEnabled = test.withPopup;
        SingleplayerStoreSubscriptionAbTestConfig::DefaultFactory().Override = config;
        EXPECT_EQ(SingleplayerStoreSubscriptionAbTestSelector::EnabledPopup(), test.expected);
    }
}

TEST_F(StorePremiumSection, TheFirstVisitOpensThePopupAndItsClosingShowsTheSectionsOwnOptions) {
    BootToHome();
    const Ref<SceneObject> section = ShowSection();
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FALSE(Shows("StoreWithPopup/Container"));
    EXPECT_EQ(PackStoreEvents("PremiumPopupShowedUp").size(), 1U);

    Tap("SubscriptionPopup/Close");
    Game().Seconds(1);
    EXPECT_TRUE(Shows("StoreWithPopup/Container"));
    // The trial is chosen first: its continue text and its first days free.
    Game().ExpectText("Start my free trial");
    Game().ExpectText("Your first 7 days are free");
    Game().ExpectText("7 days");
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Options/FreeTrial")).DefaultId(),
              "com.brisvale.karvex.weeklypremium.bundle.high");
    Shot("store_premium_section.png");
    Tap("Options/Month");
    Game().ExpectText("Continue");
    Game().ExpectText("$12.99");
    // The free days belong to the trial option, so their line goes once the month is chosen.
    EXPECT_FALSE(Shows("Container/FirstDaysFree"));
    Shot("store_premium_month.png");

    // Leaving and coming back shows the options at once, without the popup.
    section->SetActive(false);
    section->SetActive(true);
    // The wait gives a popup time to open, so that its absence below means something.
    Game().Seconds(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(Shows("StoreWithPopup/Container"));

    // The month is tapped again, so the purchase does not depend on which option the returning
    // section has chosen.
    Tap("Options/Month");
    Tap("Container/Continue");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
    // The purchase reaches the pack store's analytics under its product id.
    const std::vector<JsonValue> clicked = PackStoreEvents("IapPurchaseClick");
    // An assertion that stops the test, because front() below needs at least one event.
    ASSERT_EQ(clicked.size(), 1U);
    // Looks for the product's part of the id, which leaves the price suffix after it free to
    // change.
    EXPECT_NE(clicked.front()["parameters"]["sku"].AsString().find("monthlypremium"), std::string::npos);
}

TEST_F(StorePremiumSection, TheThreeDayTrialIsSoldWhenTheRecordGrantsIt) {
    BootToHome();
    // Set after the boot but before the section is shown. The same FreeTrial option that carries
    // the "high" id for seven days then carries "trial3".
    SubscriptionAbTestConfig trial;
    trial.Enable3DaysFreeTrial = true;
    SubscriptionAbTestConfig::DefaultFactory().Override = trial;
    // The first visit's popup, closed: the section then offers its own options.
    ShowSection();
    ASSERT_TRUE(Popup<SubscriptionPopup>()->IsShowing());
    Tap("SubscriptionPopup/Close");
    Game().Seconds(1);
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Options/FreeTrial")).DefaultId(),
              "com.brisvale.karvex.weeklypremium.bundle.trial3");
    Game().ExpectText("3 days");
    Game().ExpectText("Your first 3 days are free");
}

// The control variant lists the periods at once and opens no popup. Its switch exchanges the pack
// of the week option: "low" without a trial, "high" with one, and "low" again after a second tap.
TEST_F(StorePremiumSection, TheControlsSwitchAddsTheTrialToTheWeekAndTakesItAway) {
    SingleplayerStoreSubscriptionAbTestConfig control;
    control.ControlEnabled = true;
    BootToHome(control);
    ShowSection();
    EXPECT_TRUE(Shows("Control/Periods"));
    EXPECT_FALSE(Popup<SubscriptionPopup>()->IsShowing());
    Game().ExpectText("TRY IT FREE FOR 7 DAYS FIRST");
    Shot("store_premium_control.png");
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Periods/Week")).DefaultId(), "com.brisvale.karvex.weeklypremium.bundle.low");
    Tap("Control/OptionalTrial");
    Game().ExpectText("FREE TRIAL ON");
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Periods/Week")).DefaultId(), "com.brisvale.karvex.weeklypremium.bundle.high");
    Tap("Control/OptionalTrial");
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Periods/Week")).DefaultId(), "com.brisvale.karvex.weeklypremium.bundle.low");

    // No Continue tap follows: in this variant a tap on a period is the purchase itself.
    Tap("Periods/Year");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
}

TEST_F(StorePremiumSection, ATrialSwitchWithoutItsWeeklyPackChangesItsLookAndSellsNothingElse) {
    SingleplayerStoreSubscriptionAbTestConfig control;
    control.ControlEnabled = true;
    BootToHome(control);
    ShowSection();
    const Ref<OptionalFreeTrialButton> button =
        Game().Find("Control/OptionalTrial")->GetComponent<OptionalFreeTrialButton>();
    ASSERT_TRUE(button);
    // A template may leave the pack out: the switch then only turns its look over.
    Fields fields = Fields::Of(*button);
    const Field* pack = fields.Find("weeklyPack");
    // The next line casts the field's address to a Ref of StoreItemPack, so the field must exist
    // under this name and keep that type. A renamed field stops the test here instead of at a null
    // pointer.
    ASSERT_NE(pack, nullptr);
    *static_cast<Ref<store::StoreItemPack>*>(pack->address) = {};
    // Copied into a string of its own, so the comparison after the tap is with the earlier id and
    // not with whatever the option holds by then.
    const std::string before = WeeklyPackOf(*Game().Find("Periods/Week")).DefaultId();
    Tap("Control/OptionalTrial");
    Game().ExpectText("FREE TRIAL ON");
    EXPECT_EQ(WeeklyPackOf(*Game().Find("Periods/Week")).DefaultId(), before);
}

}  // namespace
}  // namespace karvex::subscriptions
