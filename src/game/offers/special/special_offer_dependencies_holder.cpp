#include "game/offers/special/special_offer_dependencies_holder.h"

#include "base/fields.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/store/items/special_offer_pack_data.h"

namespace karvex::offers {

SpecialOfferDependenciesHolder::SpecialOfferDependenciesHolder() = default;
SpecialOfferDependenciesHolder::~SpecialOfferDependenciesHolder() = default;

void SpecialOfferDependenciesHolder::Describe(Fields& fields) {
    fields("specialOfferPacks", _specialOfferPacks);
}

// Built at start, not at creation: the binder registers the packs with the store, which the application object makes
// beside this holder and after it. A caller that comes earlier has the parts built then.
void SpecialOfferDependenciesHolder::OnStart() {
    Build();
}

void SpecialOfferDependenciesHolder::Build() {
    if (_binder) return;
    _binder = std::make_unique<SpecialOfferPackBinder>(_specialOfferPacks);
    _buyer = std::make_unique<SpecialOfferBuyer>(*_binder);
    _offerConfig = SpecialOfferConfig::Get();
    _retriever = std::make_unique<NullSpecialOfferRetriever>();
}

SpecialOfferPackBinder& SpecialOfferDependenciesHolder::OfferPackBinder() {
    Build();
    return *_binder;
}

SpecialOfferBuyer& SpecialOfferDependenciesHolder::OfferBuyer() {
    Build();
    return *_buyer;
}

const SpecialOfferConfig& SpecialOfferDependenciesHolder::OfferConfig() {
    Build();
    return _offerConfig;
}

ISpecialOfferRetriever& SpecialOfferDependenciesHolder::OfferRetriever() {
    Build();
    return *_retriever;
}

}  // namespace karvex::offers
