#include "game/challenges/shootingrange/config.h"

#include "base/guard.h"
#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/shootingrange/client.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"

namespace karvex::shootingrange {

bool ShootingRangeRequirements::IsUnlocked() {
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    // Before the campaign has loaded there is no top region, and nothing to have reached yet.
    if (!top) return false;
    if (top->Number() >= RegionToUnlock) return true;
    const campaign::LevelList& levels = top->NormalLevels();
    // A city with fewer missions than that has no seventh mission to have won.
    return levels.Count() > PrimaryMission && levels[PrimaryMission].IsCompleted();
}

bool ShootingRangeRequirements::IsUnlockedInMenus() {
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    if (top && top->Number() < RegionToUnlock && core::RuntimeInfo::IsChineseCompliant()) return false;
    return IsUnlocked();
}

MetagameExecuteOnConnect::MetagameExecuteOnConnect(metagame::IMetagameStatus& metagameStatus)
    : _metagameStatus(metagameStatus) {
    // Heard at every connection, not only the first: work held back while a later drop lasts (the first round's
    // request) would otherwise never run. Each action runs once, so the queue is emptied as it runs.
    _metagameStatus.Connected.Subscribe(this, &MetagameExecuteOnConnect::CallExecuteOnConnect);
}

MetagameExecuteOnConnect::~MetagameExecuteOnConnect() = default;

void MetagameExecuteOnConnect::ExecuteOnConnect(std::function<void()> action) {
    // An empty action would throw when its turn came; it is dropped like one sent while disabled.
    if (!_enabled || !action) return;
    if (_metagameStatus.IsConnected()) {
        action();
        return;
    }
    _executeOnConnectQueue.push_back(std::move(action));
}

void MetagameExecuteOnConnect::CallExecuteOnConnect() {
    if (!_enabled) return;
    // Taken first: an action may queue again, for the next connection.
    std::vector<std::function<void()>> queue = std::move(_executeOnConnectQueue);
    _executeOnConnectQueue.clear();
    for (auto& action : queue) action();
}

std::unique_ptr<ShootingRangeChallengeClient> ClientCreator::CreateShootingRangeChallengeClient() {
    return std::make_unique<ShootingRangeChallengeClient>(std::make_shared<Handler>(App::MetagameCommunication()));
}

}  // namespace karvex::shootingrange
