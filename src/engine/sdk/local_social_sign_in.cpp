#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "base/fields.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "engine/sdk/social_sign_in_page.h"

// The social network's log-in, over its identity service, which the "social" settings name. The person consents on
// the network's page (`SocialSignInPage`, the game having no browser) with their email and password; the service
// answers a one-time code, which is exchanged for an access token. The token is kept in the device's keychain until the
// log-out and is never written anywhere else or logged. The game service's sign-in is not here: it has its own client.

namespace karvex::sdk {
namespace {

constexpr std::string_view SessionKey = "social.session";
constexpr double TimeOutSeconds = 15;

struct SocialSettings {
    /// Ends in "/"; empty where the device has no log-in of the network.
    std::string identityUrl;
    /// The game as the network knows it.
    std::string appId;

    void Describe(Fields& fields) {
        fields("identityUrl", identityUrl);
        fields("appId", appId);
    }
};

SocialSettings Current() {
    return Settings::Read<SocialSettings>("social");
}

std::int64_t UnixNow() {
    return DateTime(Time::UtcTicks()).ToUnixSeconds();
}

/// A read of the person's own graph: a path of letters, digits, "_" and "/", and perhaps a query. Nothing that could
/// leave the graph, such as "..", a scheme or a host.
bool IsGraphQuery(std::string_view query) {
    const std::string_view path = query.substr(0, query.find('?'));
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return false;
    for (const char letter : path) {
        const bool allowed = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                             (letter >= '0' && letter <= '9') || letter == '_' || letter == '/';
        if (!allowed) return false;
    }
    return query.find('#') == std::string_view::npos;
}

std::shared_ptr<HttpTransfer> PostJson(const std::string& url, const JsonValue& body, http::Callback onDone) {
    HttpRequest request{.method = "POST", .url = url, .body = body.Dump(), .timeoutSeconds = TimeOutSeconds};
    request.headers.Set("Content-Type", "application/json; charset=UTF-8");
    return http::Send(std::move(request), std::move(onDone));
}

std::optional<JsonValue> ObjectOf(const HttpResponse& response) {
    auto json = JsonValue::TryParse(response.body);
    return json && json->IsObject() ? json : std::nullopt;
}

/// The kept session: the network's user id, the access token and when it ends. Read from the keychain once.
using Session = std::optional<JsonValue>;
Global<std::optional<Session>> kept;

const Session& KeptSession() {
    if (!*kept) {
        const auto text = Get<Keychain>().Get(SessionKey);
        auto json = text ? JsonValue::TryParse(*text) : std::nullopt;
        *kept = Session(json && json->IsObject() ? json : std::nullopt);
    }
    return **kept;
}

/// One log-in, from the page's opening to its answer, which it gives once.
struct Flow {
    SocialSettings settings;
    std::function<void(const SignInResult&)> onDone;
    Ref<SocialSignInPage> page;
    bool asking = false;

    bool IsOver() const { return !onDone; }

    void Finish(const SignInResult& result) {
        if (page) page->Close();
        page = {};
        if (const auto done = std::exchange(onDone, {})) done(result);
    }
};

void Exchange(const std::shared_ptr<Flow>& flow, const std::string& code) {
    flow->asking = true;
    const JsonValue body = JsonValue::Object({{"client_id", flow->settings.appId}, {"code", code}});
    PostJson(flow->settings.identityUrl + "oauth/access_token", body, [flow](const HttpResponse& response) {
        flow->asking = false;
        if (flow->IsOver()) return;
        const auto answer = ObjectOf(response);
        const std::string token = answer ? (*answer)["access_token"].AsString() : std::string();
        const std::string userId = answer ? (*answer)["user_id"].AsString() : std::string();
        if (!response.IsSuccess() || token.empty() || userId.empty()) {
            Log::Warning("The social network refused the log-in's code: status {}", response.status);
            return flow->Finish({.error = "The social network refused the log-in"});
        }
        const JsonValue session = JsonValue::Object(
            {{"userId", userId}, {"accessToken", token}, {"expiresAt", UnixNow() + (*answer)["expires_in"].AsInt64()}});
        if (!Get<Keychain>().Set(SessionKey, session.Dump()))
            return flow->Finish({.error = "The log-in cannot be kept on this device"});
        *kept = Session(session);
        flow->Finish({.account = SocialAccount{.userId = userId, .accessToken = token}});
    });
}

void Authorize(const std::shared_ptr<Flow>& flow, const std::string& email, const std::string& password) {
    if (flow->asking || flow->IsOver() || !flow->page) return;
    flow->asking = true;
    flow->page->SetBusy(true);
    flow->page->ShowError("");
    const JsonValue body = JsonValue::Object(
        {{"client_id", flow->settings.appId}, {"email", email}, {"password", password}, {"scope", "public_profile"}});
    PostJson(flow->settings.identityUrl + "oauth/authorize", body, [flow](const HttpResponse& response) {
        flow->asking = false;
        if (flow->IsOver()) return;
        const auto answer = ObjectOf(response);
        if (response.IsSuccess() && answer && (*answer)["code"].IsString())
            return Exchange(flow, (*answer)["code"].AsString());
        // The page stays, so that the person can try again or cancel.
        if (!flow->page) return;
        flow->page->SetBusy(false);
        flow->page->ShowError(response.status == 401 ? "SocialLoginWrongCredentials" : "SocialLoginUnreachable");
    });
}

class LocalSocialSignIn : public SocialSignIn {
public:
    // The local providers keep their sessions in the preferences and have nothing to start.
    void Initialize(SignInProvider, std::function<void()> onDone) override {
        if (onDone) onDone();
    }

    bool IsAvailable(SignInProvider provider) const override {
        return provider == SignInProvider::SocialNetwork && !Current().identityUrl.empty();
    }

    std::optional<SocialAccount> Account(SignInProvider provider) const override {
        if (provider != SignInProvider::SocialNetwork) return std::nullopt;
        const Session& session = KeptSession();
        if (!session || (*session)["expiresAt"].AsInt64() <= UnixNow()) return std::nullopt;
        return SocialAccount{.userId = (*session)["userId"].AsString(),
                             .accessToken = (*session)["accessToken"].AsString()};
    }

    void SignIn(SignInProvider provider, std::function<void(const SignInResult&)> onDone) override {
        const auto answer = [&onDone](const SignInResult& result) {
            if (onDone) onDone(result);
        };
        if (!IsAvailable(provider)) return answer({.error = "Signing in is not available on this device"});
        if (const auto running = _flow.lock(); running && !running->IsOver())
            return answer({.error = "A log-in is under way"});
        auto flow = std::make_shared<Flow>(Flow{.settings = Current(), .onDone = std::move(onDone)});
        _flow = flow;
        // The page holds the flow while it shows; closing it in any way cancels what has not been answered.
        flow->page = SocialSignInPage::Open(
            [flow](const std::string& email, const std::string& password) { Authorize(flow, email, password); },
            [flow] { flow->Finish({}); });
        if (!flow->page) {
            Log::Error("The social network's page {} is missing", SocialSignInPage::TemplateName);
            flow->Finish({.error = "The log-in page is missing"});
        }
    }

    void SignOut(SignInProvider provider) override {
        if (provider != SignInProvider::SocialNetwork) return;
        Get<Keychain>().Remove(SessionKey);
        *kept = Session(std::nullopt);
    }

    void GraphGet(SignInProvider provider, std::string_view query,
                  std::function<void(const GraphResult&)> onDone) override {
        const auto account = Account(provider);
        if (!account || !IsGraphQuery(query)) {
            if (onDone) onDone({.error = true});
            return;
        }
        HttpRequest request{.url = Current().identityUrl + std::string(query), .timeoutSeconds = TimeOutSeconds};
        request.headers.Set("Authorization", "Bearer " + account->accessToken);
        http::Send(std::move(request), [onDone = std::move(onDone)](const HttpResponse& response) {
            if (!onDone) return;
            onDone(response.IsSuccess() ? GraphResult{.rawResult = response.body} : GraphResult{.error = true});
        });
    }

    void SetAdvertiserTracking(bool enabled) override { _advertiserTracking = enabled; }
    bool AdvertiserTracking() const override { return _advertiserTracking; }

private:
    std::weak_ptr<Flow> _flow;
    bool _advertiserTracking = false;
};

}  // namespace

template <>
std::unique_ptr<SocialSignIn> MakeLocal() {
    return std::make_unique<LocalSocialSignIn>();
}

}  // namespace karvex::sdk
