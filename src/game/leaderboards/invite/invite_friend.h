#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::profile {
class RegionList;
}

namespace karvex::leaderboards {

/// The invite-a-friend offer: the client configuration "InviteFriend". Its one factory is the record's own
/// `DefaultFactory()`, which the typed-config base makes over the game's remote configuration with the type; `Get`
/// answers its current record.
struct InviteFriendConfig : remoteconfig::ClientConfig<InviteFriendConfig, "InviteFriend"> {
    bool Enabled = true;
    /// The install link put into the invitation.
    std::string Link =
        "https://app.attribution.karvex.example/zr4wqn8?redirect_android=https%3A%2F%2Fapp.attribution."
        "karvex.example%2Fm2pd5ve";

    void Describe(Fields& fields);
};

/// Inviting friends with a text that carries the install link, through the device's share sheet.
struct InviteFriend {
    static constexpr const char* TitleLocalizationKey = "InviteFriend";
    static constexpr const char* MessageFormatLocalizationKey = "InviteFriendMessage";

    /// Switched on, and past the first city or from its seventh normal mission on.
    static bool CanInviteFriend(const InviteFriendConfig* config, const profile::RegionList* regions);
    /// The invitation with the configured link.
    static std::string GetLocalizedMessageWithLink();
    /// Nothing unless both texts are there.
    static void Invite(const std::string& localizedTitle, const std::string& localizedFormattedMessage);
};

}  // namespace karvex::leaderboards
