#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/enum.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::store {

/// Scales the soft currency of packs and rewards.
class IIapSoftCurrencyMultiplier {
public:
    virtual ~IIapSoftCurrencyMultiplier() = default;

    virtual float GetDivider(int progress) const = 0;
    virtual float GetMultiplier() const = 0;
    virtual std::int64_t GetMultipliedValue(std::int64_t rawRewardValue) const = 0;
};

/// Doubles the soft currency of packs and rewards with each progress tier from the fifth on.
class IapSoftCurrencyMultiplier final : public IIapSoftCurrencyMultiplier {
public:
    /// Remotely configured.
    struct IapSoftCurrencyMultiplierConfig
        : remoteconfig::ClientConfig<IapSoftCurrencyMultiplierConfig, "IapSoftCurrencyMultiplier"> {
        bool UseDivider = false;
        /// By progress tier, from 1.
        std::vector<float> Dividers{1.0f, 0.7f,  0.7f, 0.64f, 1.08f, 1.36f, 1.65f, 1.96f, 2.04f, 2.24f, 2.32f,
                                    2.4f, 2.62f, 2.7f, 2.78f, 3.02f, 3.11f, 3.36f, 3.45f, 3.55f, 3.64f};
        /// What each tier beyond the list adds to the last divider.
        float Slope = 0.14f;

        void Describe(Fields& fields);
    };

    float GetDivider(int progress) const override;
    float GetMultiplier() const override;
    /// What GetMultiplier answers for a player at that progress tier. Public so that the tiers that double can be
    /// asked for: they lie beyond the cities that this build ships, which no player's progress reaches.
    float GetMultiplierAt(int progressTier) const;
    std::int64_t GetMultipliedValue(std::int64_t rawRewardValue) const override;

private:
    /// The first progress tier whose soft currency is doubled; each tier after it doubles it again.
    int _doubleCurrencyTierThreshold = 5;
};

/// Turns stored amounts of hard currency into the ten times larger ones that the player sees. App makes the one
/// there is and keeps it (`App::UiHardCurrencyMultiplier()`), and saves it in a section of its own.
class UiHardCurrencyMultiplier final : public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, OverwrittenMultiplier);

    float GetMultiplier() const { return 10; }
    std::int64_t GetDisplayValue(std::int64_t baseHardAmount) const;
    std::optional<std::int64_t> GetDisplayValue(std::optional<std::int64_t> baseHardAmount) const;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    float _overwrittenMultiplier = 10;  // only carried through saves
};

/// Scales the hard-currency prices of weapons and their upgrades. App makes the one there is and keeps it
/// (`App::WeaponHardCurrencyMultiplier()`); it reads the remote configuration whenever asked.
class WeaponHardCurrencyMultiplier {
public:
    /// Remotely configured.
    struct WeaponHardCurrencyMultiplierConfig
        : remoteconfig::ClientConfig<WeaponHardCurrencyMultiplierConfig, "WeaponHardCurrencyMultiplier"> {
        float Multiplier = 0.5f;
        int GroupIndex = 4;

        void Describe(Fields& fields);
    };

    float GetMultiplier() const;
    static int GetGroupIndex();
};

}  // namespace karvex::store
