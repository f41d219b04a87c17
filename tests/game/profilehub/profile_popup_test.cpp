#include <gtest/gtest.h>

#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/device/device.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/bundles/views/download_util.h"
#include "game/leaderboards/power/power_leaderboards_views.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/profile/profile.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/game/game_test.h"

namespace karvex::profilehub {
namespace {

class ProfilePopup : public GameTest {
protected:
    static PlayerProfileInfoPopup& Popup() { return *FindObjectOfType<PlayerProfileInfoPopup>(true); }
    std::string Shown(const char* path) { return Game().Find(path)->GetComponent<Label>()->Text(); }
};

/// A row of a leaderboard opens that player's public profile from the stand-in's world; copy puts the id on the
/// clipboard.
TEST_F(ProfilePopup, ALeaderboardRowOpensThatPlayersProfileAndCopyTakesTheId) {
    Boot(Veteran);
    Game().Server().RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Anna [ff0000]Red[-]", "publicId": "ANNA-0001", "countryCode": "DE", "currentPatent": 5,
                       "scores": {"bestWeaponPower": 1200000, "totalCollectionPower": 1234567}}},
        {"addPlayer": {"name": "Bruno", "countryCode": "FR", "scores": {"bestWeaponPower": 900}}},
        {"addClan": {"name": "[b][00ff00]Owls[-][/b]", "owner": "Anna [ff0000]Red[-]", "members": ["Bruno"],
                     "emblem": "Emblem4"}}
    ])"));
    GotoMenus(menus::MenusScreen::Home);
    FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(
        menus::MenusScreen::PowerScoreLeaderboardPageView);
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Tap("BestWeapon");
    Game().Wait("PowerLeaderboardsView/Body/Lists/Global");
    ASSERT_TRUE(Game().RunUntil(
        [] {
            for (const auto& row : FindObjectsOfType<leaderboards::power::PowerLeaderboardElementView>())
                if (row->PlayerId() == "ANNA-0001") return true;
            return false;
        },
        30));
    Game().Seconds(1);
    for (const auto& row : FindObjectsOfType<leaderboards::power::PowerLeaderboardElementView>()) {
        if (row->PlayerId() != "ANNA-0001") continue;
        // The row's own button, as a finger on it.
        row->GetComponent<Button>()->Click();
        break;
    }
    // The first profile on the device points out the public id, once: the box hangs under the id, clear of the
    // name, with its arrow between them.
    Game().Wait("TutorialTooltipView/Tooltip/Box");
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_profile_tooltip.png");
    const auto screenRect = [this](const char* path) {
        return Game().Find(path)->GetComponent<RectTransform>()->ScreenRect();
    };
    const Rect box = screenRect("TutorialTooltipView/Tooltip/Box");
    const Rect arrow = screenRect("TutorialTooltipView/Tooltip/Arrow");
    const Rect id = screenRect("Head/Text/Id/Label");
    EXPECT_LT(box.Top(), screenRect("Head/Text/Name").Bottom()) << "the name stays in sight";
    EXPECT_LE(box.Top(), id.Bottom());
    EXPECT_GT(arrow.Center().y, box.Top());
    EXPECT_LT(arrow.Center().y, id.Center().y);
    EXPECT_GT(arrow.Center().x, id.Left());
    EXPECT_LT(arrow.Center().x, id.Right());
    // The arrow takes the turn of the place the popup gives it, and so points up at the id.
    EXPECT_FLOAT_EQ(Game().Find("TutorialTooltipView/Tooltip/Arrow")->GetTransform().LocalScale().y, -1);
    Game().ExpectText(localization::Localization::Get("TutorialPlayerProfilePublicId"));
    Game().Tap("TutorialTooltipView/Background");
    Game().Wait("PlayerProfileInfoPopup/Body/Information/Head/Text/Name");
    EXPECT_TRUE(PlayerProfileInfoPopup::HasSeenThePublicIdTutorial());
    EXPECT_EQ(Popup().Input().PublicID, "ANNA-0001");
    EXPECT_EQ(Popup().Input().ClanName, "[b][00ff00]Owls[-][/b]");
    EXPECT_EQ(Popup().Input().PlayerRole, ClanRoles::Owner);
    EXPECT_EQ(Popup().Input().Patent, pvp::Patent::GoldenScorpion);
    EXPECT_EQ(Popup().Input().TotalPowerScore, 1234567);
    // The toolkit's colour stays a colour; nothing of the name becomes a tag of its own.
    Game().ExpectText("Anna Red");
    Game().ExpectText("ID: ANNA-0001");
    Game().ExpectText("Owls");
    // The clan's name shows without its codes, neither as tags nor as text.
    EXPECT_EQ(Game().Find("PlayerProfileInfoPopup/Body/Information/Squad/Name")->GetComponent<Label>()->Text(), "Owls");
    EXPECT_EQ(PictureShown(Game().Find("Head/Text/Id/Flag")), "Textures/Flags/DE");
    EXPECT_TRUE(Game().Find("PlayerProfileInfoPopup/Body/Information/Power/Icon"));
    EXPECT_TRUE(Game().Find("PlayerProfileInfoPopup/Body/Information/Squad/Icon"));
    // The weapon's picture comes through the download widget made in its holder.
    const Ref<Image> picture = Game().Find("PlayerProfileInfoPopup/Body/Weapon/Picture")->GetComponent<Image>();
    ASSERT_TRUE(Game().RunUntil([&] { return picture->Enabled() && picture->GetTexture(); }, 30));
    EXPECT_EQ(picture->GetTexture(), App::User().SelectedWeapon()->StandardizedThumbnail());
    EXPECT_TRUE(Game()
                    .Find("PlayerProfileInfoPopup/Body/Weapon/BundleHolder")
                    ->GetComponentInChildren<bundles::BundleDownloadUtilView>(true));
    Game().Screenshot("/tmp/nest_profile_popup.png");

    Game().Tap("Head/Text/Id/Copy");
    EXPECT_EQ(Device::Clipboard(), "ANNA-0001");
    Game().ExpectText("Copied to the clipboard");

    // Without actions the profile stays in the middle; with them it steps aside and they slide out to its right.
    const Ref<RectTransform> frame = Game().Find("PlayerProfileInfoPopup/Frame")->GetComponent<RectTransform>();
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Actions"));
    EXPECT_NEAR(frame->AnchoredPosition().x, 0, 0.01);
    PlayerProfileInfoPopup::PlayerProfileInfoPopupInput input = Popup().Input();
    input.AbleToReport = true;
    input.AbleToKick = true;
    Popup().ShowPlayer(input);
    const Ref<SceneObject> actions = Game().Find("PlayerProfileInfoPopup/Actions");
    ASSERT_TRUE(actions);
    const Ref<RectTransform> panel = actions->GetComponent<RectTransform>();
    EXPECT_TRUE(Game().Find("Actions/Report") && Game().Find("Actions/Kick"));
    EXPECT_FALSE(Game().Find("Actions/Promote"));
    Game().Seconds(0.25F);
    EXPECT_LT(frame->AnchoredPosition().x, 0) << "on its way";
    EXPECT_GT(frame->AnchoredPosition().x, -150);
    Game().Seconds(0.5F);
    EXPECT_FLOAT_EQ(frame->AnchoredPosition().x, -150);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 380);
    Game().Screenshot("/tmp/nest_profile_actions.png");
    // Closed, both are back in the middle for the next player.
    Game().Tap("PlayerProfileInfoPopup/Frame/Header/Close");
    Game().Seconds(1);
    EXPECT_NEAR(frame->AnchoredPosition().x, 0, 0.01);
    EXPECT_NEAR(panel->AnchoredPosition().x, 0, 0.01);

    // A player of no squad and no power score shows neither line: no icon is left standing alone.
    input.ClanId.clear();
    input.TotalPowerScore = 0;
    Popup().ShowPlayer(input);
    Game().Seconds(1);
    EXPECT_TRUE(Game().Find("PlayerProfileInfoPopup/Body/Information/Head/Text/Name"));
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Information/Power"));
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Information/Squad"));
}

/// A profile asked for after one that failed shows alone: the old error goes.
TEST_F(ProfilePopup, AProfileAfterAFailedOneShowsWithoutTheError) {
    Boot(Veteran);
    PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(true);
    Game().Server().RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Anna", "publicId": "ANNA-0001"}}])"));
    GotoMenus(menus::MenusScreen::Home);
    ui::ScreenViewPresenter& presenter = *FindObjectOfType<ui::ScreenViewPresenter>();
    PlayerProfileInfoPopupViewController controller(presenter, presenter.SceneObjectsReferences(),
                                                    presenter.PopupFactory().GetLazy<PlayerProfileInfoPopup>());
    controller.Show("NOBODY-404");
    Game().Wait("PlayerProfileInfoPopup/Body/Error");
    Game().ExpectText("KVX-404");
    controller.Show("ANNA-0001");
    Game().Wait("PlayerProfileInfoPopup/Body/Information/Head/Text/Name");
    Game().ExpectText("Anna");
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Error"));
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Loading"));
}

/// Only the profile asked last is shown: the answer to an earlier one, or to one closed before its answer came, shows
/// nothing.
TEST_F(ProfilePopup, OnlyTheProfileAskedLastAndStillOpenIsShown) {
    Boot(Veteran);
    PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(true);
    Game().Server().RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Anna", "publicId": "ANNA-0001"}}])"));
    GotoMenus(menus::MenusScreen::Home);
    ui::ScreenViewPresenter& presenter = *FindObjectOfType<ui::ScreenViewPresenter>();
    PlayerProfileInfoPopupViewController controller(presenter, presenter.SceneObjectsReferences(),
                                                    presenter.PopupFactory().GetLazy<PlayerProfileInfoPopup>());
    controller.Show("ANNA-0001");
    ASSERT_TRUE(Game().Find("PlayerProfileInfoPopup/Body/Loading")) << "asked, not yet answered";
    Game().Find("PlayerProfileInfoPopup/Close")->GetComponent<Button>()->Click();
    Game().Seconds(2);
    EXPECT_FALSE(Popup().IsShowing());
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Information/Head/Text/Name"));
    EXPECT_NE(Popup().Input().PublicID, "ANNA-0001");
    // Asked again, it shows.
    controller.Show("ANNA-0001");
    Game().Wait("PlayerProfileInfoPopup/Body/Information/Head/Text/Name");
    EXPECT_EQ(Popup().Input().PublicID, "ANNA-0001");

    // Anna's answer comes first, but another player was asked for since: only his (a refusal) shows.
    Popup().Close();
    Game().Seconds(1);
    controller.Show("ANNA-0001");
    controller.Show("NOBODY-404");
    Game().Wait("PlayerProfileInfoPopup/Body/Error");
    Game().Seconds(1);
    Game().ExpectText("KVX-404");
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body/Information/Head/Text/Name"));
}

/// The weapon of the profile is the one its player uses, and its button opens the Arsenal on that weapon.
TEST_F(ProfilePopup, TheWeaponButtonOpensTheArsenalOnTheShownPlayersWeapon) {
    Boot(Veteran);
    PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(true);
    Ref<weapons::WeaponData> used;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons())
        if (weapon != App::User().SelectedWeapon() && !weapon->IsSpecial()) used = weapon;
    ASSERT_TRUE(used);
    Game().Server().RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Anna", "publicId": "ANNA-0001"}}])"));
    Game().Server().WithWorld(
        [&](backend::World& world) { world.FindPlayerByPublicId("ANNA-0001")->equippedWeaponId = used->UniqueId(); });
    GotoMenus(menus::MenusScreen::Home);
    ui::ScreenViewPresenter& presenter = *FindObjectOfType<ui::ScreenViewPresenter>();
    PlayerProfileInfoPopupViewController controller(presenter, presenter.SceneObjectsReferences(),
                                                    presenter.PopupFactory().GetLazy<PlayerProfileInfoPopup>());
    controller.Show("ANNA-0001");
    Game().Wait("PlayerProfileInfoPopup/Body/Information/Head/Text/Name");
    EXPECT_EQ(Popup().Input().WeaponData, used);
    Game().Tap("PlayerProfileInfoPopup/Body/Weapon");
    ASSERT_TRUE(Game().RunUntil([] { return static_cast<bool>(FindObjectOfType<weapons::Arsenal>()); }, 30));
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Body")) << "the popup went";
    EXPECT_EQ(FindObjectOfType<weapons::Arsenal>()->SelectedWeapon(), used);
}

/// What the game server may send that names nothing known: no role, the default flag, the nearest patent.
TEST_F(ProfilePopup, AnUnknownRoleCountryOrPatentFallsBack) {
    CreateApp();
    metagame::GetPlayerPublicProfileResponse answer;
    answer.name = "X";
    answer.clanRole = "general";
    answer.clanId = "C";
    answer.countryCode = "??";
    answer.patent = 42;
    auto input = PlayerProfileInfoPopupViewController::GetPlayerProfile(answer, "P");
    EXPECT_EQ(input.PlayerRole, ClanRoles::None);
    ASSERT_TRUE(input.CountryFlag) << "the default flag";
    EXPECT_EQ(input.CountryFlag->Code(), "");
    EXPECT_EQ(input.Patent, pvp::Patent::GoldenSkull);
    answer.clanRole = "OFFICIAL";
    answer.patent = -3;
    input = PlayerProfileInfoPopupViewController::GetPlayerProfile(answer, "P");
    EXPECT_EQ(input.PlayerRole, ClanRoles::Official);
    EXPECT_EQ(input.Patent, pvp::Patent::CopperRaven);
}

}  // namespace
}  // namespace karvex::profilehub
