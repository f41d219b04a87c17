/*
 * Plays several devices in turn against one backend and checks how a profile is fetched, uploaded,
 * downloaded and installed without losing progress. The backend belongs to the fixture and
 * outlives each app, while a device lives on as a data folder, so naming it again relaunches it
 * with its saves and preferences. A fetch first settles how the device stands to the cloud's copy;
 * a download then brings the document, and an install puts it in place of the local game. The
 * remaining tests cover the parts on their own: device lists, metadata, request texts and answers
 * to failed or malformed replies.
 */
#include "game/profile/cloud/cloud_save.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "backend/backend.h"
#include "backend/script.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/widgets/canvas.h"
#include "framework/core/save/save_document.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "game/app/save/save_files.h"
#include "game/profile/cloud/cloud_save_metadata.h"
#include "game/profile/cloud/cloud_save_ui.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::profile {
namespace {

using Type = CloudSaveFetchResult::CloudSaveFetchResultType;

// The letter c is a hexadecimal digit, so this parses as a GUID without dashes and is accepted as
// a user id. Devices started with it share one cloud record.
const std::string SharedId(32, 'c');

/// Devices that are played one after the other, each from a data folder of its own, against one stand-in.
class CloudSaving : public GameTest {
protected:
    // The game ends here while the server is still there, since the fixture's members are
    // destroyed after TearDown.
    void TearDown() override { Game().Finish(); }

    // The same name leads to the same folder, so a second use is a relaunch and a new name is a
    // new installation.
    drive::DriverOptions OnDevice(const std::string& name, const std::string& userId) {
        const auto prepare = [this, userId] {
            for (const auto& [topic, members] : server.SettingsOverrides().Members())
                Settings::OverrideWith(topic, members);
            // An id that the device already has wins over the argument. After an install has
            // changed the id, a relaunch through here keeps the new one, so tests can check that
            // the install itself stored it.
            if (!Preferences::HasKey("UserId")) Preferences::SetString("UserId", userId);
        };
        return {.dataFolder = Scratch() / name, .prepare = prepare};
    }

    void UseDevice(const std::string& name, const std::string& userId = SharedId) { CreateApp(OnDevice(name, userId)); }

    // Returns the state after the answer has had time to arrive. The fetch completes over several
    // frames, so reading the result right after the call would be too early.
    Type Fetch() {
        Cloud().Fetch();
        Settle();
        return Cloud().FetchResult().type;
    }

    // The amount marks which game a device holds, so that later checks can tell the copies apart.
    // Whether anything is really sent depends on how the device stands to the cloud.
    void UploadWithCash(int amount) {
        App::User().SetSoftCurrency(amount);
        App::UploadGame();
        Settle();
    }

    /// The phone holds 111 cash that it could not upload, and the cloud holds the tablet's 222.
    void MeetTheConflictDialog() {
        UseDevice("phone");
        Fetch();
        UploadWithCash(100);
        // The upload of 100 made version 1. The 111 stays on the phone as progress at that
        // version, and the tablet's upload below makes the cloud's copy version 2: behind and with
        // progress of its own, the phone is in conflict.
        server.SetReachable(false);
        UploadWithCash(111);
        server.SetReachable(true);

        UseDevice("tablet");
        ASSERT_EQ(Fetch(), Type::CanFastForward);
        App::User().SetSoftCurrency(222);
        // The tablet has just been told that it is behind, and a device in that state uploads
        // nothing through UploadGame, so it has to use this call to replace the cloud's copy.
        App::UploadLocalData(true);
        Settle();

        UseDevice("phone");
        const Ref<CloudSaveUI> popup = Instantiate(Resources::Load<CloudSaveUI>(), Canvas::Create().GetTransform());
        // Subscribed before the fetch starts, so that the popup's signal cannot be missed.
        popup->Ready.Subscribe([](CloudSaveUI& ready) { ready.Show(); });
        popup->Fetch(true);
        Game().Seconds(1);
        Game().ExpectText("differs from the one on this device");
    }

    // Empty when the service gave no usable document. The callback writes into a local variable,
    // so the answer has to arrive within Settle.
    std::optional<SaveObjectUserPair> Download() {
        std::optional<SaveObjectUserPair> downloaded;
        Cloud().Download([&](std::optional<SaveObjectUserPair> download) { downloaded = std::move(download); });
        Settle();
        return downloaded;
    }

    // An account lookup that has not been answered within Settle returns the default
    // CloudSaveLookup, so success has to be checked where it matters.
    CloudSaveLookup LookUp(const std::string& accountId) {
        CloudSaveLookup found;
        Cloud().GetFacebookProfileMetadata(accountId, [&](const CloudSaveLookup& lookup) { found = lookup; });
        Settle();
        return found;
    }

    /// Puts a profile with this document on the service, level 9 and version 7, ahead of this device.
    void PutOnTheService(const std::string& accountId, const std::string& profileId, const core::SaveObject& root) {
        server.WithWorld([&](backend::World& world) {
            // The head names a device that no test uses, and version 7 lies above that of a new
            // device, so a fetch finds this device behind.
            JsonValue profile = JsonValue::Object({
                {"metadata", JsonValue::Object({{"level", 9},
                                                {"head", "elsewhere"},
                                                {"version", 7},
                                                {"app_version", "1.0"},
                                                {"profile_id", profileId}})},
                {"data", CloudSave::ToCompressedBase64String(root)},
            });
            // Stored under the account and under the profile's own id, so it is found by a lookup
            // through the account as well as by a plain fetch. When both ids are the same the
            // second write repeats the first.
            world.records["cloudSaves"][accountId].Set(profileId, profile);
            world.records["cloudSaves"][profileId].Set(profileId, profile);
        });
    }

    void Settle() { Game().Frames(10); }
    static CloudSave& Cloud() { return App::CloudSave(); }

    // One backend for the whole test: what one device uploads is there for the next, and scripts
    // and reachability apply to whichever app is running.
    backend::Backend server{backend::Options{}};
};

/// The devices of a profile: the one that uploads is ahead, the others that were up to date fall behind, and every
/// device ever named stays registered.
TEST(CloudSaveDevicesOfAProfile, TheUploaderGoesAheadOfTheOthersWhichStayRegistered) {
    // The number 7 stands among the names to show that an entry that is not a text is dropped and
    // does not become a device called 7.
    CloudSaveDevices devices =
        CloudSaveDevices::FromMap(JsonValue::Parse(R"({"up_to_date": ["phone", 7], "behind": ["tablet"]})"));
    for (const char* device : {"phone", "tablet"}) EXPECT_TRUE(devices.IsRegistered(device)) << device;
    EXPECT_FALSE(devices.IsRegistered("7")) << "only texts name devices";
    EXPECT_FALSE(devices.IsRegistered("tv"));

    devices.MakeAhead("tv");
    EXPECT_TRUE(devices.IsUpToDate("tv"));
    EXPECT_FALSE(devices.IsUpToDate("phone"));
    for (const char* device : {"phone", "tablet", "tv"}) EXPECT_TRUE(devices.IsRegistered(device)) << device;
    const JsonValue metadata = devices.CreateMetadata();
    ASSERT_EQ(metadata["up_to_date"].Size(), 1U);
    EXPECT_EQ(metadata["up_to_date"].At(0).AsString(), "tv");
    // Just the phone is listed, the device that fell behind through this step. The tablet was
    // behind before and is not repeated, yet it still counts as registered.
    ASSERT_EQ(metadata["behind"].Size(), 1U);
    EXPECT_EQ(metadata["behind"].At(0).AsString(), "phone");

    // With no device behind, the key is left out and not written as an empty list.
    EXPECT_FALSE(CloudSaveDevices::Empty("pad").CreateMetadata().Contains("behind"));
}

/// A label draws Arabic left to right and it is read from the right: the number stands left of the word.
struct CloudSaveLevelText : EngineTest {};

TEST_F(CloudSaveLevelText, ReadsTheWordThenTheNumberOnOneLineInEveryLanguage) {
    using localization::Localization;
    // The no-break space keeps the word and the number on one line. Chinese has no space at all,
    // and the Arabic word is expected in its shaped form, after the number.
    const std::pair<std::string_view, std::string> cases[] = {
        {Localization::English, "Level\u00A012"},
        {Localization::French, "Niveau\u00A012"},
        {Localization::ChineseSimplified, "等级12"},
        {Localization::Arabic, "12\u00A0" + localization::ShapeArabic("المستوى")},
    };
    for (const auto& [language, text] : cases) {
        Localization::SetLanguage(language);
        Step();
        EXPECT_EQ(CloudSaveProfileMetadata{.Level = 12}.LevelString(), text) << language;
    }
    // The language is global, so it is set back for the tests that run after this one.
    Localization::SetLanguage(Localization::English);
    Step();
}

// How this device stands to the cloud's copy: the device that uploaded last is never behind, whatever the versions;
// behind another device's copy, progress of this device's own makes a conflict, and none a copy to catch up with. A
// copy of a later major version is one that this game cannot run.
TEST_F(CloudSaving, TellsWhetherThisDeviceIsAheadLevelOrBehindTheCloudsCopy) {
    // With another device as head the versions decide: 5 against 5 with progress is ahead, while 3
    // against 5 with the same progress is a conflict. With this device as head, 3 against 5 is
    // still ahead.
    const struct {
        const char* head;
        int local;
        int cloud;
        bool progress;
        const char* appVersion;
        Type expected;
        bool isAppUpToDate;
    } cases[] = {
        {"this", 3, 5, true, "1.0", Type::Ahead, true},     {"this", 3, 5, false, "1.0", Type::UpToDate, true},
        {"other", 5, 5, true, "1.0", Type::Ahead, true},    {"other", 6, 5, false, "1.0", Type::UpToDate, true},
        {"other", 3, 5, true, "1.0", Type::Conflict, true}, {"other", 3, 5, false, "2.0", Type::CanFastForward, false},
    };
    int devices = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(
            fmt::format("head {}, local {}, cloud {}, progress {}", test.head, test.local, test.cloud, test.progress));
        // The record holds metadata and no document, which is enough because the test fetches and
        // never downloads.
        server.WithWorld([&](backend::World& world) {
            const JsonValue metadata = JsonValue::Object({{"level", 9},
                                                          {"head", test.head},
                                                          {"version", test.cloud},
                                                          {"app_version", test.appVersion},
                                                          {"profile_id", SharedId}});
            world.records["cloudSaves"][SharedId].Set(SharedId, JsonValue::Object({{"metadata", metadata}}));
        });
        // A device with a game of its own: a new game would start its cloud record afresh.
        const drive::DriverOptions device = OnDevice("device" + std::to_string(++devices), SharedId);
        CreateApp(device);
        // The first launch exists to leave a save in the folder. The second one then starts as a
        // device that has been played, with the versions under test.
        App::SaveGame();
        Settle();
        Game().Finish();
        // Calls the device's own preparation first, which keeps the server's settings in force,
        // and then sets the three preferences before the app starts and reads them. The lambda
        // holds copies of both captures.
        CreateApp({.dataFolder = device.dataFolder, .prepare = [prepare = device.prepare, test] {
                       prepare();
                       Preferences::SetString("CloudSave_DeviceId", "this");
                       Preferences::SetInt("CloudSave_LastProfileVersion", test.local);
                       Preferences::SetInt("CloudSave_MadeProgress", test.progress ? 1 : 0);
                   }});
        EXPECT_EQ(Fetch(), test.expected);
        const CloudSaveFetchResult result = Cloud().FetchResult();
        // The server's metadata comes with the result just when there is a copy to catch up with
        // or to choose against. A device that is ahead or level gets none.
        const bool behind = test.expected == Type::Conflict || test.expected == Type::CanFastForward;
        EXPECT_EQ(result.serverMetadata.has_value(), behind);
        EXPECT_EQ(result.isAppUpToDate, test.isAppUpToDate);
    }
}

TEST_F(CloudSaving, DownloadingInAConflictInstallsTheCloudsGame) {
    MeetTheConflictDialog();
    // In the conflict dialog the right button takes the cloud's game and the left one keeps this
    // device's.
    Game().Tap("Right");
    Settle();
    Game().ExpectText("has been downloaded");
    // Downloading changes nothing yet: the phone still has its 111 at version 1 until the next tap
    // installs the copy.
    EXPECT_EQ(App::User().SoftCurrency(), 111);
    EXPECT_EQ(Cloud().LocalMetadata().Version, 1);

    const Ref<App> before = App::Instance();
    Game().Tap("Right");
    // A Ref turns false once its object is gone. Checking App::IsValid alone would succeed at once
    // with the old app, so both conditions are needed to see the restart.
    ASSERT_TRUE(Game().RunUntil([&] { return !before && App::IsValid(); }));
    EXPECT_EQ(App::User().SoftCurrency(), 222);
    // Another launch shows that the installed game reached the disk and was not just held by the
    // restarted app.
    UseDevice("phone");
    EXPECT_EQ(App::User().SoftCurrency(), 222);
    EXPECT_EQ(Cloud().LocalMetadata().Version, 2);
}

TEST_F(CloudSaving, KeepingTheCurrentGameReplacesTheCloudsOnceConfirmed) {
    MeetTheConflictDialog();
    Game().Tap("Left");
    Game().ExpectText("cannot be undone");
    // Here the right button belongs to the confirmation that the left one opened, and it starts
    // the upload.
    Game().Tap("Right");
    Settle();
    EXPECT_EQ(App::User().SoftCurrency(), 111);
    // The number goes on from the cloud's version 2 and not from the phone's 1. With 2 again the
    // tablet would take itself to be level and would never fetch the phone's game.
    EXPECT_EQ(Cloud().LocalMetadata().Version, 3);

    UseDevice("tablet");
    ASSERT_EQ(Fetch(), Type::CanFastForward);
    // The tablet has no progress since its own upload, so it can take the new copy without a
    // choice.
    ASSERT_TRUE(Cloud().Install(Download().value()));
    UseDevice("tablet");
    EXPECT_EQ(App::User().SoftCurrency(), 111);
}

TEST_F(CloudSaving, ANewInstallationOffersToRecoverTheCloudsGameWhenTheMenusOpen) {
    UseDevice("phone");
    Fetch();
    App::User().ApplyReward({.xp = 500});
    UploadWithCash(3210);
    ASSERT_EQ(Cloud().LocalMetadata().Version, 1);

    // The same user id in an empty folder is what a new installation looks like to the service.
    Boot(Veteran, OnDevice("tablet", SharedId));
    Game().WaitForText("We found your earlier game (Level\u00A04)");
    // The screenshot is written when the variable names a folder; otherwise the test runs on
    // without the extra wait.
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        // Once the popup has faded in.
        Game().Seconds(2);
        Game().Screenshot(std::string(folder) + "/cloud_save_recover.png");
    }
    // The first tap downloads the game and the second one, once the text has changed, installs it
    // and restarts the app.
    Game().Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    Game().WaitForText("has been downloaded");
    Game().Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    WaitForBoot();
    EXPECT_EQ(App::User().SoftCurrency(), 3210);
    EXPECT_EQ(App::User().XPLevel(), 4);
    EXPECT_FALSE(Cloud().IsFreshInstall());
}

// The game counts gold and the server hears of it with each purchase, so the server's figure trails what a mission paid
// since. A reinstall that keeps the account finds the coins in the cloud's game, and the sync that follows keeps them
// and the server catches up with the next purchase; nothing is taken from the server's older figure.
TEST_F(CloudSaving, CoinsEarnedSinceTheLastPurchaseComeBackWithTheCloudsGameAfterAReinstall) {
    // The server keys its players by the id with dashes, while the cloud saves use the one
    // without. The value of -1 could not be mistaken for a balance.
    const auto goldOnServer = [this] {
        std::int64_t gold = -1;
        server.WithWorld([&](backend::World& world) { gold = world.players.at(App::UserIdWithDashes()).info.gold; });
        return gold;
    };
    // Buys the first weapon that is not owned and that the store would sell for gold now. FAIL
    // leaves the lambda and not the test, so the checks after the call still run.
    const auto buyAWeaponForGold = [] {
        for (const auto& weapon : App::User().AllWeapons()) {
            if (weapon->Owned() || App::Store().CanBuy(weapon, store::Currency::Soft) != store::BuyResult::Succeeded)
                continue;
            App::Store().Buy(weapon, {}, store::Currency::Soft);
            return;
        }
        FAIL() << "no weapon is sold for gold";
    };
    UseDevice("phone");
    SkipTo(Veteran);
    App::User().SetSoftCurrency(20'000);
    Connect();
    buyAWeaponForGold();
    Game().Seconds(1);
    const std::int64_t afterThePurchase = App::User().SoftCurrency();
    // Both sides agree right after a purchase. This figure is the baseline for showing that the
    // reward below stays unknown to the server.
    ASSERT_EQ(goldOnServer(), afterThePurchase);
    // The reward raises the game's balance alone: earned now lies above what the server holds, and
    // the upload carries it to the cloud's game.
    App::User().ApplyReward({.softCurrency = 10'590});
    const std::int64_t earned = App::User().SoftCurrency();
    Fetch();
    App::UploadGame();
    Settle();
    App::QuitApplication();
    Relaunch();
    Connect();
    EXPECT_EQ(App::User().SoftCurrency(), earned) << "a relaunch keeps what the server has not heard of";
    // The server's figure has not moved, so the relaunch kept the coins although the two sides
    // still differ.
    EXPECT_EQ(goldOnServer(), afterThePurchase);

    Boot(Veteran, OnDevice("reinstalled", SharedId));
    Game().WaitForText("We found your earlier game");
    Game().Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    Game().WaitForText("has been downloaded");
    Game().Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    WaitForBoot();
    Connect();
    EXPECT_EQ(App::User().SoftCurrency(), earned);
    buyAWeaponForGold();
    Game().Seconds(1);
    EXPECT_LT(App::User().SoftCurrency(), earned);
    // The purchase brings the server up to the game's balance, which includes the coins it had not
    // heard of before.
    EXPECT_EQ(goldOnServer(), App::User().SoftCurrency());
}

TEST_F(CloudSaving, QuittingBeforeTheInstallMeetsTheConflictAgain) {
    MeetTheConflictDialog();
    // The document is fetched and dropped without an install. The phone must keep its version and
    // its progress, or the next launch would no longer see a conflict.
    ASSERT_TRUE(Download());
    UseDevice("phone");
    EXPECT_EQ(Fetch(), Type::Conflict);
}

TEST_F(CloudSaving, ADocumentThatDoesNotDecodeIsAFailedDownload) {
    UseDevice("phone");
    server.WithWorld([](backend::World& world) {
        // The metadata is readable and the document is not, so the fetch succeeds and the failure
        // shows up at the download.
        world.records["cloudSaves"][SharedId].Set(SharedId,
                                                  JsonValue::Parse(R"({"metadata": {"version": 7}, "data": "foo"})"));
    });
    ASSERT_EQ(Fetch(), Type::CanFastForward);
    EXPECT_FALSE(Download());
    EXPECT_TRUE(Cloud().IsFreshInstall());
}

TEST_F(CloudSaving, ADocumentThatIsNoSaveOfThisGameReplacesNothing) {
    UseDevice("phone");
    App::User().SetSoftCurrency(14'990);
    // Written to disk first, so that the relaunch at the end can show whether one of the bad
    // documents replaced it.
    App::ForceSaveGame();
    core::SaveObject withoutProfile;
    core::SaveObject profileAsText;
    profileAsText.Set("UserProfile", "level 99");
    // Packs to a few kilobytes, unpacks far past what a save holds.
    core::SaveObject hugeExtra = App::CreateGameSaveDocument().Root();
    hugeExtra.Set("Extra", std::string(std::size_t{60} << 20, 'x'));
    const std::vector<std::pair<std::string, core::SaveObject>> documents = {
        {"an empty save", withoutProfile}, {"a profile that is a text", profileAsText}, {"a 60 MB section", hugeExtra}};
    for (const auto& [what, root] : documents) {
        PutOnTheService(SharedId, SharedId, root);
        ASSERT_EQ(Fetch(), Type::CanFastForward) << what;
        EXPECT_FALSE(Download()) << what;
        EXPECT_TRUE(Cloud().IsFreshInstall()) << what;
    }
    // Install checks the document again by itself, since a caller can pass one that never went
    // through Download.
    EXPECT_FALSE(Cloud().Install({withoutProfile, SharedId, {}}));
    EXPECT_FALSE(Cloud().Install({profileAsText, SharedId, {}}));
    UseDevice("phone");
    EXPECT_EQ(App::User().SoftCurrency(), 14'990);
}

TEST_F(CloudSaving, ALinkedProfileWhoseIdIsNoUserIdIsNeverAdopted) {
    UseDevice("phone");
    Fetch();
    PutOnTheService("friend", "EVIL", App::CreateGameSaveDocument().Root());
    const CloudSaveLookup lookup = LookUp("friend");
    EXPECT_TRUE(lookup.success);
    // The service did answer, hence the success above, but a profile with such an id is reported
    // as if there were none.
    EXPECT_FALSE(lookup.isRemoteMetadata);
    // The document is a good one here, so the refusal rests on the id alone.
    EXPECT_FALSE(Cloud().Install({App::CreateGameSaveDocument().Root(), "EVIL", {}}));
    EXPECT_EQ(App::UserId(), SharedId);
    EXPECT_EQ(Preferences::GetString("UserId"), SharedId);

    UseDevice("phone");
    EXPECT_EQ(App::UserIdWithDashes(), Guid::Parse(SharedId).ToString());
}

TEST_F(CloudSaving, TheLocalSaveThatACloudCopyReplacedStaysTheBackup) {
    UseDevice("phone");
    // The phone's own save, written before the cloud's copy is fetched, as a device that has been played has one.
    App::ForceSaveGame();
    core::SaveObject cloud = App::CreateGameSaveDocument().Root();
    // Raises the level in the cloud's copy to 3 while the phone's own save has level 1, so the
    // level tells which game a file holds.
    cloud.Set("UserProfile", core::SaveObject(cloud["UserProfile"].AsObject()).Set("XPLevel", 3));
    PutOnTheService(SharedId, SharedId, cloud);
    ASSERT_EQ(Fetch(), Type::CanFastForward);
    std::optional<SaveObjectUserPair> download = Download();
    ASSERT_TRUE(download);

    const Ref<App> before = App::Instance();
    ASSERT_TRUE(Cloud().Install(std::move(*download)));
    ASSERT_TRUE(Game().RunUntil([&] { return !before && App::IsValid(); }));
    EXPECT_EQ(App::User().XPLevel(), 3);
    // Two saves on purpose: if each save moved the one before it into the backup, the second would
    // push a level 3 game there and the phone's own save would be lost.
    App::ForceSaveGame();
    App::ForceSaveGame();
    const auto levelIn = [](const std::string& file) {
        const auto document = core::SaveDocument::LoadFromBinary(ReadFile(file), App::SaveGameKey());
        // A file that does not load gives -2, which matches neither expected level, so a missing
        // backup cannot pass for the old save.
        return document ? app::SaveFiles::GetPlayerLevel(document->Root()) : -2;
    };
    EXPECT_EQ(levelIn(App::SaveFilePath() + ".bin"), 3);
    EXPECT_EQ(levelIn(App::SaveFilePath() + ".bin.bkp"), 1);
}

TEST(CloudSaveAnswers, AreReadByTheirStatusAndNotByTheirText) {
    struct Case {
        CloudSaveAnswer answer;
        bool isNotFound;
        bool isCreated;
    };
    // An answer without an error counts as created, and so does 409, where the profile exists
    // already. The last two carry 404 in a port and in a message, which must not read as a missing
    // profile.
    const Case cases[] = {
        {{}, false, true},
        {{.error = "HTTP/1.1 404", .status = 404}, true, false},
        {{.error = "HTTP/1.1 409", .status = 409}, false, true},
        {{.error = "connect to 127.0.0.1:404 refused"}, false, false},
        {{.error = "HTTP/1.1 500", .status = 500, .text = R"({"msg": "no profile 404"})"}, false, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.answer.IsNotFound(), each.isNotFound) << each.answer.error;
        EXPECT_EQ(each.answer.IsCreated(), each.isCreated) << each.answer.error;
    }
}

TEST_F(CloudSaving, MetadataGoesToItsMapFormAndBackAndNamesItsHeadAndVersion) {
    UseDevice("phone");
    const CloudSaveProfileMetadata metadata{
        .Level = 4, .Head = "phone", .Version = 3, .AppVersion = "2.1", .ProfileId = std::string(32, 'e')};
    const JsonValue map = metadata.ToDictionary();
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.Members()) keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("level", "head", "version", "app_version", "profile_id"));
    const CloudSaveProfileMetadata back = CloudSaveProfileMetadata::FromMap(map);
    // The two are compared in their map form, so the round trip covers each key that is written.
    EXPECT_EQ(back.ToDictionary(), map);
    EXPECT_EQ(back.ToString(), "[CloudSaveProfileMetadata: Head=phone, Version=3]");
    // The default for a missing profile id is the running app's user, so this test needs a device
    // although the rest of it is plain conversion.
    EXPECT_EQ(CloudSaveProfileMetadata::FromMap(JsonValue::Object()).ProfileId, App::UserId());
}

TEST_F(CloudSaving, MetadataReadsAnAbsentTextAsItsDefaultAndOneThatIsNoTextAsNone) {
    UseDevice("phone");
    const CloudSaveProfileMetadata absent = CloudSaveProfileMetadata::FromMap(JsonValue::Object({{"level", 3}}));
    EXPECT_EQ(absent.AppVersion, "0.0");
    EXPECT_EQ(absent.ProfileId, App::UserId());
    EXPECT_TRUE(absent.Invalid());

    // A key that is there with a value of another type gives an empty text and not the default.
    // Otherwise a malformed profile_id would pass for this user's own.
    const CloudSaveProfileMetadata noText = CloudSaveProfileMetadata::FromMap(
        JsonValue::Object({{"level", 3}, {"head", 1}, {"app_version", 2}, {"profile_id", false}}));
    EXPECT_EQ(noText.Head, "");
    EXPECT_EQ(noText.AppVersion, "");
    EXPECT_EQ(noText.ProfileId, "");
    EXPECT_TRUE(noText.Invalid());
}

TEST(CloudSaveRequests, WriteTheirParametersAsAWebForm) {
    EXPECT_EQ(CloudSaveRest::GetParametersUrl({}), "");
    EXPECT_EQ(CloudSaveRest::GetParametersUrl(JsonValue::Object()), "");
    // The space in the value becomes a plus sign, and the number is written as plain text.
    EXPECT_EQ(CloudSaveRest::GetParametersUrl(JsonValue::Object({{"name", "a b"}, {"count", 2}})), "?name=a+b&count=2");
    // A network error has no status of its own and is reported as 500. An HTTP error is reported
    // by its status alone.
    EXPECT_EQ(CloudSaveRest::ErrorMessage({.outcome = HttpOutcome::NetworkError}), "500 Unknown error");
    EXPECT_EQ(CloudSaveRest::ErrorMessage({.outcome = HttpOutcome::HttpError, .status = 503}), "503");
}

TEST_F(CloudSaving, AJsonRequestCompletesWithTheAnswersTextAndAGetWithTheParsedAnswer) {
    UseDevice("phone");
    const CloudSaveRest rest(CloudSave::UserDataApiUrl());
    const CloudSaveRoute route = CloudSaveRoute::AccountProfiles("friend");
    server.Script("PUT /acc/friend/profiles", backend::Reply::Answer(JsonValue::Object({{"stored", true}})));
    server.Script("GET /acc/friend/profiles", backend::Reply::Answer(JsonValue::Object({{"stored", true}})));
    std::vector<JsonValue> answers;
    rest.Put(route, JsonValue::Object(), [&](const CloudSaveAnswer& answer) { answers.push_back(answer.body); }, 5);
    rest.Get(route, [&](const CloudSaveAnswer& answer) { answers.push_back(answer.body); });
    Settle();
    ASSERT_EQ(answers.size(), 2U);
    // Both routes answer the same object, yet Put hands it on as a text that holds JSON, and Get
    // as the parsed object.
    EXPECT_EQ(answers[0], JsonValue(R"({"stored":true})"));
    EXPECT_EQ(answers[1], JsonValue::Object({{"stored", true}}));
}

TEST_F(CloudSaving, OnlyTheStatus404MeansThatThereIsNoProfile) {
    UseDevice("phone");
    Fetch();
    UploadWithCash(1);
    Game().Finish();
    CreateApp({.dataFolder = Game().DataPath(), .prepare = [] {
                   // Nothing answers on this port, and the 404 in the address ends up in the error
                   // text. Read as a missing profile, it would make the game start its cloud
                   // record afresh, and the local version would no longer be 1.
                   Settings::Override("metagame", R"({"local": {"cloudSaveUrl": "http://127.0.0.1:404/"}})");
               }});
    EXPECT_EQ(Fetch(), Type::Offline);
    EXPECT_EQ(Cloud().LocalMetadata().Version, 1);
}

TEST_F(CloudSaving, AMetadataAnswerThatIsNoObjectLeavesTheCloudsNewerGameAlone) {
    UseDevice("phone");
    Fetch();
    UploadWithCash(100);

    UseDevice("tablet");
    ASSERT_EQ(Fetch(), Type::CanFastForward);
    // The earlier fetch found the tablet behind, and this reply cannot be read. Taking it to mean
    // that there is no profile would let the next upload replace the phone's game.
    server.Script("GET /acc/" + SharedId + "/profiles/" + SharedId + "/metadata", backend::Reply::Answer("oops"));
    EXPECT_EQ(Fetch(), Type::CanFastForward);
    const std::size_t uploads = server.Requests("PUT").size();
    UploadWithCash(5);
    // Counting the PUT requests shows that none was sent, which is stronger than finding the
    // cloud's copy unchanged.
    EXPECT_EQ(server.Requests("PUT").size(), uploads);
}

TEST_F(CloudSaving, AProfileFoundThroughAnAccountIsNeverOverwrittenUnasked) {
    UseDevice("phone");
    Preferences::SetInt("CloudSave_HasEverLoggedFB", 1);
    // Nothing is linked to the account yet. This lookup goes before the upload, which then stores
    // the phone's profile where the account finds it.
    EXPECT_FALSE(LookUp("friend").isRemoteMetadata);
    Fetch();
    UploadWithCash(100);
    ASSERT_TRUE(Cloud().CsFacebook().IsConnected());

    // The tablet starts with a user id of its own, so the phone's profile can reach it through the
    // account and not by a shared id.
    UseDevice("tablet", std::string(32, 'd'));
    Fetch();
    EXPECT_EQ(LookUp("friend").metadata.ProfileId, SharedId);
    const std::size_t uploads = server.Requests("PUT").size();
    // With its version no higher than this device's, nothing else would stop the upload.
    server.WithWorld([](backend::World& world) {
        // Works on a copy of the record and stores it back whole with the version lowered to 0.
        JsonValue profile = world.records["cloudSaves"][SharedId][SharedId];
        profile.Set("metadata", JsonValue(profile["metadata"]).Set("version", 0));
        world.records["cloudSaves"][SharedId].Set(SharedId, profile);
    });
    Fetch();
    UploadWithCash(5);
    EXPECT_EQ(server.Requests("PUT").size(), uploads);

    ASSERT_TRUE(Cloud().Install(Download().value()));
    UseDevice("tablet");
    // The id comes from the install: the tablet already had one, so the id passed on launch is
    // ignored.
    EXPECT_EQ(App::UserId(), SharedId);
    EXPECT_EQ(App::User().SoftCurrency(), 100);
}

TEST_F(CloudSaving, ARefusedUploadIsLoggedWithTheServicesAnswerAndKeepsItsProgress) {
    UseDevice("phone");
    Fetch();
    std::vector<std::string> logged;
    // Keeps the upload lines and drops the rest. The text is copied, because the view is good for
    // the length of the call.
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.starts_with("CloudSave Upload")) logged.emplace_back(line);
    });
    server.Script("PUT /acc/" + SharedId + "/profiles/" + SharedId, backend::Reply::Refuse("KVX-507"));
    UploadWithCash(1);
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged[0], R"(CloudSave Upload Error: HTTP/1.1 500 | Response: {"code":"KVX-507","msg":"refused"})");
    // A refused upload must leave the progress mark set, or the device would later count as up to
    // date with a copy that the service never took.
    EXPECT_TRUE(Cloud().MadeProgress());

    server.ClearScripts();
    UploadWithCash(2);
    EXPECT_EQ(logged.back(), "CloudSave Upload Successful");
    EXPECT_FALSE(Cloud().MadeProgress());
}

TEST_F(CloudSaving, AnIdCannotChangeTheRoute) {
    UseDevice("phone");
    Fetch();
    UploadWithCash(1);
    // Counted before the lookup, since the fetch and the upload above have already made requests
    // to these routes.
    const std::size_t requests = server.Requests("/acc/").size();
    EXPECT_FALSE(LookUp("..").success);
    // The id of two dots is refused before a request goes out; in a path it would mean the level
    // above.
    EXPECT_EQ(server.Requests("/acc/").size(), requests);
    // Put into the route unescaped, this id would lead to the profiles that the upload has just
    // stored. Finding none shows that the slash and the question mark stay part of the id.
    EXPECT_FALSE(LookUp(SharedId + "/profiles?").isRemoteMetadata);
}

}  // namespace
}  // namespace karvex::profile
