#pragma once

#include "engine/scene/component.h"

namespace karvex::offers {

/// Holds the parts that sell the game server's special offers: their retriever, their binder to store packs and
/// their buyer.
// TODO(offers): the retriever, the binder and the buyer; until then no special offer is held.
class SpecialOfferDependenciesHolder : public Component {
public:
    bool HasValidOffer() const { return false; }
};

}  // namespace karvex::offers
