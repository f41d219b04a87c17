#include "game/achievements/core/headshot_metrics.h"
#include "base/guard.h"

#include "base/log.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::achievements {

HeadshotMetrics::HeadshotMetrics(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status)
    : HandlerSender(communication, "metricsHandler"), _status(status) {}

void HeadshotMetrics::Get(std::function<void(int)> onPvpFatalHeadshots, std::function<void(int)> onTotalHeadShots) {
    // TODO(profilehub): answer from the player's statistics (the headshots recorded per mission and weapon) and ask
    // the server through PlayerMetrics; until the statistics exist the local count is 0.
    if (onTotalHeadShots) onTotalHeadShots(0);
    _status.ExecuteOnConnect(Guard(this, [this, onPvpFatalHeadshots = std::move(onPvpFatalHeadshots)] {
        const JsonValue request =
            JsonValue::Object({{"metrics", JsonValue::Object({{"pvp_fatal_headshots", JsonValue::Array()}})}});
        SendQuery<JsonValue>("getMetrics", request, "metrics", [onPvpFatalHeadshots](bool, const JsonValue& metrics) {
            const JsonValue value = metrics["pvp_fatal_headshots"];
            std::optional<int> count = value.TryInt();
            if (!count && value.IsString()) {
                if (const auto parsed = JsonValue::TryParse(value.AsString())) count = parsed->TryInt();
            }
            if (!count) {
                Log::Info("Metrics not found: pvp_fatal_headshots ");
                return;
            }
            if (onPvpFatalHeadshots) onPvpFatalHeadshots(*count);
        });
    }));
}

}  // namespace karvex::achievements
