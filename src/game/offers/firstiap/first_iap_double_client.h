#pragma once

#include "engine/scene/component.h"

namespace karvex::offers {

/// Whether the first real-money purchase's doubled currency is offered now.
// TODO(offers): its handler and the server's eligibility; until then it is never offered.
class FirstIapDoubleClient : public Component {
public:
    bool CanBeShown() const { return false; }
};

}  // namespace karvex::offers
