#include <map>
#include <memory>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/render/texture.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/reward_info.h"
#include "game/home/top_bar_lock.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/popups/rating_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/widgets/patent_util.h"
#include "game/menus/widgets/player_widgets.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/items/currency_item_data.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using MenuPopups = MenusTest;

/// The tooltip's highlight lifts objects just above its dark background and puts each back as it was: one with a panel
/// of its own at its old order, one without without the panel that it was given. A step that highlights anew puts the
/// last step's objects back first, and a new showing does not touch those of the last one.
TEST_F(MenuPopups, ATooltipsHighlightLiftsObjectsAboveItsBackgroundAndPutsThemBack) {
    Boot(Veteran);
    const Ref<TutorialTooltipView> tooltip =
        MenusUiControl::Find()->ViewPresenter().WindowFactory().Get<TutorialTooltipView>();
    tooltip->Show();
    Settle();
    const int above = tooltip->GetComponentInParent<Panel>(true)->Depth() + 1;
    SceneObject& lifted = SceneObject::Create("Lifted");
    lifted.AddComponent<RectTransform>();
    lifted.AddComponent<Panel>().SetDepth(5);
    SceneObject& bare = SceneObject::Create("Bare");
    bare.AddComponent<RectTransform>();

    tooltip->Highlight({&lifted, &bare});
    EXPECT_EQ(lifted.GetComponent<Panel>()->Depth(), above);
    ASSERT_TRUE(bare.GetComponent<Panel>());
    EXPECT_EQ(bare.GetComponent<Panel>()->Depth(), above);

    tooltip->Highlight({&bare});
    EXPECT_EQ(lifted.GetComponent<Panel>()->Depth(), 5);
    EXPECT_EQ(bare.GetComponent<Panel>()->Depth(), above);

    tooltip->Dismiss(true);
    Settle();
    EXPECT_EQ(lifted.GetComponent<Panel>()->Depth(), 5);
    EXPECT_FALSE(bare.GetComponent<Panel>());

    // Each showing starts with a record of its own: an object put back when the view went is its screen's again, and
    // the next showing leaves it where that screen has moved it.
    lifted.GetComponent<Panel>()->SetDepth(7);
    tooltip->Show();
    Settle();
    tooltip->Highlight({&bare});
    EXPECT_EQ(lifted.GetComponent<Panel>()->Depth(), 7);
    tooltip->Dismiss(true);
    Settle();
}

/// The background darkens at 0.3 seconds per unit of alpha, and a fade ends in the frame after it has arrived, also
/// one that has nowhere to go.
TEST_F(MenuPopups, ATooltipsBackgroundFadesAtItsPaceAndEndsAFrameAfterArriving) {
    Boot(Veteran);
    const Ref<TutorialTooltipView> tooltip =
        MenusUiControl::Find()->ViewPresenter().WindowFactory().Get<TutorialTooltipView>();
    tooltip->Show();
    Settle();
    int ended = 0;
    tooltip->ShowBackground([&ended] { ++ended; });
    Game().Seconds(0.1);
    EXPECT_EQ(ended, 0) << "0.45 of alpha takes 0.135 seconds";
    Game().Seconds(0.1);
    EXPECT_EQ(ended, 1);

    tooltip->ShowBackground([&ended] { ++ended; });
    EXPECT_EQ(ended, 1);
    Game().Frames(1);
    EXPECT_EQ(ended, 2);
    tooltip->Dismiss(true);
}

/// A tooltip comes with its sound and fades in over 0.6 seconds; a touch of the background then fades it out and
/// closes the view.
TEST_F(MenuPopups, ATooltipPlaysItsSoundAsItFadesInAndABackgroundTouchClosesTheView) {
    Boot(Veteran);
    const Ref<TutorialTooltipView> tooltip =
        MenusUiControl::Find()->ViewPresenter().WindowFactory().Get<TutorialTooltipView>();
    tooltip->Show();
    Settle();
    const Ref<AudioSource> sound = tooltip->GetComponent<AudioSource>();
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsPlaying());
    SceneObject& place = SceneObject::Create("Place", tooltip->GetTransform());
    RectTransform& reference = place.AddComponent<RectTransform>();
    reference.SetSizeDelta({200, 80});

    tooltip->ShowTooltip("Tap to fight", reference, reference);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(tooltip->GetComponentInChildren<Label>(true)->Text(), "Tap to fight");
    Game().Seconds(0.3);
    EXPECT_NEAR(tooltip->TooltipAlpha(), 0.5F, 0.1F);
    Game().Seconds(0.4);
    EXPECT_EQ(tooltip->TooltipAlpha(), 1);

    tooltip->OnBackgroundClick();
    Settle();
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(MenuPopups, ARatingClosedByTheBackKeyIsNotTheEarlierAnswer) {
    Boot(Veteran);
    const auto rating = Popup<RatingPopup>();
    rating->Show("Enjoying it?", "Tell others what you think.", "Rate", "Later");
    Settle();
    Tap("RatingPopup/Accept");
    EXPECT_TRUE(rating->Result());

    rating->Show("Enjoying it?", "Tell others what you think.", "Rate", "Later");
    Settle();
    Back();
    EXPECT_FALSE(rating->IsShowing());
    EXPECT_FALSE(rating->Result());
}

TEST_F(MenuPopups, LoadingHoldsThePlayerButItsErrorAndAGiftDoNot) {
    Boot(Veteran);
    const auto loading = Popup<LoadingErrorPopup>();
    loading->ShowLoading(false);
    Settle();
    Back();
    EXPECT_TRUE(loading->IsShowing());
    loading->ShowError("KVX-500");
    Settle();
    Back();
    EXPECT_FALSE(loading->IsShowing());

    Popup<LoadingPopup>()->Show(true, false);
    Settle();
    Tap("LoadingPopup/Close");

    Popup<GiftConfirmationPopup>()->Show(App::User().HardCurrencyData(), "VideoWatched", "VideoCurrencyContent", 1);
    Settle();
    Game().ExpectText("x 10");
    Popup<GiftConfirmationPopup>()->Show(App::User().HardCurrencyData(), "VideoWatched", "VideoCurrencyContent", 10);
    Settle();
    Game().ExpectText("100 diamonds");
    EXPECT_FALSE(Game().ShowsText("x 100"));
    Popup<GiftConfirmationPopup>()->Show(App::User().SoftCurrencyData(), "VideoWatched", "VideoCurrencyContent", 1);
    Settle();
    Game().ExpectText("You have received 1 coins");
    EXPECT_FALSE(Game().ShowsText("{0}"));
    // A currency's thanks has no power-up line; its button closes it.
    const auto description = Popup<GiftConfirmationPopup>()->GetTransform().Find("Frame/Body/Description");
    ASSERT_TRUE(description);
    EXPECT_FALSE(description->GetSceneObject().ActiveSelf());
    Tap("Collect");
    Settle();
    EXPECT_FALSE(Popup<GiftConfirmationPopup>()->IsShowing());
}

/// A closed error leaves neither part up for the next showing, and an error that comes for a popup whose texts have
/// gone with their scene shows nothing.
TEST_F(MenuPopups, ALoadingErrorClosesWithBothPartsAndNeedsItsTexts) {
    Boot(Veteran);
    const auto popup = Popup<LoadingErrorPopup>();
    const auto isUp = [&popup](std::string_view part) {
        return popup->GetTransform().Find(part)->GetSceneObject().ActiveSelf();
    };
    popup->ShowError("KVX-500");
    Settle();
    EXPECT_TRUE(isUp("Frame"));
    Back();
    Settle();
    EXPECT_FALSE(isUp("Frame"));
    EXPECT_FALSE(isUp("Spinner"));
    // Its own button closes it too.
    popup->ShowError("KVX-501");
    Settle();
    Tap("Ok");
    Settle();
    EXPECT_FALSE(popup->IsShowing());

    DestroyImmediate(popup->GetTransform().Find("Frame/Header/Title")->GetSceneObject());
    popup->ShowError("KVX-500");
    Settle();
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(MenuPopups, AForcedUpdateCannotBeClosed) {
    Boot(Veteran);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"UpdateEnabled": true}})");
    GotoMenus(MenusScreen::Home);
    Settle();
    Back();
    Game().ExpectText("Update required");
}

TEST_F(MenuPopups, EveryInsigniaHasItsPicturesAndABadgeKeepsItsProportions) {
    CreateApp();
    for (const pvp::Patent patent : EnumValues<pvp::Patent>()) {
        EXPECT_TRUE(PatentUtil::GetPatentSprite(patent) && PatentUtil::GetNewPatentSprite(patent)) << EnumName(patent);
    }

    SceneObject& badge = SceneObject::Create("Badge");
    badge.SetActive(false);
    const Ref<RectTransform> rect = &badge.AddComponent<RectTransform>();
    const Ref<Image> image = &badge.AddComponent<Image>();
    const Ref<ShowPlayerPatent> patent = &badge.AddComponent<ShowPlayerPatent>();
    for (const auto& [width, height, size] :
         {std::tuple{200, 100, Vector2(64, 32)}, std::tuple{100, 200, Vector2(32, 64)},
          std::tuple{150, 100, Vector2(64, 43)}, std::tuple{64, 64, Vector2(64, 64)}}) {
        image->SetTexture(CreateAsset<Texture>(width, height));
        patent->ResizeBadge(*image);
        EXPECT_EQ(rect->Size(), size) << width << "x" << height;
    }
}

/// A level label with the widget on its object, and its experience bar, for `Game().Show("LevelWidget")`.
void AddLevelWidget() {
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"LevelWidget.json",
         R"({ "Rect": { "size": [300, 40] }, "Label": {}, "ShowPlayerLvl": { "_xpLevelProgress": "Bar" },
              "children": { "Bar": { "base": "ui/Bar" } } })"}}));
}

TEST_F(MenuPopups, TheLevelBarFillsTheOldLevelFirstAndStandsStillWhileTheTopBarIsLocked) {
    Boot(Veteran);
    AddLevelWidget();
    profile::Profile& user = App::User();
    const int level = user.XPLevel();
    const int toNext = user.XPToNextLevel();
    user.ApplyReward({.xp = toNext - 1 - user.XP()});
    const ProgressBar& bar = *Game().Show("LevelWidget")->GetComponentInChildren<ProgressBar>();
    Game().ExpectText("Level " + std::to_string(level));

    // One more point of the old level, at half a point a second for each level.
    user.ApplyReward({.xp = 2});
    ASSERT_EQ(user.XPLevel(), level + 1);
    Game().Seconds(0.5 / level);
    EXPECT_TRUE(Game().ShowsText("Level " + std::to_string(level)));
    Game().Seconds(2.0 / level);
    Game().ExpectText("Level " + std::to_string(level + 1));

    user.ApplyReward({.xp = user.XPToNextLevel() / 2});
    home::TopBarLock::SetLocked(true);
    const float held = bar.Value();
    Game().Seconds(1);
    EXPECT_EQ(bar.Value(), held);
    home::TopBarLock::SetLocked(false);
    Game().Seconds(1);
    EXPECT_GT(bar.Value(), held);
    EXPECT_LE(bar.Value(), static_cast<float>(user.XP()) / static_cast<float>(user.XPToNextLevel()));
}

// The level reads in the language the player has just chosen, without waiting for the next level.
TEST_F(MenuPopups, TheLevelTextFollowsAChangeOfLanguage) {
    Boot(Veteran);
    AddLevelWidget();
    const std::string level = std::to_string(App::User().XPLevel());
    Game().Show("LevelWidget");
    Game().ExpectText("Level " + level);
    localization::Localization::SetLanguage(localization::Localization::French);
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("Niveau " + level); }, 10));
    localization::Localization::SetLanguage(localization::Localization::English);
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("Level " + level); }, 10));
}

// The bar always moves on from the experience held before the latest gain, also when it was not shown for the
// earlier ones.
TEST_F(MenuPopups, TheLevelBarStartsFromTheExperienceBeforeTheLatestGain) {
    Boot(Veteran);
    AddLevelWidget();
    profile::Profile& user = App::User();
    const int toNext = user.XPToNextLevel();
    ASSERT_GT(toNext - user.XP(), 3);
    const int start = user.XP();
    const int gain = (toNext - 1 - start) / 3;
    ASSERT_GT(gain, 0);
    const Ref<SceneObject> widget = Game().Show("LevelWidget");
    const ProgressBar& bar = *widget->GetComponentInChildren<ProgressBar>();
    Game().Frames(1);
    widget->SetActive(false);
    user.ApplyReward({.xp = gain});
    user.ApplyReward({.xp = gain});
    widget->SetActive(true);
    EXPECT_FLOAT_EQ(bar.Value(), static_cast<float>(start + gain) / static_cast<float>(toNext));
}

TEST_F(MenuPopups, TheLogoLabelWritesTheGameSuffixInCapitalsOnItsFirstFrame) {
    Boot(Veteran);
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"LogoWidget.json",
         R"({ "Rect": { "size": [400, 40] }, "Label": { "upper": false }, "KarvexLogoLabel": {} })"}}));
    const Ref<SceneObject> logo = Game().Show("LogoWidget");
    EXPECT_EQ(logo->GetComponent<Label>()->Text(), "ONE SHOT. MAKE IT COUNT.");
}

TEST_F(MenuPopups, TheInsigniaWidgetsShowTheRankTheWayToTheNextAndTheLastOneFull) {
    Boot(Veteran);
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(
        std::map<std::string, std::string>{{"RankWidget.json", R"({ "Rect": { "size": [300, 80] },
              "ShowPlayerPatent": { "currentPatentUISprite": "Current", "nextPatentUISprite": "Next",
                                    "uiProgressBar": "Bar", "progressLabel": "Numbers" },
              "children": { "Current": { "Image": {} }, "Next": { "Image": {} }, "Bar": { "Image": {} },
                            "Numbers": { "Label": {} },
                            "List": { "SnapScrollOnCurrentPatent": { "amount": 150 } } } })"}}));
    profile::Profile& user = App::User();
    user.SetRank(12'345);
    const Ref<SceneObject> widget = Game().Show("RankWidget");
    const auto image = [&](std::string_view name) { return widget->GetTransform().Find(name)->GetComponent<Image>(); };

    ASSERT_EQ(user.Patent(), pvp::Patent::GoldenScorpion);
    Game().ExpectText("12,345 / 16,000");
    EXPECT_FLOAT_EQ(image("Bar")->FillAmount(), (12'345.0F - 8'000) / 8'000);
    EXPECT_EQ(image("Bar")->GetColor(), Color(0.62F, 0.45F, 0, 1));
    EXPECT_EQ(image("Next")->GetSprite(), PatentUtil::GetPatentSprite(pvp::Patent::CopperWolf));
    EXPECT_EQ(widget->GetTransform().Find("List")->LocalPosition().y, 150 * 5);
    // A badge given no picture of its own draws on the one of its object.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"BadgeWidget.json", R"({ "Rect": { "size": [64, 64] }, "Image": {}, "ShowPlayerPatent": {} })"}}));
    EXPECT_EQ(Game().Show("BadgeWidget")->GetComponent<Image>()->GetSprite(),
              PatentUtil::GetPatentSprite(pvp::Patent::GoldenScorpion));

    user.SetRank(40'000'000);
    Game().Frames(1);
    EXPECT_EQ(user.Patent(), pvp::Patent::GoldenSkull);
    Game().ExpectText("65,536,000 / 65,536,000");
    EXPECT_FLOAT_EQ(image("Bar")->FillAmount(), 1);
    EXPECT_FALSE(image("Next")->GetSprite());
}

TEST_F(MenuPopups, TheScoreWidgetCountsUpTheRankPointsAndStandsStillWhileTheTopBarIsLocked) {
    Boot(Veteran);
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"ScoreWidget.json", R"({ "Rect": { "size": [200, 40] }, "Label": { "text": "-" },
              "AnimatedNumericalText": {}, "ShowPlayerScore": { "scoreType": "PVP" } })"}}));
    pvp::MultiplayerPlayerData& player = App::PvpManager().Player();
    player.SetPvpScore(1'200);
    const Ref<SceneObject> widget = Game().Show("ScoreWidget");
    Game().Frames(1);
    Game().ExpectText("1,200");

    // A change counts up over three seconds, and not while the top bar holds the counters.
    home::TopBarLock::SetLocked(true);
    player.SetPvpScore(1'500);
    Game().Seconds(4);
    EXPECT_TRUE(Game().ShowsText("1,200"));
    home::TopBarLock::SetLocked(false);
    Game().Seconds(1);
    EXPECT_FALSE(Game().ShowsText("1,200"));
    EXPECT_FALSE(Game().ShowsText("1,500"));
    Game().Seconds(2.5);
    Game().ExpectText("1,500");

    // Switched to the tournament, it shows its score and no longer follows the rank points.
    App::TournamentManager().SetPlayerScore(75);
    widget->GetComponent<ShowPlayerScore>()->UpdatePlayerScore(ShowPlayerScore::ScoreType::ZivazAru);
    Game().ExpectText("75");
    player.SetPvpScore(2'000);
    Game().Seconds(4);
    Game().ExpectText("75");
}

TEST_F(MenuPopups, TheRankPointsWidgetOfADisabledArenaShowsNothingAndFollowsNothing) {
    Boot(Veteran);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"PvpConfig": {"ForceDisable": true}})");
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"ScoreWidget.json", R"({ "Rect": { "size": [200, 40] }, "Label": { "text": "-" },
              "AnimatedNumericalText": {}, "ShowPlayerScore": { "scoreType": "PVP" } })"}}));
    App::PvpManager().Player().SetPvpScore(1'200);
    Game().Show("ScoreWidget");
    Game().Frames(1);
    App::PvpManager().Player().SetPvpScore(1'300);
    home::TopBarLock::SetLocked(true);
    home::TopBarLock::SetLocked(false);
    Game().Seconds(4);
    Game().ExpectText("-");
}

}  // namespace
}  // namespace karvex::menus
