#pragma once

#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::compliance {

/// "ChinaNamePolicy": the words that the China-compliant edition makes names of, since its players and squads do not
/// type their own.
struct ChinaNamePolicyConfig : remoteconfig::ClientConfig<ChinaNamePolicyConfig, "ChinaNamePolicy"> {
    std::vector<std::string> Adjectives{"勇敢的", "沉默的", "迅捷的", "冷静的", "机敏的", "无畏的", "坚定的", "隐秘的"};
    std::vector<std::string> Nouns{"猎鹰", "苍狼", "猛虎", "雄鹰", "狙击手", "哨兵", "游侠", "猎人"};

    void Describe(Fields& fields);
    bool operator==(const ChinaNamePolicyConfig&) const = default;
};

/// Names made of a random adjective followed by a random noun of the configuration, joined without a space.
struct ChinaNamePolicy {
    static std::string GeneratePlayerName();
    static std::string GenerateClanName();
};

}  // namespace karvex::compliance
