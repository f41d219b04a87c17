#include "game/achievements/battlepass/screen/battle_pass_screen.h"
#include <gmock/gmock.h>
#include "backend/backend.h"
#include "backend/routes/battle_pass.h"
#include "backend/world.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

#include "base/strings.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/remote_sprite.h"
#include "game/achievements/battlepass/screen/hit_list_card.h"
#include "game/achievements/battlepass/screen/milestone_tooltip.h"
#include "game/achievements/battlepass/screen/milestone_views.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_entries.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap.h"
#include "game/store/store.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::achievements {
namespace {

using app::App;

/// The battle pass's tab of the hit list's window, with the pass switched on in the stand-in.
class BattlePassScreen : public GameTest {
protected:
    static BattlePassService& Service() { return App::ServicesProvider().GetBattlePassService(); }

    void BootWithPass() {
        Boot(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("battlePass", JsonValue::Object({{"enabled", true}}));
        });
        Relaunch();
        menus::SkipMenuTutorials();
        ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass() != nullptr; }, 10));
        ASSERT_TRUE(Game().RunUntil(
            [] {
                const auto service = core::ServiceLocator::GetService<challenges::IHitListService>();
                return service && service->IsReady();
            },
            10));
    }

    void AddXp(int xp) {
        JsonValue push;
        Game().Server().WithWorld(
            [&](backend::World& world) { push = backend::AddBattlePassXp(world, world.players.begin()->second, xp); });
        Game().Server().Push("metagame.battlePassHandler.xpAdded", push);
        Game().Seconds(0.5);
    }

    void OpenScreen() {
        challenges::hitlist::HitListViewController::OpenWindow();
        ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<BattlePassScreenView>() != nullptr; }, 20));
        Game().Seconds(2);
    }

    static Ref<MilestoneSkinBehaviour> Card(int index) {
        for (const auto& card : FindObjectsOfType<MilestoneSkinBehaviour>()) {
            if (card->Milestone() && card->Milestone()->Index == index) return card;
        }
        return nullptr;
    }

    void Shot(const std::string& name) { Game().Screenshot(testing::TempDir() + name); }
};

TEST_F(BattlePassScreen, TheWindowOpensOnThePassAndAReachedFreeMilestoneIsCollectedOnce) {
    BootWithPass();
    AddXp(120);
    OpenScreen();
    Shot("battle_pass_screen.png");
    ASSERT_TRUE(Card(2));
    EXPECT_EQ(Card(2)->AppliedSkin(), 1) << "a free milestone reached and not collected";
    EXPECT_EQ(Card(3)->AppliedSkin(), 4) << "a premium milestone reached, its lane closed";
    EXPECT_EQ(Card(4)->AppliedSkin(), 0);
    EXPECT_TRUE(Card(2)->AnimatorFlag("IsReady"));

    const std::int64_t gold = App::User().SoftCurrency();
    Card(2)->OnClick();
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass()->MilestoneAt(2)->Collected; }, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() == gold + 2000; }, 10));
    Game().Seconds(1);
    Shot("battle_pass_collected.png");

    // An unreached one explains what it lacks, and claims nothing.
    Card(4)->OnClick();
    Game().Seconds(1);
    Shot("battle_pass_tooltip.png");
    EXPECT_TRUE(Game().ShowsText("130 more XP to reach it"));
    EXPECT_EQ(Game().Server().Requests("battlePassHandler.claimMilestone").size(), 1u);
}

// A tap on a card it cannot collect opens one bubble at a time, in the colours of what the card lacks, and the bubble
// closes by itself.
TEST_F(BattlePassScreen, AMilestonesBubbleSaysWhatItLacksTakesThePlaceOfTheOpenOneAndClosesByItself) {
    BootWithPass();
    AddXp(120);
    OpenScreen();
    const auto open = [] { return FindObjectsOfType<MilestoneTooltip>(); };
    ASSERT_TRUE(open().empty());

    // Reached on the closed premium lane: the hint to open it, not a count of points.
    Card(3)->OnClick();
    Game().Seconds(0.6);
    ASSERT_EQ(open().size(), 1u);
    EXPECT_EQ(open().front()->Text()->Text(), "<color=#30B673>" + Card(3)->Milestone()->Reward.GetTitle() +
                                                  "</color>\n<color=#C5FFE2>Open the premium lane to collect</color>");
    EXPECT_FALSE(open().front()->IsTurned()) << "only the pass's first milestone opens towards the right";

    // Another card's tap closes the open bubble before its own shows: never two at once.
    Card(5)->OnClick();
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_LE(open().size(), 1u);
        Game().Seconds(0.025);
    }
    ASSERT_EQ(open().size(), 1u);
    EXPECT_EQ(open().front()->Text()->Text(), "<color=#FF7A00>" + Card(5)->Milestone()->Reward.GetTitle() +
                                                  "</color>\n<color=#FFD3AA>130 more XP to reach it</color>");
    EXPECT_EQ(open().front()->GetTransform().ParentPointer(), &Card(5)->GetTransform());

    // Two seconds after it shows (half a second after the tap) it scales away and is gone.
    Game().Seconds(1.2);
    EXPECT_EQ(open().size(), 1u);
    Game().Seconds(0.8);
    EXPECT_TRUE(open().empty());
    EXPECT_TRUE(Game().Server().Requests("battlePassHandler.claimMilestone").empty());

    // The pass's first milestone opens its bubble towards the right: its background and text turn half a turn.
    const Ref<BattlePassScreenView> view = FindObjectOfType<BattlePassScreenView>();
    const Ref<MilestoneTooltip> first = Instantiate(view->TooltipTemplate(), Card(2)->GetTransform());
    MilestoneData ahead;
    ahead.Index = 0;
    ahead.Type = MilestoneData::MilestoneType::Free;
    ahead.Lane = MilestoneData::MilestoneLane::Free;
    ahead.Unlocked = true;
    ahead.PointsToReach = 500;
    ASSERT_TRUE(first->Setup(ahead, 120, true, false));
    EXPECT_TRUE(first->IsTurned());
    const Ref<MilestoneTooltip> other = Instantiate(view->TooltipTemplate(), Card(2)->GetTransform());
    ASSERT_TRUE(other->Setup(ahead, 120, false, false));
    EXPECT_FALSE(other->IsTurned());
}

// The pass's end shows beside its own tab only: the contract tabs say when their lists end.
TEST_F(BattlePassScreen, ThePassEndsBesideItsOwnTabOnly) {
    BootWithPass();
    OpenScreen();
    const auto passEndsShown = [this] {
        const auto ends = Game().Find("Side/PassEnds");
        return ends && ends->ActiveInHierarchy();
    };
    EXPECT_TRUE(passEndsShown());
    // The pass's explanation, open by itself on the first visit, takes the first tap.
    Game().Tap("Top/Info/CloseArea");
    Game().Tap("Board/Tabs/Daily");
    Game().Seconds(1);
    EXPECT_FALSE(passEndsShown());
    Shot("hit_list_daily_beside_pass.png");
    Game().Tap("Board/Tabs/Pass");
    ASSERT_TRUE(Game().RunUntil(passEndsShown, 5));
}

// Beside the contract tabs the pass's card shows the next milestone and the way to it, follows the experience the
// server pushes, and keeps the one card and its countdown from one contract tab to the other.
TEST_F(BattlePassScreen, TheContractTabsCardFollowsThePassesExperienceAndStaysTheSameAcrossTheTabs) {
    BootWithPass();
    AddXp(120);
    OpenScreen();
    Game().Tap("Top/Info/CloseArea");
    Game().Tap("Board/Tabs/Daily");
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListCardView>() != nullptr; }, 20));
    Game().Seconds(1);
    const Ref<HitListCardView> card = FindObjectOfType<HitListCardView>();
    const Ref<Slider> bar = card->GetTransform().Find("Milestone/Bar")->GetComponent<Slider>();
    const Ref<Label> timer = card->GetTransform().Find("Header/Timer")->GetComponent<Label>();
    ASSERT_TRUE(bar && timer);
    EXPECT_NEAR(bar->Value(), 20.0F / 150, 1e-4) << "from the milestones of 100 towards those of 250";
    EXPECT_FALSE(timer->Text().empty());

    AddXp(100);
    EXPECT_NEAR(bar->Value(), 120.0F / 150, 1e-4);
    const std::string before = timer->Text();
    Game().Seconds(1.5);
    EXPECT_NE(timer->Text(), before) << "it counts down every second";

    Game().Tap("Board/Tabs/Weekly");
    Game().Seconds(1);
    EXPECT_EQ(FindObjectOfType<HitListCardView>(), card) << "not loaded again";
    EXPECT_EQ(FindObjectsOfType<HitListCardView>().size(), 1u);

    // Past the grand reward the card keeps showing it, with a full bar.
    AddXp(2000);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    Shot("hit_list_pass_card.png");
}

// The premium lane is sold beside the pass: bought, the server opens it on its season, the pass held here opens with
// it, and a premium milestone already reached can be collected at once. The pass's explanation, open by itself on the
// first visit, closes at a tap anywhere and lies under the popup that tells of the lane.
TEST_F(BattlePassScreen, ThePremiumLaneBoughtBesideThePassOpensItOnTheServerAndOnTheScreen) {
    BootWithPass();
    AddXp(120);
    OpenScreen();
    const Ref<ui::AnimatedInfoButtonView> info = FindObjectOfType<ui::AnimatedInfoButtonView>();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->IsInfoBoxOpen());
    Game().Tap("Top/Info/CloseArea");
    EXPECT_FALSE(info->IsInfoBoxOpen());
    const std::string product = "com.brisvale.karvex.hitlistpasspremium";
    Game().Wait("Side/Premium/Closed/Buy", 10);
    EXPECT_TRUE(Game().ShowsText(App::Store().Iap().GetPrice(product)));
    const std::shared_ptr<BattlePassData> pass = Service().CurrentBattlePass();
    ASSERT_FALSE(pass->PaidForPremium);
    ASSERT_TRUE(Card(3));
    EXPECT_FALSE(Card(3)->Milestone()->Unlocked);
    Shot("battle_pass_premium_offer.png");

    Game().Tap("Side/Premium/Closed/Buy");
    ASSERT_TRUE(Game().RunUntil([&] { return pass->PaidForPremium; }, 10));
    EXPECT_TRUE(Card(3)->Milestone()->Unlocked);
    EXPECT_EQ(Game().Server().Requests("metagame.iapHandler.redeem").size(), 1u);
    // Two seconds on, the popup that tells it, over the explanation opened again meanwhile; then the premium title, and
    // the offer turns into the lane's mark.
    Game().Tap("Top/Info/Button");
    ASSERT_TRUE(info->IsInfoBoxOpen());
    Game().Wait("PremiumActivatedPopup/Frame", 10);
    Shot("battle_pass_premium_popup.png");
    Game().Tap("PremiumActivatedPopup/Frame/Buttons/Ok");
    Game().ExpectGone("PremiumActivatedPopup", 10);
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Premium hit-list pass"));
    Game().ExpectShown("Side/Premium/Open", 5);
    EXPECT_FALSE(Game().Find("Side/Premium/Closed") && Game().Find("Side/Premium/Closed")->ActiveInHierarchy());
    Shot("battle_pass_premium_open.png");

    // The reached premium milestone is collected.
    const int gems = App::User().HardCurrency();
    Card(3)->OnClick();
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass()->MilestoneAt(3)->Collected; }, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().HardCurrency() == gems + 20; }, 10));

    // With the lane open every bubble that is no hint is gold, a free milestone's as well as a premium one's.
    for (const int index : {4, 5}) {
        Card(index)->OnClick();
        Game().Seconds(0.6);
        const auto bubbles = FindObjectsOfType<MilestoneTooltip>();
        ASSERT_EQ(bubbles.size(), 1u) << index;
        EXPECT_EQ(bubbles.front()->Text()->Text(), "<color=#FFC100>" + Card(index)->Milestone()->Reward.GetTitle() +
                                                       "</color>\n<color=#EEEEEE>130 more XP to reach it</color>")
            << index;
    }

    // The server keeps the lane open: the next launch's pass has it.
    Relaunch();
    ASSERT_TRUE(Game().RunUntil(
        [] { return Service().CurrentBattlePass() && Service().CurrentBattlePass()->PaidForPremium; }, 10));
}

// The grand reward's unlock intro comes from the screen's template: it shows the grand reward, and the screen goes on
// once the player has closed it.
TEST_F(BattlePassScreen, TheGrandRewardsUnlockIntroShowsItsPopupAndGoesOnOnceItIsClosed) {
    BootWithPass();
    // The pass's explanation, which the first opening shows after the intro, is left out of the way.
    Preferences::SetInt(BattlePassScreenView::HaveAlreadySeenBattlePassInfoKey, 1);
    OpenScreen();
    const Ref<BattlePassScreenView> screen = FindObjectOfType<BattlePassScreenView>();
    ASSERT_TRUE(screen);
    bool wentOn = false;
    screen->ShowUnlockGrandRewardPopupThen(Service().CurrentBattlePass(), [&] { wentOn = true; });
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const Ref<UnlockedGrandRewardView> popup = FindObjectOfType<UnlockedGrandRewardView>();
            return popup && popup->IsShowing();
        },
        5));
    Game().Seconds(1);
    Shot("battle_pass_grand_reward_intro.png");
    EXPECT_FALSE(wentOn) << "not while the popup shows";
    FindObjectOfType<UnlockedGrandRewardView>()->Dismiss();
    EXPECT_TRUE(Game().RunUntil([&] { return wentOn; }, 5));
    EXPECT_FALSE(FindObjectOfType<UnlockedGrandRewardView>()) << "the popup is gone with its showing";
}

// The grand reward's card counts the pass's time down on its own, and tells once the pass is over that it ends now.
TEST_F(BattlePassScreen, TheGrandRewardsCardCountsThePassDownAndThenSaysItEnds) {
    BootWithPass();
    Preferences::SetInt(BattlePassScreenView::HaveAlreadySeenBattlePassInfoKey, 1);
    OpenScreen();
    const std::shared_ptr<BattlePassData> pass = Service().CurrentBattlePass();
    const Ref<MilestoneSkinBehaviour> grand = Card(pass->GrandReward()->Index);
    ASSERT_TRUE(grand);
    const Ref<Label> timer = grand->GetTransform().Find("Footer/Timer")->GetComponent<Label>();
    ASSERT_TRUE(timer);
    Game().Tap("GrandToast");
    Game().Seconds(1.5);
    Shot("battle_pass_grand_card.png");
    // Shown a second at most before it is read.
    const DateTime now = App::DateTime().UtcNow();
    std::vector<std::string> counts;
    for (int seconds = 0; seconds <= 2; ++seconds)
        counts.push_back(
            ToUpper(ui::WidgetUtils::FormatTimeSpan(pass->EndDate - now + TimeSpan::FromSeconds(seconds))));
    EXPECT_THAT(counts, testing::Contains(timer->Text())) << "the time left alone, in capitals";

    pass->EndDate = now - TimeSpan::FromMinutes(1);
    Game().Seconds(1.5);
    EXPECT_EQ(timer->Text(),
              ToUpper(localization::Localization::Format("PvpEndsInFormat", ui::WidgetUtils::FormatTimeSpan({}))));
    const std::string ended = timer->Text();
    Game().Seconds(2);
    EXPECT_EQ(timer->Text(), ended) << "the countdown has stopped";
}

TEST_F(BattlePassScreen, TappingTheGrandRewardsToastScrollsTheTrackToIt) {
    BootWithPass();
    Preferences::SetInt(BattlePassScreenView::HaveAlreadySeenBattlePassInfoKey, 1);
    OpenScreen();
    Game().Wait("GrandToast");
    const Ref<ScrollView> track = FindObjectOfType<BattlePassScreenView>()->MilestoneScroller();
    const Ref<RectTransform> grand =
        Card(Service().CurrentBattlePass()->GrandReward()->Index)->VisibilityRectTransform();
    const auto inView = [&] {
        const Rect view = track->GetComponent<RectTransform>()->ScreenRect();
        const Rect card = grand->ScreenRect();
        return view.Contains(card.Min() + Vector2{1, 1}) && view.Contains(card.Max() - Vector2{1, 1});
    };
    ASSERT_FALSE(inView()) << "the grand reward starts out of view";
    Game().Tap("GrandToast");
    Game().Seconds(1.5);
    EXPECT_TRUE(inView()) << "the track stops at its end, where the grand reward is";
    Game().Seconds(2);
    EXPECT_TRUE(inView()) << "and stays there";
}

TEST_F(BattlePassScreen, TheBannerOfThePassesThemeComesFromItsBundleOnceAndIsNotLoadedAgain) {
    BootWithPass();
    ASSERT_EQ(Service().CurrentBattlePass()->Theme, "Dunes");
    challenges::hitlist::HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<RemoteThemededSprite>() != nullptr; }, 20));
    const Ref<RemoteThemededSprite> banner = FindObjectOfType<RemoteThemededSprite>();
    EXPECT_EQ(banner->AssetLoader().AssetName, "Dunes-Banner") << "the theme's own, as English has no translation";
    ASSERT_TRUE(banner->AssetLoader().HitListAssetBundleConfig);
    EXPECT_EQ(banner->AssetLoader().HitListAssetBundleConfig->BundleName, "Dunes");
    const Ref<Image> image = banner->GetComponent<Image>();
    if (banner->IsLoading()) {
        EXPECT_FLOAT_EQ(image->GetColor().a, 0) << "transparent until the picture is in";
        // Hidden during the load, it starts a fresh one when it shows again.
        banner->GetSceneObject().SetActive(false);
        EXPECT_FALSE(banner->IsLoading());
        banner->GetSceneObject().SetActive(true);
        EXPECT_TRUE(banner->IsLoading());
    }
    ASSERT_TRUE(Game().RunUntil([&] { return banner->IsDownloadCompleted(); }, 20));
    ASSERT_TRUE(image->GetTexture());
    EXPECT_EQ(image->GetTexture()->Name(), "Dunes-Banner");
    EXPECT_FLOAT_EQ(image->GetColor().a, 1);
    Game().Seconds(2);
    Shot("battle_pass_banner.png");
    banner->GetSceneObject().SetActive(false);
    banner->GetSceneObject().SetActive(true);
    EXPECT_FALSE(banner->IsLoading()) << "a filled picture is not loaded again";
}

TEST_F(BattlePassScreen, AWeaponRewardIsDrawnWideOnTheTrackAndInTheContractsAndAnyOtherPictureKeepsItsOwnShape) {
    using challenges::hitlist::HitListMissionRewardEntryView;
    const auto picture = [](const Component& view) {
        return view.GetTransform().Find("Picture")->GetSceneObject().GetComponent<Image>();
    };
    // Shown again in the same view, each kind takes its shape whatever the kind before it.
    const auto expectShapes = [&](const auto& view, float weaponRatio) {
        struct Case {
            GlobalIconProviderType type;
            std::string id;
            bool isWeapon;
        };
        for (const Case& test : std::vector<Case>{{GlobalIconProviderType::Weapon, "Goshawk", true},
                                                  {GlobalIconProviderType::Gear, "6ea2002d", false},
                                                  {GlobalIconProviderType::Weapon, "Harrier", true}}) {
            ASSERT_TRUE(view) << "the same view throughout";
            view->Init(HitListMissionRewardEntry{test.type, test.id, 1});
            ASSERT_TRUE(Game().RunUntil(
                [&] { return view && view->IsIconApplied() && picture(*view)->GetSceneObject().ActiveSelf(); }, 20))
                << test.id;
            Game().Seconds(0.2);
            ASSERT_TRUE(view) << test.id << " " << weaponRatio;
            const Ref<Image> image = picture(*view);
            const Ref<Texture> texture = image->GetTexture();
            ASSERT_TRUE(texture) << test.id;
            const float expected = test.isWeapon
                                       ? weaponRatio
                                       : static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            const Ref<RectTransform> rect = image->GetComponent<RectTransform>();
            EXPECT_FLOAT_EQ(rect->AspectRatio(), expected) << test.id;
            EXPECT_NEAR(rect->Size().x / rect->Size().y, expected, 0.05F) << test.id << " as laid out";
        }
    };

    BootWithPass();
    OpenScreen();
    // The premium milestone of 250 XP gives a rifle: bring its card into the middle of the track.
    const Ref<MilestoneSkinBehaviour> card = Card(5);
    ASSERT_TRUE(card);
    for (const auto& scroll : FindObjectsOfType<ScrollView>()) {
        if (card->GetTransform().IsChildOf(scroll->GetTransform()))
            scroll->CenterOn(*card->GetComponent<RectTransform>(), true);
    }
    const Ref<MilestoneRewardView> milestone = card->GetSceneObject().GetComponentInChildren<MilestoneRewardView>();
    ASSERT_TRUE(milestone);
    ASSERT_TRUE(Game().RunUntil([&] { return milestone->IsIconApplied(); }, 20));
    // The pass's explanation opens over the track on a first visit: close it to see the card.
    for (const auto& info : FindObjectsOfType<ui::AnimatedInfoButtonView>()) {
        if (info->IsInfoBoxOpen()) info->OnClickToggleInfoBox();
    }
    Game().Seconds(1);
    Shot("battle_pass_weapon_reward.png");
    EXPECT_FLOAT_EQ(picture(*milestone)->GetComponent<RectTransform>()->AspectRatio(), 3);
    expectShapes(milestone, 3);

    // Two weekly contracts give a rifle and a pair of goggles.
    Game().Tap("Board/Tabs/Weekly");
    const auto shownEntry = [](GlobalIconProviderType type) -> Ref<HitListMissionRewardEntryView> {
        for (const auto& entry : FindObjectsOfType<HitListMissionRewardEntryView>()) {
            if (entry->Item().Type == type && entry->IsIconApplied()) return entry;
        }
        return nullptr;
    };
    ASSERT_TRUE(Game().RunUntil(
        [&] { return shownEntry(GlobalIconProviderType::Weapon) && shownEntry(GlobalIconProviderType::Gear); }, 20));
    Game().Seconds(2);
    Shot("hit_list_weapon_reward.png");
    for (const auto type : {GlobalIconProviderType::Weapon, GlobalIconProviderType::Gear}) {
        const Ref<HitListMissionRewardEntryView> entry = shownEntry(type);
        ASSERT_TRUE(entry);
        const Ref<Image> image = picture(*entry);
        const Ref<Texture> texture = image->GetTexture();
        ASSERT_TRUE(texture);
        const float expected = type == GlobalIconProviderType::Weapon
                                   ? 4
                                   : static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const Ref<RectTransform> rect = image->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rect->AspectRatio(), expected) << EnumName(type);
        EXPECT_NEAR(rect->Size().x / rect->Size().y, expected, 0.05F) << EnumName(type) << " as laid out";
    }
}

TEST(BattlePassThemes, ATranslationsBundleServesOnlyThePicturesItLists) {
    const Ref<BattlePassSkinBundleConfig> config = CreateAsset<BattlePassSkinBundleConfig>();
    for (const auto& [name, assets] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"X", {"X-Banner", "X-Title"}}, {"X-fr", {"X-fr-Banner"}}, {"Y", {}}}) {
        const Ref<bundles::AssetBundleConfig> bundle = CreateAsset<bundles::AssetBundleConfig>(name);
        bundle->AssetsNames = assets;
        config->ThemesAssetBundles.push_back(bundle);
    }
    struct Case {
        std::string theme, language, asset, bundle;
    };
    for (const Case& test : std::vector<Case>{{"X", "fr", "Banner", "X-fr"},
                                              {"X", "fr", "Title", "X"},
                                              {"X", "de", "Banner", "X"},
                                              {"Y", "fr", "Banner", "Y"},
                                              {"Z", "fr", "Banner", ""}}) {
        const Ref<bundles::AssetBundleConfig> chosen = config->SelectBundle(test.theme, test.language, test.asset);
        EXPECT_EQ(chosen ? chosen->BundleName : "", test.bundle)
            << test.theme << " " << test.language << " " << test.asset;
    }
}

TEST_F(BattlePassScreen, AClaimThatTheServerGrantedIsAppliedEvenWhenItsLoadingPopupIsGone) {
    BootWithPass();
    AddXp(120);
    ui::PopupFactory& popups = *FindObjectOfType<ui::PopupFactory>();
    BattlePassRewardClaimerViewController claimer(core::TagLogger({"test"}), popups, Service());
    const std::int64_t gold = App::User().SoftCurrency();
    std::optional<bool> reported;
    claimer.ClaimMilestone(2, [&](bool success, const economy::ClaimableReceipt*) { reported = success; });
    // The popup goes before the answer comes, as it does when its scene is left.
    const Ref<ui::ILoadingAndErrorPopup> loading = ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(popups);
    ASSERT_TRUE(loading);
    Destroy(dynamic_cast<Component&>(*loading).GetSceneObject());
    ASSERT_TRUE(Game().RunUntil([&] { return reported.has_value(); }, 10));
    EXPECT_TRUE(*reported) << "the caller hears of it";
    EXPECT_TRUE(Service().CurrentBattlePass()->MilestoneAt(2)->Collected);
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() == gold + 2000; }, 10))
        << "and the reward is kept";
}

// The loading popup may be closed, and the screen left, before the server answers: what it granted is kept.
TEST_F(BattlePassScreen, AClaimThatTheServerGrantedIsAppliedEvenWhenTheScreenThatAskedIsGone) {
    BootWithPass();
    AddXp(120);
    ui::PopupFactory& popups = *FindObjectOfType<ui::PopupFactory>();
    auto claimer =
        std::make_unique<BattlePassRewardClaimerViewController>(core::TagLogger({"test"}), popups, Service());
    const std::int64_t gold = App::User().SoftCurrency();
    bool reported = false;
    claimer->ClaimMilestone(2, [&](bool, const economy::ClaimableReceipt*) { reported = true; });
    claimer.reset();
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass()->MilestoneAt(2)->Collected; }, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() == gold + 2000; }, 10))
        << "the reward is the player's";
    EXPECT_FALSE(reported) << "no one is left to hear of it";
}

// One claim at a time: a second claim takes the first one's place in Claimed, so the first answer reports to it, and
// once told Claimed is empty again.
TEST_F(BattlePassScreen, ASecondClaimTakesTheFirstOnesPlaceAndTheFirstAnswerReportsToIt) {
    BootWithPass();
    AddXp(120);
    ui::PopupFactory& popups = *FindObjectOfType<ui::PopupFactory>();
    BattlePassRewardClaimerViewController claimer(core::TagLogger({"test"}), popups, Service());
    std::vector<std::string> heard;
    claimer.ClaimMilestone(2, [&](bool success, const economy::ClaimableReceipt*) {
        heard.push_back(success ? "first:granted" : "first:refused");
    });
    claimer.ClaimMilestone(3, [&](bool success, const economy::ClaimableReceipt* receipt) {
        heard.push_back(success && receipt ? "second:granted" : "second:refused");
    });
    EXPECT_EQ(claimer.Claimed.SubscriberCount(), 1u);
    ASSERT_TRUE(Game().RunUntil([] { return Service().CurrentBattlePass()->MilestoneAt(2)->Collected; }, 10));
    Game().Seconds(1);
    EXPECT_THAT(heard, testing::ElementsAre("second:granted")) << "the first answer, told to the latest caller";
    EXPECT_FALSE(claimer.Claimed.HasSubscribers());
    EXPECT_FALSE(Service().CurrentBattlePass()->MilestoneAt(3)->Collected) << "the premium lane is closed";
}

// The grand reward's card shows the last milestone of the pass's list, which the server sends as the grand reward,
// and not the last one with points where the two differ.
TEST_F(BattlePassScreen, TheGrandRewardsCardShowsTheLastMilestoneOfThePassesList) {
    BootWithPass();
    OpenScreen();
    const Ref<BattlePassScreenView> view = FindObjectOfType<BattlePassScreenView>();
    ASSERT_TRUE(view);
    const std::shared_ptr<BattlePassData> current = Service().CurrentBattlePass();
    auto pass = std::make_shared<BattlePassData>();
    pass->EndDate = current->EndDate;
    pass->Milestones = current->Milestones;
    auto last = std::make_shared<MilestoneData>();
    last->Index = static_cast<int>(pass->Milestones.size());
    last->Type = MilestoneData::MilestoneType::GrandReward;
    last->Lane = MilestoneData::MilestoneLane::Free;
    last->Unlocked = true;
    last->PointsToReach = -1;
    last->Reward = current->GrandReward()->Reward;
    pass->Milestones.push_back(last);
    ASSERT_NE(pass->GrandReward(), last) << "a milestone without points is not the last one with points";

    BattlePassScreenMilestonesController strip;
    const Ref<RectTransform> grand = strip.SetupGrandReward(view->MilestonesInput(), pass);
    ASSERT_TRUE(grand);
    const Ref<MilestoneSkinBehaviour> card = grand->GetComponentInParent<MilestoneSkinBehaviour>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Milestone(), last);

    // A pass of instant rewards only has no grand reward, and no card for one.
    auto instantOnly = std::make_shared<BattlePassData>();
    instantOnly->Milestones = current->GetInstantRewards();
    EXPECT_FALSE(strip.SetupGrandReward(view->MilestonesInput(), instantOnly));
}

}  // namespace
}  // namespace karvex::achievements
