/*
 * Sets out what can be reported about a shooting range run, as an interface, and declares the
 * class that reports it. Callers pass the challenge, and where needed the targets and the cost,
 * with each call. Some reports correct the round number for a win, so the state of the challenge
 * at the call matters.
 */
#pragma once

#include <vector>

#include "framework/analytics/analytics_sender.h"
#include "game/challenges/shootingrange/model.h"

namespace karvex::shootingrange {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogMissionStart(const ShootingRangeChallenge& challenge, const CostData& costData) = 0;
    // Expects the challenge after its advance, since the implementation reports the round before
    // CurrentRoundNumber.
    virtual void LogRoundAdvance(const ShootingRangeChallenge& challenge, const Target& chosenTarget,
                                 const std::vector<Target>& targets) = 0;
    // Takes wins and losses alike. The challenge has to be in its state after the shot: already
    // advanced on a win, still in the same round on a loss.
    virtual void LogRoundComplete(const ShootingRangeChallenge& challenge, const Target& chosenTarget,
                                  const std::vector<Target>& targets, bool wasAutoShoot) = 0;
    virtual void LogHitBomb(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) = 0;
    virtual void LogPressContinue(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) = 0;
    // The implementation also books the cost, so a second call for the same continue would book it
    // twice. The same holds for LogMissionStart.
    virtual void LogUseContinue(const ShootingRangeChallenge& challenge, const CostData& costData,
                                const std::vector<Target>& targets, float currencyMultiplier) = 0;
    // The implementation also closes the run through LogComplete, as LogGiveUp does, so calling
    // both for one run would book its payout twice.
    virtual void LogCollectPrizes(const ShootingRangeChallenge& challenge) = 0;
    virtual void LogGiveUp(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) = 0;
};

/// Reports a run: eight named events, the economy of its starts, continues and payouts, and the catalogue message
/// at its end.
class ShootingRangeChallengeAnalytics final : public IAnalytics, public analytics::AnalyticsSender {
public:
    // A switch turns these into the event texts; the numeric values are not sent.
    enum class Event {
        ShootingRangeMissionStart,
        ShootingRangeRoundComplete,
        ShootingRangeRoundAdvance,
        ShootingRangeHitBomb,
        ShootingRangePressContinue,
        ShootingRangeUseContinue,
        ShootingRangeCollectPrizes,
        ShootingRangeGiveUp
    };

    void LogMissionStart(const ShootingRangeChallenge& challenge, const CostData& costData) override;
    void LogRoundAdvance(const ShootingRangeChallenge& challenge, const Target& chosenTarget,
                         const std::vector<Target>& targets) override;
    void LogRoundComplete(const ShootingRangeChallenge& challenge, const Target& chosenTarget,
                          const std::vector<Target>& targets, bool wasAutoShoot) override;
    void LogHitBomb(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) override;
    void LogPressContinue(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) override;
    void LogUseContinue(const ShootingRangeChallenge& challenge, const CostData& costData,
                        const std::vector<Target>& targets, float currencyMultiplier) override;
    void LogCollectPrizes(const ShootingRangeChallenge& challenge) override;
    void LogGiveUp(const ShootingRangeChallenge& challenge, const std::vector<Target>& targets) override;
    /// The end of a run: its payout as one economy transaction and the catalogue message that names it.
    void LogComplete(const ShootingRangeChallenge& challenge, bool giveUp);

private:
    // The parameter texts that several events share.
    static std::string HitTarget(TargetType type);
    // Totals by currency plus a list of weapon ids, without saying which target holds what.
    static std::string PotentialPrizes(const std::vector<Target>& targets);
    static std::string AccumulatedPrizesText(const AccumulatedPrizes& prizes);
    // One entry for each target, for reports that need the chances.
    static std::string PotentialPrizesWithChances(const std::vector<Target>& targets);
};

}  // namespace karvex::shootingrange
