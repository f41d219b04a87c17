#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/offers/special/special_offer_config.h"

namespace karvex::store {
class SpecialOfferPackData;
}

namespace karvex::offers {

class ISpecialOfferRetriever;
class SpecialOfferBuyer;
class SpecialOfferPackBinder;

/// Holds the parts that sell the game server's special offers: their binder to the shipped packs, their buyer, the
/// retriever and the configuration read at start.
class SpecialOfferDependenciesHolder : public Component {
public:
    SpecialOfferDependenciesHolder();
    ~SpecialOfferDependenciesHolder() override;
    void Describe(Fields& fields) override;

    SpecialOfferPackBinder& OfferPackBinder();
    SpecialOfferBuyer& OfferBuyer();
    ISpecialOfferRetriever& OfferRetriever();
    /// Read once, with the other parts.
    const SpecialOfferConfig& OfferConfig();
    bool IsEnabled() { return OfferConfig().IsEnabled; }

protected:
    void OnStart() override;

private:
    void Build();

    std::vector<Ref<store::SpecialOfferPackData>> _specialOfferPacks;
    std::unique_ptr<SpecialOfferPackBinder> _binder;
    std::unique_ptr<SpecialOfferBuyer> _buyer;
    std::unique_ptr<ISpecialOfferRetriever> _retriever;
    SpecialOfferConfig _offerConfig;
};

}  // namespace karvex::offers
