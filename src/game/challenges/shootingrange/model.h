#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::shootingrange {

/// A weapon that a target pays, or that a run has won.
struct WeaponPrize {
    int Tier = 0;
    /// The unique id of the weapon item.
    std::string WeaponId;
    bool AlreadyHasThisWeapon = false;
    weapons::Category WeaponCategory = weapons::Category::None;
};

/// What a target pays: nothing for currencies (their amount is on the target), a weapon for a weapon target. A weapon
/// prize is held by value inside it rather than as a kind of prize, so that a prize passes through events and copies
/// without losing what it holds.
struct Prize {
    std::optional<WeaponPrize> Weapon;
};

struct AccumulatedPrizes {
    std::int64_t Gold = 0;
    int Gems = 0;
    int PvpTokens = 0;
    int Skins = 0;
    int CashBackGems = 0;
    std::vector<WeaponPrize> WeaponPrizes;

    /// The weapon prizes that the player did not own yet, in order.
    std::vector<WeaponPrize> NewWeaponPrizes() const;
};

struct PrizesToCollect {
    std::int64_t Gold = 0;
    /// The accumulated gems and the cash-back gems.
    int Gems = 0;
    int PvpTokens = 0;
    std::vector<WeaponPrize> WeaponPrizes;
    std::vector<std::string> SkinIds;
    bool Collected = false;
};

/// The player's challenge as the server last told it.
struct ShootingRangeChallenge {
    std::string InteractionId;
    int CurrentChallengeNumber = 0;
    DateTime FreeChallengeAt;
    DateTime FreeContinueAt;
    int StartChallengeCost = 0;
    int ContinueCost = 0;
    int ContinueCount = 0;
    /// From 1; the round list's entry at this number minus one is its round.
    int CurrentRoundNumber = 0;
    int CompletedChallenges = 0;
    /// Not sent by the server: the start flow sets it from the round list.
    int RoundCount = 0;
    bool HasFreeChallenge = false;
    bool CanReceiveCashBackGems = false;
    bool IsOnChallenge = false;
    bool IsOnCollectPrizes = false;
    bool IsOnLoseChallenge = false;
    bool WonChallenge = false;
    int GemsSpentOnContinuing = 0;
    int FreeContinueRound = 0;
    bool StartedWithFreeChallenge = false;
    bool StartedWithRestoreFromInterruption = false;

private:
    /// The server's video-group flag, read through `HasFreeAdContinueTestGroup`.
    bool _hasFreeAdContinueTestGroup = false;

public:
    int WaitTimeToFreeContinueInHours = 0;
    shootingrange::AccumulatedPrizes AccumulatedPrizes;
    shootingrange::PrizesToCollect PrizesToCollect;

    /// True only while the ads are initialised and the server has put the player in the video group.
    bool HasFreeAdContinueTestGroup() const;
    void SetHasFreeAdContinueTestGroup(bool value) { _hasFreeAdContinueTestGroup = value; }
};

enum class TargetType { Loss = 0, Gold = 1, Gem = 2, Tokens = 3, Weapon = 4, Skin = 5 };

struct Target {
    TargetType Type = TargetType::Gold;
    /// The amount of a currency target.
    int Amount = 0;
    /// A plain prize, or a weapon's; none for a weapon target whose answer carried no prize record.
    std::optional<shootingrange::Prize> Prize;
    float Chance = 0;

    /// The prize when it is a weapon, else null.
    const shootingrange::WeaponPrize* WeaponPrize() const { return Prize && Prize->Weapon ? &*Prize->Weapon : nullptr; }
};

struct Round {
    int Number = 0;
    bool IsBonus = false;
    bool IsJackpot = false;
    std::vector<Target> Targets;
};

struct RoundList {
    std::vector<Round> Rounds;

    /// The round of that number (from 1), or null when the list has none there: a state the server should never
    /// send (a round number of 0, or past a ladder that came shorter) is never indexed.
    const Round* At(int roundNumber) const;
};

struct ChooseTargetData {
    int ChosenTargetIndex = 0;
    std::vector<Target> Targets;

    /// The chosen entry, or null when the server's index lies outside the list it sent with it.
    const Target* Chosen() const;
};

struct CostData {
    int HardCurrencyCost = 0;
};

struct NumberOfTargetsData {
    int NumberOfTargets = 0;
};

/// What a collection pays, as the device applies it.
struct Reward {
    std::int64_t Gold = 0;
    int Gems = 0;
    int CashBackGems = 0;
    int PvpTokens = 0;
    std::vector<std::string> WeaponIds;
    std::vector<std::string> SkinIds;
};

/// The target that a shot hit, by its place in the row.
struct TargetInfo {
    int Index = 0;
    bool WasAutoShoot = false;
};

struct ErrorData {
    ErrorData(std::string code, std::string message) : Code(std::move(code)), Message(std::move(message)) {}

    std::string Code;
    std::string Message;
};

/// The challenge's error codes. Every code outside `ErrorCodeList` reaches the flows as `NoConnection`.
struct ErrorCodes {
    static constexpr const char* NotEnabled = "NotEnabled";
    static constexpr const char* NoConnection = "NoConnection";
    static constexpr const char* CodeSrcDalError = "KVX-SRC-001";
    static constexpr const char* CodeSrcCantStartNewChallengeBecauseNotEnoughHardCurrency = "KVX-SRC-003";
    static constexpr const char* CodeSrcCantStartChallengeBecauseIsOnCollectPrizes = "KVX-SRC-004";
    static constexpr const char* CodeSrcCantStartChallengeBecauseIsOnLoseChallenge = "KVX-SRC-005";
    static constexpr const char* CodeSrcCantChooseTargetBecauseIsNotOnChallenge = "KVX-SRC-006";
    static constexpr const char* CodeSrcCantChooseTargetBecauseAlreadyPlayedLastRound = "KVX-SRC-007";
    static constexpr const char* CodeSrcCantGiveUpBecauseIsNotOnChallengeOrOnLosePrizes = "KVX-SRC-008";
    static constexpr const char* CodeSrcCantCollectPrizesBecauseIsNotOnCollectPrizes = "KVX-SRC-009";
    static constexpr const char* CodeSrcCantConfirmCollectPrizesBecauseIsNotOnCollectPrizes = "KVX-SRC-010";
    static constexpr const char* CodeSrcCantConfirmCollectPrizesBecausePrizesWasNotCollected = "KVX-SRC-011";
    static constexpr const char* CodeSrcCantContinueChallengeAfterLoseBecauseNotEnoughHardCurrency = "KVX-SRC-012";
    static constexpr const char* CodeSrcCantContinueChallengeAfterLoseBecauseIsNotOnLoseChallenge = "KVX-SRC-013";
    static constexpr const char* CodeSrcCantConfirmLosePrizesBecauseIsNotOnLosePrizes = "KVX-SRC-014";
    static constexpr const char* CodeSrcCantGetNumberOfTargetsOnCurrentRoundBecauseIsNotOnChallenge = "KVX-SRC-015";
    static constexpr const char* CodeSrcCantContinueChallengeAfterLoseBecauseAdsAlreadyUsed = "KVX-SRC-017";

    static const std::vector<std::string>& ErrorCodeList();
    static ErrorData CreateError(const std::string& errorCode, const std::string& errorMessage);
};

using ChallengePtr = std::shared_ptr<ShootingRangeChallenge>;
using RoundListPtr = std::shared_ptr<RoundList>;

/// The persisted copy of a challenge: every public field but the two dates.
JsonValue ChallengeToJson(const ShootingRangeChallenge& challenge);
/// Null when the text is no such copy.
ChallengePtr ChallengeFromJson(const JsonValue& json);

}  // namespace karvex::shootingrange
