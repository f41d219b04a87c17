/*
 * Plays the squad screens through the whole game: a fixture boots it against a game server that
 * the tests can reach into, then taps, types and waits as a player would. The tests seed the
 * server's world with JSON scripts or change it in WithWorld callbacks, open the squads and
 * compare what the windows show with what the service and the server hold. The server's world
 * outlives Relaunch, so a test can change something behind the game's back and see what the next
 * launch makes of it. Service calls answer later, so their results are waited for with RunUntil
 * before anything is read from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/model/clan_utils.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/clans/windows/clan_badge.h"
#include "game/clans/windows/clan_details_window.h"
#include "game/clans/windows/clan_screen.h"
#include "game/clans/windows/clan_search_window.h"
#include "game/clans/windows/clans_create_window.h"
#include "game/clans/windows/clans_popup_manager.h"
#include "game/clans/windows/clans_view.h"
#include "game/clans/windows/player_profile_resolver.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/store/safebuy/safe_buy_wrapper.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::clans {
namespace {

// Far enough in the campaign for squads to be open. The locked-squads test boots with region 0 and
// the same five missions and finds ClansEnabled() false, so of the two numbers it is the region
// that makes the difference.
constexpr Progress SquadsOpen{.region = 1, .primaryMissions = 5};

/// Whether the tab bar shows that tab's button.
bool IsTabVisible(ClanTabsWindow& tabs, ClanTabs tabType) {
    // A tab type that the bar has no entry for counts as not visible. ActiveSelf is the button's
    // own flag, so the answer does not depend on whether the bar or the screen above it is
    // switched off.
    const ClanTabsWindow::ClanTabInfo* info = tabs.GetProfileTabByType(tabType);
    return info && info->Tab()->GetSceneObject().ActiveSelf();
}

// Shared ground for the tests below: short ways to the service, the server and the squad windows.
// The static accessors look their object up again at each call, so a test that relaunches gets the
// current one instead of one held from the run before.
class ClanScreens : public GameTest {
protected:
    static ClansInteractor& Clans() { return app::App::ClansInteractor(); }
    // The private id, which is the key of the server's players and the name under which ActAs
    // acts. The clan handler's calls name other players by publicId instead, so the two must not
    // be swapped.
    static std::string UserId() { return app::App::MetagamePlayerHolder().Player().userId; }

    // Runs a script, a JSON array of steps, on the server's world and returns the result of its
    // first step alone: the user's id for addPlayer, the squad's id for addClan. A script that
    // adds a player and then a squad therefore returns the player's id, and a test that needs the
    // squad's id gives addClan a script of its own.
    std::string Run(const std::string& commands) {
        return Game().Server().RunScript(JsonValue::Parse(commands)).At(0).ToText();
    }

    // Copies the membership out of the world, so the result can be read after the callback has
    // ended. It is empty when the user has no standing in that squad at all. An invited player
    // does have one, with the status Invited, so a value here does not by itself mean a member.
    std::optional<backend::Membership> StandingOf(const std::string& clanId, const std::string& userId) {
        std::optional<backend::Membership> standing;
        Game().Server().WithWorld([&](backend::World& world) { standing = world.clans.Find(clanId, userId); });
        return standing;
    }

    /// As the player profile hub's squad tab does.
    void OpenSquads() {
        // The home screen comes first because the presenter found on the next line is used without
        // a null check, so the menus have to be up by then.
        GotoMenus(menus::MenusScreen::Home);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(menus::MenusScreen::ClanScreen);
        // A failed ASSERT leaves this helper but not the test that called it, as gtest returns
        // from the current function alone. A test that must stop there wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanScreen"; }, 10));
        // Gives the windows time to open and to show what they load before a test looks at them.
        Game().Seconds(1);
    }

    // Null while some other screen is the current one, because the cast fails then. Waits that run
    // across a change of screen test it before using it.
    static ClanScreenViewController* Screen() {
        return dynamic_cast<ClanScreenViewController*>(
            FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
    }

    /// The player applies to Dario's squad "Closed Gate", which takes members by request, through the service, as
    /// the details window does; the owner's and the squad's ids are kept for the test.
    void ApplyToClosedGate() {
        // The squad is added without autoJoin, so an application to it stays pending and the
        // answer checked at the end is MembershipRequested. With an open squad the player would be
        // a member at once and there would be nothing left to approve.
        _closedGateOwner = Run(R"([{"addPlayer": {"name": "Dario"}}])");
        _closedGate = Run(R"([{"addClan": {"name": "Closed Gate", "owner": "Dario", "emblem": "Emblem3"}}])");
        // The slot for the answer lives on the heap and the callback holds a share of it. Should
        // the wait time out and the ASSERT return from here, an answer that comes later still
        // writes into live memory. The outer pointer is the slot, the inner one the squad, null
        // until the answer is in.
        auto fetched = std::make_shared<std::shared_ptr<ClanInfoFull>>();
        Clans().GetClanInfo(_closedGate,
                            [fetched](bool, std::shared_ptr<ClanInfoFull> clan) { *fetched = std::move(clan); });
        ASSERT_TRUE(Game().RunUntil([&] { return *fetched != nullptr; }, 10));
        auto applied = std::make_shared<std::optional<ClanActionMessages>>();
        // The third argument is false for this squad, which takes requests; the leaving test
        // passes true for one that takes members at once.
        Clans().ApplyForMembership(*fetched, "none", false,
                                   [applied](ClanActionMessages answer) { *applied = answer; });
        ASSERT_TRUE(Game().RunUntil([&] { return applied->has_value(); }, 10));
        ASSERT_EQ(**applied, ClanActionMessages::MembershipRequested);
    }

    /// The squad's owner approves the player's application on the server, as from his own game.
    void ApproveApplication(const std::string& owner, const std::string& clanId) {
        // Changes the server alone. The game learns of the approval when it next reads the
        // player's record, so a test follows this with Clans().Sync or with Relaunch. The acting
        // owner is named by user id, the applicant by public id.
        Game().Server().ActAs(
            owner, "metagame.clanHandler.resolveApplication",
            JsonValue::Object({{"clanId", clanId},
                               {"applicantPublicId", app::App::MetagamePlayerHolder().Player().publicId},
                               {"action", "approve"}}));
    }

    /// The player's diamonds, on the device and on the server that keeps them.
    void GiveDiamonds(int amount) {
        // Both balances have to agree: a launch's sync replaces the device's diamonds with the
        // server's, so an amount given to the device alone would be gone after Relaunch. The
        // player must already exist on the server, since the record found is used unchecked.
        app::App::User().SetHardCurrency(amount);
        Game().Server().WithWorld([&](backend::World& world) { world.FindPlayer(UserId())->info.gems = amount; });
    }

    int ServerDiamonds() {
        // Starts at -1 so that a balance that was not read cannot pass for an empty purse.
        int gems = -1;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.FindPlayer(UserId())->info.gems; });
        return gems;
    }

    // Both are empty until ApplyToClosedGate has run. This one is the owner's user id, in the form
    // that ActAs takes.
    std::string _closedGateOwner;
    std::string _closedGate;

    // The argument true lets the search find a window that is switched off too, so tests can ask
    // IsShowing() or IsSetup() of a closed window. The result is dereferenced at once, so the
    // squad windows must have been created before this is called.
    static ClanDetailsWindow& Details() { return *FindObjectOfType<ClanDetailsWindow>(true); }
    static ClansPopupManager& Messages() { return *FindObjectOfType<ClansPopupManager>(true); }

    /// Answers the squad message on screen with its right-hand button ("Ok", "Yes").
    void Confirm() {
        // The short path skips the levels between the popup and its buttons. The same call thus
        // answers a plain message, whose buttons lie under Body/Banner, and an approval, whose
        // buttons lie under Body/Approved. The wait at the end lets the popup close before the
        // caller taps what was beneath it.
        Game().Wait("ClansPopupManager/Buttons/Right");
        Game().Tap("ClansPopupManager/Buttons/Right");
        Game().Seconds(0.5);
    }
};

// The two squads differ in what the steps tell apart: Iron Wolves has a country and takes members
// at once, Quiet Hawks has neither. So the flags, the name search and the open-only switch each
// have one squad to keep and one to treat differently.
TEST_F(ClanScreens, APlayerFindsJoinsAndLeavesASquadFromTheHomeScreen) {
    Boot(SquadsOpen);
    Run(R"([{"addPlayer": {"name": "Greta", "countryCode": "DE", "scores": {"arena": 1200}}}])");
    const std::string open = Run(
        R"([{"addClan": {"name": "Iron Wolves", "owner": "Greta", "autoJoin": true, "emblem": "Emblem7", "country": "DE", "description": "We never miss"}}])");
    Run(R"([{"addPlayer": {"name": "Hugo"}}])");
    Run(R"([{"addClan": {"name": "Quiet Hawks", "owner": "Hugo", "emblem": "Emblem12"}}])");

    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    EXPECT_TRUE(Game().ShowsText("Iron Wolves"));
    EXPECT_TRUE(Game().ShowsText("Quiet Hawks"));
    // One member, the owner, of fifty places.
    EXPECT_TRUE(Game().ShowsText("1/50"));
    // A squad's row shows its country's flag; a squad without a country shows none.
    std::multiset<std::string> flags;
    // A multiset keeps duplicates and ignores the order of the rows. The expected pair, one empty
    // and one German flag, therefore also proves that exactly two rows are active, whichever comes
    // first. Switched-off rows are skipped because the search for components returns them as well.
    for (const Ref<UISearchItem>& row :
         FindObjectOfType<ClanSearchWindow>(true)->GetComponentsInChildren<UISearchItem>(true)) {
        if (row->GetSceneObject().ActiveInHierarchy())
            flags.insert(PictureShown(&row->GetTransform().Find("Country/Flag")->GetSceneObject()));
    }
    EXPECT_EQ(flags, (std::multiset<std::string>{"", "Textures/Flags/DE"}));
    Game().Screenshot("/tmp/clans_find.png");

    // By name.
    Game().Tap("Bar/Field");
    Game().Type("hawks");
    Game().Tap("Bar/Search");
    Game().Seconds(1);
    // The typed word is in lower case and is only the second half of the name, so the search has
    // to match part of a name whatever its case.
    EXPECT_TRUE(Game().ShowsText("Quiet Hawks"));
    EXPECT_FALSE(Game().ShowsText("Iron Wolves"));
    Game().Tap("Bar/Field");
    // One press for each of the five letters of "hawks". Searching with the empty field then
    // brings the full list back, which the open-only step below needs.
    for (int i = 0; i < 5; ++i) Game().PressKey(Key::Backspace);
    Game().Tap("Bar/Search");
    Game().Seconds(1);

    // The open-only switch keeps the squads that take players at once.
    Game().Tap("Bar/OpenOnly");
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Iron Wolves"));
    EXPECT_FALSE(Game().ShowsText("Quiet Hawks"));

    // A squad's details lie over the list; joining an open squad is at once.
    const auto rows = FindObjectOfType<ClanSearchWindow>(true)->GetComponentsInChildren<UISearchItem>(true);
    ASSERT_FALSE(rows.empty());
    // The open-only switch has left one squad in the list, so this path without an index can only
    // reach Iron Wolves.
    Game().Tap("ClanSearchItem");
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup() && Details().IsShowing(); }, 10));
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("We never miss"));
    EXPECT_TRUE(Details().IsRequestButtonShown());
    EXPECT_EQ(PictureShown(Game().Find("Head/Texts/Line/Flag")), "Textures/Flags/DE");
    Game().Screenshot("/tmp/clans_details.png");
    Game().Tap("Actions/Request");
    // Waits for the service's own record of the player to name the squad. The message and the tabs
    // follow from that record, so it is the first sign that the join went through.
    ASSERT_TRUE(Game().RunUntil([&] { return Clans().ClanPlayer().Clan().id == open; }, 10));
    Confirm();
    // Screen() is tested first because the wait may look at a moment when the squads' screen is
    // not the current one.
    ASSERT_TRUE(
        Game().RunUntil([] { return Screen() && IsTabVisible(*Screen()->TabsWindow(), ClanTabs::MySquad); }, 10));
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Iron Wolves"));
    // Greta and the player. The count is an ASSERT because the lines below index into the list.
    ASSERT_EQ(Details().ShownMembers().size(), 2U);
    // Each member's row shows the flag of that member's country.
    for (const Ref<ClanMemberItem>& row : Details().ShownMembers()) {
        // A member without a country has no flag object; the empty code then stands for a row that
        // must show no picture.
        const std::string code = row->Data().countryFlag ? row->Data().countryFlag->Code() : "";
        EXPECT_EQ(PictureShown(&row->GetTransform().Find("Country/Flag")->GetSceneObject()),
                  code.empty() ? "" : "Textures/Flags/" + code)
            << row->Data().Name();
    }
    ASSERT_TRUE(Details().ShownMembers()[0]->Data().countryFlag);
    EXPECT_EQ(Details().ShownMembers()[0]->Data().countryFlag->Code(), "DE") << "Greta owns the squad";
    Game().Screenshot("/tmp/clans_my_squad.png");
    bool member = false;
    // Asks the server too: the game's own record says what the game believes, this says that the
    // membership was really stored. The same variable is read again after leaving, when it has to
    // turn false.
    Game().Server().WithWorld([&](backend::World& world) { member = world.clans.Find(open, UserId()).has_value(); });
    EXPECT_TRUE(member);

    // Leaving asks first and then shows the squads to find again.
    Game().Tap("Actions/Leave");
    Confirm();
    ASSERT_TRUE(Game().RunUntil([] { return !Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    ASSERT_TRUE(Game().RunUntil([] { return IsTabVisible(*Screen()->TabsWindow(), ClanTabs::CreateSquad); }, 10));
    Game().Server().WithWorld([&](backend::World& world) { member = world.clans.Find(open, UserId()).has_value(); });
    EXPECT_FALSE(member);
}

// While a squad event runs, leaving warns of the squad events after a blank line, whoever leaves: the last member as
// much as one of two.
TEST_F(ClanScreens, LeavingWarnsOfTheSquadEventsWhileOneRuns) {
    Boot(SquadsOpen);
    // The events arrive some time after the boot, and the pointer is null until then, so it is
    // tested before the question is asked. Without this wait the leave message could be written
    // before the game knows of the event and would lack the warning.
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const liveevents::LiveEvents* events = app::App::ServicesProvider().GetLiveEventsService().LiveEvents();
            return events && events->HasAnySquadEvent();
        },
        30));
    const std::string warning = localization::Localization::Get("LeaveSquadEventWarning");
    // Makes the player the owner and sole member of a squad by writing to the server only. The
    // running game does not hear of it; the relaunch that follows reads it from the player's
    // record.
    Run(R"([{"addClan": {"name": "Lone Pines", "owner": ")" + UserId() + R"("}}])");
    Relaunch();
    ASSERT_TRUE(Game().RunUntil([] { return Clans().ClanPlayer().HasMembershipInClan(); }, 30));
    // Waited for once more, because the relaunched game loads its events anew.
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const liveevents::LiveEvents* events = app::App::ServicesProvider().GetLiveEventsService().LiveEvents();
            return events && events->HasAnySquadEvent();
        },
        30));
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup() && Details().IsShowing(); }, 10));
    Game().Tap("Actions/Leave");
    Game().Wait("ClansPopupManager/Buttons/Right");
    // The whole message is compared here, so the two line breaks, which make the blank line before
    // the warning, are part of what is checked. The second half of the test looks for the warning
    // alone.
    EXPECT_TRUE(Game().ShowsText("Leave Lone Pines?\n\n" + warning)) << "the last member is warned too";
    Game().Screenshot("/tmp/clans_leave_last.png");
    Confirm();
    ASSERT_TRUE(Game().RunUntil([] { return !Clans().ClanPlayer().HasMembershipInClan(); }, 10));

    // The second case has two members. The player joins through the service instead of the
    // screens, since what is tested is the message on leaving and not the way in.
    Run(R"([{"addPlayer": {"name": "Greta"}}])");
    const std::string open = Run(R"([{"addClan": {"name": "Iron Wolves", "owner": "Greta", "autoJoin": true}}])");
    auto fetched = std::make_shared<std::shared_ptr<ClanInfoFull>>();
    Clans().GetClanInfo(open, [fetched](bool, std::shared_ptr<ClanInfoFull> clan) { *fetched = std::move(clan); });
    ASSERT_TRUE(Game().RunUntil([&] { return *fetched != nullptr; }, 10));
    std::optional<ClanActionMessages> joined;
    Clans().ApplyForMembership(*fetched, "none", true, [&](ClanActionMessages answer) { joined = answer; });
    // Joining counts as done when the player's record names the squad. The answer's variable is
    // merely filled in, and it lives until the test ends, so the callback may hold it by
    // reference.
    ASSERT_TRUE(Game().RunUntil([&] { return Clans().ClanPlayer().Clan().id == open; }, 10));
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup() && Details().IsShowing(); }, 10));
    ASSERT_EQ(Details().ShownMembers().size(), 2U);
    Game().Tap("Actions/Leave");
    Game().Wait("ClansPopupManager/Buttons/Right");
    EXPECT_TRUE(Game().ShowsText(warning));
    Game().Screenshot("/tmp/clans_leave_warning.png");
}

TEST_F(ClanScreens, InFrenchTheSearchGroupsEachSquadsPointsTheFrenchWay) {
    // The locale is set in the boot's prepare step so that the game already starts in French.
    // Greta's 12500 points make a number long enough for its digits to be grouped.
    Boot(SquadsOpen, {.prepare = [] { Settings::Override("device", R"({"locale": "fr"})"); }});
    Run(R"([{"addPlayer": {"name": "Greta", "countryCode": "DE", "scores": {"arena": 12500}}}])");
    Run(R"([{"addClan": {"name": "Iron Wolves", "owner": "Greta", "autoJoin": true, "emblem": "Emblem7"}}])");
    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    int grouped = 0;
    for (const Ref<UISearchItem>& row :
         FindObjectOfType<ClanSearchWindow>(true)->GetComponentsInChildren<UISearchItem>(true)) {
        if (!row->GetSceneObject().ActiveInHierarchy()) continue;
        const std::string shown = row->GetTransform().Find("Points")->GetSceneObject().GetComponent<Label>()->Text();
        // The expected text is made from the shown one: its digits are collected, read as a number
        // and formatted again by French rules. Digits such as 12500 give the number 12500, which
        // must format back to exactly the label's text, separator included, so the test need not
        // spell out which character France uses there.
        std::string digits;
        for (const char c : shown)
            if (c >= '0' && c <= '9') digits += c;
        ASSERT_FALSE(digits.empty()) << shown;
        const std::int64_t points = std::stoll(digits);
        EXPECT_EQ(shown, ToText(points, "N0", Culture::Get("fr")));
        // The comparison adds one for a row of a thousand points or more. Shorter numbers have no
        // separator and would pass in any language, so without at least one long number the test
        // would prove nothing.
        grouped += points >= 1000;
    }
    EXPECT_GT(grouped, 0) << "a squad of a thousand points or more";
}

// The name holds a size tag and an icon tag. Were they obeyed, five letters in large type and an
// icon would be drawn; the row has to show all 26 characters as typed, ten of the first tag,
// eleven of the second and five of the word.
TEST_F(ClanScreens, ASquadsNameShowsInTheSearchAsItsFounderWroteIt) {
    Boot(SquadsOpen);
    const std::string hostile = "<size=300>[icon=gold]SQUAD";
    Run(R"([{"addPlayer": {"name": "Mallory", "scores": {"arena": 90000}}}])");
    Run(R"([{"addClan": {"name": ")" + hostile + R"(", "owner": "Mallory", "autoJoin": true}}])");
    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    Game().Seconds(0.5);
    // Saves a picture only when the environment names a folder for it; the checks do not depend on
    // it.
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/squad_search.png");
    int found = 0;
    for (const Ref<UISearchItem>& row :
         FindObjectOfType<ClanSearchWindow>(true)->GetComponentsInChildren<UISearchItem>(true)) {
        if (!row->GetSceneObject().ActiveInHierarchy()) continue;
        const Ref<Label> title = row->GetTransform().FindDescendant("Title")->GetSceneObject().GetComponent<Label>();
        // The label's text is not the plain name, since the brackets have to be escaped for it.
        // Stripping the markup undoes the escapes, and a row whose tags had been left live would
        // lose them here, fail to match and leave the count at zero.
        if (StripMarkup(title->Text()) != hostile) continue;
        ++found;
        EXPECT_EQ(title->CharacterBoxes().size(), hostile.size()) << "every character drawn, and no icon";
    }
    EXPECT_EQ(found, 1);
}

// Runs the create form three times: empty, with a name already taken, and with a free one. The
// balance is 500 throughout, so 500 after the refusal and 480 after the success show that the
// price of 20 was taken once, though it was confirmed twice.
TEST_F(ClanScreens, CreatingASquadChargesDiamondsAndARefusedNameGivesThemBack) {
    Boot(SquadsOpen);
    Run(R"([{"addPlayer": {"name": "Ines"}}, {"addClan": {"name": "Taken Name", "owner": "Ines"}}])");
    // The device and the server both get 500, as the relaunch at the end takes over the server's
    // balance.
    app::App::User().SetHardCurrency(500);
    const std::string userId = app::App::MetagamePlayerHolder().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) { world.players.at(userId).info.gems = 500; });
    OpenSquads();
    Game().Tap("Tabs/Create");
    Game().Wait("ClansCreateWindow/Body/Side/Create");
    Game().Tap("Side/Create");
    Game().Wait("ClansPopupManager/Buttons/Right");
    // The untouched form names all four missing parts at once and in this order. No price has been
    // asked for at this point: the confirmation for diamonds comes only with a complete form.
    EXPECT_EQ(Messages().MessageText(), "Your squad still needs:\n- a name\n- a description\n- a country\n- a badge");
    Game().Screenshot("/tmp/clans_create_missing.png");
    Confirm();

    Game().Tap("Form/Name");
    Game().Type("Taken Name");
    Game().Tap("Form/Description");
    Game().Type("Snipers of the north");
    Game().Tap("Side/CountryButton");
    Game().Wait("Countries/List/Content/ClanCountrySearchItem");
    Game().Tap("Countries/List/Content/ClanCountrySearchItem");
    Game().Tap("Side/BadgeButton");
    Game().Wait("ClanEditBadgePopup/Frame/Body/Badges/Content/Emblem3");
    Game().Screenshot("/tmp/clans_badges.png");
    Game().Tap("Emblem3");
    Game().Seconds(0.5);
    // One policy is chosen at a time, and the chosen one cannot be tapped again.
    Game().Tap("Policy/InviteOnly");
    Game().Frames(2);
    // The switches have two states, and the second one means chosen. The helper looks the button
    // up at each call, so it reads the state after the last tap.
    const auto chosen = [&](const char* policy) {
        return Game().Find(std::string("Policy/") + policy)->GetComponent<ui::TwoStateUI>()->CurrentState() ==
               ui::UIStates::Two;
    };
    EXPECT_TRUE(chosen("InviteOnly"));
    EXPECT_FALSE(chosen("Open") || chosen("Close"));
    EXPECT_FALSE(Game().Find("Policy/InviteOnly")->GetComponent<Button>()->Interactable());
    Game().Screenshot("/tmp/clans_create_filled.png");

    Game().Tap("Side/Create");
    // A complete form is paid for first, once the player says yes to the price.
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    Game().Wait("ClansPopupManager/Buttons/Right");
    // The server refuses the name after the price was confirmed, so the checks that follow have to
    // show the diamonds returned and no squad joined.
    EXPECT_EQ(Messages().MessageText(), "That name is taken or not allowed.");
    Confirm();
    EXPECT_EQ(app::App::User().HardCurrency(), 500);
    EXPECT_FALSE(Clans().ClanPlayer().HasMembershipInClan());

    Game().Tap("Form/Name");
    // One press for each of the ten characters of "Taken Name", the space included. The
    // description, country, badge and policy stay as they were filled in, so the second try
    // changes nothing but the name.
    for (int i = 0; i < 10; ++i) Game().PressKey(Key::Backspace);
    Game().Type("Free Name");
    Game().Tap("Side/Create");
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    bool joinsByInviteOnly = false;
    // Invite-only has no flag of its own on the server: it is the squad that neither takes members
    // at once nor accepts applications. Both flags must be false, and a squad that is not found
    // leaves the result false as well.
    Game().Server().WithWorld([&](backend::World& world) {
        const auto clan = world.clans.Find(Clans().ClanPlayer().Clan().id);
        joinsByInviteOnly = clan && !clan->autoJoin && !clan->allowApplication;
    });
    EXPECT_TRUE(joinsByInviteOnly);
    ASSERT_TRUE(Game().RunUntil(
        [] { return IsTabVisible(*Screen()->TabsWindow(), ClanTabs::MySquad) && Details().IsSetup(); }, 10));
    Game().Seconds(1);
    EXPECT_EQ(app::App::User().HardCurrency(), 480);
    EXPECT_TRUE(Game().ShowsText("1/50"));
    EXPECT_TRUE(Game().ShowsText("Free Name"));
    // The short id is what the tag's dialog later copies to the clipboard; it has eight
    // characters.
    EXPECT_EQ(Details().ClanInfo()->ClanIdShort().size(), 8U);
    Game().Screenshot("/tmp/clans_created.png");
    // The form is kept for the window's next opening.
    const Ref<ClansCreateWindow> form = FindObjectOfType<ClansCreateWindow>(true);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Form().clanName, "Free Name");
    EXPECT_EQ(form->Form().clanDescription, "Snipers of the north");
    EXPECT_EQ(form->Form().clanEmblem, ClanEmblem::Emblem3);

    // The server, which keeps the diamonds, is charged too: the next launch's sync does not give them back.
    Relaunch();
    EXPECT_EQ(app::App::User().HardCurrency(), 480);
    int serverGems = 0;
    Game().Server().WithWorld([&](backend::World& world) { serverGems = world.players.at(userId).info.gems; });
    EXPECT_EQ(serverGems, 480);
    EXPECT_TRUE(Clans().ClanPlayer().HasMembershipInClan());
}

// The game quit after paying for a squad and before the server's answer came: the next launch's sync gives the price
// back, since the server kept its balance, and the server's record of the player then tells whether the request went
// through. Without a squad the player keeps that price; owning the new one, he pays for it once.
TEST_F(ClanScreens, ASquadCreationLeftUnansweredByAQuitIsPaidForOnlyWhenTheServerMadeTheSquad) {
    Boot(SquadsOpen);
    // The pack's name is the key of the purchase record, so this record object and the one the
    // game reads at launch speak of the same purchase.
    const Ref<store::StoreItemPackData> pack = app::App::ClanStoreItemsData().CreateClanItemPack();
    const int price = *pack->HardCurrencyCost();
    store::SafeBuyRecord record(pack->Name());
    // Rebuilds what a quit in mid-purchase leaves behind: a written record, a device that has paid
    // and a server that has not been charged. With the price of 20 that the creation test sees,
    // the device holds 480 and the server 500. GiveDiamonds has to come first, as it sets the
    // device's balance too.
    const auto paidThenQuit = [&] {
        GiveDiamonds(500);
        record.Write(price, store::CurrencyType::HardCurrency);
        app::App::User().SetHardCurrency(500 - price);
    };

    // The request never reached the server.
    paidThenQuit();
    Relaunch();
    ASSERT_TRUE(Game().RunUntil([] { return app::App::MetagameStatus().IsConnected(); }, 10));
    // The connection alone is not the end of the launch's work; the extra time lets the sync
    // settle the balance and the record before they are read.
    Game().Seconds(2);
    EXPECT_FALSE(Clans().ClanPlayer().HasMembershipInClan());
    EXPECT_EQ(app::App::User().HardCurrency(), 500);
    EXPECT_EQ(ServerDiamonds(), 500);
    EXPECT_FALSE(record.PendingPurchaseResult()) << "its record ends without a second refund";
    // A second launch finds no record any more. If the price were still given back, the balance
    // would now be above 500.
    Relaunch();
    Game().Seconds(2);
    EXPECT_EQ(app::App::User().HardCurrency(), 500);

    // The server made the squad.
    paidThenQuit();
    // Stands for the request that did reach the server: the squad exists with the player as its
    // owner, while the server's diamonds are still at 500 and the answer was not heard.
    Run(R"([{"addClan": {"name": "Lone Pines", "owner": ")" + UserId() + R"("}}])");
    Relaunch();
    // Both balances are waited for together, because the charge has to arrive at the server and
    // come back as the device's balance. A launch that merely took the server's 500, or one that
    // charged twice, would not reach this state.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return ServerDiamonds() == 500 - price && app::App::User().HardCurrency() == 500 - price; }, 10))
        << ServerDiamonds() << " on the server, " << app::App::User().HardCurrency() << " on the device";
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Owner);
    EXPECT_FALSE(record.PendingPurchaseResult());
    Relaunch();
    Game().Seconds(2);
    EXPECT_EQ(app::App::User().HardCurrency(), 500 - price) << "paid once";
    EXPECT_EQ(ServerDiamonds(), 500 - price);
}

// Two listeners write into one list of words, so the order of the list's closing and the form's
// being told can be compared as a whole. An event that came twice or not at all would fail the
// same comparison.
TEST_F(ClanScreens, APickedCountryClosesTheListBeforeTheFormHearsOfIt) {
    Boot(SquadsOpen);
    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    Game().Tap("Tabs/Create");
    Game().Wait("ClansCreateWindow/Body/Side/CountryButton");
    Game().Tap("Side/CountryButton");
    Game().Wait("Countries/List/Content/ClanCountrySearchItem");
    // Each country with its flag, the list's first first.
    EXPECT_EQ(PictureShown(Game().Find("Countries/List/Content/ClanCountrySearchItem/Flag")), "Textures/Flags/AR");
    EXPECT_TRUE(Game().ShowsText("Argentina"));
    Game().Seconds(0.5);
    Game().Screenshot("clans_country_picker.png");
    const Ref<ClanCountrySearchWindow> countries = FindObjectOfType<ClanCountrySearchWindow>(true);
    std::vector<std::string> order;
    countries->WillDismiss.Subscribe([&order](ui::WindowView&) { order.push_back("closed"); });
    // The form's own handler is kept and called from the new one, so the pick still reaches the
    // form and the test merely notes the moment just before.
    const auto form = countries->onSearchItemClicked;
    countries->onSearchItemClicked = [&order, form](const std::any& value) {
        order.push_back("picked");
        form(value);
    };
    Game().Tap("Countries/List/Content/ClanCountrySearchItem");
    Game().Seconds(1);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "picked"}));
    EXPECT_FALSE(countries->GetSceneObject().ActiveSelf());
}

TEST_F(ClanScreens, AListRowIsHeldBetweenItsParentsEdgesAndItsSidePaddings) {
    // The row and its parent are built by hand, so this needs the engine and the content but no
    // server.
    CreateApp({.offline = true});
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& table = SceneObject::Create("Table");
    table.GetTransform().SetParent(canvas.GetTransform(), false);
    RectTransform& tableRect = table.GetOrAddComponent<RectTransform>();
    tableRect.SetSize(Vector2(400, 300));
    const Ref<ClanCountrySearchItem> row =
        Instantiate(Resources::Load<SceneObject>("clans/ClanCountrySearchItem"))->GetComponent<ClanCountrySearchItem>();
    // A scale of 2 is set first so that the check for 1 afterwards proves that SetParent puts the
    // scale back, and did not just find it so.
    row->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    // The paddings are offsets from the two edges, so the right one is negative to point inwards.
    // In a table 400 wide the row starts 20 after the left edge, ends 20 before the right one and
    // is 360 wide.
    row->SetParent(table.GetTransform(), 20, -20);
    // The layout is worked out here and now; without it the rectangles read below could still be
    // those from before the change of parent.
    WidgetSystem::UpdateNow();
    EXPECT_EQ(row->GetTransform().Parent().Get(), &table.GetTransform());
    EXPECT_EQ(row->GetTransform().LocalScale(), Vector3(1, 1, 1));
    const Rect placed = row->ThisWidget().RectInParent();
    const Rect parent = tableRect.LocalRect();
    EXPECT_FLOAT_EQ(placed.x, parent.x + 20);
    EXPECT_FLOAT_EQ(placed.x + placed.width, parent.x + parent.width - 20);
}

TEST_F(ClanScreens, TheJoinSquadButtonsOfTheRankingsOpenTheSearchOfSquads) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    // The resolver is put on a fresh object, so the call can be made without opening the rankings
    // themselves. What counts is where it leads: to the squads' screen, on the tab for finding
    // one.
    SceneObject::Create("Rankings").AddComponent<PlayerProfileResolver>().ShowClanSearchWindow();
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanScreen"; }, 10));
    EXPECT_TRUE(IsTabVisible(*Screen()->TabsWindow(), ClanTabs::CreateSquad));
    EXPECT_EQ(Screen()->TabsWindow()->ActiveTabInfo()->tabType, ClanTabs::FindSquad);
}

/// The tab bar lays its visible tabs out side by side from the left; with a single tab it goes and gives its height
/// back, and it comes back with a second.
TEST_F(ClanScreens, TheTabBarHidesItselfForASingleTabAndLaysTheOthersOutSideBySide) {
    Boot(SquadsOpen);
    OpenSquads();
    ClanTabsWindow& tabs = *Screen()->TabsWindow();
    // Reads a tab's place on the screen anew at each call, since the layout moves the tabs when
    // their visibility changes.
    const auto rect = [this](std::string_view name) {
        return Game().Find(name)->GetComponent<RectTransform>()->ScreenRect();
    };
    const Rect find = rect("Tabs/Find");
    const Rect create = rect("Tabs/Create");
    EXPECT_NEAR(create.x, find.x + find.width, 0.5) << "side by side";
    EXPECT_NEAR(find.width, 260, 0.5);
    Game().Screenshot("/tmp/clan_tabs.png");

    RectTransform& bar = *Game().Find("Body/Tabs")->GetComponent<RectTransform>();
    const float height = bar.LocalRect().height;
    EXPECT_FLOAT_EQ(height, 54);
    // Leaves one tab, which gives the player nothing to choose between. The frame that follows
    // lets the bar react before its state and height are read.
    tabs.SetTabsVisible(ClanTabs::FindSquad);
    Game().Frames(1);
    EXPECT_FALSE(bar.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(bar.LocalRect().height, 0);
    // A player with a squad gets the search and his squad, but not the creation. His squad's tab
    // must then start 260, one tab's width, after the search tab, although the hidden creation tab
    // lies between them in the bar.
    tabs.SetContextWithClan(ClanTabs::FindSquad);
    Game().Frames(1);
    EXPECT_TRUE(bar.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(bar.LocalRect().height, height);
    EXPECT_FALSE(IsTabVisible(tabs, ClanTabs::CreateSquad));
    EXPECT_NEAR(rect("Tabs/MySquad").x, rect("Tabs/Find").x + 260, 0.5) << "the hidden tab leaves no gap";
    EXPECT_EQ(tabs.ActiveTabInfo()->tabType, ClanTabs::FindSquad);
}

/// A tab shows its window and dismisses the others'; the screen hears of a change of tab only while the bar shows and
/// only for another tab than the active one.
TEST_F(ClanScreens, EachTabShowsItsWindowAndAChangeIsToldOnlyWhileShowingAndForAnotherTab) {
    Boot(SquadsOpen);
    OpenSquads();
    ClanTabsWindow& tabs = *Screen()->TabsWindow();
    ClanSearchWindow& search = *FindObjectOfType<ClanSearchWindow>(true);
    ClansCreateWindow& create = *FindObjectOfType<ClansCreateWindow>(true);
    ASSERT_TRUE(search.IsShowing());
    using Change = std::pair<ui::WindowView*, ui::WindowView*>;
    std::vector<Change> changes;
    // The window itself serves as the key of the subscription. The callback writes into a local
    // list while the window lives on, so the key is used at the end to unsubscribe before the list
    // is gone.
    tabs.OnActiveTabChanged.Subscribe(&tabs, [&](const Ref<ui::WindowView>& last, const Ref<ui::WindowView>& now) {
        changes.emplace_back(last.Get(), now.Get());
    });

    // Without a squad the bar offers the search and the creation. The creation tab becomes the
    // active one, so the listener must be told of exactly one change, from the search window to
    // the create window.
    tabs.SetContextWithoutClan(ClanTabs::CreateSquad);
    Game().Seconds(1);
    EXPECT_TRUE(IsTabVisible(tabs, ClanTabs::FindSquad));
    EXPECT_TRUE(IsTabVisible(tabs, ClanTabs::CreateSquad));
    EXPECT_FALSE(IsTabVisible(tabs, ClanTabs::MySquad));
    EXPECT_EQ(tabs.ActiveTabInfo()->TabType(), ClanTabs::CreateSquad);
    EXPECT_TRUE(create.IsShowing());
    EXPECT_FALSE(search.IsShowing());
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0], Change(&search, &create));
    EXPECT_FALSE(tabs.ActiveTabInfo()->Tab()->IsUsable()) << "the selected tab cannot be tapped";

    // Selecting the active tab again must not be told; the count stays at one.
    tabs.SetTabSelected(ClanTabs::CreateSquad);
    EXPECT_EQ(changes.size(), 1U) << "the same tab again";
    Game().Tap("Tabs/Find");
    Game().Seconds(1);
    EXPECT_EQ(tabs.ActiveTabInfo()->TabType(), ClanTabs::FindSquad);
    EXPECT_TRUE(search.IsShowing());
    EXPECT_FALSE(create.IsShowing());
    ASSERT_EQ(changes.size(), 2U);

    // Escape steps back to the home screen. The bar's object is still there and can be called, but
    // it is no longer showing, which is the state that the last selection needs.
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    ASSERT_EQ(app::App::CurrentScreenName(), "Home");
    ASSERT_FALSE(tabs.IsShowing());
    tabs.SetTabSelected(ClanTabs::CreateSquad);
    EXPECT_EQ(changes.size(), 2U) << "not while the bar is away";
    tabs.OnActiveTabChanged.UnsubscribeAll(&tabs);
}

TEST_F(ClanScreens, TheOwnerRenamesHisSquadFromMySquadForItsPriceInBattleTokens) {
    Boot(SquadsOpen);
    auto created = std::make_shared<bool>(false);
    // The squad is made through the service to skip the form. The two flags at the end let others
    // in at once, and the callback notes success alone, so a refused creation ends the wait below
    // with a failure.
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    const std::string clanId = Clans().ClanPlayer().Clan().id;
    // On the device and on the server, which keeps them.
    app::App::User().SetPVPCurrency(5000);
    // The tokens need the server's copy as much as the diamonds do: the relaunch at the end reads
    // that balance back, and it must show the price taken from 5000.
    Game().Server().WithWorld([&](backend::World& world) { world.FindPlayer(UserId())->info.tokens = 5000; });
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup(); }, 10));
    Game().Tap("Actions/Edit");
    ClansEditWindow& edit = *FindObjectOfType<ClansEditWindow>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return edit.IsShowing() && Game().Find("ClansEditWindow/Form/Name"); }, 10));
    Game().Seconds(1);
    // As loaded, nothing is edited.
    EXPECT_FALSE(edit.WasFormEdited());
    EXPECT_FALSE(edit.WasNameEdited());
    Game().Tap("ClansEditWindow/Form/Name");
    // The typed text goes on after the name already in the field, hence the leading space: "Night
    // Owls" becomes "Night Owls Two".
    Game().Type(" Two");
    Game().Seconds(0.5);
    EXPECT_TRUE(edit.WasNameEdited());
    EXPECT_TRUE(edit.WasFormEdited());
    Game().Screenshot("/tmp/clans_edit_renamed.png");
    const int tokens = app::App::User().PVPCurrency();
    Game().Tap("ClansEditWindow/Side/Save");
    Game().Wait("ConfirmPvp");
    Game().Tap("ConfirmPvp");
    std::string stored;
    // Looks at the server's squad at each poll until the new name is stored. When the squad is not
    // found the last name read stays, and it is printed if the wait fails.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            Game().Server().WithWorld([&](backend::World& world) {
                if (const auto clan = world.clans.Find(clanId)) stored = clan->name;
            });
            return stored == "Night Owls Two";
        },
        10))
        << stored;
    // Less is all that is asked, so the test holds whatever the update costs.
    EXPECT_LT(app::App::User().PVPCurrency(), tokens) << "the update's price";
    EXPECT_EQ(app::App::ClanStoreItemsData().EditClanNameItemPack()->EditNameItem()->LongAmount(), 0)
        << "without a name edit to use up, none is owed";

    // Once the game has heard the server's answer, the tokens paid stay paid after the next launch has taken the
    // server's balance.
    ASSERT_TRUE(Game().RunUntil(
        [] {
            return !store::SafeBuyRecord(app::App::ClanStoreItemsData().UpdateClanItemPack()->Name())
                        .PendingPurchaseResult();
        },
        10));
    const int left = app::App::User().PVPCurrency();
    Relaunch();
    int serverTokens = -1;
    Game().Server().WithWorld([&](backend::World& world) { serverTokens = world.FindPlayer(UserId())->info.tokens; });
    EXPECT_EQ(serverTokens, left);
    EXPECT_EQ(app::App::User().PVPCurrency(), left);
}

/// The game server keeps the diamonds but hears of no name-edit pack: the price paid waits as a charge that the next
/// launch's sync settles, so the relaunch neither gives the diamonds back nor takes the edit away.
TEST_F(ClanScreens, DiamondsPaidForANameEditStayPaidAfterARelaunch) {
    Boot(SquadsOpen);
    // A function and not a stored pointer, because the pack's item is read before and after a
    // relaunch and has to be the one of the current run.
    const auto edits = [] { return app::App::ClanStoreItemsData().EditClanNameItemPack()->EditNameItem(); };
    GiveDiamonds(100);
    const int price = app::App::ClanStoreItemsData().EditClanNameItemPack()->HardCurrencyCost().value();
    ASSERT_GT(price, 0);
    // Registered again, the packs still keep each price paid once.
    app::App::ClanStoreItemsData().Init();
    auto bought = std::make_shared<std::optional<store::BuyResult>>();
    app::App::Store().Buy(
        app::App::ClanStoreItemsData().EditClanNameItemPack().Get(),
        [bought](store::BuyResult result) { *bought = result; }, store::Currency::Hard);
    // The outer pointer keeps the slot alive for a late answer and the inner optional tells that
    // an answer came, hence the two stars when the result is read.
    ASSERT_TRUE(Game().RunUntil([&] { return bought->has_value(); }, 10));
    ASSERT_EQ(**bought, store::BuyResult::Succeeded);
    EXPECT_EQ(app::App::User().HardCurrency(), 100 - price);
    EXPECT_EQ(edits()->LongAmount(), 1);

    // Before this launch the device alone had paid. The sync has to pass the charge on before it
    // takes the server's balance; the other way round, the device would be back at 100 with the
    // edit still in hand.
    Relaunch();
    EXPECT_EQ(ServerDiamonds(), 100 - price) << "the sync settled the charge";
    EXPECT_EQ(app::App::User().HardCurrency(), 100 - price) << "and took the server's balance";
    EXPECT_EQ(edits()->LongAmount(), 1);
    // The second launch would show a charge still on record, as the server would then lose the
    // price again.
    Relaunch();
    EXPECT_EQ(ServerDiamonds(), 100 - price) << "a charge is settled once";
    EXPECT_EQ(app::App::User().HardCurrency(), 100 - price);
}

/// A name edit that the player holds, bought as the store sells it and kept in the save, shows the form's change as
/// free and is used up by the next save of the squad.
TEST_F(ClanScreens, ANameEditHeldIsKeptAndTheNextSaveOfTheSquadUsesItUp) {
    Boot(SquadsOpen);
    auto created = std::make_shared<bool>(false);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    const std::string clanId = Clans().ClanPlayer().Clan().id;
    const auto edits = [] { return app::App::ClanStoreItemsData().EditClanNameItemPack()->EditNameItem(); };
    ASSERT_TRUE(edits()) << "the pack's first item counts the edits";
    EXPECT_EQ(edits()->LongAmount(), 0) << "a new player holds none";
    GiveDiamonds(100);
    auto bought = std::make_shared<std::optional<store::BuyResult>>();
    app::App::Store().Buy(
        app::App::ClanStoreItemsData().EditClanNameItemPack().Get(),
        [bought](store::BuyResult result) { *bought = result; }, store::Currency::Hard);
    ASSERT_TRUE(Game().RunUntil([&] { return bought->has_value(); }, 10));
    EXPECT_EQ(**bought, store::BuyResult::Succeeded);
    EXPECT_EQ(edits()->LongAmount(), 1);
    // The pack costs 10 of the 100 diamonds.
    EXPECT_EQ(app::App::User().HardCurrency(), 90) << "the pack's price";
    // The count of edits is the player's own and is not known to the server, so after the relaunch
    // it can only come from the save.
    Relaunch();
    ASSERT_EQ(edits()->LongAmount(), 1) << "kept in the save";

    // Given after the relaunch, whose sync would have put the server's balance in its place. It is
    // given to the device alone, since this test follows the edits and not the tokens.
    app::App::User().SetPVPCurrency(5000);
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup(); }, 10));
    Game().Tap("Actions/Edit");
    ClansEditWindow& edit = *FindObjectOfType<ClansEditWindow>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return edit.IsShowing() && Game().Find("ClansEditWindow/Form/Name"); }, 10));
    Game().Seconds(1);
    // The free label shows before anything is typed: it depends on holding an edit and not on the
    // form's contents. The cost label must be gone at the same time, as the two stand for the same
    // thing.
    EXPECT_TRUE(Game().Find("ClansEditWindow/Save/Free")) << "the change is shown free";
    EXPECT_FALSE(Game().Find("ClansEditWindow/Save/Cost"));
    Game().Screenshot("/tmp/clans_edit_free_name.png");
    Game().Tap("ClansEditWindow/Form/Name");
    Game().Type(" Two");
    Game().Seconds(0.5);
    Game().Tap("ClansEditWindow/Side/Save");
    Game().Wait("ConfirmPvp");
    Game().Tap("ConfirmPvp");
    std::string stored;
    // Both halves must come true: the server has the new name and the device has used up its edit.
    // Either one alone would mean a name given away or an edit lost.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            Game().Server().WithWorld([&](backend::World& world) {
                if (const auto clan = world.clans.Find(clanId)) stored = clan->name;
            });
            return stored == "Night Owls Two" && edits()->LongAmount() == 0;
        },
        10))
        << stored << " with " << edits()->LongAmount() << " name edits";
    // The count must stay at zero after a launch, so the use is in the save and the edit does not
    // return.
    Relaunch();
    EXPECT_EQ(edits()->LongAmount(), 0);
}

// Walks Jonas through the roles in order: up to official, back to member, and then straight to
// owner. Karla is removed in between. After each step the role is read from the server, so a
// window that merely showed the change would not pass.
TEST_F(ClanScreens, AnOwnerPromotesDemotesRemovesAndHandsOverAfterAConfirmation) {
    Boot(SquadsOpen);
    const std::string jonas = Run(R"([{"addPlayer": {"name": "Jonas", "scores": {"arena": 900}}}])");
    const std::string karla = Run(R"([{"addPlayer": {"name": "Karla", "scores": {"arena": 300}}}])");
    auto created = std::make_shared<bool>(false);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    const std::string clanId = Clans().ClanPlayer().Clan().id;
    // The squad lets members in at once, so an application sent in the name of either player makes
    // him a member without an approval. The window then has three rows.
    for (const std::string& user : {jonas, karla})
        Game().Server().ActAs(user, "metagame.clanHandler.applyForMembership", JsonValue::Object({{"clanId", clanId}}));
    // Marks the profile's tutorial as seen, so that it does not stand between the test and the
    // action buttons of the profiles opened below.
    profilehub::PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(true);
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().ShownMembers().size() == 3; }, 10));
    Game().Screenshot("/tmp/clans_members.png");
    // Jonas has the most points and comes first.
    EXPECT_EQ(Details().ShownMembers().front()->Data().name, "Jonas");
    // Members are found by public id; the index is that of the shown list, and an id that is not
    // in the squad gives -1.
    EXPECT_EQ(Details().FindMemberIndex(Details().ShownMembers().front()->Data().publicId), 0);
    EXPECT_EQ(Details().FindMemberIndex("nobody"), -1);

    // Searches the squad's members by name. A player who is not among them leaves the result at
    // None, which is how the removal is recognised further down.
    auto roleOf = [&](const char* name) {
        backend::ClanRole role = backend::ClanRole::None;
        Game().Server().WithWorld([&](backend::World& world) {
            for (const auto& member : world.clans.Members(clanId))
                if (member.name == name) role = member.role;
        });
        return role;
    };
    // Opens the member's profile from his row, taps the action named and answers the question that
    // follows with yes. The loop stops at the row it has used, and the rows are read afresh on
    // each call because a removal shortens the list.
    auto act = [&](const char* name, const char* action) {
        for (const auto& row : Details().ShownMembers()) {
            if (row->Data().name != name) continue;
            Details().OnShowMemberDetails(*row);
            break;
        }
        // The member's public profile, with the actions that the two roles allow.
        Game().Wait(std::string("PlayerProfileInfoPopup/Actions/") + action);
        Game().Seconds(1);
        Game().Screenshot(std::string("/tmp/clans_member_") + action + ".png");
        Game().Tap(std::string("PlayerProfileInfoPopup/Actions/") + action);
        Confirm();
        Game().Seconds(1);
        EXPECT_FALSE(Game().Find("PlayerProfileInfoPopup/Actions")) << "the profile closes once the squad acted";
    };
    act("Jonas", "Promote");
    EXPECT_EQ(roleOf("Jonas"), backend::ClanRole::Official);
    act("Jonas", "Demote");
    EXPECT_EQ(roleOf("Jonas"), backend::ClanRole::Member);
    act("Karla", "Kick");
    EXPECT_EQ(roleOf("Karla"), backend::ClanRole::None);
    // The next action picks its row from this list, so the list must have caught up with the
    // removal first.
    ASSERT_TRUE(Game().RunUntil([] { return Details().ShownMembers().size() == 2; }, 10));
    act("Jonas", "Transfer");
    EXPECT_EQ(roleOf("Jonas"), backend::ClanRole::Owner);
    // Handing over makes the former owner an official, not a plain member.
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Official);
}

/// Promoting an official makes him the owner: the view tells of his new role, and its record of the squad has one
/// owner, him, with the player an official. An invitation goes out through the view; the answer to one is not sent.
TEST_F(ClanScreens, PromotingAnOfficialHandsTheSquadOverAndAnInvitationGoesOut) {
    Boot(SquadsOpen);
    const std::string jonas = Run(R"([{"addPlayer": {"name": "Jonas", "scores": {"arena": 900}}}])");
    const std::string karla = Run(R"([{"addPlayer": {"name": "Karla"}}])");
    auto created = std::make_shared<bool>(false);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    const std::string clanId = Clans().ClanPlayer().Clan().id;
    const std::string self = Clans().ClanPlayer().publicId;
    Game().Server().ActAs(jonas, "metagame.clanHandler.applyForMembership", JsonValue::Object({{"clanId", clanId}}));
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().ShownMembers().size() == 2; }, 10));
    std::string jonasId;
    std::string karlaId;
    // The view names members by public id while Run returned the private ones, so the public ids
    // are fetched from the server's records.
    Game().Server().WithWorld([&](backend::World& world) {
        jonasId = world.players.at(jonas).info.publicId;
        karlaId = world.players.at(karla).info.publicId;
    });
    const Ref<ClansView> view = ClansView::Find();
    ASSERT_TRUE(view);
    std::vector<std::pair<std::string, ClanRoles>> changes;
    // Stands as the listener of the subscription, so the test has an object of its own to
    // subscribe with.
    Tracked listener;
    view->OnClanMemberRoleChanged.Subscribe(&listener, [&](const std::string&, const std::string& member,
                                                           ClanRoles role) { changes.emplace_back(member, role); });

    // Two promotions in a row. The view is given the present role and works out the next from it:
    // from member Jonas becomes an official, from official he becomes the owner. Each round waits
    // for its answer before the variable that the callback writes to goes out of scope.
    for (const ClanRoles current : {ClanRoles::Member, ClanRoles::Official}) {
        std::optional<bool> promoted;
        view->PromoteUser("Jonas", jonasId, current, [&](bool success) { promoted = success; }, {});
        Confirm();
        ASSERT_TRUE(Game().RunUntil([&] { return promoted.has_value(); }, 10));
        EXPECT_TRUE(*promoted);
    }
    // Looks for the change anywhere in the list, since the handover tells of two members and their
    // order does not matter.
    const auto has = [&](const std::string& member, ClanRoles role) {
        return std::ranges::find(changes, std::pair{member, role}) != changes.end();
    };
    EXPECT_TRUE(has(jonasId, ClanRoles::Official));
    EXPECT_TRUE(has(jonasId, ClanRoles::Owner)) << "the promotion names the owner's role";
    EXPECT_TRUE(has(self, ClanRoles::Official)) << "and the player steps down";
    // This is the view's own record of the squad, changed along with the promotion. It is compared
    // apart from the server's, which the line after these checks asks for.
    const auto record = view->FindClanInfoFullWithId(clanId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Owner.publicId, jonasId);
    ASSERT_TRUE(record->GetMember(self));
    EXPECT_EQ(record->GetMember(self)->role, ClanRoles::Official);
    EXPECT_EQ(StandingOf(clanId, jonas)->role, backend::ClanRole::Owner);

    // An official invites Karla.
    std::optional<ClanActionMessages> invited;
    view->InvitePlayerToClan(karlaId, [&](ClanActionMessages message) { invited = message; });
    ASSERT_TRUE(Game().RunUntil([&] { return invited.has_value(); }, 10));
    EXPECT_EQ(*invited, ClanActionMessages::Success);
    // The standing is tested for a value before its status is read, as there is none unless the
    // invitation arrived.
    ASSERT_TRUE(StandingOf(clanId, karla));
    EXPECT_EQ(StandingOf(clanId, karla)->status, backend::MembershipStatus::Invited);

    // Another squad invites the player: the clans client sends no answer to an invitation, so the view reports a
    // failure either way and the invitation stands.
    const std::string dario = Run(R"([{"addPlayer": {"name": "Dario"}}])");
    const std::string gate = Run(R"([{"addClan": {"name": "Closed Gate", "owner": "Dario"}}])");
    Game().Server().ActAs(dario, "metagame.clanHandler.inviteForMembership",
                          JsonValue::Object({{"clanId", gate}, {"inviteePublicId", self}}));
    // Accepting and declining are both tried on the same invitation. That works because neither
    // reaches the server, and the standing checked after the loop shows the invitation still
    // there.
    for (const ClanMemberShipActions action : {ClanMemberShipActions::Approve, ClanMemberShipActions::Deny}) {
        std::optional<bool> answered;
        view->ResolveInvitation("Closed Gate", gate, action, [&](bool success) { answered = success; });
        ASSERT_TRUE(Game().RunUntil([&] { return answered.has_value(); }, 10));
        EXPECT_FALSE(*answered) << EnumName(action);
        EXPECT_FALSE(view->IsRequestInCourse()) << "the request has ended";
    }
    EXPECT_TRUE(StandingOf(gate, UserId()));
    EXPECT_FALSE(view->FindClanInfoFullWithId(gate)) << "nothing was added for a failed answer";
}

/// The squad screens, their messages and the chat are written in every language that the game ships besides English:
/// no text falls back to English, and each keeps the English text's placeholders, so no name or number goes missing.
TEST_F(ClanScreens, TheSquadsAndTheChatSpeakFrenchArabicAndChinese) {
    using localization::Localization;
    Boot(SquadsOpen);
    std::vector<std::pair<std::string, std::string>> english;
    // The files supply the keys alone. The texts are read through Localization while English is
    // still the language, so they are what the game itself would show.
    const FolderSource texts(Engine::Current().ContentFolder() / "texts" / "en");
    for (const char* file : {"clans.json", "chat.json", "liveevents.json"}) {
        // A file that cannot be read counts as an empty object and adds no keys; the check for
        // more than 200 texts below keeps such a loss from passing unnoticed.
        for (const JsonMember& member : JsonValue::Parse(texts.Read(file).value_or("{}")).Members())
            english.emplace_back(member.key, Localization::Get(member.key));
    }
    ASSERT_GT(english.size(), 200U);
    // Collects each part from an opening brace to its closing one: "{0} of {1}" gives "{0}" and
    // "{1}". A translation may put them in another order, which a multiset ignores, but one that
    // is missing or doubled makes the sets differ.
    auto placeholders = [](const std::string& text) {
        std::multiset<std::string> found;
        for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
            found.insert(text.substr(at, text.find('}', at) - at + 1));
        return found;
    };
    // The same word in both languages.
    const std::set<std::string> sameInFrench = {
        "ClanDescription", "ChatCloseWarning",       "ReportReasonSpam",         "LiveEventGo",
        "LiveEventPoints", "LiveEventContributions", "LiveEventMilestonePoints", "LiveEventIndividualEvent",
        "MissionsButton",  "LiveEventBoostToArsenal"};

    const std::string jonas = Run(R"([{"addPlayer": {"name": "Jonas", "scores": {"arena": 900}}}])");
    profilehub::PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(true);
    auto created = std::make_shared<bool>(false);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    Game().Server().ActAs(jonas, "metagame.clanHandler.applyForMembership",
                          JsonValue::Object({{"clanId", Clans().ClanPlayer().Clan().id}}));

    // One row for each language, with the texts that are compared word by word. A null means that
    // no wording is laid down for that language, and just the general checks apply.
    const struct {
        std::string_view language;
        const char* mySquad;
        const char* confirmation;
        const char* id;
    } languages[] = {
        {Localization::French, "MON ESCOUADE", "Promouvoir Jonas (rôle : Officier) ?", "fr"},
        {Localization::Arabic, nullptr, nullptr, "ar"},
        {Localization::ChineseSimplified, "我的小队", "将Jonas晋升为军官？", "zh"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(std::string(language.language));
        Localization::SetLanguage(language.language);
        Game().Seconds(0.2F);
        for (const auto& [key, text] : english) {
            const std::string translated = Localization::Get(key);
            // The condition guards the comparison with English alone; the exceptions hold for
            // French and no other language. The placeholders are compared for every key, including
            // those whose word is the same.
            if (language.language != Localization::French || !sameInFrench.contains(key))
                EXPECT_NE(translated, text) << key;
            EXPECT_EQ(placeholders(translated), placeholders(text)) << key << ": " << translated;
        }
        OpenSquads();
        ASSERT_TRUE(Game().RunUntil([] { return Details().ShownMembers().size() == 2; }, 10));
        if (language.mySquad) EXPECT_TRUE(Game().ShowsText(language.mySquad));
        Game().Screenshot(std::string("/tmp/clans_members_") + language.id + ".png");
        // The confirmation names the player and the role in the language's own sentence.
        for (const auto& row : Details().ShownMembers())
            if (row->Data().name == "Jonas") Details().OnShowMemberDetails(*row);
        Game().Wait("PlayerProfileInfoPopup/Actions/Promote");
        Game().Seconds(1);
        Game().Tap("PlayerProfileInfoPopup/Actions/Promote");
        // The question is read and then answered with the left button, which declines it. Jonas
        // thus stays a plain member and the next language finds the same promotion to ask about.
        Game().Wait("ClansPopupManager/Buttons/Left");
        Game().Screenshot(std::string("/tmp/clans_promote_") + language.id + ".png");
        // Built from the same keys as the message, this proves that the popup uses the right
        // sentence and role. It cannot tell whether the sentence reads well, which is why French
        // and Chinese are compared with written-out text as well.
        const std::string expected =
            Localization::Format("ClanRoleChangeConfirmation", Localization::Get("ClanPromote"), "Jonas",
                                 Localization::Get("ClanRolesOfficial"));
        EXPECT_EQ(Messages().MessageText(), expected);
        EXPECT_TRUE(Contains(expected, "Jonas")) << expected;
        if (language.confirmation) EXPECT_EQ(expected, language.confirmation);
        Game().Tap("ClansPopupManager/Buttons/Left");
        Game().Seconds(0.5);
        Game().Tap("PlayerProfileInfoPopup/Frame/Header/Close");
        Game().Seconds(0.5);
        // The screen is closed so that the next round opens it from the start, with its texts
        // written in the next language.
        FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
        Game().Seconds(0.5);
    }
    // The language is a static setting and would otherwise stay Chinese after this test.
    Localization::SetLanguage(Localization::English);
}

/// Each member's row shows the insignia of the member's rank, the PvP points and the tournament's points; the
/// tournament's points and their icon, in the head too, show only while the tournament is on.
TEST_F(ClanScreens, TheMembersShowTheirRankAndTheirPointsAndTheTournamentsOnlyWhileItIsOn) {
    Boot(SquadsOpen);
    const std::string jonas =
        Run(R"([{"addPlayer": {"name": "Jonas", "scores": {"arena": 900, "tournament": 1250}, "currentPatent": 7}}])");
    auto created = std::make_shared<bool>(false);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                           *created = message == ClanActionMessages::Success;
                       });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    Game().Server().ActAs(jonas, "metagame.clanHandler.applyForMembership",
                          JsonValue::Object({{"clanId", Clans().ClanPlayer().Clan().id}}));
    // The tournament starts out enabled, so the round with it on needs no preparation. The other
    // round switches it off on the server and relaunches, since the running game already holds the
    // old configuration.
    for (const bool tournament : {true, false}) {
        SCOPED_TRACE(tournament ? "tournament on" : "tournament off");
        if (!tournament) {
            Game().Server().WithWorld([](backend::World& world) {
                // Takes a copy of the tournament's settings, changes the one flag and stores the
                // whole again, so its other settings stay as they are.
                JsonValue config = world.backendConfig["tournamentConfig"];
                config.Set("enabled", false);
                world.backendConfig.Set("tournamentConfig", config);
            });
            Relaunch();
        }
        OpenSquads();
        ASSERT_TRUE(Game().RunUntil([] { return Details().ShownMembers().size() == 2; }, 10));
        Game().Seconds(0.5);
        Game().Screenshot(tournament ? "/tmp/clans_members_tournament.png" : "/tmp/clans_members_no_tournament.png");
        // Jonas leads the list with his 900 points and the player, who has none, comes last; the
        // end of the loop relies on this to find the player's own row.
        const Ref<ClanMemberItem> row = Details().ShownMembers().front();
        ASSERT_EQ(row->Data().name, "Jonas");
        const Transform& item = row->GetTransform();
        EXPECT_EQ(item.Find("Points")->GetComponent<Label>()->Text(), "900");
        // The points are written into the label in both rounds. What depends on the tournament is
        // whether the label and its icon are switched on, which the loop below checks for each
        // row.
        EXPECT_EQ(item.Find("ZivazAru")->GetComponent<Label>()->Text(), "1,250");
        const Ref<Image> patent = item.Find("Patent")->GetComponent<Image>();
        EXPECT_TRUE(patent->GetSprite());
        // Rank 7 in the server's data has to come out as this insignia.
        EXPECT_EQ(patent->GetSprite(), menus::PatentUtil::GetPatentSprite(pvp::Patent::SilverWolf));
        EXPECT_EQ(row->Data().patent, 7);
        for (const auto& shown : Details().ShownMembers()) {
            EXPECT_EQ(shown->GetTransform().Find("ZivazAru")->GetSceneObject().ActiveSelf(), tournament);
            EXPECT_EQ(shown->GetTransform().Find("ZivazAruIcon")->GetSceneObject().ActiveSelf(), tournament);
            EXPECT_FALSE(shown->GetTransform().Find("Online")->GetSceneObject().ActiveSelf())
                << "nothing tells who is online";
        }
        for (const char* head : {"Body/Head/Texts/Line/ZivazAru", "Body/Head/Texts/Line/ZivazAruIcon"})
            EXPECT_EQ(Details().GetTransform().Find(head)->GetSceneObject().ActiveSelf(), tournament) << head;
        // The player's own row draws his name in amber; another's name is grey and shown as typed.
        const Ref<Label> other = row->GetTransform().Find("Name")->GetComponent<Label>();
        EXPECT_EQ(other->Text(), "Jonas");
        EXPECT_EQ(other->GetColor(), Color(0.58431375f, 0.58431375f, 0.58431375f, 1.0f));
        const Ref<ClanMemberItem> own = Details().ShownMembers().back();
        EXPECT_TRUE(own->IsHighlighted());
        const Ref<Label> mine = own->GetTransform().Find("Name")->GetComponent<Label>();
        // The amber comes from a colour tag around the name, while the label itself is white and
        // so leaves the tag's colour as it is. A name drawn through the label's grey would show a
        // darker amber.
        EXPECT_EQ(mine->Text(), "[ffb517ff]" + own->Data().Name() + "[-]");
        EXPECT_EQ(mine->GetColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
        FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
        Game().Seconds(0.5);
    }
}

/// A squad window that cannot show what it holds says why over itself, until the window closes or a request succeeds:
/// the squads still locked, with the city that opens them, or a request that failed.
TEST_F(ClanScreens, WhileSquadsAreLockedTheSearchSaysWhichCityOpensThem) {
    // The mission count is the same as in the other tests; the lower region is what keeps squads
    // closed.
    Boot(Progress{.region = 0, .primaryMissions = 5});
    ASSERT_FALSE(Clans().ClansEnabled());
    OpenSquads();
    // The second region is the one that opens squads. Its title is read from the game's data, so
    // the test does not depend on the city's name.
    const std::string second = app::App::User().Regions()[1].Title();
    Game().WaitForText("Squads open once you reach " + second + ".", 10);
    const Ref<ui::UIWindowMessage> message = ClansView::Find()->WindowMessage();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->IsShowing());
    // Being a child of the search window puts the message over that window. In the test of a squad
    // that cannot be read the same kind of message lies in the details window instead.
    EXPECT_TRUE(message->GetTransform().IsChildOf(FindObjectOfType<ClanSearchWindow>(true)->GetTransform()));
    Game().Screenshot("/tmp/clans_locked.png");
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    Game().Seconds(0.5);
    EXPECT_FALSE(message->IsShowing());
}

/// An answer to his application that the game reads while no clan screen is there to tell it (at a launch, whose first
/// connection may read the player's record before the menus are up, or during a level) is told once the menus come,
/// and once only.
TEST_F(ClanScreens, AnApplicationAnsweredWhileTheMenusWereAwayIsToldWhenTheyCome) {
    Boot(SquadsOpen);
    // The wrapper makes a failed ASSERT inside the helper end this test too; without it the test
    // would go on with empty ids.
    ASSERT_NO_FATAL_FAILURE(ApplyToClosedGate());
    const std::string& dario = _closedGateOwner;
    const std::string& clanId = _closedGate;
    ApproveApplication(dario, clanId);

    // The menus are away while the service reads the answer.
    Destroy(ClansView::Find()->GetSceneObject());
    Game().Frames(2);
    ASSERT_FALSE(ClansView::Find());
    auto synced = std::make_shared<bool>(false);
    Clans().Sync([synced](bool) { *synced = true; });
    ASSERT_TRUE(Game().RunUntil([&] { return *synced && Clans().ClanPlayer().HasMembershipInClan(); }, 10));

    // Opening the menus brings a new view, which asks the service for what was left untold.
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("ClansPopupManager/Body/Approved", 10);
    Game().ExpectText("Closed Gate");
    Game().Screenshot("/tmp/clans_told_after_the_menus.png");
    // Taking the news also empties the store, so an empty answer means that the view had already
    // taken it.
    EXPECT_TRUE(Clans().TakeUntoldNews().empty());
    Confirm();
    // Told while the menus listen, nothing is kept to be told again.
    Game().Server().ActAs(dario, "metagame.clanHandler.changeMemberRole",
                          JsonValue::Object({{"clanId", clanId},
                                             {"memberPublicId", app::App::MetagamePlayerHolder().Player().publicId},
                                             {"action", "promote"}}));
    Clans().Sync({});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Official; }, 10));
    Game().Wait("ClansPopupManager/Body/RoleChange", 10);
    EXPECT_TRUE(Clans().TakeUntoldNews().empty());
}

/// A member whom the squad removes is told which squad he is no longer in, though the service has already taken him
/// out of it when it says so.
TEST_F(ClanScreens, ARemovedMemberIsToldTheSquadsName) {
    Boot(SquadsOpen);
    const std::string greta = Run(R"([{"addPlayer": {"name": "Greta"}}])");
    const std::string clanId = Run(R"([{"addClan": {"name": "Iron Wolves", "owner": "Greta", "autoJoin": true}}])");
    // The application goes to the server in the player's own name and the squad takes him at once.
    // The game knows nothing of it until the sync that follows.
    Game().Server().ActAs(UserId(), "metagame.clanHandler.applyForMembership", JsonValue::Object({{"clanId", clanId}}));
    auto synced = std::make_shared<bool>(false);
    Clans().Sync([synced](bool) { *synced = true; });
    ASSERT_TRUE(Game().RunUntil([&] { return *synced && Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(1);
    // The removal is made on the server before the game is told, because the service checks the
    // news with the server. The message must still name the squad, although the player's record is
    // empty by then.
    Game().Server().ActAs(
        greta, "metagame.clanHandler.deleteMembership",
        JsonValue::Object(
            {{"clanId", clanId}, {"memberToRemovePublicId", app::App::MetagamePlayerHolder().Player().publicId}}));
    // The squad's room says so, and the server confirms it.
    Clans().OnLocalPlayerKickedFromClan();
    Game().WaitForText("You are no longer a member of Iron Wolves.", 10);
    EXPECT_FALSE(Clans().ClanPlayer().HasMembershipInClan());
    Game().Screenshot("/tmp/clans_removed.png");
}

/// An application that the squad accepted while the player was away is told at his next launch, though the record
/// that the game server hands over at the log-in already names the squad.
TEST_F(ClanScreens, AnApplicationAcceptedWhileThePlayerWasAwayIsToldAtTheNextLaunch) {
    Boot(SquadsOpen);
    ASSERT_NO_FATAL_FAILURE(ApplyToClosedGate());
    const std::string& dario = _closedGateOwner;
    const std::string& clanId = _closedGate;
    // The pending application has to be in the save. At the next launch it is the only trace of
    // the player having applied, and comparing it with the record from the server is what makes
    // the approval news. The approval must therefore come after the save.
    app::App::SaveGame();
    Game().Seconds(1);
    ApproveApplication(dario, clanId);
    Relaunch();
    Game().Wait("ClansPopupManager/Body/Approved", 20);
    Game().ExpectText("Closed Gate");
    EXPECT_EQ(Clans().ClanPlayer().Clan().id, clanId);
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Member);
    // Once told, the application must be gone from the player's record, or the next launch would
    // take it for news again.
    EXPECT_FALSE(Clans().ClanPlayer().HasPendingApplication(clanId));
}

TEST_F(ClanScreens, AMemberWhoseSquadCannotBeReadIsToldSoOverMySquadUntilItIsReadAgain) {
    Boot(SquadsOpen);
    Run(R"([{"addPlayer": {"name": "Greta"}}])");
    const std::string clanId = Run(R"([{"addClan": {"name": "Iron Wolves", "owner": "Greta", "autoJoin": true}}])");
    Game().Server().ActAs(UserId(), "metagame.clanHandler.applyForMembership", JsonValue::Object({{"clanId", clanId}}));
    auto synced = std::make_shared<bool>(false);
    Clans().Sync([synced](bool) { *synced = true; });
    ASSERT_TRUE(Game().RunUntil([&] { return *synced && Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    // Refuses the reading of squads and nothing else. The player's membership is already known by
    // then, so the game is left with a member whose squad it cannot show.
    Game().Server().Script("metagame.clanHandler.getClanInfo", backend::Reply::Refuse("KVX-500"));
    OpenSquads();
    Game().WaitForText("Something went wrong. Please try again.", 10);
    const Ref<ui::UIWindowMessage> failed = ClansView::Find()->WindowMessage();
    ASSERT_TRUE(failed && failed->IsShowing());
    EXPECT_TRUE(failed->GetTransform().IsChildOf(Details().GetTransform()));
    EXPECT_FALSE(Details().IsSetup());
    Game().Screenshot("/tmp/clans_failed.png");
    // The script would refuse the refresh as well, so it is taken away first. The message then has
    // to go by itself once the squad has been read.
    Game().Server().ClearScripts();
    Details().RefreshWithPlayerClan();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup(); }, 10));
    EXPECT_FALSE(failed->IsShowing());
    EXPECT_TRUE(Game().ShowsText("Iron Wolves"));
}

/// The squad requests wait behind the menus' loading popup, or behind the newer one once the game server switches it
/// on; closing it while the request is out steps back from the screen.
TEST_F(ClanScreens, TheSquadRequestsWaitBehindTheLoadingPopupThatTheServerChose) {
    Boot(SquadsOpen);
    // The menus' own popup is tried first. The newer one is switched on in the server's
    // configuration, which the game takes up at launch, hence the relaunch in the second round.
    for (const bool revamped : {false, true}) {
        SCOPED_TRACE(revamped ? "newer popup" : "menus' popup");
        if (revamped) {
            Game().Server().WithWorld([](backend::World& world) {
                world.backendConfig.Set("popupRevampConfig", JsonValue::Object({{"enableRevampedLoadingPopup", true}}));
            });
            Relaunch();
        }
        // The delay is longer than the waits below, so the search is still under way when the
        // popup is looked for and closed. An answer that came sooner would take the popup away by
        // itself.
        Game().Server().Script("metagame.clanHandler.searchClans", backend::Reply::Delay(30));
        // The screen is presented directly and not through OpenSquads, whose extra second and
        // checks are of no use while the request hangs.
        GotoMenus(menus::MenusScreen::Home);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(menus::MenusScreen::ClanScreen);
        const char* shown = revamped ? "LoadingPopupRevamped" : "LoadingPopup";
        Game().Wait(shown, 10);
        EXPECT_FALSE(Game().Find(revamped ? "LoadingPopup" : "LoadingPopupRevamped"));
        Game().Screenshot(revamped ? "/tmp/clans_loading_revamped.png" : "/tmp/clans_loading_menus.png");
        ASSERT_TRUE(ClansView::Find()->IsRequestInCourse());
        // Closing the popup gives up the wait and leaves the screen.
        Game().Tap(std::string(shown) + "/Close");
        ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() != "ClanScreen"; }, 10));
        Game().Server().ClearScripts();
    }
}

/// Closing the loading popup steps back as the menus' back does, so a hold that the menus keep on their back (a
/// tutorial's, an open list's) keeps the player on the squads' screen too.
TEST_F(ClanScreens, GivingUpASquadRequestStepsBackOnlyWhereTheMenusAllowIt) {
    Boot(SquadsOpen);
    Game().Server().Script("metagame.clanHandler.searchClans", backend::Reply::Delay(30));
    GotoMenus(menus::MenusScreen::Home);
    const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find();
    ASSERT_TRUE(shell);
    // Its address is the key under which the hold is added and later removed; the value does not
    // matter.
    const int hold = 0;
    // This one listener's refusal is enough to stop the step back. It is removed before the test
    // ends, since the key's variable ends with the test.
    shell->CanGoBack.Add(&hold, [] { return false; });
    FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(menus::MenusScreen::ClanScreen);
    Game().Wait("LoadingPopup", 10);
    Game().Tap("LoadingPopup/Close");
    Game().Frames(30);
    EXPECT_EQ(app::App::CurrentScreenName(), "ClanScreen") << "the menus hold their back";
    // Giving up the request and leaving the screen are two things: the hold stops the second
    // without keeping the first alive.
    EXPECT_FALSE(ClansView::Find()->IsRequestInCourse()) << "the request was given up all the same";
    shell->CanGoBack.Remove(&hold);
    Game().Server().ClearScripts();
}

/// The squad tag's dialog explains the tag and copies it.
/// A squad message asked for while the menus' tutorials run their entry waits for it to end; an action that waits for
/// the popups and a second message follow the first once that is closed.
TEST_F(ClanScreens, SquadMessagesWaitForTheMenusTutorialsAndForEachOther) {
    Boot(SquadsOpen);
    menus::SkipMenuTutorials();
    GotoMenus(menus::MenusScreen::Home);
    const Ref<menus::TutorialPopups> tutorials = menus::TutorialPopups::Instance();
    ASSERT_TRUE(tutorials);
    ASSERT_TRUE(tutorials->IsShowingPopup()) << "the entry runs as the menus open";
    ClansPopupManager& messages = *FindObjectOfType<ui::PopupFactory>()->Get<ClansPopupManager>();
    // Three things are asked for in a row while the tutorials still run: a message, an action and
    // another message. They must come in just this order, the action once the first message is
    // closed and the second message after that.
    messages.ShowDefaultMessage("First news");
    bool acted = false;
    messages.ActionAfterTutorialPopups([&] { acted = true; });
    messages.ShowDefaultMessage("Second news");
    // Looked at during each poll of the wait, because an overlap could be over again by the time
    // the wait ends.
    bool overlapped = false;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            if ((messages.IsShowing() || acted) && tutorials->IsShowingPopup()) overlapped = true;
            return messages.IsShowing();
        },
        20));
    EXPECT_FALSE(overlapped) << "a squad message covered the menus' tutorials";
    EXPECT_FALSE(acted) << "the action waits for the message before it";
    EXPECT_EQ(messages.MessageText(), "First news");
    Confirm();
    ASSERT_TRUE(Game().RunUntil([&] { return messages.IsShowing(); }, 5));
    EXPECT_TRUE(acted);
    EXPECT_EQ(messages.MessageText(), "Second news");
    Confirm();
    EXPECT_FALSE(messages.IsShowing());
}

/// Each squad message wires its own answers: an approval of a squad that takes applications closes on "Ok" and leads
/// on only through its other button, one that takes members at once has "Ok" alone, which leads on; a question shows
/// at once over a message that waits; and a role change closes with the button of its own container.
TEST_F(ClanScreens, EachSquadMessageWiresItsOwnAnswers) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<menus::TutorialPopups> tutorials = menus::TutorialPopups::Instance();
    // The messages wait for the tutorials, so these have to be over first. A menu without
    // tutorials has a null instance and counts as finished.
    ASSERT_TRUE(Game().RunUntil([&] { return !tutorials || !tutorials->IsShowingPopup(); }, 30));
    ClansPopupManager& messages = *FindObjectOfType<ui::PopupFactory>()->Get<ClansPopupManager>();
    const auto closed = [&] { return Game().RunUntil([&] { return !messages.IsShowing(); }, 5); };

    int welcomed = 0;
    // The third argument says whether the squad takes members at once. It is false for the first
    // two approvals, which therefore have two buttons, and true for the third, which has one. The
    // counter tells which of the buttons leads on.
    messages.ShowMembershipRequestApproved("Closed Gate", ClanEmblem::Emblem7, false, [&] { ++welcomed; });
    Game().ExpectShown("ClansPopupManager/Body/Approved/Buttons/Left");
    EXPECT_EQ(messages.MessageText(), "Closed Gate");
    EXPECT_TRUE(Game().ShowsText(localization::Localization::Get("ClanGoCheck")));
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/clans_approved_by_application.png");
    Game().Tap("ClansPopupManager/Body/Approved/Buttons/Left");
    ASSERT_TRUE(closed());
    EXPECT_EQ(welcomed, 0) << "\"Ok\" only closes the approval";
    messages.ShowMembershipRequestApproved("Closed Gate", ClanEmblem::Emblem7, false, [&] { ++welcomed; });
    Game().ExpectShown("ClansPopupManager/Body/Approved/Buttons/Right");
    Game().Tap("ClansPopupManager/Body/Approved/Buttons/Right");
    ASSERT_TRUE(closed());
    EXPECT_EQ(welcomed, 1);

    messages.ShowMembershipRequestApproved("Iron Wolves", ClanEmblem::Emblem3, true, [&] { ++welcomed; });
    Game().ExpectShown("ClansPopupManager/Body/Approved/Buttons/Right");
    Game().ExpectGone("ClansPopupManager/Body/Approved/Buttons/Left", 0);
    EXPECT_FALSE(Game().ShowsText(localization::Localization::Get("ClanGoCheck")));
    Game().Tap("ClansPopupManager/Body/Approved/Buttons/Right");
    ASSERT_TRUE(closed());
    EXPECT_EQ(welcomed, 2) << "an open squad's \"Ok\" leads on";

    // A question while a message is up takes the popup at once; the message that waited shows after it.
    messages.ShowDefaultMessage("First news");
    ASSERT_TRUE(Game().RunUntil([&] { return messages.IsShowing(); }, 5));
    messages.ShowDefaultMessage("Second news");
    bool answered = false;
    // Shown in the same call, so the text is read on the next line without a wait. The first
    // message gives way to it and does not return; the one that was still waiting comes up after
    // the question is answered.
    messages.ShowConflictMessageSync("Sure?", [&] { answered = true; }, {});
    EXPECT_EQ(messages.MessageText(), "Sure?");
    Game().ExpectShown("ClansPopupManager/Body/Banner/Buttons/Left");
    Game().Tap("ClansPopupManager/Body/Banner/Buttons/Right");
    EXPECT_TRUE(answered);
    ASSERT_TRUE(Game().RunUntil([&] { return messages.IsShowing(); }, 5));
    EXPECT_EQ(messages.MessageText(), "Second news");
    Game().Tap("ClansPopupManager/Body/Banner/Buttons/Right");
    ASSERT_TRUE(closed());

    // A player's name in a question is his own text, shown as he typed it, as the squads' names are.
    messages.ShowRoleChangeConfirmation("[ff0000]Rex", true, ClanRoles::Member, {}, {});
    EXPECT_TRUE(Contains(messages.MessageText(), EscapeMarkup("[ff0000]Rex"))) << messages.MessageText();
    Game().ExpectShown("ClansPopupManager/Body/Banner/Buttons/Left");
    Game().Tap("ClansPopupManager/Body/Banner/Buttons/Left");
    ASSERT_TRUE(closed());
    messages.ShowOwnerTransferConfirmation("[b]Ada", {}, {});
    EXPECT_TRUE(Contains(messages.MessageText(), EscapeMarkup("[b]Ada"))) << messages.MessageText();
    Game().ExpectShown("ClansPopupManager/Body/Banner/Buttons/Left");
    Game().Tap("ClansPopupManager/Body/Banner/Buttons/Left");
    ASSERT_TRUE(closed());

    messages.ShowRoleChanged(ClanRoles::Official, true);
    Game().ExpectShown("ClansPopupManager/Body/RoleChange/Buttons/Right");
    EXPECT_TRUE(Game().ShowsText(localization::Localization::Get("ClanPromoted")));
    EXPECT_EQ(messages.MessageText(), ClanUtils::GetLocalizedRole(ClanRoles::Official));
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/clans_role_changed.png");
    Game().Tap("ClansPopupManager/Body/RoleChange/Buttons/Right");
    ASSERT_TRUE(closed());
    EXPECT_FALSE(messages.IsShowingPopup());
}

/// A view handed the clans service hears its news only once the application says that its dependencies are
/// configured.
TEST_F(ClanScreens, TheViewHearsTheServiceOnceTheDependenciesAreConfigured) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<menus::TutorialPopups> tutorials = menus::TutorialPopups::Instance();
    ASSERT_TRUE(Game().RunUntil([&] { return !tutorials || !tutorials->IsShowingPopup(); }, 30));
    // The view made by the menus already listens to the service. It is removed so that the one
    // created next is the only candidate to show a message.
    Destroy(ClansView::Find()->GetSceneObject());
    Game().Frames(2);
    const Ref<ClansView> view = ClansView::Ensure();
    view->Inject(Clans());
    ClansPopupManager& messages = *FindObjectOfType<ui::PopupFactory>()->Get<ClansPopupManager>();
    Clans().ShowDefaultMessage("Too early", {});
    Game().Seconds(0.5);
    EXPECT_FALSE(messages.IsShowing());
    // The first pair of brackets gives the event, the second raises it.
    app::App::OnDependenciesConfigured()();
    Clans().ShowDefaultMessage("On time", {});
    // The first text to appear is the second message. The one sent before the dependencies were
    // configured was not heard and does not come up late.
    ASSERT_TRUE(Game().RunUntil([&] { return messages.IsShowing(); }, 5));
    EXPECT_EQ(messages.MessageText(), "On time");
}

/// A blacklisted name is masked for the field; once the name is cleared the check has nothing masked to put back.
TEST_F(ClanScreens, TheFormMasksABlacklistedNameAndForgetsTheMaskOnceTheNameIsCleared) {
    Boot(SquadsOpen);
    ClanForm form;
    // Five letters, so the mask has five stars. IsValid does more than answer: it also brings
    // sanitizedName up to date, so it is called before the mask is read and again after the name
    // is cleared.
    form.clanName = "krook";
    EXPECT_FALSE(form.IsValid());
    EXPECT_EQ(form.sanitizedName, "*****");
    EXPECT_NE(form.GetMissingFields().find(localization::Localization::Get("ClanNameBlacklistWarning")),
              std::string::npos);
    form.clanName.clear();
    EXPECT_FALSE(form.IsValid());
    EXPECT_EQ(form.sanitizedName, "") << "the mask of the earlier name would go back into the empty field";
}

TEST_F(ClanScreens, TheSquadTagsDialogCopiesTheTagOnlyWhenAsked) {
    Boot(SquadsOpen);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Red, "Owls", true, true, {});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    OpenSquads();
    ASSERT_TRUE(Game().RunUntil([] { return Details().IsSetup() && Details().IsShowing(); }, 10));
    const std::string tag = Details().ClanInfo()->ClanIdShort();
    // A known text on the clipboard shows whether the dialog touched it. The cancelled round comes
    // first, as a copy made before it would have replaced that text.
    Device::SetClipboard("before");
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "cancelled");
        Game().Tap("Head/Texts/Line/Tag");
        Game().WaitForText("Other players can find your squad by its tag.", 10);
        EXPECT_TRUE(Game().ShowsText("Squad tag"));
        Game().Tap(copy ? "ConfirmPopup/Buttons/Yes" : "ConfirmPopup/Buttons/No");
        Game().Seconds(0.5);
        EXPECT_EQ(Device::Clipboard(), copy ? tag : "before");
    }
}

/// A weapon tapped on the squad screen opens the arsenal on that weapon, also one of another category than the first.
TEST_F(ClanScreens, ATappedWeaponOpensTheArsenalOnIt) {
    Boot(SquadsOpen);
    OpenSquads();
    const std::vector<Ref<weapons::WeaponData>>& weapons = app::App::User().AllWeapons();
    ASSERT_FALSE(weapons.empty());
    // Looks for the first weapon whose category differs from that of the first weapon, so that an
    // arsenal that merely opened on its first category would fail. If all share one category the
    // last weapon is used.
    const auto other = std::find_if(weapons.begin(), weapons.end(), [&](const Ref<weapons::WeaponData>& weapon) {
        return weapon->WeaponCategory() != weapons.front()->WeaponCategory();
    });
    weapons::WeaponData& target = other != weapons.end() ? **other : *weapons.back();
    Screen()->OnWeaponClick(target);
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "Arsenal"; }, 10));
    Game().Seconds(1);
    const Ref<weapons::Arsenal> arsenal = FindObjectOfType<weapons::Arsenal>();
    ASSERT_TRUE(arsenal);
    EXPECT_EQ(arsenal->SelectedWeapon().Get(), &target);
}

/// The badge picker makes a button for each emblem with a picture, in the emblems' order and each in a holder of the
/// grid, once; picking one reports its name, and the form's badge shows it. A badge given a name without a picture
/// keeps what it shows.
TEST_F(ClanScreens, TheBadgePickerOffersEachEmblemOnceInOrderAndTheFormShowsThePick) {
    Boot(SquadsOpen);
    OpenSquads();
    Game().Tap("Tabs/Create");
    Game().Wait("Side/BadgeButton");
    Game().Tap("Side/BadgeButton");
    Game().Wait("ClanEditBadgePopup/Frame/Body/Badges/Content/Emblem1");
    ClanEditBadgePopup& picker = *FindObjectOfType<ClanEditBadgePopup>(true);
    ASSERT_TRUE(picker.IsInitialized());
    const auto& buttons = picker.BadgeButtons();
    ASSERT_EQ(buttons.size(), 44U);
    const Ref<ClanBadgeHolder> lastHolder = buttons.back()->GetComponentInParent<ClanBadgeHolder>();
    // The emblems' numbers start at 1 and the buttons' indices at 0, so button 0 is Emblem1 and
    // button 43 is Emblem44. Comparing each by its place checks the order, and together with the
    // count of 44 that none is missing or doubled.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const ClanBadgeButton& button = *buttons[index];
        EXPECT_EQ(button.GetSceneObject().Name(), Format("Emblem{0}", index + 1));
        EXPECT_EQ(button.Texture(), *ClanBadgeFactory::GetFromResources(static_cast<ClanEmblem>(index + 1)));
        // Each badge is stretched over its own holder, within the holder's insets.
        const Ref<ClanBadgeHolder> holder = button.GetComponentInParent<ClanBadgeHolder>();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->Child().Get(), &const_cast<ClanBadgeButton&>(button).Widget());
        // The right inset is negative when it points inwards, so left minus right is the sum of
        // both: insets of 5 and -5, for example, make the badge 10 narrower than its holder.
        EXPECT_FLOAT_EQ(button.GetComponent<RectTransform>()->Width(),
                        holder->ThisWidget().Width() - static_cast<float>(holder->left - holder->right));
    }
    Game().Screenshot("/tmp/clans_badge_picker.png");
    Game().Tap("Emblem12");
    Game().Seconds(0.5);
    const ClanBadge& formBadge = *Game().Find("Side/Badge")->GetComponent<ClanBadge>();
    EXPECT_EQ(formBadge.Texture(), *ClanBadgeFactory::GetFromResources(ClanEmblem::Emblem12));

    // Opened again, the picker keeps its buttons.
    Game().Tap("Side/BadgeButton");
    Game().Wait("ClanEditBadgePopup/Frame/Body/Badges/Content/Emblem3");
    // The same count and the same first object show that opening the picker again does not build
    // the buttons a second time.
    EXPECT_EQ(picker.BadgeButtons().size(), 44U);
    EXPECT_EQ(picker.BadgeButtons().front().Get(), buttons.front().Get());
    Game().Tap("Emblem3");
    Game().Seconds(0.5);
    ClanBadge& badge = *Game().Find("Side/Badge")->GetComponent<ClanBadge>();
    // Three names that lead to no picture. The badge was set to Emblem3 just before, and that
    // picture has to stay after each of them.
    for (const char* name : {"None", "", "Emblem99"}) {
        badge.SetBadge(name);
        EXPECT_EQ(badge.Texture(), *ClanBadgeFactory::GetFromResources(ClanEmblem::Emblem3)) << name;
    }

    // A holder lets its badge go: the badge leaves it, keeps its size, and the holder takes another.
    ClanBadgeButton& released = *picker.BadgeButtons().back();
    ASSERT_TRUE(lastHolder);
    ClanBadgeHolder& holder = *lastHolder;
    const float width = released.Widget().Width();
    // The argument false lets the badge go without destroying it, so the same badge can be put
    // back a few lines later.
    holder.RemoveChild(false);
    EXPECT_TRUE(holder.Available());
    EXPECT_NE(released.GetTransform().Parent().Get(), &holder.ThisWidget().GetTransform());
    EXPECT_FLOAT_EQ(released.Widget().Width(), width);
    holder.SetChild(released);
    EXPECT_EQ(holder.Child().Get(), &released.Widget());

    // A destroyed badge holds its place until it is gone; only then does the holder take another.
    ClanBadgeButton& other = *picker.BadgeButtons().front();
    // The argument true destroys the badge, but it exists until the frame is over. Until then the
    // holder counts as taken, and SetChild leaves the other badge where it is. One frame later the
    // holder is free.
    holder.RemoveChild(true);
    EXPECT_FALSE(holder.Available()) << "the badge still exists this frame";
    holder.SetChild(other);
    EXPECT_NE(other.GetTransform().Parent().Get(), &holder.ThisWidget().GetTransform());
    Game().Frames(1);
    EXPECT_TRUE(holder.Available());
}

/// Pulling the list of recommended squads up past its end brings the next page of the server's squads, each page from
/// past the squads already held, until all of them are listed.
TEST_F(ClanScreens, PullingTheRecommendedSquadsUpPagesThroughEverySquadOfTheWorld) {
    Boot(SquadsOpen);
    std::size_t squads = 0;
    // Counts the squads that the world already has, by a search without a name and with a limit
    // far above their number.
    Game().Server().WithWorld([&](backend::World& world) { squads = world.clans.Search("", "", {}, 0, 10000).size(); });
    // Enough open squads for four pages of ten.
    for (int i = static_cast<int>(squads); i < 35; ++i) {
        const std::string owner = Format("Owner {0}", i);
        Run(Format(R"([{{"addPlayer": {{"name": "{0}"}}}}])", owner));
        Run(Format(R"([{{"addClan": {{"name": "Squad {0}", "owner": "{1}", "autoJoin": true}}}}])", i, owner));
    }
    Game().Server().WithWorld([&](backend::World& world) { squads = world.clans.Search("", "", {}, 0, 10000).size(); });
    ASSERT_GE(squads, 35U);

    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    const auto window = [] { return FindObjectOfType<ClanSearchWindow>(true); };
    // Puts the ids of the squads held for the empty search into a set. A squad delivered twice
    // would count once, so a page that repeated earlier squads would fall short of the expected
    // size.
    const auto held = [] {
        std::set<std::string> ids;
        for (const ClanInfo& clan : ClansView::Find()->GetFetchedClansArray("").value_or(std::vector<ClanInfo>{}))
            ids.insert(clan.ClanId);
        return ids;
    };
    EXPECT_EQ(window()->GetComponentsInChildren<UISearchItem>(true).size(), 10U);
    std::size_t before = held().size();
    EXPECT_EQ(before, 10U);
    for (int page = 2; page <= 4; ++page) {
        Game().Drag("ClanSearchWindow/Body/List", {0, 2000});
        Game().Seconds(1.5);
        // With 35 squads the three pulls bring the list to 20, 30 and 35, the last page being cut
        // short by the end of the world's squads. The rows are counted as well, so each squad held
        // has one row.
        const std::set<std::string> ids = held();
        // Each page adds squads not held yet, as many as a page holds while the world has more.
        EXPECT_EQ(ids.size(), std::min<std::size_t>(before + 10, squads)) << "page " << page;
        EXPECT_EQ(window()->GetComponentsInChildren<UISearchItem>(true).size(), ids.size()) << "page " << page;
        before = ids.size();
    }
    Game().Screenshot("/tmp/clans_paged.png");
}

// The search asks the server only for something new: the same name with the same filters asks nothing, a longer name
// starts its own list and pages on from the squads found for it, forty at a time, and a filter switched with an empty
// field reads the recommended squads again although they are held.
TEST_F(ClanScreens, TheSearchAsksTheServerOnlyForANewNameOrFilter) {
    Boot(SquadsOpen);
    for (int i = 0; i < 3; ++i) {
        const std::string owner = Format("Hawk Owner {0}", i);
        Run(Format(R"([{{"addPlayer": {{"name": "{0}"}}}}])", owner));
        Run(Format(R"([{{"addClan": {{"name": "Hawk Nest {0}", "owner": "{1}", "autoJoin": true}}}}])", i, owner));
    }
    OpenSquads();
    Game().Wait("ClanSearchWindow/Body/List");
    // The server keeps the requests it gets, so the test can count them and read what was asked.
    // ForgetRequests clears that record, first of all of the search made by opening the screen.
    const auto searches = [this] { return Game().Server().Requests("clanHandler.searchClans"); };
    const auto search = [this](const std::string& text) {
        Game().Tap("Bar/Field");
        Game().Type(text);
        Game().Tap("Bar/Search");
        Game().Seconds(1);
    };
    Game().Server().ForgetRequests();

    search("hawk");
    std::vector<backend::Request> asked = searches();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].body["name"].AsString(), "hawk");
    // The fallback of -1 tells a missing field from a real 0. For the same reason the flag
    // expected to be false is read with a fallback of true.
    EXPECT_EQ(asked[0].body["from"].AsInt(-1), 0);
    EXPECT_EQ(asked[0].body["limit"].AsInt(), 40);
    EXPECT_FALSE(asked[0].body["useTre"].AsBool(true));
    EXPECT_TRUE(Game().ShowsText("Hawk Nest 2"));

    Game().Tap("Bar/Search");
    Game().Seconds(1);
    EXPECT_EQ(searches().size(), 1U) << "the same name with the same filters again";

    // The field still holds "hawk", so typing the rest with its leading space makes "hawk nest".
    search(" nest");
    asked = searches();
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].body["name"].AsString(), "hawk nest");
    EXPECT_EQ(asked[1].body["from"].AsInt(-1), 0) << "a new name starts its own list";
    Game().Drag("ClanSearchWindow/Body/List", {0, 2000});
    Game().Seconds(1.5);
    asked = searches();
    ASSERT_EQ(asked.size(), 3U);
    EXPECT_EQ(asked[2].body["name"].AsString(), "hawk nest");
    // Three squads carry the name, so the next page starts at 3 and not at the page size of 40.
    EXPECT_EQ(asked[2].body["from"].AsInt(), 3) << "the next page starts past the squads found";
    EXPECT_EQ(asked[2].body["limit"].AsInt(), 40);

    Game().Tap("Bar/Field");
    // One press for each of the nine characters of "hawk nest".
    for (int i = 0; i < 9; ++i) Game().PressKey(Key::Backspace);
    Game().Tap("Bar/Search");
    Game().Seconds(1);
    ASSERT_GT(searches().size(), 3U) << "the recommended squads after a name";
    // The search for the recommended squads is already checked, so the record is cleared and what
    // follows can be put down to the switch alone.
    Game().Server().ForgetRequests();
    Game().Tap("Bar/OpenOnly");
    Game().Seconds(1);
    asked = searches();
    ASSERT_FALSE(asked.empty()) << "a switched filter reads the recommended squads again";
    EXPECT_EQ(asked[0].body["name"].AsString(), "");
    // The filter travels as a text and not as a boolean. The useTre flag, false in the search by
    // name, is true here with the empty one.
    EXPECT_EQ(asked[0].body["autoJoin"].AsString(), "true");
    EXPECT_EQ(asked[0].body["from"].AsInt(-1), 0);
    EXPECT_TRUE(asked[0].body["useTre"].AsBool());
}

}  // namespace
}  // namespace karvex::clans
