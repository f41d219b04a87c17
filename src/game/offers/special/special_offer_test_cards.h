#pragma once

#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/store/special_offer_data.h"

namespace karvex {
class LayoutGroup;
class Transform;
}  // namespace karvex

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::offers {

class SpecialOfferBuyer;

/// A special offer as it is written in a template: its contents, its prices and how it is shown.
struct AuthoredSpecialOffer {
    store::SpecialOfferData offer;

    void Describe(Fields& fields);
};

/// In the store's test mode (the "AppleTest" switch), one special-offer card for each price of a list, all made from
/// one written offer, each of which can be bought; outside it, nothing.
class SpecialOfferAppleTestCardsPresenter : public Component {
public:
    void Describe(Fields& fields) override;

    /// For each price p, in order: the template's offer under the product `productIdPrefix` + p, its compared price
    /// 2p, p times its gems and gold, and ending four hours after the first was made.
    std::vector<store::SpecialOfferData> GetOffersForAppleTest() const;
    void ConfigureDependencies();
    const std::vector<Ref<SceneObject>>& Cards() const { return _cards; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateCards();
    void BuyOffer(const Ref<SceneObject>& card, const store::SpecialOfferData& offer);
    void OnOfferBought(const Ref<SceneObject>& card, const store::SpecialOfferData& offer, bool success);
    void DestroyCards();
    Routine LayOutNextFrame();

    AuthoredSpecialOffer _offerTemplate;
    std::string _productIdPrefix;
    std::vector<int> _prices;
    Ref<SceneObject> _specialOfferCard;
    Ref<Transform> _cardsContainer;
    Ref<LayoutGroup> _packagesTable;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopup;
    std::vector<Ref<SceneObject>> _cards;
    SpecialOfferBuyer* _offerBuyer = nullptr;
};

}  // namespace karvex::offers
