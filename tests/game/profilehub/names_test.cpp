#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/compliance/china_name_policy.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/profilehub/name_policy.h"
#include "game/profilehub/names/blacklist.h"
#include "game/profilehub/names/name_change.h"
#include "support/game/game_test.h"

namespace karvex::profilehub {
namespace {

using Errors = NamePolicy::PlayerNameErrors;

/// A data access of fixed answers.
class FakeNamePolicyDAL final : public INamePolicyDAL {
public:
    std::string name = "Bob";
    std::vector<std::string> blacklist = {"cost"};
    NamePolicyResult verdict = NamePolicyResult::Success;
    std::vector<std::string> sent;
    std::optional<int> cooldownMinutes;

    std::string GetName() const override { return name; }
    void SetName(const std::string& sanitizedName, std::function<void(NamePolicyResult)> callback) override {
        sent.push_back(sanitizedName);
        callback(verdict);
    }
    std::optional<DateTime> NextChangeDate() const override { return std::nullopt; }
    void SetNextNameChangeDate(int minutes) override { cooldownMinutes = minutes; }
    void FetchBlackList(std::function<void(const std::vector<std::string>&)> callback) override { callback(blacklist); }
    bool EnforceNamePolicy() const override { return false; }
};

class Names : public GameTest {};

/// The masking rules, a table of texts against the entry "cost" and a few others.
TEST_F(Names, TheBlacklistMasksLookAlikesSpacingAndCaseButNotWordsThatOnlyBeginSo) {
    CreateApp();
    BlacklistChecker checker;
    checker.Init({"cost", "bad word", "cos", "cost", ""});
    // A duplicate makes one pattern; the empty entry matches only nothing.
    EXPECT_EQ(checker.PatternCount(), 4U);
    const std::pair<const char*, const char*> cases[] = {
        {"COST", "****"},
        {"c.o.s.t", "*******"},
        {"k0$t", "****"},
        {"c o s t", "*******"},
        {"lowcost", "low****"},
        {"costly", "costly"},
        {"cost king", "*****king"},
        {"cost!", "****!"},
        {"my bad word", "***********"},
        {"word bad", "word bad"},
        {"Sniper", "Sniper"},
        {"cos t and cost", "******and ****"},
        // A letter beyond the ASCII ones is a letter too: the word goes on after the forbidden one.
        {"cost\u00e9", "cost\u00e9"},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(checker.ReplaceText(text, "*"), masked) << text;
    EXPECT_EQ(checker.ReplaceText("cost", "ab"), "abab");
    // A character beyond the basic plane is one character, masked once, and one turn of the replacement.
    EXPECT_EQ(checker.ReplaceText("my \U0001F600 bad word", "ab"), "ababababababa");
    EXPECT_EQ(checker.ReplaceText("\U0001F600 cost", "*"), "\U0001F600 ****");
    // An entry's accented capital stands for its small letter too, as an unaccented one does.
    BlacklistChecker accented;
    accented.Init({"\u00c9tal"});
    EXPECT_EQ(accented.ReplaceText("\u00e9tal", "*"), "****");
    EXPECT_EQ(accented.ReplaceText("\u00c9TAL", "*"), "****");
}

/// The shipped list against look-alikes typed in capitals, which the pattern takes as it takes their lower case.
TEST_F(Names, TheShippedBlacklistMasksLookAlikesInCapitalsAsInSmallLetters) {
    CreateApp();
    BlacklistChecker checker;
    BlacklistFactory::FetchNameBlackList([&](const std::vector<std::string>& entries) { checker.Init(entries); });
    for (const char* text : {"SKUM", "skum", "ZCUM", "zcum", "HAKKER", "hakker", "KROOK", "krook"}) {
        const std::string masked = checker.ReplaceText(text, "*");
        EXPECT_EQ(masked.find_first_not_of('*'), std::string::npos) << text << " gives " << masked;
    }
    EXPECT_EQ(checker.ReplaceText("Sniper", "*"), "Sniper");
}

/// The change-name rules in their order, and what goes to the server.
TEST_F(Names, APolicyRefusesShortSameAndBlacklistedNamesAndSendsAGoodOne) {
    CreateApp();
    auto dal = std::make_shared<FakeNamePolicyDAL>();
    NamePolicy policy(dal);
    EXPECT_FALSE(policy.NeedsToSetName());
    dal->name = "Lowcost";
    EXPECT_TRUE(policy.NeedsToSetName()) << "a name the blacklist masks is to be set again";
    dal->name = "Bob";
    std::vector<Errors> results;
    const auto keep = [&](Errors error) { results.push_back(error); };
    policy.ChangeName("Bob", true, keep);
    policy.ChangeName("  Bob  ", true, keep);
    policy.ChangeName("Bob\xF0\x9F\x98\x80", true, keep);
    policy.ChangeName("Al", true, keep);
    policy.ChangeName("[ff0000]Al[-]", true, keep);
    policy.ChangeName("ABCDEFGHIJKLMNOPQRSTU", true, keep);
    policy.ChangeName("Lowcost", true, keep);
    EXPECT_TRUE(dal->sent.empty());
    policy.ChangeName("[ff0000]Ann[-]", true, keep);
    EXPECT_EQ(results,
              (std::vector<Errors>{Errors::SameNameNoDifference, Errors::SameNameNoDifference,
                                   Errors::SameNameNoDifference, Errors::NotEnoughChars, Errors::NotEnoughChars,
                                   Errors::ExceedsMaximumChars, Errors::CaughtOnBlackList, Errors::NoError}));
    // The markup goes with the name, and the cooldown starts.
    EXPECT_EQ(dal->sent, std::vector<std::string>{"[ff0000]Ann[-]"});
    EXPECT_EQ(dal->cooldownMinutes, 60);
    dal->verdict = NamePolicyResult::NameNotAllowed;
    policy.ChangeName("Carla", true, keep);
    EXPECT_EQ(results.back(), Errors::NameNotAllowed);
}

/// Through the Nest's popup against the stand-in: warnings, the mask, a name the server refuses, then a good one, after
/// which the next change waits an hour.
TEST_F(Names, TheNamePopupWarnsMasksAndThenAcceptsANameAndWaitsAnHour) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.records["names"].insert_or_assign("refused", JsonValue::Array({"Forbidden"}));
    });
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("TopBarView/Left/Profile");
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Top/Profile");
    Game().Tap("Top/Profile");
    Game().Wait("NameChangePopup/Buttons/Confirm");
    const auto input = [] { return FindObjectOfType<NameChangePopup>(true); };
    const auto confirmWith = [&](const std::string& name) {
        Game().Find("NameChangePopup/Body/Name")->GetComponent<TextInput>()->SetText(name);
        Game().Tap("NameChangePopup/Buttons/Confirm");
        Game().Seconds(1);
    };
    confirmWith("Al");
    Game().ExpectText("Too short");
    // A word of the shipped list at the end of a name.
    confirmWith("Supernoob");
    EXPECT_EQ(input()->InputText(), "*****");
    Game().ExpectText("not allowed");
    confirmWith("Forbidden");
    Game().ExpectText("That name is not allowed");
    Game().Screenshot("/tmp/nest_name_popup.png");
    confirmWith("Deadeye");
    Game().ExpectGone("NameChangePopup/Buttons/Confirm");
    EXPECT_EQ(App::User().PlayerName(), "Deadeye");
    EXPECT_TRUE(Preferences::HasKey(PlayerNamePolicyDAL::nextChangeDateKey));

    Game().Tap("Top/Profile");
    Game().Wait("NameChangePopup/Body/Cooldown/Message");
    Game().Seconds(1);
    EXPECT_FALSE(input()->ConfirmInteractable());
    EXPECT_NE(input()->CooldownText().find("59m"), std::string::npos) << input()->CooldownText();
    Game().Screenshot("/tmp/nest_name_cooldown.png");
}

/// What the preference holds may not read back, after the device's language changed: then there is no cooldown.
TEST_F(Names, AnUnreadableCooldownDateMeansNoCooldown) {
    CreateApp();
    Preferences::SetString(PlayerNamePolicyDAL::nextChangeDateKey, "not a date");
    PlayerNamePolicyDAL dal;
    EXPECT_FALSE(dal.NextChangeDate().has_value());
    EXPECT_TRUE(NamePolicy(std::make_shared<PlayerNamePolicyDAL>()).CanChangeName());
}

/// The China-compliant edition's players draw names instead of typing them.
TEST_F(Names, TheChinaCompliantEditionsPopupDrawsAGeneratedNameThatCannotBeTyped) {
    Boot(Veteran);
    struct ChinaEdition {
        bool was = core::Edition::Current().chineseCompliant;
        ChinaEdition() { core::Edition::Current().chineseCompliant = true; }
        ~ChinaEdition() { core::Edition::Current().chineseCompliant = was; }
    } china;
    // An adult who has registered his real name already, so that the menus open on their screens.
    Preferences::SetString("RealNameBirthDate", "19900307");
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("TopBarView/Left/Profile");
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Top/Profile");
    Game().Tap("Top/Profile");
    Game().Wait("NameChangePopup/Buttons/SelectName");
    EXPECT_FALSE(Game().Find("NameChangePopup/Body/Name")->GetComponent<TextInput>()->Interactable());
    Game().Tap("NameChangePopup/Buttons/SelectName");
    const std::string drawn = FindObjectOfType<NameChangePopup>(true)->InputText();
    const auto& words = compliance::ChinaNamePolicyConfig::Get();
    const bool generated = std::ranges::any_of(words.Adjectives, [&](const std::string& adjective) {
        return drawn.starts_with(adjective) &&
               std::ranges::find(words.Nouns, drawn.substr(adjective.size())) != words.Nouns.end();
    });
    EXPECT_TRUE(generated) << drawn;
    Game().Screenshot("/tmp/nest_name_china.png");
    Game().Tap("NameChangePopup/Buttons/Confirm");
    Game().Seconds(1);
    EXPECT_EQ(App::User().PlayerName(), drawn);
}

}  // namespace
}  // namespace karvex::profilehub
