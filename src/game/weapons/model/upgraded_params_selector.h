#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/app/app_state.h"
#include "game/weapons/model/params.h"

namespace karvex::weapons {

/// Chooses the numbers that one weapon fights with in each game mode. Sets are handed out as copies, so no caller can
/// change another's; within a frame of play the copies are of one cached set, which saves the work.
class UpgradedWeaponParamsSelector {
public:
    using OnParams = std::function<void(const Params&)>;
    using OnFail = std::function<void()>;

    /// No set can fail to be made, so `onUpdateFail` is never called.
    Params Select(const WeaponData& weapon, GameMode context, const OnParams& onUpdateSuccess = {},
                  const OnFail& onUpdateFail = {});
    /// In the current game mode.
    Params Select(const WeaponData& weapon, const OnParams& onUpdateSuccess = {}, const OnFail& onUpdateFail = {});
    /// During a mission it is computed once a frame, and only then is the callback run.
    Params GetDefaultUpgradedParams(const WeaponData& weapon, const OnParams& onUpdateSuccess = {});
    Params GetUpgradedParamsMods(const WeaponData& weapon, const OnParams& onUpdateSuccess = {});
    Params GetCachedMaterialsParams(const WeaponData& weapon, const OnParams& onUpdateSuccess = {});
    void CacheMaterialsParams(const WeaponData& weapon, const OnParams& onUpdateSuccess = {},
                              const OnFail& onUpdateFailed = {});

private:
    /// No frame yet: at 0 the first frame of play would be handed the empty set.
    std::int64_t _lastFrame = -1;
    Params _cachedParams;
    std::optional<Params> _cachedMaterialParams;
};

}  // namespace karvex::weapons
