#pragma once

#include <memory>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "framework/analytics/analytics_sender.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/support/notification_scheduler.h"

namespace karvex::analytics {
class AttributionEvents;
}

namespace karvex::pvp {

/// The local notification that tells the player when the next free arena challenge entry is there.
class ArenaChallengeNotification final : public support::INotificationScheduler, public Tracked {
public:
    static constexpr const char* freeArenaChallengeNotification = "FreeChallengeNotification";

    void OnSync(const ArenaChallengeDataPointer& holder) { _data = holder; }
    /// One notification at the next free entry, while the player is outside a run and that moment lies ahead.
    std::vector<support::SimpleNotification> Notifications() const override;

private:
    /// None until the first sync: then there is no entry time to count from.
    ArenaChallengeDataPointer _data;
};

/// The arena challenge's events as the older arena window's tab sends them.
class ArenaChallengeAnalytics : public analytics::AnalyticsSender {
public:
    KARVEX_ENUM(EventType, StartChallengeClicked, UseContinue, StartRound, ClaimPrizes, LosePrizes);

    void UpdateMetadata(const ArenaChallengeDataPointer& holder) { _dataHolder = holder; }
    /// Also asks how many arena challenge matches the player has played, to tell the first run's attribution.
    void OnStartChallenge();
    void OnBuyAndUseContinue(bool success);
    /// Only inside a run.
    void OnStartRound();
    void OnClaimPrizes();
    void OnLosePrizes();
    /// "AccumulatedCurrencyReward", "RandomWeapons", "CompletedRoundCount", "ContinuesUsed", "Positions".
    analytics::Parameters RoundParameters() const;

private:
    ArenaChallengeDataPointer _dataHolder;
    std::shared_ptr<analytics::AttributionEvents> _attributionEvents;
};

}  // namespace karvex::pvp
