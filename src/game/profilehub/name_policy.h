#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::profilehub {

class BlacklistChecker;

/// The server's verdict on a new name.
KARVEX_ENUM(NamePolicyResult, Success, NameNotAllowed, ServerError);

/// "NamePolicy".
struct NamePolicyConfig : remoteconfig::ClientConfig<NamePolicyConfig, "NamePolicy"> {
    bool EnforcePlayerNamePolicy = false;
    bool EnforceClanNamePolicy = false;

    void Describe(Fields& fields) {
        fields("EnforcePlayerNamePolicy", EnforcePlayerNamePolicy);
        fields("EnforceClanNamePolicy", EnforceClanNamePolicy);
    }
};

/// Where the name policy reads and writes.
class INamePolicyDAL {
public:
    virtual ~INamePolicyDAL() = default;
    virtual std::string GetName() const = 0;
    /// Calls back once.
    virtual void SetName(const std::string& sanitizedName, std::function<void(NamePolicyResult)> callback) = 0;
    virtual std::optional<DateTime> NextChangeDate() const = 0;
    virtual void SetNextNameChangeDate(int minutesBeforeNextChange) = 0;
    virtual void FetchBlackList(std::function<void(const std::vector<std::string>&)> callback) = 0;
    virtual bool EnforceNamePolicy() const = 0;
};

/// The player's profile, the game server, and the preference "PlayerNameNextChangeDate".
class PlayerNamePolicyDAL final : public INamePolicyDAL {
public:
    static constexpr const char* nextChangeDateKey = "PlayerNameNextChangeDate";

    std::string GetName() const override;
    void SetName(const std::string& sanitizedName, std::function<void(NamePolicyResult)> callback) override;
    /// None when nothing is stored, or when what is stored reads as no date.
    std::optional<DateTime> NextChangeDate() const override;
    void SetNextNameChangeDate(int minutesBeforeNextChange) override;
    void FetchBlackList(std::function<void(const std::vector<std::string>&)> callback) override;
    bool EnforceNamePolicy() const override;
};

/// The rules a new player name must pass, and the cooldown between two changes.
class NamePolicy {
public:
    KARVEX_ENUM(PlayerNameErrors, NoError, SameNameNoDifference, CaughtOnBlackList, NotEnoughChars, ExceedsMaximumChars,
                CantChangeOnCooldown, ServerError, NameNotAllowed);

    static constexpr int minCharacters = 3;
    static constexpr int MaxCharacters = 20;
    static constexpr int MinutesBeforeNextChange = 60;

    explicit NamePolicy(std::shared_ptr<INamePolicyDAL> namePolicyDAL);
    ~NamePolicy();

    /// Local refusals answer before it returns, the server's verdict later; exactly one answer either way.
    void ChangeName(const std::string& newName, bool ignoreTime, std::function<void(PlayerNameErrors)> callback);
    bool CanChangeName() const;
    std::optional<DateTime> NextChangeDate() const { return _namePolicyDAL->NextChangeDate(); }
    std::string GetName() const { return _namePolicyDAL->GetName(); }
    bool IsNameValid(const std::string& name) const;
    bool NeedsToSetName() const { return !IsNameValid(GetName()); }
    bool EnforceNamePolicy() const { return _namePolicyDAL->EnforceNamePolicy(); }

    /// Trimmed, without the halves of surrogate pairs.
    static std::string CleanName(const std::string& name);
    /// The length that counts, in UTF-16 units, without the colour and bold markup.
    static int CountedLength(const std::string& cleanName);
    /// Blacklisted characters become "*"; before the blacklist is there, the name as given.
    std::string SanitizeName(const std::string& name) const;

    /// A name for a player who has none: the social network's, the game service's, or a numbered default.
    static std::string TryGetDeviceUserName();

private:
    void LoadNameBlacklist();

    std::shared_ptr<INamePolicyDAL> _namePolicyDAL;
    std::unique_ptr<BlacklistChecker> _nameBlacklistChecker;
};

}  // namespace karvex::profilehub
