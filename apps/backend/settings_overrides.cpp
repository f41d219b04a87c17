#include "backend/backend.h"

namespace karvex::backend {

// One member for each topic of config/ that holds the address of something the stand-in serves.
JsonValue Backend::SettingsOverrides() const {
    const JsonValue gameServer = JsonValue::Object({
        {"connector", SocketAddress()},
        {"backendApiUrl", Url()},
        {"cloudSaveUrl", Url()},
    });
    return JsonValue::Object({
        {"bundles", JsonValue::Object({{"contentUrl", Url() + "bundles/"}})},
        {"metagame", JsonValue::Object({{"environment", "Local"}, {"local", gameServer}})},
        {"purchases", JsonValue::Object({{"sandbox", true}})},
        {"remote_actions", JsonValue::Object({{"url", Url()}})},
        {"remote_config", JsonValue::Object({{"productionUrl", Url()}})},
        {"time", JsonValue::Object({{"timeUrl", Url() + "time"}})},
    });
}

}  // namespace karvex::backend
