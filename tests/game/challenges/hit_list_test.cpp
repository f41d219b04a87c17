#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/animation/clip_player.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/atlas_sprite.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toaster.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/remote/asset_bundle_handler.h"
#include "game/bundles/remote/asset_bundle_system.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_records.h"
#include "game/challenges/hitlist/hit_list_slot.h"
#include "game/challenges/hitlist/hit_list_sprite_atlas_provider.h"
#include "game/challenges/hitlist/hit_list_toaster.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "game/challenges/hitlist/icon_providers.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/event_manager.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::challenges::hitlist {
namespace {

using app::App;

/// The hit list against the stand-in, which has it on.
class HitListGame : public GameTest {
protected:
    static Ref<IHitListService> Service() { return core::ServiceLocator::GetService<IHitListService>(); }

    /// Asks an icon provider for the icon of that id and waits for its answer, empty when it has none.
    template <typename Provider>
    std::any AskIcon(Provider& provider, const std::string& id) {
        auto answer = std::make_shared<std::optional<std::any>>();
        App::RoutineHelper().StartRoutine(
            provider.GetAsync(id, [answer](const std::any& icon) { *answer = icon; }, nullptr));
        EXPECT_TRUE(Game().RunUntil([&] { return answer->has_value(); }, 20)) << id;
        return answer->value_or(std::any());
    }
    /// The picture an icon provider answers for that id, or none.
    template <typename Provider>
    Ref<Object> LoadPicture(Provider& provider, const std::string& id) {
        const std::any icon = AskIcon(provider, id);
        const auto* handle = std::any_cast<bundles::AssetHandler>(&icon);
        return handle ? handle->AssetObject : Ref<Object>();
    }

    void BootWithList() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        ASSERT_TRUE(Game().RunUntil([] { return Service() && Service()->IsReady(); }, 20));
    }

    static const Challenge* Find(std::string_view id) {
        const HitListResponse* list = Service()->HitList();
        if (!list) return nullptr;
        for (const auto* set : {&list->DailyChallenges(), &list->WeeklyChallenges()}) {
            for (const Challenge& challenge : *set) {
                if (challenge.id == id) return &challenge;
            }
        }
        return nullptr;
    }

    void Win(std::string_view uniqueId) {
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        level::EventManager::ThrowEvent(level::EventType::WinMission);
        Game().Wait("WinChooser", 10);
        Game().Seconds(2);
    }

    void Shot(const std::string& name) { Game().Screenshot(testing::TempDir() + name); }

    std::string UserId() {
        std::string id;
        Game().Server().WithWorld([&](backend::World& world) { id = world.players.begin()->second.info.userId; });
        return id;
    }

    /// The server's count of a challenge of the current daily set.
    void SetDailyProgress(const std::string& id, int progress) {
        Game().Server().WithWorld([&](backend::World& world) {
            backend::Player& player = world.players.begin()->second;
            JsonValue daily = player.features["hitList"]["daily"];
            JsonValue counts = daily["progress"];
            counts.Set(id, progress);
            daily.Set("progress", counts);
            player.features["hitList"].Set("daily", daily);
        });
    }

    // The entry of that contract in the open window, on whichever tab.
    Ref<HitListMissionEntryView> Entry(std::string_view id) const {
        for (const Ref<HitListMissionEntryView>& entry : FindObjectsOfType<HitListMissionEntryView>(true)) {
            if (entry->GetChallenge().id == id) return entry;
        }
        return nullptr;
    }
};

TEST_F(HitListGame, TheHomeCardOpensTheWindowWithTheDailyContracts) {
    BootWithList();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListHomeScreenSlotView>() != nullptr; }, 20));
    // The row is longer than the screen: bring the card to its middle.
    const auto card = FindObjectOfType<HitListHomeScreenSlotView>();
    for (const auto& scroll : FindObjectsOfType<ScrollView>()) {
        if (scroll->GetSceneObject().Name() == "Scroll") scroll->CenterOn(*card->GetComponent<RectTransform>(), true);
    }
    Game().Seconds(1.5);
    Shot("hit_list_home.png");
    Game().Wait("HitListHomeCard", 20);
    Game().Tap("HitListHomeCard");
    Game().Wait("HitListView/Board/Daily", 20);
    Game().Seconds(4);
    Shot("hit_list_window.png");
    Game().ExpectText("Win 3 primary missions");
    // An ordinary entry shows its mission's icon; a premium one keeps the premium icon's own picture.
    const auto icon = [this](std::string_view id, std::string_view path) {
        const Ref<Transform> found = Entry(id)->GetSceneObject().GetTransform().Find(std::string(path));
        return found ? found->GetComponent<Image>()->GetSprite().Name() : std::string("none");
    };
    ASSERT_TRUE(Entry("headshots") && Entry("premium-missions"));
    EXPECT_EQ(icon("headshots", "Icon/Plain"), "skull");
    EXPECT_EQ(icon("premium-missions", "Icon/Premium"), "crown");

    // The bars' skins are the pictures of the hit list's atlas, which came with its downloaded bundle.
    const auto provider = Resources::Load<HitListSpriteAtlasProvider>("challenges/hitlist/HitListSpriteAtlasProvider");
    ASSERT_TRUE(provider);
    const Ref<SpriteAtlas> atlas = provider->AssetHandler().Asset<SpriteAtlas>();
    ASSERT_TRUE(atlas);
    int skinned = 0;
    for (const auto& sprite : FindObjectsOfType<AtlasSprite>()) {
        if (sprite->AtlasTag() != "HitListAtlas" || !sprite->GetSceneObject().ActiveInHierarchy()) continue;
        EXPECT_TRUE(sprite->IsShown()) << sprite->SpriteName();
        EXPECT_EQ(sprite->GetComponent<Image>()->GetTexture(), atlas->Find(sprite->SpriteName()));
        ++skinned;
    }
    EXPECT_GE(skinned, 2);
    // Asked for again, the provider gives back the atlas it held before it takes it anew: one use stays counted.
    const Ref<bundles::AssetBundleHandler> bundle = provider->AssetHandler().Handler;
    ASSERT_TRUE(bundle);
    int supplied = 0;
    for (int i = 0; i < 2; ++i) SpriteAtlas::Request("HitListAtlas", [&](const Ref<SpriteAtlas>&) { ++supplied; });
    ASSERT_TRUE(Game().RunUntil([&] { return supplied == 2; }, 10));
    EXPECT_EQ(bundle->AssetReferenceCount().at(Ref<Object>(atlas.Get())), 1);
    provider->Unload();
    EXPECT_EQ(bundle->AssetReferenceCount().at(Ref<Object>(atlas.Get())), 0);
    // A tag that no provider serves is never answered.
    bool answered = false;
    SpriteAtlas::Request("NoSuchAtlas", [&](const Ref<SpriteAtlas>&) { answered = true; });
    Game().Seconds(1);
    EXPECT_FALSE(answered);
}

// The card follows each list that the service hands it: a later daily end moves the daily countdown, a contract done
// and not claimed shows the pip, and an empty answer takes the card offline.
TEST_F(HitListGame, TheHomeCardFollowsEachListThatTheServiceHandsIt) {
    BootWithList();
    Ref<HitListHomeScreenSlotView> card;
    const auto shown = [&](const char* path) {
        const Ref<Transform> found = card->GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    };
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            card = FindObjectOfType<HitListHomeScreenSlotView>();
            return card && shown("Content");
        },
        20));
    const Label& dailyTimer = *card->GetTransform().Find("Content/Daily/Header/Timer")->GetComponent<Label>();
    const bool passReward = shown("Pip") && !Service()->HitList()->HasPendingRewards();

    HitListResponse list = *Service()->HitList();
    ASSERT_TRUE(list.hitList && list.hitList->daily && list.hitList->weekly);
    ASSERT_FALSE(list.hitList->daily->challenges.empty());
    for (Challenge& challenge : list.hitList->daily->challenges) challenge.claimed = true;
    for (Challenge& challenge : list.hitList->weekly->challenges) challenge.claimed = true;
    // 51 hours and a few seconds: the countdown writes no seconds.
    list.hitList->daily->expire_at = core::TrustedClock::UtcNow() + TimeSpan::FromHours(51) + TimeSpan::FromSeconds(20);
    card->OnHitListUpdate(&list);
    Game().Seconds(1.5);
    EXPECT_EQ(dailyTimer.Text(), HitListConstants::FormatDateLocalizedNoSecondsToUpper(TimeSpan::FromHours(51)));
    EXPECT_EQ(shown("Pip"), passReward);

    Challenge& first = list.hitList->daily->challenges.front();
    first.claimed = false;
    first.ProgressAsFloat = first.ValueAsFloat;
    card->OnHitListUpdate(&list);
    Game().Frames(1);
    EXPECT_TRUE(shown("Pip"));

    card->OnHitListUpdate(nullptr);
    Game().Frames(1);
    EXPECT_TRUE(shown("Offline"));
    EXPECT_FALSE(shown("Content"));
    EXPECT_FALSE(shown("Loading"));
}

// The description box opens with its clip played forwards, is typed in, stays, closes with the clip played backwards,
// and comes once a local day.
TEST_F(HitListGame, TheDescriptionOpensIsTypedClosesAndComesOnceADay) {
    BootWithList();
    ASSERT_FALSE(Preferences::HasKey(HitListView::LastDayDescWasOpenedKey));
    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListView>() != nullptr; }, 20));
    const Ref<Transform> box =
        FindObjectOfType<HitListView>()->GetSceneObject().GetTransform().Find("Side/Common/Desc");
    ASSERT_TRUE(box);
    const Ref<ClipPlayer> clip = box->GetComponent<ClipPlayer>();
    const Ref<Label> text = box->Find("Text")->GetComponent<Label>();
    ASSERT_TRUE(clip && text);
    EXPECT_TRUE(Preferences::HasKey(HitListView::LastDayDescWasOpenedKey));

    float smallest = 1;
    bool typedWhileOpening = false;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            if (clip->IsPlaying()) {
                smallest = std::min(smallest, box->LocalScale().y);
                typedWhileOpening = typedWhileOpening || !text->Text().empty();
            }
            return box->GetSceneObject().ActiveSelf() && !clip->IsPlaying() && !text->Text().empty();
        },
        10));
    EXPECT_LT(smallest, 1.0F) << "it grows open";
    EXPECT_FALSE(typedWhileOpening) << "typed once open";
    EXPECT_FLOAT_EQ(box->LocalScale().y, 1);
    const std::string full = localization::Localization::Get("HitListInfoBox");
    ASSERT_TRUE(Game().RunUntil([&] { return text->Text() == full; }, 20));
    Shot("hit_list_description.png");

    ASSERT_TRUE(Game().RunUntil([&] { return clip->IsPlaying() || !box->GetSceneObject().ActiveSelf(); }, 20));
    EXPECT_TRUE(clip->IsPlaying()) << "it closes with its clip";
    ASSERT_TRUE(Game().RunUntil([&] { return !box->GetSceneObject().ActiveSelf(); }, 10));
    EXPECT_LT(box->LocalScale().y, 0.5F);

    GotoMenus(menus::MenusScreen::Home);
    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListView>() != nullptr; }, 20));
    Game().Seconds(3);
    const Ref<Transform> again =
        FindObjectOfType<HitListView>()->GetSceneObject().GetTransform().Find("Side/Common/Desc");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->GetSceneObject().ActiveSelf()) << "once a local day";
}

// Opened once the game server is out of reach, the window still comes, with the list that the service last had.
TEST_F(HitListGame, OpenedAfterTheServerIsLostTheWindowShowsTheLastList) {
    BootWithList();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListHomeScreenSlotView>() != nullptr; }, 20));
    Game().Server().SetReachable(false);
    Game().Server().DropConnections();
    ASSERT_TRUE(Game().RunUntil([] { return !Service()->IsAvailable(); }, 20));
    ASSERT_TRUE(Service()->HitList());
    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListView>() != nullptr; }, 20));
    Game().Seconds(4);
    Game().ExpectText("Win 3 primary missions");
    Shot("hit_list_offline.png");
    Game().Server().SetReachable(true);
}

// Closing destroys the window; a screen opened over the hit list and closed again brings it back with a new one.
// A window that goes before its screen told it which view to download has loaded nothing, and goes without harm.
TEST_F(HitListGame, AWindowDestroyedBeforeItsViewWasChosenGoesQuietly) {
    BootWithList();
    const Ref<SceneObject> window =
        Instantiate(Resources::Load<SceneObject>("challenges/hitlist/[Screen] Hit List View"));
    ASSERT_TRUE(window);
    const Ref<HitListViewDownloader> downloader = window->GetComponent<HitListViewDownloader>();
    ASSERT_TRUE(downloader);
    Game().Frames(3);
    EXPECT_FALSE(downloader->IsDownloadCompleted());
    Destroy(window);
    Game().Frames(2);
    EXPECT_FALSE(window);
    EXPECT_TRUE(Service()->IsReady()) << "the game goes on";
}

TEST_F(HitListGame, TheWindowComesBackWithItsContractsAfterAScreenOpenedOverItIsClosed) {
    BootWithList();
    HitListViewController::OpenWindow();
    Game().Wait("HitListView/Board/Daily", 20);
    const Ref<HitListViewDownloader> first = FindObjectOfType<HitListViewDownloader>();
    ASSERT_TRUE(first);

    menus::MenusUiControl::Find()->ShowScreen(menus::MenusScreen::Inbox);
    Game().Seconds(1);
    EXPECT_FALSE(first);
    Game().PressKey(Key::Escape);
    Game().Wait("HitListView/Board/Daily", 20);
    Game().Seconds(4);  // the names reveal themselves letter by letter
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::HitList);
    EXPECT_NE(FindObjectOfType<HitListViewDownloader>(), nullptr);
    Game().ExpectText("Win 3 primary missions");
}

TEST_F(HitListGame, AnEntrySlidesIntoItsPlaceAndItsNameRevealsToTheEndThroughARefreshInPlace) {
    BootWithList();
    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([&] { return Entry("win-missions") && Entry("headshots"); }, 20));
    const Ref<HitListMissionEntryView> first = Entry("win-missions");
    const Ref<HitListMissionEntryView> second = Entry("headshots");
    const auto rect = [](const HitListMissionEntryView& entry) { return entry.GetComponent<RectTransform>(); };
    // On its way into its place an entry is shifted from it.
    const auto sliding = [&](const HitListMissionEntryView& entry) { return rect(entry)->Shift() != Vector2::Zero; };
    // Each starts to the left of its place, the second a tenth of a second after the first, while the list keeps
    // their places one under the other.
    ASSERT_TRUE(Game().RunUntil([&] { return sliding(*first); }, 5));
    Game().Frames(6);
    EXPECT_TRUE(sliding(*second));
    EXPECT_LT(rect(*first)->Shift().x, 0);
    EXPECT_LT(rect(*second)->Shift().x, rect(*first)->Shift().x);
    EXPECT_LT(rect(*second)->RectInParent().y, rect(*first)->RectInParent().y - rect(*first)->Height() + 1);
    EXPECT_FLOAT_EQ(rect(*second)->RectInParent().x, rect(*first)->RectInParent().x);
    if (const char* shots = std::getenv("KARVEX_SHOTS")) {
        Game().Frames(12);
        Game().Screenshot(std::string(shots) + "/hit_list_sliding.png");
    }
    ASSERT_TRUE(Game().RunUntil([&] { return !sliding(*first) && !sliding(*second); }, 5));
    EXPECT_EQ(rect(*first)->Shift(), Vector2::Zero) << "in its place";

    // Mid-reveal the server's list comes again with the same contracts: each name is put back clear at once, and the
    // reveal does not cover it again with its noise.
    const Ref<Label> name = first->GetTransform().Find("Info/Name")->GetSceneObject().GetComponent<Label>();
    ASSERT_TRUE(Game().RunUntil([&] { return name->Text() != "WIN 3 PRIMARY MISSIONS"; }, 5)) << "the noise";
    ASSERT_TRUE(Game().RunUntil(
        [&] { return name->Text().starts_with("WIN 3 P") && name->Text() != "WIN 3 PRIMARY MISSIONS"; }, 5))
        << "the reveal under way";
    SetDailyProgress("win-missions", 1);
    App::RoutineHelper().StartRoutine(Service()->RequestHitList({}));
    ASSERT_TRUE(Game().RunUntil([] { return Find("win-missions")->progress == 1; }, 10));
    EXPECT_EQ(Entry("win-missions"), first) << "refreshed in place";
    for (int frame = 0; frame < 40; ++frame) {
        Game().Frames(1);
        ASSERT_EQ(name->Text(), "WIN 3 PRIMARY MISSIONS") << frame;
    }
}

TEST_F(HitListGame, AMissionWonInPlayAdvancesItsContractShowsItsToastAndItsRewardIsClaimedOnce) {
    Boot({.primaryMissions = 9});
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return Service() && Service()->IsReady(); }, 20));
    SetDailyProgress("win-missions", 2);
    Win("RushHour");
    ASSERT_EQ(Game().Server().Requests("missionReporterHandler.reportMissionResult").size(), 1u);
    ASSERT_TRUE(Game().RunUntil([] { return Find("win-missions") && Find("win-missions")->IsCompleted(); }, 10));
    EXPECT_FALSE(Game().Find("HitListToaster")) << "held while the level's interface shows";

    GotoMenus(menus::MenusScreen::Missions);
    // The won screen's popups may veil the menus; the notice is drawn above them.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("WIN 3 PRIMARY MISSIONS"); }, 10));
    Game().ExpectText("WIN 3 PRIMARY MISSIONS");
    Game().ExpectText("3/3");
    Shot("hit_list_toast.png");

    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<HitListView>() != nullptr; }, 20));
    Game().Seconds(3);
    Shot("hit_list_completed.png");
    ASSERT_TRUE(Entry("win-missions"));
    const std::int64_t gold = App::User().SoftCurrency();
    Entry("win-missions")->OnClickCollectReward();
    ASSERT_TRUE(Game().RunUntil([] { return Find("win-missions")->claimed; }, 10));
    EXPECT_EQ(App::User().SoftCurrency(), gold + 1500) << "granted once, from the receipt";
    const std::vector<JsonValue> collected = analytics::LoggedEvents("HitListCollectReward");
    ASSERT_EQ(collected.size(), 1u);
    // The receipt as indented JSON, without its absent members.
    const std::string reward = collected[0]["parameters"]["reward"].AsString();
    EXPECT_EQ(reward, JsonValue::Parse(reward).Dump(2));
    EXPECT_NE(reward.find("\"gold\": 1500"), std::string::npos) << reward;
    EXPECT_EQ(reward.find("null"), std::string::npos) << reward;
    Game().Seconds(1);
    Shot("hit_list_collected.png");

    Entry("win-missions")->OnClickCollectReward();
    Game().Seconds(2);
    EXPECT_EQ(Game().Server().Requests("claimableHandler.applyClaim").size(), 1u) << "a claimed contract is not sent";
    const JsonValue again =
        Game().Server().ActAs(UserId(), "metagame.claimableHandler.applyClaim",
                              JsonValue::Object({{"claimableId", Find("win-missions")->claimableId}}));
    EXPECT_EQ(again["code"].AsString(), "KVX-HL-002") << again.ToText();
    App::ForceSaveGame();
    Relaunch();
    Game().Seconds(2);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 1500);
}

// Two missions won one after the other, with no screen of the menus between them, each advance a contract. Back in the
// menus the contract has one toast, with the progress it has now: the first mission's, still waiting for its screen,
// gave way to the second's.
TEST_F(HitListGame, AContractAdvancedByMissionsPlayedInARowToastsOnceWithItsLatestProgress) {
    Boot({.primaryMissions = 9});
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return Service() && Service()->IsReady(); }, 20));
    for (int won = 1; won <= 2; ++won) {
        Win("RushHour");
        ASSERT_TRUE(Game().RunUntil([&] { return Find("win-missions")->progress == won; }, 10));
    }
    EXPECT_FALSE(Game().Find("HitListToaster")) << "held while the level's interface shows";

    GotoMenus(menus::MenusScreen::Missions);
    std::map<std::uint64_t, std::string> toasts;  // each toast seen, and what it said
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Game().Frames(1);
        for (const Ref<HitListToaster>& toaster : FindObjectsOfType<HitListToaster>()) {
            std::string text;
            for (const Ref<Label>& label : toaster->GetComponentsInChildren<Label>()) text += label->Text() + " ";
            if (text.find("WIN 3 PRIMARY MISSIONS") != std::string::npos) toasts[toaster->Identity()] = text;
        }
        if (frame == 2 * 60 && !toasts.empty()) Shot("hit_list_toast_once.png");
    }
    ASSERT_EQ(toasts.size(), 1U) << testing::PrintToString(toasts);
    EXPECT_THAT(toasts.begin()->second, testing::HasSubstr("2/3"));
}

// A contract without a target has no bar to fill, and its toast still counts it as 0 of 0 under its mission's text.
TEST_F(HitListGame, AToastOfAContractWithoutATargetHidesItsBarAndCountsZeroOfZero) {
    BootWithList();
    HitListResponse response;
    response.hitList = HitList{.daily = Daily{}, .weekly = Weekly{}};
    Challenge& challenge = response.hitList->daily->challenges.emplace_back();
    challenge.id = "no-target";
    challenge.type = "completeMission";
    HitListConstants::ApplyHitListSpecializations(response);
    const Ref<ui::IToasterService> toaster = core::ServiceLocator::GetService<ui::IToasterService>();
    ASSERT_TRUE(toaster);
    ASSERT_TRUE(toaster->Show<HitLisToasterLoader>(response.hitList->daily->challenges.front()));
    Ref<HitListToaster> shown;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const auto all = FindObjectsOfType<HitListToaster>();
            shown = all.empty() ? nullptr : all.front();
            return bool(shown);
        },
        10));
    Game().Seconds(1);
    std::string texts;
    for (const Ref<Label>& label : shown->GetComponentsInChildren<Label>()) texts += label->Text() + "|";
    EXPECT_THAT(texts, testing::HasSubstr("|0/0|"));
    EXPECT_THAT(texts, testing::HasSubstr("WIN 0 MISSIONS"));
    bool barShown = true;
    for (const Ref<Image>& image : shown->GetComponentsInChildren<Image>(true)) {
        if (image->GetSceneObject().Name() == "Fill") barShown = image->GetSceneObject().ActiveSelf();
    }
    EXPECT_FALSE(barShown);
    Shot("hit_list_toast_no_target.png");
}

TEST_F(HitListGame, ATapOnAContractsToastOpensTheHitList) {
    BootWithList();
    Win("RushHour");
    ASSERT_TRUE(Game().RunUntil([] { return Find("win-missions")->progress == 1; }, 10));
    GotoMenus(menus::MenusScreen::Missions);
    const auto shown = [] {
        for (const Ref<HitListToaster>& toaster : FindObjectsOfType<HitListToaster>()) {
            if (toaster->GetSceneObject().ActiveInHierarchy()) return toaster;
        }
        return Ref<HitListToaster>();
    };
    ASSERT_TRUE(Game().RunUntil([&] { return bool(shown()); }, 20));
    const std::string toast = "Toaster/HitListToaster";
    Shot("hit_list_toast_tap.png");
    Game().Wait(toast, 3);
    Game().Tap(toast);
    ASSERT_TRUE(Game().RunUntil(
        [] { return menus::MenusUiControl::Find()->CurrentScreenType() == menus::MenusScreen::HitList; }, 10));
    Game().Seconds(2);
    Shot("hit_list_opened_from_toast.png");
}

// A popup comes over a contract's toast: the new weapon's title reads whole, and the toast stays over the windows.
TEST_F(HitListGame, APopupIsDrawnOverAContractsToast) {
    BootWithList();
    Win("RushHour");
    ASSERT_TRUE(Game().RunUntil([] { return Find("win-missions")->progress == 1; }, 10));
    GotoMenus(menus::MenusScreen::Missions);
    const std::string toast = "Toaster/HitListToaster";
    ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find(toast)); }, 20));
    Game().Seconds(0.5);
    const Rect toastRect = Game().Find(toast)->GetComponent<RectTransform>()->ScreenRect();
    const Ref<SceneObject> underToast = HitTest(toastRect.Center());
    ASSERT_TRUE(underToast);
    EXPECT_TRUE(underToast->GetTransform().IsChildOf(Game().Find(toast)->GetTransform()))
        << "over the menus' screen the toast is on top, but " << underToast->GetTransform().Path() << " is";

    ui::PopupFactory& popups = menus::MenusUiControl::Find()->ViewPresenter().PopupFactory();
    store::BuyWeaponThanks& thanks = *popups.Get<store::BuyWeaponThanks>();
    thanks.Show(*Resources::Load<weapons::WeaponData>("weapons/Harrier"), "");
    Game().Seconds(0.5);
    const Ref<SceneObject> title = Game().Find("BuyWeaponThanks(Clone)/Header/Title");
    ASSERT_TRUE(title);
    const Rect titleRect = title->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_TRUE(titleRect.Overlaps(toastRect)) << "the toast's place and the title's are one";
    const Ref<SceneObject> top = HitTest(titleRect.Intersection(toastRect).Center());
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->GetTransform().IsChildOf(thanks.GetTransform()))
        << "the popup is on top where its title is, but " << top->GetTransform().Path() << " is";
    Shot("hit_list_toast_under_popup.png");
}

TEST_F(HitListGame, APremiumContractIsClaimableOnlyWithTheSubscriptionItAsksFor) {
    BootWithList();
    const HitListPremiumChallengesDependencies none(nullptr, nullptr, {}, {});
    EXPECT_FALSE(none.ItsPossibleToPlayerClaimPremiumChallenge()) << "no interactor is no subscription";
    EXPECT_FALSE(none.ItsPossibleToPlayerClaimPremiumPlusChallenge());

    const HitListPremiumChallengesDependencies dependencies(&App::SinglePlayerSubscriptionInteractor(),
                                                            &App::MultiplayerSubscriptionInteractor(), {}, {});
    EXPECT_EQ(dependencies.PremiumSubscriptionInteractor(), &App::SinglePlayerSubscriptionInteractor());
    EXPECT_EQ(dependencies.PremiumPlusSubscriptionInteractor(), &App::MultiplayerSubscriptionInteractor());
    EXPECT_FALSE(dependencies.ItsPossibleToPlayerClaimPremiumChallenge());
    EXPECT_FALSE(dependencies.ItsPossibleToPlayerClaimPremiumPlusChallenge());

    // Premium opens the premium contracts only; the multiplayer subscription opens both kinds.
    const auto buy = [this](const std::string& pack) {
        const auto answer = std::make_shared<std::optional<store::BuyResult>>();
        App::Store().Buy(
            Resources::Load<subscriptions::SubscriptionStoreItemPackData>("packs/subscriptions/" + pack).Get(),
            [answer](store::BuyResult result) { *answer = result; }, store::Currency::Iap);
        ASSERT_TRUE(Game().RunUntil([&] { return answer->has_value(); }, 20));
        ASSERT_EQ(answer->value(), store::BuyResult::Succeeded) << pack;
        Game().Frames(2);
    };
    buy("PremiumMonthly");
    EXPECT_TRUE(dependencies.ItsPossibleToPlayerClaimPremiumChallenge());
    EXPECT_FALSE(dependencies.ItsPossibleToPlayerClaimPremiumPlusChallenge());
    EXPECT_FALSE(none.ItsPossibleToPlayerClaimPremiumChallenge());
    buy("PremiumPlusMonthly");
    EXPECT_TRUE(dependencies.ItsPossibleToPlayerClaimPremiumChallenge());
    EXPECT_TRUE(dependencies.ItsPossibleToPlayerClaimPremiumPlusChallenge());
}

/// The gold of a claimed contract is scaled by the store packs' soft-currency multiplier, taken as a float and rounded
/// to the nearest whole coin with halves to the even one: under 0.5, 5 coins make 2 and 7 make 4.
TEST_F(HitListGame, AClaimedContractsGoldIsScaledByTheStoresMultiplierAndRoundedHalfToEven) {
    using Multiplier = store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig;
    BootWithList();
    Multiplier halved;
    halved.UseDivider = true;
    halved.Dividers.assign(30, 2.0F);
    halved.Slope = 0;
    Multiplier::DefaultFactory().Override = halved;
    struct Reset {
        ~Reset() { Multiplier::DefaultFactory().Override.reset(); }
    } reset;
    ASSERT_FLOAT_EQ(App::IapSoftCurrencyMultiplier().GetMultiplier(), 0.5F);
    // The two daily contracts that pay gold pay 5 and 7 coins, and both are done.
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue rules = world.Content("backend/hit_list.json");
        JsonValue daily = rules["daily"];
        std::vector<JsonValue> challenges = daily["challenges"].Items();
        for (JsonValue& challenge : challenges) {
            const std::string id = challenge["id"].AsString();
            if (id != "win-missions" && id != "play-time") continue;
            JsonValue reward = challenge["reward"];
            reward.Set("gold", id == "win-missions" ? 5 : 7);
            challenge.Set("reward", reward);
        }
        JsonValue list = JsonValue::Array();
        for (const JsonValue& challenge : challenges) list.Append(challenge);
        daily.Set("challenges", list);
        rules.Set("daily", daily);
        world.SetContent("backend/hit_list.json", rules);
    });
    SetDailyProgress("win-missions", 3);
    SetDailyProgress("play-time", 600);
    App::RoutineHelper().StartRoutine(Service()->RequestHitList({}));
    ASSERT_TRUE(
        Game().RunUntil([] { return Find("win-missions")->IsCompleted() && Find("play-time")->IsCompleted(); }, 10));

    HitListViewController::OpenWindow();
    ASSERT_TRUE(Game().RunUntil([&] { return Entry("win-missions") && Entry("play-time"); }, 20));
    for (const auto& [id, granted] : {std::pair{"win-missions", 2}, std::pair{"play-time", 4}}) {
        SCOPED_TRACE(id);
        const std::int64_t gold = App::User().SoftCurrency();
        Entry(id)->OnClickCollectReward();
        ASSERT_TRUE(Game().RunUntil([id] { return Find(id)->claimed; }, 10));
        ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() != gold; }, 10));
        Game().Frames(2);
        EXPECT_EQ(App::User().SoftCurrency(), gold + granted);
        // The collect popup is closed before the next claim, so that it shows the next prize alone.
        for (int page = 0; page < 3 && Game().Find("CollectRewardsPopup"); ++page) {
            if (Game().Find("CollectRewardsPopup/Continue")) Game().Tap("CollectRewardsPopup/Continue");
            Game().Seconds(1);
        }
    }
}

TEST_F(HitListGame, ABulletPictureAskedFirstForABulletNoLongerSoldStillLeavesTheOthersToLoad) {
    Boot(Veteran);
    const Ref<SpecialBulletIconProvider> provider = CreateAsset<SpecialBulletIconProvider>();
    const auto load = [&](const std::string& id) { return LoadPicture(*provider, id); };
    EXPECT_FALSE(load("sb_retired")) << "no bullet of that id";
    const Ref<Object> picture = load("sb_piercer");
    ASSERT_TRUE(picture) << "the bundle is still known by its name";
    EXPECT_EQ(picture->Name(), "MainOfferTexture_sb_piercer");
}

TEST_F(HitListGame, APatternPictureAskedFirstForAnUnknownIdStillLeavesTheOthersToLoad) {
    Boot(Veteran);
    const Ref<PatternDecalsIconProvider> provider = CreateAsset<PatternDecalsIconProvider>();
    const auto load = [&](const std::string& id) { return LoadPicture(*provider, id); };
    EXPECT_FALSE(load("pat-retired")) << "no pattern or decal of that id";
    EXPECT_FALSE(provider->VirtualPatternDecalAssetBundleConfig) << "an unknown id makes no bundle";
    EXPECT_TRUE(load("pat02")) << "the bundle is made with its name by the first known id";
    ASSERT_TRUE(provider->VirtualPatternDecalAssetBundleConfig);
    EXPECT_EQ(provider->VirtualPatternDecalAssetBundleConfig->BundleName, "PatternsAndDecalsBundle");
}

// A supply cache's picture is answered once the boxes' information has come from the server and their pictures'
// bundle is in; an id of no box gets the picture of the first box known.
TEST_F(HitListGame, ALootBoxPictureWaitsForTheBoxesAndAnUnknownBoxIdGetsTheFirstBoxsPicture) {
    CreateApp();
    SkipTo(Veteran);
    const Ref<LootboxIconProvider> provider = CreateAsset<LootboxIconProvider>();
    const auto ask = [&](const std::string& id) {
        auto answer = std::make_shared<std::optional<std::any>>();
        App::RoutineHelper().StartRoutine(
            provider->GetAsync(id, [answer](const std::any& icon) { *answer = icon; }, nullptr));
        return answer;
    };
    const auto picture = [](const std::shared_ptr<std::optional<std::any>>& answer) {
        const auto* sprite = answer->has_value() ? std::any_cast<Sprite>(&answer->value()) : nullptr;
        return sprite && sprite->Resolve().texture ? sprite->Resolve().texture->Name() : std::string();
    };
    const auto elite = ask("supply-cache-elite");
    const auto unknown = ask("supply-cache-retired");
    Game().Seconds(2);
    EXPECT_FALSE(App::ServicesProvider().GetLootBoxService().IsValid());
    EXPECT_FALSE(elite->has_value() || unknown->has_value()) << "the boxes are not known before the server is reached";
    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return elite->has_value() && unknown->has_value(); }, 30));
    const economy::CompositeBundleContainer* bundle =
        App::ServicesProvider().GetLootBoxService().GetLootBoxBundleProvider().Container(
            economy::LootBoxBundleProvider::LootBoxBundleName);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->IsCached());
    EXPECT_EQ(picture(elite), "supply-cache-elite");
    EXPECT_EQ(picture(unknown), "supply-cache-standard") << "the first box of the server's list";
}

// The views' shared icon provider is loaded from the shipped resources over a frame by the first that asks; later ones
// find it loaded and go on at once with the same one. A path that holds no provider answers none.
TEST_F(HitListGame, TheSharedIconProviderIsLoadedOverAFrameOnceAndThenAnsweredAtOnce) {
    Boot(Veteran);
    // An end of the shipped path that no view of the game names, so that nothing has loaded it under this name.
    const std::string path = "hitlist/GlobalIconProvider";
    const auto ask = [](const std::string& at) {
        auto answer = std::make_shared<std::optional<Ref<GlobalIconProvider>>>();
        App::RoutineHelper().StartRoutine(GlobalIconProvider::LoadShared(
            at, [answer](const Ref<GlobalIconProvider>& provider) { *answer = provider; }));
        return answer;
    };
    const auto first = ask(path);
    EXPECT_FALSE(first->has_value()) << "the first load waits for the resource";
    ASSERT_TRUE(Game().RunUntil([&] { return first->has_value(); }, 5));
    ASSERT_TRUE(first->value());
    EXPECT_FALSE(first->value()->Providers.empty());

    const auto second = ask(path);
    ASSERT_TRUE(second->has_value()) << "once loaded, it is answered in the same step";
    EXPECT_EQ(second->value().Get(), first->value().Get());

    const auto missing = ask("challenges/hitlist/NoSuchProvider");
    ASSERT_TRUE(Game().RunUntil([&] { return missing->has_value(); }, 5));
    EXPECT_FALSE(missing->value());
}

TEST_F(HitListGame, AKindWithNoProviderAnswersNothingAtOnceAndAWeaponKeepsOneBundleForAllItsRequests) {
    Boot(Veteran);
    const Ref<GlobalIconProvider> global = CreateAsset<GlobalIconProvider>();
    const Ref<WeaponIconProvider> weapons = CreateAsset<WeaponIconProvider>();
    global->Providers.push_back({GlobalIconProviderType::Weapon, weapons.Get()});

    // No gear row: the answer comes in the routine's first step, before any frame runs.
    int answers = 0;
    bool empty = false;
    App::RoutineHelper().StartRoutine(global->GetAsync(
        GlobalIconProviderType::Gear, "6ea2002d",
        [&](const std::any& icon) {
            ++answers;
            empty = !icon.has_value();
        },
        nullptr));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(empty);

    const auto load = [&](const std::string& id) {
        auto answer = std::make_shared<std::optional<std::any>>();
        App::RoutineHelper().StartRoutine(global->GetAsync(
            GlobalIconProviderType::Weapon, id, [answer](const std::any& icon) { *answer = icon; }, nullptr));
        EXPECT_TRUE(Game().RunUntil([&] { return answer->has_value(); }, 20)) << id;
        return answer->has_value() && answer->value().has_value();
    };
    EXPECT_TRUE(load("Goshawk"));
    ASSERT_EQ(weapons->VirtualWeaponAssetBundleConfigs.size(), 1U);
    const bundles::AssetBundleConfig* first = weapons->VirtualWeaponAssetBundleConfigs.at("Goshawk").get();
    EXPECT_TRUE(load("Goshawk"));
    EXPECT_EQ(weapons->VirtualWeaponAssetBundleConfigs.size(), 1U);
    EXPECT_EQ(weapons->VirtualWeaponAssetBundleConfigs.at("Goshawk").get(), first) << "the second request reuses it";
    EXPECT_FALSE(load("no-such-weapon"));
    EXPECT_EQ(weapons->VirtualWeaponAssetBundleConfigs.size(), 1U) << "an unknown weapon makes no bundle";
}

// A currency's icon is its table entry's thumbnail, found whatever the case of the name, else the entry's icon; a
// name the table lacks gets the table's default picture, and a path that holds no table answers nothing.
TEST_F(HitListGame, ACurrencyIconIsItsTablesThumbnailWhateverTheCaseAndTheDefaultForAnUnknownName) {
    Boot(Veteran);
    const Ref<CurrencySpriteProvider> provider = CreateAsset<CurrencySpriteProvider>();
    provider->CurrencyTableResourcePath = "tables/CurrencyBundleTable";
    const auto picture = [&](const std::string& key) {
        const std::any icon = AskIcon(*provider, key);
        const auto* sprite = std::any_cast<Sprite>(&icon);
        return sprite ? sprite->Name() : std::string("none");
    };
    const struct {
        const char* key;
        const char* picture;
    } cases[] = {{"SoftCurrency", "packs/pictures/SoftCurrencyPack3"},
                 {"hardcurrency", "packs/pictures/HardCurrencyPack3"},
                 {"LEGACYTROPHIES", "trophy"},
                 {"NoSuchCurrency", "puzzle"}};
    for (const auto& test : cases) EXPECT_EQ(picture(test.key), test.picture) << test.key;
    provider->CurrencyTableResourcePath = "challenges/hitlist/GlobalIconProvider";
    EXPECT_FALSE(AskIcon(*provider, "SoftCurrency").has_value()) << "the asset there is no currency table";
}

// A gear reward shows the item's icon of the new style from the gear bundle, whatever icon the store shows for the
// character and style of the moment.
TEST_F(HitListGame, AGearRewardShowsTheItemsNewStyleIconFromTheGearBundle) {
    Boot(Veteran);
    const Ref<gear::GearData> item = App::GearManager().GetGearFromId("6ea2002d");
    ASSERT_TRUE(item);
    const std::string storeIcon = item->StoreIconName();
    ASSERT_FALSE(item->NewStoreIconName().empty());
    ReadJson(JsonValue::Parse(R"({"_storeIconName": "NoSuchIcon.png"})"), *item);
    const Ref<GearIconProvider> provider = CreateAsset<GearIconProvider>();
    const auto load = [&](const std::string& id) { return AskIcon(*provider, id); };
    const std::any icon = load("6ea2002d");
    const auto* handle = std::any_cast<bundles::AssetHandler>(&icon);
    ASSERT_TRUE(handle);
    const Ref<Texture> texture = handle->Asset<Texture>();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Name() + ".png", item->NewStoreIconName());
    bundles::AssetBundleSystem::Release(*handle);
    EXPECT_FALSE(load("no-such-gear").has_value());
    ReadJson(JsonValue::Object({{"_storeIconName", storeIcon}}), *item);
}

}  // namespace
}  // namespace karvex::challenges::hitlist
