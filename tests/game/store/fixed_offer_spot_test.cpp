/*
 * Checks which card the store's fixed spot shows, which cards the tabs gather, and how the
 * fallback deal is picked and stepped through. The provider tests use stub candidates whose
 * eligibility and cards are changed between calls, while the fallback tests use the game's own
 * candidates on an offline app. The debug candidate is one instance shared by the whole run, so
 * its test has to bring the selection to a known place first.
 */
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "game/app/app.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// A candidate whose eligibility and cards the test sets.
struct Candidate final : IFixedOfferSpotCandidate {
    Candidate(bool eligible, std::vector<CardType> types) : eligible(eligible), types(std::move(types)) {}

    bool Eligible() const override { return eligible; }
    // Gives only the first type, where GetAllCardInfos gives them all; a candidate with two types
    // therefore shows one card in the spot and two in the tabs.
    std::optional<CardInfo> GetInfo() const override {
        if (types.empty()) return std::nullopt;
        return CardInfo(types.front(), Category::FixedOffers);
    }
    std::vector<CardInfo> GetAllCardInfos() const override {
        std::vector<CardInfo> cards;
        for (CardType type : types) cards.emplace_back(type, Category::FixedOffers);
        return cards;
    }

    // Left open to change, since the providers share the candidate through its pointer and see a
    // new value on their next call.
    bool eligible;
    std::vector<CardType> types;
};

// Reduces cards to their types, so that a whole list can be compared in order.
std::vector<CardType> TypesOf(const std::vector<CardInfo>& cards) {
    std::vector<CardType> types;
    for (const CardInfo& card : cards) types.push_back(card.Type);
    return types;
}

class FixedOfferSpot : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
};

TEST_F(FixedOfferSpot, TheSpotShowsTheFirstEligibleCandidateAndTheTabsGatherEveryEligibleOneBeforeTheOffers) {
    const auto login = std::make_shared<Candidate>(false, std::vector<CardType>{CardType::LoginRewards});
    const auto piggy = std::make_shared<Candidate>(true, std::vector<CardType>{CardType::PiggyBank});
    const auto vault = std::make_shared<Candidate>(true, std::vector<CardType>{CardType::DezivesVault});
    const auto offers = std::make_shared<Candidate>(
        true, std::vector<CardType>{CardType::SpecialOfferMultiple, CardType::SpecialOfferCurrencies});
    const auto fallback = std::make_shared<Candidate>(true, std::vector<CardType>{CardType::FallbackOffer});

    const FixedOfferCardProvider spot({login, offers, piggy, vault, fallback});
    // The order of the list is the priority: login comes first but is not eligible, so offers wins
    // over piggy, vault and fallback.
    EXPECT_EQ(spot.GetEligibleCardInfo()->Type, CardType::SpecialOfferMultiple);
    login->eligible = true;
    // The same provider now answers differently, so eligibility is asked on each call and not kept
    // from construction.
    EXPECT_EQ(spot.GetEligibleCardInfo()->Type, CardType::LoginRewards);
    login->eligible = false;
    piggy->eligible = false;
    EXPECT_FALSE(FixedOfferCardProvider({login, piggy}).GetEligibleCardInfo());
    // Piggy has to be eligible again for the tabs below.
    piggy->eligible = true;

    const MultipleSpecialOffersCardProvider tabs({login, piggy, vault}, offers, fallback);
    // Login is left out as not eligible. The fallback is eligible too, yet stays away while the
    // special offers supply cards.
    EXPECT_EQ(TypesOf(tabs.GetAllCardInfos()),
              (std::vector<CardType>{CardType::PiggyBank, CardType::DezivesVault, CardType::SpecialOfferMultiple,
                                     CardType::SpecialOfferCurrencies}));
    // Without special offers the fallback takes their place.
    offers->types.clear();
    vault->eligible = false;
    // The offers candidate is still eligible here; it is its empty card list that brings in the
    // fallback.
    EXPECT_EQ(TypesOf(tabs.GetAllCardInfos()), (std::vector<CardType>{CardType::PiggyBank, CardType::FallbackOffer}));
}

TEST_F(FixedOfferSpot, TheFallbackOfferIsTheSameDealAllDayWhateverTheRandomSourceDidBetween) {
    const FallbackOfferCandidate fallback(App::BattleTokensInteractor(), App::FirstIapDoubleClient());
    ASSERT_TRUE(fallback.Eligible());
    std::optional<CardInfo> first = fallback.GetInfo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Type, CardType::FallbackOffer);
    EXPECT_EQ(first->Category, Category::DailyDeals);
    EXPECT_EQ(first->Size, CardSize::Small);
    for (int round = 0; round < 5; ++round) {
        // Advances the shared random source. A deal drawn from it on each call could differ from
        // round to round.
        Random::Range(0, 1000);
        EXPECT_EQ(fallback.GetInfo()->Item->IapId()->DefaultSku(), first->Item->IapId()->DefaultSku()) << round;
    }
}

TEST_F(FixedOfferSpot, TheDevelopersCandidateStepsThroughEveryFallbackDealAndStopsAtBothEnds) {
    DebugFallbackOfferCandidate& debug = DebugFallbackOfferCandidate::Instance();
    EXPECT_EQ(&debug, &DebugFallbackOfferCandidate::Instance());
    // Every fallback deal of the draw, each as the spot's fallback card.
    ASSERT_EQ(debug.CardInfos().size(), 9U);
    for (const CardInfo& card : debug.CardInfos()) {
        EXPECT_EQ(card.Type, CardType::FallbackOffer);
        EXPECT_EQ(card.Category, Category::DailyDeals);
    }
    EXPECT_TRUE(debug.Eligible());

    // The instance lives for the whole run: start from the first card, whatever an earlier test left selected.
    for (std::size_t i = 0; i < debug.CardInfos().size(); ++i) debug.SelectPreviousInfo();
    // Nine steps back are enough from any of the nine cards, even from index 8.
    EXPECT_EQ(debug.GetInfo()->Item, debug.CardInfos()[0].Item);
    // One more step back stays on the first card instead of wrapping to the last.
    debug.SelectPreviousInfo();
    EXPECT_EQ(debug.GetInfo()->Item, debug.CardInfos()[0].Item);
    debug.SelectNextInfo();
    EXPECT_EQ(debug.GetInfo()->Item, debug.CardInfos()[1].Item);
    // GetAllCardInfos holds just the selected card, while CardInfos lists all nine.
    ASSERT_EQ(debug.GetAllCardInfos().size(), 1U);
    EXPECT_EQ(debug.GetAllCardInfos().front().Item, debug.CardInfos()[1].Item);
    // Eleven steps from index 1 go well past the last index, 8. Wrapping round would end on index
    // 3, so only stopping at the end passes.
    for (std::size_t i = 0; i < debug.CardInfos().size() + 2; ++i) debug.SelectNextInfo();
    EXPECT_EQ(debug.GetInfo()->Item, debug.CardInfos().back().Item);
}

}  // namespace
}  // namespace karvex::store
