#include "backend/backend.h"

namespace karvex::backend {

// One member for each topic of config/ that holds the address of something the stand-in serves.
JsonValue Backend::SettingsOverrides() const {
    const JsonValue gameServer = JsonValue::Object({
        {"connector", SocketAddress()},
        {"backendApiUrl", Url()},
        {"cloudSaveUrl", Url()},
    });
    // The platform's services take addresses without the closing "/".
    const auto platformUrl = [this](Host host) {
        std::string url = Url(host);
        url.pop_back();
        return url;
    };
    const JsonValue platform = JsonValue::Object({
        {"authentication", platformUrl(Host::Accounts)},
        {"metrics", platformUrl(Host::Metrics)},
        {"logs", platformUrl(Host::Logs)},
        {"store", platformUrl(Host::Store)},
        {"configuration", platformUrl(Host::Configuration)},
        {"cloudSave", platformUrl(Host::Game)},
        {"experiments", platformUrl(Host::Experiments)},
    });
    // The video sites' metadata services, also without the closing "/"; their domains stay those of config/.
    const JsonValue videoService = JsonValue::Object({{"service", platformUrl(Host::Game)}});
    return JsonValue::Object({
        {"bundles", JsonValue::Object({{"contentUrl", Url() + "bundles/"}})},
        {"campaigns", JsonValue::Object({{"url", Url()}})},
        {"inbox", JsonValue::Object({{"mailboxUrl", Url()}})},
        {"metagame", JsonValue::Object({{"environment", "Local"}, {"local", gameServer}})},
        {"platform", JsonValue::Object({{"environment", "Local"}, {"local", platform}})},
        {"purchases", JsonValue::Object({{"sandbox", true}})},
        {"remote_actions", JsonValue::Object({{"url", Url()}})},
        {"social", JsonValue::Object({{"identityUrl", Url(Host::Social) + "social/"}})},
        {"popup_tool", JsonValue::Object({{"url", Url()}})},
        {"remote_config", JsonValue::Object({{"productionUrl", Url()}})},
        {"time",
         JsonValue::Object(
             {{"ntpHosts", JsonValue::Array({"127.0.0.1"})}, {"ntpPort", NtpPort()}, {"timeUrl", Url() + "time"}})},
        {"videos", JsonValue::Object({{"youtube", videoService}, {"vimeo", videoService}})},
    });
}

}  // namespace karvex::backend
