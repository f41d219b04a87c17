#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/device/preferences.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/compliance/age_verification.h"
#include "game/compliance/real_name_popups.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/legal_popups.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/store/store.h"
#include "support/game/menus_test.h"

namespace karvex::compliance {
namespace {

// The id numbers below end in the check character that their first 17 digits give.
TEST(RealNameIdentity, ReadsOnlyAResidentIdNumberWhoseCheckAndBirthDateHold) {
    const DateTime today(2026, 5, 16);
    struct Case {
        const char* idNumber;
        std::optional<DateTime> birthDate;
    };
    const Case cases[] = {
        {"110105199003071239", DateTime(1990, 3, 7)}, {"11010519900307101X", DateTime(1990, 3, 7)},
        {"11010519900307101x", DateTime(1990, 3, 7)},  // a small x stands for ten as well
        {"110105199003071238", std::nullopt},          // the wrong check character
        {"11010519900307123", std::nullopt},           // one character short
        {"1101051990030712a9", std::nullopt},         {"110105199002301231", std::nullopt},  // the 30th of February
        {"110105202605171231", std::nullopt},                                                // born tomorrow
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.idNumber);
        const std::optional<RealNameIdentity> identity = RealNameIdentity::Read("Li Wei", each.idNumber, today);
        ASSERT_EQ(identity.has_value(), each.birthDate.has_value());
        if (!identity) continue;
        EXPECT_EQ(identity->birthDate, *each.birthDate);
        EXPECT_EQ(identity->MaskedIdNumber().substr(1, 16), std::string(16, '*'));
    }
    EXPECT_EQ(RealNameIdentity::Read("Li Wei", "11010519900307101x", today)->idNumber, "11010519900307101X");
}

TEST(RealNameIdentity, TheAgeGroupChangesOnTheBirthdays) {
    const DateTime today(2026, 5, 16);
    struct Case {
        DateTime birthDate;
        AgeTier tier;
    };
    const Case cases[] = {
        {DateTime(2008, 5, 16), AgeTier::Adult}, {DateTime(2008, 5, 17), AgeTier::Young},
        {DateTime(2010, 5, 16), AgeTier::Young}, {DateTime(2010, 5, 17), AgeTier::Teen},
        {DateTime(2018, 5, 16), AgeTier::Teen},  {DateTime(2018, 5, 17), AgeTier::Child},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RealNameIdentity::TierOf(each.birthDate, today), each.tier) << each.birthDate.Year();
    }
}

/// Runs a test as the China-compliant edition, and puts this edition back after.
struct ChinaEdition {
    ChinaEdition() : _was(core::Edition::Current().chineseCompliant) {
        core::Edition::Current().chineseCompliant = true;
    }
    ~ChinaEdition() { core::Edition::Current().chineseCompliant = _was; }

private:
    bool _was;
};

class AgeVerification : public menus::MenusTest {
protected:
    template <class T>
    static Ref<T> Shown() {
        const Ref<T> popup = FindObjectOfType<T>();
        return popup && popup->GetSceneObject().ActiveInHierarchy() ? popup : nullptr;
    }
    static void Enter(const std::string& name, const std::string& idNumber) {
        const Ref<RealNameVerificationPopupView> popup = Shown<RealNameVerificationPopupView>();
        ASSERT_TRUE(popup);
        popup->GetTransform().Find("Frame/Body/Name/Field")->GetSceneObject().GetComponent<TextInput>()->SetText(name);
        popup->GetTransform()
            .Find("Frame/Body/Id/Field")
            ->GetSceneObject()
            .GetComponent<TextInput>()
            ->SetText(idNumber);
    }
    static std::string Text(const Component& owner, const std::string& path) {
        return owner.GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    }
};

// The China-compliant edition asks a new player for his real name before anything else as the menus open; a minor is
// then told his limits, the rest of the entry follows, and the next entry asks nothing.
TEST_F(AgeVerification, TheChinaEditionRegistersTheRealNameFirstAndAMinorIsToldHisLimits) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    ChinaEdition edition;
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("RealNameVerificationPopup/Frame/Buttons/Next");
    Game().Screenshot(testing::TempDir() + "real_name_verification.png");
    EXPECT_FALSE(Shown<menus::EULAEUPopup>()) << "the consent waits behind the registration";

    Enter("", "110105201206151239");
    Tap("RealNameVerificationPopup/Frame/Buttons/Next");
    Game().ExpectText(localization::Localization::Get("AntiAddictionPleaseFillName"));
    Enter("Li Wei", "110105201206151238");
    Tap("RealNameVerificationPopup/Frame/Buttons/Next");
    Game().ExpectText(localization::Localization::Get("AntiAddictionPleaseFillValidIdNumber"));

    // Born in June 2012, he is a teenager on the test's day in January 2025.
    Enter("Li Wei", "110105201206151239");
    Tap("RealNameVerificationPopup/Frame/Buttons/Next");
    const Ref<RealNameReviewPopupView> review = Shown<RealNameReviewPopupView>();
    ASSERT_TRUE(review);
    EXPECT_FALSE(Shown<RealNameVerificationPopupView>());
    EXPECT_EQ(Text(*review, "Frame/Body/Name/Value"), "Li Wei");
    EXPECT_EQ(Text(*review, "Frame/Body/Id/Value"), "1****************9");
    EXPECT_EQ(Text(*review, "Frame/Body/Identity/Value"), localization::Localization::Get("AntiAddictionMinor"));
    Game().Screenshot(testing::TempDir() + "real_name_review.png");
    // Entering again goes back to the names, and a second entry comes back here.
    Tap("RealNameReviewPopup/Frame/Buttons/Refill");
    ASSERT_TRUE(Shown<RealNameVerificationPopupView>());
    Tap("RealNameVerificationPopup/Frame/Buttons/Next");
    ASSERT_TRUE(Shown<RealNameReviewPopupView>());
    Tap("RealNameReviewPopup/Frame/Buttons/Confirm");

    const Ref<NotAdultPopupView> notice = Shown<NotAdultPopupView>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(Text(*notice, "Frame/Body/Message"), NotAdultPopupView::LimitsText(AgeTier::Teen));
    Game().Screenshot(testing::TempDir() + "real_name_not_adult.png");
    // Only the birth date is kept, never the name or the number.
    EXPECT_EQ(Preferences::GetString("RealNameBirthDate"), "20120615");
    Tap("NotAdultPopup/Frame/Buttons/Understood");
    EXPECT_FALSE(Shown<NotAdultPopupView>());
    ASSERT_TRUE(Game().RunUntil([] { return !menus::TutorialPopups::Instance()->IsShowingPopup(); }, 20));

    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    EXPECT_FALSE(Shown<RealNameVerificationPopupView>());
}

// Every other edition asks nothing, and makes none of the registration's popups.
TEST_F(AgeVerification, TheStandardEditionNeverAsks) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    EXPECT_FALSE(FindObjectOfType<RealNameVerificationPopupView>(true));
    EXPECT_FALSE(Preferences::HasKey("RealNameBirthDate"));
}

// A purchase past the limits for minors: a player who has registered his real name is told so; one who has not is
// asked to register first, as the limits follow his age.
TEST_F(AgeVerification, APurchasePastTheLimitsTellsARegisteredPlayerAndAsksAnotherToRegister) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Preferences::SetString("RealNameBirthDate", "20120615");
    ChinaEdition edition;
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return !menus::TutorialPopups::Instance()->IsShowingPopup(); }, 20));
    EXPECT_FALSE(Shown<RealNameVerificationPopupView>());

    App::Store().ChinaExceededPurchaseAmount(store::IapBuyResult::NotAvailable);
    Game().Wait("ChinaExceededPurchaseLimitPopup/Frame/Buttons/Ok");
    const Ref<ChinaExceededPurchaseLimitPopupView> popup = Shown<ChinaExceededPurchaseLimitPopupView>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Text(*popup, "Frame/Body/Message"), localization::Localization::Get("PurchaseLimitExceeded"));
    Game().Screenshot(testing::TempDir() + "china_exceeded_purchase_limit.png");
    Tap("ChinaExceededPurchaseLimitPopup/Frame/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return !Shown<ChinaExceededPurchaseLimitPopupView>(); }, 5));

    Preferences::DeleteKey("RealNameBirthDate");
    App::Store().ChinaExceededPurchaseAmount(store::IapBuyResult::NotAvailable);
    Game().Wait("RealNameVerificationPopup/Frame/Buttons/Next");
    EXPECT_FALSE(Shown<ChinaExceededPurchaseLimitPopupView>());
}

}  // namespace
}  // namespace karvex::compliance
