/*
 * Follows a claimable receipt from its JSON text to the player's balance along two paths: the
 * rewards screen, and a row of popups shown one after another. Both apply the receipt to the live
 * profile through a ProfileRewardApplier, so the tests note amounts beforehand and compare them
 * afterwards. The paths differ in their rules: the screen grants an owned weapon along with its
 * compensation and multiplies gold, while the popups give the compensation instead and add gold as
 * it is. The other tests cover the row layout, the text for owned items, and the level-up and rank
 * popups, whose diamonds appear at ten times the stored amount.
 */
#include "base/errors.h"
#include "base/fields.h"
#include "economy_fixture.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization_support.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/level_up.h"
#include "game/economy/rewards/popups/rank_rewards_popup.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"
#include "game/economy/rewards/screen/reward_view.h"
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/model/weapon_data.h"
#include "shots.h"

namespace karvex::economy {
namespace {

using RewardsScreen = EconomyTest;

ClaimableReceipt Read(const std::string& json) {
    // Text that can't be read as a receipt fails right here, not later as a presentation with
    // missing rewards.
    return TryFromJsonText<ClaimableReceipt>(json).value();
}

TEST(RewardsScreenRows, FillTheFirstRowUpToHalfOnlyWhenOneRowIsNotEnough) {
    struct Case {
        int count;
        int perRow;
        std::vector<int> rows;
    };
    // Five items at four a row split into 2 and 3: the first row takes half, rounded down. Twelve
    // split into 6 and 6, so the rows go over the limit of four and no third row is opened. Four
    // items still fit in one row.
    for (const Case& c : {Case{5, 4, {0, 0, 1, 1, 1}}, Case{3, 4, {0, 0, 0}},
                          Case{12, 4, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}}, Case{4, 4, {0, 0, 0, 0}}}) {
        std::vector<int> rows;
        for (int i = 0; i < c.count; ++i)
            rows.push_back(ApplyAndDeliverClaimableReceiptRewards::RowOf(i, c.count, c.perRow));
        EXPECT_EQ(rows, c.rows) << c.count << " in rows of " << c.perRow;
    }
}

TEST(RewardViewOwnedText, KeepsTheWordsWithoutTheNameOrTheColonInCapitals) {
    // What stands before the colon goes together with the colon. The space after it stays, and the
    // rest is put in capitals.
    EXPECT_EQ(RewardView::OwnedText(": Already owned", false), " ALREADY OWNED");
    EXPECT_EQ(RewardView::OwnedText("\xE3\x81\x82\xEF\xBC\x9A"
                                    "owned",
                                    false),
              "OWNED");
    // Without a colon there is nothing to cut, and the text comes back untouched, not even in
    // capitals.
    EXPECT_EQ(RewardView::OwnedText("Owned already", false), "Owned already");

    // The game's Arabic text, shaped as the localization hands it over and formatted with an empty name.
    const std::string words =
        "\xD8\xAA\xD9\x85\xD9\x84\xD9\x83\xD9\x87 \xD8\xA8\xD8\xA7\xD9\x84\xD9\x81\xD8\xB9\xD9\x84";
    std::string shaped = localization::LocalizationSupport::ApplyLanguageSupport("{0}: " + words, "Arabic");
    // Shaping can move the placeholder to another place, so it is searched for. The 3 erased below
    // is the length of "{0}".
    const std::size_t name = shaped.find("{0}");
    ASSERT_NE(name, std::string::npos);
    shaped.erase(name, 3);
    // The result must equal the words shaped on their own, so cutting out the colon may not
    // disturb the shaped order.
    EXPECT_EQ(RewardView::OwnedText(shaped, true),
              localization::LocalizationSupport::ApplyLanguageSupport(words, "Arabic"));
}

TEST_F(RewardsScreen, GrantsWhatItShowsAndPlaysTheFeedbackOnceWhicheverWayItCloses) {
    Open();
    const Ref<weapons::WeaponData> owned = App::User().AllWeapons().at(0);
    const Ref<weapons::WeaponData> fresh = App::User().AllWeapons().at(2);
    // The amounts are noted before anything is applied, as the profile may start with some of
    // each.
    const std::int64_t ownedBefore = owned->LongAmount();
    const std::int64_t freshBefore = fresh->LongAmount();
    const std::int64_t goldBefore = App::User().SoftCurrency();
    const int tokensBefore = App::User().PVPCurrency();

    store::ProfileRewardApplier applier;
    const auto lazyScreen = Popups().GetLazy<RewardsScreenPopupView>();
    ApplyAndDeliverClaimableReceiptRewards rewards(lazyScreen, {}, applier, nullptr);
    EXPECT_GE(rewards.MaxRewardsPerRow(), 4);

    int closes = 0;
    int feedbacks = 0;
    // Added to the action that a presentation sets, which the next presentation replaces whole.
    const auto hearFeedback = [&] {
        rewards.OnPlayCurrencyRewardsAnimation.Subscribe(&Popups(), [&] { ++feedbacks; });
    };
    // One weapon owned before with a compensation, one new weapon, one unknown weapon and one
    // unknown boost, plus gold and gems. The unknown ids must be dropped without stopping the
    // rest.
    const std::string receipt = R"({"weapons": [{"id": ")" + owned->UniqueId() +
                                R"(", "compensation": {"tokens": 5, "gold": 100}}, {"id": ")" + fresh->UniqueId() +
                                R"("}, {"id": "no-such-weapon"}], "temporaryBoosts": [{"id": "no-such-boost"}],
                                "gold": 1000, "gems": 5})";
    rewards.ApplyAndPresentReward(Read(receipt), "lootbox-background-1", "loot-box", [&] { ++closes; }, true);
    hearFeedback();
    Game().Seconds(0.2);
    const RewardsScreenPopupView& screen = *lazyScreen.Value();
    // The rewards are already in the profile at this point, while the screen still can't be
    // dismissed or claimed because its animation is running.
    EXPECT_FALSE(screen.CanDismiss());
    EXPECT_FALSE(screen.ClaimButtonInteractable());
    Shot(Game(), "rewards_screen.png");
    // The two weapons that the game knows, the gems and the gold; the unknown boost is dropped.
    ASSERT_EQ(rewards.RewardViewControllers().size(), 4U);
    // Of the two compensations, 5 tokens and 100 gold, the view shows the tokens; the gold is
    // still granted, as the sum below shows.
    EXPECT_EQ(rewards.RewardViewControllers().at(0)->Data().CompensationCurrencyName, "PvpCurrency");
    EXPECT_EQ(rewards.RewardViewControllers().at(0)->Data().CompensationValue, "5");
    // The receipt gives 5 gems and the profile gets 5, but the view shows ten times that.
    EXPECT_EQ(rewards.RewardViewControllers().at(2)->Data().Text, "50");
    // On this path the owned weapon is granted as well, in addition to its compensation.
    EXPECT_EQ(owned->LongAmount(), ownedBefore + 1);
    EXPECT_EQ(fresh->LongAmount(), freshBefore + 1);
    EXPECT_EQ(App::User().HardCurrency(), 5);
    EXPECT_EQ(App::User().PVPCurrency(), tokensBefore + 5);
    // The gold and the compensation's gold are multiplied separately and then added. Multiplying
    // 1100 at once could give another result if the multiplier rounds.
    const std::int64_t gold = App::IapSoftCurrencyMultiplier().GetMultipliedValue(1000) +
                              App::IapSoftCurrencyMultiplier().GetMultipliedValue(100);
    EXPECT_EQ(App::User().SoftCurrency(), goldBefore + gold);

    Game().Seconds(3);
    Shot(Game(), "rewards_screen_landed.png");
    // The new rifle shows its picture; the one owned before has turned into what came instead of it.
    const auto shows = [](const Ref<bundles::ThumbnailFromBundleView>& view) {
        const Ref<Image> picture = view ? view->GetTransform().Find("Picture")->GetComponent<Image>() : nullptr;
        return picture && picture->GetSceneObject().ActiveInHierarchy() && picture->GetSprite();
    };
    EXPECT_TRUE(shows(rewards.RewardViewControllers().at(1)->View()->WeaponThumbnailFromBundleView()));
    EXPECT_FALSE(shows(rewards.RewardViewControllers().at(0)->View()->WeaponThumbnailFromBundleView()));
    Game().ExpectText("50");
    EXPECT_TRUE(screen.ClaimButtonInteractable());
    // Claiming closes the screen, calls the given action once, plays the feedback once and lets go
    // of the reward views.
    Press("Claim");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(feedbacks, 1);
    EXPECT_TRUE(rewards.RewardViewControllers().empty());

    // The back key, once the claim button wakes, ends it the same way.
    rewards.ApplyAndPresentReward(Read(R"({"gems": 1})"), "lootbox-background-1", "loot-box", [&] { ++closes; }, false);
    hearFeedback();
    Game().Seconds(3);
    // Pressed after three seconds, when the claim button is awake as in the first presentation.
    // The counts go from 1 to 2, so the two ways of closing do the same and neither does it twice.
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(feedbacks, 2) << "the first presentation's handler went with its action";
    EXPECT_FALSE(screen.IsShowing());
}

// In the menus the screen answers the back key itself, also while its claim button is still inert: the rewards are
// granted before they show, so leaving early loses nothing, and the presentation ends as it does by the claim button.
TEST_F(RewardsScreen, InTheMenusTheBackKeyClosesItBeforeTheClaimButtonWakes) {
    Boot(Veteran);
    const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find();
    store::ProfileRewardApplier applier;
    // Takes the screen from the popup factory of the menus and not from the test's own popups,
    // because it is there that the screen handles the back key.
    const auto lazyScreen = shell->ViewPresenter().PopupFactory().GetLazy<RewardsScreenPopupView>();
    ApplyAndDeliverClaimableReceiptRewards rewards(lazyScreen, {}, applier, nullptr);
    int closes = 0;
    int feedbacks = 0;
    rewards.ApplyAndPresentReward(
        Read(R"({"gems": 1, "gold": 10, "tokens": 2})"), "lootbox-background-1", "loot-box", [&] { ++closes; }, false);
    // Added after the presentation has begun, since beginning one sets the action anew and would
    // drop an earlier handler.
    rewards.OnPlayCurrencyRewardsAnimation.Subscribe(shell.Get(), [&] { ++feedbacks; });
    Game().Seconds(0.1);
    const RewardsScreenPopupView& screen = *lazyScreen.Value();
    ASSERT_TRUE(screen.IsShowing());
    // The test depends on this: if the button were already awake, the key press would only repeat
    // the ordinary way of closing.
    ASSERT_FALSE(screen.ClaimButtonInteractable());
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_FALSE(screen.IsShowing());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(feedbacks, 1);
    EXPECT_TRUE(rewards.RewardViewControllers().empty());
}

// The counts of boosts and bullets are written as plain numbers; only currency amounts take the big-number format.
TEST_F(RewardsScreen, CountsOfBulletsShowGroupedAsTheLanguageWritesThem) {
    Open();
    const mods::SpecialBullets bullets = App::SpecialBulletManager().AllSpecialBullets();
    ASSERT_FALSE(bullets.empty());
    const Ref<mods::SpecialBulletData> bullet = bullets.front();
    const int before = bullet->Amount();
    store::ProfileRewardApplier applier;
    const auto lazyScreen = Popups().GetLazy<RewardsScreenPopupView>();
    ApplyAndDeliverClaimableReceiptRewards rewards(lazyScreen, {}, applier, nullptr);
    // 1500 is high enough to need a separator, which tells the grouped form from a shortened one.
    // The empty action means that closing has nothing to call.
    rewards.ApplyAndPresentReward(
        Read(R"({"specialBullets": [{"id": ")" + bullet->UniqueId() + R"(", "amount": 1500}]})"), "", "loot-box", {},
        false);
    ASSERT_EQ(rewards.RewardViewControllers().size(), 1U);
    EXPECT_EQ(rewards.RewardViewControllers().front()->Data().Text, "1,500");
    EXPECT_EQ(bullet->Amount(), before + 1500);
    // This presentation isn't claimed, so the test ends it itself.
    rewards.Dispose();
}

TEST_F(RewardsScreen, TheLevelUpWritesItsLevelAndDiamondsAsTheLanguageWritesThem) {
    Open();
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("economy/LevelUp"));
    object->GetComponent<LevelUp>()->SetInfo(1200, 150);
    // A label by its object's name and its parent's.
    const auto text = [&](std::string_view parent, std::string_view name) {
        for (const Ref<Label>& label : object->GetComponentsInChildren<Label>(true)) {
            const Transform& transform = label->GetTransform();
            if (transform.GetSceneObject().Name() == name && transform.Parent()->GetSceneObject().Name() == parent) {
                return label->Text();
            }
        }
        // Throws, so that a renamed label fails with its name instead of being compared as an
        // empty text.
        throw Error("no label " + std::string(name));
    };
    EXPECT_EQ(text("LevelGroup", "Counter"), "1,200");
    EXPECT_EQ(text("Amount", "Label"), "1,500") << "the display value of 150";
    for (const Ref<Label>& label : object->GetComponentsInChildren<Label>(true)) {
        EXPECT_NE(label->GetTransform().Parent()->GetSceneObject().Name(), "Coins") << "the level's diamonds alone";
    }
    // The object was created directly and not through the popups, so the test has to destroy it.
    Destroy(*object);
}

TEST_F(RewardsScreen, WithNothingToShowCanBeClaimedAtOnce) {
    Open();
    store::ProfileRewardApplier applier;
    const auto lazyScreen = Popups().GetLazy<RewardsScreenPopupView>();
    ApplyAndDeliverClaimableReceiptRewards rewards(lazyScreen, {}, applier, nullptr);
    int closes = 0;
    rewards.ApplyAndPresentReward(
        Read(R"({"mods": [{"id": "m", "level": 1}]})"), "", "loot-box", [&] { ++closes; }, true);
    Game().Seconds(0.5);
    EXPECT_TRUE(rewards.RewardsRows().empty());
    EXPECT_TRUE(lazyScreen.Value()->ClaimButtonInteractable());
    Press("Claim");
    EXPECT_EQ(closes, 1);
}

TEST_F(RewardsScreen, PopupPathGivesCompensationsInsteadOfOwnedItems) {
    Open();
    const Ref<weapons::WeaponData> owned = App::User().AllWeapons().at(0);
    const std::int64_t ownedBefore = owned->LongAmount();
    const std::int64_t goldBefore = App::User().SoftCurrency();
    store::ProfileRewardApplier applier;
    ApplyAndDeliverClaimableReceipt deliver(CollectRewardsPopupPlayer::Of(Popups()), applier);
    int done = 0;
    deliver.OnDonePlayingRewards = [&] { ++done; };
    // The gold adds up to 1000 + 100 + 50 = 1150. The bullet entry has an amount of 0, yet its
    // compensation of 50 still counts.
    deliver.ApplyAndPresentReward(Read(R"({"weapons": [{"id": ")" + owned->UniqueId() +
                                       R"(", "compensation": {"gold": 100, "tokens": 5}}],
                                       "specialBullets": [{"id": "b", "amount": 0, "compensation": {"gold": 50}}],
                                       "gold": 1000, "gems": 3})"));
    EXPECT_EQ(owned->LongAmount(), ownedBefore);
    // Gold goes in unmultiplied on this path.
    EXPECT_EQ(App::User().SoftCurrency(), goldBefore + 1150);
    EXPECT_EQ(App::User().HardCurrency(), 3);
    // The popups come one at a time, and the next appears only after the one before is taken: the
    // gold in one sum, then 3 gems shown as 30, then 5 tokens. The closing action runs once, after
    // the last.
    See("+1,150");
    Press("GetIt");
    See("+30");
    Press("GetIt");
    See("+5");
    Press("GetIt");
    EXPECT_EQ(done, 1);
}

TEST_F(RewardsScreen, RankRewardsShowTheDisplayedDiamondsAndCollectOnce) {
    Open();
    int collected = 0;
    // 25 diamonds are shown as 250. The other two numbers are shown as they are, with separators.
    Popups().Get<RankRewardsPopup>()->Show(25, 1200, 1500, [&] { ++collected; });
    See("250");
    // In groups of thousands, never shortened; the position too.
    Game().ExpectText("1,200");
    Game().ExpectText("Position 1,500");
    Shot(Game(), "rank_rewards.png");
    Press("Collect");
    EXPECT_EQ(collected, 1);
}

// Others may add to the collect action; showing the popup again makes its action the one given, dropping theirs.
TEST_F(RewardsScreen, ARewardShownAgainCollectsForItsNewActionAlone) {
    Open();
    const Ref<RankRewardsPopup> popup = Popups().Get<RankRewardsPopup>();
    std::vector<std::string> heard;
    popup->Show(25, 1200, 3, [&] { heard.emplace_back("first"); });
    See("250");
    // Added after Show, because Show sets the action anew. The given action runs first and the
    // added one after it.
    popup->OnCollectAction.Subscribe([&] { heard.emplace_back("added"); });
    Press("Collect");
    EXPECT_THAT(heard, testing::ElementsAre("first", "added"));
    // Gives the popup time to leave before it is shown again.
    Game().Seconds(1);

    heard.clear();
    popup->Show(25, 1200, 3, [&] { heard.emplace_back("second"); });
    See("250");
    Press("Collect");
    EXPECT_THAT(heard, testing::ElementsAre("second"));
    Game().Seconds(1);

    heard.clear();
    // An empty action replaces the old one too, so collecting now calls nothing and not the action
    // from the time before.
    popup->Show(25, 1200, 3, {});
    See("250");
    Press("Collect");
    EXPECT_THAT(heard, testing::IsEmpty());
}

}  // namespace
}  // namespace karvex::economy
