#pragma once

#include <map>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "engine/scene/component.h"
#include "framework/analytics/parameters.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::offers {

/// The control's banner types and its configuration, which it names as its own members below. They stand at namespace
/// level so that the popup and the banner views can name a type and read the order without the control's component.
KARVEX_ENUM(StartupBannerType, Currency, Weapon, Region, Monthly, ZivazAru, Event, BlastFromThePast);

struct StartupBannerConfig : remoteconfig::ClientConfig<StartupBannerConfig, "StartupBanner"> {
    bool Enabled = true;
    /// Banner types, shown in turn.
    std::vector<int> BannerOrder = {0, 1, 5, 2, 4, 6};
    /// Declines after which a type is no longer shown.
    int BannerMaxDeclineCount = 3;
    /// The first city's top normal mission must lie beyond this number.
    int MinLevelToShow = 5;

    void Describe(Fields& fields);
};

/// Decides whether a start-up banner is due when the player enters the menus, and which one: one a UTC day at most,
/// in the configured order, skipping the types that are off now or that the player has declined often enough.
class StartupBannerControl : public Component, public core::ISaveable {
public:
    using BannerType = StartupBannerType;
    using StartupBannerConfig = offers::StartupBannerConfig;
    using Parameters = analytics::Parameters;
    KARVEX_ENUM(SaveTag, ShowCount, NextBannerDate, DeclineCounts, DeclineCountsVersion);

    /// The version that a banner type has now: a count declined in an older version no longer holds.
    struct BannerVersion {
        BannerType Type = BannerType::Currency;
        int Version = 0;
    };

    /// Decline counts by type and version; a type's version is the one its banner has now.
    class DeclineCountVersionControl {
    public:
        explicit DeclineCountVersionControl(const StartupBannerControl& control) : _control(control) {}

        /// The count of the current version, or the unversioned one where that is missing or 0.
        int Get(BannerType type) const;
        void Set(BannerType type, int count);
        /// The type's entry in the banner versions, 0 without one.
        int GetVersion(BannerType type) const;

        core::SaveValue Save() const;
        void Load(const core::SaveValue& value);

    private:
        const StartupBannerControl& _control;
        std::map<BannerType, std::map<int, int>> _counts;
    };

    StartupBannerControl();
    ~StartupBannerControl() override;

    bool CanShowBanner() const;
    bool HasBannerLeft() const;
    /// Moves past the types that cannot be shown, then gives the one it stops at.
    BannerType BannerTypeToShow();
    BannerType CurrentBanner() const;
    bool IsBannerEnabled(BannerType type) const;
    int DeclineCount(BannerType type) const;

    void BannerShown(BannerType type, const Parameters& parameters);
    void AcceptBanner(BannerType type, const Parameters& parameters);
    void DeclineBanner(BannerType type, const Parameters& parameters);
    /// Not offered again while the type's version stays the same.
    void ConsumeBanner(BannerType type);
    void SkipBanner() { ++_bannerShowIndex; }

    /// Some notice of the campaign map is still due.
    bool HasPendingMapPopups() const;
    static bool CanPlaySpecOps();
    static bool CanPlayFirstSpecOps();
    /// Today at 00:00 UTC on the trusted clock.
    static DateTime CurrentDateTimeDay();

    DateTime NextBannerDate() const { return _nextBannerDate; }
    /// The saved turn and the decline counts' version of a type, which the tests read back after a save and a load.
    int BannerShowIndex() const { return _bannerShowIndex; }
    int BannerVersionOf(BannerType type) const { return _declineCountsVersion->GetVersion(type); }

    /// The region banner's version is the number of the campaign's last region plus one, so that a region added to
    /// the campaign brings it back; the other types keep version 0.
    void AddLastRegionBannerVersion();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

protected:
    void OnStart() override;

private:
    void ScheduleNext();

    std::vector<BannerVersion> _bannerVersions;
    DateTime _nextBannerDate;
    int _bannerShowIndex = 0;
    std::map<BannerType, int> _declineCounts;
    std::unique_ptr<DeclineCountVersionControl> _declineCountsVersion;
    bool _sentCurrentAnalytics = false;
};

}  // namespace karvex::offers
