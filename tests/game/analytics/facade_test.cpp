/*
 * Exercises the analytics facade and its senders on a bare engine, without the game's app. Before
 * each test the engine is started, the one facade component is created and a user id is set, which
 * later events then carry in their headers. The tests call the senders and compare the recorded
 * events by order, parameters and headers. Attributes, one-time marks and first-time steps are
 * kept in storage and outlive a relaunch, while the component has to be created again. Sources,
 * offers, promotions and an open transaction are state shared between calls, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/files.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/core/time/app_date_time.h"
#include "framework/platform/platform_sdk.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/attribution_events.h"
#include "game/analytics/daily_statistics.h"
#include "game/analytics/device_analytics_info.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/ftue_analytics.h"
#include "game/analytics/level_analytics.h"
#include "game/analytics/performance_analytics.h"
#include "game/analytics/settings_analytics.h"
#include "game/offers/sale/weapon_promotion.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"

namespace karvex::analytics {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* TransactionEvent = "catalog.games.karvex.EconomyTransaction";

class AnalyticsFacade : public EngineTest {
protected:
    // Each test begins with a running facade. The same steps are in a function of their own
    // because a test that relaunches has to repeat them.
    AnalyticsFacade() { Start(); }

    // The engine must run before the component can be made in it. The user id comes last and is
    // the one header the tests can count on.
    static void Start() {
        Engine::Current().Start();
        Analytics::CreateSingleton();
        Analytics::UpdateUserAttribute("UserId", "ann");
    }

    /// One parameter of every event so far.
    static Texts Sent(std::string_view parameter) {
        // Gives one entry for each event, with an empty text where the event lacks the parameter.
        // Positions therefore match those of the logged ids, and an unexpected event shows up as
        // an extra entry.
        Texts values;
        for (const JsonValue& event : LoggedEvents()) values.push_back(event["parameters"][parameter].AsString());
        return values;
    }
};

// An event is known by its name and its first set of parameters. The second Won for 012 is dropped
// although its attempts differ, and 013 is a new event, so the attempts sent are 1 and 3.
TEST_F(AnalyticsFacade, OneTimeEventsAndAttributesOutliveARelaunch) {
    Analytics::UpdateUserAttribute("cohort", 4);
    Analytics::LogOneTimeEvent("Won", {{"LevelDesc", "012"}}, {{"Attempts", 1}});
    // Asking also marks the tag as seen: the same question after the relaunch is answered with
    // false.
    EXPECT_TRUE(FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstConnection));
    Relaunch();
    Start();
    Analytics::LogOneTimeEvent("Won", {{"LevelDesc", "012"}}, {{"Attempts", 2}});
    Analytics::LogOneTimeEvent("Won", {{"LevelDesc", "013"}}, {{"Attempts", 3}});

    EXPECT_EQ(LoggedEventIds(), (Texts{"OneTime_Won", "OneTime_Won"}));
    EXPECT_EQ(Sent("Attempts"), (Texts{"1", "3"}));
    // Only the user id is set again after the relaunch, so the cohort in this header must have
    // been loaded from storage. The number 4 is kept and sent as text.
    EXPECT_EQ(LoggedEvents().back()["headers"].Dump(), R"({"UserId":"ann","cohort":"4"})");
    EXPECT_FALSE(FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstConnection));
}

// The first component survives the loading of another scene, and creating the singleton again
// gives back the same one. The second is reported as a duplicate and destroyed, so its reference
// reads as empty at the end.
TEST_F(AnalyticsFacade, OneComponentStaysAcrossScenesAndASecondIsRefused) {
    const Ref<Analytics> first = Analytics::Instance();
    ASSERT_TRUE(first);
    const Ref<Analytics> second = &Add<Analytics>();
    EXPECT_EQ(TakeLogged("Duplicated manager"), 1);
    AddScene("Void", "{}");
    Scenes::Load("Void");
    Analytics::CreateSingleton();
    EXPECT_EQ(Analytics::Instance(), first);
    EXPECT_FALSE(second);
}

// An attribute is compared by its text, so the number 4 and the text 4 are the same value.
TEST_F(AnalyticsFacade, AnAttributeIsWrittenOnlyWhenItChanges) {
    constexpr const char* Key = "Analytics_UserAttributes";
    Analytics::UpdateUserAttribute("cohort", 4);
    EXPECT_EQ(Preferences::GetString(Key), R"({"UserId":"ann","cohort":"4"})");
    // This marker replaces the stored text so that any write would show. An equal value, an empty
    // name and an absent value must all leave it alone.
    Preferences::SetString(Key, "untouched");
    Analytics::UpdateUserAttribute("cohort", "4");
    Analytics::UpdateUserAttribute("", 5);
    Analytics::UpdateUserAttribute("tier", Value());
    EXPECT_EQ(Preferences::GetString(Key), "untouched");
    // A real change writes the whole set again from memory. The user id is back and the marker is
    // gone, so the stored text was not read on the way.
    Analytics::UpdateUserAttribute("cohort", 5);
    EXPECT_EQ(Preferences::GetString(Key), R"({"UserId":"ann","cohort":"5"})");
}

// Text that is not JSON, an array and a bare string are all treated as no attributes, and the
// facade still starts and sends.
TEST_F(AnalyticsFacade, StoredAttributesThatAreNotAnObjectLoadAsNone) {
    for (const char* stored : {"", "cohort=4", "[4]", R"("cohort")"}) {
        Preferences::SetString("Analytics_UserAttributes", stored);
        Relaunch();
        // The fixture's own start is not used here, because it sets a user id and the headers
        // would then not be empty.
        Engine::Current().Start();
        Analytics::CreateSingleton();
        Analytics::ToolsAnalytics().LogEvent("Probe");
        EXPECT_EQ(LoggedEvents().back()["headers"].Dump(), "{}") << stored;
    }
}

// Once the application is quitting, the facade must not come back to life. Its static calls may
// still arrive from objects that are being torn down, and must do without the component.
TEST_F(AnalyticsFacade, AfterQuittingNothingIsMadeAndTheSendersStillAnswer) {
    // The quit has to be announced before the component is destroyed; it is what keeps the later
    // call from creating a new one.
    Application::NotifyQuit();
    DestroyImmediate(Analytics::Instance());
    Analytics::UpdateUserAttribute("cohort", 9);
    Analytics::CreateSingleton();
    EXPECT_FALSE(Analytics::IsValid());
    // The cohort set after the quit was not stored.
    EXPECT_EQ(Preferences::GetString("Analytics_UserAttributes"), R"({"UserId":"ann"})");
    EXPECT_EQ(Analytics::GetLastSelectedLevelName(), "level_selected_null");
    Analytics::LogEndSessionEvents();

    Analytics::Economy().StartTransaction();
    Analytics::Economy().CurrencyVariation("Soft", 10);
    // Starting again closes the first transaction, which logs it. The new one stays open and logs
    // nothing, so the list below holds one transaction and one step, and nothing from the end of
    // the session.
    Analytics::Economy().StartTransaction();
    Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstInterstitial);
    EXPECT_EQ(LoggedEventIds(), (Texts{TransactionEvent, "catalog.games.karvex.FtueStepCompleted"}));
}

// The logger does not exist until a frame has run. The tokens are supplied after it was made, so
// it has to look them up when a milestone is logged and not when it is built.
TEST_F(AnalyticsFacade, TheWeaponUpgradeLoggerIsMadeOnTheFirstFrameAndReadsTokensThatCameLater) {
    EXPECT_FALSE(*Analytics::weaponUpgradeLogger);
    Step();
    ASSERT_TRUE(*Analytics::weaponUpgradeLogger);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"AttributionEvents": {"Tokens": {"WeaponUpgrade5": "up5"}}})");
    const auto file = DataPath() / "reports/attribution.jsonl";
    // The milestones reach the attribution service through the platform's adapter: with the service running but no
    // platform built, nothing is sent.
    sdk::Get<sdk::Attribution>().Start({.appToken = "started-by-hand"});
    (*Analytics::weaponUpgradeLogger)->LogWeaponUpgrade(5);
    // Asking for the instance builds the platform, and with it the adapter that carries milestones
    // to the service.
    platform::PlatformSDK::Instance();
    (*Analytics::weaponUpgradeLogger)->LogWeaponUpgrade(4);
    (*Analytics::weaponUpgradeLogger)->LogWeaponUpgrade(5);
    // The file is written in the background, so the wait runs on real time. It may not exist at
    // first, which is why that is checked before it is read.
    EXPECT_TRUE(
        StepUntilOnTheWall([&] { return FileExists(file) && ReadFile(file).find("up5") != std::string::npos; }));
    // The configuration has no token for upgrade 4, so that milestone is not sent.
    EXPECT_EQ(ReadFile(file).find("WeaponUpgrade4"), std::string::npos);
    // Only the milestone sent once the platform was there.
    const std::string sent = ReadFile(file);
    // The first and the last place of the token are the same, so it was sent once. The milestone
    // logged before the platform was built is dropped, not kept for later.
    EXPECT_EQ(sent.find("up5"), sent.rfind("up5"));
}

// Covers a whole transaction, from changes made before it is opened to the moment the next one
// closes it.
TEST_F(AnalyticsFacade, ATransactionSumsItsChangesAndIsClosedByTheNext) {
    EconomyAnalytics& economy = Analytics::Economy();
    // Naming a transaction and adding a change of zero leave nothing worth logging, so the start
    // that follows sends no event for them.
    economy.Setup("Empty", "Nothing", "Nowhere", true);
    economy.CurrencyVariation("Hard", 0);
    economy.StartTransaction();
    const std::string id = economy.GetEconomyTransactionId();
    // The first name stays when later ones do not ask to replace it, and an empty name is ignored
    // even when it does ask.
    economy.SetFeatureName("First", false);
    economy.SetFeatureName("Second", false);
    economy.SetFeatureName("", true);
    // Gains and losses are summed apart and not set off against each other: 100 and 50 give 150
    // gained, 30 and 20 give 50 spent.
    for (const int delta : {100, -30, 50, -20}) economy.CurrencyVariation("Soft", delta);
    economy.CurrencyVariation("Hard", 2);
    economy.AddItemReceived("Weapon", "A", 1);
    // An item without a name is written as None, so that the lists of types, names and amounts
    // keep matching by position.
    economy.AddItemReceived("Mod", "", 3);
    // Delivery time is rounded up to whole seconds, 90.2 to 91. The 5 seconds of the next upgrade
    // are not added, as the sum of 95.2 would give 96.
    economy.AddUpgradeReceived("Weapon", "AScope", 2, "mania", TimeSpan::FromSeconds(90.2));
    economy.AddUpgradeReceived("Gear", "Hat", 1, "", TimeSpan::FromSeconds(5));
    economy.StartTransaction();

    ASSERT_EQ(LoggedEventIds(), Texts{TransactionEvent});
    // Comparing the whole text also catches a parameter too many, which checks of single fields
    // would miss. The currencies are JSON text of their own inside it.
    EXPECT_EQ(LoggedEvents().back()["parameters"].Dump(),
              JsonValue::Object({{"economy_transaction_id", id},
                                 {"feature_name", "First"},
                                 {"currency_spent", R"({"Soft":50})"},
                                 {"currency_gained", R"({"Soft":150,"Hard":2})"},
                                 {"item_received_type", "Weapon,Mod"},
                                 {"item_received_name", "A,None"},
                                 {"upgrade_received_type", "Weapon,Gear"},
                                 {"upgrade_received_name", "AScope_2,Hat_1"},
                                 {"item_received_amount", "1,3"},
                                 {"total_delivery_time", "91"},
                                 {"remaining_delivery_time", "91"}})
                  .Dump());
    EXPECT_NE(economy.GetEconomyTransactionId(), id);
}

/// A rewarded video's reward is a transaction of its own: one still open is logged first, and a reward of nothing logs
/// nothing; an empty name or source leaves that field unset.
TEST_F(AnalyticsFacade, AVideosRewardIsATransactionOfItsOwn) {
    EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup("Arena.Reward", "CollectedReward", "Arena", true);
    economy.CurrencyVariation("Soft", 10);
    EconomyVariation gems;
    // The second amount is the hard currency, and the two zeros leave no entry in what is sent.
    gems.AddCurrencyVariations(0, 5, 0);
    // Given a location, the sender builds the feature name from VideoBonus and the location's name
    // and uses VideoBonus as the source. The other form takes both texts from the caller.
    AdsAnalytics::VideoReward(ads::VideoLocation::VideoGemsBonusPopup, gems);
    // The reward is empty, so this call logs nothing: four transactions are begun in this test and
    // three are logged.
    AdsAnalytics::VideoReward("CityMission.SkipMissionVideoBonus", "CityMission", {});
    AdsAnalytics::VideoReward("", "CityMission", gems);

    ASSERT_EQ(LoggedEventIds(), (Texts{TransactionEvent, TransactionEvent, TransactionEvent}));
    EXPECT_EQ(Sent("feature_name"), (Texts{"Arena.Reward", "VideoBonus.VideoGemsBonusPopup", ""}));
    EXPECT_EQ(Sent("feature_action"), (Texts{"CollectedReward", "CollectedVideoReward", "CollectedVideoReward"}));
    EXPECT_EQ(Sent("transaction_source"), (Texts{"Arena", "VideoBonus", "CityMission"}));
    EXPECT_EQ(Sent("currency_gained"), (Texts{R"({"Soft":10})", R"({"Hard":5})", R"({"Hard":5})"}));
}

// A level-up with a reward logs the transaction first and then the level-up with the same id, so
// the two can be joined. Without a reward there is no transaction event, but the level-up still
// has a new id.
TEST_F(AnalyticsFacade, ALevelUpFollowsTheTransactionThatItNames) {
    EconomyVariation reward;
    reward.AddCurrencyVariations(500, 0, 0);
    LevelAnalytics::LevelUp(reward, 2);
    LevelAnalytics::LevelUp({}, 3);

    const char* levelUp = "catalog.games.karvex.PlayerLevelUp";
    ASSERT_EQ(LoggedEventIds(), (Texts{TransactionEvent, levelUp, levelUp}));
    const Texts ids = Sent("economy_transaction_id");
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    // The first event is the transaction. Its header already has level 2, so the player's level
    // must be updated before the transaction is closed.
    EXPECT_EQ(LoggedEvents().front()["headers"]["player_level"].AsString(), "2");
}

// Each family has its own name, and a step is sent with the number it has in the enumeration. A
// text passed with an additional step takes the place of the family name, as save7 does.
TEST_F(AnalyticsFacade, FirstTimeStepsCarryTheirFamilyNumberAndName) {
    Analytics::FTUE().NewPlayerStepEvent(FTUEAnalytics::NewPlayerFTUEStep::OnboardMission3);
    Analytics::FTUE().AdvancedTutorialStepEvent(FTUEAnalytics::AdvancedTutorialStep::FirstNewCityPopup);
    Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstInterstitial);
    Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::UserReinstalled, "save7");

    EXPECT_EQ(Sent("name"), (Texts{"NewPlayer", "AdvancedTutorial", "Additional", "save7"}));
    EXPECT_EQ(Sent("step_number"), (Texts{"3", "20", "28", "22"}));
    EXPECT_EQ(Sent("step_name").front(), "OnboardMission3");
    // The last step of each family is kept.
    EXPECT_EQ(Analytics::FTUE().CurrentNewPlayerStep(), FTUEAnalytics::NewPlayerFTUEStep::OnboardMission3);
    EXPECT_EQ(Analytics::FTUE().CurrentAdvancedTutorialStep(), FTUEAnalytics::AdvancedTutorialStep::FirstNewCityPopup);
}

// The sender reads both stored steps when it is built. 5 is a known step and is taken over; 99
// belongs to no step and counts as None, from which the family can go on.
TEST_F(AnalyticsFacade, FirstTimeStepsStartFromTheStoredOnesAndAnUnknownNumberAsNone) {
    Preferences::SetInt("FTUENewPlayerStep", 5);
    Preferences::SetInt("FTUEAdvancedTutorialStep", 99);
    // Built by hand after the numbers were stored, since the facade was already created by the
    // fixture before they were there.
    FTUEAnalytics sender(Analytics::ToolsAnalytics());
    EXPECT_EQ(sender.CurrentNewPlayerStep(), FTUEAnalytics::NewPlayerFTUEStep::FirstPrimaryMission);
    EXPECT_EQ(sender.CurrentAdvancedTutorialStep(), FTUEAnalytics::AdvancedTutorialStep::None);
    sender.AdvancedTutorialStepEvent(FTUEAnalytics::AdvancedTutorialStep::FirstShootingRange);
    EXPECT_EQ(sender.CurrentAdvancedTutorialStep(), FTUEAnalytics::AdvancedTutorialStep::FirstShootingRange);
    // The step just sent, 13, has replaced the unusable 99 in storage.
    EXPECT_EQ(Preferences::GetInt("FTUEAdvancedTutorialStep"), 13);
}

TEST_F(AnalyticsFacade, ACurrencyVariationNamesThePromotionTheArsenalShowedUntilItIsCleared) {
    {
        // The inner scope ends this promotion's life before it is read back. If the facade kept
        // only the pointer, the checks after the scope would read a dead object.
        offers::Promotion shown;
        shown.PromotionId = "spring";
        Analytics::SetCurrentPromotion(&shown);
    }
    // The arsenal's promotion is gone; the facade still has what it showed.
    ASSERT_TRUE(Analytics::CurrentPromotion());
    EXPECT_EQ(Analytics::CurrentPromotion()->PromotionId, "spring");
    Analytics::CurrencyVariation("Soft", "Weapon", -10, 90);
    Analytics::SetCurrentPromotion(nullptr);
    Analytics::CurrencyVariation("Soft", "Weapon", -10, 80);

    const std::vector<JsonValue> events = LoggedEvents("SoftCurrencyVar");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]["parameters"]["Promotion"].AsString(), "spring");
    // Once cleared, the parameter is left out and not sent empty.
    EXPECT_FALSE(events[1]["parameters"].Contains("Promotion"));
}

// Not known and not specified are different answers: before any screen or offer there is no value
// at all, while a cleared offer gives a text.
TEST_F(AnalyticsFacade, NoSourceIsKnownBeforeAScreenOrAnOfferAndAClearedOfferIsNotSpecified) {
    EXPECT_EQ(Analytics::OfferSource(), std::nullopt);
    EXPECT_EQ(Analytics::GetSource(), std::nullopt);
    Analytics::CurrencyVariation("Soft", "Weapon", -10, 90);
    EXPECT_FALSE(LoggedEvents("SoftCurrencyVar").back()["parameters"].Contains("Source"));

    Analytics::SetPurchaseSource("Hub");
    Analytics::ClearOffer();
    EXPECT_EQ(Analytics::OfferSource(), "NotSpecified");
    Analytics::CurrencyVariation("Soft", "Weapon", -10, 80);
    // The clearing of the offer did not touch the purchase source, and that is the one the event
    // names.
    EXPECT_EQ(LoggedEvents("SoftCurrencyVar").back()["parameters"]["Source"].AsString(), "Hub");
}

// The second A is no change of screen, so it reports the same previous screen as the first. If it
// counted, the list would be none, A, A.
TEST_F(AnalyticsFacade, ARepeatedScreenKeepsThePreviousOne) {
    for (const char* screen : {"A", "A", "B"}) Analytics::Screens::LogScreenShow(screen);
    EXPECT_EQ(Sent("PreviousScreenName"), (Texts{"none", "none", "A"}));
}

// The second purchase is dropped even though its currency differs, because the outcome was already
// logged for this offer. Declining with false sends no event, or there would be a third entry in
// the list. Clearing the offer lets the next outcome through.
TEST_F(AnalyticsFacade, ABuyOutcomeIsLoggedOnceUntilTheOfferIsCleared) {
    Analytics::PressedBuy("Shop", "Soft", "Completed");
    Analytics::PressedBuy("Shop", "Hard", "Completed");
    Analytics::DeclineOffer(false);
    Analytics::ClearOffer();
    Analytics::PressedBuy("Shop", "Pvp", "Completed");
    EXPECT_EQ(Sent("Currency"), (Texts{"Soft", "Pvp"}));
}

// The currency's letters are brought to one form for the event's name: PVP becomes Pvp.
TEST_F(AnalyticsFacade, ACurrencyVariationIsNamedAfterItsCurrency) {
    Analytics::SetPurchaseSource("Home");
    Analytics::CurrencyVariation("PVP", "Reward", -5, 10);
    EXPECT_EQ(LoggedEventIds(), Texts{"PvpCurrencyVar"});
    EXPECT_EQ(Sent("Source"), Texts{"Home"});
}

// Switching the audio changes only an attribute, which travels in the headers of the next event.
// The change of controls is the single event sent.
TEST_F(AnalyticsFacade, OnlyAChangedSettingSendsAnEvent) {
    SettingsAnalytics::SetAudioEnabled(false);
    SettingsAnalytics::ControlTypeChanged(true);
    EXPECT_EQ(Sent("definition"), Texts{"touch"});
    EXPECT_EQ(LoggedEvents().back()["headers"]["settings.audio_on"].AsString(), "False");
}

// Names and values are joined with underscores in the order given, so the same parameters in
// another order would make another event. Truth values are written with a capital, and without
// parameters the name alone is the id.
TEST_F(AnalyticsFacade, AOneTimeEventIsIdentifiedByItsNameAndEachUniqueParameterInOrder) {
    EXPECT_EQ(Analytics::EventIdForOneTimeEvent("Reward", {{"id", "gold"}, {"n", 3}}), "Reward_id_gold_n_3");
    EXPECT_EQ(Analytics::EventIdForOneTimeEvent("Reward", {{"first", true}}), "Reward_first_True");
    EXPECT_EQ(Analytics::EventIdForOneTimeEvent("Reward", {}), "Reward");
}

// An error without extra data sends the word none. The tutorial's start is an ordinary event, so
// two calls give two entries, unlike a one-time event.
TEST_F(AnalyticsFacade, AnErrorWithoutExtraDataSendsNoneAndEachTutorialStartIsLogged) {
    Analytics::LogError("KillCam: Bullet instance is null");
    Analytics::LogError("KillCam: Bullet instance is null", "Weapon: M24");
    EXPECT_EQ(Sent("ExtraData"), (Texts{"none", "Weapon: M24"}));
    EXPECT_EQ(Sent("ErrorMessage"), (Texts{"KillCam: Bullet instance is null", "KillCam: Bullet instance is null"}));
    Analytics::StartedTutorial3();
    Analytics::StartedTutorial3();
    Analytics::DoResumeEvents();
    EXPECT_EQ(LoggedEventIds(),
              (Texts{"KarvexErrorWithExtraData", "KarvexErrorWithExtraData", "StartedTutorial3_StartRecording",
                     "StartedTutorial3_StartRecording", "Resumed"}));
}

// Nothing is called on the facade here, which listens to the clocks' events itself. The network
// time source is raised twice and logged twice, so a source is not remembered once it has been
// validated.
TEST_F(AnalyticsFacade, EachSourceOfTheTrustedClockThatBecomesReadyIsLoggedAsValidated) {
    // The first call fetches the event and the second raises it.
    core::AppDateTimeKarvex::NtpClockReady()();
    core::AppDateTimeKarvex::HttpClockReady()();
    core::AppDateTimeKarvex::NtpClockReady()();
    EXPECT_EQ(LoggedEventIds(),
              (Texts{"AppDateTimeNtpValidation", "AppDateTimeHttpValidation", "AppDateTimeNtpValidation"}));
    EXPECT_EQ(Sent("Successful"), (Texts{"True", "True", "True"}));
}

// The bucket is the largest product of the initial value and a power of the ratio that does not
// pass the value: 25 from 10 goes to 20, as 40 would be too much. A value below the initial one is
// returned as it is. For the largest int the answer is 1 << 30, and one more doubling would not
// fit, so the search must stop without overflowing.
TEST_F(AnalyticsFacade, BucketsRoundDownToAPowerOfTheRatio) {
    const std::vector<std::tuple<int, int, int>> cases = {
        {9, 10, 9}, {19, 10, 10}, {25, 10, 20}, {80, 10, 80}, {0, 1, 0}, {8, 1, 8}, {2147483647, 1, 1 << 30}};
    for (const auto& [value, initial, bucket] : cases) EXPECT_EQ(Analytics::GetBucket(value, initial, 2), bucket);
}

// The range sent is that of the last day played, not of today, and it has to survive saving and
// loading.
TEST_F(AnalyticsFacade, ANewDaySendsTheBalanceRangeOfTheLastOnePlayed) {
    // With no purchase days, the days since the last purchase are sent as -1 and the days spent as
    // 0.
    const auto history = [] { return PurchaseDays{}; };
    const core::SaveDocument document;
    core::LongItemData gems;
    // Set before the service exists, so 500 is the balance it starts from. With 120 and 300 to
    // follow, the day's range is 120 to 500.
    gems.SetLongAmount(500);
    core::SaveableRepository repository;
    {
        DailyStatisticsService service(repository, gems, history);
        for (const int balance : {120, 300}) gems.SetLongAmount(balance);
    }
    // The day is not over yet, so there is no finished day to report and the headers lack its
    // figures.
    Analytics::DoResumeEvents();
    EXPECT_FALSE(LoggedEvents().back()["headers"].Contains("days_played"));

    // Three days go by, but only one of them was played, so the count sent is 1.
    Clock().Advance(3 * 86400);
    core::SaveableRepository loaded;
    // Goes through the saved form, so the new service can know the old day only from what was
    // written.
    loaded.Load(repository.Save(document), document);
    DailyStatisticsService service(loaded, gems, history);
    Analytics::DoResumeEvents();
    EXPECT_EQ(LoggedEvents().back()["headers"].Dump(),
              R"({"UserId":"ann","days_since_last_purchase":"-1","days_spent":"0","days_played":"1",)"
              R"("currency_balance_daily_max.Hard":"500","currency_balance_daily_min.Hard":"120"})");
}

// A date cut short, as a damaged save may hold it, is dated today; the days counted so far are kept.
TEST_F(AnalyticsFacade, ARecordWhoseDateCannotBeReadKeepsItsDaysPlayed) {
    const auto history = [] { return PurchaseDays{}; };
    const core::SaveDocument document;
    core::LongItemData gems;
    gems.SetLongAmount(40);
    core::SaveableRepository repository;
    // The date has a year and a month but no day. The count is stored as text and is still read as
    // 4.
    repository.Load(
        core::SaveObject().Set("DailyStatisticsValue",
                               core::SaveObject().Set("Date", core::SaveArray({2026, 1})).Set("DaysPlayed", "4")),
        document);
    DailyStatisticsService service(repository, gems, history);
    Analytics::DoResumeEvents();
    EXPECT_FALSE(LoggedEvents().back()["headers"].Contains("days_played")) << "the record is dated today";

    Clock().Advance(86400);
    // Changed after the day has turned. The minimum sent is the 40 of the day that ended, and the
    // count goes from 4 to 5.
    gems.SetLongAmount(60);
    Analytics::DoResumeEvents();
    EXPECT_EQ(LoggedEvents().back()["headers"]["days_played"].AsString(), "5");
    EXPECT_EQ(LoggedEvents().back()["headers"]["currency_balance_daily_min.Hard"].AsString(), "40");
}

// The memory reports start from the device's figures and add the moment's own: the quality level once more under its
// own key, whether the game is in the background, and each subcontext entry under a prefix, an absent value as "none".
TEST_F(AnalyticsFacade, MemoryReportsAddTheContextTheStateAndThePrefixedSubcontext) {
    // Without focus the game counts as being in the background. It is given back before the second
    // report, which has to say False.
    Application::SetFocused(false);
    PerformanceAnalytics::LogDeviceMemory("CityMissionStart", {{"city", "Ashgrove"}, {"repetitionType", Value()}});
    Application::SetFocused(true);
    PerformanceAnalytics::LogDeviceMemory("PvpMissionStart");
    PerformanceAnalytics::LogDeviceMemoryLow(true);

    EXPECT_EQ(LoggedEventIds(), (Texts{"MemoryInfo", "MemoryInfo", "LowMemory"}));
    const JsonValue mission = LoggedEvents()[0]["parameters"];
    EXPECT_EQ(mission["Context"].AsString(), "CityMissionStart");
    EXPECT_EQ(mission["Quality"].AsString(), mission["quality"].AsString());
    EXPECT_EQ(mission["Quality"].AsString(), std::to_string(CurrentQualityLevel()));
    EXPECT_EQ(mission["Background"].AsString(), "True");
    EXPECT_EQ(mission["Subcontext_city"].AsString(), "Ashgrove");
    // The entry was passed with no value; it is still sent, so the report shows that it was
    // absent.
    EXPECT_EQ(mission["Subcontext_repetitionType"].AsString(), "none");
    EXPECT_TRUE(mission.Contains("SystemTotalMemory")) << "the device's own figures come first";

    const JsonValue match = LoggedEvents()[1]["parameters"];
    EXPECT_EQ(match["Background"].AsString(), "False");
    // No subcontext was passed this time, and nothing of the first report's may be left over.
    for (const JsonMember& member : match.Members()) EXPECT_FALSE(member.key.starts_with("Subcontext_")) << member.key;

    // The low-memory report shares the quality figures but has no context. The flag it was called
    // with is sent as IsInGame.
    const JsonValue low = LoggedEvents()[2]["parameters"];
    EXPECT_EQ(low["IsInGame"].AsString(), "True");
    EXPECT_TRUE(low.Contains("time"));
    EXPECT_TRUE(low.Contains("Quality"));
    EXPECT_FALSE(low.Contains("Context"));
}

TEST_F(AnalyticsFacade, TheFactoryReadsThisSystemAndTheOtherKindsTellTheEnginesFiguresOrNothing) {
    const std::unique_ptr<IDeviceAnalyticsInfo> made = DeviceAnalyticsFactory().CreateDeviceAnalyticsInfo();
    // The cast gives null for any other kind, so this checks which type the factory chose on this
    // system.
    EXPECT_TRUE(dynamic_cast<const LinuxDeviceAnalyticsInfo*>(made.get()));
    EXPECT_TRUE(made->GetMemoryInfo().Find("SystemTotalMemory"));

    const BaseDeviceAnalyticsInfo base;
    // The base has no reading of free memory and answers with the device's total for both, so its
    // free figure is not a measurement.
    EXPECT_EQ(base.GetTotalMemory(), Device::MemoryMegabytes());
    EXPECT_EQ(base.GetAvailableFreeMemory(), Device::MemoryMegabytes());
    EXPECT_TRUE(base.GetMemoryInfo().empty());
    EXPECT_EQ(base.GetDeviceSettings().begin()->first, "operatingSystem");
    EXPECT_EQ(base.GetDeviceSettings().at("processorFrequency").Text(), std::to_string(Device::ProcessorFrequency()));
    EXPECT_EQ(base.GetDeviceSettings().at("processorCount").Text(), std::to_string(Device::ProcessorCount()));

    // The other phone family's adds nothing to the base.
    const IosDeviceAnalyticsInfo ios;
    EXPECT_EQ(ios.GetTotalMemory(), base.GetTotalMemory());
    EXPECT_TRUE(ios.GetMemoryInfo().empty());
    EXPECT_EQ(ios.GetDeviceSettings().size(), base.GetDeviceSettings().size());

    const NullDeviceAnalyticsInfo none;
    // This kind reports zero and empty sets where the base would fall back on the engine's
    // figures.
    EXPECT_EQ(none.GetTotalMemory(), 0);
    EXPECT_TRUE(none.GetMemoryInfo().empty());
    EXPECT_TRUE(none.GetDeviceSettings().empty());
}

// One object is asked before and after the file changes, so a figure kept from the first reading
// would fail the second half.
TEST_F(AnalyticsFacade, SystemMemoryIsReadAfreshEachTime) {
    // Looks for meminfo in the folder it is given, which lets the test write the system's figures
    // itself.
    const LinuxDeviceAnalyticsInfo device(DataPath());
    WriteFileAtomically(DataPath() / "meminfo", "MemTotal:  3145728 kB\nMemAvailable:  2097152 kB\n");
    // The file counts in kB and the answer is in megabytes: 3145728 / 1024 = 3072. The 2048
    // megabytes available are not yet low memory.
    EXPECT_EQ(device.GetTotalMemory(), 3072);
    EXPECT_EQ(device.GetMemoryInfo().at("SystemIsLowMemory").Text(), "False");

    WriteFileAtomically(DataPath() / "meminfo", "MemTotal:  3145728 kB\nMemAvailable:  1024 kB\n");
    EXPECT_EQ(device.GetAvailableFreeMemory(), 1);
    // The memory report gives bytes where the getter gives megabytes: 1024 kB is 1 there and
    // 1048576 here. That little counts as low memory.
    EXPECT_EQ(device.GetMemoryInfo().at("SystemAvailableMemory").Text(), "1048576");
    EXPECT_EQ(device.GetMemoryInfo().at("SystemIsLowMemory").Text(), "True");
}

}  // namespace
}  // namespace karvex::analytics
