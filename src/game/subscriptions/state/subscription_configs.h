#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::subscriptions {

/// The subscription popups' experiments and free trials.
struct SubscriptionAbTestConfig : remoteconfig::ClientConfig<SubscriptionAbTestConfig, "SubscriptionAbTest"> {
    bool ForceFreeTrialSubscriptionPopup = true;
    bool Enable3DaysFreeTrial = false;
    std::string SubscriptionPopupLayout = "OneStep";
    bool EnablePremiumPlusIos = false;
    bool EnablePremiumPlusAndroid = true;
    std::string PopupPath = "ios";

    static bool Use3DaysFreeTrial() { return Get().Enable3DaysFreeTrial; }
    static int NsingleFreeTrialDays() { return Use3DaysFreeTrial() ? 3 : 7; }
    static int NmultiFreeTrialDays() { return 7; }

    void Describe(Fields& fields) {
        fields("ForceFreeTrialSubscriptionPopup", ForceFreeTrialSubscriptionPopup);
        fields("Enable3DaysFreeTrial", Enable3DaysFreeTrial);
        fields("SubscriptionPopupLayout", SubscriptionPopupLayout);
        fields("EnablePremiumPlusIos", EnablePremiumPlusIos);
        fields("EnablePremiumPlusAndroid", EnablePremiumPlusAndroid);
        fields("PopupPath", PopupPath);
    }
};

/// The multiplayer popup's variant and the price tier it sells.
struct MultiplayerSubscriptionAbTestConfig
    : remoteconfig::ClientConfig<MultiplayerSubscriptionAbTestConfig, "MultiplayerSubscriptionAbTest"> {
    bool ControlEnabled = true;
    int PriceTier = 0;

    void Describe(Fields& fields) {
        fields("ControlEnabled", ControlEnabled);
        fields("PriceTier", PriceTier);
    }
};

/// The price test of the Premium packs, as the game server runs it.
enum class SubscriptionPriceTierPriceType { Control = 0, NewPerksHigh = 1, NewPerksLow = 2 };

/// The game server's switch of the new perks, and the Premium packs' price test. Every record the game server sends
/// counts as a change: the backend configuration tells its listeners after each answer, whatever it holds.
struct SubscriptionPerksRemoteConfig : remoteconfig::BackendConfig<SubscriptionPerksRemoteConfig, "subscriptionPerks"> {
    bool Enabled = false;
    bool newPerksEnabled = false;
    int AbTestID = 0;
    std::set<std::string> SKUs;

    /// The new perks are on only while the configuration is on as well.
    bool NewPerksEnabled() const { return newPerksEnabled && Enabled; }
    /// Sets the new perks' own switch and leaves `Enabled` as it is.
    void SetNewPerksEnabled(bool value) { newPerksEnabled = value; }

    struct Payload : remoteconfig::BaseRemoteConfigPayload<SubscriptionPerksRemoteConfig> {
        bool enabled = false;
        bool newPerksEnabled = false;
        int abTestID = 0;
        std::vector<std::string> skus;

        void Describe(Fields& fields) {
            fields("enabled", enabled);
            fields("newPerksEnabled", newPerksEnabled);
            fields("abTestID", abTestID);
            fields("skus", skus);
        }
        SubscriptionPerksRemoteConfig Convert() const override {
            SubscriptionPerksRemoteConfig config;
            config.Enabled = enabled;
            config.SetNewPerksEnabled(newPerksEnabled);
            config.AbTestID = abTestID;
            config.SKUs = {skus.begin(), skus.end()};
            return config;
        }
    };
};

/// The energy perks that the multiplayer popup announces. The popup reads `Get()` each time it is shown rather than
/// through a holder (`PremiumPlusPerks`); before the game server's first answer it gives the defaults, all 0, as a
/// missing record would, rather than no record.
struct PremiumPlusPopupConfig : remoteconfig::BackendConfig<PremiumPlusPopupConfig, "PremiumPlusPopupConfig"> {
    int FreeEnergyRefillsPerPeriod = 0;
    int FreeEnergyRefillsCooldownInDays = 0;
    float EnergySpeedUpChargeRate = 0;

    /// Whether a newly delivered record changed this one: none at all, another count or period, or a charge rate that
    /// is not approximately the same.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        if (!otherRemoteConfig) return true;
        const auto* other = As<PremiumPlusPopupConfig>(otherRemoteConfig);
        if (!other) {
            Log::Error("A record of another kind was compared with the multiplayer popup's configuration");
            return true;
        }
        if (FreeEnergyRefillsPerPeriod != other->FreeEnergyRefillsPerPeriod ||
            FreeEnergyRefillsCooldownInDays != other->FreeEnergyRefillsCooldownInDays)
            return true;
        const float a = EnergySpeedUpChargeRate;
        const float b = other->EnergySpeedUpChargeRate;
        const float tolerance =
            std::max(0.000001F * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
        return !(std::abs(a - b) < tolerance);
    }

    /// The record's wire form, under the name the game server gives it.
    struct PremiumPlusPopupConfigPlayload : remoteconfig::BaseRemoteConfigPayload<PremiumPlusPopupConfig> {
        int freeEnergyRefillsPerPeriod = 0;
        int freeEnergyRefillsCooldownInDays = 0;
        float energySpeedUpChargeRate = 0;

        void Describe(Fields& fields) {
            fields("freeEnergyRefillsPerPeriod", freeEnergyRefillsPerPeriod);
            fields("freeEnergyRefillsCooldownInDays", freeEnergyRefillsCooldownInDays);
            fields("energySpeedUpChargeRate", energySpeedUpChargeRate);
        }
        PremiumPlusPopupConfig Convert() const override {
            PremiumPlusPopupConfig config;
            config.FreeEnergyRefillsPerPeriod = freeEnergyRefillsPerPeriod;
            config.FreeEnergyRefillsCooldownInDays = freeEnergyRefillsCooldownInDays;
            config.EnergySpeedUpChargeRate = energySpeedUpChargeRate;
            return config;
        }
    };
    using Payload = PremiumPlusPopupConfigPlayload;
};

/// The weekly subscription's price on Android, as the game server sets it in its member "androidSubscriptionPrice".
struct AndroidSubscriptionPriceConfig
    : remoteconfig::BackendConfig<AndroidSubscriptionPriceConfig, "AndroidSubscriptionPriceConfig"> {
    bool Enabled = false;
    int WeeklyPremiumPriceTier = 0;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<AndroidSubscriptionPriceConfig>(otherRemoteConfig);
        // A record of another kind (or none) is taken as different rather than failing the cast, so the held record
        // is replaced and nothing throws on the configuration's change.
        return !other || Enabled != other->Enabled || WeeklyPremiumPriceTier != other->WeeklyPremiumPriceTier;
    }

    struct AndroidSubscriptionPriceConfigPayload
        : remoteconfig::BaseRemoteConfigPayload<AndroidSubscriptionPriceConfig> {
        bool enabled = false;
        int weeklyPremiumPriceTier = 0;

        void Describe(Fields& fields) {
            fields("enabled", enabled);
            fields("weeklyPremiumPriceTier", weeklyPremiumPriceTier);
        }
        AndroidSubscriptionPriceConfig Convert() const override {
            AndroidSubscriptionPriceConfig config;
            config.Enabled = enabled;
            config.WeeklyPremiumPriceTier = weeklyPremiumPriceTier;
            return config;
        }
    };
    using Payload = AndroidSubscriptionPriceConfigPayload;
};

/// Whether a lapsed subscriber is warned.
struct SubscriptionAccountHoldConfig
    : remoteconfig::ClientConfig<SubscriptionAccountHoldConfig, "SubscriptionAccountHoldConfig"> {
    bool HoldPopupEnabled = false;

    void Describe(Fields& fields) { fields("HoldPopupEnabled", HoldPopupEnabled); }
};

}  // namespace karvex::subscriptions
