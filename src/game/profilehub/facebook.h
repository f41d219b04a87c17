#pragma once

#include <string>

#include "base/signal.h"

namespace karvex::profilehub {

/// The player's social-network login.
// TODO(profilehub): initialisation, logging in, friends and the advertiser-tracking switch.
class Facebook : public Tracked {
public:
    Signal<> SessionStateChanged;

    bool IsLoggedIn() const;
    /// Empty while logged out.
    std::string UserId() const;
    void Logout();
};

}  // namespace karvex::profilehub
