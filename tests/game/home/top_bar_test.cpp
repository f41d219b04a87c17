/*
 * Drives the home screen's top bar in a booted game and checks what a player would see: buttons,
 * counters, the balance list and the popups opened from it. Each test boots to the home screen
 * first, then taps the interface, changes the profile, the services or the server's world, lets
 * game time pass and reads labels and visibility back. Many waits are chosen around the bar's
 * animations, so a short wait catches a counter on its way and a longer one its final value. The
 * bar's lock and the profile screen's config override are static state, so the tests that set them
 * also put them back.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/errors.h"
#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/numbers.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/home/topbar/currency_balance.h"
#include "game/home/topbar/energy_view.h"
#include "game/home/topbar/hamburger_menu.h"
#include "game/home/topbar/profile_button.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/menus/options/menu_options.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/records/energy_types.h"
#include "game/metagame/records/player_profile.h"
#include "game/metagame/sync/server_sync.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;

/// A 4:3 screen, on which the battle tokens have no counter of their own and are offered in the balance list.
const drive::DriverOptions Narrow{.width = 1024, .height = 768};

// Shared steps for the tests below, which differ mostly in the screen size they boot with. Paths
// given to Shows are relative to the bar, while Tap and Find take the path as written.
class TopBar : public menus::MenusTest {
protected:
    // The tutorials are skipped before the menus open. The default options give the driver's own
    // screen size; tests of the balance list pass Narrow instead.
    void BootToHome(drive::DriverOptions options = {}) {
        Boot(Veteran, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
    }

    // Dereferences the window at once, so the bar must already have been created; call it only
    // after the boot has reached a menu screen.
    static TopBarView& View() { return *Shell().ViewPresenter().WindowFactory().Get<TopBarView>(); }
    // True only if the object exists and it and its parents are active. A path that matches
    // nothing also gives false, so a misspelt name would satisfy an EXPECT_FALSE; the tests
    // usually check the same path as shown elsewhere.
    bool Shows(const char* name) {
        const Ref<SceneObject> object = Game().Find(std::string("TopBarView/") + name);
        return object && object->ActiveInHierarchy();
    }
};

// Home is the bottom of the screen stack, so there is nothing to go back to there. The Home button
// has to empty the stack down to it, which also brings the menu button back.
TEST_F(TopBar, TheRootScreenHasTheMenuAndTheOthersTheWayBack) {
    BootToHome();
    EXPECT_TRUE(Shows("Left/Hamburger"));
    EXPECT_FALSE(Shows("Left/Back") || Shows("Left/Home"));
    Open(MenusScreen::Missions);
    EXPECT_FALSE(Shows("Left/Hamburger"));
    EXPECT_TRUE(Shows("Left/Back") && Shows("Left/Home"));
    Tap("TopBarView/Left/Home");
    EXPECT_EQ(Stack(), "Home");
    EXPECT_TRUE(Shows("Left/Hamburger"));
}

// The profile opens when the player's first weapon is chosen; a change from one weapon to another leaves the button
// as a screen set it.
TEST_F(TopBar, TheFirstWeaponChosenOpensTheProfileButtonAndLaterChoicesLeaveIt) {
    BootToHome();
    const Ref<Button> profile = Game().Find("TopBarView/Left/Profile")->GetComponent<Button>();
    ASSERT_TRUE(profile);
    profile::Profile& user = App::User();
    // The tests raise the profile's signal themselves with a real weapon, so the selection itself
    // does not change.
    const Ref<weapons::WeaponData> weapon = user.SelectedWeapon();
    ASSERT_TRUE(weapon);
    // Stands for a screen that has locked the button. The first signal passes a weapon as both the
    // old and the new value and must leave it locked; the second passes null as the old value,
    // which means a first choice, and unlocks it.
    View().SetProfileInteractable(false);
    user.SelectedWeaponChanged(weapon, weapon);
    EXPECT_FALSE(profile->Interactable());
    user.SelectedWeaponChanged(nullptr, weapon);
    EXPECT_TRUE(profile->Interactable());
}

// The button opens the profile screen, the Dezive's Nest or, with it switched off, the squads, and a second tap goes
// back to the screen below.
TEST_F(TopBar, TheProfileButtonOpensTheProfileScreenAndClosesIt) {
    BootToHome();
    ASSERT_TRUE(Game().Find("TopBarView/Left/Profile")->GetComponent<Button>()->Interactable());
    // Each round starts and ends on Home, so the second one sees the override of its own config
    // and not a screen left from the first.
    for (const bool nestEnabled : {true, false}) {
        SCOPED_TRACE(nestEnabled);
        profilehub::DezivesNestConfig config;
        config.Enabled = nestEnabled;
        profilehub::DezivesNestConfig::DefaultFactory().Override = config;
        Game().Tap("TopBarView/Left/Profile");
        Settle();
        EXPECT_EQ(App::CurrentScreenName(), nestEnabled ? "DezivesNest" : "ClanScreen");
        Game().Tap("TopBarView/Left/Profile");
        Settle();
        EXPECT_EQ(App::CurrentScreenName(), "Home");
    }
    // The factory is static and outlives this test, so the override is removed for the tests that
    // follow.
    profilehub::DezivesNestConfig::DefaultFactory().Override.reset();
}

// Follows one bar through a long sequence, where each step starts from the balances the last one
// left.
TEST_F(TopBar, CurrenciesAndEnergyFollowEveryChange) {
    BootToHome();
    profile::Profile& user = App::User();
    user.SetSoftCurrency(user.SoftCurrency() + 1234);
    user.SetHardCurrency(7);
    // A counter runs up to its new value over about three seconds, so the final text is read only
    // after 3.5.
    Game().Seconds(3.5);
    Game().ExpectText(core::FormattedString(user.SoftCurrency()));
    // Hard currency is shown multiplied for display.
    Game().ExpectText("70");

    economy::IEnergyStatus& energy =
        App::ServicesProvider().GetEnergyService().GetEnergy(metagame::EnergyTypes::SinglePlayer)->Status();
    energy.Refill();
    Settle();
    const int maximum = energy.MaxEnergy();
    Game().ExpectText(std::to_string(maximum) + "/" + std::to_string(maximum));
    // The change floats beside the amount for a moment: after 0.3 seconds "-1" is visible, and
    // once the bar has settled it is gone and the amount is one lower.
    energy.SubtractEnergy(1);
    Game().Seconds(0.3);
    Game().ExpectText("-1");
    Settle();
    Game().ExpectText(std::to_string(maximum - 1) + "/" + std::to_string(maximum));
    EXPECT_FALSE(Game().ShowsText("-1"));
    // Energy may be added past the maximum. One below it plus maximum + 2 gives 2 * maximum + 1,
    // so with a maximum of 10 the label reads "21/10".
    energy.AddEnergy(maximum + 2);
    Settle();
    Game().ExpectText(std::to_string(2 * maximum + 1) + "/" + std::to_string(maximum));

    // Rewards count up from what the player had, with a burst of coins.
    TopBarView::SetLocked(true);
    // The balance changes while the bar is locked, so that the counter still shows the old amount
    // when the reward animation starts.
    user.SetSoftCurrency(user.SoftCurrency() + 500);
    TopBarView::SetLocked(false);
    // The 500 matches the coins just added, so the animation must end on the profile's own
    // balance.
    View().PlayCurrenciesAnimations(0, 500, 0, nullptr, 0);
    Game().Seconds(0.6);
    // Screenshots are taken only when the environment names a folder for them; the checks do not
    // depend on it.
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/gain.png");
    Game().Seconds(3);
    Game().ExpectText(core::FormattedString(user.SoftCurrency()));

    // The bar goes on following the profile on another screen, and a balance may fall as well as
    // rise.
    Open(MenusScreen::Missions);
    user.SetSoftCurrency(5);
    Game().Seconds(3.5);
    Game().ExpectText("5");
    EXPECT_FALSE(Game().ShowsText(core::FormattedString(1234)));
}

/// Spent to the last unit, the energy shows the time to its next unit instead of the amount, with a white icon; the
/// first unit back brings the amount in the energy's colour again.
TEST_F(TopBar, AnEmptyEnergyShowsTheTimeToItsNextUnitUntilOneComesBack) {
    BootToHome();
    economy::IEnergy& energy =
        *App::ServicesProvider().GetEnergyService().GetEnergy(metagame::EnergyTypes::SinglePlayer);
    economy::IEnergyStatus& status = energy.Status();
    status.Refill();
    Settle();
    // What the label shows, without its colour tags.
    const auto text = [this] {
        std::string shown;
        bool inTag = false;
        // The amount is coloured by tags inside the text, so a plain comparison would depend on
        // the colour. A text such as "<color=#FF0000>3</color>/5" comes out as "3/5".
        for (const char c : Game().Find("TopBarView/Right/Energy/Value")->GetComponent<Label>()->Text()) {
            if (c == '<' || c == '>') {
                // An opening bracket starts a tag and a closing one ends it; neither bracket is
                // copied.
                inTag = c == '<';
            } else if (!inTag) {
                shown += c;
            }
        }
        return shown;
    };
    const auto icon = [this] { return Game().Find("TopBarView/Right/Energy/Icon")->GetComponent<Image>()->GetColor(); };
    const int maximum = status.MaxEnergy();
    // Makes sure the helper reads the full amount before the test relies on it to tell an amount
    // from a time.
    ASSERT_EQ(text(), std::to_string(maximum) + "/" + std::to_string(maximum));

    status.SubtractEnergy(maximum);
    Game().Seconds(1.5);
    // No unit may have come back during the wait, or the label would rightly show an amount.
    ASSERT_EQ(status.Energy(), 0);
    // An amount has a slash and a time has none; the time is recognised by its unit letters, m or
    // s, since its digits depend on the clock.
    EXPECT_EQ(text().find('/'), std::string::npos) << text();
    EXPECT_NE(text().find_first_of("ms"), std::string::npos) << "the time to the next unit: " << text();
    EXPECT_EQ(icon(), Color::White);

    status.AddEnergy(1);
    Settle();
    EXPECT_EQ(text(), "1/" + std::to_string(maximum));
    // The expected colour comes from the energy's own config, so a change of palette does not
    // break the test.
    EXPECT_EQ(icon(), energy.Config().Color());
}

TEST_F(TopBar, ALargeEnergyAmountIsGroupedAsEveryAmountIs) {
    BootToHome();
    economy::IEnergyStatus& energy =
        App::ServicesProvider().GetEnergyService().GetEnergy(metagame::EnergyTypes::SinglePlayer)->Status();
    energy.Refill();
    // Adds the difference, so the total is 1234 whatever the maximum is: from a full 10 it adds
    // 1224. The total goes past the maximum, which is the only way to reach four digits here.
    energy.AddEnergy(1234 - energy.Energy());
    Settle();
    ASSERT_EQ(energy.Energy(), 1234);
    // Only the amount is expected with a separator; the maximum is written plainly, which holds
    // while it is below 1000.
    Game().ExpectText("1,234/" + std::to_string(energy.MaxEnergy()));
    EXPECT_FALSE(Game().ShowsText("1234/" + std::to_string(energy.MaxEnergy())));
}

// Two forms of the name exist: the profile keeps the written one, and only the label draws the
// shaped one.
TEST_F(TopBar, APlayersArabicNameIsDrawnInDisplayOrderAndKeptAsWritten) {
    BootToHome();
    // As the player typed it, in reading order; the label draws it shaped, as the language files' Arabic is.
    const std::string written = "\u062d\u0645\u0632\u0629 99";
    const std::string shown = localization::ShapeArabic(written);
    // If shaping changed nothing, the later checks could not tell the two forms apart.
    ASSERT_NE(shown, written);
    std::optional<profilehub::NamePolicyResult> result;
    // The answer comes through a callback while the game runs, so the result stays empty until
    // then and frames are run for it, up to the limit of 30.
    App::MetagamePlayerHolder().ChangeName(written, [&](profilehub::NamePolicyResult answer) { result = answer; });
    ASSERT_TRUE(Game().RunUntil([&] { return result.has_value(); }, 30));
    ASSERT_EQ(*result, profilehub::NamePolicyResult::Success);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText(shown); }, 30));
    EXPECT_FALSE(Game().ShowsText(written));
    // Shaping must not leak into the stored name, or it would be shaped a second time on the next
    // display.
    EXPECT_EQ(App::User().PlayerName(), written);
}

TEST_F(TopBar, APlayersNameShowsTheToolkitsColourTagsAsColour) {
    BootToHome();
    // The first tag sets red for what follows and "[-]" ends it, so only "Red" is coloured.
    const std::string written = "[FF0000]Red[-] Fox";
    std::optional<profilehub::NamePolicyResult> result;
    App::MetagamePlayerHolder().ChangeName(written, [&](profilehub::NamePolicyResult answer) { result = answer; });
    ASSERT_TRUE(Game().RunUntil([&] { return result.has_value(); }, 30));
    ASSERT_EQ(*result, profilehub::NamePolicyResult::Success);
    const Ref<Label> name = Game().Find("TopBarView/Left/Profile/Texts/Name")->GetComponent<Label>();
    // The label's text keeps the tags as written; they are interpreted when the characters are
    // laid out, which is why the test goes on to the character boxes.
    ASSERT_TRUE(Game().RunUntil([&] { return name->Text() == written; }, 30));
    // One more frame runs after the text has changed, before the boxes are read.
    Game().Frames(1);
    // The tags colour the word and are not drawn themselves; the label's style sets the name in capitals.
    std::u32string drawn;
    for (const Label::CharacterBox& box : name->CharacterBoxes()) {
        // Spaces are skipped and a to z are folded to capitals, so "Red Fox" becomes "REDFOX"
        // whether the boxes hold the typed letters or the capitals. A tag drawn as text would add
        // its brackets and digits.
        if (box.code != U' ') drawn += box.code >= U'a' && box.code <= U'z' ? box.code - U'a' + U'A' : box.code;
    }
    EXPECT_EQ(drawn, U"REDFOX");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/profile_name.png");
}

// A rise and a fall are told apart by how long the test waits: the rise may take its time, the
// fall gets two frames.
TEST_F(TopBar, ThePowerScoreCountsUpToARiseAndShowsAFallAtOnce) {
    BootToHome();
    gear::PowerScoreService& scores = App::ServicesProvider().GetPowerScoreService();
    const Ref<Label> label = Game().Find("TopBarView/Left/Profile/Texts/PowerScore/Value")->GetComponent<Label>();
    // Compares with the service's total at the moment of the call, not a stored one. "N0" groups
    // the digits and drops decimals, so 12345 reads "12,345".
    const auto showsTotal = [&] { return label->Text() == Format("{0:N0}", scores.GetTotalPowerScore()); };
    // A total above zero is required too, since a label and a service both at zero would agree
    // before the server has answered.
    ASSERT_TRUE(Game().RunUntil([&] { return scores.GetTotalPowerScore() > 0 && showsTotal(); }, 30));
    const std::int64_t first = scores.GetTotalPowerScore();
    // The server's totals are asked for again after an upgrade.
    const auto upgraded = [] {
        App::MetagameServerSync().WeaponUpgradeBought(true, metagame::PlayerWeaponInfo{.weaponId = "Osprey"});
    };
    // Changes the player on the server's side only; the client learns of the new weapon and gear
    // when the totals are asked for again.
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = *world.FindPlayer(App::UserIdWithDashes());
        player.GrantWeapon("Osprey").upgrades["Muzzle"].level = 2;
        player.GrantGear("6ea20010").upgradeLevel = 2;
    });
    upgraded();
    // The service has the new total first and the label counts up to it, so the two are awaited
    // one after the other.
    ASSERT_TRUE(Game().RunUntil([&] { return scores.GetTotalPowerScore() > first; }, 30));
    ASSERT_TRUE(Game().RunUntil(showsTotal, 30)) << label->Text();
    // The fall is measured against this total. Only the gear is taken away again and the weapon
    // stays.
    const std::int64_t risen = scores.GetTotalPowerScore();
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = *world.FindPlayer(App::UserIdWithDashes());
        std::erase_if(player.gears, [](const backend::Gear& gear) { return gear.gearId == "6ea20010"; });
    });
    upgraded();
    ASSERT_TRUE(Game().RunUntil([&] { return scores.GetTotalPowerScore() < risen; }, 30));
    // Two frames are too few for a count, so a label that ran down step by step would still show a
    // number in between.
    Game().Frames(2);
    EXPECT_TRUE(showsTotal()) << label->Text() << " for " << scores.GetTotalPowerScore();
}

TEST_F(TopBar, TheArenasPointsBesideItsEnergyAreThePvpRankPointsAndNotTheCampaignRank) {
    BootToHome();
    App::PvpManager().Player().rankPoints = 1250;
    // Were the campaign rank also 1250, the next check could not tell which of the two it had
    // read.
    EXPECT_NE(App::User().Rank(), 1250);
    EXPECT_EQ(PointsView::ScoreTypeFromEnergy(metagame::EnergyTypes::Arena), 1250);
    // Single player has no score of this kind, and asking for one is an error rather than a zero.
    EXPECT_THROW(PointsView::ScoreTypeFromEnergy(metagame::EnergyTypes::SinglePlayer), ArgumentError);
}

/// The arena's energy as the service holds it, in another colour.
class RecolouredEnergy : public economy::IEnergy {
public:
    // Only the type and the config are its own; everything else is forwarded, so status and
    // refills are those of the wrapped energy. Changing the type alone shows that the view goes by
    // the type.
    RecolouredEnergy(economy::IEnergy& energy, std::string type, Color color)
        : _energy(energy), _type(std::move(type)), _config(color, {}) {}
    Signal<bool>& EnergyBoostSubscriptionChanged() override { return _energy.EnergyBoostSubscriptionChanged(); }
    const std::string& EnergyType() const override { return _type; }
    const economy::IEnergyConfig& Config() const override { return _config; }
    economy::IEnergyStatus& Status() override { return _energy.Status(); }
    economy::IEnergyFreeRefills& FreeRefills() override { return _energy.FreeRefills(); }
    economy::EnergyRefillStoreItem& StoreItem() override { return _energy.StoreItem(); }

private:
    // Held by reference and not owned: the service's energy must outlive the wrapper.
    economy::IEnergy& _energy;
    std::string _type;
    economy::EnergyServiceConfig _config;
};

TEST_F(TopBar, ThePointsBesideTheEnergyNameTheModesScoreInTheEnergysColourAndHideElsewhere) {
    BootToHome();
    App::PvpManager().Player().rankPoints = 1250;
    const Ref<PointsView> points = FindObjectOfType<PointsView>(true);
    ASSERT_TRUE(points);
    const Ref<Label> label = points->GetComponentInChildren<Label>(true);
    ASSERT_TRUE(label);
    economy::IEnergy* arena = App::ServicesProvider().GetEnergyService().GetEnergy(metagame::EnergyTypes::Arena);
    ASSERT_TRUE(arena);

    // The wrapper is a temporary that is gone when Setup returns, so the label is checked for what
    // Setup wrote during the call. Red as (1, 0, 0) becomes the tag's FF0000.
    points->Setup(RecolouredEnergy(*arena, metagame::EnergyTypes::Arena, Color(1, 0, 0)));
    EXPECT_TRUE(label->GetSceneObject().ActiveSelf());
    EXPECT_EQ(label->Text(), "<color=#FF0000>" + core::FormattedString(1250) + "</color> Points");

    // The same energy under the single player type has no score to name, so the label is hidden
    // instead of showing zero.
    points->Setup(RecolouredEnergy(*arena, metagame::EnergyTypes::SinglePlayer, Color(1, 0, 0)));
    EXPECT_FALSE(label->GetSceneObject().ActiveSelf());
}

// The same reward is given twice, once with the button visible and once with it hidden, so the
// only difference is whether there was anyone to play the animation to.
TEST_F(TopBar, ALevelUpFillsTheBarBeforeTheNewLevelShowsButOneHeardWhileHiddenShowsAtOnce) {
    BootToHome();
    const Ref<ProfileButtonView> button = FindObjectOfType<ProfileButtonView>();
    ASSERT_TRUE(button);
    profile::Profile& user = App::User();
    const auto levelText = [&button] {
        // Finds the label by its text instead of its path, and gives an empty string if none
        // starts that way, which no expected level matches.
        for (const Ref<Label>& label : button->GetComponentsInChildren<Label>())
            if (label->Text().starts_with("Level ")) return label->Text();
        return std::string();
    };
    const int level = user.XPLevel();
    ASSERT_EQ(levelText(), "Level " + std::to_string(level));

    // Gives exactly what is missing to the next level: with 120 of 500 it grants 380. One point
    // fewer would leave the level as it is.
    user.ApplyReward({.xp = user.XPToNextLevel() - user.XP()});
    ASSERT_EQ(user.XPLevel(), level + 1);
    // The profile is already on the new level here, but half a second in the bar is still filling
    // and the old level stays; after one and a half seconds the new one is up.
    Game().Seconds(0.5);
    EXPECT_EQ(levelText(), "Level " + std::to_string(level)) << "the bar fills up first";
    Game().Seconds(1);
    EXPECT_EQ(levelText(), "Level " + std::to_string(level + 1));

    // A hidden button plays no animation, so after it is shown again a single frame must be enough
    // for the right level.
    button->GetSceneObject().SetActive(false);
    user.ApplyReward({.xp = user.XPToNextLevel() - user.XP()});
    ASSERT_EQ(user.XPLevel(), level + 2);
    button->GetSceneObject().SetActive(true);
    Game().Frames(1);
    EXPECT_EQ(levelText(), "Level " + std::to_string(level + 2));
}

/// A screen that deals in another currency selects it: a currency that the server keeps takes the coins' place in its
/// own slot, with its icon and balance, and counts its later changes up; on a narrow screen the battle tokens take the
/// coins' place too. Selecting the default again gives the coins back.
TEST_F(TopBar, AScreensOwnCurrencyTakesTheCoinsPlaceUntilTheDefaultComesBack) {
    Boot(Veteran, {.width = 1280, .height = 960});
    menus::SkipMenuTutorials();
    // The balance is put into the server's world before the home screen opens; the refetch below
    // brings it to the client.
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.genericCurrencies["redBuckShardCurrency"] = 40; });
    GotoMenus(MenusScreen::Home);
    Settle();
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    currencies.Refetch();
    Game().Seconds(1);
    ASSERT_EQ(currencies.GetCurrencyValue("redBuckShardCurrency"), 40);
    Open(MenusScreen::Missions);
    const auto genericValue = [this] {
        return Game().Find("TopBarView/Right/Currencies/Generic/Value")->GetComponent<Label>()->Text();
    };
    ASSERT_TRUE(Shows("Right/Currencies/Soft"));
    ASSERT_FALSE(Shows("Right/Currencies/Generic"));
    ASSERT_FALSE(Shows("Right/Currencies/Pvp")) << "a screen narrower than 1.6 has no place of its own for the tokens";

    currencies.SelectCurrency("redBuckShardCurrency");
    EXPECT_TRUE(Shows("Right/Currencies/Generic"));
    EXPECT_FALSE(Shows("Right/Currencies/Soft"));
    EXPECT_EQ(genericValue(), "40") << "set at once, not counted";
    EXPECT_EQ(Game().Find("TopBarView/Right/Currencies/Generic/Icon")->GetComponent<Image>()->GetSprite(),
              economy::CurrencyBundleProvider().GetIconSprite("redBuckShardCurrency"));
    // The amount is a change and not a new balance: 40 + 1500 = 1540.
    currencies.UpdateCurrency("redBuckShardCurrency", 1500, true);
    Game().Seconds(1);
    EXPECT_NE(genericValue(), localization::Number(1540)) << "a change is counted up over three seconds";
    Game().Seconds(2.5);
    EXPECT_EQ(genericValue(), localization::Number(1540));

    // A built-in currency puts the generic slot away; the tokens take the place the shards held.
    currencies.SelectCurrency("PvpCurrency");
    EXPECT_FALSE(Shows("Right/Currencies/Generic"));
    EXPECT_FALSE(Shows("Right/Currencies/Soft"));
    // Whether the tokens appear is up to their interactor, so the slot is compared with its answer
    // instead of a fixed value.
    EXPECT_EQ(Shows("Right/Currencies/Pvp"), App::BattleTokensInteractor().ShouldShow());

    currencies.SelectDefaultCurrency();
    EXPECT_TRUE(Shows("Right/Currencies/Soft"));
    EXPECT_FALSE(Shows("Right/Currencies/Pvp"));
    EXPECT_FALSE(Shows("Right/Currencies/Generic"));
}

// The profile takes the new balance at once; only the display is held back, and it catches up
// after the unlock.
TEST_F(TopBar, ALockHoldsTheCountersUntilItIsLifted) {
    BootToHome();
    int unlocks = 0;
    TopBarView::Unlocked().Subscribe([&] { ++unlocks; });
    profile::Profile& user = App::User();
    const std::string before = core::FormattedString(user.SoftCurrency());
    TopBarView::SetLocked(true);
    user.SetSoftCurrency(user.SoftCurrency() + 900);
    // Longer than a full count, so a counter that had ignored the lock would have reached the new
    // amount by now.
    Game().Seconds(3.5);
    Game().ExpectText(before);
    TopBarView::SetLocked(false);
    // Lifting a lock that is already lifted must not raise the signal again, which is why one
    // unlock is counted below.
    TopBarView::SetLocked(false);
    Game().Seconds(3.5);
    Game().ExpectText(core::FormattedString(user.SoftCurrency()));
    EXPECT_EQ(unlocks, 1);
}

TEST_F(TopBar, TheBackKeyClosesTheBalanceListBeforeTheScreen) {
    BootToHome(Narrow);
    Open(MenusScreen::Missions);
    ASSERT_TRUE(Shows("Right/Currencies/Arrow"));
    Tap("Currencies/Arrow");
    ASSERT_TRUE(Shows("Balance"));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/balance.png");
    // Each row names its currency by its identifier, the one its click goes by.
    Game().ExpectText("PvpCurrency");
    // The first press is used up by the list, so the screen stack stays the same; the second one
    // leaves the screen.
    Back();
    EXPECT_FALSE(Shows("Balance"));
    EXPECT_EQ(Stack(), "Home Missions");
    Back();
    EXPECT_EQ(Stack(), "Home");
}

/// The arrow points down while the list is closed and up while it is open, however fast it is clicked.
TEST_F(TopBar, TheBalanceArrowFollowsTheListThroughFastClicks) {
    BootToHome(Narrow);
    Open(MenusScreen::Missions);
    const auto arrowAngle = [&] {
        // The remainder keeps the sign of the angle, so negative ones are moved up by a full turn:
        // -90 becomes 270, and 630 becomes 270 as well.
        const float z = std::fmod(Game().Find("Currencies/Arrow/Icon")->GetTransform().LocalEulerAngles().z, 360.0F);
        return z < 0 ? z + 360 : z;
    };
    // From a closed list an odd number of clicks ends open and an even number closed. The expected
    // angle is taken from the list's real state, so the arrow is checked against what is on
    // screen.
    for (const int clicks : {1, 2, 3, 4, 5}) {
        // Over the open list, the same place is its backdrop, which closes it.
        for (int click = 0; click < clicks; ++click) {
            Game().Tap(Shows("Balance") ? "Balance/Overlay" : "Currencies/Arrow");
            // Three frames let a click take effect while leaving little time for the arrow to
            // turn; the second after the loop lets it come to rest.
            Game().Frames(3);
        }
        Game().Seconds(1);
        const bool isOpen = Shows("Balance");
        EXPECT_NEAR(arrowAngle(), isOpen ? 90 : 270, 0.5F) << clicks << " clicks, " << (isOpen ? "open" : "closed");
        // Closes the list so that the next count starts from the same state.
        if (isOpen) Back();
        Game().Seconds(1);
        EXPECT_NEAR(arrowAngle(), 270, 0.5F) << "closed after " << clicks << " clicks";
    }
}

/// The balance list on the bar's own panel, with a click table that counts: only a fixed currency's row reacts, once
/// however often the open list was refreshed, and each way of closing tells of it once.
TEST_F(TopBar, ABalanceRowActsOnceAndOnlyForAFixedCurrency) {
    BootToHome(Narrow);
    Open(MenusScreen::Missions);
    std::map<std::string, int> clicks;
    // Makes a handler for each name. Indexing the map creates the entry at its first click, so an
    // empty map means that no handler has run.
    const auto counting = [&clicks](const char* name) { return [&clicks, name] { ++clicks[name]; }; };
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    economy::CurrencyBundleProvider icons;
    // The controller is the test's own, working on the panel of the real bar. The counters its
    // handlers refer to are declared before it and so outlive it.
    CurrencyBalanceViewController list(View().GetCurrencyBalanceView(), icons, currencies,
                                       {{"PvpCurrency", counting("PvpCurrency")},
                                        {"HardCurrency", counting("HardCurrency")},
                                        {"SoftCurrency", counting("SoftCurrency")}});
    int dismissals = 0;
    list.OnDismiss.Subscribe([&dismissals] { ++dismissals; });

    std::vector<CurrencyBalanceElementView::SetupInfo> rows = list.GetDefaultCurrencies();
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.currencyName);
    std::vector<std::string> hidden;
    // Builds the expected rows independently: those of the three fixed currencies, in this order,
    // that are missing from the relevant ones.
    for (const char* name : {"PvpCurrency", "HardCurrency", "SoftCurrency"}) {
        if (std::ranges::find(currencies.RelevantCurrencies(), name) == currencies.RelevantCurrencies().end())
            hidden.emplace_back(name);
    }
    EXPECT_EQ(names, hidden) << "the fixed currencies that the bar does not show, in their order";
    ASSERT_EQ(names.front(), "PvpCurrency");
    // This name has no entry in the click table, which makes it the generic row.
    rows.push_back({"tickets", "7", {}});

    const auto shownRows = [this] {
        std::map<std::string, Ref<Button>> shown;
        for (const Ref<Transform>& row : Game().Find("Balance/Panel/Rows")->GetTransform().Children()) {
            // Inactive rows are passed over, since only the visible ones count as shown.
            if (!row->GetSceneObject().ActiveSelf()) continue;
            const std::string name = row->Find("Name")->GetSceneObject().GetComponent<Label>()->Text();
            shown[name] = row->GetSceneObject().GetComponent<Button>();
        }
        return shown;
    };
    // Shown three times without closing: if each showing added its handler to the same button, one
    // click would count three.
    for (int refresh = 0; refresh < 3; ++refresh) list.Show(rows);
    ASSERT_TRUE(Shows("Balance"));
    ASSERT_EQ(shownRows().size(), rows.size()) << "the rows of earlier showings are gone";

    shownRows().at("tickets")->Clicked();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Shows("Balance")) << "a generic currency's row does not react";
    EXPECT_EQ(dismissals, 0);

    // A fixed row runs its handler and closes the list itself, which counts as one dismissal.
    shownRows().at("PvpCurrency")->Clicked();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"PvpCurrency", 1}}));
    EXPECT_FALSE(Shows("Balance"));
    EXPECT_EQ(dismissals, 1);

    // The same controller must work again after a dismissal, and closing by the backdrop tells of
    // it without running a row's handler.
    list.Show(rows);
    Tap("Balance/Overlay");
    EXPECT_FALSE(Shows("Balance"));
    EXPECT_EQ(dismissals, 2) << "the close button";
    EXPECT_EQ(clicks.size(), 1U);
}

TEST_F(TopBar, TheCoinsExplanationsShopOpensThePackStoreOnTheCoins) {
    BootToHome();
    // The shop button needs this screen to be registered, so its absence is reported here and not
    // as a failed tap.
    ASSERT_TRUE(app::Screens().Has(MenusScreen::PacksStore));
    Tap("TopBarView/Right/Currencies/Soft");
    ASSERT_TRUE(Popup<store::SoftCurrencyExplanationPopUp>()->IsShowing());
    Game().ExpectText("Coins buy weapons");
    EXPECT_TRUE(Game().Find("CoinsExplanationPopup/Frame/Header/Close"));
    Tap("CoinsExplanationPopup/Frame/Buttons/Shop");
    Settle();
    EXPECT_EQ(Stack(), "Home PacksStore");
    // The popup goes with its tap, leaving the store open beneath it to touch.
    EXPECT_FALSE(Popup<store::SoftCurrencyExplanationPopUp>()->IsShowing());
    EXPECT_FALSE(Shows("CoinsExplanationPopup/Frame/Buttons/Shop"));
}

TEST_F(TopBar, TheMenuOpensTheSettingsAndClosesEveryWay) {
    BootToHome();
    Tap("TopBarView/Left/Hamburger");
    const auto popup = Popup<HamburgerMenuPopupView>();
    ASSERT_TRUE(popup->IsShowing());
    Game().ExpectText("Settings");
    // It says who is playing: his insignia, name and level.
    const profile::Profile& user = App::User();
    Game().ExpectText(user.PlayerName());
    Game().ExpectText("Level " + std::to_string(user.XPLevel()));
    EXPECT_EQ(Game().Find("HamburgerMenuPopup/Frame/Player/Patent")->GetComponent<Image>()->GetSprite(),
              menus::PatentUtil::GetPatentSprite(user.Patent()));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/hamburger.png");
    EXPECT_TRUE(Game().ShowsText("Inbox"));
    Tap("ConfigButton");
    EXPECT_TRUE(Popup<menus::MenuOptions>()->IsShowing());
    // The settings lie above the menu, so the back key closes them first and the menu only at the
    // next press.
    Back();
    EXPECT_TRUE(popup->IsShowing());
    Back();
    EXPECT_FALSE(popup->IsShowing());
    // Opening and closing repeatedly shows up handlers left behind on the close button: the
    // subscriber count below must be back at zero.
    for (int round = 0; round < 3; ++round) {
        Tap("TopBarView/Left/Hamburger");
        Tap("HamburgerMenuPopup/Frame/Header/Close");
        EXPECT_FALSE(popup->IsShowing());
    }
    EXPECT_EQ(popup->OnCloseButtonClick.SubscriberCount(), 0U);
    EXPECT_EQ(Stack(), "Home");
}

// Counts one per frame, the first before any wait, until the tracked object is gone. The Ref is
// taken by value and so lives in the routine, while the counter is a reference and must outlive
// it.
Routine CountFrames(int& count, Ref<Tracked> life) {
    while (life) {
        ++count;
        co_await NextFrame();
    }
}

/// A menu button's routines run on the helper it was given, and end when the button goes; its data check waits for
/// nothing, so it answers at once.
TEST_F(TopBar, AMenuButtonsRoutinesEndWithIt) {
    BootToHome();
    // Stays alive to the end of the test, so the loop's own condition never ends it; only the
    // button's dismissal can.
    Tracked life;
    int frames = 0;
    ConfigSlotController button(ui::LazyViewReference<menus::MenuOptions>(), App::RoutineHelper());
    button.StartRoutine(CountFrames(frames, Ref<Tracked>(&life)));
    bool fetched = false;
    button.StartDataFetchCheck([&fetched] { fetched = true; });
    Game().Seconds(0.2);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(fetched);
    button.Dismiss();
    const int atDismissal = frames;
    Game().Seconds(0.2);
    EXPECT_EQ(frames, atDismissal) << "a routine went on after its button";
}

// One button does both: the first tap opens a store and the second, on that store, returns home.
// Which of the two store screens opens is left free.
TEST_F(TopBar, TheStoreButtonClosesTheStoreItOpened) {
    BootToHome();
    Tap("TopBarView/Right/More");
    Settle();
    const std::string opened = Stack();
    EXPECT_TRUE(opened == "Home PacksStore" || opened == "Home ChooseCurrency") << opened;
    Tap("TopBarView/Right/More");
    Settle();
    EXPECT_EQ(Stack(), "Home");
}

/// Options and the way back share the corner: showing one hides the other, hiding one leaves the other be.
TEST_F(TopBar, OptionsAndTheWayBackTakeTurns) {
    BootToHome();
    Open(MenusScreen::Missions);
    const auto bar = Shell().ViewPresenter().GetCurrentScreenViewController()->FindController<TopBarViewController>();
    ASSERT_TRUE(bar);
    // One action and what must be visible after it; back stands for both the Back and the Home
    // button, which go together.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool back;
        bool options;
    };
    // The steps build on each other, so their order matters. After "options off" both are hidden:
    // turning one off does not bring the other back, which is why the way back is turned on
    // explicitly next.
    const Step steps[] = {
        {"options on", [&] { bar->ToggleOptionsButton(true); }, false, true},
        {"options off", [&] { bar->ToggleOptionsButton(false); }, false, false},
        {"back on", [&] { bar->ToggleBackButton(true); }, true, false},
        {"options on again", [&] { bar->ToggleOptionsButton(true); }, false, true},
        {"back on again", [&] { bar->ToggleBackButton(true); }, true, false},
        {"back off", [&] { bar->ToggleBackButton(false); }, false, false},
        {"everything", [&] { View().ShowAll(); }, true, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Shows("Left/Back"), step.back) << step.what;
        EXPECT_EQ(Shows("Left/Home"), step.back) << step.what;
        EXPECT_EQ(Shows("Right/Options"), step.options) << step.what;
    }
    // Leaves no button at all, the store button included, whatever the steps before had turned on.
    View().ShowOnlyCurrencies();
    for (const char* button : {"Left/Back", "Left/Home", "Left/Hamburger", "Right/More", "Right/Options"})
        EXPECT_FALSE(Shows(button)) << button;
}

/// The window is shared: a screen that turns the store button off, with every button or alone (the arsenal's one-time
/// offer), keeps it away at each of its showings, and the other screens get it back.
TEST_F(TopBar, AScreenThatTurnsTheStoreButtonOffTakesItAwayOnlyFromItself) {
    BootToHome();
    ASSERT_TRUE(Shows("Right/More"));
    const struct {
        const char* how;
        std::function<void(TopBarViewController&)> turnOff;
    } cases[] = {
        {"every button off", [](TopBarViewController& bar) { bar.ToggleAllButtonsOff(); }},
        {"the store button off", [](TopBarViewController& bar) { bar.ToggleMoreCurrenciesButton(false); }},
    };
    // Each round goes from Home to Missions, to Upgrades above it, and back down the same way. The
    // button must be away on Missions both times and present on the others, though all of them
    // share one window.
    for (const auto& c : cases) {
        Open(MenusScreen::Missions);
        const auto bar =
            Shell().ViewPresenter().GetCurrentScreenViewController()->FindController<TopBarViewController>();
        ASSERT_TRUE(bar) << c.how;
        // Turned off through the controller of the current screen, not through the shared view, so
        // that the setting belongs to that screen.
        c.turnOff(*bar);
        EXPECT_FALSE(Shows("Right/More")) << c.how;
        Open(MenusScreen::Upgrades);
        EXPECT_TRUE(Shows("Right/More")) << c.how;
        Back();
        EXPECT_EQ(Stack(), "Home Missions") << c.how;
        EXPECT_FALSE(Shows("Right/More")) << c.how << ": shown again when its screen came back";
        Back();
        EXPECT_EQ(Stack(), "Home") << c.how;
        EXPECT_TRUE(Shows("Right/More")) << c.how;
    }
}

}  // namespace
}  // namespace karvex::home
