/*
 * Follows a player's identity from its parts to the whole: id validation, the file it is cached
 * in, the older preference keys and finally the cached player itself. The engine fixture supplies
 * the data folder, preferences and log that these cases share with the code under test. Files and
 * preferences are written before the player is built, because its constructor is what reads the
 * cache, and the results are checked both on the object and on disk.
 */
#include "framework/platform/core/platform_player.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/json.h"
#include "engine/device/preferences.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

using PlatformPlayerTest = EngineTest;

/// Answers the same id every time.
struct FixedId final : IIdGenerator {
    explicit FixedId(std::string id) : id(std::move(id)) {}
    std::string GenerateId() const override { return id; }
    std::string id;
};

TEST(PlatformUtilities, ValidateIdsAndWriteDatesInUtc) {
    EXPECT_TRUE(UUIDValidator::IsValidUUID("3F2A1B4C-5D6E-4F70-8A9B-0C1D2E3F4A5B"));
    // Each entry is a near miss or plainly short: surrounding braces, a leading space, one hyphen
    // left out, three letters, and nothing at all. The validator accepts the hyphenated form alone
    // and does not trim.
    for (const char* bad : {"{3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b}", " 3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b",
                            "3f2a1b4c5d6e-4f70-8a9b-0c1d2e3f4a5b", "abc", ""})
        EXPECT_FALSE(UUIDValidator::IsValidUUID(std::string(bad))) << bad;
    EXPECT_FALSE(UUIDValidator::IsValidUUID(std::nullopt));
    // Generated ids must pass the same validator, since a cached id that fails it is ignored.
    EXPECT_TRUE(UUIDValidator::IsValidUUID(GuidGenerator().GenerateId()));
    EXPECT_EQ(ToISO8601String(DateTime(2024, 3, 5, 9, 7, 3, DateTimeKind::Utc)), "2024-03-05T09:07:03Z");
}

TEST_F(PlatformPlayerTest, TheFileWriterMakesItsFolderAndAMissingFileIsTheCallersError) {
    const FileSaver unnamed("", DataPath());
    EXPECT_FALSE(unnamed.Exists());

    const FileSaver saver("player_data.json", DataPath() / "Production-Data");
    EXPECT_FALSE(saver.Exists());
    EXPECT_ANY_THROW(saver.Read());
    // The first write has to create the folder, which nothing has made yet. The second is shorter
    // than the first, so leftovers of the old text would show in the read.
    saver.Write("{\"name\":\"first\"}");
    saver.Write("{}");
    EXPECT_TRUE(saver.Exists());
    EXPECT_EQ(saver.Read(), "{}");
}

TEST_F(PlatformPlayerTest, TakesTheFirstLegacyIdThatHoldsOne) {
    const FixedId next("fresh");
    const PlayerPrefsProvider prefs;
    EXPECT_EQ(PlatformPlayer::GeneratePublicPlayerId(next, prefs), "fresh");
    Preferences::SetString(PlatformPlayer::LegacyPlayerProfilePlayerIdKey, "second");
    EXPECT_EQ(PlatformPlayer::GeneratePublicPlayerId(next, prefs), "second");
    // A key that holds only spaces ends the search: the result is the generated "fresh", neither
    // the blank text nor the "second" still stored under the other key.
    Preferences::SetString(PlatformPlayer::LegacyCorePlayerIdKey, "  ");
    EXPECT_EQ(PlatformPlayer::GeneratePublicPlayerId(next, prefs), "fresh");
    Preferences::SetString(PlatformPlayer::LegacyCorePlayerIdKey, "first");
    EXPECT_EQ(PlatformPlayer::GeneratePublicPlayerId(next, prefs), "first");
}

TEST_F(PlatformPlayerTest, ACachedPlayerWhosePublicIdMovedDropsTheStoredAccount) {
    const std::string id = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";
    const auto accountFile = DataPath() / "platform_account_manager.json";
    // The account file must exist beforehand, or its absence at the end would prove nothing.
    WriteFileAtomically(accountFile, "{}");
    WriteFileAtomically(
        DataPath() / "player_data.json",
        JsonValue::Object({{"publicId", id}, {"accountId", "old"}, {"authenticationToken", "clear"}}).Dump());
    // No id is passed, so the player comes from the cache. There publicId differs from the
    // accountId "old": the public id becomes the account id, and the stored account that belonged
    // to the old one is deleted.
    const PlatformPlayer cached(std::nullopt, DataPath(), true, accountFile);
    EXPECT_EQ(cached.AccountId(), id);
    EXPECT_EQ(cached.AuthenticationToken(), "clear");
    EXPECT_FALSE(FileExists(accountFile));
    // The token read in clear is stored sealed from now on.
    EXPECT_EQ(ReadFile(DataPath() / "player_data.json").find("clear"), std::string::npos);

    // Both ids agree here, so only their format is at fault. The cache is dropped with one log
    // entry and the generator supplies the id.
    WriteFileAtomically(DataPath() / "player_data.json", R"({"publicId": "abc", "accountId": "abc"})");
    const PlatformPlayer ignored(std::nullopt, DataPath(), true, accountFile, {}, std::make_shared<FixedId>("new-id"));
    EXPECT_EQ(TakeLogged("Cached account ID is not UUID-compliant, ignoring cache"), 1);
    EXPECT_EQ(ignored.AccountId(), "new-id");
}

}  // namespace
}  // namespace karvex::platform
