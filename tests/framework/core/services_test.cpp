/*
 * Exercises the core layer's services and components: service lookup, the state machine, logging,
 * build and player facts, followers, forwarded events and late sprite atlases. The fixtures are
 * aliases of EngineTest, whose helpers drive the tests: Spawn builds objects from JSON, Step
 * advances a frame, Relaunch begins another run, and TakeLogged counts the matching log entries
 * and clears them. Much of the code under test is reached through static functions, so a test
 * registers or installs what it needs before it asks. The checks follow the order of events, so
 * moving a step changes what the later counts mean.
 */
#include <gmock/gmock.h>

#include "base/errors.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/app/region.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/components/event_forwarder.h"
#include "framework/core/components/followers.h"
#include "framework/core/components/sprite_atlas_late_binding.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/logging/log_utils.h"
#include "framework/core/logging/logger_factory.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/services/state_machine.h"
#include "support/engine/engine_test.h"
#include "support/engine/silent_monitoring.h"

namespace karvex::core {
namespace {

struct IToaster {
    virtual ~IToaster() = default;
    virtual void Toast() = 0;
};

struct Toaster : IService, IToaster {
    void Toast() override {}
};

// Adds nothing but a type of its own, so that the list has to tell it from its base when it
// decides what to replace.
struct OtherToaster : Toaster {};

using Services = EngineTest;

// The locator is given the only shared pointer to the toaster, so withdrawing the registration
// ends the object and the Ref taken earlier reads as empty.
TEST_F(Services, KeepTheFirstRegistrationUntilItIsWithdrawn) {
    ServiceLocator::Register<IToaster>(std::make_shared<Toaster>());
    const Ref<IToaster> first = ServiceLocator::GetService<IToaster>();
    Toaster second;
    EXPECT_THROW(ServiceLocator::Register<IToaster>(&second), InvalidOperationError);
    EXPECT_TRUE(first && first == ServiceLocator::GetService<IToaster>());

    ServiceLocator::UnRegister<IToaster>();
    EXPECT_FALSE(first);
    EXPECT_FALSE(ServiceLocator::GetService<IToaster>());
    // Only the lookup after the withdrawal is logged; the two that found the service add nothing
    // to the count.
    EXPECT_EQ(TakeLogged("[ServiceLocator] Failed to get service of type \"IToaster\""), 1);
}

TEST_F(Services, AreReplacedByTypeAtTheEndOfTheList) {
    ServiceList list;
    // Adding a second Toaster drops this one and puts the new one last. The OtherToaster stays
    // although it derives from Toaster, so replacement goes by the exact type, and the list ends
    // as other, added.
    const Ref replaced = &list.AddNewService(std::make_unique<Toaster>());
    IToaster* other = &list.AddNewService(std::make_unique<OtherToaster>());
    IToaster* added = &list.AddNewService(std::make_unique<Toaster>());
    EXPECT_FALSE(replaced);
    EXPECT_THAT(list.GetServicesOfType<IToaster>(), testing::ElementsAre(other, added));
}

TEST_F(Services, StateMachineIgnoresUnknownStates) {
    StateMachine machine;
    // The callback removes its own state while the transition to it is still running, which the
    // machine must withstand. The second call then finds no such state, logs once and leaves both
    // the current and the previous state as they were.
    machine.AddTransition("once", [&] { machine.RemoveTransition("once"); });
    machine.Transition("once");
    machine.Transition("once");
    EXPECT_EQ(machine.CurrentState(), "once");
    EXPECT_EQ(machine.PreviousState(), "");
    EXPECT_EQ(TakeLogged("Tried to transition to a not-existing state"), 1);
}

using Logging = EngineTest;

TEST_F(Logging, FillsNamedPlacesInOrder) {
    // Places are renumbered by position, whatever they held: {1} comes first and becomes {0},
    // {who} becomes {1}. A name with a space is no place and keeps no number, so the x inside
    // doubled braces gets 2. The lone brace is left as it is.
    EXPECT_EQ(Sanitizer::Sanitize("{1} {who} {a b} {{x}} {"), "{0} {1} {a b} {{2}} {");
    // Word characters include combining marks and connectors: an accent written apart, and a tie between two words.
    EXPECT_EQ(Sanitizer::Sanitize("{cafe\u0301} {a\u203Fb} {a-b}"), "{0} {1} {a-b}");
    EngineLogger().WithFields(JsonValue::Object({{"k", 1}}))->LogWarning("{a}-{b}", 1, "two");
    EXPECT_EQ(TakeLogged("1-two\n Fields: {\"k\":1}"), 1);
    // Without arguments the place is still renumbered and stays visible as {0}, and the Fields
    // line is written even when there are no fields.
    EngineLogger().LogWarning("done {x}");
    EXPECT_EQ(TakeLogged("done {0}\n Fields: "), 1);
}

TEST_F(Logging, TheFactorysLoggersWriteNothingWhateverTheirVerbosity) {
    for (const Verbosity verbosity : {Verbosity::EditorOnly, Verbosity::StagingBuild}) {
        const std::shared_ptr<ILogger> logger = LoggerFactory::GetLogger(verbosity);
        logger->LogError("lost {0}", 1);
        logger->WithFields(JsonValue::Object({{"k", 1}}))->LogWarning("lost too");
    }
    LoggerFactory::NullLogger()->LogInfo("lost");
    LogUtils::Log("lost {0}", 2);
    LogUtils::LogErrorWithFields("lost {x}", JsonValue::Object({{"k", 1}}), 3);
    // Every message above contains this word, so one count covers the factory's loggers, the null
    // logger and LogUtils together.
    EXPECT_EQ(TakeLogged("lost"), 0);
    EXPECT_EQ(LogUtils::SessionID(), "none");
}

TEST_F(Logging, TheEngineHandlerWritesEachKindButAssertions) {
    const DefaultLogger logger;
    logger.LogFormat(LogType::Assert, nullptr, "checked {0}", 1);
    EXPECT_EQ(TakeLogged("checked"), 0);
    for (const LogType type : {LogType::Error, LogType::Warning, LogType::Log, LogType::Exception}) {
        // N0 groups the thousands, turning 1234 into 1,234. The kind's name in the text ties each
        // count to its own pass of the loop.
        logger.LogFormat(type, nullptr, "{0} of {1:N0}", EnumName(type), 1234);
        EXPECT_EQ(TakeLogged(EnumName(type) + " of 1,234"), 1) << EnumName(type);
    }
    LoggerEnhanced::Logger::LogFormatted("{1}-{0}", "b", "a");
    EXPECT_EQ(TakeLogged("a-b"), 1);
}

TEST_F(Logging, TheNullLoggerIsItsOwnLoggerWithFields) {
    const auto owned = std::make_shared<NullLogger>();
    EXPECT_EQ(owned->WithFields(JsonValue::Object({{"k", 1}})).get(), owned.get());
    // The pointer returned by WithFields was a temporary; once it is gone, only the test's own
    // reference may remain, or the logger would be kept alive by itself.
    EXPECT_EQ(owned.use_count(), 1) << "the logger handed out is let go";
    // No shared pointer owns a logger on the stack, so WithFields has to return one that refers to
    // it without ever deleting it.
    const NullLogger unowned;
    EXPECT_EQ(unowned.WithFields(JsonValue::Object()).get(), &unowned);
}

TEST_F(Logging, WithTagsIsSilentInTheRetailEdition) {
    TagLogger{"shop"}.LogWarning("sold out");
    EXPECT_EQ(TakeLogged("sold out"), 0);
    // In the retail edition the tags are left out but the separating space stays, hence the
    // leading blank.
    EXPECT_EQ(TagLogger{"shop"}.WrapMessageWithTags("sold out"), " sold out");
    Edition::Current().retail = false;
    TagLogger{"shop"}.WithTags({"ammo"}).LogWarning("sold out");
    EXPECT_EQ(TakeLogged("[shop][ammo] sold out"), 1);
    // This constructor takes a prefix already in its brackets and puts the listed tags after it,
    // while {item} is filled from the trailing argument.
    TagLogger("[store]", {"shop"}).LogWarningWithFields("{item} sold out", JsonValue::Object({{"k", 1}}), "ammo");
    EXPECT_EQ(TakeLogged("[store][shop] ammo sold out\n Fields: {\"k\":1}"), 1);
}

/// Keeps the breadcrumbs left with the app-performance monitor.
class MonitoredBreadcrumbs final : public SilentMonitoring {
public:
    explicit MonitoredBreadcrumbs(std::vector<std::string>& texts) : _texts(texts) {}
    void LogBreadcrumb(std::string_view text) override { _texts.emplace_back(text); }

private:
    // A reference to the test's vector, because the monitor itself is handed over to sdk::Install
    // and the test reads the texts from its own side.
    std::vector<std::string>& _texts;
};

/// A crash reporter's log that may not have started yet.
struct CrashLog final : Tracked, IFirebaseWrapper {
    bool Initialized() const override { return initialized; }
    void Log(std::string_view content) override { lines.emplace_back(content); }

    bool initialized = false;
    std::vector<std::string> lines;
};

TEST_F(Logging, BreadcrumbsGoToTheMonitorAndToAStartedCrashReporter) {
    std::vector<std::string> monitored;
    sdk::Install<sdk::Monitoring>(std::make_unique<MonitoredBreadcrumbs>(monitored));
    // The code and the text are joined with a colon. With no crash reporter added yet, the monitor
    // alone receives this one.
    Debuglytics::LogMessage("LOG-001", "fail");
    CrashLog crashLog;
    Debuglytics::AddFirebaseWrapper(&crashLog);
    // The reporter is added but not started, so this line is dropped for it and not kept for
    // later: after the start it receives LOG-003 only.
    Debuglytics::LogMessage("LOG-002", "early");
    crashLog.initialized = true;
    Debuglytics::LogMessage("LOG-003", "late");

    EXPECT_THAT(monitored, testing::ElementsAre("LOG-001: fail", "LOG-002: early", "LOG-003: late"));
    EXPECT_THAT(crashLog.lines, testing::ElementsAre("LOG-003: late"));
}

using AppFacts = EngineTest;

TEST_F(AppFacts, NoticeANewBuildNumberForOneRun) {
    EXPECT_FALSE(BuildInfo::AppVersion().empty());
    EXPECT_TRUE(BuildInfo::HasBuildNumberChanged());
    Relaunch();
    EXPECT_FALSE(BuildInfo::HasBuildNumberChanged());
    // The later line does not override the first, and the carriage return does not end up in the
    // value. An entry ahead of the section header is a format error.
    EXPECT_EQ(BuildInfoData::Load("[BuildInfo]\r\nBuildNumber:456\r\nBuildNumber : 457").BuildNumber, "456");
    EXPECT_THROW(BuildInfoData::Load("BuildNumber: 1"), FormatError);
}

TEST_F(AppFacts, TheRegionIsReadByItsObjectWhenMadeAndAtEachPause) {
    Settings::Override("device", R"({"locale": "fr-FR"})");
    // The object does not exist until Region is first asked, and that first question reads the
    // locale: fr-FR gives the id FR, the part after the hyphen.
    EXPECT_FALSE(SceneObject::Find("Vorn.Region"));
    EXPECT_EQ(Region::Id(), "FR");
    EXPECT_TRUE(SceneObject::Find("Vorn.Region"));
    Settings::Override("device", R"({"locale": "de-AT"})");
    EXPECT_EQ(Region::Id(), "FR") << "read again only at a pause";
    Application::SetPaused(true);
    EXPECT_EQ(Region::Id(), "AT");
    EXPECT_EQ(Region::Locale(), "de");
}

TEST_F(AppFacts, AnnounceOnlyANewPlayerId) {
    int changes = 0;
    int infoChanges = 0;
    PlayerProfile::PlayerIdChanged().Subscribe([&] { ++changes; });
    PlayerProfile::playerId().Changed.Subscribe([&] { ++infoChanges; });
    // Of the three calls only the first announces: the second repeats the value, and the empty id
    // is ignored, which leaves p1 in the preferences.
    for (const char* id : {"p1", "p1", ""}) PlayerProfile::SetPlayerId(id);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(infoChanges, 1);
    EXPECT_EQ(Preferences::GetString(PlayerProfile::playerId().Key), "p1");

    // A value stored by an earlier run is read on first access; the info's own setter announces through the profile.
    Relaunch();
    EXPECT_EQ(PlayerProfile::playerId().Key, "Vorn.Core.PlayerProfile.PlayerId");
    EXPECT_EQ(PlayerProfile::PlayerId(), "p1");
    changes = 0;
    // Subscribed anew because the relaunch dropped the earlier handler; if both were still
    // attached, p2 would count twice.
    PlayerProfile::PlayerIdChanged().Subscribe([&] { ++changes; });
    PlayerProfile::playerId().SetInfo("p1");
    EXPECT_EQ(changes, 0);
    PlayerProfile::playerId().SetInfo("p2");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PlayerProfile::PlayerId(), "p2");
}

using Followers = EngineTest;

TEST_F(Followers, WaitForTheTargetToLeaveTheDeadZone) {
    Transform& root = Spawn(R"({"children": {"Bird": {}, "Eye": {
        "kelvarin::FollowTransform": {"Target": "Bird", "FollowPosition": true, "DeltaPositionThreshold": 2}}}})")
                          .GetTransform();
    // A move of 1.5 is below the threshold of 2, so the eye stays at 0. A distance of exactly 2
    // counts as leaving the zone, and the eye then goes all the way to the target.
    for (const auto& [bird, eye] : {std::pair{1.5F, 0.0F}, {2.0F, 2.0F}}) {
        root.Find("Bird")->SetPosition({bird, 0, 0});
        Step();
        EXPECT_EQ(root.Find("Eye")->Position().x, eye);
    }
}

TEST_F(Followers, SettleAtTheirOffsetsWhenSmoothed) {
    Transform& root = Spawn(R"({"children": {"Boat": {"position": [10, 0, 0]}, "Gull": {"kelvarin::FollowTransform": {
        "Target": "Boat", "FollowPosition": true, "PositionOffset": [0, 5, 0], "SmoothPosition": true,
        "SmoothPositionFactor": 2, "FollowRotation": true, "RotationOffset": [0, 90, 0], "SmoothRotation": true,
        "SmoothRotationFactor": 2}}}})")
                          .GetTransform();
    // Smoothing closes in on the goal gradually, so many frames pass before the check, which
    // allows a small remainder. The goal is the boat's (10, 0, 0) plus the offset (0, 5, 0).
    StepFrames(400);
    EXPECT_LT(Vector3::Distance(root.Find("Gull")->Position(), {10, 5, 0}), 0.01);
    EXPECT_NEAR(root.Find("Gull")->EulerAngles().y, 90, 0.1);
}

TEST_F(Followers, KeepAConstrainedAngle) {
    const auto& eye = Spawn<kelvarin::LookAt>(R"({"children": {"Bird": {"position": [1, -1, 0]}, "Eye": {
        "kelvarin::LookAt": {"Target": "Bird", "UpdateCycle": true, "Constraint": "Y"}}}})");
    // Facing (1, -1, 0) from the origin would take a turn of 90 degrees about Y and a tilt of 45
    // about X. With Y constrained the turn stays 0 and the tilt remains.
    EXPECT_LT(Quaternion::Angle(eye.GetTransform().Rotation(), Quaternion::Euler(45, 0, 0)), 0.1F);
}

struct Doorbell : EventForwarder {
    void Knock() {
        if (CanReact()) Forward();
    }

    void Describe(Fields& fields) override {
        // Doorbell describes only Ring, so the fields set from JSON come from the base's
        // description. Ring has to be described too, since _engineEvent finds it by name.
        EventForwarder::Describe(fields);
        fields.Method("Ring", &Doorbell::Ring);
    }
    void Ring() { ++rings; }

    int rings = 0;
};
KARVEX_COMPONENT(Doorbell);

using ForwardedEvents = EngineTest;

TEST_F(ForwardedEvents, CanBeLimitedToOneAFrameAndAreLostWhileDisabled) {
    auto& bell = Spawn<Doorbell>(R"({"Doorbell": {"_onlyOncePerFrame": true, "_engineEvent": "Ring"}})");
    // Two knocks in each of three frames give 1, 0 and 1 reactions: the limit swallows the second
    // knock, and those made while disabled are not made up for later.
    for (const bool enabled : {true, false, true}) {
        bell.SetEnabled(enabled);
        bell.Knock();
        bell.Knock();
        Step();
    }
    EXPECT_EQ(bell.rings, 2);

    // Hidden in the frame of a reaction and shown again later, it reacts again.
    bell.Knock();
    bell.GetSceneObject().SetActive(false);
    Step();
    bell.GetSceneObject().SetActive(true);
    Step();
    bell.Knock();
    EXPECT_EQ(bell.rings, 4);
}

TEST_F(ForwardedEvents, AskOnlyTheirOwnObjectsActivity) {
    // The parent is inactive but the bell's own flag is not touched, so it still reacts. Finding
    // it takes the argument true, which includes objects in an inactive hierarchy.
    SceneObject& scene = Spawn(R"({"active": false, "children": {"Bell": {"Doorbell": {"_engineEvent": "Ring"}}}})");
    auto& bell = *scene.GetComponentInChildren<Doorbell>(true);
    bell.Knock();
    EXPECT_EQ(bell.rings, 1);
}

struct EmptyAtlasProvider : SpriteAtlasLateProvider {
    // Answers within the call itself, so the test can count answers without stepping a frame.
    void LoadSpriteAtlas(SpriteAtlas::Callback callback) override { callback(CreateAsset<SpriteAtlas>()); }
    void Unload() override {}
};
KARVEX_ASSET(EmptyAtlasProvider);

using LateAtlases = EngineTest;

TEST_F(LateAtlases, ComeFromTheFirstProviderOfTheTagWhileEnabled) {
    auto& binding = Spawn<SpriteAtlasLateBinding>(R"({"SpriteAtlasLateBinding": {"Providers": [
        {"type": "EmptyAtlasProvider", "Tag": "mugshots"}, {"type": "EmptyAtlasProvider", "Tag": "mugshots"}]}})");
    // One answer in all: two providers share the tag but one replies, no provider has badges, and
    // the disabled binding ignores the last request.
    int answers = 0;
    const auto count = [&](const Ref<SpriteAtlas>&) { ++answers; };
    SpriteAtlas::Request("mugshots", count);
    SpriteAtlas::Request("badges", count);
    binding.SetEnabled(false);
    SpriteAtlas::Request("mugshots", count);
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace karvex::core
