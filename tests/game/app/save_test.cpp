/*
 * Checks that a player's progress survives quitting, damage and failed writes, and that it goes
 * when it is meant to. The first tests work on save documents alone: how the key is made and which
 * copy is preferred. The others run the game: they store a recognisable amount of cash, change
 * files or settings, relaunch, and look at what was loaded. The user id ties these together, since
 * the save's key is derived from it, so losing the id would also lose the save.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "base/bytes.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/save/save_collected.h"
#include "game/app/save/save_files.h"
#include "game/app/save_tag.h"
#include "game/level/controller/level_controller.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

// The least that a copy needs to be ranked: a profile with a level and nothing else.
core::SaveDocument DocumentAtLevel(int level) {
    return core::SaveDocument(core::SaveObject().Set(SaveTag::UserProfile, core::SaveObject().Set("XPLevel", level)));
}

using SaveCopies = EngineTest;

TEST_F(SaveCopies, TheKeyMixesTheTableWithTheUserIdInItsBinaryLayout) {
    Settings::Override("app", R"({"saveKeyTable": "000000000000000000000000000000ff"})");
    // The first three groups of the id come out with their bytes reversed, 00112233 as 33221100
    // and 4455 as 5544, while the last eight bytes keep their order before the table is mixed in.
    // An id that is no guid leaves the table as the key.
    EXPECT_EQ(ToHex(SaveFiles::SaveGameKeyFromUserId("00112233445566778899aabbccddeeff")),
              "33221100554477668899aabbccddee00");
    EXPECT_EQ(ToHex(SaveFiles::SaveGameKeyFromUserId("no guid")), "000000000000000000000000000000ff");
}

TEST_F(SaveCopies, AFallbackWinsOnlyWithAHigherLevel) {
    const std::string main = DataPath() / "main";
    const std::string fallback = DataPath() / "fallback";
    DocumentAtLevel(12).Save(main, "some key");
    for (const int level : {11, 12, 13}) {
        DocumentAtLevel(level).Save(fallback, SaveFiles::SaveGameKeyFromUserId(""));
        // The main copy is at level 12, so a fallback at 11 or at 12 loses and only 13 replaces
        // it.
        EXPECT_EQ(SaveFiles::ReadBestCopy(main, {fallback}, "some key")->isFallback, level == 13);
    }
}

TEST_F(SaveCopies, AMainCopyWithoutAProfileLosesAndTheEarlierFolderWinsATie) {
    const std::string main = DataPath() / "main";
    const std::string first = DataPath() / "first";
    const std::string second = DataPath() / "second";
    const auto save = [](const std::string& path, int level, const std::string& name) {
        core::SaveDocument document = DocumentAtLevel(level);
        document.Root().Set("Name", name);
        document.Save(path, "some key");
    };
    // The name at the document's root tells which file was chosen, as the levels are equal.
    const auto best = [&](const std::vector<std::string>& fallbacks) {
        return SaveFiles::ReadBestCopy(main, fallbacks, "some key")->document.Root()["Name"].AsString();
    };
    // Without a profile this copy ranks below the fallbacks at level 3. Once the main copy is
    // rewritten at level 3 as well, it wins the tie against both.
    core::SaveDocument(core::SaveObject().Set("Name", "main")).Save(main, "some key");
    save(first, 3, "first");
    save(second, 3, "second");
    EXPECT_EQ(best({first, second}), "first");
    EXPECT_EQ(best({second, first}), "second");
    save(main, 3, "main");
    EXPECT_EQ(best({first, second}), "main");
}

class Saving : public GameTest {
protected:
    // The path that the app gives has no extension, and documents are saved under it as it is. The
    // backup, the temporary file and the copies set aside add their endings after ".bin".
    static std::string File() { return App::SaveFilePath() + ".bin"; }
    // A missing file reads as empty, so a test can compare contents without asking first whether a
    // save exists.
    static std::string Stored() { return TryReadFile(File()).value_or(""); }

    // SaveGame only asks for a save, and the frame that follows carries it out. During active
    // play, or when the write fails, the file stays as it was although the amount in memory has
    // changed.
    void SaveWithCash(int amount) {
        App::User().SetSoftCurrency(amount);
        App::SaveGame();
        Game().Frames(1);
    }
};

TEST_F(Saving, QuittingSavesProgressAndSettings) {
    CreateApp({.offline = true});
    App::User().SetSoftCurrency(777);
    App::SetMusicEnabled(false);
    App::SetUseTouchControl(false);
    // No frame has run since the changes, so it is the quit itself that has to write them.
    Application::NotifyQuit();
    EXPECT_NE(Stored(), "");

    Relaunch();
    EXPECT_EQ(App::User().SoftCurrency(), 777);
    EXPECT_FALSE(App::MusicEnabled());
    EXPECT_FALSE(App::UseTouchControl());
    EXPECT_FALSE(App::IsFirstSession());
    App::ForceSaveGame();
    EXPECT_FALSE(std::filesystem::exists(File() + ".unreadable1")) << "a save read whole is not kept aside";
}

TEST_F(Saving, ARequestDuringPlayIsDroppedButAPauseWritesAtOnce) {
    CreateApp({.offline = true});
    SceneObject& mission = SceneObject::Create("Mission");
    mission.AddComponent("EventManager");
    // A controller in the Sniping state is enough for the game to count as in active play; no real
    // level is loaded.
    mission.AddComponent<level::LevelController>().SetState(level::LevelController::LevelState::Sniping);
    const std::string before = Stored();
    SaveWithCash(555);
    Game().Seconds(1);
    EXPECT_EQ(Stored(), before);

    Game().Pause();
    const std::string atPause = Stored();
    EXPECT_NE(atPause, before);
    Game().Resume();

    // The state is set again so that the next request falls into active play, whatever the pause
    // and the resume did to it.
    level::LevelController::Instance()->SetState(level::LevelController::LevelState::Sniping);
    App::User().SetHardCurrency(66);
    App::SaveGame();
    EXPECT_TRUE(App::SaveNextFrame());
    Game().Frames(1);
    // The frame clears the request even though it writes nothing. The second that passes after the
    // mission is gone shows that the request was dropped and not put off.
    EXPECT_FALSE(App::SaveNextFrame());
    DestroyImmediate(mission);
    Game().Seconds(1);
    EXPECT_EQ(Stored(), atPause);

    // A request taken back before its frame writes nothing; one set directly writes as SaveGame's does.
    App::SaveGame();
    App::SetSaveNextFrame(false);
    Game().Frames(1);
    EXPECT_EQ(Stored(), atPause);
    App::SetSaveNextFrame(true);
    Game().Frames(1);
    EXPECT_NE(Stored(), atPause);
    EXPECT_FALSE(App::SaveNextFrame());

    SaveWithCash(556);
    App::QuitApplication();
    Relaunch();
    // Only the write was dropped: the 66 stayed in memory and went out with a later save.
    EXPECT_EQ(App::User().HardCurrency(), 66);
}

// What the player collects is written with the next frame, in the middle of a mission too; other changes to the
// inventory wait for the end of active play.
TEST_F(Saving, WhatIsCollectedIsWrittenAtOnceAndTheInventoryIsWrittenOutsidePlay) {
    CreateApp({.offline = true});
    // Decodes the file itself, not the game's state, and gives -1 where the entry is missing,
    // which no amount used here can be mistaken for.
    const auto cashOnDisk = [this] {
        return Game().SavedState(File())["save"]["UserProfile"]["Inventory"]["Items"]["5f1c0a01"]["Amount"].AsInt(-1);
    };
    App::User().SetSoftCurrency(10);
    Game().Frames(1);
    // Nothing asked for a save here; outside play the change to the inventory is enough.
    EXPECT_EQ(cashOnDisk(), 10);

    SceneObject& mission = SceneObject::Create("Mission");
    mission.AddComponent("EventManager");
    mission.AddComponent<level::LevelController>().SetState(level::LevelController::LevelState::Sniping);
    App::User().SetSoftCurrency(20);
    Game().Frames(1);
    EXPECT_EQ(cashOnDisk(), 10);
    App::User().SetSoftCurrency(30);
    SaveCollected();
    Game().Frames(1);
    EXPECT_EQ(cashOnDisk(), 30);
    App::User().SetSoftCurrency(40);
    Game().Frames(1);
    EXPECT_EQ(cashOnDisk(), 30) << "only the one request is written during play";
    DestroyImmediate(mission);
}

TEST_F(Saving, TheDriverReadsTheGamesStateAndASaveFileAlikeChangingNothing) {
    CreateApp({.offline = true});
    SaveWithCash(4321);
    const std::filesystem::path left = Game().DataPath() / "left.bin";
    // The copy holds 4321 while the game moves on to 99, so the two readings below cannot be
    // confused with each other.
    std::filesystem::copy_file(File(), left);
    App::User().SetSoftCurrency(99);
    const std::string stored = Stored();

    const auto softCurrency = [](const JsonValue& state) {
        return state["save"]["UserProfile"]["Inventory"]["Items"]["5f1c0a01"]["Amount"].AsInt(-1);
    };
    const JsonValue now = Game().SavedState();
    EXPECT_EQ(softCurrency(now), 99);
    EXPECT_EQ(softCurrency(Game().SavedState(left)), 4321);
    EXPECT_FALSE(now.Contains("standIn"));
    EXPECT_THROW(Game().SavedState(Game().DataPath() / "none.bin"), drive::DriveError);
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(App::User().SoftCurrency(), 99);
}

TEST_F(Saving, ADamagedSaveFallsBackToItsBackup) {
    CreateApp({.offline = true});
    SaveWithCash(1);
    // The second save turns the first into the backup: the main file holds 2 and the backup 1,
    // which is the amount expected once the main file is cut short.
    SaveWithCash(2);
    WriteFileAtomically(File(), Stored().substr(0, 40));
    App::QuitApplication();

    Relaunch();
    EXPECT_EQ(App::User().SoftCurrency(), 1);
}

TEST_F(Saving, AnUnreadableSaveIsSetAsideForTheNewGame) {
    CreateApp({.offline = true});
    EXPECT_EQ(analytics::LoggedEvents("CreatedNewGame").size(), 1U) << "a first start";
    EXPECT_TRUE(analytics::LoggedEvents("SaveGameReset").empty());
    WriteFileAtomically(File(), "damaged");
    // With the backup damaged too there is nothing to fall back on, and a new game has to start.
    WriteFileAtomically(File() + ".bkp", "damaged too");
    App::QuitApplication();

    Relaunch();
    SaveWithCash(1);
    // Two saves are needed to write both names again, the main file and then its backup. Only then
    // is it shown that the damaged contents were moved out of the way and not overwritten.
    SaveWithCash(2);
    EXPECT_EQ(ReadFile(File() + ".unreadable1"), "damaged");
    EXPECT_EQ(ReadFile(File() + ".bkp.unreadable1"), "damaged too");
    const std::vector<JsonValue> reset = analytics::LoggedEvents("SaveGameReset");
    ASSERT_EQ(reset.size(), 1U);
    EXPECT_EQ(reset[0]["parameters"]["Reason"].AsString(), "ReadError");
    EXPECT_EQ(analytics::LoggedEvents("CreatedNewGame").size(), 1U);
}

TEST_F(Saving, AnUnwritableDataFolderIsReportedAndTheGameGoesOn) {
    CreateApp({.offline = true});
    std::string errors;
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors += std::string(message) + "\n";
    });
    const std::filesystem::path folder = Game().DataPath();
    std::filesystem::remove_all(folder);
    // With a plain file in the folder's place, opening anything below it fails with "Not a
    // directory", whatever rights the user running the test has.
    WriteFileAtomically(folder, "a file where the folder was");
    SaveWithCash(3);
    App::ForceSaveGame();
    std::filesystem::remove(folder);
    // The folder is put back before the checks, so the game can go on running frames with
    // somewhere to write.
    std::filesystem::create_directories(folder);

    EXPECT_THAT(errors, testing::HasSubstr("Error writing savegame: Cannot open \"" + File()));
    EXPECT_THAT(errors, testing::HasSubstr("Not a directory"));
    EXPECT_EQ(App::User().SoftCurrency(), 3);
    Game().Frames(2);
}

// A folder where the main file or its backup would go once stopped every save, and the next launch lost all since.
TEST_F(Saving, AFolderInTheWayOfTheSaveIsSetAsideAndTheSaveWritten) {
    for (const std::string extension : {".bkp", ""}) {
        SCOPED_TRACE(extension);
        CreateApp({.offline = true});
        SaveWithCash(100);
        // The file has to go first, since a folder cannot be created under a name that a file
        // holds. The folder inside keeps it from being empty, so neither a plain remove nor a
        // rename over it would clear the way.
        std::filesystem::remove(File() + extension);
        std::filesystem::create_directories(File() + extension + "/inside");
        SaveWithCash(200);
        // One save would fill only the main file; the second makes the backup as well, and both
        // are checked below.
        SaveWithCash(300);
        App::QuitApplication();

        Relaunch();
        EXPECT_EQ(App::User().SoftCurrency(), 300);
        EXPECT_TRUE(std::filesystem::is_directory(File() + extension + ".unreadable1/inside"));
        EXPECT_TRUE(std::filesystem::is_regular_file(File()));
        EXPECT_TRUE(std::filesystem::is_regular_file(File() + ".bkp"));
        // The next pass must begin as a fresh installation, without the files set aside in this
        // one.
        std::filesystem::remove_all(Game().DataPath());
    }
}

// The player hears of it once, in the menus; the game plays on.
TEST_F(Saving, APlayerIsToldOnceThatProgressCannotBeSaved) {
    Boot(Veteran, {.offline = true});
    // A save is written to the temporary file first. Through this link it opens as usual, but each
    // write to the device fails as if the disk were full.
    std::filesystem::create_symlink("/dev/full", File() + ".tmp");
    SaveWithCash(5);
    Game().WaitForText("Progress not saved");
    Game().ExpectText("cannot write to its data folder");
    Game().Tap("Ok");
    Game().ExpectGone("Ok");
    SaveWithCash(6);
    // Two more saves fail here, and neither may bring the message back.
    App::ForceSaveGame();
    Game().Seconds(2);
    EXPECT_FALSE(Game().ShowsText("Progress not saved"));
    EXPECT_EQ(App::User().SoftCurrency(), 6);

    std::filesystem::remove(File() + ".tmp");
    SaveWithCash(7);
    App::QuitApplication();
    Relaunch();
    EXPECT_EQ(App::User().SoftCurrency(), 7);
}

// The save's key comes from the user id, which the preferences keep; the keychain keeps it too, and brings the save
// back whatever became of the preferences.
TEST_F(Saving, ADamagedPreferencesFileLosesNeitherThePlayerNorTheSave) {
    // The function is shared with the prepare step, so each case can fill it in after the app was
    // created. Running the damage as part of the next launch keeps the run that is ending from
    // writing over it, and taking it out with exchange makes it happen once: the second relaunch
    // of each case finds the files as the game left them.
    auto damage = std::make_shared<std::function<void()>>();
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"truncated", R"({"UserId": "0123)"},
        {"garbage", "\x01\xff garbage"},
        {"empty", ""},
        {"of the wrong types", R"({"UserId": true, "TotalSessionTimes": [1]})"},
        {"an array", R"(["UserId"])"},
        {"a folder", ""},
    };
    CreateApp({.offline = true, .prepare = [damage] {
                   if (*damage) std::exchange(*damage, {})();
               }});
    SaveWithCash(4242);
    const std::string userId = App::UserId();
    for (const auto& [name, contents] : damages) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = Game().DataPath() / "preferences.json";
        *damage = [file, name, contents] {
            // Clears a file or a folder alike, since the folder case needs the name to be free.
            std::filesystem::remove_all(file);
            if (name == "a folder") {
                std::filesystem::create_directories(file / "inside");
            } else {
                WriteFileAtomically(file, contents);
            }
        };
        App::QuitApplication();
        Relaunch();
        EXPECT_EQ(App::UserId(), userId);
        EXPECT_EQ(App::User().SoftCurrency(), 4242);
        EXPECT_FALSE(App::IsFirstSession());
        // A save set aside would mean that it was read with the wrong key, and so that another
        // user id had been made up.
        EXPECT_FALSE(FileExists(File() + ".unreadable1"));
        App::QuitApplication();
        Relaunch();
        // After an undamaged launch the preferences exist again, so the recovery was written down
        // and need not be repeated.
        EXPECT_TRUE(FileExists(file));
        EXPECT_EQ(App::UserId(), userId);
    }
}

// And the keychain, when it is the file that was damaged, is written again from the preferences.
TEST_F(Saving, ADamagedKeychainIsRepairedFromThePreferences) {
    auto damage = std::make_shared<std::function<void()>>();
    CreateApp({.offline = true, .prepare = [damage] {
                   if (*damage) std::exchange(*damage, {})();
               }});
    SaveWithCash(77);
    const std::string userId = App::UserId();
    const std::filesystem::path keychain = Game().DataPath() / "keychain.json";
    *damage = [keychain] { WriteFileAtomically(keychain, "{\"damaged"); };
    App::QuitApplication();
    Relaunch();
    // The id comes from the preferences here, and the repaired keychain gives the same one.
    EXPECT_EQ(App::CloudSaveId(), userId);
    EXPECT_EQ(ReadFile(Game().DataPath() / "keychain.json.damaged"), "{\"damaged");

    *damage = [folder = Game().DataPath()] { std::filesystem::remove(folder / "preferences.json"); };
    // This launch removes the preferences, which leaves the keychain as the source of the id. It
    // can only bring the player back if the repair reached the file.
    App::QuitApplication();
    Relaunch();
    EXPECT_EQ(App::UserId(), userId);
    EXPECT_EQ(App::User().SoftCurrency(), 77);
}

TEST_F(Saving, SectionsThatNobodyClaimsAreWrittenBack) {
    CreateApp({.offline = true});
    core::SaveDocument document = App::CreateGameSaveDocument();
    document.Root().Set("FromALaterVersion", 42);
    // Written over the game's own save with the game's own key, so the next launch reads it like
    // any other.
    document.Save(App::SaveFilePath(), App::SaveGameKey());
    App::QuitApplication();

    Relaunch();
    // The document is built anew by the running game, so the section must have been carried along
    // from the load.
    EXPECT_EQ(App::CreateGameSaveDocument().Root()["FromALaterVersion"].AsInt(), 42);
}

// One way to spoil a save: a section, or one member of it, is replaced by a value of the wrong
// type.
struct Damage {
    std::string section;
    /// The member of the section that is damaged, or none for the whole section.
    std::string member;
    core::SaveValue damaged;
};

// GoogleTest finds this by its name and uses it in failure messages in place of the raw bytes, for
// example "UserProfile Regions".
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.section << " " << damage.member;
}

class DamagedSection : public Saving, public ::testing::WithParamInterface<Damage> {};

// A section of the wrong shape, as another version or a cloud copy may leave it, is passed over; the rest of the
// save loads, the game starts, and the save as it was read is kept beside the new one. A daily mission, a custom
// preference and the profile's campaign progress, which is read before its inventory, stand for the features that
// refuse such a section.
TEST_P(DamagedSection, LosesNothingElse) {
    CreateApp({.offline = true});
    SaveWithCash(777);
    core::SaveDocument document = App::CreateGameSaveDocument();
    core::SaveObject& root = document.Root();
    const auto& [section, member, damaged] = GetParam();
    if (member.empty()) {
        root.Set(section, damaged);
    } else {
        // The section is copied and one member replaced, so the rest of it stays whole. The
        // profile case depends on this, as the cash expected below lies in the same section.
        root.Set(section, core::SaveObject(root[section].AsObject()).Set(member, damaged));
    }
    document.Save(App::SaveFilePath(), App::SaveGameKey());
    App::QuitApplication();

    ASSERT_NO_THROW(Relaunch());
    EXPECT_EQ(App::User().SoftCurrency(), 777);
    // The game must also be able to write again after such a load, not merely read around the
    // damage.
    SaveWithCash(778);
    EXPECT_EQ(Game().SavedState(File())["save"]["UserProfile"]["Inventory"]["Items"]["5f1c0a01"]["Amount"].AsInt(-1),
              778);
    const std::optional<core::SaveDocument> kept =
        core::SaveDocument::LoadFromBinary(TryReadFile(File() + ".unreadable1").value_or(""), App::SaveGameKey());
    ASSERT_TRUE(kept);
    // The copy set aside is the whole document as it was read, including the damaged part.
    EXPECT_EQ(kept->Root(), document.Root());
}

// The section serves as the test's name, which must be unique within the suite: a second case for
// the same section would need another name.
INSTANTIATE_TEST_SUITE_P(Saving, DamagedSection,
                         ::testing::Values(Damage{"DailyMission", "", 7}, Damage{"CustomPrefs", "Ints", "damaged"},
                                           Damage{"UserProfile", "Regions", 7}),
                         [](const auto& info) { return info.param.section; });

TEST_F(Saving, AnInstallThatCannotBeWrittenChangesNothing) {
    CreateApp({.offline = true});
    SaveWithCash(9);
    const std::string userId = App::UserId();
    const core::SaveDocument document = DocumentAtLevel(30);
    const std::string otherId(32, 'a');

    EXPECT_FALSE(App::SaveAndReset(nullptr, otherId));
    // A folder with something in it, under the temporary file's name, makes the write fail before
    // the real save is touched.
    std::filesystem::create_directories(File() + ".tmp/in the way");
    EXPECT_FALSE(App::SaveAndReset(&document, otherId));
    std::filesystem::remove_all(File() + ".tmp");

    // The id may change only once the new save is in place. Taking the other id after a failed
    // write would change the key and leave the existing save unreadable.
    EXPECT_EQ(App::UserId(), userId);
    Relaunch();
    EXPECT_EQ(App::User().SoftCurrency(), 9);
}

TEST_F(Saving, ResettingAllDataStartsANewPlayer) {
    CreateApp({.offline = true});
    SaveWithCash(9999);
    const std::string userId = App::UserId();
    // Numbered copies of both the save and its backup, so that the reset has to find more than the
    // first of them.
    for (const char* kept : {".unreadable1", ".unreadable2", ".bkp.unreadable1"})
        WriteFileAtomically(File() + kept, "");
    App::ResetAllDataAndQuit();
    for (const char* kept : {".unreadable1", ".unreadable2", ".bkp.unreadable1"}) {
        EXPECT_FALSE(std::filesystem::exists(File() + kept)) << "the copies kept aside go with the save";
    }

    Relaunch();
    EXPECT_NE(App::UserId(), userId);
    EXPECT_TRUE(App::IsFirstSession());
}

// Starting over after an account's migration wipes the data and restarts at once: a save that was asked for, or a
// pause, before the old App has gone must not write the wiped game back for the fresh start to load.
TEST_F(Saving, NothingOfAWipedGameIsWrittenBeforeTheRestart) {
    CreateApp({.offline = true});
    SaveWithCash(9999);
    App::SaveGame();
    App::ResetAllData();
    // The frame would carry out the request made before the wipe, and the pause would write at
    // once without one.
    Game().Frames(1);
    Game().Pause();
    Game().Resume();
    EXPECT_EQ(Stored(), "");

    bool rebuilt = false;
    App::OnAppLateAwake().Subscribe([&rebuilt] { rebuilt = true; });
    App::Restart();
    // The old app may still answer as initialized just after the restart is asked for, so the wait
    // also needs the signal that a new one has awoken.
    ASSERT_TRUE(Game().RunUntil([&rebuilt] { return rebuilt && App::IsInitialized(); }));
    EXPECT_TRUE(App::IsFirstSession());
    EXPECT_NE(App::User().SoftCurrency(), 9999);
}

// Only the sound switch asks for a save; music and the axis reach the file with the next write. The save's switch
// outweighs the preferences store's value of the same key, which is read only when the save has none.
TEST_F(Saving, OnlyTheSoundSwitchAsksForASaveAndTheSavesSwitchOutweighsTheStores) {
    CreateApp({.offline = true});
    SaveWithCash(5);
    const std::string before = Stored();
    App::SetMusicEnabled(false);
    App::SetInvertYAxis(true);
    Game().Frames(2);
    EXPECT_EQ(Stored(), before);
    App::SetAudioEnabled(false);
    Game().Frames(1);
    EXPECT_NE(Stored(), before);

    // The store now says the opposite of the save about the sound, while the axis key is one that
    // the save does not hold.
    Preferences::SetInt("AudioEnabled", 1);
    Preferences::SetInt("yAxisIsSet", 1);
    Preferences::Save();
    Relaunch();
    EXPECT_FALSE(App::AudioEnabled());
    EXPECT_FALSE(App::MusicEnabled());
    EXPECT_TRUE(App::InvertYAxis());
    EXPECT_TRUE(App::YAxisIsSet()) << "the save has no choice of its own, so the store's is read";
}

// The notification wishes are one each, and last only for the run; a new game has no new version to tell of.
TEST_F(Saving, TheNotificationWishesAreSeparateAndLastForTheRun) {
    CreateApp({.offline = true});
    EXPECT_FALSE(App::NotifyNewVersion());
    App::SetNotifyDailyBonus(false);
    EXPECT_FALSE(App::NotifyDailyBonus());
    EXPECT_TRUE(App::NotifyStoreDeliver());
    EXPECT_TRUE(App::NotifyEnergyRecharged());
    App::ForceSaveGame();
    Relaunch();
    // The wish was off when the game was saved, yet it is on again, so it is not part of the save.
    EXPECT_TRUE(App::NotifyDailyBonus());
}

// A new id is 32 lower-case hexadecimal digits. Setting the id, even to the one it is, tells the listeners, who find it
// already kept for the next run.
TEST_F(Saving, SettingTheUserIdAlwaysTellsItsListenersOnceItIsKept) {
    CreateApp({.offline = true});
    const std::string id = App::CreateUserId();
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(App::CreateUserId(), id);

    std::vector<std::string> heard;
    // Each entry joins the id that was announced with the one in the preferences at that moment,
    // so an announcement made before the id was stored would show up as two different ids.
    App::OnUserIdChanged().Subscribe(
        [&heard](const std::string& userId) { heard.push_back(userId + " kept " + Preferences::GetString("UserId")); });
    const std::string current = App::UserId();
    App::SetUserId(current);
    App::SetUserId(id);
    EXPECT_EQ(heard, (std::vector<std::string>{current + " kept " + current, id + " kept " + id}));
    EXPECT_EQ(App::CloudSaveId(), id);
    // The dashes split the 32 digits into groups of 8, 4, 4, 4 and 12.
    EXPECT_EQ(App::UserIdWithDashes(), id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" +
                                           id.substr(16, 4) + "-" + id.substr(20));
    Relaunch();
    EXPECT_EQ(App::UserId(), id);
    EXPECT_EQ(App::CloudSaveId(), id);
}

using ControlScheme = GameTest;

// On a fresh installation the remote configuration chooses between touch and tilt, once; a save that holds the
// choice keeps it from then on.
TEST_F(ControlScheme, TheRemoteDefaultChoosesOnlyUntilTheSchemeIsSettled) {
    CreateApp({.offline = true});
    ASSERT_TRUE(App::UseTouchControl());
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"DefaultControlTouch": false}})");
    // The player has chosen nothing yet, so the first configuration that names a default decides.
    EXPECT_FALSE(App::UseTouchControl());
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"DefaultControlTouch": true}})");
    EXPECT_FALSE(App::UseTouchControl()) << "the first choice has settled it";

    App::SetUseTouchControl(true);
    App::ForceSaveGame();
    Relaunch();
    // The saved choice is touch, and a default of tilt arriving after the relaunch no longer
    // changes it.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"DefaultControlTouch": false}})");
    EXPECT_TRUE(App::UseTouchControl());
}

}  // namespace
}  // namespace karvex::app
