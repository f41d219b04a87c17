#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "game/offers/vault/dezives_vault_analytics.h"
#include "game/offers/vault/dezives_vault_config.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/offers/vault/dezives_vault_mini_card.h"
#include "game/offers/vault/dezives_vault_popup.h"
#include "game/offers/vault/mini_card_hider.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

/// The vault, filled by spending and opened for gems against the stand-in, which decides what it gives.
class Vault : public GameTest {
protected:
    static DezivesVaultInteractor& Interactor() { return App::DezivesVaultInteractor(); }

    /// With the first city's second spec-ops mission won, which unlocks the vault.
    void BootUnlocked() {
        Boot({.primaryMissions = 9, .specOpsMissions = 2});
        // A failed ASSERT returns from this helper alone; the test that called it carries on.
        ASSERT_TRUE(Interactor().IsUnlocked());
    }

    /// In the menus, with the dialogs that come after a screen (a feature's first presentation, say) closed.
    void GotoHub() {
        GotoMenus(menus::MenusScreen::Hub);
        // Six half-second steps watch for three seconds and close at most one dialog each. An
        // empty step does not end the loop, since a dialog may still come up later.
        for (int step = 0; step < 6; ++step) {
            Game().Seconds(0.5);
            if (Game().Find("DialogPopup")) Game().Tap("DialogPopup/Ok");
        }
    }

    // Lowers the balance through the profile's setter, the change that the vault turns into
    // points. A negative amount is therefore a gain: Spend(-100) adds 100 gems and fills nothing.
    void Spend(int gems) { App::User().SetHardCurrency(App::User().HardCurrency() - gems); }

    /// A burst of sparks on the card's icon whose sparks are in flight.
    static bool SparksFly() {
        for (const Ref<VaultRewardEffect>& burst : FindObjectsOfType<VaultRewardEffect>()) {
            // The first child stands for the whole burst, so a burst needs at least one spark. A
            // spark without a slide, or with its slide switched off, counts as not flying.
            const Ref<TweenSlide> flight = burst->GetTransform().GetChild(0).GetComponent<TweenSlide>();
            if (burst->GetSceneObject().ActiveInHierarchy() && flight && flight->Enabled()) return true;
        }
        return false;
    }

    /// The rifles that fly out of the card's icon for the weapons that the points received have just earned.
    static int RiflesFlying() {
        int rifles = 0;
        for (const Ref<VaultRewardEffect>& burst : FindObjectsOfType<VaultRewardEffect>()) {
            // Bursts are told apart by the start of their object's name, and one that is hidden
            // adds nothing even if its children are still switched on.
            if (!burst->GetSceneObject().Name().starts_with("Received") || !burst->GetSceneObject().ActiveInHierarchy())
                continue;
            Transform& sparks = burst->GetTransform();
            // Sparks are counted by their own active flag, because the burst above them has
            // already been found active in the hierarchy.
            for (int i = 0; i < sparks.ChildCount(); ++i)
                rifles += sparks.GetChild(i).GetSceneObject().ActiveSelf() ? 1 : 0;
        }
        return rifles;
    }

    // The world is reached only inside the callback, so the number is copied out to a local. The
    // first player is taken as the one under test, which needs the world to hold a player already.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    // Reads the server's own count, so that a test can compare it with the profile's and notice a
    // reward granted on one side only or twice.
    int ServerTokens() {
        int tokens = 0;
        Game().Server().WithWorld([&](backend::World& world) { tokens = world.players.begin()->second.info.tokens; });
        return tokens;
    }

    // Counts what the server holds for the player. Tests take it before and after an opening and
    // compare the difference, so the weapons a player starts with do not matter.
    int ServerWeapons() {
        int count = 0;
        Game().Server().WithWorld(
            [&](backend::World& world) { count = static_cast<int>(world.players.begin()->second.weapons.size()); });
        return count;
    }

    // Shows the popup through its factory, whatever the vault's fill, instead of tapping a card.
    // It returns once the buttons exist and half a second more has run, so the caller can tap at
    // once.
    void OpenPopup() {
        FindObjectOfType<ui::PopupFactory>()->Get<DezivesVaultPopup>()->Show();
        Game().Wait("DezivesVaultPopup/Frame/Buttons");
        Game().Seconds(0.5);
    }
};

TEST_F(Vault, FillsByWhatIsSpentAndKeepsItsTierAndFillAcrossASave) {
    BootUnlocked();
    // This is the first tier's item. After the tier changes below, the test asks the interactor
    // for its current item again instead of using this reference.
    DezivesVaultItem& item = *Interactor().CurrentVaultItem();
    // Coins by the city's factor, gems one for one, tokens by their ratio; gains fill nothing.
    struct Case {
        std::string_view what;
        std::function<void()> spend;
        float points;
    };
    // Per unit, a coin is worth 0.0038 points, a gem 1 and a token 0.0167. The tolerance of 0.001
    // is tight enough to tell 100 tokens at 1.67 from 100 / 60 = 1.6667.
    const std::vector<Case> cases = {
        {"1000 coins", [] { App::User().SetSoftCurrency(App::User().SoftCurrency() - 1000); }, 3.8F},
        {"10 gems", [this] { Spend(10); }, 10},
        {"100 tokens", [] { App::User().SetPVPCurrency(App::User().PVPCurrency() - 100); }, 1.67F},
        {"a gain", [] { App::User().SetHardCurrency(App::User().HardCurrency() + 40); }, 0},
    };
    // The balances are raised before the loop so that each case has enough to spend.
    App::User().SetSoftCurrency(10000);
    App::User().SetHardCurrency(1000);
    App::User().SetPVPCurrency(1000);
    for (const Case& entry : cases) {
        // Emptied before each case so that its points are measured alone; without this the gems
        // would read 3.8 + 10 = 13.8.
        item.SetCurrentFillPoints(0);
        entry.spend();
        EXPECT_NEAR(item.CurrentFillPoints(), entry.points, 0.001) << entry.what;
    }

    // Half full shows half of what a full vault holds, rounded down.
    item.SetCurrentFillPoints(15);
    // 15 of the first tier's 30 points is exactly half, and that is already enough to open.
    EXPECT_TRUE(Interactor().CanOpen());
    // A full first tier gives 23 gems, so half is 11.5, shown as 11.
    EXPECT_EQ(Interactor().HardCurrencyRewardCurrentVault(), 11);
    EXPECT_EQ(Interactor().PvpCurrencyRewardCurrentVault(), 100);
    // Coins grow with the city's factor, so the expected amount is built from the same factor and
    // not written as a fixed number.
    EXPECT_EQ(Interactor().SoftCurrencyRewardCurrentVault(), 500 * DezivesVaultRewardData::RegionFactor());
    // A full first tier gives one weapon; half of one rounds down to none.
    EXPECT_EQ(Interactor().WeaponRewardCurrentVault(), 0);

    // Overshooting fills it exactly, once, with a day before its last chance.
    int full = 0;
    // The vault is only the key under which the handler is registered, and the same key removes it
    // below. The handler writes to a local by reference, so it has to be gone before the test
    // ends.
    Interactor().BecameFull.Subscribe(&Interactor(), [&] { ++full; });
    // From 15 points this would reach 115, but the fill stops at the tier's 30.
    Interactor().DepositVault(100);
    EXPECT_FLOAT_EQ(Interactor().LastFillNormalized(), 0.5F) << "the fill before the deposit, of a tier of 30";
    // A deposit into a vault that is already full must not announce it a second time, which the
    // count of 1 below checks.
    Interactor().DepositVault(5);
    Interactor().BecameFull.UnsubscribeAll(&Interactor());
    EXPECT_FLOAT_EQ(item.CurrentFillPoints(), 30);
    EXPECT_EQ(full, 1);

    // A vault of tier 2 saved at 12.7 points loads so, and one saved without its expiry does not empty.
    Interactor().SetVaultTier(2);
    // The tier is sold as the store's own item, and gives weapons of the configured tiers at most.
    EXPECT_EQ(App::Store().FindItemById(Interactor().CurrentVaultItem()->StoreDataId()).Get(),
              static_cast<store::IBuyable*>(Interactor().VaultBuyable()));
    // The ceiling comes from the configuration, so the tier's item must agree with it.
    EXPECT_EQ(Interactor().CurrentVaultItem()->WeaponMaxTierReward(), DezivesVaultConfig::Get().MaxWeaponTier);
    Interactor().CurrentVaultItem()->SetCurrentFillPoints(12.7F);
    // Saved while the vault is on tier 2 with 12.7 points and before the tier is put back to 0, so
    // that a tier of 2 after loading can only have come from the saved value.
    const core::SaveValue saved = Interactor().Save({});
    DezivesVaultInteractor& vault = Interactor();
    vault.SetVaultTier(0);
    vault.Load(saved, {});
    EXPECT_EQ(vault.Tier(), 2);
    EXPECT_NEAR(vault.CurrentVaultItem()->CurrentFillPoints(), 12.7, 0.0001);
    // The year 9999 is that of the greatest date there is, which stands for no expiry: at 12.7
    // points the vault is not full and no countdown runs.
    EXPECT_EQ(vault.ExpirationTime().Year(), 9999);

    core::SaveObject noExpiry = saved.AsObject();
    // Built anew with the tier and fill alone, so the expiry is absent. 30 points are a full first
    // tier, the state in which an expiry that was read as already past would empty the vault.
    noExpiry = core::SaveObject()
                   .Set(DezivesVaultInteractor::SaveTag::CurrentVaultTier, 0)
                   .Set(DezivesVaultInteractor::SaveTag::CurrentFill, 30.0);
    vault.Load(noExpiry, {});
    vault.CheckAmountExpired();
    EXPECT_FLOAT_EQ(vault.CurrentVaultItem()->CurrentFillPoints(), 30);

    // A tier beyond a shorter configuration keeps the player on its last tier.
    vault.Load(core::SaveObject().Set(DezivesVaultInteractor::SaveTag::CurrentVaultTier, 40), {});
    // The built-in configuration has 16 tiers, numbered 0 to 15, so a saved 40 is brought down to
    // 15.
    EXPECT_EQ(vault.Tier(), 15);
}

// A document that drops the vault's key, or gives it as no record, leaves the built-in record, not what an earlier
// document said.
TEST_F(Vault, TheConfigurationIsTheBuiltInRecordWhileItsKeyIsMissing) {
    // Creating the app is enough here, as the test reads only the configuration and needs no
    // booted profile.
    CreateApp();
    using remoteconfig::RemoteConfig;
    // Two fields that differ from the built-in record, enabled against disabled and 2 prices
    // against 16, show that the document was taken.
    const auto configured = [] {
        return DezivesVaultConfig::Get().IsEnabled && DezivesVaultConfig::Get().GemCostToOpen.size() == 2;
    };
    // The first document lacks the key; the second has it, but with a number where a record
    // belongs. Both must lead to the same result.
    for (const char* without : {R"({"Other": {}})", R"({"DezivesVaultConfig": 3})"}) {
        // Applied again in each pass, so that the second document also has earlier values to
        // displace.
        ASSERT_TRUE(RemoteConfig::UpdateLocalConfig(
            R"({"DezivesVaultConfig": {"IsEnabled": true, "GemCostToOpen": [5, 9], "IsFullExpireDays": 4}})"));
        EXPECT_TRUE(configured());
        EXPECT_EQ(DezivesVaultConfig::Get().MinimumLevel, 9) << "a field the document omits keeps its default";
        ASSERT_TRUE(RemoteConfig::UpdateLocalConfig(without));
        // Addresses are compared, not fields: the configuration must be the built-in object
        // itself, and not a record that merely holds equal values.
        EXPECT_EQ(&DezivesVaultConfig::Get(), &DezivesVaultConfig::Default()) << without;
        EXPECT_FALSE(DezivesVaultConfig::Get().IsEnabled);
        // 16 prices and 1 day are the built-in values. Had the earlier document lingered, these
        // would read 2 and 4.
        EXPECT_EQ(DezivesVaultConfig::Get().GemCostToOpen.size(), 16U);
        EXPECT_EQ(DezivesVaultConfig::Get().IsFullExpireDays, 1);
    }
}

TEST_F(Vault, AReloadedRewardToDeliverIsGrantedByItsTwoStepsAndNothingWithoutOne) {
    BootUnlocked();
    DezivesVaultInteractor& vault = Interactor();
    Ref<weapons::WeaponData> prize;
    // Takes the first weapon that the player does not own, since only such a weapon can show the
    // moment it is granted.
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon && !weapon->Owned()) {
            prize = weapon;
            break;
        }
    }
    ASSERT_TRUE(prize);
    // Known balances let the sums below be exact, whatever the booted profile held.
    App::User().SetSoftCurrency(1000);
    App::User().SetHardCurrency(50);
    App::User().SetPVPCurrency(20);

    // Without a reward to deliver neither step gives anything.
    vault.ApplyCurrencyReward();
    vault.ApplyWeaponReward();
    EXPECT_EQ(App::User().SoftCurrency(), 1000);

    using RewardTag = DezivesVaultInteractor::RewardTag;
    core::SaveArray weaponIds;
    weaponIds.Add(core::SaveObject().Set(RewardTag::WeaponId, prize->UniqueId()));
    // An id that the profile does not know follows the real one, to show that it neither stops the
    // delivery nor breaks it.
    weaponIds.Add(core::SaveObject().Set(RewardTag::WeaponId, std::string("no-such-weapon")));
    // Loads a save whose only entry is the pending reward, as after a restart between an opening
    // and its delivery. The list of ids is moved in and must not be used afterwards.
    vault.Load(core::SaveObject().Set(DezivesVaultInteractor::SaveTag::RewardToDeliver,
                                      core::SaveObject()
                                          .Set(RewardTag::SoftCurrency, 300)
                                          .Set(RewardTag::HardCurrency, 7)
                                          .Set(RewardTag::PvpCurrency, 4)
                                          .Set(RewardTag::WeaponIdList, std::move(weaponIds))),
               {});
    // Adds the currencies to what the player has: 1000 + 300, 50 + 7 and 20 + 4. It has to leave
    // the list of weapons in place, because the second step still reads it.
    vault.ApplyCurrencyReward();
    EXPECT_EQ(App::User().SoftCurrency(), 1300);
    EXPECT_EQ(App::User().HardCurrency(), 57);
    EXPECT_EQ(App::User().PVPCurrency(), 24);
    EXPECT_FALSE(prize->Owned()) << "the currencies' step gives no weapon";
    vault.ApplyWeaponReward();
    EXPECT_TRUE(prize->Owned()) << "the listed weapon of the profile, the unknown id passed over";
    EXPECT_FLOAT_EQ(vault.CurrentVaultItem()->CurrentFillPoints(), 0) << "gains fill nothing";
}

TEST_F(Vault, ItUnlocksPastTheMinimumMissionOfTheFirstCityAndFillsOnlyOnceUnlocked) {
    // Missions count from 0 in their city: with seven won, the furthest is numbered 7, not past a minimum of 7.
    Boot({.primaryMissions = 7, .specOpsMissions = 1});
    // A copy of the configuration is changed and put in as the default factory's override. It
    // stays in force for later reads until it is reset at the end of the test.
    DezivesVaultConfig config = DezivesVaultConfig::Get();
    config.MinimumLevel = 7;
    DezivesVaultConfig::DefaultFactory().Override = config;
    // Pins the numbering that the case depends on. If the boot left another mission as the
    // furthest, the checks below would no longer sit on the boundary.
    ASSERT_EQ(App::User().Regions()[0].NormalLevels().Top()->Number(), 7);
    EXPECT_FALSE(Interactor().IsUnlocked());
    // Counts the deposits tried, which is stricter than looking at the fill: while the vault is
    // locked, spending must not even reach the point of an attempt.
    int attempts = 0;
    Interactor().AttemptedDeposit.Subscribe(&Interactor(), [&] { ++attempts; });
    App::User().SetHardCurrency(100);
    Spend(10);
    EXPECT_EQ(attempts, 0);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);
    EXPECT_FALSE(Interactor().CanOpen());

    // One more mission won, and the same spending fills it.
    SkipTo({.primaryMissions = 8, .specOpsMissions = 1});
    // The furthest mission is now past the minimum of 7. The override and the subscription made
    // above still hold after the skip.
    EXPECT_TRUE(Interactor().IsUnlocked());
    Spend(10);
    EXPECT_EQ(attempts, 1);
    // Only the second spending counts. The 10 gems spent while the vault was locked are not
    // credited later, or this would read 20.
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 10);
    Interactor().AttemptedDeposit.UnsubscribeAll(&Interactor());
    DezivesVaultConfig::DefaultFactory().Override.reset();
}

TEST_F(Vault, TheLastTierStaysAfterItsOpeningAndGivingUpEmptiesTheVaultOnItsTier) {
    BootUnlocked();
    // An answer whose amounts are below nothing takes nothing away: an opening only gives.
    Interactor().SetVaultTier(15);
    // Fills the last tier in one deposit, as the next line makes sure.
    Interactor().DepositVault(10666);
    ASSERT_TRUE(Interactor().IsFull());
    App::User().SetSoftCurrency(500);
    App::User().SetHardCurrency(50);
    App::User().SetPVPCurrency(70);
    // The answer is put straight into the cache with no request sent, which allows amounts that a
    // normal opening would not bring. It is marked as a success and lists no weapons.
    Interactor().CacheVaultRewardsFromServer(true, {}, {.gold = -100, .gems = -5, .tokens = 30});
    Interactor().BreakVaultUsingRewardsCachedFromServer();
    // The negative coins and gems leave their balances alone, while the 30 tokens in the same
    // answer are still added: 70 + 30 = 100.
    EXPECT_EQ(App::User().SoftCurrency(), 500);
    EXPECT_EQ(App::User().HardCurrency(), 50);
    EXPECT_EQ(App::User().PVPCurrency(), 100);
    // An opening otherwise moves on to the next tier, as from 0 to 1; at 15 there is no next one,
    // so the tier stays and only the points go.
    EXPECT_EQ(Interactor().Tier(), 15);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);

    // Giving up a filled vault keeps its tier and asks again, once, before a full vault's popup closes.
    Interactor().SetVaultTier(3);
    Interactor().DepositVault(60);
    // Lowered first so that the reset can be seen raising it again.
    Interactor().SetShouldShowSecondPopup(false);
    Interactor().ResetVault();
    EXPECT_EQ(Interactor().Tier(), 3);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);
    // The greatest date means that no countdown is running, as for a vault that has not been
    // filled.
    EXPECT_EQ(Interactor().ExpirationTime(), DateTime::MaxValue());
    EXPECT_TRUE(Interactor().ShouldShowSecondPopup());
}

TEST_F(Vault, AFullVaultWhoseTimeIsUpIsOfferedOnceMoreAndThenEmptiesOnItsTier) {
    BootUnlocked();
    DezivesVaultConfig config = DezivesVaultConfig::Get();
    // With no days between filling and expiry, the last chance arrives at once and the test need
    // not move the clock.
    config.IsFullExpireDays = 0;
    DezivesVaultConfig::DefaultFactory().Override = config;
    // The menus are up before the deposit, because the popup is expected to open there by itself.
    GotoHub();
    Interactor().SetVaultTier(2);
    Interactor().DepositVault(60);
    ASSERT_TRUE(Interactor().IsFull());
    EXPECT_TRUE(Interactor().IsLastChance()) << "a full period of no days is up at once";

    // The popup opens by itself in its last-chance state: give the prizes up, or open the vault.
    Game().Wait("DezivesVaultPopup/Frame/Buttons/LosePrizes", 10);
    Game().Seconds(0.5);
    EXPECT_EQ(DezivesVaultPopup::Of(*FindObjectOfType<ui::PopupFactory>())->CurrentState(),
              DezivesVaultPopup::State::LastChance);
    // A part may exist and still be hidden, so being found is not enough: it must also be active
    // in the hierarchy. A part that is not found counts as not shown.
    const auto shows = [this](const std::string& button) {
        const Ref<SceneObject> shown = Game().Find("DezivesVaultPopup/Frame/Buttons/" + button);
        return shown && shown->ActiveInHierarchy();
    };
    EXPECT_TRUE(shows("Open"));
    EXPECT_FALSE(shows("Later"));
    Game().ExpectText("Its time is up. Open it now, or its prizes are lost.");
    // The picture goes to the test's temporary directory; no check here depends on it.
    Game().Screenshot(testing::TempDir() + "vault_popup_last_chance.png");
    // The card says so in capitals in place of its time left.
    Game().ExpectText("LAST CHANCE");
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 60) << "still full until the next check";

    // Giving the prizes up empties it on its tier; so does the check of each menus and level load.
    Game().Tap("DezivesVaultPopup/Frame/Buttons/LosePrizes");
    Game().Seconds(1);
    EXPECT_EQ(Interactor().Tier(), 2);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);
    EXPECT_EQ(analytics::LoggedEvents("DezivesVaultPopupLosePrizesPressed").size(), 1U);
    // Filled again with the override still in force, so the vault is at its last chance at once
    // and the check can be called without the popup.
    Interactor().DepositVault(60);
    ASSERT_TRUE(Interactor().IsLastChance());
    Interactor().CheckAmountExpired();
    EXPECT_EQ(Interactor().Tier(), 2);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);
    // Once emptied, the vault has no last chance left, so the same check has nothing more to take.
    EXPECT_FALSE(Interactor().IsLastChance());
    DezivesVaultConfig::DefaultFactory().Override.reset();
}

TEST_F(Vault, TheFirstCloseOfAFullVaultOffersItOnceMoreAndTheNextClosesThePopup) {
    BootUnlocked();
    GotoHub();
    // This flag decides whether closing a full vault's popup asks again, so it is set here instead
    // of relying on the booted state.
    Interactor().SetShouldShowSecondPopup(true);
    Interactor().DepositVault(30);
    Game().Wait("DezivesVaultPopup/Frame/Buttons/Later", 10);
    Game().Seconds(0.5);
    // The reference is kept so that the popup's state can still be asked once it is hidden.
    const Ref<DezivesVaultPopup> popup = DezivesVaultPopup::Of(*FindObjectOfType<ui::PopupFactory>());
    const auto shows = [this](const std::string& part) {
        const Ref<SceneObject> shown = Game().Find("DezivesVaultPopup/Frame/" + part);
        return shown && shown->ActiveInHierarchy();
    };
    EXPECT_EQ(popup->CurrentState(), DezivesVaultPopup::State::Full);
    EXPECT_TRUE(shows("Body/Top/Expires/Time"));
    // A state belongs to a set of states when it is one of them.
    using State = DezivesVaultPopup::State;
    // States combine as bits into a set, and the question is whether the current one is in it:
    // Full is in Full | LastChance, but not in Empty | Half | FullShowAgain.
    EXPECT_TRUE(popup->CurrentStateIsOfType(State::Full | State::LastChance));
    EXPECT_FALSE(popup->CurrentStateIsOfType(State::Empty | State::Half | State::FullShowAgain));

    // Closed the first time, it asks again: open now or no thanks, the gems alone and the time left at the top.
    Game().Tap("DezivesVaultPopup/Frame/Header/Close");
    Game().Seconds(0.5);
    EXPECT_EQ(popup->CurrentState(), DezivesVaultPopup::State::FullShowAgain);
    // The first close used the flag up, and this is what lets the second one through.
    EXPECT_FALSE(Interactor().ShouldShowSecondPopup());
    for (const char* part :
         {"Buttons/OpenNow", "Buttons/NoThanks", "Body/Rewards/GemsLong", "Header/AvailableFor/Time"})
        EXPECT_TRUE(shows(part)) << part;
    for (const char* part : {"Buttons/Later", "Buttons/Open", "Body/Top/Expires/Time"})
        EXPECT_FALSE(shows(part)) << part;
    Game().Screenshot(testing::TempDir() + "vault_popup_again.png");
    // The first close only changed the state, so it must not be reported as the popup closing.
    EXPECT_TRUE(analytics::LoggedEvents("DezivesVaultPopupClosed").empty());

    // Closed again, it goes, and says so.
    Game().Tap("DezivesVaultPopup/Frame/Header/Close");
    // Closing takes some time, so the frames run until the popup is inactive, for at most five
    // seconds.
    ASSERT_TRUE(Game().RunUntil([&] { return !popup->GetSceneObject().ActiveInHierarchy(); }, 5));
    EXPECT_EQ(analytics::LoggedEvents("DezivesVaultPopupClosed").size(), 1U);
}

// The popup follows the vault while it is hidden as well, so that it holds the vault's state whenever it is read.
TEST_F(Vault, AHiddenPopupFollowsTheVaultsFill) {
    BootUnlocked();
    GotoHub();
    OpenPopup();
    const Ref<DezivesVaultPopup> popup = DezivesVaultPopup::Of(*FindObjectOfType<ui::PopupFactory>());
    EXPECT_EQ(popup->CurrentState(), DezivesVaultPopup::State::Empty);
    popup->Dismiss(false);
    ASSERT_TRUE(Game().RunUntil([&] { return !popup->GetSceneObject().ActiveInHierarchy(); }, 5));

    // 20 of 30 points is above the opening share of a half and below full.
    Interactor().DepositVault(20);
    // Read with no frame run since the deposit: the state must change with the deposit itself, not
    // at the next showing or update.
    EXPECT_EQ(popup->CurrentState(), DezivesVaultPopup::State::Half);
}

TEST_F(Vault, TheMiniCardsBackgroundFollowsWhetherTheVaultOpensOrIsFullNotItsRoundedShare) {
    BootUnlocked();
    GotoHub();
    const auto shows = [this](const std::string& part) {
        const Ref<SceneObject> shown = Game().Find("DezivesVaultMiniCard/Card/" + part);
        return shown && shown->ActiveInHierarchy();
    };
    DezivesVaultMiniCard& card = *FindObjectOfType<DezivesVaultMiniCard>();
    // 29.97 of 30 is 99.9 percent, printed as 99. The points are set on the item directly, past
    // the vault's deposit, so the card is told to refresh by hand.
    Interactor().CurrentVaultItem()->SetCurrentFillPoints(29.97F);
    card.UpdateUi();
    Game().ExpectText("99%");
    EXPECT_TRUE(shows("Half"));
    EXPECT_FALSE(shows("Full"));
    // The time left belongs to a full vault only, since its countdown starts when it fills.
    EXPECT_FALSE(shows("Labels/TimeLeft"));

    // 14 of 30 is about 47 percent, just short of the half needed to open.
    Interactor().CurrentVaultItem()->SetCurrentFillPoints(14);
    card.UpdateUi();
    EXPECT_TRUE(shows("Empty")) << "below the opening share";
    EXPECT_FALSE(shows("Half"));

    Interactor().CurrentVaultItem()->SetCurrentFillPoints(30);
    card.UpdateUi();
    EXPECT_TRUE(shows("Full"));
    // A full card drops its progress and shows the countdown's labels in its place.
    EXPECT_FALSE(shows("Progress"));
    EXPECT_TRUE(shows("Labels/TimeLeft"));
    EXPECT_TRUE(shows("Labels/Expires"));
}

TEST_F(Vault, AMiniCardSlidInEvenUnderAPopupLeavesAfterThreeSecondsOnlyWhenItHidesByItself) {
    BootUnlocked();
    GotoHub();
    const Ref<MiniCardHider> hider = FindObjectOfType<MiniCardHider>();
    ASSERT_TRUE(hider);
    OpenPopup();
    // True puts the card in the mode where it hides by itself, so it starts out of view; false,
    // used at the end, keeps it on the screen.
    hider->OnScreenChanged(true);
    EXPECT_FALSE(hider->IsShowing());
    int arrivals = 0;
    // The callback runs when the slide in is finished. Counting its calls shows that neither the
    // wait nor the slide out runs it again.
    hider->Show([&arrivals] { ++arrivals; });
    EXPECT_TRUE(hider->IsShowing()) << "a popup up does not hold the card back";
    Game().Seconds(2.5);
    EXPECT_EQ(arrivals, 1) << "once, when the slide has reached its end";
    EXPECT_TRUE(hider->IsShowing());
    // This makes 3.5 seconds since the card was shown, past its three. At 2.5 seconds it was still
    // there, so the two checks enclose the moment it leaves.
    Game().Seconds(1);
    EXPECT_FALSE(hider->IsShowing());
    EXPECT_EQ(arrivals, 1);

    hider->OnScreenChanged(false);
    // Longer than the three seconds after which a card that hides by itself would have gone.
    Game().Seconds(4);
    EXPECT_TRUE(hider->IsShowing()) << "kept on the screen, it stays";
}

TEST_F(Vault, SpendingFillsItAndOpeningItOnTheServerGrantsWhatTheServerChose) {
    BootUnlocked();
    GotoHub();
    App::User().SetHardCurrency(App::User().HardCurrency() + 500);
    Game().Seconds(1);
    // The server takes the price from its own balance, so both sides must start from the same
    // number for the totals after the opening to agree.
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.info.gems = App::User().HardCurrency(); });

    // Ten gems spent are ten points: a third of the first tier. Gaining gems fills nothing.
    Spend(10);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 10);
    EXPECT_TRUE(Game().RunUntil([] { return SparksFly(); }, 5)) << "the points received burst out of the card's icon";
    EXPECT_EQ(RiflesFlying(), 0) << "a third of a tier of one weapon earns no weapon yet";
    App::User().SetHardCurrency(App::User().HardCurrency() + 50);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 10);
    Game().Wait("DezivesVaultMiniCard/Card");
    Game().Seconds(1);
    Game().ExpectText("33%");
    Game().Screenshot(testing::TempDir() + "vault_mini_card.png");
    // 10 points are short of the 15 that make half of this tier.
    EXPECT_FALSE(Interactor().CanOpen());
    // The card opens the vault's popup, which has nothing to sell yet.
    Game().Tap("DezivesVaultMiniCard/Card");
    Game().Wait("DezivesVaultPopup/Frame/Buttons/Ok");
    const auto clicked = analytics::LoggedEvents("DezivesVaultMiniCardClicked");
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked.back()["parameters"]["Location"].AsString(), "Hub") << "named after the menus' current screen";
    Game().Tap("DezivesVaultPopup/Frame/Buttons/Ok");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("DezivesVaultPopup"));

    // Full at 30 points, with a day before its last chance; the sparks fly out again.
    ASSERT_TRUE(Game().RunUntil([] { return !SparksFly(); }, 5));
    // 10 + 25 would be 35; the fill stops at 30 and the tier counts as full.
    Spend(25);
    EXPECT_TRUE(Game().RunUntil([] { return SparksFly(); }, 5));
    EXPECT_EQ(RiflesFlying(), 1) << "filling the tier earns its one weapon";
    EXPECT_TRUE(Interactor().IsFull());
    EXPECT_FALSE(Interactor().IsLastChance());
    // The tolerance of 0.01 hours, 36 seconds, allows for the time that passes between filling the
    // vault and this line.
    EXPECT_NEAR((Interactor().ExpirationTime() - core::TrustedClock::UtcNow()).TotalHours(), 24, 0.01);
    Game().Seconds(2);
    Game().Wait("DezivesVaultPopup/Frame/Buttons/Open");
    Game().ExpectText("The vault is full");
    Game().ExpectText("150");  // its 15 gems, shown ten times as large
    Game().Screenshot(testing::TempDir() + "vault_popup_full.png");

    App::User().SetHardCurrency(App::User().HardCurrency() + 100);
    // Copied once more, since the client's balance has changed through spending and gains since
    // the last time.
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.info.gems = App::User().HardCurrency(); });
    // Starting values are taken after the top-up and before the tap, so that the differences below
    // come from the opening alone.
    const int gems = App::User().HardCurrency();
    const std::int64_t gold = App::User().SoftCurrency();
    const int tokens = App::User().PVPCurrency();
    const int weapons = ServerWeapons();
    Game().Tap("DezivesVaultPopup/Frame/Buttons/Open");
    Game().Seconds(1);
    Game().Tap("ConfirmHard");
    Game().Seconds(2);
    // The cached answer is checked for existence before its success flag is read, and a failure
    // stops the test before the lines that dereference it.
    ASSERT_TRUE(Interactor().CachedRewards() && Interactor().CachedRewards()->success);
    // Copied, so that the checks below do not depend on what the vault later does with its cache.
    const DezivesVaultInteractor::CachedRewardsFromServer answer = *Interactor().CachedRewards();
    EXPECT_EQ(answer.currencyReward.gems, 23);
    EXPECT_EQ(answer.weaponIds.size(), 1U);
    // What the opening gave is kept for the rewards' screen, its weapon resolved to the profile's.
    ASSERT_TRUE(Interactor().RewardToDeliver());
    const std::vector<Ref<weapons::WeaponData>> kept = Interactor().RewardToDeliver()->WeaponDataList();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front()->UniqueId(), answer.weaponIds.front());
    // The price of 15 leaves and the reward of 23 comes in, a net gain of 8. The server must reach
    // the same sum.
    EXPECT_EQ(App::User().HardCurrency(), gems - 15 + 23);
    EXPECT_EQ(ServerGems(), gems - 15 + 23);
    EXPECT_EQ(ServerWeapons(), weapons + 1);
    // The coins and tokens that the server chose reach the player once, on both sides.
    EXPECT_GT(answer.currencyReward.gold, 0);
    EXPECT_GT(answer.currencyReward.tokens, 0);
    EXPECT_EQ(App::User().SoftCurrency(), gold + answer.currencyReward.gold);
    EXPECT_EQ(App::User().PVPCurrency(), tokens + answer.currencyReward.tokens);
    EXPECT_EQ(ServerTokens(), App::User().PVPCurrency());
    for (const std::string& id : answer.weaponIds) {
        const auto weapon =
            std::ranges::find_if(App::User().AllWeapons(), [&](const auto& w) { return w->UniqueId() == id; });
        // Stops the test if the id is not in the profile, before the iterator is dereferenced.
        ASSERT_NE(weapon, App::User().AllWeapons().end());
        EXPECT_TRUE((*weapon)->Owned());
        // Of the tiers that the popup promised.
        EXPECT_GE((*weapon)->MaxTier(), Interactor().MinimumWeaponTierReward()) << id;
        EXPECT_LE((*weapon)->MaxTier(), Interactor().MaximumWeaponTierReward()) << id;
    }
    // Reported with what it gave, each weapon under its own key.
    const std::vector<JsonValue> pressed = analytics::LoggedEvents("DezivesVaultOpenPressed");
    ASSERT_EQ(pressed.size(), 1U);
    EXPECT_EQ(pressed[0]["parameters"]["IsLastChance"].AsString(), "False");
    EXPECT_EQ(pressed[0]["parameters"]["ActionSource"].AsString(), "DezivesVaultPopup");
    const std::vector<JsonValue> opened = analytics::LoggedEvents("DezivesVaultOpened");
    ASSERT_EQ(opened.size(), 1U);
    const JsonValue& reported = opened[0]["parameters"];
    // The values are compared as text. A fill of 30 on tier 0 is the vault as it was when opened,
    // although by now it is empty and on tier 1.
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{{"CurrentFill", "30"},
                                                                                     {"MaxFill", "30"},
                                                                                     {"Tier", "0"},
                                                                                     {"IsLastChance", "False"},
                                                                                     {"HardReward", "23"}}) {
        EXPECT_EQ(reported[key].AsString(), value) << key;
    }
    const auto given = std::ranges::find_if(App::User().AllWeapons(),
                                            [&](const auto& w) { return w->UniqueId() == answer.weaponIds.front(); });
    EXPECT_EQ(reported["Weapon0"].AsString(), (*given)->Name() + " (WeaponData)");
    // One weapon was given, so the numbered keys end at Weapon0.
    EXPECT_FALSE(reported.Contains("Weapon1"));
    // Only the presence of these keys is checked here; the amounts were compared with the balances
    // above.
    EXPECT_TRUE(reported.Contains("SoftReward") && reported.Contains("PvpTokenReward"));
    // The opening's gems went to the server, not into the next vault, which starts empty on the next tier.
    EXPECT_EQ(Interactor().Tier(), 1);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 0);
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(6.5);
    Game().Screenshot(testing::TempDir() + "vault_opened.png");
}

TEST_F(Vault, AnOpeningGivesNoWeaponOfATierBeyondTheCampaignsLastCity) {
    BootUnlocked();
    GotoHub();
    // The player owns every weapon of the tiers that the popup names; the vault has none left to give.
    const int lowest = Interactor().MinimumWeaponTierReward();
    const int highest = Interactor().MaximumWeaponTierReward();
    ASSERT_LT(highest, 3) << "the campaign has grown: pick a later city";
    std::vector<std::string> promised;
    bool anyBeyond = false;
    // Sorts the weapons by the promised range and notes whether a higher one exists. Without a
    // weapon beyond the range, an empty answer would prove nothing.
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->MaxTier() >= lowest && weapon->MaxTier() <= highest) promised.push_back(weapon->UniqueId());
        anyBeyond = anyBeyond || weapon->MaxTier() > highest;
    }
    ASSERT_TRUE(anyBeyond);
    App::User().SetHardCurrency(App::User().HardCurrency() + 500);
    // The weapons are granted on the server alone, as it is the server that picks the reward and
    // has to find nothing left in the range.
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        player.info.gems = App::User().HardCurrency();
        for (const std::string& id : promised) player.GrantWeapon(id);
    });
    Spend(30);
    ASSERT_TRUE(Interactor().CanOpen());
    // Counted after the grants, so that they do not pass for weapons from the opening.
    const int weapons = ServerWeapons();
    bool answered = false;
    // Sends the request and keeps the answer without applying it, so neither the popup nor the
    // profile takes part. The callback writes to a local, so the test waits for it before going
    // on.
    Interactor().SendBreakVaultRequestAndCacheResults([&](bool) { answered = true; });
    Game().RunUntil([&] { return answered; });
    ASSERT_TRUE(Interactor().CachedRewards() && Interactor().CachedRewards()->success);
    // The opening still succeeds, only with an empty list: the server does not reach for a higher
    // tier to fill the gap.
    EXPECT_EQ(Interactor().CachedRewards()->weaponIds, std::vector<std::string>{});
    EXPECT_EQ(ServerWeapons(), weapons);
}

TEST_F(Vault, ATierAuthoredAsAStorePackListsItsCurrenciesAfterItsOwnItemsAndOpensOnlyAnOpenableVault) {
    BootUnlocked();
    // Made by hand with no items of its own, so the currencies make up the whole list.
    DezivesVaultStoreData tier;
    DezivesVaultRewardData reward;
    reward.SetHardCurrency(23);
    reward.SetSoftCurrency(1000);
    reward.SetPvpCurrency(200);
    tier.SetRewardData(reward);
    const std::vector<store::PackItem> items = tier.Items();
    ASSERT_EQ(items.size(), 3U);
    // The order is fixed as gems, coins, tokens, and the checks go by position.
    EXPECT_EQ(items[0].Item().Get(), &App::User().HardCurrencyData());
    EXPECT_EQ(items[0].RawAmount(), 23);
    EXPECT_EQ(items[1].Item().Get(), &App::User().SoftCurrencyData());
    // Compared with what the reward returns, not with the 1000 that was set: the pack has to list
    // the reward's own amount.
    EXPECT_EQ(items[1].RawAmount(), reward.SoftCurrency());
    EXPECT_EQ(items[2].Item().Get(), &App::User().PVPCurrencyData());
    EXPECT_EQ(items[2].RawAmount(), 200);
    // The vault is still empty here, so both sides are expected to refuse.
    EXPECT_EQ(tier.CanBuyApply(1), Interactor().CanOpen());
    // A gain of 100 gems, to have enough for the spending that follows. It adds no points, while
    // the 60 spent next are more than the 30 needed.
    Spend(-100);
    Spend(60);
    EXPECT_TRUE(Interactor().CanOpen());
    EXPECT_TRUE(tier.CanBuyApply(1));
}

TEST_F(Vault, TheStoreShowsTheVaultAndItsCardOpensIt) {
    BootUnlocked();
    GotoHub();
    App::User().SetHardCurrency(App::User().HardCurrency() + 100);
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.info.gems = App::User().HardCurrency(); });
    // Points are deposited directly, so the vault fills without lowering the gems just copied to
    // the server.
    Interactor().DepositVault(30);
    ASSERT_TRUE(Interactor().IsFull());
    Game().Seconds(1);
    // A full vault may have opened its popup over the hub. The first close can turn into the
    // second offer, so closing is tried twice, each time only if the popup is there.
    if (Game().Find("DezivesVaultPopup")) Game().Tap("DezivesVaultPopup/Frame/Header/Close");
    Game().Seconds(1);
    if (Game().Find("DezivesVaultPopup")) Game().Tap("DezivesVaultPopup/Frame/Header/Close");
    Game().Seconds(1);

    store::PresentPackStore(*FindObjectOfType<ui::ScreenViewPresenter>(), store::Category::FixedOffers);
    Game().Seconds(1.5);
    Game().Wait("Card DezivesVault");
    // Tiers count from 0 inside the vault and from 1 on the card.
    Game().ExpectText("Level 1");
    Game().ExpectText("100%");
    // A full vault counts its time down, in a timer made in the place its card keeps for it, without the clock of
    // the other cards' countdowns.
    Game().ExpectText("23h 59m");
    const Ref<SceneObject> timed = Game().Find("Card DezivesVault/Timed");
    ASSERT_TRUE(timed && timed->ActiveInHierarchy());
    // Exactly one timer must sit in the place, so that refreshing the card does not pile up
    // another.
    ASSERT_EQ(timed->GetTransform().ChildCount(), 1);
    const Ref<Transform> clock = timed->GetTransform().GetChild(0).Find("Icon");
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->GetSceneObject().ActiveInHierarchy());
    Game().Screenshot(testing::TempDir() + "vault_store_card.png");
    const int gems = App::User().HardCurrency();
    // Tapping the card leads straight to confirming the gems, without the vault's popup in
    // between.
    Game().Tap("Card DezivesVault");
    Game().Seconds(1);
    Game().Tap("ConfirmHard");
    Game().Seconds(2);
    EXPECT_EQ(Interactor().Tier(), 1);
    EXPECT_EQ(App::User().HardCurrency(), gems - 15 + 23);
    EXPECT_EQ(ServerGems(), gems - 15 + 23);
    Game().Seconds(7);
    Game().Screenshot(testing::TempDir() + "vault_store_opened.png");
}

TEST_F(Vault, AFailedOpeningTakesNoGemsAndKeepsTheVault) {
    BootUnlocked();
    GotoHub();
    App::User().SetHardCurrency(App::User().HardCurrency() + 100);
    Interactor().DepositVault(20);
    const int gems = App::User().HardCurrency();
    // Set up before the tap, so that the opening's request meets it. It refuses one call only; a
    // further request would be answered as usual.
    Game().Server().Script("metagame.dezivesVaultHandler.breakDezivesVault",
                           backend::Reply::Refuse("KVX-500").Times(1));
    OpenPopup();
    // 20 of 30 is 66.7 percent, shown rounded down.
    Game().ExpectText("66%");
    Game().Screenshot(testing::TempDir() + "vault_popup_half.png");
    Game().Tap("DezivesVaultPopup/Frame/Buttons/Open");
    Game().Seconds(1);
    // A vault that is not full asks first.
    Game().Tap("Confirm");
    Game().Seconds(2);
    // The price must not be lost when the server refuses: the balance is the one read before the
    // attempt.
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_EQ(Interactor().Tier(), 0);
    EXPECT_FLOAT_EQ(Interactor().CurrentVaultItem()->CurrentFillPoints(), 20);
    // A refusal is cached too, as an answer without success. That is different from having no
    // answer, and the applying step has to look at the flag.
    ASSERT_TRUE(Interactor().CachedRewards());
    EXPECT_FALSE(Interactor().CachedRewards()->success);
    // A purchase applied with that answer does nothing.
    Interactor().BreakVaultUsingRewardsCachedFromServer();
    EXPECT_EQ(Interactor().Tier(), 0);
}

/// A wrapper given to the vault's analytics receives its events in place of the game's, with their parameters in
/// the order the reports read them.
TEST(VaultAnalytics, ASetWrapperReceivesTheEvents) {
    // Turns each event into one line of text, so that its name, its parameters and their order are
    // compared together. The other calls of the interface are accepted and dropped.
    class Recording final : public analytics::IAnalytics {
    public:
        void LogEvent(std::string_view eventId, const analytics::Parameters& parameters, bool oneTime) override {
            std::string line(eventId);
            // A value without text becomes a dash, which keeps it apart from an empty text, where
            // nothing follows the equals sign.
            for (const auto& [key, value] : parameters) line += " " + key + "=" + value.Text().value_or("-");
            // One-time events get a closing mark. The expected lines have none, so both events
            // must be sent as repeatable.
            lines.push_back(line + (oneTime ? " once" : ""));
        }
        void LogEvent(const analytics::CatalogMessage&, bool) override {}
        void SetUserProperties(const analytics::Parameters&) override {}
        void SetUserProperty(std::string_view, const analytics::Value&) override {}
        std::vector<std::string> lines;
    } recording;

    // Declared after the recorder, so it is destroyed first and does not outlive what it writes
    // to.
    DezivesVaultAnalytics sender(recording);
    sender.OpenPressed(40, 100, 2, true, "Store");
    // The list holds one null weapon. It still takes its numbered key, with empty text: the line
    // ends in "Weapon0=".
    sender.OnOpenedVault(100, 100, 2, false, {nullptr}, 1500, 20, 3);
    // The order is part of the check and differs between the two events: the first gives
    // IsLastChance before Tier, the second Tier before IsLastChance.
    EXPECT_EQ(recording.lines,
              (std::vector<std::string>{"DezivesVaultOpenPressed CurrentFill=40 MaxFill=100 IsLastChance=True Tier=2 "
                                        "ActionSource=Store",
                                        "DezivesVaultOpened CurrentFill=100 MaxFill=100 Tier=2 IsLastChance=False "
                                        "SoftReward=1500 HardReward=20 PvpTokenReward=3 Weapon0="}));
}

}  // namespace
}  // namespace karvex::offers
