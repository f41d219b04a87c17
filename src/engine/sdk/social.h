#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

enum class SignInProvider { SocialNetwork, GameService };

struct SocialAccount {
    std::string userId;
    std::string name;
    std::string accessToken;
};

struct SignInResult {
    std::optional<SocialAccount> account;
    std::string error;  // empty when signed in or cancelled
};

/// A social network's answer to a read of its graph: the raw JSON text, unless it failed.
struct GraphResult {
    bool error = false;
    std::string rawResult;
};

/// Signing in with an account held elsewhere. Locally no provider is available and every attempt fails.
class SocialSignIn {
public:
    virtual ~SocialSignIn() = default;

    /// Starts the provider's layer; `onDone` runs once it is ready, at once where it needs no start-up.
    virtual void Initialize(SignInProvider provider, std::function<void()> onDone) = 0;
    virtual bool IsAvailable(SignInProvider provider) const = 0;
    virtual std::optional<SocialAccount> Account(SignInProvider provider) const = 0;
    virtual void SignIn(SignInProvider provider, std::function<void(const SignInResult&)> onDone) = 0;
    virtual void SignOut(SignInProvider provider) = 0;
    /// A GET of the signed-in account's graph, such as "me?fields=first_name,last_name". Answers an error where the
    /// provider has no graph or no one is signed in.
    virtual void GraphGet(SignInProvider provider, std::string_view query,
                          std::function<void(const GraphResult&)> onDone) = 0;
    /// Whether the network may tie what it measures of the game to the device's advertising id: the player's consent
    /// to tracking. Off until it is set. Locally nothing is measured, and the switch is only kept.
    virtual void SetAdvertiserTracking(bool enabled) = 0;
    virtual bool AdvertiserTracking() const = 0;
};

/// The system's share sheet, which hands a text to an application of the player's choosing. Locally the text goes to
/// the clipboard, and each share is a line of "reports/share.jsonl" in the data folder.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual void Share(std::string_view title, std::string_view text) = 0;
};

/// The platform's game achievements, reported by id with the progress in percent. Locally each report is a line of
/// "reports/achievements.jsonl" in the data folder, and it always succeeds.
class GameAchievements {
public:
    virtual ~GameAchievements() = default;
    virtual void ReportProgress(std::string_view achievementId, double percent, std::function<void(bool)> onDone) = 0;
};

/// The help centre. Locally it is the page that the "device" settings name as `helpCenterUrl`, if any.
class SupportDesk {
public:
    virtual ~SupportDesk() = default;

    virtual bool IsAvailable() const = 0;
    /// Answers whether it was shown.
    virtual bool ShowHelpCenter() = 0;
};

/// A web page over the game. Locally it is not available.
class WebView {
public:
    using MessageHandler = std::function<void(std::string_view message)>;

    virtual ~WebView() = default;

    virtual bool IsAvailable() const = 0;
    /// Answers whether it was shown.
    virtual bool Show(std::string_view url, MessageHandler onMessage) = 0;
    virtual void Close() = 0;
};

}  // namespace karvex::sdk
