#pragma once

#include "base/tracked.h"

namespace karvex::offers {

/// What the offers hub drives in each of its offers: set-up, a session at each resume and its end at each pause,
/// tear-down.
class IOffer : public Tracked {
public:
    virtual ~IOffer() = default;

    virtual void Init() {}
    virtual void DeInit() {}
    virtual void OnStartSession() {}
    virtual void OnEndSession() {}
    virtual bool CanShowOffer() const = 0;
};

}  // namespace karvex::offers
