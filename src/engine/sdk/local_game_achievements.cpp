#include "base/json.h"
#include "engine/device/data_folder.h"
#include "engine/scene/time.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/social.h"

namespace karvex::sdk {
namespace {

/// Writes down each report, as the platform's game services would keep it.
class RecordedGameAchievements : public GameAchievements {
public:
    void ReportProgress(std::string_view achievementId, double percent, std::function<void(bool)> onDone) override {
        _file.Append(
            JsonValue::Object({{"id", achievementId}, {"percent", percent}, {"utcTicks", Time::UtcTicks()}}).Dump());
        if (onDone) onDone(true);
    }

private:
    EventFile _file{DataFolder::Path() / "reports/achievements.jsonl"};
};

}  // namespace

template <>
std::unique_ptr<GameAchievements> MakeLocal() {
    return std::make_unique<RecordedGameAchievements>();
}

}  // namespace karvex::sdk
