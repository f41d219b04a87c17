#include <algorithm>
#include <cstdlib>

#include "backend/backend.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievements.h"
#include "game/achievements/core/feature_flag.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/dataaccess/rewards_pending_display.h"
#include "game/achievements/view/achievements_tab.h"
#include "game/achievements/view/reward_indicators.h"
#include "game/achievements/view/road_map_popup.h"
#include "game/achievements/view/top_bar_achievements.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/profile/region_list.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::achievements {
namespace {

using app::App;

class AchievementViews : public GameTest {
protected:
    void BootToHome() {
        Boot(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("achievements", JsonValue::Object({{"enabled", true}}));
        });
        Relaunch();
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Game().Seconds(2);
    }

    void SetXpLevel(int level) {
        Game().Server().WithWorld([level](backend::World& world) {
            for (auto& [id, player] : world.players) player.info.xpLevel = level;
        });
    }

    static AchievementsAppDelegate& Root() { return App::AchievementsApplication(); }
    static IAchievement& Rookie() { return *Root().GetAchievements().GetByType(AchievementType::Rookie); }

    bool Shown(const char* name) {
        const Ref<SceneObject> found = Game().Find(name);
        return found && found->ActiveInHierarchy();
    }

    /// Taps through the collect-rewards popup.
    void CloseCollectRewards() {
        for (int i = 0; i < 4; ++i) {
            Game().Seconds(1.5);
            for (const char* button : {"CollectRewardsPopup/Continue", "CollectRewardsPopup/GetIt"}) {
                if (Shown(button)) {
                    Game().Tap(button);
                    break;
                }
            }
        }
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }
};

TEST_F(AchievementViews, AStepOfOneIsDescribedInTheSingular) {
    CreateApp({.offline = true});
    const Ref<AchievementInformationRepository> repository =
        Resources::Load<AchievementInformationRepository>("Achievements");
    ASSERT_TRUE(repository);
    int singles = 0;
    for (const AchievementData& achievement : repository->achievements) {
        for (const StepInformation& step : achievement.steps) {
            if (step.description.parameters != std::vector<std::string>{"1"}) continue;
            ++singles;
            // "Win a zivaz-aru mission", never "Win 1 zivaz-aru missions".
            const std::string text = " " + step.Description() + " ";
            EXPECT_EQ(text.find(" 1 "), std::string::npos) << EnumName(achievement.Type()) << ":" << text;
        }
    }
    EXPECT_GT(singles, 0);
}

// Every tier of the shipped table pays a step in two or three currencies. The amount beside the icon is the icon's
// own currency's, never the largest of them, and the step's other currencies show on the card beside it.
TEST_F(AchievementViews, AStepsPrizeShowsEachCurrencyWithItsOwnAmount) {
    CreateApp({.offline = true});
    using Reward = RoadMapStepInformationView::Data::Reward;
    using Prizes = std::vector<std::pair<std::string, std::string>>;
    const struct {
        metagame::CurrencyReward rewards;
        const char* icon;
        const char* amount;
        Prizes others;
        Reward roadMapIcon;
        const char* roadMapAmount;
    } cases[] = {
        {{.gold = 0, .gems = 5, .tokens = 0}, "DiamondIcon", "50", {}, Reward::Gems, "50"},
        {{.gold = 3000, .gems = 10, .tokens = 0}, "DiamondIcon", "100", {{"CoinIcon", "3,000"}}, Reward::Gems, "100"},
        {{.gold = 4000, .gems = 0, .tokens = 5}, "CoinIcon", "4,000", {{"pvpCurrency", "5"}}, Reward::Tokens, "5"},
        {{.gold = 0, .gems = 0, .tokens = 20}, "pvpCurrency", "20", {}, Reward::Tokens, "20"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.amount);
        EXPECT_EQ(StepRewardsCurrencyIconChooser::IconNameFromRewards(test.rewards), test.icon);
        EXPECT_EQ(StepRewardsCurrencyIconChooser::AmountOfIconCurrency(test.rewards), test.amount);
        EXPECT_EQ(StepRewardsCurrencyIconChooser::OtherPrizes(test.rewards), test.others);
        EXPECT_EQ(RoadMapPopupViewController::GetRewardType(test.rewards), test.roadMapIcon);
        EXPECT_EQ(RoadMapPopupViewController::MaxRewardedCurrency(test.rewards), test.roadMapAmount);
    }
}

TEST_F(AchievementViews, ACompletedStepShowsItsCardForThreeSecondsAndLightsTheTopBarsMarker) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    EXPECT_FALSE(Game().Find("Profile/AchievementRewards")) << "nothing waits";
    SetXpLevel(5);
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("AchievementUnlockedMiniCardView/Card") != nullptr; }, 5));
    Game().Seconds(0.5);
    Shot("achievement_unlocked.png");
    Game().ExpectText("Rookie");
    EXPECT_TRUE(Shown("Profile/AchievementRewards"));
    EXPECT_TRUE(AchievementAvailableRewardsViews::IsShowing());
    // Two steps: the second card follows the first, each for 3 s.
    Game().Seconds(3.2);
    EXPECT_TRUE(Shown("AchievementUnlockedMiniCardView/Card"));
    Game().Seconds(3.5);
    Game().ExpectGone("AchievementUnlockedMiniCardView/Card", 2);
    EXPECT_FALSE(Root().RewardsPendingDisplay().HasUnseenRewards());

    for (int step = 0; step < 2; ++step) {
        Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, step});
        ASSERT_TRUE(Game().RunUntil(
            [step] { return Rookie().CollectStepStateList()[step].Status == StepStatus::Collected; }, 5));
    }
    Game().Seconds(0.5);
    EXPECT_FALSE(Shown("Profile/AchievementRewards"));

    // A new completed step shows the marker again, coming in with its sequence.
    SetXpLevel(10);
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([&] { return Shown("Profile/AchievementRewards"); }, 5));
    const Ref<SceneObject> marker = Game().Find("Profile/AchievementRewards");
    EXPECT_LT(marker->GetTransform().LocalScale().x, 1.0F) << "it comes in";
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 1.0F);
}

TEST_F(AchievementViews, AnEquippedBadgeShowsItsNameOnTheTopBar) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    SetXpLevel(30);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(1);
    for (int step = 0; step < 5; ++step) {
        Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, step});
        ASSERT_TRUE(Game().RunUntil(
            [step] { return Rookie().CollectStepStateList()[step].Status == StepStatus::Collected; }, 5));
    }
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().Badge().IsClaimAvailable(); }, 5));
    Root().GetAchievements().ClaimBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().Badge().IsClaimed(); }, 5));
    EXPECT_FALSE(Game().Find("Profile/Texts/Badge"));
    Root().GetAchievements().EquipBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([&] { return Shown("Profile/Texts/Badge/Title"); }, 5));
    Game().Seconds(0.5);
    Game().ExpectText("Rookie");
    Shot("top_bar_badge.png");
    Root().GetAchievements().EquipBadge(AchievementType::Rookie);
    EXPECT_TRUE(Game().RunUntil([&] { return !Shown("Profile/Texts/Badge/Title"); }, 5));

    // The bar comes back with no badge, then one is equipped: the display fades in from its start again.
    menus::MenusUiControl::Find()->ShowScreen(menus::MenusScreen::Missions);
    Game().Seconds(1);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    Root().GetAchievements().EquipBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([&] { return Shown("Profile/Texts/Badge/Title"); }, 5));
    const Ref<ui::TweenSequencer> fade = Game().Find("Profile/Texts/Badge")->GetComponent<ui::TweenSequencer>();
    ASSERT_TRUE(fade);
    EXPECT_LT(fade->Factor(), 1.0F) << "shown at once, with no fade";
    EXPECT_TRUE(Game().RunUntil([&] { return fade->Factor() >= 1.0F; }, 2));
}

TEST_F(AchievementViews, TheTabsCardCollectsAStepsPrizeAndTheStripCountsTheConquered) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    SetXpLevel(2);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(4);
    // Shown on its own, as the profile hub would show its tab.
    const Ref<AchievementsTabViewComposer> tab =
        FindObjectOfType<ui::WindowFactory>()->GetOrCreateView<AchievementsTabViewComposer>("AchievementsTab");
    ASSERT_TRUE(tab);
    tab->GetSceneObject().SetActive(true);
    // As the hub sets its tab up, with no character and no screen presenter.
    tab->Setup(nullptr, profilehub::DezivesNestTabViewTypes::Achievements, {}, nullptr,
               FindObjectOfType<ui::PopupFactory>().Get());
    tab->OnWillShow();
    tab->OnShown();
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    EXPECT_EQ(tab->Cards().size(), 19u);
    // One card for each type of the shipped data, in its order.
    std::vector<AchievementType> spawned;
    for (const auto& [type, card] : tab->Cards()) spawned.push_back(type);
    EXPECT_EQ(spawned, Resources::Load<AchievementInformationRepository>("Achievements")->AllTypes());
    Game().ExpectText("00/19");
    Game().ExpectText("Reach level 2");
    Shot("achievements_tab.png");
    // None is conquered: each badge of the strip wears the locked look, which a conquest takes off.
    const auto badges = FindObjectsOfType<TopBarBadgeView>();
    ASSERT_EQ(badges.size(), 19u);
    for (const auto& badge : badges) EXPECT_TRUE(badge->BadgeTexture()->GetMaterial());
    // The badges share the strip's row in equal cells, from its left edge to its right one.
    const Rect row = Game().Find("Badges/Row")->GetComponent<RectTransform>()->ScreenRect();
    float left = 1e9F;
    float right = -1e9F;
    float width = 0;
    for (const auto& badge : badges) {
        const Rect cell = badge->GetComponent<RectTransform>()->ScreenRect();
        left = std::min(left, cell.x);
        right = std::max(right, cell.x + cell.width);
        width = cell.width;
    }
    EXPECT_NEAR(right - left, row.width - 6, 2) << "half the gap at either end";
    EXPECT_GT(width, 30);
    EXPECT_NEAR(left, row.x + 3, 2);
    badges.front()->UpdateView({.IdentifierType = AchievementType::Rookie, .HasBeenConquered = true});
    EXPECT_FALSE(badges.front()->BadgeTexture()->GetMaterial());

    const std::int64_t gold = App::User().SoftCurrency();
    Game().Tap("CardRookie/Action/Button");
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().CollectStepStateList()[0].Status == StepStatus::Collected; }, 5));
    EXPECT_EQ(App::User().SoftCurrency(), gold + 500) << "the copper tier's first prize";
    Game().Seconds(1);
    Game().ExpectText("Reach level 5");  // the card moves on to the next step
    // Its prize, 1,000 gold and 2 diamonds, shows its diamonds beside their icon, not the gold's amount.
    const auto text = [&](const char* path) { return Game().Find(path)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("CardRookie/Main/Prize/Amount"), "20");
    // and its gold beside them, since the step pays both.
    const Ref<SceneObject> coins = Game().Find("CardRookie/Main/Prize/Amount1");
    ASSERT_TRUE(coins);
    EXPECT_TRUE(coins->ActiveInHierarchy());
    EXPECT_EQ(text("CardRookie/Main/Prize/Amount1"), "1,000");
    const Ref<SceneObject> tokens = Game().Find("CardRookie/Main/Prize/Amount2");
    EXPECT_TRUE(!tokens || !tokens->ActiveInHierarchy()) << "no tokens in this step";
    CloseCollectRewards();

    // The road map of the card's achievement collects too.
    SetXpLevel(5);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(4);
    Game().Tap("CardRookie/Main");
    Game().Wait("RoadMapPopupView/Step2/Collect");
    Game().ExpectText("Ready to collect");
    EXPECT_EQ(text("RoadMapPopupView/Step2/Reward/Amount"), "20") << "the diamonds, as on the card";
    Shot("road_map.png");
    // Each column wears its step's state: collected; ready with its button; to come with the prize ahead.
    const auto stateOf = [&](int step) {
        const std::string column = "RoadMapPopupView/Step" + std::to_string(step);
        std::string state;
        for (const char* part : {"State/Collected", "State/Complete", "State/InProgress", "Collect", "Future"})
            if (Shown((column + "/" + part).c_str())) state += std::string(state.empty() ? "" : " ") + part;
        return state;
    };
    EXPECT_EQ(stateOf(1), "State/Collected");
    EXPECT_EQ(stateOf(2), "State/Complete Collect");
    EXPECT_EQ(stateOf(3), "State/InProgress Future");
    EXPECT_EQ(stateOf(5), "State/InProgress Future") << "a step not started yet shows as to come";
    Game().Tap("RoadMapPopupView/Step2/Collect");
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().CollectStepStateList()[1].Status == StepStatus::Collected; }, 5));
    EXPECT_EQ(App::User().SoftCurrency(), gold + 500 + 1000);
    // The road map presents the prize, and the card behind it does not present it a second time.
    economy::CollectRewardsPopupPlayer& player =
        economy::CollectRewardsPopupPlayer::Of(*FindObjectOfType<ui::PopupFactory>());
    ASSERT_TRUE(Game().RunUntil([&] { return player.IsShowingPopup(); }, 5));
    int presented = 0;
    for (int i = 0; i < 8 && player.IsShowingPopup(); ++i) {
        Game().Seconds(1.5);
        for (const char* button : {"CollectRewardsPopup/Continue", "CollectRewardsPopup/GetIt"}) {
            if (Shown(button)) {
                Game().Tap(button);
                ++presented;
                break;
            }
        }
    }
    Game().Seconds(1);
    EXPECT_FALSE(player.IsShowingPopup());
    EXPECT_EQ(presented, 2) << "the step's gold and gems, each once";
    EXPECT_EQ(stateOf(2), "State/Collected");
}

// A card's face and its one button follow the steps and the badge: the first completed step's prize to collect, with
// the bar's marks for each step's state; no button while a step is under way; the badge to claim once every step is
// collected, only when its picture is on the device; then the badge with its equip button. Each new button comes in
// with its sequence.
TEST_F(AchievementViews, ACardsButtonOffersTheOneActionOfItsStepsAndBadge) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    SetXpLevel(10);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(1);
    Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, 0});
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().CollectStepStateList()[0].Status == StepStatus::Collected; }, 5));
    Game().Seconds(4);
    const Ref<AchievementsTabViewComposer> tab =
        FindObjectOfType<ui::WindowFactory>()->GetOrCreateView<AchievementsTabViewComposer>("AchievementsTab");
    ASSERT_TRUE(tab);
    tab->GetSceneObject().SetActive(true);
    // As the hub sets its tab up, with no character and no screen presenter.
    tab->Setup(nullptr, profilehub::DezivesNestTabViewTypes::Achievements, {}, nullptr,
               FindObjectOfType<ui::PopupFactory>().Get());
    tab->OnWillShow();
    tab->OnShown();
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    const Ref<AchievementCardView> card = tab->Cards().at(AchievementType::Rookie);
    const Ref<SceneObject> button = Game().Find("CardRookie/Action/Button");
    ASSERT_TRUE(button);
    const auto buttonAlpha = [&] { return button->GetComponent<TweenAlpha>()->Value(); };
    EXPECT_LT(buttonAlpha(), 1.0F) << "the button comes in";
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(buttonAlpha(), 1.0F);

    // (Collected, Completed, Completed, InProgress, AwaitingStart): step 1 is shown and offered.
    EXPECT_TRUE(Shown("CardRookie/Action/Button/Collect"));
    EXPECT_FALSE(Shown("CardRookie/Action/Button/Unlock"));
    Game().ExpectText("Reach level 5");
    const std::string prize = Game().Find("CardRookie/Action/Button/Collect/Amount")->GetComponent<Label>()->Text();
    EXPECT_EQ(prize, Game().Find("CardRookie/Main/Incomplete/Prize/Amount")->GetComponent<Label>()->Text());
    const auto& icons = card->Progression().Icons();
    ASSERT_TRUE(icons.has_value());
    ASSERT_EQ(icons->size(), 4U) << "one mark for each step but the last";
    const auto look = [&](std::size_t k) {
        return (*icons)[k]
            ->GetSceneObject()
            .GetTransform()
            .Find("Mark")
            ->GetSceneObject()
            .GetComponent<Image>()
            ->GetColor();
    };
    EXPECT_EQ(look(0), Color::Rgb(0x3fb68b)) << "collected";
    EXPECT_EQ(look(1), Color::Rgb(0xf0b429)) << "to collect";
    EXPECT_EQ(look(2), Color::Rgb(0xf0b429));
    EXPECT_NE(look(3), Color::Rgb(0x3fb68b)) << "under way: the mark's first look";
    EXPECT_NE(look(3), Color::Rgb(0xf0b429));
    Shot("achievement_card_collect.png");

    Game().Server().ForgetRequests();
    Game().Tap("CardRookie/Action/Button");
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().CollectStepStateList()[1].Status == StepStatus::Collected; }, 5));
    EXPECT_EQ(Rookie().CollectStepStateList()[2].Status, StepStatus::Completed) << "one step a press";
    CloseCollectRewards();
    Game().Seconds(1);
    EXPECT_EQ(look(1), Color::Rgb(0x3fb68b));
    Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, 2});
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().CollectStepStateList()[2].Status == StepStatus::Collected; }, 5));
    CloseCollectRewards();
    // (Collected, Collected, Collected, InProgress, AwaitingStart): nothing to press, the goal under way.
    EXPECT_FALSE(Shown("CardRookie/Action/Button"));
    Game().ExpectText("Reach level 20");
    EXPECT_TRUE(Shown("CardRookie/Main/Incomplete/Progression/End/Locked"));

    // Every step collected: the badge waits, and its picture is not on the device yet.
    SetXpLevel(30);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(1);
    for (int step = 3; step < 5; ++step) {
        Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, step});
        ASSERT_TRUE(Game().RunUntil(
            [step] { return Rookie().CollectStepStateList()[step].Status == StepStatus::Collected; }, 5));
        CloseCollectRewards();
    }
    // As the badge becomes claimable the card asks for its bundle, which the upper widget follows; the badges ship
    // with the game, so it is there at once and the widget shows nothing.
    AchievementData rookie;
    rookie.badgeHighDefName = "BadgeRookieHD";
    const auto badgeBundle = App::BundleDownloaderFactory().CreateAchievementsBundleDownloader(rookie);
    Game().Server().ForgetRequests();
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().Badge().IsClaimAvailable(); }, 5));
    EXPECT_TRUE(card->UpperDownloadWidget().GetSceneObject().ActiveSelf());
    EXPECT_TRUE(card->UpperDownloadWidget().SelectedBundle());
    ASSERT_TRUE(Game().RunUntil([&] { return badgeBundle->IsReady(); }, 5));
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("collectBadge").empty());
    EXPECT_FALSE(Shown("CardRookie/Main/UpperDownload/Plate")) << "nothing left to download";
    // The unlock button, the goal and prize of the first step, the bar's end unlocked.
    EXPECT_TRUE(Shown("CardRookie/Action/Button/Unlock"));
    EXPECT_FALSE(Shown("CardRookie/Action/Button/Collect"));
    Game().ExpectText("Reach level 2");
    EXPECT_TRUE(Shown("CardRookie/Main/Incomplete/Progression/End/Unlocked"));
    EXPECT_FALSE(Shown("CardRookie/Main/Incomplete/Progression/End/Locked"));
    Shot("achievement_card_unlock.png");
    Game().ExpectText("00/19");
    // The strip counts the badge as soon as it is claimed, before the server has answered.
    Game().Server().Script("metagame.achievementsHandler.collectBadge", backend::Reply::Delay(2).Times(1));
    Game().Tap("CardRookie/Action/Button");
    Game().Frames(2);
    EXPECT_FALSE(Rookie().Badge().IsClaimed());
    Game().ExpectText("01/19");
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().Badge().IsClaimed(); }, 5));
    EXPECT_EQ(Game().Server().Requests("collectBadge").size(), 1U);
    CloseCollectRewards();

    // Claimed: the badge's face, with the equip button whose tick follows the badge.
    EXPECT_TRUE(Shown("CardRookie/Main/Complete"));
    EXPECT_TRUE(Shown("CardRookie/Main/Complete/Emblem")) << "the high-definition badge";
    EXPECT_FALSE(Shown("CardRookie/Main/Incomplete"));
    EXPECT_TRUE(Shown("CardRookie/Action/Button/Equip"));
    EXPECT_FALSE(Shown("CardRookie/Action/Button/Equip/On"));
    EXPECT_FALSE(card->LowerDownloadWidget().GetSceneObject().ActiveSelf()) << "the bundle was there";
    Game().Tap("CardRookie/Action/Button");
    ASSERT_TRUE(Game().RunUntil([] { return Rookie().Badge().IsEquipped(); }, 5));
    Game().Seconds(1);
    EXPECT_TRUE(Shown("CardRookie/Action/Button/Equip/On"));
    EXPECT_FLOAT_EQ(buttonAlpha(), 1.0F);
    Shot("achievement_card_equipped.png");
    Game().Tap("CardRookie/Action/Button");
    ASSERT_TRUE(Game().RunUntil([] { return !Rookie().Badge().IsEquipped(); }, 5));
    Game().Seconds(1);
    EXPECT_FALSE(Shown("CardRookie/Action/Button/Equip/On"));

    // The card refreshes when its own badge's bundle is ready, the one its downloader asked for, and not for another's.
    const Ref<Label> title = Game().Find("CardRookie/Main/Complete/Title")->GetComponent<Label>();
    title->SetText("stale");
    App::Bundles().BundleReady(bundles::BundleNames::AchievementBadge("BadgeDuelistHD"));
    EXPECT_EQ(title->Text(), "stale");
    App::Bundles().BundleReady(bundles::BundleNames::AchievementBadge("BadgeRookieHD"));
    EXPECT_EQ(title->Text(), "ROOKIE");

    // A badge whose high-definition picture is not there shows no emblem, not the small picture of the steps' face.
    for (AchievementData& data : Resources::Load<AchievementInformationRepository>("Achievements")->achievements) {
        if (data.Type() == AchievementType::Rookie) data.badgeHighDefName = "BadgeNotOnTheDeviceHD";
    }
    tab->GetSceneObject().SetActive(false);
    tab->GetSceneObject().SetActive(true);
    tab->OnWillShow();
    tab->OnShown();
    Game().Seconds(1);
    EXPECT_TRUE(Shown("CardRookie/Main/Complete"));
    EXPECT_FALSE(Shown("CardRookie/Main/Complete/Emblem"));
}

// The road map's arrows page through every achievement in a ring, fading the popup out and in; the columns are made
// again only for an achievement with another number of steps, each ending at its share of the row's width, and a
// dismissal in the middle of a fade leaves the popup opaque.
TEST_F(AchievementViews, TheRoadMapPagesThroughEveryAchievementInARing) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Tabs/Achievements");
    Game().Tap("Tabs/Achievements");
    const Ref<AchievementsTabViewComposer> tab = FindObjectOfType<AchievementsTabViewComposer>(true);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    Game().Tap("CardRookie/Main");
    Game().Wait("RoadMapPopupView/Step1");
    const Ref<RoadMapPopupView> popup = FindObjectOfType<RoadMapPopupView>();
    ASSERT_TRUE(popup);
    const auto& all = Root().GetAchievements().All();
    ASSERT_GT(all.size(), 2u);
    ASSERT_EQ(all.front()->Type(), AchievementType::Rookie);
    const float width = Game().Find("RoadMapPopupView/Steps")->GetComponent<RectTransform>()->Width();
    ASSERT_GT(width, 0);
    const auto expectShows = [&](const IAchievement& achievement) {
        const std::size_t count = achievement.CollectStepStateList().size();
        ASSERT_EQ(popup->Steps().size(), count) << EnumName(achievement.Type());
        for (std::size_t i = 0; i < count; ++i) {
            const RoadMapStepInformationView& column = *popup->Steps()[i];
            EXPECT_EQ(column.Identifier(), (StepIdentifier{achievement.Type(), static_cast<int>(i)}));
            EXPECT_NEAR(column.GetComponent<RectTransform>()->AnchoredPosition().x,
                        static_cast<float>(i + 1) / static_cast<float>(count) * width, 0.01f);
        }
    };
    expectShows(*all.front());
    const auto page = [&](const char* arrow) {
        Game().Tap(arrow);
        Game().Seconds(0.1);
        EXPECT_GT(popup->Alpha(), 0.f);
        EXPECT_LT(popup->Alpha(), 1.f) << "fading out";
        Game().Seconds(0.8);
        EXPECT_EQ(popup->Alpha(), 1.f);
    };

    // Previous from the first is the last; next from the last is the first.
    page("RoadMapPopupView/Previous");
    expectShows(*all.back());
    page("RoadMapPopupView/Next");
    expectShows(*all.front());

    // All the way round: each page keeps its columns when the number of steps is the same, and makes new ones if not.
    bool reused = false, remade = false;
    for (std::size_t i = 1; i <= all.size(); ++i) {
        const std::vector<Ref<RoadMapStepInformationView>> before = popup->Steps();
        page("RoadMapPopupView/Next");
        const IAchievement& shown = *all[i % all.size()];
        expectShows(shown);
        const bool same = popup->Steps().size() == before.size();
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(static_cast<bool>(before[k]), same)
                << "a column of the last page was " << (same ? "lost" : "kept");
            if (same && k < popup->Steps().size()) EXPECT_EQ(before[k], popup->Steps()[k]);
        }
        (same ? reused : remade) = true;
    }
    EXPECT_TRUE(reused);
    EXPECT_TRUE(remade) << "the achievements have more than one number of steps";
    Shot("road_map_paged.png");

    // Closed in the middle of a fade, the popup opens again opaque (the popup's own closing fades it out too).
    Game().Tap("RoadMapPopupView/Next");
    Game().Seconds(0.1);
    ASSERT_LT(popup->Alpha(), 1.f);
    Game().Tap("RoadMapPopupView/Close");
    Game().ExpectGone("RoadMapPopupView/Step1", 5);
    Game().Seconds(1);
    Game().Tap("CardRookie/Main");
    Game().Wait("RoadMapPopupView/Step1");
    for (int frame = 0; frame < 20; ++frame) Game().Frames(1);
    EXPECT_EQ(popup->Alpha(), 1.f);
    expectShows(*all.front());
}

TEST_F(AchievementViews, AnArrowPointsAtACardWithRewardsOutOfViewAndBringsItBack) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    SetXpLevel(2);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Seconds(4);
    const Ref<AchievementsTabViewComposer> tab =
        FindObjectOfType<ui::WindowFactory>()->GetOrCreateView<AchievementsTabViewComposer>("AchievementsTab");
    ASSERT_TRUE(tab);
    tab->GetSceneObject().SetActive(true);
    // As the hub sets its tab up, with no character and no screen presenter.
    tab->Setup(nullptr, profilehub::DezivesNestTabViewTypes::Achievements, {}, nullptr,
               FindObjectOfType<ui::PopupFactory>().Get());
    tab->OnWillShow();
    tab->OnShown();
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    EXPECT_FALSE(Shown("LeftRewards")) << "the rookie's card, with its prize, is in view";
    EXPECT_FALSE(Shown("RightRewards"));

    const Ref<SceneObject> cards = Game().Find("AchievementsTab/Cards");
    ASSERT_TRUE(cards);
    cards->GetComponent<ScrollView>()->SetNormalizedPosition({1, 0});
    EXPECT_TRUE(Shown("LeftRewards")) << "the list's move itself tells the arrows, not a later frame";
    Game().Seconds(0.5);
    ASSERT_TRUE(Shown("LeftRewards")) << "the list's other end leaves it beyond the left edge";
    EXPECT_FALSE(Shown("RightRewards")) << "no card with rewards lies to the right";
    const Ref<RewardsIndicatorView> left = Game().Find("LeftRewards")->GetComponent<RewardsIndicatorView>();
    EXPECT_EQ(left->ShownIcon(), "CoinIcon") << "the copper tier pays gold";
    Shot("achievements_arrow.png");
    Game().Seconds(3.5);
    EXPECT_TRUE(left->IsCollapsed()) << "3 s after it last changed";

    // The list centres on a card while it springs to it, and lets go once it has settled.
    const Ref<ScrollView> list = cards->GetComponent<ScrollView>();
    EXPECT_FALSE(list->CentersOnChild());
    left->FireOnClick();
    EXPECT_TRUE(list->CentersOnChild());
    Game().Seconds(2);
    EXPECT_FALSE(Shown("LeftRewards")) << "the card came back into view";
    EXPECT_LT(list->NormalizedPosition().x, 0.05F) << "as near the middle as the first card can come";
    EXPECT_FALSE(list->CentersOnChild());
}

// A card asked for while the tab is hidden, as the unlocked card's tap asks for it before the profile hub is up, is
// brought to the middle half a second after the tab's information arrives when the tab shows again: the tab's delayed
// work runs on a runner of its own, which the tab's or the hub's inactivity does not stop. Of two such requests the
// second wins, and hiding the tab before the half second has passed drops the request.
TEST_F(AchievementViews, ACardAskedForWhileTheTabIsHiddenIsCentredWhenTheTabShowsAgain) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    std::vector<std::string> refused;
    const LogListener listener([&](LogLevel, std::string_view message) {
        if (message.find("cannot start a routine") != std::string_view::npos) refused.emplace_back(message);
    });
    const auto openAchievements = [&] {
        Game().Tap("TopBarView/Left/Profile");
        Game().ExpectShown("Tabs/Achievements", 5);
        // The hub opens again on the tab it last showed.
        if (!Shown("AchievementsTab")) Game().Tap("Tabs/Achievements");
    };
    const auto closeHub = [&] {
        Game().PressKey(Key::Escape);
        Game().ExpectGone("AchievementsTab/Cards", 5);
    };
    openAchievements();
    const Ref<AchievementsTabViewComposer> tab = FindObjectOfType<AchievementsTabViewComposer>(true);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    const Ref<ScrollView> list = Game().Find("AchievementsTab/Cards")->GetComponent<ScrollView>();
    const auto centred = [&] {
        const Ref<RectTransform> child = list->CenteredChild();
        return child ? child->GetSceneObject().Name() : std::string();
    };
    ASSERT_TRUE(tab->Cards().contains(AchievementType::Conqueror));
    ASSERT_TRUE(tab->Cards().contains(AchievementType::MasterOfTheArena));
    list->ResetPosition();
    Game().Seconds(0.5);
    const std::string atRest = centred();
    ASSERT_NE(atRest, "CardMasterOfTheArena");
    closeHub();

    ASSERT_FALSE(tab->GetSceneObject().ActiveInHierarchy());
    tab->FocusOnAchievementCard(AchievementType::Conqueror);
    tab->FocusOnAchievementCard(AchievementType::MasterOfTheArena);
    openAchievements();
    Game().Seconds(0.3);
    EXPECT_EQ(centred(), atRest) << "half a second after the information arrived, not before";
    Game().Seconds(2);
    EXPECT_EQ(centred(), "CardMasterOfTheArena") << "the second request replaced the first";
    Shot("achievements_focused.png");

    // Hidden again within the half second, the tab drops the request; shown once more, it has none left.
    list->ResetPosition();
    Game().Seconds(0.5);
    closeHub();
    tab->FocusOnAchievementCard(AchievementType::Conqueror);
    openAchievements();
    closeHub();
    Game().Seconds(2);
    openAchievements();
    Game().Seconds(2);
    EXPECT_EQ(centred(), atRest);
    EXPECT_TRUE(refused.empty()) << refused.front();
}

// The unlocked card's tap opens the profile hub on the achievements tab at the card of the achievement it showed, the
// list having been left at its far end.
TEST_F(AchievementViews, TheUnlockedCardOpensTheHubAtItsAchievementsCard) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Tabs/Achievements");
    Game().Tap("Tabs/Achievements");
    const Ref<AchievementsTabViewComposer> tab = FindObjectOfType<AchievementsTabViewComposer>(true);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    const Ref<ScrollView> list = Game().Find("AchievementsTab/Cards")->GetComponent<ScrollView>();
    list->SetNormalizedPosition({1, 0});
    Game().Seconds(0.5);
    Game().Tap("Tabs/Summary");
    Game().PressKey(Key::Escape);
    Game().ExpectGone("DezivesNestView/Body/Main/Tabs", 5);

    SetXpLevel(2);
    Root().GetAchievements().Update({AchievementType::Rookie});
    Game().Wait("AchievementUnlockedMiniCardView/Card", 5);
    Game().Tap("AchievementUnlockedMiniCardView/Card");
    Game().ExpectShown("AchievementsTab/Cards", 5);
    EXPECT_GT(list->NormalizedPosition().x, 0.9F);
    Game().Seconds(2);
    EXPECT_LT(list->NormalizedPosition().x, 0.05F) << "the rookie's card is the first";
    Game().ExpectShown("CardRookie/Main", 1);
}

// A step completed under a popup waits for its dismissal; when the menus unload for a match with that popup still up,
// its dismissal comes while the card's window is already switched off. The card does not try to appear then, and the
// step stays queued: on the next home screen the next popup's dismissal shows it, with its full bar.
TEST_F(AchievementViews, AStepCompletedUnderAPopupLeftForAMatchWaitsForTheNextHomeScreen) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    std::vector<std::string> refused;
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Error && message.find("cannot start a routine") != std::string_view::npos)
            refused.emplace_back(message);
    });

    Game().PressKey(Key::Escape);
    Game().Wait("QuitConfirm/Quit", 5);
    SetXpLevel(2);
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([] { return Root().RewardsPendingDisplay().HasUnseenRewards(); }, 5));
    Game().Seconds(1);
    EXPECT_FALSE(Shown("AchievementUnlockedMiniCardView/Card")) << "a popup is up";

    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    Game().Seconds(1);
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_FALSE(Shown("AchievementUnlockedMiniCardView/Card"));
    ASSERT_TRUE(Root().RewardsPendingDisplay().HasUnseenRewards()) << "the step was not announced";
    EXPECT_EQ(Root().RewardsPendingDisplay().Current().Type, AchievementType::Rookie);
    EXPECT_EQ(Root().RewardsPendingDisplay().Current().StepNumber, 0);

    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    EXPECT_FALSE(Shown("AchievementUnlockedMiniCardView/Card")) << "queued steps wait for a reason to show";
    Game().PressKey(Key::Escape);
    Game().Wait("QuitConfirm/Quit", 5);
    Game().PressKey(Key::Escape);
    ASSERT_TRUE(Game().RunUntil([&] { return Shown("AchievementUnlockedMiniCardView/Card"); }, 5));
    Game().Seconds(1);
    Shot("achievement_unlocked_after_match.png");
    Game().ExpectText("Rookie");
    Game().Seconds(1.5);
    EXPECT_TRUE(Shown("AchievementUnlockedMiniCardView/Card")) << "a full bar of 3 s";
    Game().ExpectGone("AchievementUnlockedMiniCardView/Card", 2);
    EXPECT_FALSE(Root().RewardsPendingDisplay().HasUnseenRewards());
    EXPECT_TRUE(refused.empty()) << refused.front();
}

// Without the server's tiers and rewards the tab builds nothing and says so; closing the message leaves the hub. Once
// they come, a fling of the list turns its pull to the nearest card off for good, as a designer may have set it on.
TEST_F(AchievementViews, AFailedFetchLeavesTheHubAndAFlingStopsTheListsCentring) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    Game().Server().Script("metagame.achievementsHandler.getAchievementsTiersAndRewards",
                           backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Tabs/Achievements");
    Game().Tap("Tabs/Achievements");
    Game().Wait("DialogPopup/Buttons/Ok", 5);
    Game().ExpectText("Connection error");
    Game().ExpectText("Check your connection and try again.");
    Shot("achievements_failed.png");
    const Ref<AchievementsTabViewComposer> tab = FindObjectOfType<AchievementsTabViewComposer>(true);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->IsInitialized());
    EXPECT_TRUE(tab->Cards().empty());
    Game().Tap("DialogPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "Home"; }, 5));
    Game().Seconds(1);  // the message fades out

    Game().Tap("TopBarView/Left/Profile");
    Game().ExpectShown("AchievementsTab/Cards", 5);
    ASSERT_TRUE(Game().RunUntil([&] { return tab->IsInitialized(); }, 5));
    Game().Seconds(1);
    const Ref<ScrollView> list = Game().Find("AchievementsTab/Cards")->GetComponent<ScrollView>();
    list->SetCenterOnChild(true);
    Game().Drag("AchievementsTab/Cards", {-300, 0});
    EXPECT_FALSE(list->CentersOnChild());
    Game().Tap("Tabs/Summary");
    list->SetCenterOnChild(true);
    Game().Tap("Tabs/Achievements");
    Game().Seconds(1);
    Game().Drag("AchievementsTab/Cards", {300, 0});
    EXPECT_FALSE(list->CentersOnChild()) << "shown again, the tab listens again";
}

}  // namespace
}  // namespace karvex::achievements
