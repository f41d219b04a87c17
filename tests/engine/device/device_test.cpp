/*
 * Checks what the engine keeps and asks outside the game: preferences across launches, layered
 * settings, the locale, and the opening of web addresses. The preference tests share one data
 * folder between launches, so what one engine writes the next one reads. Damaged files are planted
 * on disk before the first read, and the tests then look at the returned defaults, the log and the
 * files left behind.
 */
#include "engine/device/device.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "support/base/scratch_folder.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using PreferencesTest = EngineTest;
using DeviceTest = EngineTest;

// Values must come back with their type as well as their amount. The float 2 has no fraction but
// still counts as a float, so asking for it as an integer gives the fallback 7.
TEST_F(PreferencesTest, KeepTheirTypesAcrossARelaunch) {
    Preferences::SetInt("count", -3);
    Preferences::SetFloat("whole", 2);
    Preferences::SetFloat("tenth", 0.1F);
    Preferences::SetString("name", "Zoë \"Z\"");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    Relaunch();

    EXPECT_EQ(Preferences::GetInt("count"), -3);
    EXPECT_EQ(Preferences::GetFloat("whole"), 2);
    EXPECT_EQ(Preferences::GetFloat("tenth"), 0.1F);
    EXPECT_EQ(Preferences::GetString("name"), "Zoë \"Z\"");
    EXPECT_EQ(Preferences::GetInt("whole", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

// No call to Save here: pausing alone must put the file on disk.
TEST_F(PreferencesTest, AreWrittenWhenTheApplicationPauses) {
    Preferences::SetInt("count", 1);
    Application::SetPaused(true);
    EXPECT_TRUE(FileExists(DataPath() / "preferences.json"));
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideNotOverwritten) {
    Relaunch();
    // The JSON breaks off inside a key. It is written after the relaunch and before the first Get,
    // which is then the call that meets the damage.
    WriteFileAtomically(DataPath() / "preferences.json", R"({"count": 1, "na)");
    std::vector<std::string> errors;
    // Declared after the vector it writes to, so the listener is destroyed first and cannot reach
    // a dead vector.
    const LogListener listener([&](LogLevel, std::string_view message) { errors.emplace_back(message); });

    EXPECT_EQ(Preferences::GetInt("count", 5), 5);
    Preferences::SetInt("count", 2);
    EXPECT_TRUE(Preferences::Save());

    EXPECT_EQ(TakeLogged("preferences.json: "), 1);
    EXPECT_THAT(errors, testing::Contains(testing::AllOf(testing::HasSubstr("preferences.json: "),
                                                         testing::HasSubstr("line 1"), testing::HasSubstr("column"))));
    // Saving makes a new file, while the damaged text is kept word for word under the other name.
    EXPECT_EQ(ReadFile(DataPath() / "preferences.json.damaged"), R"({"count": 1, "na)");
}

TEST_F(PreferencesTest, AFolderInTheFilesPlaceIsSetAsideSoThatTheyCanBeSaved) {
    Relaunch();
    // A folder that is not empty cannot simply be replaced by a file, so it has to be moved away
    // with all it holds before saving can work.
    std::filesystem::create_directories(DataPath() / "preferences.json" / "inside");
    EXPECT_EQ(Preferences::GetInt("count", 5), 5);
    Preferences::SetInt("count", 2);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(TakeLogged("preferences.json is not a file; it is set aside as preferences.json.damaged"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(DataPath() / "preferences.json.damaged" / "inside"));
    Relaunch();
    EXPECT_EQ(Preferences::GetInt("count"), 2);
}

// The initial values serve as the defaults: a field that no layer sets, or sets with the wrong
// type, keeps its 1 or "default".
struct Server {
    std::string host = "default";
    int port = 1;
    int retries = 1;
    int timeout = 1;

    void Describe(Fields& fields) {
        fields("host", host);
        fields("port", port);
        fields("retries", retries);
        fields("timeout", timeout);
    }
};

// Each field ends in a different layer. The host comes from the shipped file; port 2 is replaced
// by the local 3; retries go from 1 to the local 3 and then to the override's 4; the timeout
// "soon" is no number, so 1 remains.
TEST(Settings, LayersFilesAndOverridesOverDefaults) {
    const ScratchFolder scratch("settings");
    const std::filesystem::path& root = scratch.Path();
    WriteFileAtomically(root / "config/server.json", R"({"host": "shipped", "port": 2, "timeout": "soon"})");
    WriteFileAtomically(root / "config/local/server.json", R"({"port": 3, "retries": 3})");
    WriteFileAtomically(root / "config/broken.json", "{\n\"host\": }");
    std::vector<std::string> errors;
    const LogListener listener([&](LogLevel, std::string_view message) { errors.emplace_back(message); });
    {
        // This test has no fixture and makes its own engine over the scratch folder, after the
        // files are written. The override needs that engine, so it comes next.
        Engine engine({.dataFolder = root / "data", .rootFolder = root});
        Settings::Override("server", R"({"retries": 4})");

        const auto server = Settings::Read<Server>("server");
        EXPECT_EQ(std::tie(server.host, server.port, server.retries, server.timeout), std::tuple("shipped", 3, 4, 1));
        EXPECT_EQ(Settings::Read<Server>("broken").host, "default");
    }
    EXPECT_THAT(errors, testing::Contains(
                            testing::AllOf(testing::HasSubstr("config/broken.json: "), testing::HasSubstr("line 2"))));
}

TEST_F(DeviceTest, ReadsLanguageAndRegionFromTheLocale) {
    using enum SystemLanguage;
    // A script in the locale decides before the region, so zh-Hans-TW is simplified although its
    // region is TW. With neither, zh stays plain Chinese, and an unknown language gives Unknown
    // with an empty region.
    const std::tuple<const char*, SystemLanguage, const char*> cases[] = {{"pt-BR", Portuguese, "BR"},
                                                                          {"zh", Chinese, ""},
                                                                          {"zh-CN", ChineseSimplified, "CN"},
                                                                          {"zh-HK", ChineseTraditional, "HK"},
                                                                          {"zh-Hans-TW", ChineseSimplified, "TW"},
                                                                          {"xx", Unknown, ""}};
    for (const auto& [locale, language, region] : cases) {
        Settings::OverrideWith("device", JsonValue::Object({{"locale", locale}}));
        EXPECT_EQ(Device::Language(), language) << locale;
        EXPECT_EQ(Device::RegionCode(), region) << locale;
    }
}

TEST_F(DeviceTest, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    Desktop::Attach({.openUrl = [&](const std::string& url) { return opened.emplace_back(url), true; }});
    // Refused are another scheme, a word that a command would read as an option, and an address
    // with a line break. The last one must arrive unchanged, its semicolon included.
    for (const char* url : {"file:///etc/passwd", "--help", "http://a\nb", "https://example.com/?a=b;c"}) {
        Device::OpenUrl(url);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/?a=b;c"});
}

TEST_F(DeviceTest, AnAddressIsNotTakenWhereNothingCouldOpenIt) {
    const char* before = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string path = before ? before : "";
    const ScratchFolder empty("no-link-opener");
    // Set before the desktop session is attached, so the search for an opener meets the empty
    // folder whether it runs then or in OpenUrl.
    setenv("PATH", empty.Path().c_str(), 1);
    Desktop::Attach(Desktop::OfSession());
    EXPECT_FALSE(Device::OpenUrl("https://example.com/terms"));
    setenv("PATH", path.c_str(), 1);
    Desktop::Attach({});
}

}  // namespace
}  // namespace karvex
