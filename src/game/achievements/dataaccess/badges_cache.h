#pragma once

#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class IBadgesCacheWriter {
public:
    virtual ~IBadgesCacheWriter() = default;

    virtual void SetBadgeClaimAvailable(AchievementType type) = 0;
    virtual void SetBadgeClaimed(AchievementType type) = 0;
    virtual void SetBadgeEquipped(AchievementType type) = 0;
};

class IBadgesCacheReader {
public:
    virtual ~IBadgesCacheReader() = default;

    /// With the type and its previous state.
    virtual Signal<AchievementType, BadgeState>& BadgeStateUpdate() = 0;
    virtual bool IsClaimAvailable(AchievementType type) const = 0;
    /// Exactly Claimed: false for an equipped badge.
    virtual bool IsClaimed(AchievementType type) const = 0;
    virtual bool IsEquipped(AchievementType type) const = 0;
};

/// The saved form of the badges: nothing when empty, else "Count", then "Element0"... each {"Achievement", "State"}.
/// It writes and reads the cache's list of entries in order, which stands for its map.
struct BadgesCacheSerializer {
    KARVEX_ENUM(SaveTag, Count = 0, Element = 1, Achievement = 2, State = 3);

    static core::SaveObject Save(const std::vector<std::pair<AchievementType, BadgeState>>& badgeStates);
    static std::vector<std::pair<AchievementType, BadgeState>> Load(const core::SaveValue& value);
};

/// The badge state of every achievement known so far; entries are never removed. Saved under "AchievementBadge".
class BadgesCache final : public Tracked, public IBadgesCacheWriter, public IBadgesCacheReader, public core::ISaveable {
public:
    void SetBadgeClaimAvailable(AchievementType type) override { Set(type, BadgeState::ClaimAvailable); }
    void SetBadgeClaimed(AchievementType type) override { Set(type, BadgeState::Claimed); }
    void SetBadgeEquipped(AchievementType type) override { Set(type, BadgeState::Equipped); }

    Signal<AchievementType, BadgeState>& BadgeStateUpdate() override { return _badgeStateUpdate; }
    bool IsClaimAvailable(AchievementType type) const override { return StateOf(type) == BadgeState::ClaimAvailable; }
    bool IsClaimed(AchievementType type) const override { return StateOf(type) == BadgeState::Claimed; }
    bool IsEquipped(AchievementType type) const override { return StateOf(type) == BadgeState::Equipped; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// None without an entry.
    BadgeState StateOf(AchievementType type) const;
    void Set(AchievementType type, BadgeState state);

    Signal<AchievementType, BadgeState> _badgeStateUpdate;
    /// A list of (type, state) in the order the entries were first written, so that a save numbers its elements in
    /// that order; at most 21 entries, so a search by type costs nothing.
    std::vector<std::pair<AchievementType, BadgeState>> _cache;
    BadgesCacheSerializer _cacheSerializer;
};

}  // namespace karvex::achievements
