/*
 * Boots the game and drives the squad creation screen, in the standard edition and with the
 * China-compliant switch on, to check what the switch changes in chat settings, flags, the form
 * and the founded squad. The switch is one value shared by the whole process, so a scope object
 * sets it and puts it back. The fixture looks the live form up in the scene on each call, so its
 * helpers work only after Boot and OpenCreateTab. The last test leaves the switch alone and
 * follows an empty country field until it is filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/chat/chat_config.h"
#include "game/clans/game_countries.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_details_window.h"
#include "game/clans/windows/clan_search_window.h"
#include "game/clans/windows/clans_create_window.h"
#include "game/compliance/china_name_policy.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "support/game/game_test.h"

namespace karvex::clans {
namespace {

constexpr Progress SquadsOpen{.region = 1, .primaryMissions = 5};

/// Runs a test as the China-compliant edition, and puts this edition back after.
struct ChinaEdition {
    // The old value is read in the initialiser, before the body overwrites it. Restoring in the
    // destructor also covers a test that leaves early through an ASSERT or a return.
    explicit ChinaEdition(bool on) : _was(core::Edition::Current().chineseCompliant) {
        core::Edition::Current().chineseCompliant = on;
    }
    ~ChinaEdition() { core::Edition::Current().chineseCompliant = _was; }

private:
    bool _was;
};

// A generated name is an adjective directly followed by a noun, with no separator, so each pair of
// the two lists is tried and the whole name must match.
bool IsGeneratedName(const std::string& name) {
    const auto& config = compliance::ChinaNamePolicyConfig::Get();
    for (const std::string& adjective : config.Adjectives) {
        for (const std::string& noun : config.Nouns) {
            if (name == adjective + noun) return true;
        }
    }
    return false;
}

class ChinaEditionTest : public GameTest {
protected:
    static ClansCreateWindow& Form() { return *FindObjectOfType<ClansCreateWindow>(true); }
    /// "Form/Name": the first level at any depth, then the path below it.
    static Ref<Transform> Child(const std::string& path) {
        // For "Form/Name" the slash is at 4: "Form" is searched at any depth, then "Name" is
        // looked up from it. Without a slash the first substr takes the whole path, and that
        // object is the result.
        const auto slash = path.find('/');
        const Ref<Transform> first = Form().GetTransform().FindDescendant(path.substr(0, slash));
        if (!first || slash == std::string::npos) return first;
        return first->Find(path.substr(slash + 1));
    }
    // A missing object counts as not shown, whereas Text needs both the object and its Label to
    // exist.
    static bool Shown(const std::string& path) {
        const Ref<Transform> object = Child(path);
        return object && object->GetSceneObject().ActiveInHierarchy();
    }
    static std::string Text(const std::string& path) { return Child(path)->GetComponent<Label>()->Text(); }

    void OpenCreateTab() {
        // An adult who has registered his real name already, so that the menus open on their screens.
        Preferences::SetString("RealNameBirthDate", "19900307");
        GotoMenus(menus::MenusScreen::Home);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(menus::MenusScreen::ClanScreen);
        ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanScreen"; }, 10));
        Game().Seconds(1);
        // The tab is tapped only once ClanScreen is current. The wait that follows is for the
        // form's own create button, which proves that the form is up.
        Game().Tap("Tabs/Create");
        Game().Wait("ClansCreateWindow/Body/Side/Create");
    }
};

// One row per edition. frenchName is compared only when china is false, because the compliant
// edition expects the localized "China" instead.
struct EditionCase {
    bool china;
    bool chat;
    std::string frenchName;
    FlagData::Continent frenchContinent;
};

class ChinaEditionByEdition : public ChinaEditionTest, public ::testing::WithParamInterface<EditionCase> {};

// What each edition makes of the same things: the chat, a flag, the squad form.
TEST_P(ChinaEditionByEdition, KeepsChatOffShowsEveryFlagAsChinaAndGeneratesSquadNamesOnlyWhenCompliant) {
    const EditionCase& edition = GetParam();
    Boot(SquadsOpen);
    // The switch is set after Boot and before the first lookup, and it stays set until the test
    // returns.
    ChinaEdition scope(edition.china);

    // The stand-in serves a "Chat" section, switched off as a whole without a broker but with its rooms on; only this
    // edition follows it.
    EXPECT_FALSE(chat::ChatConfig::Get().IsEnabled);
    EXPECT_EQ(chat::ChatConfig::Get().Clan.IsEnabled, edition.chat);
    // This config is asked for directly, so its War room is expected to be off in both editions.
    EXPECT_FALSE(chat::ChatConfig::GetChinaChatConfig().War.IsEnabled);

    const Ref<FlagData> french = GameCountries::GetFlagByCountryCode("FR");
    ASSERT_TRUE(french);
    EXPECT_EQ(french->Code(), "FR");
    EXPECT_EQ(french->CountryName(), edition.china ? localization::Localization::Get("China") : edition.frenchName);
    EXPECT_EQ(french->FlagContinent(), edition.frenchContinent);
    const std::vector<Ref<FlagData>> flags = {GameCountries::GetFlagByCountryCode("FR"),
                                              GameCountries::GetFlagByCountryCode("US"),
                                              GameCountries::GetFlagByCountryCode("JP")};
    // In the standard edition only JP of the three counts as Asia-Pacific, which gives 1. In the
    // compliant one all three do, which gives 3, though each keeps its own code.
    EXPECT_EQ(FlagDataExtensions::OfContinent(flags, FlagData::Continent::AsiaPacific).size(), edition.china ? 3U : 1U);
    ASSERT_TRUE(FlagDataExtensions::Get(flags, "us"));
    EXPECT_EQ(FlagDataExtensions::Get(flags, "us")->Code(), "US");

    OpenCreateTab();
    ClanForm& form = Form().Form();
    // The compliant form hides the description, locks the name field and offers a button for
    // drawing another name instead.
    EXPECT_EQ(Shown("Form/DescriptionArea"), !edition.china);
    EXPECT_EQ(Shown("Form/ChangeName"), edition.china);
    EXPECT_EQ(Child("Form/Name")->GetComponent<TextInput>()->Interactable(), !edition.china);
    // The picker offers every country, or China alone.
    Form().OpenCountrySearch();
    Game().Seconds(0.5);
    const std::size_t rows = Form().GetComponentsInChildren<ClanCountrySearchItem>().size();
    if (edition.china) {
        EXPECT_EQ(rows, 1U);
    } else {
        // A lower bound, so that the check does not depend on the exact length of the country
        // list.
        EXPECT_GT(rows, 20U);
    }
    Game().Tap("Countries/List/Content/ClanCountrySearchItem");
    Game().Seconds(0.5);

    // The standard form fills in nothing by itself, even after a country is picked, so its case
    // ends here. The rest concerns the compliant edition only.
    if (!edition.china) {
        EXPECT_TRUE(form.clanName.empty());
        EXPECT_TRUE(form.clanDescription.empty());
        return;
    }
    EXPECT_TRUE(IsGeneratedName(form.clanName)) << form.clanName;
    EXPECT_EQ(Child("Form/Name")->GetComponent<TextInput>()->Text(), form.clanName);
    EXPECT_EQ(form.clanDescription, "-");
    ASSERT_TRUE(form.clanCountry);
    EXPECT_EQ(form.clanCountry->CountryCode, "CN");
    EXPECT_EQ(Text("Country/Name"), localization::Localization::Get("China"));
    // Another name is drawn until it differs; the draws are the same on every run.
    const std::string first = form.clanName;
    // Ten tries bound the loop: if each draw repeated the first name, the check below would fail
    // instead of the test hanging.
    for (int tries = 0; tries < 10 && form.clanName == first; ++tries) Game().Tap("Form/ChangeName");
    EXPECT_NE(form.clanName, first);
    EXPECT_TRUE(IsGeneratedName(form.clanName)) << form.clanName;
    Game().Screenshot("/tmp/clans_create_china.png");

    // With a badge the generated form is complete, and the squad is founded under its generated name.
    app::App::User().SetHardCurrency(500);
    Form().OnBadgeChosen("Emblem3");
    // Copied before the tap, so the final comparison does not depend on what the form holds once
    // the squad is founded.
    const std::string name = form.clanName;
    Game().Tap("Side/Create");
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil([] { return app::App::ClansInteractor().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    Game().Seconds(1);
    EXPECT_EQ(app::App::ClansInteractor().ClanPlayer().Clan().RawName(), name);
    // Its details leave the description out.
    ClanDetailsWindow& details = *FindObjectOfType<ClanDetailsWindow>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return details.IsSetup() && details.GetSceneObject().ActiveInHierarchy(); }, 10));
    const Ref<Transform> description = details.GetTransform().Find("Body/Head/Texts/Description");
    ASSERT_TRUE(description);
    // The window was seen active above, so ActiveSelf tells whether this one object was switched
    // off. The name beside it must still be on.
    EXPECT_FALSE(description->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(details.GetTransform().Find("Body/Head/Texts/Name")->GetSceneObject().ActiveSelf());
}

// The last argument names the cases in the test output. GoogleTest needs these names to be unique
// and without spaces.
INSTANTIATE_TEST_SUITE_P(Editions, ChinaEditionByEdition,
                         ::testing::Values(EditionCase{false, true, "France", FlagData::Continent::Europe},
                                           EditionCase{true, false, "", FlagData::Continent::AsiaPacific}),
                         [](const auto& info) { return info.param.china ? "ChinaCompliant" : "Standard"; });

// An empty squad form asks for a country once, on its button, and shows no empty flag beside it.
TEST_F(ChinaEditionTest, AFormWithoutACountryShowsNoFlagUntilOneIsChosen) {
    Boot(SquadsOpen);
    OpenCreateTab();
    EXPECT_FALSE(Shown("Country/Flag"));
    EXPECT_EQ(Text("Country/Name"), "");
    Game().Screenshot("/tmp/clans_create_empty.png");
    Game().Tap("Side/CountryButton");
    Game().Wait("Countries/List/Content/ClanCountrySearchItem");
    Game().Tap("Countries/List/Content/ClanCountrySearchItem");
    Game().Seconds(0.5);
    ASSERT_TRUE(Form().Form().clanCountry);
    EXPECT_TRUE(Shown("Country/Flag"));
    EXPECT_EQ(Text("Country/Name"), Form().Form().clanCountry->CountryName);
    EXPECT_EQ(PictureShown(&Child("Country/Flag")->GetSceneObject()), Form().Form().clanCountry->CountryIcon.Name());
    // Without this check, two empty names would satisfy the comparison above.
    EXPECT_FALSE(Form().Form().clanCountry->CountryIcon.Name().empty());
}

}  // namespace
}  // namespace karvex::clans
