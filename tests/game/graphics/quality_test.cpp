/*
 * Checks how a quality tier is chosen and what follows from it. KarvexQualitySettings joins a base
 * tier with a context, menu or game, into a runtime quality and passes it on to shader keywords,
 * shadow distance and engine level. The tier may come from a saved choice, from a remote config
 * that maps devices to tiers, or from a direct call. The classifier is also tested alone, and the
 * last tests spawn objects that switch off or drop children by tier. Those objects find the
 * settings that the test has built without being handed them.
 */
#include "base/errors.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/scene/engine.h"
#include "game/analytics/analytics.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"

namespace karvex::graphics {
namespace {

using enum KarvexBaseQuality;
using enum KarvexRuntimeContext;
using Quality = EngineTest;

// Takes the bare members of the settings object, without its braces, and replaces the local remote
// config with them.
void ConfigureClassifier(std::string_view members) {
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"VornQualitySettings": {)" + std::string(members) + "}}");
}

// Gives one member that maps the device running the test to a tier number, of which the tests use
// 1 for Mid and 2 for High. Building the entry as JSON escapes whatever characters the model's
// name may hold.
std::string MapThisModelTo(int quality) {
    return R"("deviceModelMapping": [)" + JsonValue::Object({{"id", Device::Model()}, {"quality", quality}}).Dump() +
           "]";
}

TEST_F(Quality, FollowsTierAndContextIntoTheEngine) {
    KarvexQualitySettings quality;
    int changes = 0;
    quality.OnApplyQuality.Subscribe([&] { ++changes; });
    // Before the first initialisation a context is refused with a log line, and listeners are not
    // told.
    quality.SetContext(Game, true);
    EXPECT_EQ(TakeLogged("Trying to call SetContext before"), 1);

    quality.InitializeContextAndQuality(Menu, Mid, true);
    EXPECT_EQ(quality.CurrentRuntimeQuality(), KarvexRuntimeQuality::MenuLow);
    EXPECT_TRUE(Shader::Globals().IsKeywordEnabled("_MENU_QUALITY"));
    quality.SetContext(Game, true);
    quality.SetContext(Game, true);
    // One change for the initialisation and one for entering the game; setting the same context
    // again tells no one.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(QualityLevels::Current(), 3);
    EXPECT_GT(quality.GetShadowDistance(), 0);
    // Comparing the whole list also proves that the menu's keyword has been taken away.
    EXPECT_EQ(Shader::Globals().Keywords(), std::vector<PropertyId>{"QUALITY_MEDIUM"});

    quality.SetQuality(Low, true);
    EXPECT_EQ(RenderPipeline::Active().shadowDistance, 0);
    EXPECT_EQ(QualityLevels::ScreenSamples(), 1);
    EXPECT_FALSE(quality.CurrentQualityDescriptor().CityFillers());
    EXPECT_EQ(quality.TryGetIncreasedQuality(), Mid);
    // The tiers end at High and at Low, and a step past either end gives nothing instead of
    // staying on the same tier.
    EXPECT_EQ(quality.TryGetIncreasedQuality(High), std::nullopt);
    EXPECT_EQ(quality.TryGetDecreasedQuality(), std::nullopt);
    // A number that names no tier is refused with an exception here, while a stored one is merely
    // ignored, as a later test shows.
    EXPECT_THROW(quality.SetQuality(KarvexBaseQuality{7}, true), OutOfRangeError);
}

TEST_F(Quality, TheChoiceSurvivesARelaunchAndBeatsTheDevice) {
    KarvexQualitySettings chosen;
    chosen.TrySetPersistedQuality(High, true);
    EXPECT_TRUE(chosen.WasPersistenceSaved());
    Relaunch();
    Graphics::OpenOffscreen();
    // The config maps this device to Mid, so the High read below can only be the choice saved
    // before the relaunch.
    ConfigureClassifier(MapThisModelTo(1));
    KarvexQualitySettings quality;
    EXPECT_EQ(quality.TryGetPersistedOrDeviceQuality(), High);
    // Passing no tier clears the stored choice, and the device's own Mid comes through.
    quality.TrySetPersistedQuality(std::nullopt, false);
    // Written at once all the same, though not counted as saved.
    EXPECT_FALSE(quality.WasPersistenceSaved());
    EXPECT_EQ(quality.TryGetPersistedOrDeviceQuality(), Mid);
}

TEST_F(Quality, ANumberThatIsNoTierCountsAsAbsent) {
    // 9 names no tier, so the lookup moves on to the device's mapping. When that is out of range
    // too, the answer is empty rather than a clamped tier.
    Preferences::SetInt("QualitySettings.Level", 9);
    ConfigureClassifier(MapThisModelTo(2));
    KarvexQualitySettings quality;
    EXPECT_EQ(quality.TryGetPersistedOrDeviceQuality(), High);
    ConfigureClassifier(MapThisModelTo(-4));
    EXPECT_EQ(quality.TryGetPersistedOrDeviceQuality(), std::nullopt);
}

TEST_F(Quality, TheServerCanForceOneReclassification) {
    KarvexQualitySettings quality;
    quality.InitializeContextAndQuality(Menu, High, true);
    ConfigureClassifier(R"("ignorePersistedQuality": true)");
    EXPECT_TRUE(quality.ForceDeviceReclassification());
    quality.SetContext(Game, true);
    // The server's flag still stands, but it works once per settings object, so a player is not
    // reclassified again and again.
    EXPECT_FALSE(quality.ForceDeviceReclassification());
    EXPECT_EQ(quality.CurrentRuntimeContext(), Game);
    // The High given at the start is gone, and the config names no tier for this model.
    EXPECT_EQ(quality.CurrentBaseQuality(), Low);
    // A tier set afterwards holds, although the server's flag has not been withdrawn.
    quality.SetQuality(Mid, true);
    EXPECT_EQ(quality.CurrentBaseQuality(), Mid);
}

TEST_F(Quality, TheDeviceIsDescribedToAnalyticsWithTheModelFirst) {
    Engine::Current().Start();
    analytics::Analytics::CreateSingleton();
    analytics::Analytics::UpdateUserAttribute("UserId", "player");
    KarvexQualitySettings::LogDeviceSettings();
    const std::vector<JsonValue> events = analytics::LoggedEvents("DeviceSettings");
    ASSERT_EQ(events.size(), 1U);
    std::vector<std::string> keys;
    // Keys are collected in the order written, so the comparison fails when one is added, dropped
    // or moved.
    for (const JsonMember& member : events[0]["parameters"].Members()) keys.push_back(member.key);
    const std::vector<std::string> expected{"deviceModel",
                                            "operatingSystem",
                                            "systemMemorySize",
                                            "processorCount",
                                            "processorFrequency",
                                            "processorType",
                                            "supportsInstancing",
                                            "supportsShadows",
                                            "graphicsDeviceName",
                                            "graphicsDeviceType",
                                            "graphicsDeviceVendor",
                                            "graphicsDeviceVersion",
                                            "graphicsMemorySize",
                                            "graphicsMultiThreaded",
                                            "graphicsShaderLevel",
                                            "maxTextureSize",
                                            "maxCubemapSize",
                                            "supports2DArrayTextures",
                                            "supports3DRenderTextures",
                                            "supports3DTextures",
                                            "supportedRenderTargetCount",
                                            "supportsComputeShaders",
                                            "supportsCubemapArrayTextures",
                                            "supportsSeparatedRenderTargetsBlend",
                                            "supportsSetConstantBuffer"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(events[0]["parameters"]["deviceModel"].AsString(), Device::Model());
}

TEST(DeviceClassifier, AsksByModelThenCardThenTier) {
    const DeviceClassifierConfig config{.deviceTierMapping = {{"", 5}, {"T", 0}},
                                        .deviceModelMapping = {{"M", 2}, {"M", 1}},
                                        .graphicCardNameMapping = {{"C", 1}}};
    DefaultDeviceClassifier classifier;
    // Model, card and tier would all match; the model is asked first, and of its two entries the
    // first one wins.
    EXPECT_EQ(classifier.Classify({.tier = "T", .model = "M", .graphicCardName = "C"}, config), 2);
    // Models are matched by exact case, so "m" misses and the card answers with 1.
    EXPECT_EQ(classifier.Classify({.tier = "T", .model = "m", .graphicCardName = "C"}, config), 1);
    EXPECT_EQ(classifier.Classify({.tier = "T"}, config), 0);
    // The mapping has an entry with an empty id, yet a device without a tier does not fall into
    // it.
    EXPECT_EQ(classifier.Classify({}, config), std::nullopt);
    // An exception is asked before the mappings, which would have answered 2 for this model.
    EXPECT_EQ(classifier.WithException([](auto&, auto&) { return 7; }).Classify({.model = "M"}, config), 7);
}

TEST(DeviceClassifier, TheTierTableTellsAnUnlistedModelFromAnUnlistedPlatform) {
    DeviceTierData tiers;
    // The same model is listed twice, and the first entry counts.
    tiers.AddPlatforms({{.platform = RuntimePlatform::Android, .devices = {{"Pixel", "T1"}, {"Pixel", "T2"}}}});
    EXPECT_EQ(tiers.GetByPlatformAndModel(RuntimePlatform::Android, "Pixel"), "T1");
    EXPECT_EQ(tiers.GetByPlatformAndModel(RuntimePlatform::Android, "pixel"), std::nullopt);
    // An unlisted platform gives an empty text, while an unlisted model on a known platform gives
    // no value at all.
    EXPECT_EQ(tiers.GetByPlatformAndModel(RuntimePlatform::iOS, "Pixel"), "");

    // Neither an absent nor an empty tier matches an entry, not even one with an empty id.
    const DeviceClassifierConfig config{.deviceTierMapping = {{"", 2}}};
    EXPECT_EQ(DefaultDeviceClassifier().Classify({.tier = std::nullopt, .model = "Pixel"}, config), std::nullopt);
    EXPECT_EQ(DefaultDeviceClassifier().Classify({.tier = "", .model = "Pixel"}, config), std::nullopt);
    EXPECT_EQ((DeviceSpecs{.platform = RuntimePlatform::iOS, .model = "Phone", .graphicCardName = "Card"}).ToString(),
              "platform: iOS, tier: , model: Phone, graphicCardName: Card");
}

TEST_F(Quality, SceneryIsFilteredByTier) {
    KarvexQualitySettings quality;
    quality.InitializeContextAndQuality(Game, Mid, true);
    // On Mid the object marked Low goes off and the one marked Mid stays, so minQuality does not
    // act as a plain lower bound.
    EXPECT_FALSE(Spawn(R"({"FilterByQuality": {"minQuality": "Low"}})").ActiveSelf());
    EXPECT_TRUE(Spawn(R"({"FilterByQuality": {"minQuality": "Mid"}})").ActiveSelf());
    const Transform& chooser =
        Spawn(R"({"LodChooser": {"_lodLevels": ["A", "B", "C"]}, "children": {"A": {}, "B": {}, "C": {}}})")
            .GetTransform();
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"VFX": {"rain": false}})");
    const SceneObject& rain = Spawn(R"({"base": "effects/Rain"})");
    Step();
    // The tier serves as the index into the levels: Mid is 1 and keeps B, and the other children
    // are removed within a frame.
    ASSERT_EQ(chooser.ChildCount(), 1);
    EXPECT_EQ(chooser.GetChild(0).Name(), "B");
    // The remote config switches rain off whatever the tier; it is set before the rain is spawned.
    EXPECT_FALSE(rain.ActiveSelf());

    // A tier past the last entry keeps the last one.
    quality.InitializeContextAndQuality(Game, High, true);
    const Transform& shorter =
        Spawn(R"({"LodChooser": {"_lodLevels": ["A", "B"]}, "children": {"A": {}, "B": {}}})").GetTransform();
    Step();
    ASSERT_EQ(shorter.ChildCount(), 1);
    EXPECT_EQ(shorter.GetChild(0).Name(), "B");

    // One object for the two upper tiers is kept on either of them.
    const Transform& shared =
        Spawn(R"({"LodChooser": {"_lodLevels": ["A", "B", "B"]}, "children": {"A": {}, "B": {}}})").GetTransform();
    // High is index 2, which names B. Index 1 names it too, so dropping the unused entry must not
    // take the kept object along.
    Step();
    ASSERT_EQ(shared.ChildCount(), 1);
    EXPECT_EQ(shared.GetChild(0).Name(), "B");
}

// The loading screen's extras show from their tier up, under the settings in force as they are enabled.
TEST_F(Quality, AQualityEnablerShowsItsObjectFromItsTierUp) {
    KarvexQualitySettings quality;
    // Covers the tier below the threshold, the threshold itself and the one above it.
    for (const auto& [tier, shown] : {std::pair{Low, false}, std::pair{Mid, true}, std::pair{High, true}}) {
        quality.InitializeContextAndQuality(Menu, tier, true);
        EXPECT_EQ(Spawn(R"({"QualityEnabler": {"_qualityEnableTreshold": "Mid"}})").ActiveSelf(), shown)
            << EnumName(tier);
    }
}

}  // namespace

}  // namespace karvex::graphics
