#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::sdk {
struct GraphResult;
}

namespace karvex::profilehub {

/// The player's social-network login: signing in and out, and the player's name there as a default player name.
class Facebook : public Tracked {
public:
    /// "Facebook".
    struct Config : remoteconfig::ClientConfig<Config, "Facebook"> {
        bool LoginEnabled = true;
        void Describe(Fields& fields) { fields("LoginEnabled", LoginEnabled); }
    };

    struct User {
        /// None until fetched.
        std::optional<std::string> Name;
    };

    Facebook();

    /// Raised once, when the network's layer is ready.
    Signal<> Initialized;
    /// After a login, also one found at start-up, and after a logout.
    Signal<> SessionStateChanged;

    bool IsInitialized() const { return _isInitialized; }
    /// Initialised, signed in there, and the local user known.
    bool IsLoggedIn() const;
    const std::optional<User>& LocalUser() const { return _localUser; }
    /// Empty while it is unknown.
    std::string LocalUserName() const { return _localUser && _localUser->Name ? *_localUser->Name : std::string(); }
    /// Empty while logged out.
    std::string UserId() const;
    /// Answers true once signed in; false when switched off, cancelled, failed, or while another login runs.
    void Login(std::function<void(bool)> callback);
    void Logout();
    void Clear();
    enum class HttpMethod { Get, Post, Delete };
    /// A request of the network's graph, passed on as it is. The network's layer reads its graph only: any other
    /// method is answered with an error.
    void API(std::string_view query, HttpMethod method, std::function<void(const sdk::GraphResult&)> callback,
             const std::map<std::string, std::string>& formData = {});
    /// A missing or unreadable "Facebook" reads as the record's defaults, login enabled.
    static Config GetConfig() { return Config::Get(); }

private:
    /// When the network's layer has started.
    void OnInitialized();
    bool SdkLoggedIn() const;
    void OnLoggedIn();
    void FetchName();

    bool _isInitialized = false;
    bool _isBusy = false;
    std::optional<User> _localUser;
};

}  // namespace karvex::profilehub
