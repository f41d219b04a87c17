#pragma once

#include <vector>

#include "base/ref.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/support/notification_scheduler.h"

namespace karvex::analytics {
struct EconomyVariation;
}

namespace karvex::pvp {

/// The local notification that tells the player when the next free arena challenge entry is there.
class ArenaChallengeNotification final : public support::INotificationScheduler, public Tracked {
public:
    static constexpr const char* FreeArenaChallengeNotification = "FreeChallengeNotification";

    void OnSync(const ArenaChallengeDataPointer& holder) { _data = holder; }
    /// One notification at the next free entry, while the player is outside a run and that moment lies ahead.
    std::vector<support::SimpleNotification> Notifications() const override;

private:
    ArenaChallengeDataPointer _data;
};

/// The arena challenge's economy transactions.
class ArenaChallengeAnalytics {
public:
    /// The economy transactions of a run: its paid start, a paid continue, and the collected prizes.
    static void ArenaChallengeStarted(int diamondsSpent);
    static void ArenaChallengeContinue(int diamondsSpent);
    static void ArenaChallengeRewardApplied(bool isReceivingGemsBack, const analytics::EconomyVariation& variation);
};

}  // namespace karvex::pvp
