/*
 * Routes account requests to the login provider registered for a type, and talks to the account
 * service to recover an account, link one to a provider's user or list an account's providers.
 * Recovery and linking first check that the provider is there, enabled and logged in, then send
 * its user id and token. Answers come back through callbacks, which are dropped once the
 * controller has ended. A successful answer updates the providers' associated flags before the
 * caller hears of it, except in RequestAssociatedProviders, which only reports. The task overloads
 * wrap the callback ones.
 */
#include "framework/platform/account/login_controller.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "base/fields.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"

namespace karvex::platform {
namespace {

// Call it only when the response has an error, as the error is dereferenced. The status goes into
// both the code and the text: message "Timeout" with status 504 reads "Timeout (504)".
template <class T>
PlatformAccountError NetworkFailure(const IPlatformNetworkResponse<T>& response) {
    return {response.StatusCode(), fmt::format("{} ({})", response.Error()->Message, response.StatusCode())};
}

}  // namespace

LoginController::LoginController(IPlatformNetworkingInternal& networking, const IPlatformIdentification& identification)
    : _networking(networking), _identification(identification) {}

// Each kind gets code 400, so only the message tells them apart. `additional` is used for
// ProviderNotFound alone.
PlatformAccountError LoginController::ToAccountError(LoginControllerError kind, ProviderType type,
                                                     const std::string& additional) {
    const std::string name = EnumName(type);
    switch (kind) {
        case LoginControllerError::NotAvailable: return {400, name + " not available for current platform."};
        case LoginControllerError::NotLoggedIn: return {400, name + ": User not logged in."};
        case LoginControllerError::FailedToLogin: return {400, name + ": Failed to log in"};
        case LoginControllerError::ProviderNotFound: return {400, "Unable to retrieve provider. " + additional};
    }
    // Reached only by a value outside the cases above.
    return {400, "Unknown error during request."};
}

// The same address as AssociateAccountRoute; the HTTP method tells them apart, GET to recover and
// POST to link.
std::string LoginController::RecoverAccountRoute(const std::string& providerName) {
    return PlatformAccountManager::ServiceUrl() + "/providers/" + providerName + "/accounts";
}

std::string LoginController::AssociateAccountRoute(const std::string& providerName) {
    return PlatformAccountManager::ServiceUrl() + "/providers/" + providerName + "/accounts";
}

std::string LoginController::GetAccountProvidersRoute(const std::string& accountId) {
    return PlatformAccountManager::ServiceUrl() + "/accounts/" + accountId + "/providers";
}

// Null when no provider is registered for the type. The pointer is borrowed: the map keeps
// ownership.
ILoginProvider* LoginController::Find(ProviderType type) const {
    const auto found = _providers.find(type);
    return found == _providers.end() ? nullptr : found->second.get();
}

void LoginController::SetupAnalytics(IAnalytics* analytics) {
    const auto found = _providers.find(ProviderType::Facebook);
    if (found == _providers.end()) return;
    // The cast yields null when the provider registered under this type is of another class, and
    // the analytics are then not passed on.
    if (auto* facebook = dynamic_cast<FacebookProvider*>(found->second.get())) facebook->SetupAnalytics(analytics);
}

void LoginController::Login(ProviderType type, std::function<void(const PlayerInfoFromProvider&)> success,
                            Failure failure) {
    ILoginProvider* provider = Find(type);
    // A type with no registered provider is answered as not found, naming the type, so that a caller is never left
    // waiting for an answer that no provider will give; the lookup and the link do the same.
    if (!provider) {
        if (failure) failure(ToAccountError(LoginControllerError::ProviderNotFound, type, EnumName(type)));
        return;
    }
    // The provider's own error text is dropped in favour of the general login failure. The
    // callback captures no `this`, so it does not depend on the controller still being there when
    // the provider answers.
    provider->Login(std::move(success), [type, failure](const std::string&) {
        if (failure) failure(ToAccountError(LoginControllerError::FailedToLogin, type));
    });
}

bool LoginController::Logout(ProviderType type) {
    if (ILoginProvider* provider = Find(type)) return provider->Logout();
    if (_logger) _logger->LogWarning("Trying to logout from a provider that is not initialized.");
    return false;
}

bool LoginController::IsLogged(ProviderType type) const {
    const ILoginProvider* provider = Find(type);
    return provider && provider->IsLogged();
}

bool LoginController::IsAssociated(ProviderType type) const {
    const ILoginProvider* provider = Find(type);
    return provider && provider->IsAssociated();
}

bool LoginController::IsWaitingLoginResponse(ProviderType type) const {
    const ILoginProvider* provider = Find(type);
    return provider && provider->IsWaitingLoginResponse();
}

bool LoginController::IsEnabled(ProviderType type) const {
    const ILoginProvider* provider = Find(type);
    return provider && provider->IsEnabled();
}

// An empty result has two meanings: no provider is registered, which is logged, or the provider
// has no user id, which is not.
std::string LoginController::GetUserId(ProviderType type) const {
    if (const ILoginProvider* provider = Find(type)) return provider->GetUserId().value_or("");
    if (_logger) _logger->LogError("Trying to get user id from a provider that is not initialized.");
    return "";
}

// The first failing test decides the error, so a provider that is both disabled and logged out is
// reported as not available. An empty result also guarantees that Find gives a provider, which the
// callers rely on when they dereference it.
std::optional<PlatformAccountError> LoginController::Check(ProviderType type) const {
    const ILoginProvider* provider = Find(type);
    if (!provider) return ToAccountError(LoginControllerError::ProviderNotFound, type, EnumName(type));
    if (!provider->IsEnabled()) return ToAccountError(LoginControllerError::NotAvailable, type);
    if (!provider->IsLogged()) return ToAccountError(LoginControllerError::NotLoggedIn, type);
    return std::nullopt;
}

// Names that match no type are logged and skipped, so the result can be shorter than the input:
// three names with one unknown give two types. Order and repeats are kept.
std::vector<ProviderType> LoginController::Parse(const std::vector<Provider>& providers) const {
    std::vector<ProviderType> types;
    for (const Provider& provider : providers) {
        if (const auto type = ProviderTypes::From(provider.ProviderName)) {
            types.push_back(*type);
        } else if (_logger) {
            _logger->LogError("LoginController: Provider \"" + provider.ProviderName + "\" not found.");
        }
    }
    return types;
}

// The list is taken as the whole truth: every flag is cleared before the listed ones are set, so
// an empty list leaves no provider associated. Listed types without a registered provider are
// passed over.
void LoginController::MarkAssociated(const std::vector<ProviderType>& types) {
    for (const ProviderType type : ProviderTypes::All()) {
        if (ILoginProvider* provider = Find(type)) provider->SetAssociated(false);
    }
    for (const ProviderType type : types) {
        if (ILoginProvider* provider = Find(type)) provider->SetAssociated(true);
    }
}

void LoginController::RecoverAccount(
    ProviderType type, std::function<void(const IPlayerAccount&, const std::vector<ProviderType>&)> success,
    Failure failure) {
    // A failed check answers within this call, before any request is sent.
    if (const auto error = Check(type)) {
        if (failure) failure(*error);
        return;
    }
    const ILoginProvider& provider = *Find(type);
    const NameValueCollection query = {{"tenantId", {_identification.TenantId()}},
                                       {"providerUserId", {provider.GetUserId().value_or("")}},
                                       {"providerUserToken", {provider.GetUserToken().value_or("")}}};
    _networking.SendRequest<RecoverAccountResponse>(
        HTTPMethod::Get, RecoverAccountRoute(provider.GetProviderName().value_or("")), {}, {}, query, {},
        [this, alive = std::weak_ptr(_alive), success,
         failure](const IPlatformNetworkResponse<RecoverAccountResponse>& response) {
            // This test must come before any use of `this`, which dangles once the controller is
            // gone. Neither callback runs in that case.
            if (alive.expired()) return;
            // A transport error is looked at first, then a body that could not be read; the data
            // is used only when neither is present.
            if (response.Error()) {
                if (failure) failure(NetworkFailure(response));
                return;
            }
            if (response.DeserializationException()) {
                if (failure)
                    failure(PlatformAccountError(response.StatusCode(), "Failed to deserialize the server response"));
                return;
            }
            // A copy, because the account is adjusted below before it is handed on.
            RecoverAccountResponse answer = response.Data();
            // The raw text is parsed a second time so that ClearNullAccountData can look at the
            // account as the server sent it. If that parse fails, the account stays as
            // deserialized.
            if (const auto object = JsonValue::TryParse(response.RawData())) {
                ClearNullAccountData(answer.Account, (*object)["account"]);
            }
            const std::vector<ProviderType> types = Parse(answer.Providers);
            // Done before `success` runs, so a callback that asks IsAssociated already sees the
            // new state.
            MarkAssociated(types);
            if (success) success(answer.Account, types);
        });
}

// The account is read only while the body is built, so it need not outlive this call.
void LoginController::AssociateAccountToPlayer(const IPlayerAccount& account, ProviderType type,
                                               ProvidersSuccess success, Failure failure) {
    if (const auto error = Check(type)) {
        if (failure) failure(*error);
        return;
    }
    const ILoginProvider& provider = *Find(type);
    const JsonValue body = JsonValue::Object({{"tenantId", _identification.TenantId()},
                                              {"providerUserId", provider.GetUserId().value_or("")},
                                              {"providerUserToken", provider.GetUserToken().value_or("")},
                                              {"accountId", account.Id()}});
    _networking.SendRequest<RecoverAccountResponse>(
        HTTPMethod::Post, AssociateAccountRoute(provider.GetProviderName().value_or("")), {}, body, {}, {},
        [this, alive = std::weak_ptr(_alive), type, success,
         failure](const IPlatformNetworkResponse<RecoverAccountResponse>& response) {
            if (alive.expired()) return;
            if (response.Error()) {
                if (failure) failure(NetworkFailure(response));
                return;
            }
            if (response.DeserializationException()) {
                if (failure)
                    failure(PlatformAccountError(response.StatusCode(), "Failed to deserialize the server response"));
                return;
            }
            // The provider is looked up again because the answer comes later than the check. Only
            // this type's flag is raised and the others stay as they were, even though the answer
            // lists providers too.
            if (ILoginProvider* associated = Find(type)) associated->SetAssociated(true);
            if (success) success(Parse(response.Data().Providers));
        });
}

// Exactly one half of the pair is filled: the recovered account or the error. The callbacks share
// the task's state, so it outlives this function, and the value is stored before Finish so that
// whoever sees the task finished finds it there. When the check fails, the task is already
// finished on return.
PlatformTask<std::pair<std::optional<RecoveredAccount>, std::optional<PlatformAccountError>>>
LoginController::RecoverAccount(ProviderType type) {
    PlatformTask<std::pair<std::optional<RecoveredAccount>, std::optional<PlatformAccountError>>> task;
    RecoverAccount(
        type,
        [state = task.Shared()](const IPlayerAccount& account, const std::vector<ProviderType>& providers) {
            state->value.emplace(RecoveredAccount{PlayerAccount(account), providers}, std::nullopt);
            state->Finish();
        },
        [state = task.Shared()](const IPlatformAccountError& error) {
            state->value.emplace(std::nullopt, PlatformAccountError(error.Code(), error.Message()));
            state->Finish();
        });
    return task;
}

PlatformTask<std::optional<PlatformAccountError>> LoginController::AssociateAccountToPlayer(
    const IPlayerAccount& account, ProviderType type) {
    PlatformTask<std::optional<PlatformAccountError>> task;
    AssociateAccountToPlayer(
        account, type,
        [state = task.Shared()](const std::vector<ProviderType>&) {
            // Stores an empty optional as the task's value: the request has been answered and
            // there is no error.
            state->value.emplace(std::nullopt);
            state->Finish();
        },
        [state = task.Shared()](const IPlatformAccountError& error) {
            state->value.emplace(PlatformAccountError(error.Code(), error.Message()));
            state->Finish();
        });
    return task;
}

// Unlike recovery and linking, this needs no logged-in provider, as it asks by account id alone.
// It leaves the associated flags untouched; GetAccountProviders is the variant that updates them.
void LoginController::RequestAssociatedProviders(const IPlayerAccount& account, ProvidersSuccess success,
                                                 Failure failure) {
    _networking.SendRequest<GetPlayerProvidersResponse>(
        HTTPMethod::Get, GetAccountProvidersRoute(account.Id()), {}, {}, {{"tenantId", {_identification.TenantId()}}},
        {},
        [this, alive = std::weak_ptr(_alive), success,
         failure](const IPlatformNetworkResponse<GetPlayerProvidersResponse>& response) {
            if (alive.expired()) return;
            if (response.Error()) {
                if (failure) failure(NetworkFailure(response));
                return;
            }
            if (const auto& fault = response.DeserializationException()) {
                if (failure) {
                    // Here the parser's own message is added to the error, which the other two
                    // requests leave out.
                    failure(PlatformAccountError(response.StatusCode(),
                                                 "Failed to deserialize the server response. Error=" + *fault));
                }
                return;
            }
            if (success) success(Parse(response.Data().Providers));
        });
}

void LoginController::GetAccountProviders(const IPlayerAccount& account, ProvidersSuccess success, Failure failure) {
    RequestAssociatedProviders(
        account,
        [this, success](const std::vector<ProviderType>& types) {
            // Using `this` without a test of its own is sound because RequestAssociatedProviders
            // calls back only after checking that the controller is still alive. On failure the
            // flags keep their earlier values.
            MarkAssociated(types);
            if (success) success(types);
        },
        std::move(failure));
}

}  // namespace karvex::platform
