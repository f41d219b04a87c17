#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/routes.h"

namespace karvex::backend {

/// A user name and password, as basic authentication carries them.
struct BasicCredentials {
    std::string login;
    std::string password;
};

/// Whether two secrets are the same, in a time that tells nothing of where they differ or how long either is.
bool SameSecret(std::string_view given, std::string_view kept);

/// The credentials of an "Authorization" header of the basic scheme; none when the header is missing, of another
/// scheme, or not Base64 of a name and a password joined by ":".
std::optional<BasicCredentials> BasicCredentialsOf(const Request& request);

/// What an "Authorization" header of the given scheme ("Basic", "Bearer") carries after it; none when the header is
/// missing, of another scheme, or carries nothing.
std::optional<std::string> AuthorizationOf(const Request& request, std::string_view scheme);

/// The cloud-save service's account, which every request of the game's cloud save carries: the settings topic
/// "cloud_save" of the stand-in's root folder, "config/cloud_save.json" with "config/local/cloud_save.json" laid over
/// it, as the game itself reads them. None when either member is missing or empty, and then no request is let in.
std::optional<BasicCredentials> CloudSaveAccount(const World& world);

/// The answer to a request whose credential is missing or wrong: 401 with the stand-in's error body.
WebAnswer Unauthorized();

}  // namespace karvex::backend
