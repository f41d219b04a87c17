#include <gmock/gmock.h>

#include "base/bytes.h"
#include "base/culture.h"
#include "base/files.h"
#include "engine/device/settings.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/logging/logger.h"
#include "framework/remoteconfig/actions/remote_actions.h"
#include "support/framework/stand_in.h"

namespace karvex::remoteconfig {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// Keeps what is sent, and passes it on to its loggers as the analytics module does.
class RecordingAnalytics : public analytics::modules::IAnalytics {
public:
    bool Initialized() const override { return true; }
    bool IsEnabled() const override { return true; }
    std::string AdId() const override { return {}; }
    std::string ActivationDate() const override { return {}; }
    bool IsFirstSession() const override { return false; }
    int SessionCount() const override { return 4; }
    std::string FirstInstallId() const override { return {}; }
    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    void Initialize() override {}
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool) override {
        // Stored before the loggers hear of it, so whatever they report in answer follows its
        // cause in events.
        events.emplace_back(eventId, parameters);
        // The loop runs over a copy because a logger may send further events or change the list
        // while it handles this one. The shared pointers in the copy keep each logger alive until
        // the loop ends.
        for (const auto& logger : std::vector(loggers)) logger->LogEvent(eventId, parameters, false);
    }
    void SendEvent(const analytics::CatalogMessage&, bool) override {}
    void SetHeaderModifier(std::string_view, const analytics::Value&) override {}
    void AddLogger(std::shared_ptr<analytics::IAnalyticsLogger> logger) override { loggers.push_back(logger); }
    void RemoveLogger(const analytics::IAnalyticsLogger& logger) override {
        // Loggers are told apart by address, so the reference has to be to the very object that
        // was added.
        std::erase_if(loggers, [&](const auto& known) { return known.get() == &logger; });
    }
    // A value without a text is left out and not sent as an empty one. The rest takes the path of
    // a text event, so the loggers hear it too.
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters, bool) override {
        analytics::TextParameters texts;
        for (const auto& [key, value] : parameters) {
            if (value.Text()) texts.insert_or_assign(key, *value.Text());
        }
        SendEvent(eventId, texts, false);
    }
    void Upload() override {}

    // Compares by prefix, so a longer name that starts the same way is counted too. The names come
    // in the order in which they were sent.
    std::vector<std::string> Named(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : events) {
            if (name.starts_with(prefix)) names.push_back(name);
        }
        return names;
    }
    // The reference points into events, and the next event may move the vector's contents: read
    // the value, or copy it, before anything else is sent. An event that was not sent throws,
    // which fails the test.
    const analytics::TextParameters& Last(std::string_view name) const {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->first == name) return event->second;
        }
        throw std::out_of_range(std::string(name));
    }

    std::vector<std::pair<std::string, analytics::TextParameters>> events;
    std::vector<std::shared_ptr<analytics::IAnalyticsLogger>> loggers;
};

class RecordingLogger : public core::ILogger {
public:
    std::shared_ptr<ILogger> WithFields(const JsonValue&) const override { return nullptr; }
    void Write(Level, std::string_view message, const Values& values, const std::exception*) const override {
        lines.push_back(core::EngineLogger::Format(message, values));
    }
    // Mutable because Write is const in the interface and still has to add its line.
    mutable std::vector<std::string> lines;
};

// The three ways in which a rule reads the game: Fetch answers "~level" with 12, FetchArray
// answers "*weapons" with a list, and AutoFetch returns a tree for "player", in which
// "~player.wallet.gold" finds 40. Other names get an empty answer.
class GameFields : public ILiveOpsCriteriaFieldFetcher {
public:
    std::optional<CriteriaField> Fetch(std::string_view description) override {
        if (description == "level") return CriteriaField(12.0);
        return std::nullopt;
    }
    std::optional<std::vector<CriteriaField>> FetchArray(std::string_view description) override {
        if (description != "weapons") return std::nullopt;
        return std::vector{CriteriaField::FromText("rifle"), CriteriaField::FromText("pistol")};
    }
    JsonValue AutoFetch(std::string_view description) override {
        return description == "player" ? JsonValue::Parse(R"({"wallet": {"gold": 40}})") : JsonValue();
    }
};

// Writes a run as type, action id and payload, such as "offer 1000 {}". The payload arrives with
// its placeholders already filled in.
class GameActions : public ILiveOpsActionExecutor {
public:
    void ExecuteLiveOpsAction(const std::string& type, const std::string& payload, std::int32_t actionId) override {
        runs.push_back(type + " " + std::to_string(actionId) + " " + payload);
    }
    std::vector<std::string> runs;
};

class RemoteActionsTest : public EngineTest {
protected:
    std::unique_ptr<RemoteActions> Start(std::string token = "rules-token", IPopupTool* popups = nullptr) {
        RCConfig config;
        config.enabled = true;
        config.apiToken = std::move(token);
        config.analyticsSettings.useSessionCount = true;
        config.rules.emplace();
        // Switches rule 13 off by its id. Rules that are not listed stay on, as the eligible-rules
        // report of the trigger tests shows.
        config.rules->insert_or_assign("13", RCRules{false});
        return std::make_unique<RemoteActions>(&fields, &actions, "player-1", config, logger, analytics,
                                               std::function<void()>(), "http://127.0.0.1:9/", popups, DataPath());
    }

    // The event keeps only a pointer to the parameters, so they have to live until it has been
    // handled. A temporary will do within a single call such as HandleTrigger(Event("menu_opened",
    // {})), since it lasts to the end of that statement.
    TriggerEvent Event(std::string name, const analytics::TextParameters& parameters) {
        return TriggerEvent{std::move(name), &parameters};
    }

    RecordingAnalytics analytics;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    GameFields fields;
    GameActions actions;
};

// The criteria language.

class Criteria : public RemoteActionsTest {
protected:
    // Each part is built from those before it. The members are declared in the same order, so they
    // are destroyed in reverse and the calculator goes first.
    void SetUp() override {
        module = Start();
        counters = std::make_unique<CounterManager>(5, "player-1", *logger, settings, DataPath(), analytics);
        fetcher = std::make_unique<CriteriaFieldFetcher>(fields, *counters, *logger, analytics);
        calculator = std::make_unique<CriteriaCalculator>(*fetcher, analytics);
    }

    /// "true", "false", or the error's message.
    std::string Evaluate(const std::vector<std::string>& tokens, const analytics::TextParameters& parameters = {}) {
        const TriggerEvent event{"level_complete", &parameters};
        try {
            return calculator->Calculate(&event, tokens) ? "true" : "false";
        } catch (const MalformedCriteriaException& error) {
            return error.what();
        }
    }

    AnalyticsSettings settings;
    std::unique_ptr<RemoteActions> module;
    std::unique_ptr<CounterManager> counters;
    std::unique_ptr<CriteriaFieldFetcher> fetcher;
    std::unique_ptr<CriteriaCalculator> calculator;
};

TEST_F(Criteria, EvaluateTheirTokens) {
    // A parameter that the event lacks makes a comparison false when it stands on the left, yet "5
    // $GT !event.missing" and "5 $NEQ !event.missing" hold, so the two sides cannot simply be
    // swapped. Operators have no precedence: in "1 $LT 2 $EQ true" the right-hand comparison comes
    // first, and its bool is no field for $LT. A unary operator may stand before or after its
    // operand.
    const struct {
        std::vector<std::string> tokens;
        std::string result;
    } cases[] = {
        {{"!event.level", "$GEQ", "5"}, "true"},
        {{"5", "$GT", "!event.missing"}, "true"},
        {{"!event.missing", "$LT", "5"}, "false"},
        {{"!event.level", "$NEQ", "5"}, "true"},
        {{"!event.level", "$NEQ", "7"}, "false"},
        {{"!event.missing", "$NEQ", "5"}, "false"},
        {{"5", "$NEQ", "!event.missing"}, "true"},
        {{"TRUE", "$EQ", "true"}, "true"},
        {{"1.5", "$GT", "1"}, "true"},
        {{"$", "$EQ", "$"}, "true"},
        {{"!random.percentage", "$LT", "99"}, "true"},
        {{"!random.percentage", "$LT", "0"}, "false"},
        {{"~level", "$EQ", "12"}, "true"},
        {{"~player.wallet.gold", "$LEQ", "40"}, "true"},
        {{"$LENGTH", "*weapons", "$GT", "1"}, "true"},
        {{"*weapons", "$LENGTH", "$EQ", "2"}, "true"},
        {{"*weapons", "$CONTAINS", "rifle"}, "true"},
        {{"*weapons", "$NCONTAINS", "rifle"}, "false"},
        {{"$MIN", "*weapons", "$EQ", "pistol"}, "true"},
        {{"!counter.days.0.actions.12", "$EQ", "0"}, "true"},
        {{"!system.platform", "$EQ", "android"}, "true"},
        {{"!system.timestamp", "$GT", "1700000000"}, "true"},
        {{"!counter.weeks.1.actions.12", "$EQ", "0"}, "left operand should be a field"},
        {{"5"}, "should have bool result"},
        {{"5", "6"}, "should have just one result operand"},
        {{"$FOO"}, "unknown operator: $FOO"},
        {{"$GT", "5"}, "binary operator requires at least two operands"},
        {{"$LENGTH"}, "unary operator requires at least one operand"},
        {{"$LENGTH", "5"}, "Lengthoperator requires an list operand"},
        {{"5", "$CONTAINS", "5"}, "left operand should be a list"},
        {{"1", "$LT", "2", "$EQ", "true"}, "right operand should be a field"},
        {{"~unknown", "$EQ", "1"}, "left operand should be a field"},
    };
    for (const auto& [tokens, result] : cases)
        EXPECT_EQ(Evaluate(tokens, {{"level", "7"}}), result) << testing::PrintToString(tokens);
    // "~unknown" is the one case that asks the game for a field it does not have. The counter with
    // "weeks" fails with the same message but does not send this report.
    EXPECT_THAT(analytics.Named("ra:criteria-field-not-found"), ElementsAre("ra:criteria-field-not-found"));
    EXPECT_EQ(analytics.Last("ra:criteria-field-not-found").ValueOr("field"), "~unknown");
}

TEST_F(Criteria, ReportValuesOfDifferentKinds) {
    // The one $GEQ makes two comparisons and each reports its mismatch, hence two events for one
    // evaluation; the last of them names ">".
    EXPECT_EQ(Evaluate({"!event.level", "$GEQ", "5"}, {{"level", "abc"}}), "false");
    EXPECT_EQ(analytics.Named("ra:operation-type-mismatch").size(), 2U);
    const auto& mismatch = analytics.Last("ra:operation-type-mismatch");
    EXPECT_EQ(mismatch.ValueOr("operator"), ">");
    EXPECT_EQ(mismatch.ValueOr("left_field_type"), "text");
    EXPECT_EQ(mismatch.ValueOr("right_field_value"), "5");
    // A missing parameter is not a mismatch of types: the count stays at 2 and a report of its own
    // names the parameter.
    EXPECT_EQ(Evaluate({"!event.missing", "$LT", "5"}), "false");
    EXPECT_EQ(analytics.Named("ra:operation-type-mismatch").size(), 2U);
    EXPECT_EQ(analytics.Last("ra:unknown-trigger-param").ValueOr("param"), "missing");
    // Values that do not compare are not unequal either: the rule that asks for a level other than 5 does not pass
    // on a level that is no number, and the mismatch is reported once, as an equality.
    EXPECT_EQ(Evaluate({"!event.level", "$NEQ", "5"}, {{"level", "abc"}}), "false");
    EXPECT_EQ(analytics.Named("ra:operation-type-mismatch").size(), 3U);
    EXPECT_EQ(analytics.Last("ra:operation-type-mismatch").ValueOr("operator"), "==");
}

TEST(CriteriaFieldTest, EqualThemselvesButNoOtherFieldWithoutAValue) {
    const CriteriaField absent;
    const CriteriaField& same = absent;
    EXPECT_TRUE(absent == same);
    // Two fields without a value are unequal even to each other; only the comparison of an object
    // with itself, above, is true.
    EXPECT_FALSE(absent == CriteriaField());
    EXPECT_FALSE(absent == CriteriaField(0.0));
    EXPECT_FALSE(CriteriaField(0.0) == absent);
    EXPECT_TRUE(CriteriaField::FromText("1") == CriteriaField(1.0));
    // The text "1" reads as a number, so it equals 1.0 but not the bool.
    EXPECT_FALSE(CriteriaField::FromText("1") == CriteriaField(true));
}

TEST(CriteriaFieldTest, HashLikeTheyCompare) {
    // Fields that compare equal need the same hash, so a text takes the hash of the kind that it
    // reads as: "7" that of 7.0, and " TRUE " that of true, whatever its spaces and case.
    EXPECT_EQ(CriteriaField::FromText("7").Hash(), CriteriaField(7.0).Hash());
    EXPECT_EQ(CriteriaField::FromText(" TRUE ").Hash(), CriteriaField(true).Hash());
    EXPECT_EQ(CriteriaField::FromText("rifle").Hash(), CriteriaField::FromText("rifle").Hash());
    EXPECT_EQ(CriteriaField().Hash(), 0U);
    EXPECT_EQ(CriteriaField::FromText(std::nullopt).Hash(), 0U);
}

TEST_F(Criteria, ReadTheDeviceTheyRunOn) {
    // Texts in dictionary order, not by their bytes.
    EXPECT_EQ(Evaluate({"apple", "$LT", "Banana"}), "true");
    EXPECT_EQ(Evaluate({"Banana", "$GT", "apple"}), "true");

    Settings::Override("device", R"({"platform": "ios"})");
    EXPECT_EQ(Evaluate({"!system.platform", "$EQ", "ios"}), "true");
    // A platform that the module does not know gives no field, so the rule ends in an error and
    // does not compare with the text "tizen"; the log names the cause.
    Settings::Override("device", R"({"platform": "tizen"})");
    EXPECT_EQ(Evaluate({"!system.platform", "$EQ", "tizen"}), "left operand should be a field");
    EXPECT_THAT(logger->lines, Contains(HasSubstr("liveops unknown platform")));
    Settings::Override("device", R"({"platform": "android"})");
    // The package the game runs as, which the rules service also knows it by: the Korean edition's is its own.
    EXPECT_EQ(Evaluate({"!system.bundle", "$EQ", "com.brisvale.karvex"}), "true");
    core::Edition& edition = core::Edition::Current();
    // The edition is shared by the whole process, so a copy is kept and assigned back after the
    // check.
    const core::Edition before = edition;
    edition.korea = true;
    EXPECT_EQ(Evaluate({"!system.bundle", "$EQ", "com.quendra.karvex.kr"}), "true");
    edition = before;

    // A document's numbers mean the same on a device that writes decimals with a comma.
    const Culture& culture = Culture::Current();
    // Under this culture the point separates groups of digits, so a parser that followed it could
    // read "1.5" as 15 and the comparison with 2 would fail.
    Culture::SetCurrent(Culture::Get("de-DE"));
    EXPECT_EQ(Evaluate({"1.5", "$LT", "2"}), "true");
    Culture::SetCurrent(culture);
}

// The counters and their files.

class Counters : public RemoteActionsTest {
protected:
    // The session and the day are what new counts are filed under. All storages of a test use the
    // same files, so one sees the counts of another only after that one's Save and its own Load.
    CounterStorage Storage(int session, std::int64_t today) {
        return CounterStorage(session, today, "player-1", *logger, settings, DataPath(), analytics);
    }
    AnalyticsSettings settings;
};

TEST_F(Counters, CountWithinTheirWindows) {
    // Four runs with one action each: session 2 on day 100, session 4 on day 102, and session 5 on
    // day 103 twice. Each loads what the one before it saved.
    for (const auto& [session, day] : {std::pair{2, 100}, {4, 102}, {5, 103}, {5, 103}}) {
        auto storage = Storage(session, day);
        storage.Load();
        storage.StoreAction("12");
        storage.Save();
    }
    auto storage = Storage(5, 103);
    storage.Load();
    const auto& holder = storage.GetActionCounterHolders().ValueOr("12");
    EXPECT_THAT(holder.days, ElementsAre(CounterStorage::Counter{103, 2}, CounterStorage::Counter{102, 1},
                                         CounterStorage::Counter{100, 1}));
    // Days 103, 102 and 100 hold 2, 1 and 1. A window of n days takes today and the n days before
    // it: 0 gives 2, 2 goes back to day 101 and gives 3, and 3 reaches day 100 and gives 4.
    EXPECT_EQ(storage.CountActionsOverDays("12", 0), 2);
    EXPECT_EQ(storage.CountActionsOverDays("12", 2), 3);
    EXPECT_EQ(storage.CountActionsOverDays("12", 3), 4);
    // With sessions a window of 0 leaves out even the current one, unlike with days. A window of 2
    // takes in sessions 5 and 4, which makes 2 + 1 = 3.
    EXPECT_EQ(storage.CountActionsOverSessions("12", 0), 0);
    EXPECT_EQ(storage.CountActionsOverSessions("12", 2), 3);
    EXPECT_EQ(storage.CountActionsOverDays("13", 30), 0);
}

TEST_F(Counters, KeepThirtyDaysAndTenSessions) {
    auto storage = Storage(0, 0);
    // One count on each of 31 days, every day in a session of its own. Day 1 drops out of the 30
    // that are kept, and as the newest comes first, back() is day 2.
    for (int day = 1; day <= 31; ++day) {
        storage = Storage(day, day);
        storage.Load();
        storage.StoreAction("7");
        storage.Save();
    }
    const auto& holder = storage.GetActionCounterHolders().ValueOr("7");
    EXPECT_EQ(holder.days.size(), 30U);
    EXPECT_EQ(holder.days.back().timeFrameValue, 2);
    EXPECT_EQ(holder.sessions.size(), 10U);
}

// A day of the counters is one of the device's clock, which the engine reads and a driver steps, not the machine's.
TEST_F(Counters, CountTheDaysOfTheDevicesClock) {
    {
        CounterManager counters(1, "player-1", *logger, settings, DataPath(), analytics);
        counters.CountAction("12");
        counters.Save();
    }
    // Steps the engine's clock by one day while the machine's date stays. A manager that read the
    // machine's date would still find the action under today and answer 1 for a window of 0.
    Clock().Advance(24 * 60 * 60);
    const CounterManager counters(2, "player-1", *logger, settings, DataPath(), analytics);
    EXPECT_EQ(counters.GetActionCountForDays("12", 0), 0) << "the device's next day";
    EXPECT_EQ(counters.GetActionCountForDays("12", 1), 1);
}

TEST_F(Counters, TornOrDamagedFilesStartEmpty) {
    auto storage = Storage(1, 10);
    storage.StoreAction("12");
    storage.Save();
    const std::string bytes = ReadFile(storage.ActionsFilePath());
    ASSERT_EQ(bytes.size(), 1 + 1 + 2 + 17 + 1 + 17 + 1 + 1U);
    EXPECT_EQ(ReadFile(storage.EventsFilePath()), "") << "an empty map is an empty file";

    // One copy breaks off after 20 of the 41 bytes, the other lacks just the last one. Neither may
    // be loaded in part, so no holder is left in either case.
    for (const std::string& damaged : {bytes.substr(0, 20), bytes.substr(0, bytes.size() - 1)}) {
        WriteFileAtomically(storage.ActionsFilePath(), damaged);
        auto reloaded = Storage(1, 10);
        reloaded.Load();
        EXPECT_TRUE(reloaded.GetActionCounterHolders().empty());
    }
    // One line for each damaged file. The events file is empty in both loads, which is no error
    // and adds no line.
    EXPECT_EQ(std::ranges::count_if(logger->lines,
                                    [](const auto& line) { return line.starts_with("Error to load counter file: "); }),
              2);

    // A session file that cannot be read does not stop the start: the count begins again and this
    // start makes it 1.
    WriteFileAtomically(DataPath() / "ra_session_counter_file.bin", "\x01");
    const auto module = Start();
    EXPECT_EQ(
        FileManager<SessionCounterFile>(*logger, DataPath() / "ra_session_counter_file.bin").LoadFile()->SessionCount,
        1);
}

// A save reports itself only with both debug switches on, with the counters only when asked for; a file that cannot
// be written is logged, and the other is written all the same.
TEST_F(Counters, ASaveReportsItselfOnlyWhenAskedAndOneFileFailingSparesTheOther) {
    struct Case {
        bool enableDebug;
        bool sendSaveCountersEvents;
        bool sendCounterInfo;
        bool reported;
    };
    for (const Case& test : {Case{false, true, true, false}, Case{true, false, true, false},
                             Case{true, true, false, true}, Case{true, true, true, true}}) {
        settings.enableDebug = test.enableDebug;
        settings.sendSaveCountersEvents = test.sendSaveCountersEvents;
        settings.sendCounterInfo = test.sendCounterInfo;
        analytics.events.clear();
        // Load is not called, so each case begins without counts and saves a count of 1, whatever
        // the case before it left in the file.
        auto storage = Storage(3, 10);
        storage.StoreAction("12");
        storage.Save();
        ASSERT_EQ(analytics.Named("ra:counter-save").size(), test.reported ? 1U : 0U) << test.sendCounterInfo;
        if (!test.reported) continue;
        const analytics::TextParameters& sent = analytics.Last("ra:counter-save");
        EXPECT_EQ(sent.ValueOr("player_public_id"), "player-1");
        EXPECT_EQ(sent.contains("action_counters"), test.sendCounterInfo);
        EXPECT_EQ(sent.contains("event_counters"), test.sendCounterInfo);
        if (!test.sendCounterInfo) continue;
        const JsonValue actions = JsonValue::Parse(sent.ValueOr("action_counters"));
        EXPECT_EQ(actions["12"]["days"].At(0)["timeFrameValue"].AsInt64(), 10);
        EXPECT_EQ(actions["12"]["days"].At(0)["countValue"].AsInt64(), 1);
        EXPECT_EQ(actions["12"]["sessions"].At(0)["timeFrameValue"].AsInt64(), 3);
        EXPECT_EQ(JsonValue::Parse(sent.ValueOr("event_counters")), JsonValue::Object());
    }

    analytics.events.clear();
    auto storage = Storage(3, 10);
    std::filesystem::remove(storage.ActionsFilePath());
    std::filesystem::remove(storage.EventsFilePath());
    // A directory with something in it takes the place of the actions file, so writing that file
    // fails. Both files were removed first, so an events file found afterwards comes from this
    // save.
    std::filesystem::create_directories(storage.ActionsFilePath() / "in-the-way");
    storage.StoreAction("12");
    storage.Save();
    EXPECT_EQ(std::ranges::count_if(logger->lines,
                                    [](const auto& line) { return line.starts_with("Error to save counter file: "); }),
              1);
    EXPECT_TRUE(std::filesystem::exists(storage.EventsFilePath()));
    // The settings are still those of the last case, with both switches on, so a report is due.
    EXPECT_EQ(analytics.Named("ra:counter-save").size(), 1U) << "reported after a failed file too";
}

// A damaged or altered file may hold any numbers and any length: counting what it holds stays defined, and a file far
// longer than counters take starts empty, like a torn one, and is replaced at the next save.
TEST_F(Counters, AnyNumbersAndAHugeFileDoNoHarm) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    CounterStorage::Holders holders;
    // Two counts of the largest value overflow when added, and 100 minus the least value is out of
    // range as well. Both have to be caught before the arithmetic, since overflow of a signed
    // integer is undefined.
    holders.insert_or_assign("12", CounterStorage::CounterHolder{.sessions = {{5, most}, {4, most}, {least, 1}},
                                                                 .days = {{100, most}, {99, most}, {least, 1}}});
    WriteFileAtomically(DataPath() / "ra_counterstorage_actions_v2.bin", CounterStorage::Encode(holders));
    auto storage = Storage(5, 100);
    storage.Load();
    EXPECT_EQ(storage.CountActionsOverDays("12", most), most) << "a sum too large stays at the largest count";
    EXPECT_EQ(storage.CountActionsOverSessions("12", most), most);
    storage.StoreAction("12");
    EXPECT_EQ(storage.GetActionCounterHolders().ValueOr("12").days.front().countValue, most);

    CounterStorage::CounterHolder longHolder;
    // One counter more than the limit holds at 17 bytes each, so the encoded file is longer than
    // the limit.
    longHolder.days.resize(CounterStorage::MaxFileBytes / 17 + 1, {100, 1});
    holders.insert_or_assign("12", longHolder);
    WriteFileAtomically(DataPath() / "ra_counterstorage_actions_v2.bin", CounterStorage::Encode(holders));
    auto reloaded = Storage(5, 100);
    reloaded.Load();
    EXPECT_TRUE(reloaded.GetActionCounterHolders().empty());
    EXPECT_THAT(logger->lines.back(), HasSubstr("Error to load counter file: "));
    reloaded.StoreAction("12");
    reloaded.Save();
    EXPECT_LT(ReadFile(reloaded.ActionsFilePath()).size(), 64U) << "the next save replaces it";
}

// The session file holds one serialized record of the module's class, as the module has always written it.
TEST_F(Counters, TheSessionFileIsOneSerializedRecordCountingEachStart) {
    using namespace std::string_literals;
    const std::string library = "Vorn.RemoteActions, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The s suffix keeps the zero bytes: a std::string made from a plain literal would end at the
    // first of them.
    const std::string record = "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"s +  // header
                               "\x0C\x02\x00\x00\x00"s + char(library.size()) + library +                 // library 2
                               "\x05\x01\x00\x00\x00\x1F"s + "Vorn.Modules.SessionCounterFile" +          // object 1
                               "\x01\x00\x00\x00\x0C"s + "SessionCount" + "\x00\x08\x02\x00\x00\x00"s +   // an Int32
                               "\x29\x00\x00\x00\x0B"s;                                                   // 41, end
    const std::filesystem::path path = DataPath() / "ra_session_counter_file.bin";
    WriteFileAtomically(path, record);
    EXPECT_EQ(FileManager<SessionCounterFile>(*logger, path).LoadFile()->SessionCount, 41);
    {
        const auto module = Start();
    }
    // Building the module once counts one start, 41 (0x29) to 42 (0x2A). Only the last five bytes,
    // the count and the end mark, are written anew here; everything before them has to stay the
    // same byte for byte.
    EXPECT_EQ(ReadFile(path), record.substr(0, record.size() - 5) + "\x2A\x00\x00\x00\x0B"s);
    // One byte short, cut at 40 bytes, and empty: each gives no record at all, which the caller
    // can tell from a record with a count of 0.
    for (const std::size_t torn : {record.size() - 1, std::size_t{40}, std::size_t{0}}) {
        WriteFileAtomically(path, record.substr(0, torn));
        EXPECT_FALSE(FileManager<SessionCounterFile>(*logger, path).LoadFile()) << torn;
    }
}

// The module and its triggers.

class Triggers : public RemoteActionsTest {
protected:
    void SetUp() override {
        module = Start();
        // Each rule shows a case: 10 and 11 both pass with a blocking action, 12 has a criterion
        // that does not exist (404) and one that is malformed (101), 13 is switched off by the
        // config in Start, and 14 asks for a level below 5. Action 1002 is composable, the other
        // two are blocking.
        module->HandleFetchConfig(FromJsonText<ApiConfig>(R"({
            "triggers": [
                {"id": 1, "event_name": "level_complete", "rules": [
                    {"id": 10, "criteria": [{"id": 100}], "action": {"id": 1000}},
                    {"id": 11, "criteria": [{"id": 100}], "action": {"id": 1001}},
                    {"id": 12, "criteria": [{"id": 404}, {"id": 101}], "action": {"id": 1002}},
                    {"id": 13, "action": {"id": 1002}},
                    {"id": 14, "criteria": [{"id": 102}], "action": {"id": 1002}}]},
                {"id": 2, "event_name": "menu_opened"}],
            "criteria": [
                {"id": 100, "operation": ["!event.level", "$GEQ", "5"]},
                {"id": 101, "operation": ["$BAD"]},
                {"id": 102, "operation": ["!event.level", "$LT", "5"]}],
            "actions": [
                {"id": 1000, "type": "offer", "payload": "{\"name\": \"$!event.name$\", \"level\": \"$!event.level$\"}"},
                {"id": 1001, "type": "offer", "payload": "{}"},
                {"id": 1002, "type": "message", "payload": "{\"count\": \"$!counter.days.0.actions.1002$\"}",
                 "composable": true}]
        })"));
    }

    std::unique_ptr<RemoteActions> module;
};

TEST_F(Triggers, RunTheFirstBlockingActionAndEveryComposableOne) {
    // Level 7 passes criterion 100, so rule 10 runs its offer and rule 11, which blocks too, is
    // passed over. Rule 12 still runs: a criterion that is missing or malformed is reported but
    // does not count against the rule.
    const analytics::TextParameters parameters{{"level", "7"}, {"name", "Docks"}};
    module->HandleTrigger(Event("level_complete", parameters));
    EXPECT_TRUE(actions.runs.empty()) << "actions run on the main thread";
    Step();
    EXPECT_THAT(actions.runs,
                ElementsAre(R"(offer 1000 {"name": "Docks", "level": "7"})", R"(message 1002 {"count": "0"})"));
    // Rule 11 is not listed at all, while 13 and 14 are listed with the reason why they did not
    // run.
    EXPECT_EQ(analytics.Last("ra:eligible-rules").ValueOr("rules"),
              R"({"10" : {"CriteriaMatch":true,"RuleEnabled":true},)"
              R"("12" : {"CriteriaMatch":true,"RuleEnabled":true},)"
              R"("13" : {"CriteriaMatch":true,"RuleEnabled":false},)"
              R"("14" : {"CriteriaMatch":false,"RuleEnabled":true}})");
    EXPECT_EQ(analytics.Last("ra:actions-executed").ValueOr("actions"),
              R"({"10" : {"ActionId":1000,"ActionType":"offer"},"12" : {"ActionId":1002,"ActionType":"message"}})");
    EXPECT_EQ(analytics.Last("ra:error-missing-criteria").ValueOr("criteria_id"), "404");
    EXPECT_EQ(analytics.Last("ra:error-malformed-criteria").ValueOr("criteria_id"), "101");

    module->HandleTrigger(Event("level_complete", parameters));
    Step();
    // The payload is filled in before its own run is counted, so the first run shows 0 and the
    // second shows 1.
    EXPECT_EQ(actions.runs.back(), R"(message 1002 {"count": "1"})");
    module->HandleTrigger(Event("menu_opened", {}));
    EXPECT_EQ(analytics.Named("ra:eligible-rules").size(), 2U) << "a trigger without rules is only logged";
}

TEST_F(Triggers, KeepInsertedTextsInsideTheirStrings) {
    // Inserted as it is, this name would close its string and add a member "admin". It has to be
    // escaped, so that the payload keeps its two members and the name reads back unchanged.
    const analytics::TextParameters parameters{{"level", "7"}, {"name", R"(x", "admin": true, "y": "\)"}};
    module->HandleTrigger(Event("level_complete", parameters));
    Step();
    // The line after next calls front(), which is undefined on an empty vector, so the test has to
    // stop here if nothing ran.
    ASSERT_FALSE(actions.runs.empty());
    const std::string payload = actions.runs.front().substr(std::string("offer 1000 ").size());
    const JsonValue json = JsonValue::Parse(payload);
    EXPECT_EQ(json.Size(), 2U);
    EXPECT_EQ(json["name"].AsString(), parameters.ValueOr("name"));
    // A missing value replaces the string, quotes included, with null, and a list replaces it with
    // an array. A text or a number stays inside its quotes, as the "12" below shows.
    EXPECT_EQ(module->PayloadEnrichment(R"({"a": "$abc$", "b": "$~nothing$", "c": "$*weapons$"})", Event("x", {})),
              R"({"a": "abc", "b": null, "c": ["rifle","pistol"]})");
    // A placeholder has to fill its whole string, from quote and dollar to dollar and quote:
    // "$a$b" and a lone "$" stay as they are, "$$" becomes empty, and a string that is not closed
    // is left alone.
    const struct {
        std::string payload, enriched;
    } cases[] = {
        {R"(["$a$b", "$$", "$", "$x$"])", R"(["$a$b", "", "$", "x"])"},
        {R"("$~level$""$!event.name$")", R"("12""")"},
        {R"(no "$1$ quote)", R"(no "$1$ quote)"},
    };
    for (const auto& [payload, enriched] : cases)
        EXPECT_EQ(module->PayloadEnrichment(payload, Event("x", {{"name", ""}})), enriched) << payload;
    // A payload of the rules service may be of any length.
    const std::string name(200000, 'n');
    // A matcher that recursed once per character would run out of stack on a name of 200,000
    // characters.
    EXPECT_EQ(module->PayloadEnrichment("\"$" + name + "$\"", Event("x", {})), "\"" + name + "\"");
}

TEST_F(Triggers, FireOnTheirOwnReportsOnceWithoutLoopingForEver) {
    // Triggers named after the module's own reports: each fires on the other's and on its own.
    module->HandleFetchConfig(FromJsonText<ApiConfig>(R"({
        "triggers": [
            {"id": 1, "event_name": "level_complete", "rules": [{"id": 10, "action": {"id": 1000}}]},
            {"id": 2, "event_name": "ra:eligible-rules", "rules": [{"id": 20, "action": {"id": 1001}}]},
            {"id": 3, "event_name": "ra:actions-executed", "rules": [{"id": 30, "action": {"id": 1001}}]},
            {"id": 4, "event_name": "ra:unknown-trigger-param", "rules": [
                {"id": 40, "criteria": [{"id": 100}], "action": {"id": 1001}}]}],
        "criteria": [{"id": 100, "operation": ["!event.missing", "$EQ", "1"]}],
        "actions": [{"id": 1000, "type": "offer", "payload": "{}"},
                    {"id": 1001, "type": "note", "payload": "\"$!event.missing$\"", "composable": true}]
    })"));
    // Sent through the analytics and not through HandleTrigger, because the loop runs by way of
    // the module's logger: every report that the module sends comes back to it as a possible
    // trigger.
    analytics.SendEvent("level_complete", {}, false);
    Step();
    const std::vector<std::string> triggers = [&] {
        std::vector<std::string> ids;
        for (const auto& [name, parameters] : analytics.events) {
            if (name == "ra:eligible-rules") ids.push_back(parameters.ValueOr("trigger_id"));
        }
        return ids;
    }();
    // Each trigger is handled once inside the handling of another, and never inside its own.
    EXPECT_THAT(triggers, Contains("1"));
    EXPECT_THAT(triggers, Contains("2"));
    EXPECT_THAT(triggers, Contains("3"));
    EXPECT_THAT(triggers, Contains("4"));
    // A ceiling and not the exact number: triggers that kept setting each other off would pass it
    // or would not return at all.
    EXPECT_LT(analytics.events.size(), 200U);
    EXPECT_THAT(actions.runs, Contains("offer 1000 {}"));
}

TEST_F(Triggers, StopListeningWhenDisposed) {
    // The analytics holds the module's logger by shared pointer and would go on passing events to
    // it, so Dispose has to take it off the list.
    module->Dispose();
    const analytics::TextParameters parameters{{"level", "7"}};
    analytics.SendEvent("level_complete", parameters, false);
    Step();
    EXPECT_TRUE(actions.runs.empty());
    EXPECT_TRUE(analytics.loggers.empty());
}

TEST_F(RemoteActionsTest, ShowOnlyThePopupsThatTheirPayloadsName) {
    struct Popups final : IPopupTool {
        bool HasPendingPopups() const override { return false; }
        void ShowPopup(const std::string& popupId, const std::string&) override { shown.push_back(popupId); }
        void HidePopup() override {}
        void UpdatePopupList(const std::vector<std::string>& popupIds) override { listed = popupIds; }
        void RetryPopups() override {}
        void Dispose() override {}
        std::vector<std::string> listed, shown;
    } popups;
    RCConfig config;
    config.enabled = true;
    config.apiToken = "rules-token";
    config.analyticsSettings.enableDebug = true;
    config.analyticsSettings.sendPopupActionEvents = true;
    // Takes the address of popups, which is declared first and so is still there when the module
    // is destroyed.
    RemoteActions module(&fields, &actions, "player-1", config, logger, analytics, std::function<void()>(),
                         "http://127.0.0.1:9/", &popups, DataPath());
    module.HandleFetchConfig(FromJsonText<ApiConfig>(R"({
        "triggers": [{"id": 1, "event_name": "offer_check", "rules": [
            {"id": 20, "action": {"id": 2000}}, {"id": 21, "action": {"id": 2001}},
            {"id": 22, "action": {"id": 2002}}, {"id": 23, "action": {"id": 2003}}]}],
        "actions": [
            {"id": 2000, "type": "liveops-popup", "payload": "null", "composable": true},
            {"id": 2001, "type": "liveops-popup", "payload": "{\"popupId\": \"\"}", "composable": true},
            {"id": 2002, "type": "liveops-popup", "payload": "{\"popupId\": \"p-7\"}", "composable": true},
            {"id": 2003, "type": "liveops-popup", "payload": "[1]", "composable": true}]
    })"));
    // The payload "null" gives no popup and no id, and "[1]" cannot be read and is reported with
    // its action. The empty id is still listed, although it will not be shown.
    EXPECT_THAT(popups.listed, ElementsAre("", "p-7")) << "an action without popup has no id to fetch";
    EXPECT_EQ(analytics.Last("ra:popup-failed-deserialization").ValueOr("action_id"), "2003");

    const analytics::TextParameters parameters;
    module.HandleTrigger(Event("offer_check", parameters));
    Step();
    EXPECT_THAT(popups.shown, ElementsAre("p-7"));
    // Each rule that shows nothing says why in a report of its own: no popup in the payload, an
    // empty id, or a payload that could not be read earlier.
    EXPECT_EQ(analytics.Last("ra:popup-action-null").ValueOr("rule-id"), "20");
    EXPECT_EQ(analytics.Last("ra:popup-id-is-null-or-empty").ValueOr("rule-id"), "21");
    EXPECT_EQ(analytics.Last("ra:popup-action-not-found").ValueOr("rule-id"), "23");
}

TEST_F(RemoteActionsTest, ReportTheirRulesAndActionsInTheDocumentsOrder) {
    struct Popups final : IPopupTool {
        bool HasPendingPopups() const override { return false; }
        void ShowPopup(const std::string&, const std::string&) override {}
        void HidePopup() override {}
        void UpdatePopupList(const std::vector<std::string>& popupIds) override { listed = popupIds; }
        void RetryPopups() override {}
        void Dispose() override {}
        std::vector<std::string> listed;
    } popups;
    RCConfig config;
    config.enabled = true;
    config.apiToken = "rules-token";
    RemoteActions module(&fields, &actions, "player-1", config, logger, analytics, std::function<void()>(),
                         "http://127.0.0.1:9/", &popups, DataPath());
    // A later trigger of the same name takes the earlier one's place.
    module.HandleFetchConfig(FromJsonText<ApiConfig>(R"({
        "triggers": [{"id": 1, "event_name": "zoom", "rules": [{"id": 30, "action": {"id": 9}}]},
                     {"id": 2, "event_name": "aim", "rules": [{"id": 20, "action": {"id": 3}}]},
                     {"id": 3, "event_name": "zoom", "rules": [{"id": 31, "action": {"id": 9}}]}],
        "actions": [{"id": 9, "type": "offer"}, {"id": 3, "type": "offer"}]
    })"));
    // Trigger 3 takes the first place from trigger 1, so its rule 31 comes before rule 20. Sorting
    // by name would put "aim" first, and sorting by id would give 20,31.
    EXPECT_EQ(analytics.Last("ra:get-rules-success").ValueOr("rule_ids"), "31,20");
    EXPECT_EQ(analytics.Last("ra:empty-popup-list").ValueOr("action_ids"), "9,3");

    // This document has no triggers: the popup list is made from the actions alone, again in their
    // own order and not by id.
    module.HandleFetchConfig(FromJsonText<ApiConfig>(R"({
        "actions": [{"id": 9, "type": "liveops-popup", "payload": "{\"popupId\": \"p-9\"}"},
                    {"id": 3, "type": "liveops-popup", "payload": "{\"popupId\": \"p-3\"}"}]
    })"));
    EXPECT_THAT(popups.listed, ElementsAre("p-9", "p-3"));
}

TEST_F(RemoteActionsTest, InstallTheirLoggerAsTheProcesssOwn) {
    EXPECT_NE(dynamic_cast<core::NullLogger*>(core::Logger::logger().get()), nullptr);
    const auto module = Start();
    ASSERT_EQ(core::Logger::logger(), logger);
    core::Logger::logger()->LogWarning("{0} and {1}", "one", 2);
    EXPECT_EQ(logger->lines.back(), "one and 2");
    // Null brings back the NullLogger, so logger() still returns an object to call. It also takes
    // this test's logger out of the state that the process shares.
    core::Logger::SetLogger(nullptr);
    EXPECT_NE(dynamic_cast<core::NullLogger*>(core::Logger::logger().get()), nullptr);
}

TEST_F(RemoteActionsTest, StartOnlyWithAToken) {
    // Without a token the module exists but stays uninitialized: it counts no session, writes no
    // file, and SaveCounters returns false.
    auto module = Start("");
    EXPECT_FALSE(module->Initialized());
    EXPECT_EQ(analytics.Last("ra:sdk-initialization-cancel").ValueOr("cause"),
              "remote-actions initialization dismissed: api token is not defined");
    EXPECT_FALSE(FileExists(DataPath() / "ra_session_counter_file.bin"));
    EXPECT_FALSE(module->SaveCounters());
}

TEST_F(RemoteActionsTest, ReportAFailedFetchWithItsCauseOnlyWhenItHasOne) {
    const auto module = Start();
    module->HandleFetchConfigFailed(ApiError{404, "refused", std::nullopt});
    // A cause of nullopt leaves the parameter out, so Find returns null; an empty text, as in the
    // next call, is sent as an empty parameter.
    EXPECT_EQ(analytics.Last("ra:get-rules-failed").Find("exception"), nullptr);
    module->HandleFetchConfigFailed(ApiError{200, "unreadable", ""});
    const std::string* cause = analytics.Last("ra:get-rules-failed").Find("exception");
    ASSERT_NE(cause, nullptr) << "a cause whose text is empty is still a cause";
    EXPECT_EQ(*cause, "");
}

// A pause saves the counters at most once in their time to live, on the device's clock: how fast the machine ran the
// frames in between changes nothing.
TEST_F(RemoteActionsTest, SaveTheCountersAtMostOnceInTheirTimeToLiveOnTheDevicesClock) {
    auto module = Start();
    ASSERT_TRUE(module->Initialized());
    EXPECT_TRUE(module->SaveCounters());
    EXPECT_FALSE(module->SaveCounters());
    Clock().Advance(1.5);
    EXPECT_FALSE(module->SaveCounters()) << "within the 2 s";
    // The time runs from the last save that was made, not from the last one refused: 1.5 + 1 = 2.5
    // s is past the 2 s, whereas a wait restarted by the refusal would have only 1 s behind it.
    Clock().Advance(1);
    EXPECT_TRUE(module->SaveCounters()) << "2.5 s of the device's clock have passed";
}

// Against the stand-in's rules service.

class ServedRules : public RemoteActionsTest {
protected:
    void Serve() {
        server.WithWorld([](backend::World& world) {
            // The rule holds only while action 5 has not run today, so its outcome shows whether
            // the count was kept: 0 < 1 runs it, 1 < 1 does not.
            world.records["remoteActions"].insert_or_assign("rules", JsonValue::Parse(R"({
                "triggers": [{"id": 1, "event_name": "level_complete", "rules": [
                    {"id": 10, "criteria": [{"id": 100}], "action": {"id": 5}}]}],
                "criteria": [{"id": 100, "operation": ["!counter.days.0.actions.5", "$LT", "1"]}],
                "actions": [{"id": 5, "type": "welcome", "payload": "{}"}]
            })"));
        });
    }

    /// With a number of seconds, the rules are asked for again that often.
    std::unique_ptr<RemoteActions> Launch(std::optional<int> pollEvery = {}) {
        // The game server hands out the token that the rules service takes.
        server.WithWorld([](backend::World& world) {
            world.backendConfig.Set("VornRemoteActions",
                                    JsonValue::Object({{"enabled", true}, {"apiToken", "rules-token"}}));
        });
        server.PointGameAtIt();
        Engine::Current().Start();
        RCConfig config;
        config.enabled = true;
        config.apiToken = "rules-token";
        config.enablePollingOfGetRules = pollEvery.has_value();
        config.timeToPollGetRulesInSeconds = pollEvery.value_or(10);
        auto module = std::make_unique<RemoteActions>(&fields, &actions, "player-1", config, logger, analytics);
        // Long enough for the first answer to come in. The tests below therefore begin at 0.5 s,
        // which their waits have to add.
        server.Run(0.5F);
        return module;
    }

    StandIn server{*this};
    /// The rules of the package that the game ships as.
    static constexpr const char* Route = "GET /api/v1/bundles/com.brisvale.karvex/rules";
};

TEST_F(ServedRules, FireOnTheirTriggerAndTheirCounterHoldsOverARelaunch) {
    Serve();
    // The first launch runs the action. The second finds its count of 1 in the files, the rule no
    // longer holds, and the number of runs stays at 1 after both.
    for (int launch = 0; launch < 2; ++launch) {
        auto module = Launch();
        ASSERT_EQ(module->Triggers().size(), 1U);
        const analytics::TextParameters parameters;
        analytics.SendEvent("level_complete", parameters, false);
        server.Run(0.1F);
        EXPECT_EQ(actions.runs.size(), 1U) << "launch " << launch;
        module.reset();
        Relaunch();
    }
    const auto requests = server.Requests("/api/v1/bundles/");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].route, Route) << "the path names the package the game ships as";
    EXPECT_EQ(requests[0].query["player_id"].AsString(), "player-1");
    EXPECT_EQ(requests[0].headers["authorization"].AsString(), "Bearer " + ToBase64("rules-token"));
}

TEST_F(ServedRules, AreRetriedAfterAServerFailureButNotAfterARefusal) {
    constexpr const char* route = Route;
    // The first request fails and the second gets the ordinary answer. The retry follows after
    // about 1 s, well within the 0.5 + 1.5 s that have run by the check.
    server.Script(route, backend::Reply::Refuse("KVX-500", {}, 503).Times(1));
    auto module = Launch();
    EXPECT_TRUE(module->Triggers().empty());
    server.Run(1.5F);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 2U);

    // This refusal has no limit on its number, so retries would get it too. The new launch makes
    // request 3, and the 5 s that follow would leave room for retries after 1 and 3 s.
    server.Script(route, backend::Reply::Refuse("KVX-404", {}, 404));
    module.reset();
    Relaunch();
    module = Launch();
    server.Run(5);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 3U);
    EXPECT_EQ(analytics.Last("ra:get-rules-failed").ValueOr("statusCode"), "404");
}

// The waits between attempts double from 1 s: the attempts go out at about 0, 1, 3 and 7 s, each a little later for
// the round trips before it.
TEST_F(ServedRules, WaitLongerAfterEachServerFailure) {
    Serve();
    server.Script(Route, backend::Reply::Refuse("KVX-500", {}, 503).Times(3));
    auto module = Launch();
    // With the 0.5 s of Launch the checks fall at 2.0, 2.8, 4.0, 6.5 and 8.5 s. Attempts at 0, 1,
    // 3 and 7 s give 2, 2, 3, 3 and 4 requests; waits that stayed at 1 s would already give 3 at
    // the second check.
    const std::pair<float, std::size_t> expected[] = {{1.5F, 2}, {0.8F, 2}, {1.2F, 3}, {2.5F, 3}, {2.0F, 4}};
    float elapsed = 0.5F;
    for (const auto& [wait, asked] : expected) {
        server.Run(wait);
        elapsed += wait;
        EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), asked) << "at " << elapsed << " s";
    }
    EXPECT_EQ(module->Triggers().size(), 1U) << "the fourth attempt brings the rules";
}

TEST_F(ServedRules, AnUnreadableDocumentIsReportedOnceAndTheNextPollBringsAGoodOne) {
    Serve();
    // The status is 200 but the body is a text and no rules document, so the failure lies in
    // reading it and not in the request.
    server.Script(Route, backend::Reply::Answer(JsonValue("<html>"), 200).Times(1));
    auto module = Launch(3);
    EXPECT_TRUE(module->Triggers().empty());
    const auto failed = analytics.Last("ra:get-rules-failed");
    EXPECT_EQ(failed.ValueOr("statusCode"), "200");
    EXPECT_EQ(failed.ValueOr("error"), "exception occurred when parsing and processing response data");
    EXPECT_NE(failed.ValueOr("exception"), "");

    // This reaches 2.5 s: a retry would have come after 1 s, while the poll is due at 3 s. The
    // next 1.5 s go past it, and the good document arrives.
    server.Run(2);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 1U) << "an unreadable document is not retried";
    server.Run(1.5F);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 2U);
    EXPECT_EQ(module->Triggers().size(), 1U);
}

// The status decides, with or without a body: only a request that got no answer at all is tried again.
TEST_F(ServedRules, ARefusalWithoutABodyIsStillARefusal) {
    server.Script(Route, backend::Reply::Answer(JsonValue(""), 401));
    auto module = Launch();
    // At 5.5 s in all, retries after 1 and 3 s would have shown up in the count.
    server.Run(5);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 1U);
    EXPECT_EQ(analytics.Last("ra:get-rules-failed").ValueOr("statusCode"), "401");
}

TEST_F(ServedRules, PollingEndsWhenTheModuleIsDisposed) {
    Serve();
    auto module = Launch(1);
    server.Run(1.5F);
    ASSERT_GE(server.Requests("/api/v1/bundles/").size(), 2U) << "it polls while it lives";
    module->Dispose();
    // Counted after Dispose and compared 3.5 s later, a time in which polling every second would
    // have added at least three requests.
    const std::size_t asked = server.Requests("/api/v1/bundles/").size();
    server.Run(3.5F);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), asked) << "a disposed module, still alive, asks no more";
}

TEST_F(ServedRules, ARefusalEndsTheFetchingForTheModulesLife) {
    Serve();
    server.Script(Route, backend::Reply::Refuse("KVX-403", {}, 403));
    // The module polls every second here, so the 5.5 s that pass would bring several requests. The
    // single one shows that a refusal stops the polling too, not just the retries.
    auto module = Launch(1);
    server.Run(5);
    EXPECT_EQ(server.Requests("/api/v1/bundles/").size(), 1U);
    EXPECT_EQ(analytics.Last("ra:get-rules-failed").ValueOr("error"),
              "failed to get liveops remote action rules; status code: 403");
}

}  // namespace
}  // namespace karvex::remoteconfig
