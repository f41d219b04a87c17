/*
 * Adjusts a special offer in place: scales its gold, forces the configured layout and picks the
 * item to put forward. The layout step calls the selection itself when the result is a new card,
 * and the selection leaves an offer alone that already names a main offer, so running it again
 * changes nothing.
 */
#include "game/offers/special/special_offer_retriever.h"

#include "game/app/app.h"
#include "game/offers/special/special_offer_config.h"
#include "game/store/multipliers.h"

namespace karvex::offers {

using store::MainSpecialOfferType;
using store::SpecialMainOffer;

void SpecialOfferRetriever::ApplySoftCurrencyMultiplier(store::SpecialOfferData& offerData) {
    const float multiplier = App::IapSoftCurrencyMultiplier().GetMultiplier();
    // The amount is overwritten, so call this once per offer: 1000 gold at 1.5 becomes 1500, and a
    // second call would make it 2250. The cast drops the fraction: 101 at 1.5 gives 151.
    offerData.Contents.gold = static_cast<std::int64_t>(static_cast<float>(offerData.Contents.gold) * multiplier);
}

void SpecialOfferRetriever::CheckAndApplySpecialOfferLayoutOverride(store::SpecialOfferData& offerData) {
    const SpecialOfferLayoutOverrideConfig& config = SpecialOfferLayoutOverrideConfig::Get();
    if (!config.Enabled) return;
    offerData.Layout.SpecialOfferLayout = config.GetLayoutToOverride();
    // The test reads the layout just forced, so an offer that arrived as a new card but was given
    // another layout gets no main offer here.
    if (offerData.Layout.SpecialOfferLayout == store::SpecialOfferLayout::NewCard) {
        CheckAndSelectMainOfferForOffersWithoutOne(offerData);
    }
}

void SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(store::SpecialOfferData& offerData) {
    if (!offerData.Layout.MainOffer.IsEmpty()) return;
    const store::SpecialOfferContents& contents = offerData.Contents;
    const auto select = [&](std::string id, MainSpecialOfferType type) {
        offerData.Layout.MainOffer = SpecialMainOffer{std::move(id), type};
    };
    // The first kind that is present wins, whatever follows it. An offer with only gold, gems or
    // tokens matches none of these tests and keeps its empty main offer.
    if (!contents.weapons.empty()) return select(contents.weapons.front(), MainSpecialOfferType::Weapon);
    if (!contents.gears.empty()) return select(contents.gears.front(), MainSpecialOfferType::Gear);
    if (!contents.temporaryBoosts.empty()) {
        return select(contents.temporaryBoosts.front().id, MainSpecialOfferType::TemporaryBoost);
    }
    if (!contents.genericCurrencies.empty()) {
        return select(contents.genericCurrencies.begin()->first, MainSpecialOfferType::GenericCurrencies);
    }
    if (!contents.lootBoxes.empty()) return select(contents.lootBoxes.front().lootBoxID, MainSpecialOfferType::LootBox);
    if (!contents.specialBullets.empty()) {
        return select(contents.specialBullets.front().id, MainSpecialOfferType::SpecialBullet);
    }
}

}  // namespace karvex::offers
