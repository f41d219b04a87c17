#pragma once

#include <string>

#include "game/clans/game_countries.h"

namespace karvex::profilehub {

/// One ranked entry of a ranking list: a player or a squad.
class IRankingInfo {
public:
    virtual ~IRankingInfo() = default;
    virtual int PvpScore() const = 0;
    virtual int ZivazAruScore() const = 0;
    /// Negative when the entry is not ranked.
    virtual int Rank() const = 0;
    virtual int RewardIndex() const = 0;
    virtual std::string Name() const = 0;
    virtual clans::ClanEmblem Emblem() const = 0;
    /// Null without the PvP manager.
    virtual const Ref<clans::FlagData>& CountryFlag() const = 0;
};

}  // namespace karvex::profilehub
