#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"
#include "game/gear/powerscore/power_score_orchestrator.h"

namespace karvex::core {
class ItemData;
}

namespace karvex::metagame {
class MetagameServerSync;
}

namespace karvex::gear {

/// The power scores that the screens show: the collection's totals and each weapon's and gear item's own. Loaded at
/// the first connection, and refreshed by what the player buys and upgrades. It reports no errors.
class PowerScoreService final : public core::IService, public app::IServiceMetagameListener {
public:
    PowerScoreService(metagame::IMetagameCommunication& communication, metagame::MetagameServerSync& serverSync,
                      app::IRoutineRunner& routineRunner);
    ~PowerScoreService() override;

    std::int64_t GetTotalPowerScore() const { return _powerScoreDataFetcherOrchestrator.GetTotalPowerScore(); }
    std::int64_t GetTotalWeaponPowerScore() const {
        return _powerScoreDataFetcherOrchestrator.GetTotalWeaponPowerScore();
    }
    std::int64_t GetTotalGearPowerScore() const { return _powerScoreDataFetcherOrchestrator.GetTotalGearPowerScore(); }
    /// Without a score, these start the item's own fetch: its own score when owned, else its base score.
    bool HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);
    std::int64_t GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned);
    bool HasGearPowerScore(const std::string& gearId, bool isGearOwned);
    std::int64_t GetGearPowerScore(const std::string& gearId, bool isGearOwned);

    /// Lets go of the fetchers' and the server sync's events; the service's own three events keep their listeners.
    /// The destructor runs it, as the services are disposed of by their destruction.
    virtual void Dispose();
    void OnMetagameConnectOnce() override;
    /// A reconnection reloads nothing: the lists retry on their own, and the totals follow the purchases.
    void OnMetagameDisconnect() override {}

    PowerScoreDataFetcherOrchestrator& Orchestrator() { return _powerScoreDataFetcherOrchestrator; }

private:
    void OnItemBought(bool success);
    void OnWeaponUpgraded(bool success, const std::optional<metagame::PlayerWeaponInfo>& info);
    void OnGearUpgraded(bool success, const std::optional<metagame::PlayerGearInfo>& info);
    void OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount);
    void FollowTheCollection();

    metagame::MetagameServerSync& _metagameServerSync;
    // Before the orchestrator, which is handed it as its base logger: members are built in the order declared.
    core::TagLogger _logger{"power-score", "service"};
    PowerScoreDataFetcherOrchestrator _powerScoreDataFetcherOrchestrator;
    bool _disposed = false;
    bool _followsTheCollection = false;

public:
    Signal<> TotalPowerScoreUpdated;
    Signal<> WeaponPowerScoreUpdated;
    Signal<> GearPowerScoreUpdated;
};

}  // namespace karvex::gear
