#pragma once

#include <string>
#include <string_view>

namespace karvex::net {

/// Spells the routes of one handler on one server: "metagame.playerHandler.authenticate".
class RouteBuilder {
public:
    /// Keeps views of the names, which are literals, so that a handler's routes can be a constant.
    constexpr RouteBuilder(std::string_view serverName, std::string_view handlerName)
        : _serverName(serverName), _handlerName(handlerName) {}

    std::string RouteForAction(std::string_view action) const;

private:
    std::string_view _serverName;
    std::string_view _handlerName;
};

/// The status codes that every server of the game shares. Features have further codes of their own.
struct KarvexStatusCodes {
    /// Also what the client answers itself when there is no answer to read.
    static constexpr const char* CodeUnknown = "KVX-000";
    static constexpr const char* CodeOk = "KVX-200";
    static constexpr const char* CodeCreated = "KVX-201";
    static constexpr const char* CodeNotModified = "KVX-304";
    static constexpr const char* CodeBadRequest = "KVX-400";
    static constexpr const char* CodeUnauthorized = "KVX-401";
    static constexpr const char* CodeForbidden = "KVX-403";
    static constexpr const char* CodeNotFound = "KVX-404";
    static constexpr const char* CodeTooManyRequests = "KVX-429";
    static constexpr const char* CodeInternal = "KVX-500";
    static constexpr const char* CodeCheaterDetected = "KVX-453";

    static constexpr bool IsSuccess(std::string_view code) {
        return code == CodeOk || code == CodeCreated || code == CodeNotModified;
    }
    static constexpr bool IsCheater(std::string_view code) { return code == CodeCheaterDetected; }
    static constexpr bool IsPlayerNotFound(std::string_view code) { return code == CodeUnauthorized; }
};

}  // namespace karvex::net
