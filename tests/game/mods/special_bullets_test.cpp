/*
 * Tests special bullets from their data to their display: the loadout's slots and save, amounts
 * and server configuration, the rules by which the feature is on, the service that fetches its
 * data, and the popup, icon and effects that show a bullet. The fixture starts the app offline and
 * overrides the configuration so that bullets and inventory are both on; tests that need another
 * state replace or drop that override. The override is static and outlives a test, so the teardown
 * clears it. Derived fixtures change only the launch options, for a development edition or a game
 * that can connect.
 */
#include "game/mods/bullets/special_bullet_manager.h"

#include <gmock/gmock.h>

#include <limits>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

#include "base/errors.h"
#include "base/log.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_document.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/services/service_provider.h"
#include "game/compliance/parental_config.h"
#include "game/menus/menus_screen.h"
#include "game/mods/bullets/special_bullets_service.h"
#include "game/mods/views/special_bullet_info_popup.h"
#include "game/mods/views/special_bullets_drawer.h"
#include "game/weapons/model/special_bullets_config.h"
#include "support/game/game_test.h"

namespace karvex::mods {
namespace {

class SpecialBullets : public GameTest {
protected:
    // The app is created with whatever Options answers, so a derived fixture changes the launch by
    // overriding that alone.
    void SetUp() override {
        CreateApp(Options());
        weapons::SpecialBulletsConfig config;
        config.SetEnabled(true);
        config.SetInventoryEnabled(true);
        // An empty list of cards is enough, but there must be one: without it the configuration
        // reads as off even with enabled set.
        config.StoreCards.emplace();
        weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
    }
    void TearDown() override { weapons::SpecialBulletsConfig::DefaultFactory().Override.reset(); }
    virtual drive::DriverOptions Options() { return {.offline = true}; }

    // These helpers ask the app anew at each call, so a test can go on using them after a
    // Relaunch.
    static SpecialBulletManager& Manager() { return App::SpecialBulletManager(); }
    static Ref<SpecialBulletData> Bullet(const char* id) { return Manager().GetBulletById(id); }
    static SpecialBulletLoadout& Loadout() { return Manager().Loadout(); }
    // Writes the slots in order with "-" for an empty one, as in "sb_piercer sb_longshot -", so
    // that a single comparison checks both content and position.
    static std::string Slots() {
        std::string text;
        for (const auto& slot : Loadout().Slots()) {
            if (!text.empty()) text += " ";
            text += slot.EquippedBullet() ? slot.EquippedBullet()->UniqueId() : "-";
        }
        return text;
    }
};

TEST_F(SpecialBullets, TheLoadoutEquipsSwapsAndPacksItsSlots) {
    // An asset without a cap of its own has none; an unknown bullet has nothing.
    EXPECT_EQ(Manager().GetBulletCap("sb_piercer"), std::numeric_limits<int>::max());
    EXPECT_EQ(Manager().GetBulletCap("sb_nothing"), 0);
    Bullet("sb_striker")->SetAmount(2);  // hidden, but owned
    // With two strikers owned the third slot is open after this; at the end of the test, with none
    // left, the same call leaves it locked.
    Loadout().SanitizeEquippedBullets();
    EXPECT_TRUE(Loadout().Slots()[2].Unlocked());

    Loadout().EquipBullet(Bullet("sb_piercer"), 0);
    Loadout().EquipBullet(Bullet("sb_longshot"), 1);
    EXPECT_EQ(Slots(), "sb_piercer sb_longshot -");
    // Piercer is already in slot 0 and longshot holds slot 1, so the two change places and piercer
    // is not equipped twice.
    Loadout().EquipBullet(Bullet("sb_piercer"), 1);
    EXPECT_EQ(Slots(), "sb_longshot sb_piercer -");
    // An equipped bullet cannot move to an empty slot, which would leave a gap behind it, and
    // index 3 lies past the last of the three slots.
    EXPECT_THROW(Loadout().EquipBullet(Bullet("sb_piercer"), 2), ArgumentError);
    EXPECT_THROW(Loadout().EquipBullet(Bullet("sb_piercer"), 3), ArgumentError);
    Loadout().EquipBullet(Bullet("sb_striker"), 2);
    // A bullet that is not yet equipped does not push out the one in the slot: with all three
    // taken it is refused.
    EXPECT_THROW(Loadout().EquipBullet(Bullet("default"), 1), ArgumentError);  // no slot free

    // From longshot, piercer, striker the first is taken out and the other two move up one place.
    Loadout().UnequipBulletAtSlot(0);
    EXPECT_EQ(Slots(), "sb_piercer sb_striker -");
    // A hidden bullet that is used up leaves, and the rest close up.
    Bullet("sb_striker")->SetAmount(0);
    // Longshot is put in the last slot yet ends up in slot 1, because the used-up striker ahead of
    // it is gone after the sanitize.
    Loadout().EquipBullet(Bullet("sb_longshot"), 2);
    Loadout().SanitizeEquippedBullets();
    EXPECT_EQ(Slots(), "sb_piercer sb_longshot -");
    EXPECT_FALSE(Loadout().Slots()[2].Unlocked());
}

TEST_F(SpecialBullets, TheLoadoutSurvivesARelaunchAndABadSaveIsAnEmptyLoadout) {
    Loadout().SanitizeEquippedBullets();
    Loadout().EquipBullet(Bullet("sb_longshot"), 0);
    Relaunch();
    EXPECT_EQ(Slots(), "sb_longshot - -");

    core::SaveDocument document;
    // Three kinds of bad save: text that is no JSON, JSON that is not a list, and a list with bad
    // entries among the good.
    for (const char* text : {"not json", "{\"a\": 1}", "[3, \"sb_nosuchbullet\", \"sb_piercer\"]"}) {
        // Emptied before each load, so that what the slots show afterwards comes from this text
        // and not from the round before.
        for (auto& slot : Loadout().Slots()) slot.SetEquippedBullet(nullptr);
        core::SaveObject save;
        save.Set(SpecialBulletLoadout::SaveTag::EquippedSpecialBullets, text);
        Manager().Load(save, document);
        // In the list, 3 is not a string and the second id is unknown, so both places stay empty.
        // Piercer keeps its saved place in slot 2, as loading does not close the gaps.
        EXPECT_EQ(Slots(), std::string(text).starts_with("[") ? "- - sb_piercer" : "- - -") << text;
    }
}

TEST_F(SpecialBullets, TheSaveKeepsTheChosenSlotsWhateverTheFeaturesSwitchesSay) {
    Loadout().SanitizeEquippedBullets();
    Loadout().EquipBullet(Bullet("sb_longshot"), 0);
    // Switched off, below its city or offline without a configuration, the feature reads as off; and with the
    // inventory off the manager counts every visible bullet as equipped. Neither may reach the save.
    weapons::SpecialBulletsConfig off;
    weapons::SpecialBulletsConfig noInventory;
    noInventory.enabled = true;
    // Given cards, so that only the missing inventory sets this configuration apart from a full
    // one.
    noInventory.StoreCards.emplace();
    for (const weapons::SpecialBulletsConfig& config : {off, noInventory}) {
        SCOPED_TRACE(config.enabled ? "no inventory" : "off");
        weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
        // Each relaunch reads what the run before it left behind, so a loss under one
        // configuration would show in this round or a later one.
        Relaunch();
        EXPECT_EQ(Slots(), "sb_longshot - -");
    }
    weapons::SpecialBulletsConfig on;
    on.enabled = true;
    on.inventoryEnabled = true;
    on.StoreCards.emplace();
    weapons::SpecialBulletsConfig::DefaultFactory().Override = on;
    // Switched on again, the feature finds the choice made at the start still there after two
    // launches without it.
    Relaunch();
    EXPECT_EQ(Slots(), "sb_longshot - -");
}

TEST_F(SpecialBullets, EachShotUsesOneAndTheServersWordOnAmountsAndTitlesIsTakenWithCare) {
    const Ref<SpecialBulletData> piercer = Bullet("sb_piercer");
    piercer->SetAmount(1);
    // -1 is no possible remainder, so it would show that the event was never raised.
    int left = -1;
    piercer->OnBulletConsumed.Subscribe([&](int amount) { left = amount; });
    // The event carries what is left after the shot: 1 becomes 0. The next try finds nothing,
    // answers false and takes nothing.
    EXPECT_TRUE(piercer->TryConsumeBullet());
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(piercer->TryConsumeBullet());

    // An id that the game does not know is passed over and does not stop the known one from being
    // set.
    Manager().UpdateInitialInventoryAmount({{"sb_piercer", 5}, {"sb_nosuchbullet", 3}});
    EXPECT_EQ(piercer->Amount(), 5);
    EXPECT_TRUE(piercer->InventoryInitiated());
    // A negative amount from the server counts as none: -4 gives 0.
    Manager().UpdateSpecialBulletsAmount({{"sb_piercer", -4}}, false);
    EXPECT_EQ(piercer->Amount(), 0);

    SpecialBulletConfigMap config;
    // The empty title leaves the bullet's own in place, while the multiplier beside it is still
    // taken: 0.5 shows as 50% in the description.
    config["sb_piercer"] = {.attributes = SpecialBulletConfigAttributes{.damageMultiplier = 0.5F}, .title = ""};
    // A title that is not empty but names nothing usable is refused as well, and longshot keeps
    // its own.
    config["sb_longshot"] = {.attributes = std::nullopt, .title = "Nonsense"};
    Manager().OverwriteConfigData(config);
    EXPECT_EQ(piercer->RawTitle(), "BulletPiercer");
    EXPECT_NE(piercer->GetLocalizedDescription().find("50%"), std::string::npos);
    EXPECT_EQ(Bullet("sb_longshot")->RawTitle(), "BulletLongshot");
    // The analytics id is the raw title and the bullet's id joined by an underscore; an unknown
    // bullet is reported by its id alone.
    EXPECT_EQ(Manager().GetAnalyticsID("sb_piercer"), "BulletPiercer_sb_piercer");
    EXPECT_EQ(Manager().GetAnalyticsID("sb_other"), "sb_other");
}

// A percent is the value times a hundred with "%" straight after it, in every language, and shows no trailing zeros.
TEST_F(SpecialBullets, AttributesWriteTheirPercentagesAsTheyStand) {
    DamageMultiplierAttribute attribute;
    const std::pair<float, const char*> cases[] = {{0.25F, "25%"}, {0.125F, "12.5%"}, {1.0F, "100%"}, {0, "0%"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(attribute.GetPercentage(value), text) << value;
    // French writes its own percentages with a space; the attributes' texts keep theirs.
    localization::Localization::SetLanguage(localization::Localization::French);
    // The language changes over some frames. Checked at once, the attribute might still meet the
    // English format and the test would prove nothing.
    ASSERT_TRUE(Game().RunUntil([] { return localization::Localization::Get("PercentFormat") != "{0}%"; }, 10));
    EXPECT_EQ(attribute.GetPercentage(0.25F), "25%");
    // The language is static and would carry over into whatever runs next, so it is put back.
    localization::Localization::SetLanguage(localization::Localization::English);
}

/// A development edition, whose loggers keep their tags.
class SpecialBulletsInDevelopment : public SpecialBullets {
protected:
    drive::DriverOptions Options() override {
        return {.offline = true, .prepare = [] { core::Edition::Current().retail = false; }};
    }
};

// A failed fetch is tried again without a word: even a development edition, whose loggers keep their tags, hears
// nothing from the retrying fetcher through the waits of 2 and 4 s.
TEST_F(SpecialBulletsInDevelopment, TheServiceRetriesAFailedFetchWithoutLoggingIt) {
    std::vector<std::string> heard;
    // Declared after heard, to which it writes, so that it is destroyed first and never writes to
    // a vector that is gone.
    const LogListener listener([&](LogLevel, std::string_view message) { heard.emplace_back(message); });
    // With the feature off there might be no fetch at all, and the silence below would mean
    // nothing.
    ASSERT_TRUE(weapons::SpecialBulletsConfig::Get().Enabled());
    App::ServicesProvider().GetSpecialBulletsService().FetchConfig();  // offline: it fails
    // The two waits add up to 6 s, so 7 s takes in both retries.
    Game().Seconds(7);
    // Other messages may be heard; only those with the fetcher's tag count.
    EXPECT_THAT(heard, testing::Not(testing::Contains(testing::HasSubstr("[retry-data-fetcher]"))));
}

/// The game on the stand-in, not connected until the test says so.
class SpecialBulletsOnline : public SpecialBullets {
protected:
    drive::DriverOptions Options() override { return {}; }
};

// The first connection brings the server's word on each bullet and the inventory that it grants once; a fetcher that is
// let go of tells no one of the answer that still comes.
TEST_F(SpecialBulletsOnline, TheFirstConnectionBringsTheConfigurationAndTheInitialInventoryOnce) {
    SpecialBulletsService& service = App::ServicesProvider().GetSpecialBulletsService();
    Tracked listener;
    // Keeps the size of each configuration received, so that one comparison below checks both how
    // many came and how many bullets were in it.
    std::vector<std::size_t> configs;
    int grants = 0;
    service.OnReceiveConfig.Subscribe(&listener,
                                      [&](const SpecialBulletConfigMap& config) { configs.push_back(config.size()); });
    service.OnReceiveInitialInventory.Subscribe(&listener, [&](const SpecialBulletAmounts&) { ++grants; });
    // The grant must still be outstanding here, or the wait below could never see it.
    ASSERT_TRUE(Manager().HasPendingInitialInventory());
    Connect();
    // Waits for both answers, since the test does not depend on which comes first.
    ASSERT_TRUE(Game().RunUntil([&] { return !configs.empty() && grants > 0; }, 10));
    // The braces make a list with the single element 3: one configuration, with three bullets in
    // it.
    EXPECT_EQ(configs, std::vector<std::size_t>{3});
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Bullet("sb_piercer")->Amount(), 10);
    EXPECT_EQ(Bullet("sb_longshot")->Amount(), 5);
    EXPECT_TRUE(Bullet("sb_piercer")->InventoryInitiated());

    // Two fetchers ask alike and differ only in that one is disposed of while its request is under
    // way.
    SpecialBulletsDataFetcher kept(App::MetagameCommunication());
    SpecialBulletsDataFetcher disposed(App::MetagameCommunication());
    int keptHeard = 0;
    int disposedHeard = 0;
    kept.FetchSucceeded.Subscribe(&listener, [&] { ++keptHeard; });
    disposed.FetchSucceeded.Subscribe(&listener, [&] { ++disposedHeard; });
    // Failure is counted too, so that the disposed fetcher is shown to report neither outcome.
    disposed.FetchFailed.Subscribe(&listener, [&] { ++disposedHeard; });
    kept.Fetch();
    disposed.Fetch();
    disposed.Dispose();
    // The disposed fetcher must also have its data before its count is read. Otherwise its silence
    // might only mean that the answer was still to come.
    ASSERT_TRUE(Game().RunUntil([&] { return kept.IsDataFetched() && disposed.IsDataFetched(); }, 10));
    EXPECT_EQ(keptHeard, 1);
    EXPECT_EQ(disposedHeard, 0);
}

// Switched off at the first connection it asks nothing; switched on, the next return to the menus asks only for the
// initial inventory, and the configuration waits for the next connection.
TEST_F(SpecialBulletsOnline, SwitchedOffAtTheConnectionItAsksNothingAndOnTheWayToTheMenusOnlyForTheInventory) {
    SpecialBulletsService& service = App::ServicesProvider().GetSpecialBulletsService();
    Tracked listener;
    int configs = 0;
    int grants = 0;
    service.OnReceiveConfig.Subscribe(&listener, [&](const SpecialBulletConfigMap&) { ++configs; });
    service.OnReceiveInitialInventory.Subscribe(&listener, [&](const SpecialBulletAmounts&) { ++grants; });
    weapons::SpecialBulletsConfig on = weapons::SpecialBulletsConfig::Get();
    // Made from the configuration in force, so that the two differ in the enabled switch and
    // nothing else.
    weapons::SpecialBulletsConfig off = on;
    off.SetEnabled(false);
    weapons::SpecialBulletsConfig::DefaultFactory().Override = off;
    Connect();
    // Time enough for an answer to arrive, had anything been asked at the connection.
    Game().Seconds(3);
    EXPECT_EQ(configs, 0);
    EXPECT_EQ(grants, 0);
    EXPECT_EQ(Bullet("sb_piercer")->Amount(), 0);

    weapons::SpecialBulletsConfig::DefaultFactory().Override = on;
    // Going to the menus is what starts the request here; the connection stays as it was.
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([&] { return grants > 0; }, 10));
    // One more second gives a second grant or a late configuration the chance to show up before
    // the counts are checked.
    Game().Seconds(1);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(configs, 0);
    EXPECT_EQ(Bullet("sb_piercer")->Amount(), 10);
}

// The feature is on only by a configuration that the server sent, which always brings a list of store cards, empty
// when the section names none; the record that stands in before any is received has none and reads as off.
TEST_F(SpecialBullets, IsOnOnlyByAConfigurationThatBringsItsStoreCards) {
    // The fixture's override would hide what is published below, so it is dropped first.
    weapons::SpecialBulletsConfig::DefaultFactory().Override.reset();
    // The first section names no cards and is still on, because receiving it yields an empty list.
    // The third has a list and is off by its own switch.
    for (const auto& [section, on] : {std::pair{R"({"enabled": true, "inventoryEnabled": true})", true},
                                      std::pair{R"({"enabled": true, "storeCards": []})", true},
                                      std::pair{R"({"enabled": false, "storeCards": []})", false}}) {
        SCOPED_TRACE(section);
        PublishBackendSections(JsonValue::Object({{"specialBullets", JsonValue::Parse(section)}}));
        EXPECT_EQ(weapons::SpecialBulletsConfig::Get().Enabled(), on);
        ASSERT_TRUE(weapons::SpecialBulletsConfig::Get().StoreCards.has_value());
    }
    EXPECT_TRUE(weapons::SpecialBulletsConfig::Get().StoreCards->empty());
    // Built by hand and never received, it has no list of cards, so both switches read as off
    // although both are set.
    weapons::SpecialBulletsConfig unsent;
    unsent.enabled = true;
    unsent.inventoryEnabled = true;
    EXPECT_FALSE(unsent.Enabled());
    EXPECT_FALSE(unsent.InventoryEnabled());
    PublishBackendSections(JsonValue::Object());
    EXPECT_FALSE(weapons::SpecialBulletsConfig::Get().Enabled()) << "no section, no cards";

    // From the region that the configuration names on: the player's furthest one is the first, numbered 0.
    for (const auto& [unlockTopRegion, on] : {std::pair{0, true}, std::pair{1, false}}) {
        weapons::SpecialBulletsConfig::Payload payload;
        payload.enabled = payload.inventoryEnabled = true;
        payload.unlockTopRegion = unlockTopRegion;
        // The region is weighed on the way from the payload to the configuration: the payload is
        // enabled in both rounds, and the result differs.
        const weapons::SpecialBulletsConfig config = payload.Convert();
        EXPECT_EQ(config.Enabled(), on) << unlockTopRegion;
        EXPECT_EQ(config.InventoryEnabled(), on) << unlockTopRegion;
    }
    // Each configuration received brings its own cards, so it always counts as a change.
    weapons::SpecialBulletsConfig::Payload sent;
    sent.enabled = true;
    const weapons::SpecialBulletsConfig held = sent.Convert();
    const weapons::SpecialBulletsConfig same = held;
    // Only the very same record counts as unchanged. A copy with equal values is different, and so
    // is having none to compare with.
    EXPECT_FALSE(held.IsDifferent(&held));
    EXPECT_TRUE(held.IsDifferent(&same));
    EXPECT_TRUE(held.IsDifferent(nullptr));
}

TEST_F(SpecialBullets, ACardsBulletsComeFromAPacksStoreDataAndACopyIsAnotherRecord) {
    using BulletInfos = weapons::SpecialBulletsConfig::CardConfigs::BulletInfos;
    // The pack refers to the bullet's data, while the card's record holds the bullet's id and the
    // amount, here 3.
    const BulletInfos fromPack = BulletInfos::Convert(SpecialBulletStoreData(Bullet("sb_piercer"), 3));
    EXPECT_EQ(fromPack.id, Bullet("sb_piercer")->UniqueId());
    EXPECT_EQ(fromPack.amount, 3);
    BulletInfos copy = BulletInfos::Copy(fromPack);
    EXPECT_EQ(copy.id, fromPack.id);
    EXPECT_EQ(copy.amount, 3);
    copy.amount = 7;
    EXPECT_EQ(fromPack.amount, 3) << "the copy is a record of its own";
}

TEST_F(SpecialBullets, WithoutTheInventoryEveryVisibleBulletIsEquippedAndSwitchedOffNoneIs) {
    weapons::SpecialBulletsConfig config;
    config.enabled = true;
    config.StoreCards.emplace();
    weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
    // The two are piercer and longshot, in that order. Striker is hidden and not counted, and
    // nothing was equipped by hand.
    EXPECT_EQ(Manager().GetEquippedSpecialBullets().size(), 2U);
    EXPECT_EQ(Manager().GetEquippedBullet(1), Bullet("sb_longshot"));
    // The cards stay, so the empty list that follows is due to the switch alone.
    config.enabled = false;
    weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
    EXPECT_TRUE(Manager().GetEquippedSpecialBullets().empty());
}

TEST_F(SpecialBullets, TheInfoPopupDescribesABulletAndOffersMoreOnlyWhenAskedTo) {
    Bullet("sb_piercer")->SetAmount(12);
    const Ref<PvpLoadoutBulletInfoPopupView> popup =
        Game().Show("mods/PvpLoadoutBulletInfoPopup")->GetComponent<PvpLoadoutBulletInfoPopupView>();
    int asked = 0;
    // The callback is what makes the popup offer more; the second Setup below passes none.
    popup->Setup(Bullet("sb_piercer"), [&] { ++asked; });
    Game().Seconds(0.5);
    Game().ExpectText("PIERCER");
    Game().ExpectText("+25% DAMAGE");
    Game().ExpectText("12");
    // Its icon in the bullet's own colour and picture, as the loadout's slots draw it.
    const Ref<SceneObject> icon = Game().Find("PvpLoadoutBulletInfoPopup/Body/Top/Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetComponent<Image>()->GetColor(), Bullet("sb_piercer")->IconColor());
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/bullet_info.png");
    // The tap must reach the callback once, which the counter shows.
    Game().Tap("GetMore");
    EXPECT_EQ(asked, 1);

    // The same popup is set up again for another bullet. The button has to go, and the icon found
    // earlier must take the new colour without being replaced.
    popup->Setup(Bullet("sb_longshot"));
    Game().Frames(2);
    EXPECT_FALSE(Game().Find("GetMore"));
    EXPECT_EQ(icon->GetComponent<Image>()->GetColor(), Bullet("sb_longshot")->IconColor());
}

TEST_F(SpecialBullets, TheInfoPopupFramesEachBulletInItsGradientAndFollowsAChangeOfLanguage) {
    const Ref<PvpLoadoutBulletInfoPopupView> popup =
        Game().Show("mods/PvpLoadoutBulletInfoPopup")->GetComponent<PvpLoadoutBulletInfoPopupView>();
    const Ref<SpecialBulletData> piercer = Bullet("sb_piercer");
    popup->Setup(piercer);
    Game().Frames(2);
    const Ref<SceneObject> top = Game().Find("PvpLoadoutBulletInfoPopup/Body/Top");
    ASSERT_TRUE(top);
    const Ref<ui::CustomRotatedGradient> frame = top->GetComponent<ui::CustomRotatedGradient>();
    ASSERT_TRUE(frame);
    // The bullet holds its two frame colours in another form, so they go through Color32 before
    // the gradients are compared.
    EXPECT_EQ(frame->Gradient(), Gradient::Between(Color32::From(piercer->FrameColor1()).ToColor(),
                                                   Color32::From(piercer->FrameColor2()).ToColor()));

    Game().ExpectText("PIERCER");
    localization::Localization::SetLanguage(localization::Localization::French);
    // Setup is not called again: the open popup has to follow the change of language by itself,
    // within 10 s.
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("PERFORANTE"); }, 10));
    EXPECT_TRUE(Game().ShowsText(localization::Localization::Get("BulletPiercerLore")));
    localization::Localization::SetLanguage(localization::Localization::English);
    // Back to English, which both checks the way back and leaves the shared language as it was
    // found.
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("PIERCER"); }, 10));
}

TEST_F(SpecialBullets, TheInfoPopupClicksAsItOpensAndSoundsTheWayBackAsItCloses) {
    // True only while the clip is playing on the DetachedSounds object. A missing object or clip
    // answers false, so the checks that expect a sound also prove that both exist.
    const auto sounding = [](const char* name) {
        const Ref<SceneObject> sounds = SceneObject::Find("DetachedSounds");
        const Ref<AudioClip> clip = Resources::Load<AudioClip>(name);
        return sounds && clip && sounds->GetComponent<AudioSource>()->IsPlaying(*clip);
    };
    const Ref<PvpLoadoutBulletInfoPopupView> popup =
        Game().Show("mods/PvpLoadoutBulletInfoPopup")->GetComponent<PvpLoadoutBulletInfoPopupView>();
    // A second of quiet first, so that a click heard later belongs to Setup and not to the popup
    // being shown.
    Game().Seconds(1);
    ASSERT_FALSE(sounding("sounds/click"));
    popup->Setup(Bullet("sb_piercer"));
    Game().Frames(1);
    EXPECT_TRUE(sounding("sounds/click"));
    // Opening and closing must differ: the way back is not heard until Dismiss.
    EXPECT_FALSE(sounding("sounds/back"));
    popup->Dismiss();
    Game().Frames(1);
    EXPECT_TRUE(sounding("sounds/back"));
}

}  // namespace
}  // namespace karvex::mods

namespace karvex::mods {
namespace {

// The drawer counts what is left grouped, and a prize of bullets names its amount so, as the game writes every amount.
TEST_F(SpecialBullets, ADrawerIconAndAPrizeCountBulletsGroupedAsEveryAmount) {
    // Grouping starts at the thousands: 1500 is written 1,500, while 5 stays as it is.
    EXPECT_EQ(Bullet("sb_piercer")->RewardTitle(1500), "1,500 Piercer rounds");
    EXPECT_EQ(Bullet("sb_piercer")->RewardTitle(5), "5 Piercer rounds");
    Bullet("sb_piercer")->SetAmount(12345);
    const Ref<SceneObject> shown = Game().Show("mods/SpecialBulletsIcon");
    const Ref<SpecialBulletsIcon> icon = shown->GetComponent<SpecialBulletsIcon>();
    icon->Init(nullptr, Bullet("sb_piercer"), Bullet("default"), true);
    EXPECT_EQ(shown->GetTransform().Find("Amount")->GetComponent<Label>()->Text(), "12,345");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/bullet_icon.png");
}

TEST_F(SpecialBullets, AnEffectSetWithoutABloodyTemplateUsesTheImpact) {
    SceneObject& impact = SceneObject::Create("Impact");
    SceneObject& tracing = SceneObject::Create("Tracing");
    // The bloody template is left unset on purpose, to bring out the fallback.
    SpecialBulletsArenaVFX loaded;
    loaded.impactParticle = &impact;
    loaded.tracingParticle = &tracing;
    SpecialBulletsArenaVFX effects;
    effects.SetValues(Bullet("sb_piercer"), loaded);
    // With no bloody template in the loaded set, the impact one stands in, the same object and not
    // a copy.
    EXPECT_EQ(effects.bloodyParticle.Get(), &impact);
    EXPECT_EQ(effects.FakeBulletSpeed(), Bullet("sb_piercer")->FakeBulletSpeed());
    effects.Clear();
    // One of the four left over would make the whole expression true. With the bullet gone there
    // is no speed to read either, so it answers 0.
    EXPECT_FALSE(effects.bulletData || effects.impactParticle || effects.tracingParticle || effects.bloodyParticle);
    EXPECT_EQ(effects.FakeBulletSpeed(), 0);
    EXPECT_EQ(SpecialBulletsBundleConstants::BloodyParticleAssetName("sb_piercer"), "BloodyParticle_sb_piercer");
}

TEST_F(SpecialBullets, EachBulletFliesAndHitsWithItsOwnLookFromItsBundleAndItsBloodFollowsTheParentalSetting) {
    // The setting is static, so its value is kept here and put back at the end.
    const bool before = compliance::ParentalConfig::BloodOn();
    for (const char* id : {"sb_piercer", "sb_longshot", "sb_striker"}) {
        SCOPED_TRACE(id);
        std::optional<SpecialBulletsArenaVFX> effects;
        // Asked again until the bundle has delivered: the answer may be empty at first, and all
        // three templates must be there before they are used.
        ASSERT_TRUE(Game().RunUntil([&] {
            effects = Manager().GetBundleData(id);
            return effects && effects->tracingParticle && effects->impactParticle && effects->bloodyParticle;
        }));
        EXPECT_FALSE(effects->bulletData) << "the shooter sets the bullet when it takes the effects";
        EXPECT_EQ(effects->tracingParticle->Name(), SpecialBulletsBundleConstants::TracingParticleAssetName(id));
        EXPECT_EQ(effects->impactParticle->Name(), SpecialBulletsBundleConstants::ImpactParticleAssetName(id));
        ASSERT_TRUE(effects->bloodyParticle->GetComponent<SpecialBulletBloodVFXBehaviour>());
        for (const bool on : {false, true}) {
            // Set before the effect is created, because its parts are checked straight afterwards
            // with no frame in between.
            compliance::ParentalConfig::SetBloodOn(on);
            // Works on an instance, so that the template itself is not touched and the next round
            // starts from the same look.
            const Ref<SceneObject> hit = Instantiate(effects->bloodyParticle);
            EXPECT_EQ(hit->GetTransform().Find("Blood")->GetSceneObject().ActiveSelf(), on);
            EXPECT_EQ(hit->GetTransform().Find("Mist")->GetSceneObject().ActiveSelf(), on);
            // The bullet's own flash shows whatever the setting.
            EXPECT_TRUE(hit->GetTransform().Find("Flash")->GetSceneObject().ActiveSelf());
            Destroy(hit);
        }
    }
    compliance::ParentalConfig::SetBloodOn(before);
}

}  // namespace
}  // namespace karvex::mods
