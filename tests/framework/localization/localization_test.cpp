#include "framework/localization/localization.h"

#include <optional>
#include <string>
#include <utility>

#include "base/files.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/widgets/label.h"
#include "framework/core/app/region.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/locale_plugin.h"
#include "framework/localization/localization_manager.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/modules/localization_language.h"
#include "framework/localization/modules/localization_manager.h"
#include "framework/localization/modules/localized_text.h"
#include "framework/localization/numbers.h"
#include "framework/localization/sound_localization.h"
#include "framework/localization/widget_localization.h"
#include "support/engine/engine_test.h"

namespace karvex::localization {
namespace {

/// Sets a text from code, as views do.
class GreetingView : public Component {
public:
    void Describe(Fields& fields) override { fields.Method("OnLocalize", &GreetingView::OnLocalize); }
    void OnLocalize() { greeting = Localization::Format("LanguageGreeting", "Ada"); }

    std::string greeting;
};

KARVEX_COMPONENT(GreetingView);

struct LocalizationTest : EngineTest {
    void Select(std::string_view language) {
        Localization::SetLanguage(language);
        Step();
    }

    // A phone changes its language while the game is in the background, and the region's facts are read again when
    // the game comes back; the test changes it in place, so it reads them again itself.
    void SetLocale(const char* locale) {
        Settings::OverrideWith("device", JsonValue::Object({{"locale", locale}}));
        core::Region::UpdateInfo();
    }
};

TEST_F(LocalizationTest, ChangingTheLanguageRelabelsTheScreen) {
    SceneObject& screen = Spawn(R"({"Canvas": {}, "GreetingView": {}, "LanguageChangedListener": {"rootCanvas": "."},
        "children": {"Keyed": {"Label": {"key": "LanguageName"}},
                     "Cased": {"Label": {}, "LocalizedText": {"key": "LanguageName", "preprocess": "AllUpperCase"}}}})");
    const auto labels = screen.GetComponentsInChildren<Label>();
    EXPECT_EQ(labels[0]->Text(), "English");

    Select(Localization::French);
    EXPECT_EQ(labels[0]->Text(), "Français");
    EXPECT_EQ(labels[1]->Text(), "FRANÇAIS");
    EXPECT_EQ(screen.GetComponent<GreetingView>()->greeting, "Bon retour, Ada !");
    EXPECT_EQ(Preferences::GetString("Language"), "French");
}

TEST_F(LocalizationTest, AModuleTextKeepsItsParametersAndMissesAChangeWhileItsListenerIsOff) {
    AddResource("Localization/en", R"({"Pair": "{0} and {1}"})");
    AddResource("Localization/fr", R"({"Pair": "{0} et {1}"})");
    Select(Localization::English);
    SceneObject& screen = Spawn(R"({"Canvas": {}, "LanguageChangedListener": {"rootCanvas": "."},
        "children": {"Text": {"Label": {}, "LocalizedText": {"key": "Pair"}}}})");
    auto& text = *screen.GetComponentInChildren<modules::LocalizedText>();
    const Label& label = *screen.GetComponentInChildren<Label>();
    text.SetParameters({"a"});
    text.SetParameters({"b"});
    EXPECT_EQ(label.Text(), "a and b");

    screen.GetComponent<LanguageChangedListener>()->SetEnabled(false);
    Select(Localization::French);
    EXPECT_EQ(label.Text(), "a and b");
    screen.GetComponent<LanguageChangedListener>()->SetEnabled(true);
    Step();
    EXPECT_EQ(label.Text(), "a and b");
    Select(Localization::German);
    Select(Localization::French);
    EXPECT_EQ(label.Text(), "a et b");
}

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheKey) {
    AddResource("Localization/en",
                R"({"Only": "English only", "Misfit": "<color=\"#f00\">{0}</color>", "Bad": "{3}"})");
    AddResource("Localization/fr", R"({"Misfit": "{1}"})");
    Select(Localization::French);

    EXPECT_EQ(Localization::Get("Only"), "English only");
    EXPECT_EQ(Localization::Format("Nothing{0}", 1), "Nothing{0}");
    EXPECT_EQ(Localization::Format("Misfit", 1), "<color=#f00>1</color>");
    EXPECT_EQ(Localization::Format("Bad", 1), "Bad");
    EXPECT_EQ(TakeLogged("Format exception"), 2);
    EXPECT_EQ(Localization::Get("AntiAddictionNext"), "下一步");
    EXPECT_FALSE(Localization::Exists("AntiAddictionNext"));
}

TEST_F(LocalizationTest, ASelectionAnswersEnglishUntilItIsReadAndYieldsToALaterOne) {
    Select(Localization::French);
    Localization::SetLanguage(Localization::ChineseSimplified);
    EXPECT_EQ(Localization::Get("LanguageName"), "English");
    Select(Localization::English);
    EXPECT_EQ(Localization::Language(), "English");
    EXPECT_EQ(Localization::Get("LanguageName"), "English");

    // Asking again for the current language while another is being read wins over that one too.
    Select(Localization::French);
    Localization::SetLanguage(Localization::ChineseSimplified);
    Select(Localization::French);
    EXPECT_EQ(Localization::Language(), "French");
    EXPECT_EQ(Localization::Get("LanguageName"), "Français");
}

TEST_F(LocalizationTest, AModuleMadeAgainAfterARestartStartsInTheLanguageGiven) {
    Select(Localization::French);
    Destroy(modules::LocalizationManager::Instance()->GetSceneObject());
    Step();
    Localization::Initialize(Localization::French);
    EXPECT_EQ(modules::LocalizationManager::Instance()->SelectedLanguage(), "fr");
    EXPECT_EQ(Localization::Get("LanguageName"), "Français");
}

TEST_F(LocalizationTest, ArabicIsJoinedAndMirroredButItsEnglishFallbackIsNot) {
    AddResource("Localization/en", R"({"Level": "Level {0}!"})");
    AddResource("Localization/ar", R"({"Door": "بَاب {0} 12"})");
    Select(Localization::Arabic);

    // Beh initial, alef final, beh isolated, last first; the vowel mark is dropped and the digits keep their order.
    EXPECT_EQ(Localization::Format("Door", 7), "12 7 \uFE8F\uFE8E\uFE91");
    EXPECT_EQ(Localization::Format("Level", 7), "Level 7!");
    // A text handed out comes back as it is when it is looked up again, as callers that take a key or a text do.
    const std::string door = Localization::Get("Door");
    EXPECT_EQ(Localization::Get(door), door);
    EXPECT_EQ(Localization::Format(door, 7), door);
}

TEST_F(LocalizationTest, ArabicListsItsNamesFromTheRightWithArabicCommas) {
    AddResource("Localization/ar", R"({"LanguageName": "العربية"})");
    EXPECT_EQ(JoinNames({"A", "B", "C"}), "A, B, C");
    Select(Localization::Arabic);
    EXPECT_EQ(JoinNames({"A", "B", "C"}), "C \u060CB \u060CA");
    EXPECT_EQ(JoinNames({}), "");
}

// Every number on screen follows its language's grouping: the one formatter, and a text's bare place of a whole number,
// which the formats and widths of other places, texts and reals keep out of.
TEST_F(LocalizationTest, NumbersAreGroupedByTheLanguagesRuleInLabelsAndInTexts) {
    AddResource("Localization/en", R"({"Reward": "+{0} coins of {1:N0}", "Kept": "{0:D5} {1,6} {2} {3} {{0}}"})");
    AddResource("Localization/fr", R"({"Reward": "+{0} pièces sur {1:N0}"})");
    EXPECT_EQ(Number(1000), "1,000");
    EXPECT_EQ(Number(-1234567), "-1,234,567");
    EXPECT_EQ(Number(999), "999");
    EXPECT_EQ(Localization::Format("Reward", 1000, 5000), "+1,000 coins of 5,000");
    EXPECT_EQ(Localization::Format("Kept", 42, 1000, "1000", 1000.5), "00042   1000 1000 1000.5 {0}");

    Select(Localization::French);
    const std::string space = Number(1000).substr(1, Number(1000).size() - 4);
    EXPECT_NE(space, ",");
    EXPECT_EQ(Number(1000), "1" + space + "000");
    EXPECT_EQ(Localization::Format("Reward", 1000, 5000), "+1" + space + "000 pièces sur 5" + space + "000");
}

TEST(LocalizationSupport, MirrorsThePiecesOfEachLineAroundItsMarkup) {
    const auto mark = [](std::string_view piece) { return "(" + std::string(piece) + ")"; };
    const std::pair<const char*, const char*> cases[] = {
        {"A<b>B</b>C", "(C)<b>(B)</b>(A)"},
        {"A[ff0000]{0}", "()[ff0000](){0}(A)"},
        {"A|B\n\nC[", "(A)|(B)\n()\n(C[)"},
        {"A<color=#{0}>B</color>", "()<color=#{0}>(B)</color>(A)"},
        {"A<color={0}>B</color><size={1}>C</size>", "()<color={0}>(C)</color>()<size={1}>(B)</size>(A)"},
        // A number keeps its sign and percent sign on its own side, in a text or in colour.
        {"+{0}% A", "( A)+{0}%()"},
        {"A -{1}%, B {0}%", "()-{1}%(, B ){0}%(A )"},
        {"A [ffb400]+{0}%[-]", "()[ffb400]()+{0}%()[-](A )"},
        {"A-{0} {1}-B", "(-B){0}( ){1}(A-)"},
        // A dash between two numbers is a range's, not the second number's sign.
        {"{0}-{1} A", "( A){0}(-){1}()"},
        {"A {0}-{1}%", "(){0}(-){1}%(A )"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LocalizationSupport::ProcessWithSpecialCharacters(text, mark), expected);
    }
    EXPECT_EQ(LocalizationSupport::ApplyLanguageSupport("", "Arabic"), "");
    EXPECT_EQ(RichTextLocalization::ConvertFormat("[ff0000]a[-]b[00ff0080]c[b]d"),
              "<color=#ff0000>a</color>b<color=#00ff0080>c</color>[b]d");
}

// The module's variant keeps its pieces in order unless told to mirror them, and a size tag is markup only with a
// decimal size.
TEST(LocalizationSupport, TheModulesVariantKeepsSizeTagsOfADecimalSizeOnly) {
    const auto mark = [](std::string_view piece) { return "(" + std::string(piece) + ")"; };
    const std::pair<const char*, const char*> cases[] = {
        {"A<size=12>B</size>C", "(A)<size=12>(B)</size>(C)"},
        {"A<size=big>B</size>C", "(A<size=big>B)</size>(C)"},
        {"A<size=>B", "(A<size=>B)"},
        {"A<color=\"#ff0000\">B</color>", "(A)<color=\"#ff0000\">(B)</color>()"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(modules::LocalizationSupport::ProcessWithSpecialCharacters(text, mark), expected) << text;
    }
}

TEST(NameForDisplay, ShapesWhatPlayersWriteInArabicAndLeavesLatinAndShapedNamesAsTheyAre) {
    const std::string hamza = "\u062d\u0645\u0632\u0629";              // a name in reading order
    const std::string squad = "\u0627\u0644\u0635\u0642\u0648\u0631";  // a squad's name
    const struct {
        std::string written;
        std::string shown;
    } cases[] = {
        {"Dockhand_77", "Dockhand_77"},
        {hamza, ShapeArabic(hamza)},
        // Latin and digits inside Arabic keep their own order, and the Arabic around them reads from the right.
        {hamza + " 99 Sniper", "Sniper 99 " + ShapeArabic(hamza)},
        {squad + " X9", "X9 " + ShapeArabic(squad)},
        // Already shaped, as a name that went through the shaping once: a second pass would turn it back to front.
        {ShapeArabic(hamza), ShapeArabic(hamza)},
        // The toolkit's colour codes keep their places around the name they colour.
        {"[ff0000]" + hamza + "[-]", "[ff0000]" + ShapeArabic(hamza) + "[-]"},
        {"", ""},
    };
    for (const auto& [written, shown] : cases) {
        EXPECT_EQ(NameForDisplay(written), shown) << written;
        // A chat message is the same text without codes, shaped the same way.
        if (written.find('[') == std::string::npos) EXPECT_EQ(WrittenTextForDisplay(written), shown) << written;
    }
    ASSERT_NE(ShapeArabic(hamza), hamza);
}

TEST_F(LocalizationTest, StartsInTheDevicesLanguageWhenTheGameHasIt) {
    const std::pair<const char*, const char*> cases[] = {{"zh", "ChineseSimplified"},
                                                         {"zh-TW", "ChineseTraditional"},
                                                         {"nl-NL", "English"},
                                                         {"ary", "Arabic"},
                                                         {"ko-US", "Korean"}};
    for (const auto& [locale, language] : cases) {
        SetLocale(locale);
        LocalizationManager::ApplyMainLanguage();
        Step();
        EXPECT_EQ(Localization::Language(), language);
    }
    // The countries are worked out as they are iterated: the same sequence, iterated after the device has moved to
    // another locale, follows its region and language.
    const UserLocationGetter getter;
    const auto countries = getter.PossibleCountries();
    EXPECT_EQ(std::vector<std::string>(countries.begin(), countries.end()), (std::vector<std::string>{"US", "KR"}));
    SetLocale("nl-NL");
    LocalizationManager::ApplyMainLanguage();
    Step();
    EXPECT_EQ(std::vector<std::string>(countries.begin(), countries.end()), (std::vector<std::string>{"NL"}));
}

TEST(UserLocationGetter, TheLanguagePointsToAtMostOneCountryByThePartOfItsName) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ChineseTraditional", "CN"}, {"ChineseSimplified", "CN"}, {"ChineseSoft", "CN"}, {"Korean", "KR"},
        {"Japanese", std::nullopt},   {"", std::nullopt}};
    for (const auto& [language, country] : cases) {
        EXPECT_EQ(UserLocationGetter().CountryUsingLanguage(language), country) << language;
    }
}

TEST_F(LocalizationTest, SoundsAndLineCountsFollowTheLanguage) {
    const auto sound = FromJsonText<AssetLocalization::SoundLocalization>(
        R"({"_soundInfos": [{"_language": "French", "_audioClipInfo": {"_volume": 0.5}}]})");
    const auto lineCount = [this] {
        return Spawn<Label>(R"({"Canvas": {}, "children": {"A": {"Label": {"text": "a\nb\nc"},
            "LabelSettingsPerLanguage": {"defaultSettings": {"maxLines": 3},
                                         "languageSettings": [{"language": "french", "maxLines": 2}]}}}})")
            .LineCount();
    };
    EXPECT_EQ(sound.GetLocalizedSound({}).Volume(), 1);
    EXPECT_EQ(lineCount(), 3);
    Select(Localization::French);
    EXPECT_EQ(sound.GetLocalizedSound({}).Volume(), 0.5);
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(LocalizationTest, DownloadedTextsApplyOnlyWhenNewer) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"LanguageName": "New", "vorn_i18n_version": "1.10"})", "New"},
        {R"({"LanguageName": "New", "vorn_i18n_version": "1.0"})", "English"},
        {R"({"LanguageName": "New", "vorn_i18n_version": "two"})", "English"},
        {R"({"LanguageName": "New"})", "English"},
        {R"({"LanguageName": )", "English"},
    };
    for (const auto& [file, name] : cases) {
        WriteFileAtomically(DataPath() / "RemoteLocalization/en.json", file);
        Relaunch();
        EXPECT_EQ(Localization::Get("LanguageName"), name) << file;
        EXPECT_TRUE(Localization::Exists("LanguageHint"));
    }
}

TEST(LocalizationLanguage, IsRecognisedByIdAndChangesCaseItsOwnWay) {
    using namespace modules;
    EXPECT_EQ(LocalizationLanguage::ForId("zh-hans-cn").language, Language::ChineseSimplified);
    EXPECT_EQ(LocalizationLanguage::ForId("zh-Hans-HK").language, Language::ChineseTraditional);
    EXPECT_EQ(LocalizationLanguage::ForId("zh-CN").cultureName, "zh");
    const auto turkish = LocalizationLanguage::ForId("tr");
    EXPECT_EQ(
        modules::LocalizationManager::PreprocessString("iki KIZ", LocalizationPreprocess::FirstUpperCase, &turkish),
        "İki kız");
    EXPECT_EQ(modules::LocalizationManager::PreprocessString("", LocalizationPreprocess::FirstUpperCase, nullptr), "");
}

}  // namespace
}  // namespace karvex::localization
