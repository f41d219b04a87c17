#include <limits>

#include "backend/backend.h"
#include "backend/world.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/fixed_weapon_offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/sync/offers_sync.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

using weapons::WeaponData;

WeaponData& Weapon(std::string_view id) {
    return *App::User().Inventory().FindUniqueId(id).As<WeaponData>();
}

void ReachXPLevel(int level) {
    profile::Profile& user = App::User();
    while (user.XPLevel() < level) user.ApplyReward({.xp = user.XPToNextLevel()});
}

/// The single-player one-time offer against the stand-in, which confirms the cards it accepts.
class OneTimeOffers : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        SkipTo(Veteran);
        Connect();
        Game().Seconds(0.5);
        App::User().SetSoftCurrency(1000);
        App::User().SetHardCurrency(20);
    }

    static OneTimeOffer& Offer() { return App::Offers().OneTimeOffer(); }

    /// What the mission start prepares, once the server has answered.
    void Prepare() {
        Offer().CacheOffers();
        Game().Seconds(0.5);
    }

    JsonValue ServerCards(const std::string& type) {
        JsonValue cards;
        Game().Server().WithWorld(
            [&](backend::World& world) { cards = world.players.begin()->second.features["oneTimeOffers"][type]; });
        return cards;
    }
};

TEST_F(OneTimeOffers, TheServerEchoesOnlyTheCardsItAcceptsAndMissingDeltasGoAsNineThousand) {
    std::unique_ptr<WeaponOffersSync> sync = App::Offers().NewOffersSync();
    WeaponOfferCard unowned = WeaponOfferCard::NewOffer(&Weapon("Osprey"), 60);
    WeaponOfferCard owned = WeaponOfferCard::NewOffer(&App::User().FirstWeapon(), 50);
    owned.SoftDelta = std::numeric_limits<float>::infinity();
    std::vector<ServerOfferCard> answer;
    bool answered = false;
    sync->SyncOffers({unowned, owned}, OfferTypes::OneTimeOffer, [&](bool success, const auto& offers) {
        answered = success;
        answer = offers;
    });
    EXPECT_FALSE(sync->IsSynced());
    Game().Seconds(0.5);

    ASSERT_TRUE(answered);
    EXPECT_TRUE(sync->IsSynced());
    ASSERT_EQ(answer.size(), 1U);
    EXPECT_EQ(answer[0].offerId, unowned.OfferId);
    EXPECT_EQ(answer[0].productId, "Osprey");
    EXPECT_EQ(answer[0].discountPercent, 60);
    EXPECT_EQ(answer[0].relativeCurrencyDelta->goldDifference, 9999);
    EXPECT_EQ(ServerCards("oneTimeOffer").Size(), 1U);

    // A delta that is not a number cannot be written: nothing is sent, and the answer is a failure at once.
    WeaponOfferCard unwritable = unowned;
    unwritable.HardDelta = std::numeric_limits<float>::quiet_NaN();
    bool failed = false;
    sync->SyncOffers({unwritable}, OfferTypes::DailyMissionKey, [&](bool success, const auto&) { failed = !success; });
    Game().Seconds(0.5);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ServerCards("dailyMission").IsNull());

    // An infinite delta goes as the largest float.
    EXPECT_EQ(OneTimeOfferHandler::ToServerOfferCard(owned, "x").relativeCurrencyDelta->goldDifference,
              std::numeric_limits<float>::max());
}

TEST_F(OneTimeOffers, ShowsAConfirmedWeaponOncePerSessionFromTheFourthLevelAndThenNeedsSevenMoreMissions) {
    Prepare();
    EXPECT_FALSE(Offer().WeaponOneTimeOffer()) << "below the fourth level";

    ReachXPLevel(4);
    Prepare();
    const Ref<WeaponData> shown = Offer().WeaponOneTimeOffer();
    ASSERT_TRUE(shown);
    const int discount = Offer().LastOfferedDiscounts().front();
    EXPECT_GE(discount, 50);
    EXPECT_FLOAT_EQ(shown->Discount(), static_cast<float>(discount) / 100);
    EXPECT_EQ(Offer().CurrentOffer(), shown);
    EXPECT_EQ(Offer().CurrentPlayCountRequirement(), 7);
    EXPECT_FLOAT_EQ(*Offer().DeltaReq(), 0.15F);

    // Within the session nothing more, whatever is played.
    for (int level = 0; level < 8; ++level) App::LevelLoaded()("Mission", level);
    Prepare();
    EXPECT_FALSE(Offer().WeaponOneTimeOffer());

    // A pause of more than ten minutes is a new session; its count is pulled back to the requirement less four.
    Game().Pause();
    Game().Clock().Advance(11 * 60);
    Game().Resume();
    EXPECT_EQ(Offer().PlayCount(), 3);
    EXPECT_EQ(Offer().SessionOfferShowCount(), 0);
    for (int level = 0; level < 4; ++level) App::LevelLoaded()("Mission", level);
    Prepare();
    const Ref<WeaponData> next = Offer().WeaponOneTimeOffer();
    ASSERT_TRUE(next);
    EXPECT_NE(next, shown) << "the last weapon is not offered again";
    EXPECT_NE(Offer().LastOfferedDiscounts().front(), discount);
}

TEST_F(OneTimeOffers, AKeptCardWhoseWeaponWasBoughtIsDroppedRatherThanShownAgain) {
    ReachXPLevel(4);
    Prepare();
    const Ref<WeaponData> weapon = Offer().CachedOffer()->Product;
    ASSERT_TRUE(weapon);

    // Nothing new is confirmed (offline, say), and the kept card names a weapon that the player has bought since.
    weapon->SetAmount(1);
    EXPECT_FALSE(Offer().WeaponOneTimeOffer());
    EXPECT_FALSE(Offer().CachedOffer());
    EXPECT_EQ(Offer().TotalShowedOfferCount(), 0);
}

TEST_F(OneTimeOffers, ASavedTargetIndexBeyondAShortenedListWrapsAndAnEmptyListMakesNoOffer) {
    OneTimeOffer::OneTimeOffersConfig config;
    config.DeltaRequirements = {0.1F, 0.3F};
    OneTimeOffer::OneTimeOffersConfig::DefaultFactory().Override = config;
    Offer().Load(core::SaveObject().Set("CurrentDeltaRequirement", 5).Set("PlayCount", 2));
    EXPECT_FLOAT_EQ(*Offer().DeltaReq(), 0.3F);
    EXPECT_EQ(Offer().PlayCount(), 2);

    config.DeltaRequirements.clear();
    OneTimeOffer::OneTimeOffersConfig::DefaultFactory().Override = config;
    ReachXPLevel(4);
    FixedWeaponOffers::Config fixed;
    fixed.Weapons.clear();
    FixedWeaponOffers::Config::DefaultFactory().Override = fixed;
    EXPECT_FALSE(Offer().DeltaReq());
    EXPECT_FALSE(Offer().GenerateOffer());

    // The fixed list needs no target: its weapon still comes first.
    fixed.Weapons = {{"Osprey", 70}};
    FixedWeaponOffers::Config::DefaultFactory().Override = fixed;
    App::User().SetSoftCurrency(0);
    App::User().SetHardCurrency(0);
    const std::optional<WeaponOfferCard> card = Offer().GenerateOffer();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Product.Get(), &Weapon("Osprey"));
    EXPECT_EQ(card->DiscountInt, 70);
    FixedWeaponOffers::Config::DefaultFactory().Override.reset();
    OneTimeOffer::OneTimeOffersConfig::DefaultFactory().Override.reset();
}

TEST_F(OneTimeOffers, SavesItsHistoryAndCountsAndLoadsAnOldSectionWithoutPlayCount) {
    ReachXPLevel(4);
    Prepare();
    ASSERT_TRUE(Offer().WeaponOneTimeOffer());
    const core::SaveValue saved = Offer().Save();
    const auto& save = saved.AsObject();
    EXPECT_EQ(save["LastOfferedItems"].AsArray().Count(), 1);
    EXPECT_EQ(save["CurrentMaxPlayCount"].AsInt(), 1);
    EXPECT_EQ(save["CurrentDeltaRequirement"].AsInt(), 1);
    EXPECT_FALSE(save.Has("CanShowOffer"));

    OneTimeOffer loaded([] { return App::Offers().NewOffersSync(); });
    loaded.SetPlayCount(-7);
    loaded.Load(core::SaveObject().Set("CurrentMaxPlayCount", 2));
    EXPECT_EQ(loaded.PlayCount(), -7) << "a missing count keeps the current one";
    EXPECT_EQ(loaded.CurrentPlayCountRequirement(), 10);
}

TEST_F(OneTimeOffers, TheFixedListWalksOnBehindItsLastShownEntryAndAnOldSaveStartsItOver) {
    // The first entry cannot leave the player short at a discount of 50 % or more; the others can.
    FixedWeaponOffers::Config config;
    config.Weapons = {{"Osprey", 40}, {"Osprey", 70}, {"Goshawk", 70}};
    FixedWeaponOffers::Config::DefaultFactory().Override = config;
    FixedWeaponOffers fixed;
    const auto walk = [&] {
        fixed.OnWillTryToShow();
        const std::optional<WeaponOfferCard> card = fixed.GetFixedWeaponOffer(0, 0);
        return card ? std::string(card->Product->UniqueId()) + "/" + std::to_string(card->DiscountInt) : "";
    };
    EXPECT_EQ(walk(), Weapon("Osprey").UniqueId() + "/70");
    EXPECT_EQ(walk(), Weapon("Osprey").UniqueId() + "/70") << "a card that was not shown is prepared again";
    fixed.OnDidShow();
    EXPECT_EQ(fixed.LastShowedFixedOfferIndex(), 1);

    // Once the second entry has shown, the walk starts at the third, though the first could now be offered.
    config.Weapons.front().Discount = 70;
    FixedWeaponOffers::Config::DefaultFactory().Override = config;
    EXPECT_EQ(walk(), Weapon("Goshawk").UniqueId() + "/70");
    EXPECT_EQ(fixed.Save().AsObject()["LastShowedFixedOfferIndex"].AsInt(), 1);
    fixed.OnDidShow();
    EXPECT_EQ(walk(), "") << "every entry has shown";

    fixed.Load(core::SaveObject());
    EXPECT_EQ(fixed.LastShowedFixedOfferIndex(), -1);
    EXPECT_EQ(walk(), Weapon("Osprey").UniqueId() + "/70");
    FixedWeaponOffers::Config::DefaultFactory().Override.reset();
}

TEST_F(OneTimeOffers, APauseOfMoreThanTenMinutesStartsANewSessionThatNeedsFourMoreLevels) {
    ReachXPLevel(4);
    Prepare();
    ASSERT_TRUE(Offer().WeaponOneTimeOffer());
    ASSERT_EQ(Offer().CurrentPlayCountRequirement(), 7);
    Offer().SetPlayCount(7);
    EXPECT_FALSE(Offer().CanShowOffer()) << "one offer a session";

    // Nine minutes away are the same session; eleven start a new one, which takes four levels back.
    Game().Pause();
    Game().Clock().Advance(9 * 60);
    Game().Resume();
    Game().Frames(2);
    EXPECT_EQ(Offer().SessionOfferShowCount(), 1);
    EXPECT_EQ(Offer().PlayCount(), 7);
    Game().Pause();
    Game().Clock().Advance(11 * 60);
    Game().Resume();
    Game().Frames(2);
    EXPECT_EQ(Offer().SessionOfferShowCount(), 0);
    EXPECT_EQ(Offer().PlayCount(), 3);
}

TEST_F(OneTimeOffers, TheHubSavesEachOffersSectionUnderItsNameAndIgnoresASectionThatIsNoObject) {
    const core::SaveValue saved = App::Offers().Save({});
    ASSERT_TRUE(saved.IsObject());
    for (const char* key : {"OneTimeOffer", "ZivazAruOneTimeOffer", "WeaponInGameOffer", "PvpOneTimeOffer"}) {
        EXPECT_TRUE(saved.AsObject()[key].IsObject()) << key;
    }
    // What a section of the one-time offer holds goes back to it; a hub section that is a number changes nothing.
    Offer().SetPlayCount(0);
    App::Offers().Load(core::SaveObject().Set("OneTimeOffer", core::SaveObject().Set("PlayCount", 3)), {});
    EXPECT_EQ(Offer().PlayCount(), 3);
    App::Offers().Load(core::SaveValue(7), {});
    EXPECT_EQ(Offer().PlayCount(), 3);

    // A sync saved without its status was not synced.
    std::unique_ptr<WeaponOffersSync> sync = App::Offers().NewOffersSync();
    sync->SetIsSynced(true);
    sync->Load(core::SaveObject());
    EXPECT_FALSE(sync->IsSynced());
    sync->SetIsSynced(true);
    sync->Load(core::SaveValue(1));
    EXPECT_TRUE(sync->IsSynced()) << "a value that is no object changes nothing";
    EXPECT_TRUE(sync->Save().AsObject()["SyncStatus"].AsBool());
}

TEST(BestDeltaCard, TheStrictlyNearestDeltaOfEitherCurrencyWins) {
    const auto card = [](std::optional<float> soft, std::optional<float> hard) {
        WeaponOfferCard made;
        made.SoftDelta = soft;
        made.HardDelta = hard;
        return made;
    };
    struct Case {
        std::vector<WeaponOfferCard> cards;
        int best;
    };
    const std::vector<Case> cases = {
        {{card(0.12F, {}), card({}, 0.09F)}, 1},
        {{card(0.12F, {}), card(0.08F, {})}, 0},  // equally near: the earlier
        {{card({}, {}), card({}, {})}, 0},
        {{card(0.5F, 0.11F), card(0.1F, {})}, 1},
    };
    for (const Case& test : cases) {
        for (std::size_t i = 0; i < test.cards.size(); ++i)
            const_cast<WeaponOfferCard&>(test.cards[i]).OfferId = std::to_string(i);
        EXPECT_EQ(OneTimeOfferScheme::GetBestDeltaCard(test.cards, 0.1F)->OfferId, std::to_string(test.best));
    }
    EXPECT_FALSE(OneTimeOfferScheme::GetBestDeltaCard({}, 0.1F));
}

TEST(FixedOffers, TheDiscountIsTheLargestBelowWithTheEntrysLastDigit) {
    struct Case {
        float value;
        int discount;
        int expected;
    };
    for (const Case& test :
         std::vector<Case>{{67.5F, 82, 62},
                           {67, 70, 60},
                           {70, 70, 70},
                           {-3, 72, -8},
                           // Truncation toward zero throughout: -9 with the last digit 9 is 0 + 9 - 10.
                           {-9.5F, 79, -1},
                           {std::numeric_limits<float>::infinity(), 79, 2147483639},
                           {-std::numeric_limits<float>::infinity(), 70, std::numeric_limits<int>::min()}}) {
        EXPECT_EQ(FixedWeaponOffers::MultipleOfTen(test.value, test.discount), test.expected) << test.value;
    }
}

TEST(FixedOffers, ThePlayerStaysShortInBothCurrenciesAtTheDiscountGiven) {
    const std::int64_t noSoftPrice = FixedWeaponOffers::ValueOrMaxLong(std::nullopt);
    const int noHardPrice = FixedWeaponOffers::ValueOrMax(std::nullopt);
    EXPECT_EQ(noSoftPrice, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(noHardPrice, std::numeric_limits<int>::max());
    EXPECT_EQ(FixedWeaponOffers::ValueOrMax(250), 250);
    struct Case {
        std::int64_t playerSoft;
        int playerHard;
        std::int64_t priceSoft;
        int priceHard;
        int discount;
        int expected;
    };
    // A weapon of 10,000 coins and no diamond price: 2,999 coins leave the player short up to 70 %, 4,999 up to 50 %,
    // 6,000 up to 39.99 %, taken down to 30 for an entry ending in 0; the missing price leaves 100 % in diamonds.
    for (const Case& test : std::vector<Case>{{2999, 0, 10000, noHardPrice, 70, 70},
                                              {4999, 0, 10000, noHardPrice, 70, 50},
                                              {6000, 0, 10000, noHardPrice, 80, 30},
                                              // Priced in both: the currency the player is nearer to paying wins.
                                              {2999, 39, 10000, 100, 82, 52},
                                              // Priced in neither.
                                              {5, 5, noSoftPrice, noHardPrice, 82, 92}}) {
        EXPECT_EQ(FixedWeaponOffers::LargestDiscountWhichUserCantPurchase(
                      test.playerSoft, test.playerHard, test.priceSoft, test.priceHard, test.discount),
                  test.expected)
            << test.playerSoft << " coins, " << test.playerHard << " diamonds";
    }
}

}  // namespace
}  // namespace karvex::offers
