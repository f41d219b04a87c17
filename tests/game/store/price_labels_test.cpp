/*
 * Checks the texts that store labels and the price formatter produce for subscription prices,
 * currency amounts, discount badges and packs sold for money. The label tests run tables of cases,
 * each building a fresh object, filling the component's fields from JSON and comparing the
 * resulting text. Whether a pack has a price is controlled through the ProductInfoProvider on its
 * IapId, which belongs to the loaded pack and not to the label, so a test that changes it affects
 * whatever else reads that pack.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/currency_card.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/panel/price_labels.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

class PriceLabels : public GameTest {
protected:
    // The loaded pack is dereferenced unchecked, so the name must be that of an existing pack
    // under packs/subscriptions/.
    static StoreItemPackData& Pack(const std::string& name) {
        return *Resources::Load<StoreItemPackData>("packs/subscriptions/" + name);
    }
};

// A subscription's price says how long its free trial is, while it has one.
TEST_F(PriceLabels, AFreeTrialsPriceNamesItsDaysAndAPlainOneIsTheUpperCasedPrice) {
    CreateApp();
    subscriptions::SubscriptionAbTestConfig threeDays;
    threeDays.Enable3DaysFreeTrial = true;
    // The override has to be in place before the packs are asked about their trials; the
    // assertions below confirm that it leaves exactly one of the two with a free trial.
    subscriptions::SubscriptionAbTestConfig::DefaultFactory().Override = threeDays;
    // The expected texts are built from the prices read here, so the cases don't depend on a
    // particular amount or currency format.
    const std::string trialPrice = PriceTextOf(Pack("PremiumWeeklyFreeTrial3Days").IapId(), 1);
    const std::string plainPrice = PriceTextOf(Pack("PremiumWeekly").IapId(), 1);
    ASSERT_FALSE(trialPrice.empty());
    ASSERT_TRUE(Pack("PremiumWeeklyFreeTrial3Days").IapId()->HasFreeTrial());
    ASSERT_FALSE(Pack("PremiumWeekly").IapId()->HasFreeTrial());

    // The fourth row gives the plain pack the same trial format as the first and still expects the
    // bare price: the format applies only while the pack has a free trial. The third shows that
    // the fallback text needs no price.
    const struct {
        std::string pack;
        std::string fields;
        bool priceKnown;
        std::string text;
    } cases[] = {
        {"PremiumWeeklyFreeTrial3Days", R"({"_iapValueFormatText": "TryForFreeThenXPerWeekOneLine"})", true,
         "3 DAYS FREE, THEN " + ToUpper(trialPrice) + " A WEEK"},
        {"PremiumWeeklyFreeTrial3Days", R"({"_iapValueFormatText": "FreeTrialThenXPerWeek", "dontIncludeDays": true})",
         true, "THEN " + ToUpper(trialPrice) + " A WEEK"},
        {"PremiumWeeklyFreeTrial3Days", R"({"_iapText": "SubscriptionFreeTrial"})", false, "Free trial"},
        {"PremiumWeekly", R"({"_iapValueFormatText": "TryForFreeThenXPerWeekOneLine"})", true, ToUpper(plainPrice)},
        {"PremiumWeekly", "{}", false, ""},
    };
    for (const auto& [pack, fields, priceKnown, text] : cases) {
        SceneObject& object = SceneObject::Create("Price");
        FreeTrialPurchasePriceShowBehaviour& label = object.AddComponent<FreeTrialPurchasePriceShowBehaviour>();
        ASSERT_TRUE(ReadJsonText(fields, label)) << fields;
        const IapId& id = *Pack(pack).IapId();
        // For a case without a price, the exchange takes the provider out of the pack and leaves
        // an empty one, so the label finds no product info. For a priced case the pack is left
        // alone and known is just an unused empty value.
        auto known = priceKnown ? decltype(id.ProductInfoProvider)() : std::exchange(id.ProductInfoProvider, {});
        EXPECT_EQ(label.GetText(&id, 1), text) << pack << " " << fields;
        // Puts the provider back, since otherwise the pack would stay without a price for later
        // users of the same object.
        if (!priceKnown) id.ProductInfoProvider = std::move(known);
    }
}

// A card's plain amount label shows the amount as it stands; a multiplied one, the amount times its own multiplier, to
// the last digit.
TEST_F(PriceLabels, ACurrencyAmountLabelShowsTheAmountTimesItsMultiplier) {
    CreateApp();
    // 16777217 is 2^24 + 1, the first whole number a float can't hold; calculating in float would
    // show 16777216. In the last row 10^12 times 10^30 is far beyond 64 bits, and the lowest
    // 64-bit value is expected for it.
    const struct {
        bool multiplied;
        std::string fields;
        std::int64_t amount;
        std::int64_t shown;
    } cases[] = {
        {false, "{}", 1250, 1250},
        {false, "{}", 16777217, 16777217},
        {true, "{}", 1250, 1250},
        {true, R"({"amountMultiplier": 1.5})", 100, 150},
        {true, R"({"amountMultiplier": 1.5})", 3, 4},  // 4.5, cut toward zero
        {true, "{}", 16777217, 16777217},              // beyond what a float holds exactly
        {true, R"({"amountMultiplier": 1e30})", 1000000000000, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [multiplied, fields, amount, shown] : cases) {
        SceneObject& object = SceneObject::Create("Amount");
        // The amount label writes into this Label on the same object, which is where the test
        // reads the result.
        Label& text = object.AddComponent<Label>();
        // Both kinds are used through the base type, so SetAmount is called the same way for each
        // and only the component's own type decides whether the multiplier applies.
        currencycard::CurrencyCardAmountLabel& label =
            multiplied ? object.AddComponent<currencycard::MultipliedCurrencyCardAmountLabel>()
                       : object.AddComponent<currencycard::CurrencyCardAmountLabel>();
        ASSERT_TRUE(ReadJsonText(fields, label)) << fields;
        label.SetAmount(amount);
        EXPECT_EQ(text.Text(), core::FormattedString(shown)) << multiplied << fields << " " << amount;
    }
}

// The store cards' price and badge texts.
TEST_F(PriceLabels, TheStoresPriceTextsNameTheirCurrencyAndABadgeItsLargerPercent) {
    CreateApp();
    // Diamond amounts are shown times ten, so 5 becomes 50; the other currencies below keep their
    // number.
    EXPECT_EQ(PriceFormatter::FormatAmount(5, Currency::Hard), "[icon=diamond] 50");
    EXPECT_EQ(PriceFormatter::FormatAmount(5, Currency::Soft), localization::Localization::Format("SoftCurrency", "5"));
    EXPECT_EQ(PriceFormatter::FormatAmount(30, Currency::PVP), localization::Localization::Format("PvPCurrency", "30"));
    EXPECT_EQ(PriceFormatter::FormatAmount(7, Currency::Generic), "7");
    const struct {
        float percentOff;
        float percentMore;
        std::string text;
    } badges[] = {
        {10, 25, "-25%\nOFF"},
        {0, 25, "+25%\nMORE"},
        {12.5F, 0, "-12.5%\nOFF"},  // a fraction of a percent is not cut off
    };
    // The number is the larger of the two percentages, but the wording follows percentOff: 10 off
    // and 25 more reads "-25% OFF", and "MORE" appears only in the row where percentOff is 0.
    for (const auto& [off, more, text] : badges)
        EXPECT_EQ(PriceFormatter::GetOfferString(off, more), text) << off << " " << more;
    // The name contains both "soft" and "hard", and hard must win. A name with no known currency
    // in it, such as "gold" below, counts as sold for money.
    EXPECT_EQ(PriceFormatter::GetCurrencyFromSuffix("softhardpack"), Currency::Hard);
    EXPECT_EQ(PriceFormatter::GetCurrencyFromSuffix("pvppack"), Currency::PVP);
    EXPECT_EQ(PriceFormatter::GetCurrencyFromSuffix("gold"), Currency::Iap);
    EXPECT_EQ(PriceFormatter::GetIapPriceLabel(std::string()), "FREE");
}

// A pack sold for money is labelled by the price it is expected at while the platform's store has not priced it yet:
// a label of "FREE" would tell the player that a paid pack costs nothing.
TEST_F(PriceLabels, APackSoldForMoneyIsNotLabelledFreeBeforeTheStoreHasPricedIt) {
    CreateApp();
    const Ref<StoreItemPackData> pack = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack2");
    ASSERT_TRUE(pack && pack->IapId());
    // Answers every request with no product info, which is how a pack looks before the platform's
    // store has priced it.
    pack->IapId()->ProductInfoProvider = [](const IapId&, int) { return std::optional<ProductInfo>(); };
    const std::string expected = App::Store().Iap().GetExpectedPrice(pack->IapId()->DefaultId());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PriceFormatter::GetPriceLabel(*pack, 1), localization::Localization::Format("IAPValueFormat", expected));
    EXPECT_NE(PriceFormatter::GetPriceLabel(*pack, 1), PriceFormatter::GetFreeLabel());
}

using OlderStoreRow = EngineTest;

// A row compared with a reference pack writes its amount only once the shop prices both packs.
TEST_F(OlderStoreRow, ARowWithAReferencePackWaitsForBothPrices) {
    const Ref<StoreItemPackData> pack = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack2");
    const Ref<StoreItemPackData> reference = Resources::Load<StoreItemPackData>("packs/HardCurrencyPack1");
    ASSERT_TRUE(pack && reference);
    // Product info that carries nothing but the id is enough for the row to count a pack as
    // priced.
    const auto priced = [](const IapId& id, int) { return std::optional(ProductInfo{.ProductId = id.ProductId()}); };
    // Only the row's own pack is priced at first; the reference stays without a price until the
    // second half.
    pack->IapId()->ProductInfoProvider = priced;
    SceneObject& row = Spawn(R"({
      "StoreItemPack": { "_data": "packs/HardCurrencyPack2", "_referenceData": "packs/HardCurrencyPack1",
                         "_currencyAmountLabel": "Amount", "_currencyText": "HardCurrency" },
      "children": { "Amount": { "Rect": {}, "Label": {} } }
    })");
    StoreItemPack& item = *row.GetComponent<StoreItemPack>();
    Label& amount = *row.GetTransform().Find("Amount")->GetComponent<Label>();

    // A marker text, so that an update which writes nothing can be told from one that does.
    amount.SetText("unpriced");
    item.UpdateUI();
    EXPECT_EQ(amount.Text(), "unpriced") << "the reference pack has no price yet";

    reference->IapId()->ProductInfoProvider = priced;
    item.UpdateUI();
    EXPECT_NE(amount.Text(), "unpriced");
    EXPECT_NE(amount.Text().find(core::FormattedString(std::int64_t{55})), std::string::npos) << amount.Text();
    // The providers were set on the loaded packs, not on the row, so they are emptied here to keep
    // these made-up prices from staying behind.
    pack->IapId()->ProductInfoProvider = {};
    reference->IapId()->ProductInfoProvider = {};
}

}  // namespace
}  // namespace karvex::store
