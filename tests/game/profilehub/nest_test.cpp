#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/reference_field.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/theme.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/layout/scene_fitters.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/label_helpers.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievements.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/geared_character_views.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/temporary_boost_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/arena_tabs.h"
#include "game/profilehub/nest/copy_id_buttons.h"
#include "game/profilehub/nest/gears_tab.h"
#include "game/profilehub/nest/groupings.h"
#include "game/profilehub/nest/missions_tab.h"
#include "game/profilehub/nest/nest_character.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/profilehub/nest/nest_screen.h"
#include "game/profilehub/nest/patent_overlay.h"
#include "game/profilehub/nest/profile_player_info_view.h"
#include "game/profilehub/nest/summary_tab.h"
#include "game/profilehub/nest/weapon_overlay.h"
#include "game/profilehub/nest/weapons_tab.h"
#include "game/profilehub/statistics/player_statistics.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/legacy/arena_window.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/upgrades_levels.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::profilehub {
namespace {

class Nest : public GameTest {
protected:
    static DezivesNestView& View() { return *FindObjectOfType<DezivesNestView>(true); }

    /// Wears the slot's first item that has a model of its own, fetches the content of what is worn, opens the gears
    /// tab and waits for the figure: the Nest's figure, or none when a step did not come.
    DezivesNestCharacterManager* WearAModelAndOpenTheGears(gear::GearSlot slot, Ref<gear::GearData>& worn) {
        const auto all = GetGearsBySlot::GetAllGearsBySlot(nullptr);
        for (const Ref<gear::GearData>& item : all.at(slot)) {
            if (!worn && !item->GearBundleName().empty()) worn = item;
        }
        if (!worn) return nullptr;
        worn->SetAmount(1);
        App::GearManager().EquipGear(worn);
        if (!App::GearManager().IsEquipped(*worn)) return nullptr;
        const bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
        App::Bundles().Request(needed);
        if (!Game().RunUntil([&] { return App::Bundles().IsReady(needed); }, 30)) return nullptr;
        OpenFromTopBar();
        OpenTab("Gears");
        Game().Wait("Unlocked/Right/Shirt");
        DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
        if (!Game().RunUntil([&] { return character.GetModel() != nullptr; }, 10)) return nullptr;
        return &character;
    }

    void OpenFromTopBar() {
        GotoMenus(menus::MenusScreen::Home);
        Game().Wait("TopBarView/Left/Profile");
        Game().Tap("TopBarView/Left/Profile");
        Game().Wait("DezivesNestView/Body/Main/Tabs");
        Game().Seconds(1);
    }

    /// Taps the weapon's slot once its tier's blocks are shown. The slots keep their template's name: the shown one of
    /// that weapon is named after it here.
    void TapWeaponSlot(const std::string& weaponId) {
        const auto nameSlot = [&] {
            WeaponCategoriesView& categories = FindObjectOfType<DezivesNestWeaponsTabView>(true)->Categories();
            if (categories.IsChangingCategories()) return false;
            bool named = false;
            for (const Ref<WeaponCategoryView>& block : categories.ActiveCategories()) {
                if (!block) continue;
                for (const Ref<WeaponCategorySlotView>& slot : block->Slots()) {
                    if (!slot || !slot->Weapon() || slot->Weapon()->UniqueId() != weaponId) continue;
                    slot->GetSceneObject().SetName("Slot" + weaponId);
                    named = slot->GetSceneObject().ActiveInHierarchy();
                }
            }
            return named;
        };
        ASSERT_TRUE(Game().RunUntil(nameSlot, 30)) << weaponId;
        Game().Seconds(0.3F);
        ASSERT_TRUE(nameSlot()) << weaponId;
        Game().Tap("Slot" + weaponId);
    }

    void OpenTab(const std::string& type) {
        Game().Tap("Tabs/" + type);
        Game().Seconds(1);
        // The tier tabs keep their template's name; the tests tell them apart by their tier.
        if (type == "Weapons") {
            for (const Ref<RegionTabItem>& tier : FindObjectOfType<DezivesNestWeaponsTabView>(true)->Tiers().Tabs()) {
                if (tier) tier->GetSceneObject().SetName("Tier" + std::to_string(tier->RegionTier()));
            }
        }
        if (type != "Missions") return;
        // Every card keeps its template's name; the tests tell them apart by their region's tier.
        for (const Ref<RegionView>& card : FindObjectOfType<DezivesNestMissionsTabView>(true)->Regions()) {
            if (card) card->GetSceneObject().SetName("Region" + std::to_string(card->Data()->Tier()));
        }
    }
};

TEST_F(Nest, TheProfileButtonOpensTheSummaryWithThePlayersOwnFigures) {
    Boot(Veteran, {.prepare = [] { Settings::Override("device", R"({"locale": "en-CA"})"); }});
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("achievements", JsonValue::Object({{"enabled", true}})); });
    Relaunch();
    OpenFromTopBar();
    EXPECT_EQ(App::CurrentScreenName(), "DezivesNest");
    ASSERT_NE(View().TabViews().ActiveTabView(), nullptr);
    EXPECT_EQ(View().TabViews().ActiveTabView()->Type(), DezivesNestTabViewTypes::Summary);
    const profile::Profile& user = App::User();
    Game().ExpectText(user.PlayerName());
    Game().ExpectText("Level " + std::to_string(user.XPLevel()));
    ASSERT_TRUE(user.SelectedWeapon());
    Game().ExpectText(user.SelectedWeapon()->Title());
    // The profile card shows the flag of the device's region.
    EXPECT_EQ(PictureShown(&FindObjectOfType<ProfileView>(true)->GetTransform().Find("Flag")->GetSceneObject()),
              "Textures/Flags/CA");
    // The achievements card counts the badges won of those the game holds, as the achievements tab does.
    const std::size_t achievements = App::AchievementsApplication().GetAchievements().All().size();
    ASSERT_GT(achievements, 0U);
    EXPECT_NE(achievements, 36U);
    std::vector<std::string> card;
    for (const Ref<Label>& label : Game().Find("SummaryTab/Bottom/Achievements")->GetComponentsInChildren<Label>())
        card.push_back(label->Text());
    EXPECT_THAT(card, testing::Contains("0/" + std::to_string(achievements)));
    EXPECT_THAT(card, testing::Not(testing::Contains("0/36")));
    Game().Screenshot("/tmp/nest_summary.png");
    Game().Tap("Top/Profile/CopyId");
    EXPECT_EQ(Device::Clipboard(), App::MetagamePlayerHolder().Player().publicId);
    Game().ExpectText("Copied to the clipboard");

    Game().Tap("Top/Patent");
    Game().Wait("PatentOverlay/Strip");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("PatentOverlay/ComingSoon"));
    Game().Screenshot("/tmp/nest_patent.png");
    Game().Tap("Layer/Back");
    Game().Seconds(1);

    // The figure stands in the summary's middle, and goes with it: the missions tab holds none.
    const Ref<Image> figure = FindObjectOfType<DezivesNestCharacterManager>(true)->Picture();
    EXPECT_TRUE(Game().RunUntil([&] { return figure->GetSceneObject().ActiveInHierarchy(); }, 10));
    EXPECT_TRUE(figure->GetTransform().IsChildOf(Game().Find("SummaryTab/Center/Character")->GetTransform()));
    EXPECT_FALSE(Game().ShowsText("Drag to turn")) << "the figure turns only in the gears' close-up";
    OpenTab("Missions");
    EXPECT_FALSE(figure->GetSceneObject().ActiveInHierarchy());
    Game().Tap("Region1/Card");
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_missions.png");
    OpenTab("Weapons");
    Game().Screenshot("/tmp/nest_weapons.png");
    OpenTab("Achievements");
    Game().Screenshot("/tmp/nest_achievements.png");
}

/// A city's details show the strongest rifle the player owns whose tiers hold the city's, or say that there is none.
TEST_F(Nest, ACitysDetailsShowTheStrongestOwnedRifleOfItsTierOrSayThereIsNone) {
    Boot(Progress{.region = 1, .primaryMissions = 5});
    OpenFromTopBar();
    OpenTab("Missions");
    DezivesNestMissionsTabView& tab = *FindObjectOfType<DezivesNestMissionsTabView>(true);
    ASSERT_GE(tab.Regions().size(), 2U);
    RegionView& city = *tab.Regions()[1];
    ASSERT_TRUE(city.CanToggleDetails());
    const int tier = city.Data()->Tier();
    std::vector<Ref<weapons::WeaponData>> ofTier;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->MinTier() <= tier && tier <= weapon->MaxTier()) ofTier.push_back(weapon);
    }
    const auto damage = [](const Ref<weapons::WeaponData>& weapon) { return weapon->UpgradedParams().Damage(); };
    std::ranges::stable_sort(ofTier, {}, damage);
    ASSERT_GE(ofTier.size(), 2U);
    ASSERT_LT(damage(ofTier.front()), damage(ofTier.back()));
    for (const Ref<weapons::WeaponData>& weapon : ofTier) weapon->SetAmount(0);

    Transform& panel = *city.GetTransform().Find("Details/Weapon");
    const auto toggle = [&] {
        Game().Tap("Region" + std::to_string(tier) + "/Card");
        Game().Seconds(0.5F);
    };
    toggle();
    ASSERT_EQ(city.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_TRUE(panel.Find("NotOwned")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(panel.Find("Owned")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(panel.Find("NotOwned/Label")->GetComponent<Label>()->Text(),
              "You own no rifle of tier " + std::to_string(tier) + " yet");
    toggle();

    // The details are read again at each opening: the weaker rifle, then the stronger one, are owned now.
    ofTier.front()->SetAmount(1);
    ofTier.back()->SetAmount(1);
    toggle();
    ASSERT_EQ(city.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_FALSE(panel.Find("NotOwned")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(panel.Find("Owned")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(panel.Find("Owned/Text/Name")->GetComponent<Label>()->Text(), ofTier.back()->Title());
    EXPECT_EQ(panel.Find("Owned/Text/Tier")->GetComponent<Label>()->Text(), "Tier " + ofTier.back()->Tier());

    // The stronger of two wherever it stands; of none, none.
    EXPECT_EQ(WeaponDamageVerifier({ofTier.back(), ofTier.front()}).FilterGreatestDamage(), ofTier.back());
    EXPECT_FALSE(WeaponDamageVerifier({}).FilterGreatestDamage());
}

/// A city's card opens its details over its opening animation and closes them over its closing one; opening another
/// closes the one that is open, a tap while a card opens does nothing, and a locked city's card never opens.
TEST_F(Nest, ACitysDetailsOpenAndCloseOverTheirAnimationsOneCardAtATime) {
    Boot(Progress{.region = 1, .primaryMissions = 5});
    OpenFromTopBar();
    OpenTab("Missions");
    DezivesNestMissionsTabView& tab = *FindObjectOfType<DezivesNestMissionsTabView>(true);
    ASSERT_GE(tab.Regions().size(), 3U);
    RegionView& first = *tab.Regions()[0];
    RegionView& second = *tab.Regions()[1];
    RegionView& locked = *tab.Regions()[2];
    ASSERT_TRUE(second.CanToggleDetails());
    ASSERT_FALSE(locked.CanToggleDetails());
    const auto details = [](RegionView& card) { return card.GetTransform().Find("Details"); };
    const auto height = [&](RegionView& card) {
        return details(card)->GetComponent<RectTransform>()->LocalRect().height;
    };
    int expanded = 0;
    int collapsed = 0;
    for (RegionView* card : {&first, &second}) {
        card->RegionDetailsExpanded.Subscribe([&](RegionView&) { ++expanded; });
        card->RegionDetailsCollapsed.Subscribe([&](RegionView&) { ++collapsed; });
    }

    // The completion label formats its own authored text with the region's rate.
    for (RegionView* card : {&first, &locked}) {
        const Ref<Label> completion = card->GetTransform().Find("Card/Completion/Label")->GetComponent<Label>();
        EXPECT_EQ(completion->Text(),
                  Format(App::GetCurrentCulture(), "{0:P0} completed", card->Data()->RegionCompletionRate()));
    }
    Game().Tap("Region1/Card");
    Game().Frames(2);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Expanding);
    EXPECT_TRUE(details(first)->GetSceneObject().ActiveSelf());
    EXPECT_GT(height(first), 0);
    EXPECT_LT(height(first), 130) << "it grows";
    // The missions' bar and number run up to the region's share as the panel opens.
    const auto primaryFill = [&](RegionView& card) {
        return details(card)->Find("Progress/Primary/Bar/Fill")->GetComponent<Image>()->FillAmount();
    };
    const auto primaryText = [&](RegionView& card) {
        return details(card)->Find("Progress/Primary/Value")->GetComponent<Label>()->Text();
    };
    const float share = first.Data()->PrimaryMissionsCompletionRate();
    ASSERT_GT(share, 0);
    EXPECT_LT(primaryFill(first), share);
    Game().Tap("Region2/Card");
    Game().Frames(1);
    EXPECT_EQ(second.DetailsStatus(), DetailsStatus::Collapsed) << "no tap while a card opens";
    Game().Seconds(0.5F);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_FLOAT_EQ(height(first), 130);
    EXPECT_FLOAT_EQ(primaryFill(first), share);
    EXPECT_EQ(primaryText(first), Format(App::GetCurrentCulture(), "{0:P0}", share));
    EXPECT_EQ(expanded, 1);
    Game().Screenshot("/tmp/nest_missions_open.png");

    Game().Tap("Region2/Card");
    Game().Frames(2);
    EXPECT_EQ(second.DetailsStatus(), DetailsStatus::Expanding);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Collapsing);
    Game().Seconds(0.5F);
    EXPECT_EQ(second.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Collapsed);
    EXPECT_FALSE(details(first)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(expanded, 2);
    EXPECT_EQ(collapsed, 1);

    Game().Tap("Region2/Card");
    Game().Seconds(0.5F);
    EXPECT_EQ(second.DetailsStatus(), DetailsStatus::Collapsed);
    EXPECT_EQ(collapsed, 2);
    // A locked city's lock shakes at a tap and comes back to its place; its details stay closed.
    const Ref<RectTransform> lock = locked.GetTransform().Find("Card/Locked/Lock")->GetComponent<RectTransform>();
    const auto lockSides = [&] {
        return std::pair(lock->SideAnchor(RectSide::Left).absolute, lock->SideAnchor(RectSide::Right).absolute);
    };
    const auto rest = lockSides();
    Game().Tap("Region3/Card");
    Game().Frames(4);
    EXPECT_NE(lockSides(), rest);
    Game().Seconds(0.5F);
    EXPECT_EQ(lockSides(), rest);
    EXPECT_EQ(locked.DetailsStatus(), DetailsStatus::Collapsed);
    EXPECT_FALSE(details(locked)->GetSceneObject().ActiveSelf());
    // Open again, from nothing.
    Game().Tap("Region1/Card");
    Game().Frames(2);
    EXPECT_LT(height(first), 130);
    Game().Seconds(0.5F);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_FLOAT_EQ(height(first), 130);
    // The developer's check taps every card in turn: the open card closes, the next opens, and the cards after it wait
    // for that one.
    tab.Test();
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Collapsing);
    EXPECT_EQ(second.DetailsStatus(), DetailsStatus::Expanding);
    EXPECT_EQ(locked.DetailsStatus(), DetailsStatus::Collapsed);
}

/// A card's expansion ends with the run of the opening animation played for it: running that animation again while
/// the card is open, as anything else may, announces no second expansion.
TEST_F(Nest, ACardsExpansionEndsOnlyWithTheAnimationRunForIt) {
    Boot(Progress{.region = 1, .primaryMissions = 5});
    OpenFromTopBar();
    OpenTab("Missions");
    DezivesNestMissionsTabView& tab = *FindObjectOfType<DezivesNestMissionsTabView>(true);
    ASSERT_GE(tab.Regions().size(), 1U);
    RegionView& first = *tab.Regions()[0];
    int expanded = 0;
    first.RegionDetailsExpanded.Subscribe([&](RegionView&) { ++expanded; });
    Game().Tap("Region1/Card");
    Game().Seconds(0.5F);
    ASSERT_EQ(first.DetailsStatus(), DetailsStatus::Expanded);
    ASSERT_EQ(expanded, 1);

    const auto sequencers = first.GetTransform().Find("Details")->GetSceneObject().GetComponents<ui::TweenSequencer>();
    ASSERT_EQ(sequencers.size(), 2U);
    sequencers[0]->Replay();
    Game().Seconds(0.5F);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_EQ(expanded, 1);
    // It still closes and opens at a tap.
    Game().Tap("Region1/Card");
    Game().Seconds(0.5F);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Collapsed);
    Game().Tap("Region1/Card");
    Game().Seconds(0.5F);
    EXPECT_EQ(first.DetailsStatus(), DetailsStatus::Expanded);
    EXPECT_EQ(expanded, 2);
}

/// The zivaz aru stays locked, saying what unlocks it, until the player may play it; then it shows the player's mods,
/// five at most with a count of the rest, in slots made once however often the tab shows.
TEST_F(Nest, TheZivazAruTabShowsFiveOwnedModsAndCountsTheRestInSlotsMadeOnce) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("ZivazAru");
    DezivesNestZivazAruTabView& tab = *FindObjectOfType<DezivesNestZivazAruTabView>(true);
    ASSERT_FALSE(App::TournamentManager().CanShow());
    EXPECT_TRUE(Game().Find("ZivazAruTab/Unavailable"));
    Game().ExpectText("Complete spec ops mission " +
                      std::to_string(challenges::TournamentConfig::Get().UnlockSpecOps + 1) + " to unlock zivaz aru");
    EXPECT_EQ(tab.ModSlots(), 0);

    const std::vector<const char*> ids = {"mod_morebullets", "mod_increasezoom", "mod_rapidfire", "mod_extradamage",
                                          "mod_freezeshot",  "mod_slowmotion",   "mod_splitshot"};
    for (const char* id : ids) App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId(id), 1, 0);
    ASSERT_EQ(App::ModManager().OwnedMods().size(), ids.size());
    ASSERT_TRUE(App::TournamentManager().CanShow());
    OpenTab("Summary");
    OpenTab("ZivazAru");
    Game().Wait("ZivazAruTab/Available/Mods");
    EXPECT_EQ(tab.SpawnedAvailableMods(), 5);
    EXPECT_EQ(tab.MoreModsText(), "+2");
    Game().Wait("Owned/Slots/More");
    const int slots = tab.ModSlots();
    EXPECT_EQ(slots, App::ModManager().MaxModSlots() + 5);
    // The owned mods' slots stand side by side, the count after them.
    const Transform& owned = Game().Find("Owned/Slots")->GetTransform();
    float right = -1;
    for (int i = 0; i < owned.ChildCount(); ++i) {
        const Transform& child = owned.GetChild(i);
        if (!child.GetSceneObject().ActiveSelf()) continue;
        const Rect rect = child.GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GT(rect.x, right) << child.GetSceneObject().Name();
        right = rect.x + rect.width;
    }
    EXPECT_EQ(owned.GetChild(owned.ChildCount() - 1).GetSceneObject().Name(), "More");
    Game().Screenshot("/tmp/nest_zivaz_aru.png");

    OpenTab("Summary");
    OpenTab("ZivazAru");
    EXPECT_EQ(tab.ModSlots(), slots) << "the slots are made once";
    EXPECT_EQ(tab.SpawnedAvailableMods(), 5);
    EXPECT_EQ(static_cast<int>(Game().Find("Owned/Slots")->GetComponentsInChildren<ModLayout>().size()), 5)
        << "the tiles of the last showing are gone";
}

/// Locked slots are copies of the locked slot's template, after the open ones among the equipped mods' slots.
TEST_F(Nest, LockedModSlotsAreCopiesOfTheLockedTemplateAfterTheEquippedSlots) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("ZivazAru");
    DezivesNestZivazAruTabView& tab = *FindObjectOfType<DezivesNestZivazAruTabView>(true);
    const Transform& equipped = *tab.GetTransform().Find("Available/Mods/Equipped/Slots");
    const int before = equipped.ChildCount();
    tab.InitializeModSlots(1, 0, 2);
    ASSERT_EQ(equipped.ChildCount(), before + 3);
    const auto hasLock = [&](int index) { return static_cast<bool>(equipped.GetChild(index).Find("Lock")); };
    EXPECT_FALSE(hasLock(before)) << "the open slot first";
    EXPECT_TRUE(hasLock(before + 1));
    EXPECT_TRUE(hasLock(before + 2));
}

/// Every tab selection is logged from the tab that was active, the first from none; the callback of a tab change runs
/// once the view is active and after the window has announced it; an overlay hides the tabs and logs its type shown
/// and closed; and coming back to the Nest shows its active tab again, refreshed, without selecting anew.
TEST_F(Nest, TheFrameLogsEachTabAndOverlayAndShowsTheActiveTabAgainOnReturn) {
    Boot(Veteran);
    OpenFromTopBar();
    using TabChange = std::pair<std::string, std::string>;
    const auto lastTabChange = [] {
        const std::vector<JsonValue> events = analytics::LoggedEvents("DezivesNestTabChange");
        return events.empty() ? TabChange()
                              : TabChange(events.back()["parameters"]["sourceTab"].AsString(),
                                          events.back()["parameters"]["targetTab"].AsString());
    };
    ASSERT_EQ(analytics::LoggedEvents("DezivesNestTabChange").size(), 1U);
    EXPECT_EQ(lastTabChange(), TabChange("none", "Summary"));
    OpenTab("Missions");
    EXPECT_EQ(lastTabChange(), TabChange("Summary", "Missions"));

    // The active tab selected again is shown again and logged as a change to itself.
    std::vector<std::string> order;
    View().TabViewChanged.Subscribe([&](DezivesNestTabView& view) { order.push_back(EnumName(view.Type())); });
    View().ChangeTab(DezivesNestTabViewTypes::Missions, [&](DezivesNestTabView& view) {
        order.push_back(std::string("then ") + EnumName(view.Type()));
        EXPECT_EQ(View().TabViews().ActiveTabView(), &view);
    });
    EXPECT_EQ(lastTabChange(), TabChange("Missions", "Missions"));
    View().ChangeTab(DezivesNestTabViewTypes::Summary,
                     [&](DezivesNestTabView& view) { order.push_back(std::string("then ") + EnumName(view.Type())); });
    EXPECT_EQ(order, (std::vector<std::string>{"Missions", "then Missions", "Summary", "then Summary"}));
    Game().Seconds(1);

    SceneObject& main = *Game().Find("DezivesNestView/Body/Main");
    SceneObject& bottom = *Game().Find("DezivesNestView/Body/Bottom");
    Game().Tap("Top/Patent");
    Game().Wait("PatentOverlay/Strip");
    std::vector<JsonValue> toggles = analytics::LoggedEvents("DezivesNestOverlayDisplayToggle");
    ASSERT_EQ(toggles.size(), 1U);
    EXPECT_EQ(toggles.back()["parameters"]["overlay"].AsString(), "Patent");
    EXPECT_EQ(toggles.back()["parameters"]["status"].AsString(), "on");
    EXPECT_FALSE(main.ActiveSelf());
    EXPECT_FALSE(bottom.ActiveSelf());
    Game().Seconds(1);
    Game().Tap("Layer/Back");
    Game().ExpectGone("PatentOverlay/Strip", 5);
    toggles = analytics::LoggedEvents("DezivesNestOverlayDisplayToggle");
    ASSERT_EQ(toggles.size(), 2U);
    EXPECT_EQ(toggles.back()["parameters"]["overlay"].AsString(), "Patent");
    EXPECT_EQ(toggles.back()["parameters"]["status"].AsString(), "off");
    EXPECT_TRUE(main.ActiveSelf());
    EXPECT_TRUE(bottom.ActiveSelf());

    // Away and back: the summary shows again with the weapon chosen meanwhile.
    const std::size_t changes = analytics::LoggedEvents("DezivesNestTabChange").size();
    menus::MenusUiControl::Find()->ViewPresenter().PresentScreenViewController(menus::MenusScreen::Upgrades);
    Game().Seconds(1);
    const auto other = std::ranges::find_if(App::User().AllWeapons(), [](const Ref<weapons::WeaponData>& weapon) {
        return weapon && weapon != App::User().SelectedWeapon();
    });
    ASSERT_NE(other, App::User().AllWeapons().end());
    if (!(*other)->Owned()) (*other)->SetAmount(1);
    App::User().SetSelectedWeapon(*other);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    ASSERT_EQ(App::CurrentScreenName(), "DezivesNest");
    EXPECT_EQ(View().TabViews().ActiveTabView()->Type(), DezivesNestTabViewTypes::Summary);
    EXPECT_EQ(analytics::LoggedEvents("DezivesNestTabChange").size(), changes);
    Game().ExpectText(ToUpper((*other)->Title()));
}

/// The tab row is made once and kept while the player is elsewhere: a language chosen while the Nest shows, or while it
/// is away, titles its tabs in that language.
TEST_F(Nest, TheTabsAreTitledInALanguageChosenWhileTheNestShowsOrIsAway) {
    Boot(Veteran);
    OpenFromTopBar();
    const auto titles = [this] {
        std::vector<std::string> shown;
        for (const char* tab : {"Tabs/Summary", "Tabs/Gears"})
            shown.push_back(Game().Find(tab)->GetComponentInChildren<Label>(true)->Text());
        return shown;
    };
    using Titles = std::vector<std::string>;
    EXPECT_EQ(titles(), (Titles{"SUMMARY", "GEAR"}));
    localization::Localization::SetLanguage(localization::Localization::French);
    Game().Seconds(0.5F);
    EXPECT_EQ(titles(), (Titles{"RÉSUMÉ", "ÉQUIPEMENT"}));

    menus::MenusUiControl::Find()->ViewPresenter().PresentScreenViewController(menus::MenusScreen::Upgrades);
    Game().Seconds(1);
    localization::Localization::SetLanguage(localization::Localization::English);
    Game().Seconds(0.5F);
    Game().PressKey(Key::Escape);
    Game().Wait("DezivesNestView/Body/Main/Tabs");
    EXPECT_EQ(titles(), (Titles{"SUMMARY", "GEAR"}));
}

// The Nest's window is shared by every Nest screen and outlives them: once the screen whose sender it logs through is
// gone, it logs through none, where it used to keep the freed one and use it at the next overlay it closed.
TEST_F(Nest, TheSharedWindowLetsGoOfTheSenderOfAScreenThatIsGone) {
    Boot(Veteran);
    OpenFromTopBar();
    ASSERT_TRUE(View().Analytics());
    ui::ScreenViewPresenter& presenter = menus::MenusUiControl::Find()->ViewPresenter();
    presenter.PresentScreenViewController(menus::MenusScreen::DezivesNest);
    Game().Seconds(2);
    const DezivesNestAnalytics* second = View().Analytics();
    ASSERT_TRUE(second);
    Game().PressKey(Key::Escape);
    Game().Seconds(2);
    ASSERT_EQ(App::CurrentScreenName(), "Home");
    EXPECT_EQ(View().Analytics(), nullptr);

    // Opened again, the new screen's sender is the window's, and closing an overlay logs through it.
    OpenFromTopBar();
    EXPECT_TRUE(View().Analytics());
    Game().Tap("Top/Patent");
    Game().Wait("PatentOverlay/Strip");
    Game().Seconds(1);
    Game().Tap("Layer/Back");
    Game().ExpectGone("PatentOverlay/Strip", 5);
}

/// The strip marks the player's patent by its state; only a patent between the first and the last grows and flares, the
/// later ones are darkened, and the bar and its label measure the rank between the patent's bounds.
TEST_F(Nest, ThePatentStripMarksThePlayersPatentAndMeasuresTheRankToTheNext) {
    Boot(Veteran);
    struct Case {
        int rank;
        int patent;
        PatentDisplayState state;
        float fill;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, PatentDisplayState::FirstSelected, 0.F, "0 / 500"},
        {12000, 5, PatentDisplayState::Selected, 0.5F, "12,000 / 16,000"},
        {100000000, 17, PatentDisplayState::LastSelected, 1.F, "100,000,000 / 100,000,000"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.rank);
        App::User().SetRank(each.rank);
        OpenFromTopBar();
        Game().Tap("Top/Patent");
        Game().Wait("PatentOverlay/Strip");
        Game().Seconds(1);
        const PatentOverlayView& overlay = *FindObjectOfType<PatentOverlayView>(true);
        ASSERT_EQ(overlay.Patents().size(), 18U);
        for (int i = 0; i < 18; ++i) {
            auto& display = static_cast<PatentDisplay&>(*overlay.Patents()[static_cast<std::size_t>(i)]);
            // Each insignia is anchored on the one before it, the first at the strip's start.
            const Rect placed = display.GetWidget().RectInParent();
            const float start =
                i == 0 ? 0 : overlay.Patents()[static_cast<std::size_t>(i) - 1]->GetWidget().RectInParent().Right();
            EXPECT_NEAR(placed.Left(), start, 0.5F) << i;
            EXPECT_NEAR(placed.width, 170, 0.5F) << i;
            const PatentDisplayState expected =
                i == each.patent  ? each.state
                : i < each.patent ? (i == 0 ? PatentDisplayState::First : PatentDisplayState::BeforeSelected)
                                  : (i == 17 ? PatentDisplayState::Last : PatentDisplayState::AfterSelected);
            const Transform& root = display.GetSceneObject().GetTransform();
            // The state shows in the halves of the line beside the insignia: bright up to the player's patent,
            // dim after it.
            const auto shown = [&](const char* half) { return root.Find(half)->GetSceneObject().ActiveSelf(); };
            const std::string left = shown("Line/BrightLeft") ? "bright" : shown("Line/DimLeft") ? "dim" : "none";
            const std::string right = shown("Line/BrightRight") ? "bright" : shown("Line/DimRight") ? "dim" : "none";
            EXPECT_FALSE(shown("Line/BrightLeft") && shown("Line/DimLeft")) << i;
            EXPECT_FALSE(shown("Line/BrightRight") && shown("Line/DimRight")) << i;
            const std::pair<std::string, std::string> halves =
                expected == PatentDisplayState::First            ? std::pair{"none", "bright"}
                : expected == PatentDisplayState::FirstSelected  ? std::pair{"none", "dim"}
                : expected == PatentDisplayState::BeforeSelected ? std::pair{"bright", "bright"}
                : expected == PatentDisplayState::Selected       ? std::pair{"bright", "dim"}
                : expected == PatentDisplayState::AfterSelected  ? std::pair{"dim", "dim"}
                : expected == PatentDisplayState::Last           ? std::pair{"dim", "none"}
                                                                 : std::pair{"bright", "none"};
            EXPECT_EQ(std::pair(left, right), halves) << i;
            const bool grows = expected == PatentDisplayState::Selected;
            EXPECT_EQ(root.Find("Flare")->GetSceneObject().ActiveSelf(), grows) << i;
            const Ref<RectTransform> insignia = root.Find("Insignia")->GetComponent<RectTransform>();
            // Each of its four offsets grows by the ratio and is cut to whole units: 55 becomes 71 on every side.
            EXPECT_FLOAT_EQ(insignia->Width(), grows ? 142 : 110) << i;
            EXPECT_FLOAT_EQ(insignia->Height(), grows ? 142 : 110) << i;
            const float alpha = root.Find("Insignia")->GetComponent<Image>()->GetColor().a;
            EXPECT_FLOAT_EQ(alpha, 1) << i;
            const bool dark = root.Find("Insignia")->GetComponent<Image>()->GetColor().r < 0.5F;
            EXPECT_EQ(dark, i > each.patent) << i;
        }
        // The progress group moves under the player's patent and stands at its widget's position.
        const Transform& current = overlay.Patents()[static_cast<std::size_t>(each.patent)]->GetWidget().GetTransform();
        const Ref<Transform> progress = current.Find("Progress");
        ASSERT_TRUE(progress);
        EXPECT_FLOAT_EQ(progress->Find("Bar/Fill")->GetComponent<Image>()->FillAmount(), each.fill);
        EXPECT_EQ(progress->Find("Label")->GetComponent<Label>()->Text(), each.label);
        EXPECT_TRUE(progress->GetSceneObject().ActiveSelf());
        EXPECT_NEAR(progress->Position().x, current.Position().x, 0.5F);
        EXPECT_NEAR(progress->Position().y, current.Position().y, 0.5F);
        Game().Screenshot("/tmp/nest_patent_strip_" + std::to_string(each.patent) + ".png");
        Game().Tap("Layer/Back");
        Game().ExpectGone("PatentOverlay/Strip", 5);
        Game().PressKey(Key::Escape);
        Game().Seconds(2);
    }
}

/// With the PvP arena switched off the patent strip stands still behind a coming-soon notice.
TEST_F(Nest, ThePatentsAreComingSoonWhileThePvpArenaIsOff) {
    Boot(Veteran);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"PvpConfig": {"ForceDisable": true}})");
    OpenFromTopBar();
    Game().Tap("Top/Patent");
    Game().Wait("PatentOverlay/ComingSoon");
    Game().ExpectText("Coming Soon");
    const Ref<SceneObject> strip = Game().Find("PatentOverlay/Strip");
    ASSERT_TRUE(strip);
    const Ref<ScrollView> scroll = strip->GetComponent<ScrollView>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->Enabled());
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_patents_coming_soon.png");
}

/// In the second city the gear opens, and the PvP arena and zivaz aru show the player's standing.
TEST_F(Nest, TheGearAndTheArenasShowForAPlayerOfTheSecondCity) {
    Boot({.region = 1, .primaryMissions = 3});
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("tournamentConfig", JsonValue::Object({{"enabled", true}}));
    });
    Relaunch();
    OpenFromTopBar();
    OpenTab("Gears");
    Game().Wait("Unlocked/Left/Head");
    // The bare head, the default, shows the picture of its own that ships with the game, not the gear's placeholder.
    const Ref<Image> headIcon = Game().Find("Unlocked/Left/Head/Icon")->GetComponent<Image>();
    EXPECT_NE(headIcon->GetSprite().Name(), GearBoxView::DefaultThumbnail);
    EXPECT_EQ(headIcon->GetTexture(), Resources::Load<Texture>("gear/icons/BareHead"));
    Game().Screenshot("/tmp/nest_gears.png");
    Game().Tap("Unlocked/Left/Head");
    Game().Wait("GearsOverlay/Info/Title");
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_gears_overlay.png");
    const auto& overlay = *FindObjectOfType<GearsOverlayView>(true);
    EXPECT_EQ(overlay.Mode(), TypeOfElem::Gear);
    const int first = overlay.CurrentIndex();
    Game().Tap("GearsOverlay/Next");
    EXPECT_NE(overlay.CurrentIndex(), first);
    Game().Tap("Layer/Back");
    Game().Seconds(1);

    OpenTab("PvpArena");
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_pvp.png");
    // The season's time left is set whole, clear of the trophies and of the league's name.
    {
        const Ref<SceneObject> season = Game().Find("League/Text/Season");
        ASSERT_TRUE(season && season->ActiveInHierarchy());
        const Ref<Label> seasonLabel = season->GetComponent<Label>();
        EXPECT_NE(seasonLabel->Text().find("Season ends in"), std::string::npos) << seasonLabel->Text();
        EXPECT_EQ(seasonLabel->LineCount(), 1);
        EXPECT_FLOAT_EQ(seasonLabel->FittedFontSize(), seasonLabel->FontSize());
        const Rect seasonRect = season->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(seasonLabel->PrintedSize().x, seasonRect.width);
        for (const char* other :
             {"League/Trophies/Caption", "League/Trophies/Value", "League/Text/Name", "League/Text/Division"}) {
            const Ref<SceneObject> found = Game().Find(other);
            ASSERT_TRUE(found) << other;
            EXPECT_FALSE(seasonRect.Overlaps(found->GetComponent<RectTransform>()->ScreenRect())) << other;
        }
    }
    if (Game().Find("Tabs/ZivazAru")) {
        OpenTab("ZivazAru");
        Game().Seconds(1);
        Game().Screenshot("/tmp/nest_zivazaru.png");
    }
}

/// Browsing the patterns and the decals, each one's bonus reads "+N%" (what its multiplier adds, in whole percent)
/// under the name of the bonus it gives, damage before fire rate; in French too.
TEST_F(Nest, EachPatternAndDecalShowsItsBonusAsAWholePercent) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    OpenTab("Gears");
    Game().Wait("Boosts/Pattern");
    using localization::Localization;
    const auto text = [this](const char* path) { return Game().Find(path)->GetComponent<Label>()->Text(); };
    for (const auto language : {Localization::English, Localization::French}) {
        Localization::SetLanguage(language);
        for (const char* area : {"Boosts/Pattern", "Boosts/Decal"}) {
            SCOPED_TRACE(area);
            Game().Tap(area);
            Game().Wait("GearsOverlay/Info/Title");
            Game().Seconds(0.5F);
            std::map<std::string, std::string> bonuses;
            for (int i = 0; i < 8; ++i) {
                bonuses[text("GearsOverlay/Info/Title")] =
                    text("GearsOverlay/Info/Figures/Left/Upper") + " " + text("GearsOverlay/Info/Figures/Left/Lower");
                Game().Tap("GearsOverlay/Next");
            }
            EXPECT_EQ(FindObjectOfType<GearsOverlayView>(true)->Mode(),
                      std::string(area) == "Boosts/Pattern" ? TypeOfElem::Pattern : TypeOfElem::Decal);
            const std::string damage = ToUpper(Localization::Get("Damage"));
            const std::string rate = ToUpper(Localization::Get("FireRate"));
            // Woodland and the skull give damage only, the desert fire rate only, the star both: damage is shown.
            int seen = 0;
            for (const auto& [key, expected] : std::map<std::string, std::string>{{"BoostWoodlandPattern", damage},
                                                                                  {"BoostDesertPattern", rate},
                                                                                  {"BoostSkullDecal", damage},
                                                                                  {"BoostStarDecal", damage}}) {
                const auto found = bonuses.find(Localization::Get(key));
                if (found == bonuses.end()) continue;
                ++seen;
                EXPECT_EQ(found->second, expected + " +5%") << key;
            }
            EXPECT_EQ(seen, 2);
            Game().Tap("Layer/Back");
            Game().Seconds(1);
        }
    }
    Localization::SetLanguage(Localization::English);
}

/// The arena tabs write the points they are given, grouped by the language's rule: the PvP tab the player's rank
/// points, with a squad or without; the zivaz aru tab the week's skull points when its rank answer comes, and "-" for
/// skull points it is not given. A failed rank answer leaves the skull points as they were.
TEST_F(Nest, TheArenaTabsWriteTheGivenPointsGroupedAndADashForAbsentSkullPoints) {
    Boot({.region = 1, .primaryMissions = 3});
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("tournamentConfig", JsonValue::Object({{"enabled", true}}));
    });
    Relaunch();
    const auto text = [this](std::string_view name) {
        const Ref<SceneObject> found = Game().Find(name);
        return found ? found->GetComponent<Label>()->Text() : std::string("(none)");
    };
    App::PvpManager().Player().SetPvpScore(4321);
    App::TournamentManager().SetPlayerScore(12345);
    ASSERT_TRUE(App::TournamentManager().CanShow());
    Game().Server().Script("metagame.rankingsHandler.getMember", backend::Reply::Refuse("KVX-500"));
    OpenFromTopBar();

    OpenTab("PvpArena");
    ASSERT_TRUE(Game().RunUntil([&] { return text("Cards/Squad/Points") == "4,321"; }, 10))
        << text("Cards/Squad/Points");
    Game().Screenshot("/tmp/nest_pvp_points.png");
    DezivesNestPvpArenaTabView& pvp = *FindObjectOfType<DezivesNestPvpArenaTabView>(true);
    pvp.SetSquadLeague(Sprite(), "Owls", 1234567);
    EXPECT_EQ(text("Cards/Squad/Points"), "1,234,567");
    pvp.SetUnexistantSquad(7);
    EXPECT_EQ(text("Cards/Squad/Points"), "7");
    // Nothing but the tab writes the points: they stand as given while the player's rank points change.
    App::PvpManager().Player().SetPvpScore(5000);
    Game().Seconds(3.5);
    EXPECT_EQ(text("Cards/Squad/Points"), "7");

    // Every rank answer fails: the skull points keep the template's "-".
    OpenTab("ZivazAru");
    Game().Seconds(3.5);
    EXPECT_EQ(text("Week/Points/Value"), "-");
    EXPECT_EQ(text("Week/Global/Value"), "-");
    Game().Server().ClearScripts();
    Game().Server().WithWorld([](backend::World& world) {
        world.rankings.SetScore(App::MetagamePlayerHolder().Player().userId, "tournament", 12345);
    });
    OpenTab("Summary");
    OpenTab("ZivazAru");
    ASSERT_TRUE(Game().RunUntil([&] { return text("Week/Points/Value") == "12,345"; }, 10))
        << text("Week/Points/Value");
    Game().Screenshot("/tmp/nest_zivazaru_points.png");
    DezivesNestZivazAruTabView& zivazAru = *FindObjectOfType<DezivesNestZivazAruTabView>(true);
    const struct {
        std::optional<int> points;
        const char* text;
    } cases[] = {{std::nullopt, "-"}, {0, "0"}, {987, "987"}, {1234567, "1,234,567"}};
    for (const auto& each : cases) {
        zivazAru.PopulatePlayerPerformance(each.points, 3);
        EXPECT_EQ(text("Week/Points/Value"), each.text) << each.points.value_or(-1);
    }
}

/// The fade of each slot's model on the Nest's character: 1 opaque, lower more transparent.
std::map<gear::GearSlot, float> Fades(const gear::CharacterModelManager& model) {
    static const PropertyId fade("_Fade");
    std::map<gear::GearSlot, float> fades;
    for (const auto& [slot, object] : model.Builder()->GearBySlot()) {
        if (!object) continue;
        for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>(true))
            fades[slot] = renderer->Properties().HasProperty(fade) ? renderer->Properties().GetFloat(fade) : 1;
    }
    return fades;
}

TEST_F(Nest, TheGearsOverlayClosesInOnTheSlotAndFadesAllButItsItemWhenThatItemIsOn) {
    Boot({.region = 1, .primaryMissions = 3});
    // A shirt with a model of its own, whose content is fetched.
    Ref<gear::GearData> worn;
    DezivesNestCharacterManager* const nest = WearAModelAndOpenTheGears(gear::GearSlot::Torso, worn);
    ASSERT_TRUE(nest);
    DezivesNestCharacterManager& character = *nest;
    gear::CharacterModelManager& model = *character.GetModel();

    // The figure carries the selected rifle slung on its back.
    ASSERT_TRUE(Game().RunUntil([&] { return bool(model.Weapon()); }, 10));
    EXPECT_EQ(model.CurrentWeapon(), App::User().SelectedWeapon());
    EXPECT_EQ(model.Weapon()->GetTransform().Parent()->GetSceneObject().Name(), "Bag_JNT");
    EXPECT_EQ(model.Weapon()->Layer(), model.GetSceneObject().Layer());
    Game().Screenshot("/tmp/nest_gears_weapon.png");

    // The Nest's own light is out on the tab; its lamp lights the stage's layer alone.
    const Ref<Animator>& light = character.GetLightAnimator();
    ASSERT_TRUE(light);
    const Ref<Light> lamp = light->GetComponentInChildren<Light>(true);
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(light->GetBool(GearsOverlayView::insideNestGear));
    EXPECT_EQ(lamp->intensity, 0);
    EXPECT_EQ(lamp->cullingMask, LayerMask::Of(model.GetSceneObject().Layer()))
        << "the menus' own scene is not lit by it";

    // On the tab the figure does not turn.
    gear::CharacterTurnTable& turnTable = *character.GetTurnTable();
    const Quaternion rest = turnTable.GetTransform().LocalRotation();
    EXPECT_FALSE(turnTable.Enabled());

    Game().Tap("Unlocked/Right/Shirt");
    Game().Wait("GearsOverlay/Info/Title");
    // Looking at an item switches the light on it.
    EXPECT_TRUE(light->GetBool(GearsOverlayView::insideNestGear));
    auto& overlay = *FindObjectOfType<GearsOverlayView>(true);
    const Ref<RectTransform> stage = Game().Find("GearsOverlay/Window/Stage")->GetComponent<RectTransform>();
    EXPECT_TRUE(overlay.IsMovingToViewpoint());
    EXPECT_FALSE(turnTable.Enabled()) << "no turning on the way to the close-up";
    EXPECT_FALSE(overlay.HoldsTurnTable());
    const float windowHeight = Game().Find("GearsOverlay/Window")->GetComponent<RectTransform>()->ScreenRect().height;
    ASSERT_TRUE(Game().RunUntil([&] { return !overlay.IsMovingToViewpoint(); }, 5));
    // The lamp is on, and shines on the stage as it was set, however the close-up turned the widgets that carry it.
    Game().Seconds(1);
    EXPECT_GT(lamp->intensity, 0.35F);
    EXPECT_LT(Quaternion::Angle(lamp->GetTransform().Rotation(), Quaternion::Euler({8, 210, 0})), 0.1);
    // Switched back, the light goes out.
    light->SetBool(GearsOverlayView::insideNestGear, false);
    Game().Seconds(1);
    EXPECT_EQ(lamp->intensity, 0);
    light->SetBool(GearsOverlayView::insideNestGear, true);
    Game().Seconds(1);
    // The close-up enlarges the picture, and the stage's camera draws at the enlarged size.
    EXPECT_EQ(stage->Shift(), Vector2(0, -150)) << "the torso's close-up";
    EXPECT_FLOAT_EQ(stage->GetTransform().LocalScale().x, 1.7F);
    const Rect enlarged = character.Picture()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(enlarged.height, windowHeight * 1.7F, 2);
    EXPECT_EQ(character.StageCamera()->targetTexture->Height(), RoundToInt(enlarged.height));
    // Arrived, the overlay takes the turn table over: a drag turns the character, which then settles back.
    EXPECT_TRUE(overlay.HoldsTurnTable());
    EXPECT_TRUE(turnTable.Enabled());
    Game().Drag("GearsOverlay/Window/TouchArea", {-300, 0});
    Game().Frames(3);
    EXPECT_GT(Quaternion::Angle(turnTable.GetTransform().LocalRotation(), rest), 1) << "the drag turned it";
    Game().Seconds(6);
    EXPECT_LT(Quaternion::Angle(turnTable.GetTransform().LocalRotation(), rest), 0.5F) << "it settled back";
    Game().Drag("GearsOverlay/Window/TouchArea", {-300, 0});
    Game().Frames(3);
    EXPECT_GT(lamp->intensity, 0.35F);
    Game().Screenshot("/tmp/nest_gears_torso.png");

    // The equipped shirt is on: it stands out, and whatever else is worn is faded.
    const Ref<gear::GearData> shirt = overlay.GetGearFromIndex();
    ASSERT_EQ(shirt, worn);
    ASSERT_TRUE(character.Wears(*shirt));
    std::map<gear::GearSlot, float> fades = Fades(model);
    EXPECT_EQ(fades[gear::GearSlot::Torso], 1);
    for (const auto& [slot, value] : fades) {
        if (slot != gear::GearSlot::Torso) EXPECT_FLOAT_EQ(value, model.GearAlpha) << EnumName(slot);
    }

    // Stepping to each other shirt: one whose content is not here leaves the slot bare and nothing faded.
    for (int step = 1; step < 4; ++step) {
        Game().Tap("GearsOverlay/Next");
        Game().Frames(2);
        const Ref<gear::GearData> shown = overlay.GetGearFromIndex();
        ASSERT_TRUE(shown);
        fades = Fades(model);
        if (character.Wears(*shown)) {
            EXPECT_EQ(fades[gear::GearSlot::Torso], 1) << shown->Title();
        } else {
            EXPECT_FALSE(model.Builder()->ContainsSlot(gear::GearSlot::Torso)) << shown->Title();
            for (const auto& [slot, value] : fades) EXPECT_EQ(value, 1) << EnumName(slot) << " with " << shown->Title();
        }
    }
    Game().Screenshot("/tmp/nest_gears_preview.png");

    // Back on the tab, the figure is whole, opaque and in its own place again, facing as it did.
    Game().Tap("Layer/Back");
    EXPECT_FALSE(overlay.HoldsTurnTable());
    EXPECT_LT(Quaternion::Angle(turnTable.GetTransform().LocalRotation(), rest), 0.01);
    EXPECT_FALSE(turnTable.Enabled()) << "the turn table is the close-up's alone";
    Game().Seconds(1);
    EXPECT_EQ(stage->Shift(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(stage->GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(model.Builder()->ContainsSlot(gear::GearSlot::Torso));
    for (const auto& [slot, value] : Fades(model)) EXPECT_EQ(value, 1) << EnumName(slot);
}

/// A slot's default item has no model of its own: the figure's body wears its look. Browsed in the close-up, the body
/// stands out as a worn item's model does, and the gear worn over it and the weapon fade.
TEST_F(Nest, TheDefaultShirtStandsOutOnTheBodyWhileTheGearOverItFades) {
    Boot({.region = 1, .primaryMissions = 3});
    gear::GearManager& gears = App::GearManager();
    const Ref<gear::GearData> plain = gears.GetDefaultGearPerSlot().ValueOr(gear::GearSlot::Torso);
    ASSERT_TRUE(plain);
    // A vest, with a model of its own, worn over the shirt.
    Ref<gear::GearData> vest;
    DezivesNestCharacterManager* const nest = WearAModelAndOpenTheGears(gear::GearSlot::BodyArmor, vest);
    ASSERT_TRUE(nest);
    DezivesNestCharacterManager& character = *nest;
    gear::CharacterModelManager& model = *character.GetModel();
    ASSERT_TRUE(Game().RunUntil([&] { return model.Builder()->ContainsSlot(gear::GearSlot::BodyArmor); }, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return bool(model.Weapon()); }, 10));
    const auto fadeOf = [](const SceneObject& object) {
        static const PropertyId fade("_Fade");
        const Ref<Renderer> renderer = object.GetComponentInChildren<Renderer>(true);
        return renderer && renderer->Properties().HasProperty(fade) ? renderer->Properties().GetFloat(fade) : 1.0F;
    };
    // The rig's own mesh, beside the models worn over it.
    const auto bodyFade = [&] {
        const Ref<SceneObject>& rig = model.Builder()->CharacterObject();
        const Ref<Transform> body = rig->GetTransform().Find("Body");
        return body ? fadeOf(body->GetSceneObject()) : -1.0F;
    };

    Game().Tap("Unlocked/Right/Shirt");
    Game().Wait("GearsOverlay/Info/Title");
    auto& overlay = *FindObjectOfType<GearsOverlayView>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return !overlay.IsMovingToViewpoint(); }, 5));
    Game().Seconds(1);
    ASSERT_EQ(overlay.GetGearFromIndex(), plain);
    EXPECT_FALSE(model.Builder()->ContainsSlot(gear::GearSlot::Torso)) << "the plain shirt is the body's own";
    EXPECT_EQ(bodyFade(), 1);
    EXPECT_FLOAT_EQ(Fades(model)[gear::GearSlot::BodyArmor], model.GearAlpha) << "the vest over the shirt fades";
    EXPECT_FLOAT_EQ(fadeOf(*model.Weapon()), model.GearAlpha);
    Game().Screenshot("nest_default_shirt.png");

    // Away to another shirt and back: the body stands out again.
    Game().Tap("GearsOverlay/Next");
    Game().Frames(2);
    ASSERT_NE(overlay.GetGearFromIndex(), plain);
    Game().Tap("GearsOverlay/Previous");
    Game().Frames(2);
    ASSERT_EQ(overlay.GetGearFromIndex(), plain);
    EXPECT_EQ(bodyFade(), 1);
    EXPECT_FLOAT_EQ(Fades(model)[gear::GearSlot::BodyArmor], model.GearAlpha);

    Game().Tap("Layer/Back");
    Game().Seconds(1);
    EXPECT_EQ(bodyFade(), 1);
    for (const auto& [slot, value] : Fades(model)) EXPECT_EQ(value, 1) << EnumName(slot);
}

/// The Nest's figure stands on a stage of its own, out of the interface and out of sight of every other camera, in the
/// equipped gear; the stage's camera draws it into the picture that the tab on show holds.
TEST_F(Nest, TheFigureWearsTheEquippedGearOnAStageOfItsOwnWhoseCameraDrawsThePicture) {
    Boot({.region = 1, .primaryMissions = 3});
    const Ref<gear::GearData> jacket = Resources::Load<gear::GearData>("gear/CamoJacket");
    ASSERT_TRUE(jacket);
    jacket->SetAmount(1);
    App::GearManager().EquipGear(jacket);
    const bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    App::Bundles().Request(needed);
    ASSERT_TRUE(Game().RunUntil([&] { return App::Bundles().IsReady(needed); }, 30));
    OpenFromTopBar();
    DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
    const gear::CharacterModelManager& model = *character.GetModel();
    const Ref<Image> picture = character.Picture();
    ASSERT_TRUE(Game().RunUntil([&] { return picture->GetSceneObject().ActiveInHierarchy(); }, 10));
    Game().Seconds(1);

    // Every slot that is dressed wears its equipped item.
    for (const auto& [slot, equipped] : App::GearManager().EquippedGear()) {
        if (equipped && model.EquippedData().contains(slot))
            EXPECT_EQ(model.EquippedData().at(slot), equipped) << EnumName(slot);
    }
    ASSERT_TRUE(model.EquippedData().contains(gear::GearSlot::Torso));
    EXPECT_EQ(model.EquippedData().at(gear::GearSlot::Torso), jacket);
    EXPECT_TRUE(model.Builder()->ContainsSlot(gear::GearSlot::Torso));

    // The stage stands in the world, not in the interface, on a layer that only its own camera draws.
    const Ref<Camera> camera = character.StageCamera();
    const Transform& stage = *camera->GetTransform().Parent();
    EXPECT_FALSE(stage.Parent());
    EXPECT_FALSE(stage.GetComponent<RectTransform>());
    EXPECT_LT(stage.Position().y, -100);
    const int layer = Layers::NameToLayer("UI3d");
    EXPECT_EQ(camera->cullingMask, LayerMask::Of(layer));
    ASSERT_TRUE(model.Builder()->CharacterObject());
    EXPECT_EQ(model.Builder()->CharacterObject()->Layer(), layer);
    EXPECT_EQ(model.Builder()->GearBySlot().at(gear::GearSlot::Torso)->Layer(), layer);
    for (const Ref<Camera>& other : FindObjectsOfType<Camera>()) {
        if (other != camera && other->IsActiveAndEnabled())
            EXPECT_FALSE(other->cullingMask.Contains(layer)) << other->GetSceneObject().Name();
    }

    // The camera draws into the picture, at the picture's size on screen, and the figure fills a good part of it.
    const Ref<RenderTexture> drawn = camera->targetTexture;
    ASSERT_TRUE(drawn);
    EXPECT_EQ(picture->GetTexture(), drawn);
    const Rect area = picture->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(drawn->Width(), RoundToInt(area.width));
    EXPECT_EQ(drawn->Height(), RoundToInt(area.height));
    Game().Screenshot("/tmp/nest_figure.png");
    const Bitmap filmed = drawn->ReadPixels();
    const auto covered = std::ranges::count_if(filmed.pixels, [](const Color32& pixel) { return pixel.a > 0; });
    EXPECT_GT(static_cast<double>(covered) / static_cast<double>(filmed.pixels.size()), 0.05);

    // Another tab carries the same figure; leaving the Nest puts the stage out.
    OpenTab("Gears");
    EXPECT_TRUE(picture->GetTransform().IsChildOf(Game().Find("Unlocked/Character")->GetTransform()));
    EXPECT_TRUE(camera->IsActiveAndEnabled());
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(1);
    EXPECT_FALSE(camera && camera->IsActiveAndEnabled());
}

TEST_F(Nest, TwoGearChangesInQuickSuccessionDressTheFigureOnceHalfASecondAfterTheSecond) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    OpenTab("Gears");
    DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return character.GetModel() != nullptr; }, 10));
    gear::GearManager& gears = App::GearManager();
    const auto all = GetGearsBySlot::GetAllGearsBySlot(nullptr);
    const auto& shirts = all.at(gear::GearSlot::Torso);
    ASSERT_GE(shirts.size(), 2U);
    shirts[0]->SetAmount(1);
    shirts[1]->SetAmount(1);
    int dressed = 0;
    const Tracked listener;
    character.GetModel()->OnCharacterUpdated.Subscribe(&listener, [&] { ++dressed; });
    gears.EquipGear(shirts[1]);
    Game().Seconds(0.3);
    gears.EquipGear(shirts[0]);
    Game().Seconds(0.4);
    EXPECT_EQ(dressed, 0) << "still within half a second of the second change";
    Game().Seconds(0.2);
    EXPECT_EQ(dressed, 1);
    Game().Seconds(1);
    EXPECT_EQ(dressed, 1);
}

/// An item put on while the Nest shows, whose content is not on the device yet, is dressed once its content has come,
/// rather than leaving its slot bare.
TEST_F(Nest, AnItemWornBeforeItsContentHasComeIsDressedOnceItComes) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    OpenTab("Gears");
    DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return character.GetModel() != nullptr; }, 10));
    gear::CharacterModelManager& model = *character.GetModel();
    const Ref<gear::GearData> jacket = Resources::Load<gear::GearData>("gear/CamoJacket");
    ASSERT_TRUE(jacket);
    const bundles::BundleSet content = App::Bundles().GetBundlesByName({jacket->GearBundleName()});
    ASSERT_FALSE(content.empty());
    ASSERT_FALSE(App::Bundles().IsReady(content)) << "the jacket's content is not on the device yet";
    jacket->SetAmount(1);
    App::GearManager().EquipGear(jacket);
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const auto worn = model.EquippedData().find(gear::GearSlot::Torso);
            return worn != model.EquippedData().end() && worn->second == jacket &&
                   model.Builder()->ContainsSlot(gear::GearSlot::Torso);
        },
        30))
        << "the jacket is on once its content has come";
    EXPECT_TRUE(App::Bundles().IsReady(content));
}

/// The texture a slot's model shows in one of its paint properties, or none.
Ref<Texture> Painted(const gear::CharacterModelManager& model, gear::GearSlot slot, std::string_view property) {
    const auto found = model.Builder()->GearBySlot().find(slot);
    if (found == model.Builder()->GearBySlot().end() || !found->second) return {};
    for (const Ref<Renderer>& renderer : found->second->GetComponentsInChildren<Renderer>(true)) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            const PropertyId id(property);
            if (material->HasProperty(id) && material->GetTexture(id)) return material->GetTexture(id);
        }
    }
    return {};
}

/// Lays rules over a shipped item, as its content would carry them.
void GiveRules(gear::GearData& gear, const std::string& json) {
    ReferenceContext context;
    Fields::Of(gear).Read(JsonValue::Parse(json), context);
}

TEST_F(Nest, TheCharacterFollowsTheFacesEthnicityTheSetsTheReplacementsAndTheBoostsTimeLeft) {
    Boot({.region = 1, .primaryMissions = 3});
    gear::GearManager& gears = App::GearManager();
    const Ref<gear::GearData> jacket = Resources::Load<gear::GearData>("gear/CamoJacket");
    const Ref<gear::GearData> trousers = Resources::Load<gear::GearData>("gear/CargoTrousers");
    const Ref<gear::GearData> vest = Resources::Load<gear::GearData>("gear/FieldVest");
    const Ref<gear::GearData> asianFace = Resources::Load<gear::GearData>("gear/FaceB");
    ASSERT_TRUE(jacket && trousers && vest && asianFace);
    for (const Ref<gear::GearData>& item : {jacket, trousers, vest, asianFace}) item->SetAmount(1);
    // The jacket has an Asian look whose model is not in its bundle; worn with the trousers its set's model is missing
    // too; the vest, beside the trousers, would take a model that is missing as well. A missing model leaves the slot
    // bare, so each rule shows in whether its slot is dressed.
    // Each other model is named in the item's own bundle.
    const auto models = [](const gear::GearData& item, const std::string& name) {
        const std::string model = R"({"name": ")" + name + R"(", "bundleName": ")" + item.GearBundleName() + R"("})";
        return R"("_womanTemplate": )" + model + R"(, "_manTemplate": )" + model;
    };
    GiveRules(*jacket, R"({"_ethnicity": "Caucasian",
        "_ethnicityObjectGroup": [{"_ethnicity": "Asian", )" +
                           models(*jacket, "Missing.glb") + R"(}],
        "alternateInGearSet": {"whenAllEquipped": ["gear/CamoJacket", "gear/CargoTrousers"], )" +
                           models(*jacket, "MissingSet.glb") + "}}");
    GiveRules(*vest, R"({"_gearReplace": [{"_gearToCheck": "gear/CargoTrousers", "_gearsToAvoid": [], )" +
                         models(*vest, "MissingBeside.glb") + "}]}");
    const Ref<gear::PatternData> pattern = gears.AllPatterns()[0];
    const Ref<gear::DecalData> decal = gears.AllDecals()[0];
    pattern->UpdateTime(App::DateTime().UtcNow() + TimeSpan::FromHours(1));
    decal->UpdateTime(App::DateTime().UtcNow() - TimeSpan::FromSeconds(1));
    gears.SetCurrentPatternSilent(pattern);
    gears.SetCurrentDecalSilent(decal);
    gears.EquipGear(jacket);
    bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    for (bundles::IBundle* bundle :
         App::Bundles().GetBundlesByName({trousers->GearBundleName(), vest->GearBundleName()}))
        needed.push_back(bundle);
    App::Bundles().Request(needed);
    ASSERT_TRUE(Game().RunUntil([&] { return App::Bundles().IsReady(needed); }, 30));
    // The shipped clothes' shader reads both paints.
    const Ref<SceneObject> jacketModel = jacket->GetTemplate(gears.CurrentEthnicity(), gear::PvpCharacter::Man);
    ASSERT_TRUE(jacketModel);
    for (const Ref<Renderer>& renderer : jacketModel->GetComponentsInChildren<Renderer>(true)) {
        for (const Ref<Material>& material : renderer->SharedMaterials()) {
            EXPECT_TRUE(material->HasProperty("_PatternTex") && material->HasProperty("_DecalTex")) << material->Name();
        }
    }
    OpenFromTopBar();
    OpenTab("Gears");
    DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return character.GetModel() != nullptr; }, 10));
    gear::CharacterModelManager& model = *character.GetModel();
    // The gear's content is in: its download status has hidden itself.
    EXPECT_FALSE(character.GetTransform().Find("Download/Status")->GetSceneObject().ActiveSelf());
    character.ResetCharacter();
    ASSERT_TRUE(Game().RunUntil([&] { return model.Builder()->ContainsSlot(gear::GearSlot::Torso); }, 5));
    const auto dressed = [&](const Ref<gear::GearData>& item) {
        return model.Builder()->ContainsSlot(item->Slot()) && model.EquippedData().contains(item->Slot()) &&
               model.EquippedData().at(item->Slot()) == item;
    };
    ASSERT_TRUE(dressed(jacket));

    // The pattern with time left paints the jacket; the decal that ran out a second ago does not.
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_PatternTex"), pattern->GetTexture());
    EXPECT_FALSE(Painted(model, gear::GearSlot::Torso, "_DecalTex"));
    // The gear store's preview paints it whatever its time.
    Game().Frames(2);
    Game().Screenshot("/tmp/nest_painted.png");
    model.ApplyDecal(*decal);
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_DecalTex"), decal->GetTexture());
    Game().Frames(2);
    Game().Screenshot("/tmp/nest_painted_preview.png");

    // An Asian face dresses every item that has looks by ethnicity in the Asian one.
    character.ChangeModelGear(asianFace->Slot(), asianFace);
    EXPECT_FALSE(dressed(jacket)) << "the jacket took its Asian look";
    character.ResetCharacter();
    ASSERT_TRUE(Game().RunUntil([&] { return dressed(jacket); }, 5));

    // The whole set changes the jacket to its set's model; taking a piece off brings the jacket's own back.
    character.ChangeModelGear(trousers->Slot(), trousers);
    EXPECT_TRUE(dressed(trousers));
    EXPECT_FALSE(model.Builder()->ContainsSlot(gear::GearSlot::Torso)) << "the set's model";
    character.ResetCharacter();
    ASSERT_TRUE(Game().RunUntil([&] { return dressed(jacket); }, 5));

    // Beside the trousers the vest takes the model its rule names.
    character.ChangeModelGear(vest->Slot(), vest);
    EXPECT_TRUE(model.Builder()->ContainsSlot(gear::GearSlot::BodyArmor));
    character.ChangeModelGear(trousers->Slot(), trousers);
    EXPECT_FALSE(model.Builder()->ContainsSlot(gear::GearSlot::BodyArmor)) << "the vest's model beside the trousers";
}

/// A pattern's or a decal's action in the gears overlay opens the gear store's boosts on that kind's tab.
TEST_F(Nest, ThePatternAndDecalActionsOpenTheBoostStoreOnTheirOwnTab) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    OpenTab("Gears");
    const auto opensTheStoreOn = [&](const std::string& kind) {
        ASSERT_TRUE(Game().RunUntil(
            [&] {
                const Ref<gear::NewGearTemporaryBoostStoreView> store =
                    FindObjectOfType<gear::NewGearTemporaryBoostStoreView>();
                return store && store->IsInitialised() &&
                       (kind == "Decal" ? store->Decals() : static_cast<Component&>(store->Patterns()))
                           .GetSceneObject()
                           .ActiveSelf() &&
                       !(kind == "Decal" ? static_cast<Component&>(store->Patterns()) : store->Decals())
                            .GetSceneObject()
                            .ActiveSelf();
            },
            10))
            << kind;
        Game().Seconds(1);
        Game().Screenshot("/tmp/nest_boost_store_" + kind + ".png");
        Game().PressKey(Key::Escape);
    };
    for (const std::string kind : {"Decal", "Pattern"}) {
        Game().Tap("Unlocked/Boosts/" + kind);
        Game().Wait("GearsOverlay/Info/Title");
        Game().Seconds(1);
        const auto& overlay = *FindObjectOfType<GearsOverlayView>(true);
        EXPECT_EQ(overlay.Mode(), kind == "Decal" ? TypeOfElem::Decal : TypeOfElem::Pattern);
        std::string action;
        for (const char* button : {"Buy", "Equip", "Equipped", "NeedsPremium", "NeedsPatent"}) {
            const Ref<SceneObject> found = Game().Find(std::string("GearsOverlay/Info/Actions/") + button);
            if (found && found->ActiveInHierarchy()) action = button;
        }
        ASSERT_FALSE(action.empty()) << kind;
        Game().Tap("GearsOverlay/Info/Actions/" + action);
        opensTheStoreOn(kind);
        Game().Wait("Layer/Back");
        Game().Tap("Layer/Back");
        Game().Wait("Unlocked/Boosts/Pattern");
        Game().Seconds(1);
    }
    // Without one applied, the tab's own button goes to the store straight away.
    Game().Screenshot("/tmp/nest_gears_boosts.png");
    for (const std::string kind : {"Decal", "Pattern"}) {
        Game().Tap("Unlocked/Boosts/" + kind + "/Without/Get");
        opensTheStoreOn(kind);
        Game().Wait("Unlocked/Boosts/Pattern");
        Game().Seconds(1);
    }
}

/// Each way out of the Nest is logged once, with the screen it leads to, and then leads there.
TEST_F(Nest, EachWayOutIsLoggedOnceWithTheScreenItLeadsTo) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    menus::MenusUiControl& shell = *menus::MenusUiControl::Find();
    const auto nest =
        std::dynamic_pointer_cast<DezivesNestViewController>(shell.ViewPresenter().GetCurrentScreenViewController());
    ASSERT_TRUE(nest);
    const DezivesNestButtonCallbacks ways = nest->BuildCallbacksStruct();
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const std::vector<std::pair<std::function<void()>, menus::MenusScreen>> cases = {
        {ways.OnSquadClicked, menus::MenusScreen::ClanScreen},
        {ways.OnTotalPowerScoreClicked, menus::MenusScreen::PowerScoreLeaderboardPageView},
        {ways.OnLegendaryTrophiesClicked, menus::MenusScreen::LegendaryTrophiesLeaderboards},
        {ways.OnPatternBuyClicked, menus::MenusScreen::GearStorePatterns},
        {ways.OnDecalBuyClicked, menus::MenusScreen::GearStorePatterns},
        {[&] { ways.OnGoToArsenalClicked(weapon); }, menus::MenusScreen::Arsenal},
        {ways.OnWeaponUpgradeClicked, menus::MenusScreen::Upgrades},
    };
    std::size_t logged = 0;
    for (const auto& [way, target] : cases) {
        SCOPED_TRACE(EnumName(target));
        way();
        Game().Seconds(0.5);
        const std::vector<JsonValue> events = analytics::LoggedEvents("DezivesNestRedictToScreen");
        ASSERT_EQ(events.size(), ++logged);
        EXPECT_EQ(events.back()["parameters"]["menu"].AsString(), EnumName(target));
        EXPECT_EQ(shell.ViewPresenter().GetCurrentScreenViewController()->Type(), target);
        shell.ViewPresenter().DismissCurrentScreenViewController();
        Game().Seconds(0.5);
    }
    // The name change opens its dialog and logs nothing.
    ways.OnChangeNameClicked();
    Game().Seconds(0.5);
    EXPECT_EQ(analytics::LoggedEvents("DezivesNestRedictToScreen").size(), logged);
}

/// An overlay hides the top bar while it covers the Nest; closing it brings the bar back, and leaves the Nest too when
/// the overlay was opened so.
TEST_F(Nest, AnOverlayOpenedToLeaveTakesTheNestAwayWithIt) {
    Boot({.region = 1, .primaryMissions = 3});
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "leaving" : "staying");
        OpenFromTopBar();
        const auto nest = std::dynamic_pointer_cast<DezivesNestViewController>(
            menus::MenusUiControl::Find()->ViewPresenter().GetCurrentScreenViewController());
        ASSERT_TRUE(nest);
        nest->SetOverlay(DezivesNestOverlayViewTypes::Patent, leaves);
        Game().Wait("PatentOverlay/Strip");
        Game().Seconds(1);
        EXPECT_FALSE(Game().Find("TopBarView/Left/Profile"));
        Game().Tap("Layer/Back");
        Game().ExpectGone("PatentOverlay/Strip", 5);
        Game().Seconds(1);
        EXPECT_TRUE(Game().Find("TopBarView/Left/Profile"));
        EXPECT_EQ(App::CurrentScreenName(), leaves ? "Home" : "DezivesNest");
        GotoMenus(menus::MenusScreen::Home);
    }
}

/// An overlay made for the first time while another is still open (one the player left for another screen) waits for
/// its set-up before it is enabled: the patent strip, opened from the arena over an open gears overlay, finds its
/// backgrounds.
TEST_F(Nest, AnOverlayMadeWhileAnotherIsOpenIsEnabledOnlyOnceSetUp) {
    Boot({.region = 1, .primaryMissions = 3});
    OpenFromTopBar();
    const auto nest = std::dynamic_pointer_cast<DezivesNestViewController>(
        menus::MenusUiControl::Find()->ViewPresenter().GetCurrentScreenViewController());
    ASSERT_TRUE(nest);
    nest->SetOverlay(DezivesNestOverlayViewTypes::Gears, false);
    Game().Seconds(1);
    nest->SetOverlay(DezivesNestOverlayViewTypes::Patent, false);
    Game().Wait("PatentOverlay/Strip");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("GearsOverlay/Previous"));
    Game().Tap("Layer/Back");
    Game().ExpectGone("PatentOverlay/Strip", 5);
}

/// Stepping through the patterns or the decals in the gears overlay paints each on the character in turn; closing the
/// overlay leaves only what is applied.
TEST_F(Nest, BrowsingPatternsAndDecalsPaintsEachOnTheCharacter) {
    Boot({.region = 1, .primaryMissions = 3});
    gear::GearManager& gears = App::GearManager();
    const Ref<gear::GearData> jacket = Resources::Load<gear::GearData>("gear/CamoJacket");
    ASSERT_TRUE(jacket);
    jacket->SetAmount(1);
    gears.EquipGear(jacket);
    const std::vector<Ref<gear::PatternData>> patterns = gears.AllPatterns();
    const std::vector<Ref<gear::DecalData>> decals = gears.AllDecals();
    ASSERT_GE(patterns.size(), 2U);
    ASSERT_GE(decals.size(), 2U);
    patterns[0]->UpdateTime(App::DateTime().UtcNow() + TimeSpan::FromHours(1));
    gears.SetCurrentPatternSilent(patterns[0]);
    bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    for (bundles::IBundle* bundle :
         App::Bundles().GetBundlesByName({std::string(gear::GearManager::SkinsBundleName.front())}))
        needed.push_back(bundle);
    App::Bundles().Request(needed);
    ASSERT_TRUE(Game().RunUntil([&] { return App::Bundles().IsReady(needed); }, 30));
    ASSERT_TRUE(patterns[0]->GetTexture() && patterns[1]->GetTexture() && decals[1]->GetTexture());
    ASSERT_NE(patterns[0]->GetTexture(), patterns[1]->GetTexture());
    OpenFromTopBar();
    OpenTab("Gears");
    DezivesNestCharacterManager& character = *FindObjectOfType<DezivesNestCharacterManager>(true);
    ASSERT_TRUE(Game().RunUntil([&] { return character.GetModel() != nullptr; }, 10));
    gear::CharacterModelManager& model = *character.GetModel();
    ASSERT_TRUE(Game().RunUntil([&] { return model.Builder()->ContainsSlot(gear::GearSlot::Torso); }, 5));

    Game().Tap("Unlocked/Boosts/Pattern");
    Game().Wait("GearsOverlay/Info/Title");
    Game().Seconds(1);
    const auto& overlay = *FindObjectOfType<GearsOverlayView>(true);
    ASSERT_EQ(overlay.Mode(), TypeOfElem::Pattern);
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_PatternTex"), patterns[0]->GetTexture()) << "the applied one";
    Game().Tap("GearsOverlay/Next");
    Game().Frames(2);
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_PatternTex"), patterns[1]->GetTexture());
    Game().Screenshot("/tmp/nest_gears_pattern_preview.png");
    Game().Tap("Layer/Back");
    Game().Seconds(1);
    ASSERT_TRUE(Game().RunUntil([&] { return model.Builder()->ContainsSlot(gear::GearSlot::Torso); }, 5));
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_PatternTex"), patterns[0]->GetTexture())
        << "back to the applied pattern";

    Game().Tap("Unlocked/Boosts/Decal");
    Game().Wait("GearsOverlay/Info/Title");
    Game().Seconds(1);
    ASSERT_EQ(overlay.Mode(), TypeOfElem::Decal);
    EXPECT_FALSE(Painted(model, gear::GearSlot::Torso, "_DecalTex")) << "no decal is applied";
    Game().Tap("GearsOverlay/Next");
    Game().Frames(2);
    EXPECT_EQ(Painted(model, gear::GearSlot::Torso, "_DecalTex"), decals[1]->GetTexture());
    Game().Tap("Layer/Back");
    Game().Seconds(1);
    ASSERT_TRUE(Game().RunUntil([&] { return model.Builder()->ContainsSlot(gear::GearSlot::Torso); }, 5));
    EXPECT_FALSE(Painted(model, gear::GearSlot::Torso, "_DecalTex"));
}

/// A weapon's details show its model, which paging replaces, with the download status of the weapon shown; each
/// opening plays the entrance from its start.
TEST_F(Nest, AWeaponsDetailsShowItsModelWhichPagingReplaces) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("Weapons");
    const Ref<weapons::WeaponData> equipped = App::User().SelectedWeapon();
    ASSERT_TRUE(equipped);
    const auto open = [&] {
        TapWeaponSlot(equipped->UniqueId());
        Game().Wait("WeaponsOverlay/Info/Figures/Kills");
    };
    // The model stands on a stage of its own, out of sight of the other cameras.
    const std::size_t others = FindObjectsOfType<weapons::WeaponStore>().size();
    const auto models = [&] { return FindObjectsOfType<weapons::WeaponStore>().size() - others; };
    open();
    WeaponDetailsOverlayView& overlay = *FindObjectOfType<WeaponDetailsOverlayView>(true);
    const auto shows = [&](const Ref<weapons::WeaponData>& weapon) {
        return overlay.SpawnedWeapon() && overlay.SpawnedWeapon()->Data() == weapon;
    };
    ASSERT_TRUE(Game().RunUntil([&] { return shows(equipped); }, 30));
    EXPECT_FALSE(overlay.SpawnedWeapon()->ShowGroundClip());
    // Centred on its stage, whose camera frames it in the middle of the frame beside the figures, and whose
    // background is the Nest's opaque one, filling the camera's view.
    Camera& camera = overlay.WeaponCamera();
    const Ref<ui::ChildCentralizer> centralizer =
        overlay.SpawnedWeapon()->GetTransform().Parent()->GetComponent<ui::ChildCentralizer>();
    ASSERT_TRUE(centralizer);
    const auto framed = [&] {
        Game().Frames(2);
        const Bounds box = centralizer->GetEncapsulatingBounds(overlay.SpawnedWeapon()->GetTransform());
        EXPECT_LT(Vector3::Distance(box.center, centralizer->GetTransform().Position()), 0.001);
        const Rect frame = Game().Find("WeaponsOverlay/Stage/Model")->GetComponent<RectTransform>()->ScreenRect();
        const Rect screen = Game().Find("WeaponsOverlay/WeaponPicture")->GetComponent<RectTransform>()->ScreenRect();
        const Vector3 middle = camera.WorldToViewportPoint(box.center);
        EXPECT_NEAR(screen.x + middle.x * screen.width, frame.Center().x, 1);
        EXPECT_NEAR(screen.y + middle.y * screen.height, frame.Center().y, 1);
        // Its length and height, seen side on at its middle's depth, lie inside the frame.
        for (const Vector3 corner : {box.Min(), box.Max()}) {
            const Vector3 seen = camera.WorldToViewportPoint({corner.x, corner.y, box.center.z});
            EXPECT_TRUE(frame.Contains({screen.x + seen.x * screen.width, screen.y + seen.y * screen.height}))
                << seen.x << ", " << seen.y;
        }
        const Ref<SceneObject> background = Game().Find("Camera/Background3D");
        ASSERT_TRUE(background && background->ActiveInHierarchy());
        EXPECT_EQ(background->GetComponent<ui::FullScreen3dBackgroundSetter>()->Cam().Get(), &camera);
        const Vector3 far = camera.WorldToViewportPoint(background->GetTransform().Position());
        EXPECT_NEAR(far.x, 0.5, 0.001);
        EXPECT_NEAR(far.y, 0.5, 0.001);
    };
    framed();
    const float framing = camera.fieldOfView;
    EXPECT_EQ(models(), 1U);
    const Ref<weapons::WeaponDownloadStatus> status =
        Game().Find("WeaponsOverlay/Stage/Model/Download")->GetComponent<weapons::WeaponDownloadStatus>();
    EXPECT_EQ(status->SelectedWeapon(), equipped);
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_weapon_model.png");

    Game().Tap("WeaponsOverlay/Stage/Next");
    const Ref<weapons::WeaponData> next = overlay.CurrentWeapon();
    ASSERT_NE(next, equipped);
    EXPECT_EQ(status->SelectedWeapon(), next);
    ASSERT_TRUE(Game().RunUntil([&] { return shows(next); }, 30));
    Game().Frames(2);
    EXPECT_EQ(models(), 1U) << "the first weapon's model is gone";
    framed();
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_weapon_model_next.png");

    const Ref<ui::TweenSequencer> entrance = overlay.GetComponent<ui::TweenSequencer>();
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->Factor(), 1);
    Game().Tap("Layer/Back");
    Game().Seconds(1);
    EXPECT_FALSE(status->SelectedWeapon());
    EXPECT_EQ(entrance->Factor(), 0);
    open();
    EXPECT_TRUE(Game().RunUntil([&] { return shows(equipped); }, 30));
    EXPECT_EQ(entrance->Factor(), 1) << "played again from its start";
    // Framed as it was the first time, whichever weapon was shown before.
    EXPECT_NEAR(camera.fieldOfView, framing, 0.01);
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_weapon_model_again.png");
    // On a tall phone's screen it is framed again in the frame's new place.
    const int width = Screen::Width();
    const int height = Screen::Height();
    Screen::SetSize(2400, 1080);
    Game().Seconds(0.5F);
    framed();
    Game().Screenshot("/tmp/nest_weapon_model_tall.png");
    Screen::SetSize(width, height);
}

/// The tier tabs share the row evenly and the tapped one widens over 0.3 s, the others sharing what is left; tapping it
/// again changes nothing. Each category's weapons fill its block column by column, the bottom row's slots under the top
/// row's columns, and a single weapon leaves no bottom row.
TEST_F(Nest, TheTappedTierTabWidensAndEachCategoryFillsItsBlockColumnByColumn) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("Weapons");
    DezivesNestWeaponsTabView& tab = *FindObjectOfType<DezivesNestWeaponsTabView>(true);
    const std::vector<Ref<RegionTabItem>>& tiers = tab.Tiers().Tabs();
    ASSERT_GE(tiers.size(), 2U);
    const float n = static_cast<float>(tiers.size());
    const auto width = [](const RegionTabItem& item) {
        return item.RightAnchorRelativePosition() - item.LeftAnchorRelativePosition();
    };
    // A tab at an edge is clamped there as it widens, so its centre drifts inward and it ends a little narrower.
    const auto expectRow = [&](std::size_t selected, const char* when) {
        const bool atEdge = selected == 0 || selected + 1 == tiers.size();
        const float wide = atEdge ? width(*tiers[selected]) : 1.73F / n;
        EXPECT_GT(wide, 1.5F / n) << when;
        const float rest = (1 - wide) / (n - 1);
        float left = 0;
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            EXPECT_NEAR(tiers[i]->LeftAnchorRelativePosition(), left, 1e-4) << when << ": tab " << i;
            EXPECT_NEAR(width(*tiers[i]), i == selected ? wide : rest, 1e-4) << when << ": tab " << i;
            left += width(*tiers[i]);
        }
        EXPECT_NEAR(left, 1, 1e-4) << when;
    };
    // The first tab is selected at the start: it takes the selected look and is the wide one.
    EXPECT_EQ(tiers[0]->GetTransform().Find("Sprite")->GetComponent<Image>()->GetColor(),
              Theme::ColorNamed("accentDark"));
    expectRow(0, "at the start");

    const RegionTabItem& second = *tiers[1];
    Game().Tap("Tier" + std::to_string(second.RegionTier()));
    Game().Frames(1);
    EXPECT_EQ(tab.SelectedTier(), second.RegionTier());
    EXPECT_LT(width(second), 1.73F / n - 0.05F) << "it widens over time";
    EXPECT_GT(width(second), 1 / n - 1e-4);
    Game().Seconds(0.5F);
    expectRow(1, "after the second tier's tap");
    // The selected tab takes its look's colour and the one before goes back to its own; the texts keep theirs.
    const auto sprite = [](const RegionTabItem& item) {
        return item.GetTransform().Find("Sprite")->GetComponent<Image>()->GetColor();
    };
    const auto info = [](const RegionTabItem& item) {
        return item.GetComponentInChildren<ui::TitleInfoSetter>()->Information().GetColor();
    };
    const auto number = [](const RegionTabItem& item) {
        return item.GetComponentInChildren<ui::TitleInfoSetter>()->Title().GetColor();
    };
    EXPECT_EQ(sprite(second), Theme::ColorNamed("accentDark"));
    EXPECT_EQ(sprite(*tiers[0]), Theme::ColorNamed("#2b3a4c")) << "no longer selected";
    EXPECT_EQ(number(second), number(*tiers[0]));
    EXPECT_EQ(info(second), Theme::ColorNamed("muted"));
    EXPECT_FALSE(tab.Categories().IsChangingCategories());
    Game().Tap("Tier" + std::to_string(second.RegionTier()));
    Game().Frames(1);
    EXPECT_FALSE(tab.Categories().IsChangingCategories()) << "the selected tab's tap changes nothing";
    EXPECT_TRUE(tiers.back()->GetComponentInChildren<ui::TitleInfoSetter>()->Title().Text().empty());

    int blocks = 0;
    int unowned = 0;
    for (const int tier : {1, second.RegionTier()}) {
        Game().Tap("Tier" + std::to_string(tier));
        Game().Seconds(0.5F);
        ASSERT_TRUE(tab.Categories().HasSpawnedCategories()) << tier;
        for (const Ref<WeaponCategoryView>& block : tab.Categories().ActiveCategories()) {
            ++blocks;
            const std::vector<Ref<WeaponCategorySlotView>>& slots = block->Slots();
            const std::size_t count = slots.size();
            const Transform& top = *slots.front()->GetTransform().Parent();
            EXPECT_EQ(top.ChildCount(), block->TopRowWeapons());
            EXPECT_FLOAT_EQ(block->GetComponent<RectTransform>()->LocalRect().width,
                            320.F * static_cast<float>((count + 1) / 2));
            for (std::size_t i = 1; i < count; i += 2) {
                const Rect above = slots[i - 1]->GetComponent<RectTransform>()->ScreenRect();
                const Rect below = slots[i]->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_NEAR(below.x, above.x, 0.5) << "weapon " << i << " of " << count;
                EXPECT_NEAR(below.width, above.width, 0.5);
                EXPECT_LT(below.y, above.y);
            }
            // A weapon's picture takes its name's colour: dimmed with the name of a weapon the player does not own.
            for (const Ref<WeaponCategorySlotView>& slot : slots) {
                const Color name = slot->GetTransform().Find("Name")->GetComponent<Label>()->GetColor();
                const Color picture = slot->GetTransform().Find("Picture/Picture")->GetComponent<Image>()->GetColor();
                EXPECT_EQ(picture, name) << slot->Weapon()->Title();
                if (slot->Weapon()->Owned()) continue;
                ++unowned;
                EXPECT_EQ(picture, *Color::Parse("6d7b8a")) << slot->Weapon()->Title();
            }
            if (count == 1) {
                EXPECT_FALSE(block->GetTransform().FindDescendant("Bottom")->GetSceneObject().ActiveSelf());
                EXPECT_FALSE(block->GetTransform().FindDescendant("BottomBackground")->GetSceneObject().ActiveSelf());
            }
        }
        Game().Screenshot("/tmp/nest_weapons_tier" + std::to_string(tier) + ".png");
    }
    EXPECT_GE(blocks, 2);
    EXPECT_GE(unowned, 1);
}

// A slot's content may ask for calls once the slot is filled; they are given the weapon.
TEST_F(Nest, AWeaponSlotMakesTheCallsItsContentAsksOnceItIsFilled) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("Weapons");
    Game().Seconds(0.5F);
    DezivesNestWeaponsTabView& tab = *FindObjectOfType<DezivesNestWeaponsTabView>(true);
    ASSERT_TRUE(tab.Categories().HasSpawnedCategories());
    WeaponCategorySlotView& slot = *tab.Categories().ActiveCategories().front()->Slots().front();
    SceneObject& marker = SceneObject::Create("FilledMarker");
    marker.GetTransform().SetParent(slot.GetTransform(), false);
    marker.SetActive(false);
    ReadJson(JsonValue::Parse(R"j({"OnWeaponSet": "FilledMarker.SetActive(true)"})j"), slot);
    slot.SetWeapon(slot.Weapon(), {});
    EXPECT_TRUE(marker.ActiveSelf());
}

/// Where the configuration switches the weapon's history on, the overlay's tabs cross-fade from the details to the
/// history's facts, the same for every weapon; a new weapon comes back to the details. Off, there are no tabs and no
/// description.
TEST_F(Nest, TheWeaponHistoryTabCrossFadesToItsFactsWhereTheConfigurationAllowsIt) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("Weapons");
    const Ref<weapons::WeaponData> equipped = App::User().SelectedWeapon();
    const auto open = [&] {
        TapWeaponSlot(equipped->UniqueId());
        Game().Wait("WeaponsOverlay/Info/Figures/Kills");
    };
    const auto description = [&] { return Game().Find("Info/Head/Description")->GetComponent<Label>()->Text(); };
    open();
    EXPECT_FALSE(Game().Find("WeaponsOverlay/Info/Tabs"));
    EXPECT_EQ(description(), "");
    Game().Tap("Layer/Back");
    Game().Seconds(1);

    DezivesNestConfig on;
    on.WeaponHistoryEnabled = true;
    DezivesNestConfig::DefaultFactory().Override = on;
    open();
    EXPECT_EQ(description(), "A rifle with a long record in the field.");
    WeaponDetailsOverlayView& overlay = *FindObjectOfType<WeaponDetailsOverlayView>(true);
    const Ref<ui::TweenSequencer> fader = Game().Find("WeaponsOverlay/Info/Body")->GetComponent<ui::TweenSequencer>();
    EXPECT_EQ(fader->Factor(), 0);
    Game().Tap("WeaponsOverlay/Info/Tabs/History");
    Game().Seconds(1);
    EXPECT_EQ(fader->Factor(), 1);
    Game().ExpectText("USA");
    Game().ExpectText("1946");
    Game().ExpectText("US MARINES, IRISH ARMY");
    Game().Screenshot("/tmp/nest_weapon_history.png");
    // The overlay never sets a flag or a long history: the block shows neither an empty frame nor a blank text.
    SceneObject* const flag = &Game().Find("Facts/Origin")->GetTransform().Find("Flag")->GetSceneObject();
    const Ref<Label> story = Game().Find("Facts/History")->GetComponent<Label>();
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_EQ(story->Text(), "");
    WeaponHistoryView& history = *FindObjectOfType<WeaponHistoryView>(true);
    history.SetOriginCountryFlag(Ref<Texture>(&Texture::White()));
    history.SetWeaponHistory("Made for the field and carried for decades.");
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(flag->GetComponent<Image>()->GetTexture(), Ref<Texture>(&Texture::White()));
    Game().ExpectText("Made for the field and carried for decades.");
    history.SetOriginCountryFlag(nullptr);
    EXPECT_FALSE(flag->ActiveSelf());

    Game().Tap("WeaponsOverlay/Stage/Next");
    EXPECT_NE(overlay.CurrentWeapon(), equipped);
    EXPECT_EQ(fader->Factor(), 0) << "the next weapon shows its details";
    Game().Tap("WeaponsOverlay/Info/Tabs/History");
    Game().Seconds(1);
    Game().Tap("WeaponsOverlay/Info/Tabs/Details");
    Game().Seconds(1);
    EXPECT_EQ(fader->Factor(), 0);
    DezivesNestConfig::DefaultFactory().Override.reset();
}

/// A weapon's upgrade shares count its five parts besides the silencer and the grip: the first five levels of each
/// are bought with coins, those above them in PvP, and a weapon whose parts stop at five has no PvP share to fill.
TEST_F(Nest, TheUpgradeSharesSplitEachPartAtItsFifthLevelAndLeaveTheSilencerOut) {
    Boot(Veteran);
    const std::vector<std::string> counted = {"Clip", "Muzzle", "Ammo", "Scope", "Body"};
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        weapons::UpgradesLevels& levels = weapon->Upgrades();
        int soft = 0;
        int pvp = 0;
        for (const std::string& part : counted) {
            const int max = levels.GetMaxLevel(part);
            soft += std::min(max, 5);
            pvp += std::max(max - 5, 0);
            levels.SetLevel(part, 0);
        }
        const auto none = WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*weapon);
        if (soft == 0) {
            EXPECT_TRUE(std::isnan(none.SoftCurrencyUpgradesCompleted)) << weapon->UniqueId();
            continue;
        }
        EXPECT_EQ(none.SoftCurrencyUpgradesCompleted, 0) << weapon->UniqueId();
        EXPECT_EQ(none.PvpUpgradesCompleted, 0) << weapon->UniqueId();
        // The silencer, at its top, adds nothing.
        levels.SetLevel("Silencer", levels.GetMaxLevel("Silencer"));
        EXPECT_EQ(
            WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*weapon).SoftCurrencyUpgradesCompleted,
            0)
            << weapon->UniqueId();
        // One part one level past its coins' levels: all of that part's five, and one of the PvP levels.
        const auto deep =
            std::ranges::find_if(counted, [&](const std::string& part) { return levels.GetMaxLevel(part) > 5; });
        if (deep != counted.end()) {
            levels.SetLevel(*deep, 6);
            const auto split = WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*weapon);
            EXPECT_FLOAT_EQ(split.SoftCurrencyUpgradesCompleted, 5.F / static_cast<float>(soft)) << weapon->UniqueId();
            EXPECT_FLOAT_EQ(split.PvpUpgradesCompleted, 1.F / static_cast<float>(pvp)) << weapon->UniqueId();
        }
        for (const std::string& part : counted) levels.SetLevel(part, levels.GetMaxLevel(part));
        const auto full = WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*weapon);
        EXPECT_FLOAT_EQ(full.SoftCurrencyUpgradesCompleted, 1) << weapon->UniqueId();
        EXPECT_FLOAT_EQ(full.PvpUpgradesCompleted, pvp > 0 ? 1.F : 0.F) << weapon->UniqueId();
    }
}

/// A hidden special gear counts in the slot groupings and both counts while the player owns it, and in none of them
/// while he does not; a slot with nothing owned has a total but no owned count.
/// The gears overlay names an item's state by the first rule that holds: an item at its last upgrade with a rating is
/// maxed out even when owned and not worn; owned and not worn it is to equip; worn, to upgrade while it has a rating,
/// and plainly equipped without one; not owned and nothing in the way, to buy.
TEST_F(Nest, AGearsStateIsTheFirstOfItsRulesThatHolds) {
    Boot({.region = 1, .primaryMissions = 3});
    const pvp::Patent patent = App::User().Patent();
    // Two shirts that a new player may buy: no subscription or patent stands in the way.
    std::vector<Ref<gear::GearData>> shirts;
    const auto all = GetGearsBySlot::GetAllGearsBySlot(nullptr);
    for (const Ref<gear::GearData>& shirt : all.at(gear::GearSlot::Torso)) {
        if (!shirt->IsPremium() && !shirt->IsSpecial() && shirt->PatentRequired() <= patent) shirts.push_back(shirt);
    }
    ASSERT_GE(shirts.size(), 2U);
    gear::GearData& looked = *shirts[0];
    gear::GearData& other = *shirts[1];
    looked.Upgrade().SetMaxLevel(5);
    other.SetAmount(1);

    struct Case {
        const char* name;
        bool owned;
        bool worn;
        int rating;
        int level;
        GearStatus expected;
    };
    for (const Case& each : {
             Case{"owned, not worn, at its last upgrade", true, false, 12, 5, GearStatus::MaxedOut},
             Case{"owned, not worn", true, false, 12, 2, GearStatus::Equip},
             Case{"worn with a rating", true, true, 12, 2, GearStatus::Upgrade},
             Case{"worn with a rating, at its last upgrade", true, true, 12, 5, GearStatus::MaxedOut},
             Case{"worn without a rating, at its last upgrade", true, true, 0, 5, GearStatus::Equipped},
             Case{"not owned", false, false, 12, 0, GearStatus::Buy},
         }) {
        looked.SetBaseRating(each.rating);
        looked.Upgrade().SetCurrentLevel(each.level);
        // Worn first: the item is given or taken after the other shirt has come off it.
        looked.SetAmount(1);
        App::GearManager().EquipGear(Ref<gear::GearData>(each.worn ? &looked : &other));
        looked.SetAmount(each.owned ? 1 : 0);
        ASSERT_EQ(looked.Amount(), each.owned ? 1 : 0) << each.name;
        ASSERT_EQ(App::GearManager().IsEquipped(looked), each.worn) << each.name;
        ASSERT_LE(looked.Upgrade().PatentRequired(), patent) << each.name << ": the upgrade asks no higher patent";
        EXPECT_EQ(GearsOverlayView::GetStateOfGear(looked), each.expected) << each.name;
    }

    // A subscribers' item that the player lacks waits for the subscription while the multiplayer subscription is on;
    // with it off, the item is for sale like any other.
    looked.SetIsPremium(true);
    ASSERT_FALSE(App::MultiplayerSubscriptionInteractor().IsSubscriber());
    ASSERT_TRUE(App::MultiplayerSubscriptionInteractor().IsEnabled());
    EXPECT_EQ(GearsOverlayView::GetStateOfGear(looked), GearStatus::NeedsPremium);
    auto& subscription = subscriptions::SubscriptionAbTestConfig::DefaultFactory();
    subscriptions::SubscriptionAbTestConfig off = subscription.Get();
    off.EnablePremiumPlusAndroid = off.EnablePremiumPlusIos = false;
    subscription.Override = off;
    ASSERT_FALSE(App::MultiplayerSubscriptionInteractor().IsEnabled());
    EXPECT_EQ(GearsOverlayView::GetStateOfGear(looked), GearStatus::Buy);
    subscription.Override.reset();
    looked.SetIsPremium(false);
}

TEST_F(Nest, AHiddenGearCountsOnlyOnceItIsOwnedAndASlotWithNoneOwnedHasNoOwnedCount) {
    Boot({.region = 1, .primaryMissions = 3});
    const GetGearsBySlot::GearList& all = App::GearManager().AllGearList();
    ASSERT_FALSE(all.empty());
    const Ref<gear::GearData> special = all.front();
    const gear::GearSlot slot = special->Slot();
    for (const Ref<gear::GearData>& item : all) {
        if (item->Slot() == slot) item->SetAmount(0);
    }
    const GetGearsBySlot::GearList hidden = {special};
    const auto slotGear = [&](const GetGearsBySlot::GearList* hiddenGears) {
        const auto bySlot = GetGearsBySlot::GetAllGearsBySlot(hiddenGears);
        const auto found = bySlot.find(slot);
        return found == bySlot.end() ? GetGearsBySlot::GearList() : found->second;
    };
    const int inSlot = static_cast<int>(slotGear(nullptr).size());
    ASSERT_GT(inSlot, 0);

    EXPECT_EQ(std::ranges::count(slotGear(&hidden), special), 0);
    EXPECT_EQ(GetGearsBySlot::CountGearsBySlot(&hidden)[slot], inSlot - 1);
    EXPECT_FALSE(GetGearsBySlot::CountOwnedGearsBySlot(&hidden).contains(slot)) << "nothing owned in the slot";
    EXPECT_EQ(GetGearsBySlot::CountGearsBySlot(nullptr)[slot], inSlot) << "nothing hidden without a list";

    special->SetAmount(1);
    EXPECT_EQ(std::ranges::count(slotGear(&hidden), special), 1);
    EXPECT_EQ(GetGearsBySlot::CountGearsBySlot(&hidden)[slot], inSlot);
    EXPECT_EQ(GetGearsBySlot::CountOwnedGearsBySlot(&hidden)[slot], 1);
}

/// The tab's weapons run tier by tier upwards, each tier's in blocks of one category, the blocks in the order in which
/// their categories first come among the tier's weapons.
TEST_F(Nest, TheWeaponsRunByTierThenByCategoryInTheOrderTheCategoriesFirstCome) {
    Boot(Veteran);
    const WeaponCategorySorter::WeaponList all(App::User().AllWeapons().begin(), App::User().AllWeapons().end());
    const WeaponCategorySorter sorter(all);
    const auto tiers = sorter.GetWeaponsByTierInfo();
    ASSERT_FALSE(tiers.empty());
    for (std::size_t i = 1; i < tiers.size(); ++i) EXPECT_LT(tiers[i - 1].Tier, tiers[i].Tier);
    const WeaponCategorySorter::WeaponList ordered = sorter.GetWeaponsOrderedByTierAndCategory();
    std::size_t at = 0;
    for (const auto& tier : tiers) {
        int owned = 0;
        std::vector<weapons::Category> firstSeen;
        for (const Ref<weapons::WeaponData>& weapon : all) {
            if (weapon->MinTier() != tier.Tier) continue;
            owned += weapon->Owned() ? 1 : 0;
            if (std::ranges::find(firstSeen, weapon->WeaponCategory()) == firstSeen.end())
                firstSeen.push_back(weapon->WeaponCategory());
        }
        EXPECT_EQ(tier.OwnedWeapons, owned);
        EXPECT_FLOAT_EQ(tier.OwnedPercentage(), static_cast<float>(owned) / static_cast<float>(tier.TotalWeapons));
        for (const weapons::Category category : firstSeen) {
            for (const Ref<weapons::WeaponData>& weapon : all) {
                if (weapon->MinTier() != tier.Tier || weapon->WeaponCategory() != category) continue;
                ASSERT_LT(at, ordered.size());
                EXPECT_EQ(ordered[at++], weapon) << "tier " << tier.Tier;
            }
        }
    }
    EXPECT_EQ(at, ordered.size());
    EXPECT_TRUE(sorter.GetWeaponsByCategory(tiers.back().Tier + 1).empty());
}

/// The upgrade status fills its bars and its percentage from nothing, and a fully upgraded weapon's mark shows once
/// the bars are full.
TEST_F(Nest, TheUpgradeStatusFillsFromNothingAndMarksAFullUpgradeOnceFull) {
    Boot(Veteran);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SceneObject> shown = Game().Show("profilehub/nest/UpgradeStatus");
    WeaponUpgradeStatusView& status = *shown->GetComponentInChildren<WeaponUpgradeStatusView>(true);
    const Ref<Image> soft =
        shown->GetTransform().FindDescendant("Soft")->Find("Fill")->GetSceneObject().GetComponent<Image>();
    const auto full = [&] { return shown->GetTransform().FindDescendant("Full")->GetSceneObject().ActiveSelf(); };
    struct Case {
        float soft;
        float pvp;
        const char* percent;
        bool full;
    };
    // The template's fill lasts 0.6 s; the percentage is the sum of both shares.
    const float fillSeconds = 0.6F;
    for (const Case& c : {Case{1, 1, "200%", true}, Case{0.5F, 0, "50%", false}, Case{1, 0.5F, "150%", false}}) {
        status.SetUpgradeStatus(c.soft, c.pvp);
        EXPECT_EQ(soft->FillAmount(), 0) << c.percent;
        EXPECT_FALSE(full());
        Game().Seconds(fillSeconds / 2);
        EXPECT_GT(soft->FillAmount(), 0);
        EXPECT_LT(soft->FillAmount(), c.soft);
        EXPECT_FALSE(full()) << "not before the bars are full";
        Game().Seconds(fillSeconds);
        EXPECT_EQ(soft->FillAmount(), c.soft);
        EXPECT_TRUE(Game().ShowsText(c.percent)) << c.percent;
        EXPECT_EQ(full(), c.full) << c.percent;
    }
    // Given another weapon before a full one's fill has ended, the status shows no star for it.
    status.SetUpgradeStatus(1, 1);
    Game().Seconds(fillSeconds / 4);
    status.SetUpgradeStatus(0.5F, 0);
    Game().Seconds(fillSeconds * 2);
    EXPECT_FALSE(full());
    status.SetUpgradeStatus(1, 1);
    Game().Seconds(fillSeconds * 2);
    EXPECT_TRUE(full()) << "shown again once a full weapon's fill has ended";
    status.SetUpgradeStatus(1, 0);
    EXPECT_FALSE(full()) << "a slot given a weapon that is not fully upgraded puts out the star at once";
}

/// A city's card shows its home picture once that city's content is on the device, which it asks for; a locked city
/// keeps its gradient unless the card's list takes it away.
TEST_F(Nest, ACitysCardShowsItsHomePictureOnceItsContentIsThere) {
    Boot(Veteran);
    OpenFromTopBar();
    OpenTab("Missions");
    const auto& tab = *FindObjectOfType<DezivesNestMissionsTabView>(true);
    ASSERT_GE(tab.Regions().size(), 2U);
    const RegionView& second = *tab.Regions()[1];
    ASSERT_TRUE(second.Data()->Tier() >= 2 && !second.Data()->IsEmpty()) << "its picture comes with its content";
    ASSERT_FALSE(second.Data()->IsUnlocked());
    const Ref<Image> picture = second.GetTransform().Find("Card/Picture")->GetSceneObject().GetComponent<Image>();
    const Ref<Texture> home = second.Data()->ForceLoadHomePicture();
    ASSERT_TRUE(Game().RunUntil([&] { return home && picture->GetSprite().Resolve().texture == home; }, 30));
    EXPECT_TRUE(second.GetTransform().Find("Card/Gradient")->GetSceneObject().ActiveSelf());
    // The first city's comes with the game: its card keeps the one it was made with, and shows no empty end.
    const RegionView& first = *tab.Regions()[0];
    ASSERT_EQ(first.Data()->Tier(), 1);
    const Ref<Image> firstPicture = first.GetTransform().Find("Card/Picture")->GetSceneObject().GetComponent<Image>();
    EXPECT_TRUE(firstPicture->GetTexture());
    EXPECT_NE(firstPicture->GetTexture(), home);
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_missions_pictures.png");
}

/// The player-info panel with its weapon's model, as a screen would show another player.
TEST_F(Nest, TheCopyButtonsPutTheServersPublicIdOrTheGamesOwnUserIdOnTheClipboard) {
    CreateApp();
    App::MetagamePlayerHolder().Player().publicId = "KX-4417";
    // The server's record of the player holds the id in another form; the user id button copies the game's own.
    App::MetagamePlayerHolder().Player().userId = "server-form-of-the-id";
    ASSERT_FALSE(App::UserId().empty());
    SceneObject& publicId = SceneObject::Create("CopyPublic");
    Button& publicButton = publicId.AddComponent<Button>();
    publicId.AddComponent<CopyPublicID>();
    SceneObject& userId = SceneObject::Create("CopyUser");
    Button& userButton = userId.AddComponent<Button>();
    userId.AddComponent<CopyUserID>();
    publicButton.Click();
    EXPECT_EQ(Device::Clipboard(), "KX-4417");
    userButton.Click();
    EXPECT_EQ(Device::Clipboard(), App::UserId());
}

TEST_F(Nest, ThePlayerInfoPanelShowsANameSquadLevelAndOneWeaponModelThatCanBeTapped) {
    Boot({.region = 1, .primaryMissions = 3});
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SceneObject> shown = Game().Show("profilehub/nest/ProfilePlayerInfoView");
    ProfilePlayerInfoView& panel = *shown->GetComponentInChildren<ProfilePlayerInfoView>(true);
    const auto text = [&](const char* path) { return Game().Find(path)->GetComponent<Label>()->Text(); };
    panel.SetInfo("Greywater Kid", "", 0, {});
    Game().Frames(1);
    EXPECT_EQ(text("Info/Name"), "Greywater Kid");
    EXPECT_EQ(text("Info/Squad"), "No squad");
    EXPECT_EQ(text("Info/Level"), "");
    panel.SetInfo("Greywater Kid", "Night Owls", 12, {});
    EXPECT_EQ(text("Info/Squad"), "Night Owls");
    EXPECT_EQ(text("Info/Level"), "Level 12");

    // Two weapons in a row leave one model, of the second.
    const Ref<weapons::WeaponData> first = App::MissionWeapon();
    Ref<weapons::WeaponData> second;
    for (const Ref<weapons::WeaponData>& weapon : App::User().Inventory().OfType<weapons::WeaponData>()) {
        if (weapon != first && weapon->WeaponCategory() == first->WeaponCategory()) second = weapon;
    }
    ASSERT_TRUE(first && second);
    panel.SetWeapon(first);
    panel.SetWeapon(second);
    ASSERT_TRUE(Game().RunUntil([&] { return bool(panel.WeaponModel()); }, 30));
    Game().Frames(2);
    EXPECT_EQ(panel.WeaponModel()->Data(), second);
    EXPECT_EQ(FindObjectsOfType<weapons::WeaponStore>().size(), 1u);
    // The model stands in the panel's holder, before the panel's camera, which draws into the panel's picture and is
    // switched off with the panel.
    const Ref<Transform> holder = panel.WeaponModel()->GetTransform().Parent();
    ASSERT_TRUE(holder && holder->Parent());
    const Ref<Camera> camera = holder->Parent()->Find("Camera")->GetSceneObject().GetComponent<Camera>();
    ASSERT_TRUE(camera && camera->targetTexture);
    EXPECT_EQ(Game().Find("Weapon/Model/Picture")->GetComponent<Image>()->GetTexture().Get(),
              camera->targetTexture.Get());
    shown->SetActive(false);
    EXPECT_FALSE(camera->GetSceneObject().ActiveInHierarchy());
    shown->SetActive(true);
    EXPECT_TRUE(camera->GetSceneObject().ActiveInHierarchy());
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/player_info_panel.png");

    Ref<weapons::WeaponData> tapped;
    panel.WeaponClick.Subscribe([&](const Ref<weapons::WeaponData>& weapon) { tapped = weapon; });
    Game().Tap("ProfilePlayerInfoView/Weapon");
    EXPECT_EQ(tapped, second);

    panel.SetWeapon(nullptr);
    Game().Frames(2);
    EXPECT_FALSE(Game().Find("ProfilePlayerInfoView/Weapon"));
    EXPECT_FALSE(panel.WeaponModel());

    // The flag is an optional part of the panel: one without it still shows the rest.
    Destroy(*Game().Find("Info/Flag"));
    Game().Frames(1);
    ASSERT_FALSE(Game().Find("Info/Flag"));
    panel.SetInfo("Greywater Kid", "Night Owls", 3, {});
    EXPECT_EQ(text("Info/Level"), "Level 3");
}

/// The squad's PvP rank is asked only once the squads' ranking that the Nest hands the tab has been fetched; each
/// showing of the tab hands it over and fetches it again.
TEST_F(Nest, ThePvpTabAsksTheSquadsRankOnceTheSquadsRankingIsFetched) {
    Boot({.region = 1, .primaryMissions = 5});
    auto created = std::make_shared<bool>(false);
    App::ClansInteractor().CreateClan(
        "Grey Herons", "FR", clans::ClanEmblem::Emblem3, clans::ClanColor::Blue, "Herons", true, true,
        [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
            *created = message == clans::ClanActionMessages::Success;
        });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    const std::string clanId = App::ClansInteractor().ClanPlayer().Clan().id;
    int expected = 0;
    Game().Server().WithWorld([&](backend::World& world) {
        world.rankings.SetScore(App::MetagamePlayerHolder().Player().userId, "arena", 4000);
        expected = world.rankings.ClanMember(clanId, "arena")->rank;
    });
    // The first fetch of the squads' ranking never hears back.
    Game().Server().Script("metagame.rankingsHandler.getTop", backend::Reply::Drop().Times(1));
    OpenFromTopBar();
    OpenTab("PvpArena");
    auto tab = [] { return FindObjectOfType<DezivesNestPvpArenaTabViewPresenter>(true); };
    ASSERT_TRUE(tab() && tab()->GetDependency());
    const auto squadRank = [this] {
        const Ref<SceneObject> value = Game().Find("Available/Ranks/Squad/Value");
        return value ? value->GetComponent<Label>()->Text() : std::string();
    };
    Game().Seconds(3);
    EXPECT_FALSE(tab()->IsPvpClanInfoAvailable());
    EXPECT_EQ(squadRank(), "-");

    OpenTab("Missions");
    OpenTab("PvpArena");
    ASSERT_TRUE(Game().RunUntil([&] { return tab()->IsPvpClanInfoAvailable(); }, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return squadRank() != "-" && !squadRank().empty(); }, 10));
    EXPECT_EQ(squadRank(), std::to_string(expected));
    // The squad's badge is the clan's emblem, as the badge factory names it.
    const Ref<SceneObject> emblem = Game().Find("Available/Cards/Squad/Emblem");
    ASSERT_TRUE(emblem);
    EXPECT_EQ(emblem->GetComponent<Image>()->GetSprite().Name(), "ClanEmblem3");
    Game().Screenshot("/tmp/nest_pvp_squad_rank.png");
}

/// The arena's tab fills itself once each time it shows: the first time too, though the tab is made then.
TEST_F(Nest, ThePvpTabAsksForTheLeagueOnceAtEachShowing) {
    Boot({.region = 1, .primaryMissions = 5});
    ASSERT_TRUE(App::PvpManager().CanShow());
    OpenFromTopBar();
    Game().Server().ForgetRequests();
    OpenTab("PvpArena");
    EXPECT_EQ(Game().Server().Requests("fetchPlayerLeagueInfo").size(), 1U);
    OpenTab("Missions");
    OpenTab("PvpArena");
    EXPECT_EQ(Game().Server().Requests("fetchPlayerLeagueInfo").size(), 2U);
}

/// Back on the Nest from a screen it opened, the Nest still hands its squad ranking to the PvP tab shown then.
TEST_F(Nest, BackFromAScreenItOpenedTheNestStillLendsThePvpTabItsSquadRanking) {
    Boot({.region = 1, .primaryMissions = 5});
    OpenFromTopBar();
    ASSERT_TRUE(View().TabViews().ActiveTabView());
    View().TabViews().ActiveTabView()->Callbacks().OnWeaponUpgradeClicked();
    Game().Seconds(1);
    ASSERT_FALSE(View().IsShowing());
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    ASSERT_TRUE(View().IsShowing());
    OpenTab("PvpArena");
    const Ref<DezivesNestPvpArenaTabViewPresenter> tab = FindObjectOfType<DezivesNestPvpArenaTabViewPresenter>(true);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->GetDependency());
}

/// The two ranked tabs are lent the rank controllers of the arena's and the tournament's windows, each time they show,
/// with the squads' service even before either window has been shown.
TEST_F(Nest, TheRankedTabsAreLentTheArenaAndTournamentWindowsRankControllers) {
    Boot({.region = 1, .primaryMissions = 5});
    OpenFromTopBar();
    ui::WindowFactory& windows = FindObjectOfType<ui::ScreenViewPresenter>(true)->WindowFactory();
    const Ref<clans::ClanRankController> arena =
        windows.Get<pvp::MultiplayerArenaWindow>()->GetComponent<clans::MultiplayerRankController>();
    const Ref<clans::ClanRankController> tournament =
        windows.Get<challenges::Tournament>()->GetComponent<challenges::TournamentRankController>();
    ASSERT_TRUE(arena && tournament);
    EXPECT_EQ(arena->GetDependency(), &App::ClansInteractor());
    EXPECT_EQ(tournament->GetDependency(), &App::ClansInteractor());
    const struct {
        std::string tab;
        Ref<clans::ClanRankController> rank;
    } cases[] = {{"PvpArena", arena}, {"ZivazAru", tournament}};
    for (const auto& c : cases) {
        for (int showing = 0; showing < 2; ++showing) {
            OpenTab(c.tab);
            const auto* tab = c.tab == "PvpArena"
                                  ? static_cast<menus::IDependent<clans::ClanRankController>*>(
                                        FindObjectOfType<DezivesNestPvpArenaTabViewPresenter>(true).Get())
                                  : FindObjectOfType<DezivesNestZivazAruTabViewPresenter>(true).Get();
            ASSERT_TRUE(tab) << c.tab;
            EXPECT_EQ(tab->GetDependency(), c.rank.Get()) << c.tab;
            OpenTab("Missions");
        }
    }
}

/// Each showing of the PvP tab asks the game server for the player's league anew: a request that never heard back does
/// not hold the next showing, which shows the league the player has reached since.
TEST_F(Nest, EachShowingOfThePvpTabAsksTheLeagueAnew) {
    Boot({.region = 1, .primaryMissions = 5});
    const auto text = [this](std::string_view name) {
        const Ref<SceneObject> found = Game().Find(name);
        return found ? found->GetComponent<Label>()->Text() : std::string();
    };
    OpenFromTopBar();
    // The PvP hub's batch, which the menus start and which asks the league too, is done first.
    pvp::PvpInfoService& hubData = app::Holdings::Get<pvp::PvpInfoService>();
    ASSERT_TRUE(Game().RunUntil([&] { return !hubData.IsFetchRoutineRunning(); }, 30));
    Game().Server().Script("metagame.leagueHandler.fetchPlayerLeagueInfo", backend::Reply::Drop().Times(1));
    OpenTab("PvpArena");
    Game().Seconds(2);
    EXPECT_EQ(text("League/Trophies/Value"), "0");

    // Gold II: step 18 of a ladder of 100 trophies a step.
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != user) continue;
            player.features["pvp"].Set("trophies", 1850);
            player.features["pvp"].Set("allTimeHigh", 1850);
        }
    });
    OpenTab("Missions");
    OpenTab("PvpArena");
    ASSERT_TRUE(Game().RunUntil([&] { return text("League/Trophies/Value") == "1,850"; }, 10));
    EXPECT_EQ(text("League/Text/Name"), "GOLD");
    EXPECT_EQ(text("League/Text/Division"), "DIVISION II");
    Game().Screenshot("/tmp/nest_pvp_league_anew.png");
}

/// The PvP card writes both ranks grouped by the language's rule, and "-" for either when it is absent.
TEST_F(Nest, TheSummarysRanksAreGroupedAndADashWhenAbsent) {
    Boot(Veteran);
    OpenFromTopBar();
    PvpInfoView& pvp = *FindObjectOfType<PvpInfoView>(true);
    const auto info = [&pvp](const char* path) {
        return pvp.GetTransform().Find(path)->GetComponent<ui::TitleInfoSetter>()->Information().Text();
    };
    const struct {
        int rank;
        const char* text;
    } cases[] = {{0, "-"}, {-3, "-"}, {7, "7"}, {1234, "1,234"}, {1234567, "1,234,567"}};
    for (const auto& each : cases) {
        pvp.SetGlobalRanking(each.rank);
        pvp.SetSquadRanking(each.rank);
        EXPECT_EQ(info("Row/Global"), each.text) << each.rank;
        EXPECT_EQ(info("Row/Squad"), each.text) << each.rank;
    }
}

/// The summary's PvP card names the league by the same short name as the PvP hub's league list.
TEST_F(Nest, TheSummarysPvpCardNamesTheLeagueByThePvpHubsShortName) {
    Boot({.region = 1, .primaryMissions = 5});
    // Platinum V: step 20 of a ladder of 100 trophies a step.
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != user) continue;
            player.features["pvp"].Set("trophies", 2050);
            player.features["pvp"].Set("allTimeHigh", 2050);
        }
    });
    OpenFromTopBar();
    EXPECT_TRUE(Game().RunUntil([this] { return Game().ShowsText("PLAT."); }, 10));
    Game().Screenshot("/tmp/nest_summary_platinum.png");
}

/// The Nest's league emblems have their league's own colour, as the PvP hub's list draws them, and the PvP tab writes
/// the best league reached as the league's short format filled with its division's numeral.
TEST_F(Nest, TheNestShowsTheLeagueInItsOwnColourAndTheBestLeagueByItsShortFormat) {
    Boot({.region = 1, .primaryMissions = 5});
    // Platinum V now (step 20 of a ladder of 100 trophies a step), Platinum IV at best.
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != user) continue;
            player.features["pvp"].Set("trophies", 2050);
            player.features["pvp"].Set("allTimeHigh", 2150);
            player.features["metrics"] = JsonValue::Object({{"pvp_max_league", 21}});
        }
    });
    const Color platinum = Sprite("LeaguePlatinum").Resolve().color;
    const auto colour = [this](std::string_view name) { return Game().Find(name)->GetComponent<Image>()->GetColor(); };
    const auto text = [this](std::string_view name) {
        const Ref<SceneObject> found = Game().Find(name);
        return found ? found->GetComponent<Label>()->Text() : std::string();
    };
    OpenFromTopBar();
    ASSERT_TRUE(Game().RunUntil([&] { return text("Pvp/Row/Division/Info") == "PLAT."; }, 10));
    EXPECT_EQ(colour("Bottom/Pvp/Emblem"), platinum);
    Game().Screenshot("/tmp/nest_summary_league_colour.png");

    OpenTab("PvpArena");
    ASSERT_TRUE(Game().RunUntil([&] { return text("Figures/League/Value") == "PLAT. IV"; }, 10))
        << text("Figures/League/Value");
    ASSERT_TRUE(Game().RunUntil([&] { return text("League/Text/Name") == "PLATINUM"; }, 10));
    EXPECT_EQ(colour("Available/League/Emblem"), platinum);
    Game().Screenshot("/tmp/nest_pvp_best_league.png");
}

/// Every step of the ladder has its short name in each language: a numeral for the five leagues' divisions, none for
/// the two top leagues, and never a bare key.
TEST_F(Nest, EveryLeagueStepHasAShortNameWithItsNumeralInEachLanguage) {
    using localization::Localization;
    CreateApp({.offline = true});
    const struct {
        std::string_view language;
        const char* platinumFour;
        const char* grandMaster;
    } languages[] = {{Localization::English, "PLAT. IV", "G. MASTER"},
                     {Localization::French, "PLAT. IV", "G. MAÎTRE"},
                     {Localization::Arabic, nullptr, nullptr},
                     {Localization::ChineseSimplified, "铂金 IV", "宗师"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(std::string(language.language));
        Localization::SetLanguage(language.language);
        Game().Seconds(0.2F);
        for (int step = 0; step <= static_cast<int>(pvp::PvpLeague::GrandMaster); ++step) {
            const std::string name = PvpArenaMetricsPopulator::LeagueNameFromMetricResult(step);
            const int division = pvp::LeagueUtils::LeagueEnumToDivision(static_cast<pvp::PvpLeague>(step));
            EXPECT_EQ(name.find("SHORT"), std::string::npos) << step << ": " << name;
            // Arabic is shaped into display order, its numeral leftmost: the numeral is a word of its own either way.
            const std::vector<std::string> words = Split(name, ' ');
            const auto numerals = std::ranges::count_if(words, [](const std::string& word) {
                return word == "I" || word == "II" || word == "III" || word == "IV" || word == "V";
            });
            EXPECT_EQ(numerals, division > 0 ? 1 : 0) << step << ": " << name;
            if (division > 0) {
                EXPECT_NE(std::ranges::find(words, pvp::LeagueUtils::ConvertDivisionToRoman(division)), words.end())
                    << step << ": " << name;
            }
        }
        if (language.platinumFour) {
            EXPECT_EQ(PvpArenaMetricsPopulator::LeagueNameFromMetricResult(21), language.platinumFour);
            EXPECT_EQ(PvpArenaMetricsPopulator::LeagueNameFromMetricResult(26), language.grandMaster);
        }
    }
    Localization::SetLanguage(Localization::English);
}

}  // namespace
}  // namespace karvex::profilehub
