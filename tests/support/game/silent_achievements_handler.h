#pragma once

#include <functional>
#include <vector>

#include "base/json.h"
#include "framework/net/socket/json_adapter.h"
#include "game/achievements/dataaccess/achievements_handler.h"

namespace karvex::achievements {

/// A game server that never answers: a fake overrides the requests it answers and leaves the others unheard.
class SilentAchievementsHandler : public IAchievementsHandler {
public:
    void CollectStepRewards(AchievementType, int, std::function<void(const CollectAchievementResponse&)>,
                            std::function<void()>) override {}
    void CollectBadge(AchievementType, std::function<void(bool)>) override {}
    void EquipBadge(AchievementType, std::function<void(AchievementType)>) override {}
    void UnequipBadge(AchievementType, std::function<void(bool)>) override {}
    void GetAchievements(const std::vector<AchievementType>&, std::function<void(const GetAchievementsResponse&)>,
                         std::function<void()>) override {}
    void GetAchievementsTiersAndRewards(std::function<void(const AchievementsTiersAndRewardsResponse&)>,
                                        std::function<void()>) override {}
    void CheckFeatureFlag(std::function<void(bool)>) override {}
};

/// A game server that answers every request for the player's achievements with the same document.
class ScriptedAchievementsHandler final : public SilentAchievementsHandler {
public:
    void GetAchievements(const std::vector<AchievementType>&,
                         std::function<void(const GetAchievementsResponse&)> success, std::function<void()>) override {
        success(net::JsonObjectInterfaceAdapter::ToClass<GetAchievementsResponse>(answer));
    }

    JsonValue answer;
};

}  // namespace karvex::achievements
