#include "game/offers/popups/level_weapon_offer_popups.h"

#include <algorithm>

#include "base/culture.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweeners.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/menus/menus_screen.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

/// The one-time weapon offers of the tournament's and the PvP levels' end screens, shown over the menus.
class LevelWeaponOffers : public GameTest {
protected:
    void SetUp() override { Boot(Veteran); }

    static weapons::WeaponData& Weapon(const std::string& name) {
        return *Resources::Load<weapons::WeaponData>("weapons/" + name);
    }

    template <class Popup>
    Ref<Popup> Open(weapons::WeaponData& weapon) {
        const Ref<Popup> popup = FindObjectOfType<ui::PopupFactory>()->Get<Popup>();
        popup->SetInfo(weapon);
        popup->Show();
        Game().Seconds(1.5);  // past the time it cannot be left
        return popup;
    }
};

TEST_F(LevelWeaponOffers, GivingUpTheTournamentOfferTakesItsDiscountOffTheWeapon) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    weapon.SetDiscount(0.4F, "ZivazAruOneTimeOffer");
    ASSERT_FLOAT_EQ(weapon.Discount(), 0.4F);
    Open<ZivazAruOfferPopup>(weapon);
    Game().ExpectText("40% off");
    Game().Screenshot(testing::TempDir() + "zivaz_aru_offer.png");

    // Staying keeps the offer and its price.
    Game().Tap("ZivazAruOfferPopup/Close");
    Game().Wait("ButtonDialogPopup/Buttons/Ok");
    Game().Tap("ButtonDialogPopup/Buttons/Ok");
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(weapon.Discount(), 0.4F);
    ASSERT_TRUE(Game().Find("ZivazAruOfferPopup/Close"));

    Game().Tap("ZivazAruOfferPopup/Close");
    Game().Wait("ButtonDialogPopup/Buttons/Cancel");
    Game().Tap("ButtonDialogPopup/Buttons/Cancel");
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(weapon.Discount(), 0);
    EXPECT_FALSE(Game().Find("ZivazAruOfferPopup/Close"));
}

// The back key is ignored while the offer cannot be left yet, and afterwards asks before the offer is given up,
// rather than closing it outright.
TEST_F(LevelWeaponOffers, TheBackKeyAsksBeforeTheTournamentOfferIsLeft) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    weapon.SetDiscount(0.4F, "ZivazAruOneTimeOffer");
    const Ref<ZivazAruOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<ZivazAruOfferPopup>();
    popup->SetInfo(weapon);
    popup->Show();
    Game().Seconds(0.3);
    Game().PressKey(Key::Escape);
    Game().Seconds(0.3);
    EXPECT_TRUE(popup->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Game().Find("ButtonDialogPopup/Buttons/Cancel"));

    Game().Seconds(1.5);
    Game().PressKey(Key::Escape);
    Game().Wait("ButtonDialogPopup/Buttons/Cancel");
    EXPECT_TRUE(popup->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(weapon.Discount(), 0.4F);
    Game().Tap("ButtonDialogPopup/Buttons/Cancel");
    Game().Seconds(1);
    EXPECT_FALSE(popup->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(weapon.Discount(), 0);
}

TEST_F(LevelWeaponOffers, TheTournamentOfferNamesTheHardestDifficultyTheWeaponsDamageMeets) {
    const std::vector<Ref<challenges::TournamentRepetitionLevelData>> levels = App::TournamentManager().Levels();
    ASSERT_FALSE(levels.empty());
    // The strongest weapon of the catalogue, by its own damage, meets the last level's requirement.
    std::vector<Ref<weapons::WeaponData>> weapons = App::User().AllWeapons();
    std::ranges::sort(weapons, {}, [](const Ref<weapons::WeaponData>& w) { return w->BaseParams().Damage(); });
    weapons::WeaponData& strongest = *weapons.back();
    const Ref<ZivazAruOfferPopup> strong = Open<ZivazAruOfferPopup>(strongest);
    const auto& last = levels.back();
    const auto* difficulty = last->GetDifficulty(last->CurrentMissionInfo());
    ASSERT_TRUE(difficulty);
    ASSERT_GE(strongest.BaseParams().Damage(), last->WeaponRequirements().Damage());
    EXPECT_EQ(strong->GetWeaponTierString(), localization::Localization::Get(difficulty->DifficultyNameKey()));
    EXPECT_EQ(strong->GetMaxSkullForWeapon(), localization::Number(difficulty->TargetScore()));
    Game().ExpectText(strong->GetWeaponTierString());
}

TEST_F(LevelWeaponOffers, ThePvpOfferStatesItsRewardMultiplierAndClosesOnceTheWeaponIsOwned) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    weapon.SetDiscount(0.25F, "PvpOneTimeOffer");
    const Ref<PvpWeaponOffer> popup = Open<PvpWeaponOffer>(weapon);
    // A tenth more for each tier above the first.
    ASSERT_LT(weapon.MaxTier(), 10);
    const std::string expected = "1." + std::to_string(weapon.MaxTier() - 1);
    EXPECT_EQ(popup->GetMultiplierForWeapon(), expected);
    Game().ExpectText("This rifle multiplies your PvP rewards by " + expected + ".");
    // The multiplier is written as the player's language writes a number with one decimal, whatever region the device
    // is set to: a French game on an English device writes a comma, an English game on a French device a point.
    {
        const Culture& device = Culture::Current();
        const std::string tenths = std::to_string(weapon.MaxTier() - 1);
        const struct {
            std::string_view language;
            const char* deviceCulture;
            std::string multiplier;
            std::string line;
        } table[] = {
            {localization::Localization::French, "en-US", "1," + tenths,
             "Ce fusil multiplie vos récompenses JcJ par 1," + tenths + "."},
            {localization::Localization::English, "fr-FR", "1." + tenths,
             "This rifle multiplies your PvP rewards by 1." + tenths + "."},
        };
        for (const auto& row : table) {
            SCOPED_TRACE(row.language);
            Culture::SetCurrent(Culture::Get(row.deviceCulture));
            localization::Localization::SetLanguage(row.language);
            Game().Frames(2);
            popup->Dismiss(true);
            Game().Frames(1);
            EXPECT_EQ(Open<PvpWeaponOffer>(weapon), popup);
            EXPECT_EQ(popup->GetMultiplierForWeapon(), row.multiplier);
            Game().ExpectText(row.line);
            if (row.language == localization::Localization::French) {
                Game().Screenshot(testing::TempDir() + "pvp_weapon_offer_multiplier_fr.png");
            }
        }
        Culture::SetCurrent(device);
    }
    // The download status follows the offered weapon, and hides once its content is in.
    const Ref<weapons::WeaponDownloadStatus> status =
        Game().Find("PvpWeaponOffer/Showcase/Download")->GetComponent<weapons::WeaponDownloadStatus>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->SelectedWeapon(), &weapon);
    ASSERT_TRUE(Game().RunUntil([&] { return weapon.IsCached(); }, 30));
    Game().Frames(1);
    EXPECT_FALSE(status->GetTransform().Find("Status")->GetSceneObject().ActiveSelf());
    Game().Screenshot(testing::TempDir() + "pvp_weapon_offer.png");

    weapon.SetAmount(1);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("PvpWeaponOffer/Close"));
    EXPECT_FLOAT_EQ(weapon.Discount(), 0.25F);  // a purchase keeps the price it was made at
}

// Both offers name the weapon's tier in the player's language, as the single-player offer does: a French player reads
// no English word on the line.
TEST_F(LevelWeaponOffers, TheTournamentAndPvpOffersNameTheTierInThePlayersLanguage) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    ASSERT_EQ(weapon.Tier(), "1");
    const struct {
        std::string_view language;
        const char* line;
    } table[] = {{localization::Localization::English, "Tier 1 Goshawk Scoped rifle"},
                 {localization::Localization::French, "Rang 1 Goshawk Fusil à lunette"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.language);
        localization::Localization::SetLanguage(row.language);
        Game().Frames(2);
        const Ref<ZivazAruOfferPopup> tournament = Open<ZivazAruOfferPopup>(weapon);
        Game().ExpectText(row.line);
        tournament->Dismiss(true);
        Game().Frames(1);
        const Ref<PvpWeaponOffer> pvp = Open<PvpWeaponOffer>(weapon);
        Game().ExpectText(row.line);
        if (row.language == localization::Localization::French) {
            Game().Screenshot(testing::TempDir() + "pvp_weapon_offer_fr.png");
        }
        pvp->Dismiss(true);
        Game().Frames(1);
    }
}

// The PvP offer plays the tweeners on show when it first opens; one switched off then stays still.
TEST_F(LevelWeaponOffers, ThePvpOfferPlaysOnlyTheTweenersOnShowAtItsFirstOpening) {
    const Ref<PvpWeaponOffer> popup = FindObjectOfType<ui::PopupFactory>()->Get<PvpWeaponOffer>();
    ASSERT_TRUE(popup);
    TweenScale& shown = SceneObject::Create("Shown", popup->GetTransform()).AddComponent<TweenScale>();
    SceneObject& off = SceneObject::Create("Off", popup->GetTransform());
    TweenScale& hidden = off.AddComponent<TweenScale>();
    off.SetActive(false);
    shown.SetEnabled(false);
    hidden.SetEnabled(false);
    popup->SetInfo(Weapon("Goshawk"));
    popup->Show();
    Game().Frames(1);
    EXPECT_TRUE(shown.Enabled());
    EXPECT_FALSE(hidden.Enabled());
}

TEST_F(LevelWeaponOffers, TheOneTimeOfferShowsHowItsWeaponsContentIsComing) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    Open<store::OneTimeOfferPopup>(weapon);
    const Ref<SceneObject> download = Game().Find("OneTimeOfferPopup/Showcase/Download");
    ASSERT_TRUE(download);
    const Ref<weapons::WeaponDownloadStatus> status = download->GetComponent<weapons::WeaponDownloadStatus>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->SelectedWeapon(), &weapon);
    ASSERT_TRUE(Game().RunUntil([&] { return weapon.IsCached(); }, 30));
    Game().Frames(1);
    EXPECT_FALSE(status->GetTransform().Find("Status")->GetSceneObject().ActiveSelf());
    Game().Screenshot(testing::TempDir() + "one_time_offer_popup.png");
}

// Asking for a weapon's content marks it as viewed, which keeps the content on the device: the offer asks only while
// the content is missing, so a weapon already there keeps the time it was last looked at.
TEST_F(LevelWeaponOffers, TheOneTimeOfferAsksForItsWeaponsContentOnlyWhileItIsMissing) {
    weapons::WeaponData& weapon = Weapon("Goshawk");
    const core::SaveDocument document = App::CreateGameSaveDocument();
    const auto viewedDaysAgo = [&](double days) {
        core::SaveObject save = weapon.Save(document).AsObject();
        save.Set("LastTimeViewed",
                 core::SaveUtils::SaveDateTime(core::TrustedClock::UtcNow() - TimeSpan::FromDays(days)));
        weapon.Load(save, document);
        ASSERT_EQ(weapon.WasRecentlyViewed(), days <= 3);
    };
    viewedDaysAgo(10);
    ASSERT_FALSE(weapon.IsReady());
    const Ref<store::OneTimeOfferPopup> popup = Open<store::OneTimeOfferPopup>(weapon);
    EXPECT_TRUE(weapon.WasRecentlyViewed()) << "missing content is asked for";
    ASSERT_TRUE(Game().RunUntil([&] { return weapon.IsReady(); }, 30));
    popup->Dismiss(true);
    Game().Frames(1);

    viewedDaysAgo(10);
    Open<store::OneTimeOfferPopup>(weapon);
    EXPECT_FALSE(weapon.WasRecentlyViewed()) << "content already there is not asked for again";
    EXPECT_TRUE(Game().Find("OneTimeOfferPopup/Showcase"));
}

}  // namespace
}  // namespace karvex::offers
