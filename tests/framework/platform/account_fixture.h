#pragma once

#include <string>

#include "framework/platform/account/player_account.h"

namespace karvex::platform {

/// An account as the device would hold it before the service has said anything of its own.
inline PlayerAccount MakeAccount(std::string tenantId, std::string id, std::string token = {}) {
    PlayerAccount account;
    account.SetTenantId(std::move(tenantId));
    account.SetId(std::move(id));
    account.SetSecurityToken(std::move(token));
    return account;
}

// Callbacks hand over records by their faces; a test keeps a copy of what it heard.
inline PlatformAccountError Copied(const IPlatformAccountError& error) {
    return {error.Code(), error.Message()};
}

inline PlatformAuthenticationResult Copied(const IPlatformAuthenticationResult& result) {
    PlatformAuthenticationResult copy;
    copy.SetPlayer(result.Player());
    if (result.Error()) copy.SetError(*result.Error());
    return copy;
}

inline AccountAssociationError Copied(const IAccountAssociationError& error) {
    AccountAssociationError copy;
    copy.SetErrorType(error.ErrorType());
    copy.SetMessage(error.Message());
    return copy;
}

inline AccountRecoveryError Copied(const IAccountRecoveryError& error) {
    AccountRecoveryError copy;
    copy.SetErrorType(error.ErrorType());
    copy.SetMessage(error.Message());
    return copy;
}

inline ProviderAssociationLoadError Copied(const IProviderAssociationLoadError& error) {
    ProviderAssociationLoadError copy;
    copy.SetMessage(error.Message());
    return copy;
}

}  // namespace karvex::platform
