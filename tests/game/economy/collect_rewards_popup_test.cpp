/*
 * Plays the reward popup in a running game. Rewards are queued on CollectRewardsPopupPlayer, then
 * a test advances the game's time, finds objects by their path below CollectRewardsPopup and taps
 * a button to reach the next reward. The order of the queued calls is the order of the steps, so a
 * test that taps the wrong button or skips a step no longer matches what is on screen. The vault's
 * animation lock is followed alongside, from the first step to the closing. The level-up view is
 * tested without the player, on instances that its test makes and destroys itself.
 */
#include "game/economy/rewards/popups/collect_rewards_popup.h"
#include "economy_fixture.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/popups/level_up.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"
#include "shots.h"

namespace karvex::economy {
namespace {

using CollectRewards = EconomyTest;

/// The popup's weapon model: the one standing in a slot named "Slot" and showing the weapon.
Ref<weapons::WeaponStore> ModelInSlot(const weapons::WeaponData& weapon) {
    // Data() is compared by address, so the caller has to pass the very object that the store
    // refers to, not an equal copy.
    for (const Ref<weapons::WeaponStore>& each : FindObjectsOfType<weapons::WeaponStore>()) {
        const Ref<Transform> slot = each->GetTransform().Parent();
        // The parent is tested before its name is read, since a store without a parent has no slot
        // to ask.
        if (each->Data() == &weapon && slot && slot->GetSceneObject().Name() == "Slot") return each;
    }
    // An empty Ref means that no such model stands in a slot, which lets callers use the result as
    // a condition while they wait.
    return {};
}

// Nine calls queue rewards, but eight steps are expected: the PvP amount of 0 gets no step, and
// the unknown gear and mod ids are dropped beside the real ones. An extra step would shift the
// later ones, or leave the popup open after the last tap.
TEST_F(CollectRewards, ShowsEachKindOfRewardInItsOwnLayoutAndHoldsTheVaultUntilTheEnd) {
    Open();
    CollectRewardsPopupPlayer& player = CollectRewardsPopupPlayer::Of(Popups());
    const Ref<weapons::WeaponData> weapon = App::User().AllWeapons().at(1);
    const Ref<gear::GearData> gear = App::GearManager().AllGearList().at(0);
    const Ref<gear::TemporaryBoostData> boost = App::GearManager().AllTemporaryBoosts().at(0);
    const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().AllUnhiddenSpecialBullets().at(0);
    const Ref<mods::ModData> mod = App::ModManager().AllModInfos().at(0);
    player.CollectWeaponReward({weapon->UniqueId()}, false)
        .CollectSpecialBullets(bullet->UniqueId(), 3)
        .CollectGearReward({gear->UniqueId(), "no-such-gear"})
        .CollectTemporaryRewardByIds({boost->UniqueId()})
        .CollectModRewards({mod->UniqueId(), "no-such-mod"})
        .CollectSoftCurrency(1500)
        .CollectHardCurrency(5)
        .CollectPvpCurrency(0)
        .CollectGenericCurrency("redBuckShardCurrency", 20)
        .Play("Well done");

    // What each step shows, and which of its objects: the others of the popup are hidden.
    struct Step {
        // Names the screenshot and is also the key that selects the extra checks of the weapon
        // step.
        std::string shot;
        // Paths below the popup. The check loop walks layoutObjects and looks each name up here,
        // so a new layout object belongs in both lists.
        std::vector<std::string> shown;
        std::vector<std::string> texts;
        // The button that has to be there, and is then tapped to move on.
        std::string button;
    };
    // In the order of the calls above. The texts are formatted amounts: 1500 gets a thousands
    // separator, and 5 of the hard currency reads 50, ten times the stored number.
    const std::vector<Step> steps{
        {"weapon", {"WeaponName", "WeaponTier"}, {weapon->Title()}, "Continue"},
        // A bullet keeps the buttons that the weapon before it chose.
        {"bullets",
         {"SpecialBulletsTitle", "SpecialBulletStore", "SpecialBulletsExplosion"},
         {bullet->RewardTitle(3)},
         "Continue"},
        {"gear", {"GearName", "GearComment", "GearThumbnail"}, {gear->Title(), "GEAR"}, "GetIt"},
        {"boost",
         {"TemporaryBoostName", "TemporaryBoostComment", "TemporaryBoostThumbnail"},
         {boost->Title(), "TEMPORARY BOOST"},
         "GetIt"},
        {"mod", {"GenericName", "GenericComment", "GenericExplosion"}, {mod->Title(), "MOD"}, "GetIt"},
        {"soft", {"Currency/Amount", "Currency/Icon", "PileOfCoins", "CurrencyExplosion"}, {"+1,500 COINS"}, "GetIt"},
        // Hard currency is shown at its displayed value.
        {"hard", {"Currency/Amount", "PileOfDiamonds"}, {"+50 DIAMONDS"}, "GetIt"},
        {"generic", {"Currency/Amount", "GenericTexture"}, {"+20"}, "GetIt"},
    };
    // These names are checked in both directions at each step. PileOfTokens and FeatureUnlocked
    // are in no step's list, so they have to stay hidden throughout.
    const std::vector<std::string> layoutObjects{
        "WeaponName",     "WeaponTier",       "SpecialBulletsTitle", "SpecialBulletStore",
        "GearName",       "GearThumbnail",    "TemporaryBoostName",  "TemporaryBoostThumbnail",
        "GenericName",    "GenericExplosion", "Currency/Amount",     "PileOfCoins",
        "PileOfDiamonds", "PileOfTokens",     "GenericTexture",      "FeatureUnlocked"};
    for (const Step& step : steps) {
        if (step.shot == "weapon") {
            // Once its content is there the model swings in, from its start.
            Game().RunUntil([&] { return bool(ModelInSlot(*weapon)); }, 20);
            const Transform& slot = *ModelInSlot(*weapon)->GetTransform().Parent();
            EXPECT_TRUE(slot.Parent()->GetSceneObject().GetComponent<ClipPlayer>()->IsPlaying("OneTimeOfferAnim"));
            // The clip scales the slot up to 1. A scale below 0.9 right after the model appears
            // shows that the clip started with the model there, not earlier while the slot was
            // empty.
            EXPECT_LT(slot.LocalScale().x, 0.9F);
        }
        // Long enough for the swing-in to end, which the check for a scale of exactly 1 relies on.
        Game().Seconds(1.2);
        Shot(Game(), "collect_" + step.shot + ".png");
        // The weapon stands in the popup's slot, before the popup's camera, which films it into the popup's picture,
        // raised to the model's middle; the popup's clip has brought it to its full size. The next step takes the model
        // away.
        const Ref<weapons::WeaponStore> model = ModelInSlot(*weapon);
        EXPECT_EQ(bool(model), step.shot == "weapon") << step.shot;
        // EXPECT_EQ does not stop the test when it fails, so the model is tested again before it
        // is dereferenced.
        if (step.shot == "weapon" && model) {
            // Two levels up: the model's parent is the slot, and the slot's parent holds the
            // camera as well.
            Transform& stage = *model->GetTransform().Parent()->Parent();
            const Ref<Camera> camera = stage.Find("Camera")->GetSceneObject().GetComponent<Camera>();
            EXPECT_TRUE(camera->GetSceneObject().ActiveInHierarchy());
            // Compared by address, as the picture has to draw the very texture that the camera
            // renders into.
            EXPECT_EQ(Game().Find("CollectRewardsPopup/Model")->GetComponent<Image>()->GetTexture().Get(),
                      camera->targetTexture.Get());
            EXPECT_GT(camera->GetTransform().Position().y, model->GetTransform().Parent()->Position().y);
            EXPECT_FLOAT_EQ(model->GetTransform().Parent()->LocalScale().x, 1);
        }
        for (const std::string& text : step.texts) EXPECT_TRUE(Game().ShowsText(text)) << step.shot << ": " << text;
        for (const std::string& name : layoutObjects) {
            const bool expected = std::ranges::find(step.shown, name) != step.shown.end();
            // A found object counts as shown and a missing one as hidden, so a leftover of the
            // step before fails here just as an absent object does.
            EXPECT_EQ(bool(Game().Find("CollectRewardsPopup/" + name)), expected) << step.shot << ": " << name;
        }
        // Checked before the tap, so the lock is also seen held in the last step, whose tap closes
        // the popup.
        EXPECT_TRUE(App::DezivesVaultInteractor().AnimationLocked()) << step.shot;
        EXPECT_TRUE(Game().Find("CollectRewardsPopup/" + step.button)) << step.shot;
        Game().Tap("CollectRewardsPopup/" + step.button);
    }
    Game().Seconds(1);
    EXPECT_FALSE(player.IsShowingPopup());
    EXPECT_FALSE(App::DezivesVaultInteractor().AnimationLocked());
}

// The profile's first weapon gets Equip where the weapon in the test above gets Continue, and one
// tap both selects the weapon and closes the popup.
TEST_F(CollectRewards, TheFirstWeaponOffersToEquipItAndSelectsIt) {
    Open();
    CollectRewardsPopupPlayer& player = CollectRewardsPopupPlayer::Of(Popups());
    profile::Profile& user = App::User();
    // Kept as a reference because the selection is compared with it by address at the end.
    weapons::WeaponData& first = user.FirstWeapon();
    // With an empty text the popup has no headline, which is checked below.
    player.CollectWeaponReward({first.UniqueId()}, false).Play("");
    Game().Seconds(1.2);
    EXPECT_FALSE(Game().Find("CollectRewardsPopup/Headline"));
    EXPECT_FALSE(Game().Find("CollectRewardsPopup/Continue"));
    Game().Tap("CollectRewardsPopup/Equip");
    Game().Seconds(1);
    EXPECT_EQ(user.SelectedWeapon().Get(), &first);
    EXPECT_FALSE(player.IsShowingPopup());
}

TEST_F(CollectRewards, ShowTheVaultOpeningBeforeItsRewards) {
    Open();
    CollectRewardsPopupPlayer& player = CollectRewardsPopupPlayer::Of(Popups());
    // The 200 are coins and the 3 are diamonds, displayed as 30. The diamonds are shown first
    // although the coins come first here. No call to Play is needed.
    player.CollectVaultRewards(offers::DezivesVaultRewardToDeliver(200, 3, std::nullopt, std::vector<std::string>{}));
    Game().Seconds(1);
    Shot(Game(), "collect_vault.png");
    EXPECT_TRUE(Game().Find("CollectRewardsPopup/MiddleGround"));
    // Nothing can be collected before the vault has opened.
    EXPECT_FALSE(Game().Find("CollectRewardsPopup/GetIt"));
    // Together with the second before, this outlasts the opening, after which the first reward and
    // its button are there.
    Game().Seconds(5);
    EXPECT_TRUE(Game().ShowsText("+30 DIAMONDS"));
    EXPECT_FALSE(Game().Find("CollectRewardsPopup/MiddleGround"));
    Game().Tap("CollectRewardsPopup/GetIt");
    Game().Seconds(0.6);
    EXPECT_TRUE(Game().ShowsText("+200 COINS"));
}

// The level group comes first and gives way to one reward group. Zero diamonds alone choose
// EnergyOnly; a negative number still chooses Diamonds.
TEST_F(CollectRewards, TheLevelUpShowsItsLevelThenItsDiamondsOrTheRefilledEnergyAlone) {
    Open();
    // The amount is the label's text in display units: 5 gives 50 and -2 gives -20. It is filled
    // in for the 0 case too.
    const struct {
        int diamonds;
        const char* shown;
        const char* hidden;
        const char* amount;
    } cases[] = {
        {5, "Diamonds", "EnergyOnly", "50"}, {-2, "Diamonds", "EnergyOnly", "-20"}, {0, "EnergyOnly", "Diamonds", "0"}};
    for (const auto& reward : cases) {
        SCOPED_TRACE(reward.diamonds);
        const Ref<SceneObject> root = Instantiate(Resources::Load<SceneObject>("economy/LevelUp"));
        LevelUp& popup = *root->GetComponent<LevelUp>();
        popup.SetInfo(12, reward.diamonds);
        popup.Show();
        // Just two frames, so the level group is still up and the reward's group is not yet on.
        Game().Frames(2);
        // Searches below this instance's root and has to reach objects that are switched off too,
        // since the checks read ActiveSelf of hidden groups.
        const auto find = [&](std::string_view name) {
            return &root->GetTransform().FindDescendant(name)->GetSceneObject();
        };
        EXPECT_TRUE(find("LevelGroup")->ActiveSelf());
        EXPECT_FALSE(find(reward.shown)->ActiveSelf());
        EXPECT_EQ(find("Counter")->GetComponent<Label>()->Text(), "12");
        Game().Seconds(3);
        EXPECT_FALSE(find("LevelGroup")->ActiveSelf());
        EXPECT_TRUE(find(reward.shown)->ActiveSelf());
        EXPECT_FALSE(find(reward.hidden)->ActiveSelf());
        EXPECT_TRUE(find("CollectLevelUp")->ActiveSelf());
        EXPECT_EQ(find("Amount")->GetTransform().Find("Label")->GetComponent<Label>()->Text(), reward.amount);
        // Each case makes an instance of its own, so the old one is removed and a frame run before
        // the next.
        Destroy(*root);
        Game().Frames(1);
    }
}

}  // namespace
}  // namespace karvex::economy
