#include "game/store/feedback/limited_time_offer_feedback.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/store/special_offer_data.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

using OfferStoreType = LimitedTimeOfferFeedback::OfferStoreType;
using Status = LimitedTimeOfferFeedback::AnimationStatus;
using Type = LimitedTimeOfferFeedback::OfferType;
constexpr OfferStoreType Packages = OfferStoreType::Packages;

/// The device's clock, some hours on.
class LaterClock final : public Tracked, public core::IAppDateTimeKarvex {
public:
    explicit LaterClock(int hours) : _skew(TimeSpan::FromHours(hours)) {}
    Signal<bool>& OnValidationChanged() override { return _never; }
    DateTime UtcNow() const override { return core::DeviceUtcNow() + _skew; }
    bool Validated() const override { return true; }

private:
    TimeSpan _skew;
    Signal<bool> _never;
};

/// The running limited-time offers and the stages of the attention they draw.
class LimitedOffers : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        Feedback().OnLimitedOfferFeedbackUpdated.Subscribe(&Feedback(), [this] { ++_updates; });
    }

    static LimitedTimeOfferFeedback& Feedback() { return App::LimitedTimeOfferFeedback(); }
    static DateTime InHours(int hours) { return core::TrustedClock::UtcNow() + TimeSpan::FromHours(hours); }

    int _updates = 0;
};

TEST_F(LimitedOffers, AnOfferIsEnteredOnceAndGoesFromTheStoreToItsCardToSeen) {
    Feedback().AddOffer(Packages, Type::PiggyBank, InHours(24));
    Feedback().AddOffer(Packages, Type::PiggyBank, InHours(48));
    Feedback().AddOffer(Packages, Type::SpecialOffer, InHours(5), "weekend");
    ASSERT_EQ(Feedback().Offers().size(), 2U);
    EXPECT_LT(Feedback().Offers()[0].expireTime, InHours(25));  // the first expiry stays
    EXPECT_EQ(Feedback().CountActiveOffers(OfferStoreType::Any, Type::Any), 2);

    // The card's animation also takes an entry that has not had the store's; the store's does not take a later one.
    EXPECT_TRUE(Feedback().ShouldAnimate(Packages, Type::PiggyBank, Status::AnimateCard));
    EXPECT_FALSE(Feedback().ShouldAnimate(Packages, Type::PiggyBank, Status::AnimateStore));
    EXPECT_EQ(Feedback().CountActiveOffers(Packages, Type::PiggyBank), 0);
    EXPECT_TRUE(Feedback().IsOfferActive(Packages, Type::PiggyBank));

    EXPECT_TRUE(Feedback().ShouldAnimate(Packages, Type::SpecialOffer, Status::AnimateStore));
    EXPECT_EQ(Feedback().Offers()[1].animationStatus, static_cast<int>(Status::AnimateCard));
    Feedback().VisualizedCardOnStore(Packages, Type::SpecialOffer);
    EXPECT_EQ(Feedback().CountActiveOffers(OfferStoreType::Any, Type::SpecialOffer), 0);

    // Removing what is not there still saves and tells.
    const int updates = _updates;
    Feedback().RemoveOffer(Packages, Type::DezivesVault);
    EXPECT_EQ(_updates, updates + 1);
    Feedback().RemoveOffer(Packages, Type::SpecialOffer, "weekend");
    EXPECT_FALSE(Feedback().IsOfferActive(Packages, Type::SpecialOffer));
}

/// Removing by an end date goes by store, kind and id alone: the date given is not compared. A new entry's end is
/// now until it is given one.
TEST_F(LimitedOffers, RemovingByDateIgnoresTheDateAndAnEntryStartsEndingNow) {
    Feedback().AddOffer(Packages, Type::DezivesVault, InHours(24));
    Feedback().RemoveOffer(Packages, Type::DezivesVault, InHours(-100));
    EXPECT_FALSE(Feedback().IsOfferActive(Packages, Type::DezivesVault));

    const DateTime before = core::TrustedClock::UtcNow();
    const LimitedTimeOfferFeedback::OfferInfo fresh;
    EXPECT_GE(fresh.expireTime, before);
    EXPECT_LE(fresh.expireTime, core::TrustedClock::UtcNow());
    EXPECT_EQ(fresh.storeType, static_cast<int>(Packages));
}

/// An end given in the device's time is kept as the same moment in UTC, which the list is compared and saved in.
TEST_F(LimitedOffers, AnEndInLocalTimeIsKeptInUtc) {
    const DateTime end = InHours(6);
    Feedback().AddOffer(Packages, Type::DezivesVault, end.ToLocalTime());
    ASSERT_EQ(Feedback().Offers().size(), 1U);
    EXPECT_EQ(Feedback().Offers()[0].expireTime.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Feedback().Offers()[0].expireTime.Ticks(), end.ToUniversalTime().Ticks());
}

/// A special offer is entered under the packages store by its id, ending at its layout's Unix time.
TEST_F(LimitedOffers, ASpecialOfferIsEnteredByItsIdUntilItsLayoutsEnd) {
    SpecialOfferData offer;
    offer.Id = "spring";
    offer.Layout.ExpiresAt = core::KarvexUtils::ToUnixSeconds(InHours(10));
    Feedback().AddOffer(offer);
    ASSERT_EQ(Feedback().Offers().size(), 1U);
    const LimitedTimeOfferFeedback::OfferInfo& entry = Feedback().Offers()[0];
    EXPECT_EQ(entry.storeType, static_cast<int>(OfferStoreType::Packages));
    EXPECT_EQ(entry.offerType, static_cast<int>(Type::SpecialOffer));
    EXPECT_EQ(entry.offerId, "spring");
    EXPECT_EQ(core::KarvexUtils::ToUnixSeconds(entry.expireTime), offer.Layout.ExpiresAt);
    EXPECT_EQ(entry.expireTime.Kind(), DateTimeKind::Utc);

    Feedback().RemoveOffer(Packages, Type::SpecialOffer);  // another id: the offer stays
    EXPECT_TRUE(Feedback().IsOfferActive(Packages, Type::SpecialOffer));
    Feedback().RemoveOffer(offer);
    EXPECT_TRUE(Feedback().Offers().empty());
}

TEST_F(LimitedOffers, TheListOutlivesARelaunchAndAnEndedOfferLeavesIt) {
    Feedback().AddOffer(Packages, Type::DezivesVault, InHours(2));
    Feedback().AddOffer(Packages, Type::SpecialOffer, InHours(30), "long");
    Relaunch();
    ASSERT_EQ(Feedback().Offers().size(), 2U);
    Feedback().OnLimitedOfferFeedbackUpdated.Subscribe(&Feedback(), [this] { ++_updates; });

    {
        LaterClock later(3);
        core::TrustedClock::Set(&later);
        const int updates = _updates;
        EXPECT_FALSE(Feedback().IsOfferActive(Packages, Type::DezivesVault));
        EXPECT_EQ(Feedback().CountActiveOffers(OfferStoreType::Any, Type::Any), 1);
        EXPECT_EQ(_updates, updates);  // dropping an ended entry tells nobody
    }

    // A damaged preference starts an empty list.
    Preferences::SetString(LimitedTimeOfferFeedback::LimitedTimeOffersFeedbackKey, "[{\"offerType\": ");
    Relaunch();
    EXPECT_TRUE(Feedback().Offers().empty());
}

TEST_F(LimitedOffers, AFullPiggyBankRunsAsAnOfferUntilItIsOpened) {
    SkipTo({.primaryMissions = 9});
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    bank.SetCurrentAmount(bank.MaxAmount());
    ASSERT_TRUE(Feedback().IsOfferActive(Packages, Type::PiggyBank));
    EXPECT_EQ(Feedback().Offers().front().expireTime, bank.AmountExpireDate());
    bank.BreakPiggyBank();
    EXPECT_FALSE(Feedback().IsOfferActive(Packages, Type::PiggyBank));
}

}  // namespace
}  // namespace karvex::store
