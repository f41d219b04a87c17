#include "game/offers/banners/startup_banner_control.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/fields.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/menus/tutorials/campaign_progress.h"
#include "game/offers/banners/startup_banners.h"
#include "game/profile/profile.h"

namespace karvex::offers {
namespace {

using analytics::Analytics;
using BannerType = StartupBannerType;

int TopLevel() {
    return App::User().FirstRegionTopLevel();
}

int OrderLength(const StartupBannerConfig& config) {
    return static_cast<int>(config.BannerOrder.size());
}

/// Types outside the enumeration are no banner.
std::optional<BannerType> TypeOf(int number) {
    if (number < 0 || number >= static_cast<int>(EnumValues<BannerType>().size())) return std::nullopt;
    return static_cast<BannerType>(number);
}

}  // namespace

void StartupBannerConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("BannerOrder", BannerOrder);
    fields("BannerMaxDeclineCount", BannerMaxDeclineCount);
    fields("MinLevelToShow", MinLevelToShow);
}

// The versioned decline counts

int StartupBannerControl::DeclineCountVersionControl::GetVersion(BannerType type) const {
    const auto entry = std::ranges::find(_control._bannerVersions, type, &BannerVersion::Type);
    return entry == _control._bannerVersions.end() ? 0 : entry->Version;
}

int StartupBannerControl::DeclineCountVersionControl::Get(BannerType type) const {
    if (const auto byType = _counts.find(type); byType != _counts.end()) {
        if (const auto count = byType->second.find(GetVersion(type)); count != byType->second.end() && count->second) {
            return count->second;
        }
    }
    const auto unversioned = _control._declineCounts.find(type);
    return unversioned == _control._declineCounts.end() ? 0 : unversioned->second;
}

void StartupBannerControl::DeclineCountVersionControl::Set(BannerType type, int count) {
    _counts[type][GetVersion(type)] = count;
}

core::SaveValue StartupBannerControl::DeclineCountVersionControl::Save() const {
    core::SaveObject save;
    for (const auto& [type, counts] : _counts) {
        core::SaveObject byVersion;
        for (const auto& [version, count] : counts) byVersion.Set(std::to_string(version), count);
        save.Set(type, std::move(byVersion));
    }
    return save;
}

void StartupBannerControl::DeclineCountVersionControl::Load(const core::SaveValue& value) {
    _counts.clear();
    // A section missing from the save, or damaged there, reads as no banner declined.
    if (!value.IsObject()) return;
    for (const auto& [name, versions] : value.AsObject()) {
        const std::optional<BannerType> type = TryParseEnum<BannerType>(name);
        // Names that are no banner type are dropped, and so are counts that are not kept by version.
        if (!type || !versions.IsObject()) continue;
        std::map<int, int>& counts = _counts[*type];
        for (const auto& [versionText, count] : versions.AsObject()) {
            int version = 0;
            const auto [end, error] =
                std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
            // A version that is no number names no version the banner can have; it is dropped rather than ending the
            // load of the other counts.
            if (error != std::errc() || end != versionText.data() + versionText.size()) continue;
            counts[version] = count.AsInt();
        }
    }
}

// The control

StartupBannerControl::StartupBannerControl()
    : _declineCountsVersion(std::make_unique<DeclineCountVersionControl>(*this)) {
    for (const BannerType type : EnumValues<BannerType>()) _declineCounts[type] = 0;
}

StartupBannerControl::~StartupBannerControl() = default;

void StartupBannerControl::OnStart() {
    // When it starts, not when it is made: the App's components are made with its template, before the campaign's
    // regions are loaded.
    AddLastRegionBannerVersion();
}

void StartupBannerControl::AddLastRegionBannerVersion() {
    std::erase_if(_bannerVersions, [](const BannerVersion& entry) { return entry.Type == BannerType::Region; });
    const Ref<campaign::RegionData> last = App::User().Regions().LastRegion();
    // A campaign that has no region yet (its data not loaded) gives version 0, that of the unversioned types.
    _bannerVersions.push_back({BannerType::Region, last ? last->Number() + 1 : 0});
}

bool StartupBannerControl::CanShowBanner() const {
    const StartupBannerConfig& config = StartupBannerConfig::Get();
    return config.Enabled && core::TrustedClock::UtcNow() > _nextBannerDate && HasBannerLeft() &&
           !App::IsFirstSession() && config.MinLevelToShow < TopLevel() && !HasPendingMapPopups();
}

bool StartupBannerControl::HasBannerLeft() const {
    // The types the order lists, not the types numbered 0 to its length less one: counted by number, a usable type
    // that the order leaves out would promise a banner that the rotation then can only give as one used up (or off),
    // and the default order's last entry, the old-weapon banner, would never count.
    const StartupBannerConfig& config = StartupBannerConfig::Get();
    for (const int number : config.BannerOrder) {
        const std::optional<BannerType> type = TypeOf(number);
        if (type && DeclineCount(*type) < config.BannerMaxDeclineCount && IsBannerEnabled(*type)) return true;
    }
    return false;
}

BannerType StartupBannerControl::CurrentBanner() const {
    const StartupBannerConfig& config = StartupBannerConfig::Get();
    // An empty order has no position; it gives the type that is never enabled, so nothing is shown.
    if (config.BannerOrder.empty()) return BannerType::Monthly;
    const int length = OrderLength(config);
    // A saved index below 0 still names a place in the order: C++ keeps the sign of the index in its remainder.
    const int position = ((_bannerShowIndex % length) + length) % length;
    return TypeOf(config.BannerOrder[position]).value_or(BannerType::Monthly);
}

BannerType StartupBannerControl::BannerTypeToShow() {
    const StartupBannerConfig& config = StartupBannerConfig::Get();
    for (int step = 0; step < OrderLength(config); ++step) {
        const BannerType current = CurrentBanner();
        if (DeclineCount(current) >= config.BannerMaxDeclineCount || !IsBannerEnabled(current)) SkipBanner();
    }
    return CurrentBanner();
}

bool StartupBannerControl::IsBannerEnabled(BannerType type) const {
    switch (type) {
        case BannerType::Currency:
        case BannerType::Weapon:
        case BannerType::Region: return true;
        case BannerType::Monthly: return false;
        case BannerType::ZivazAru: return challenges::TournamentManager::IsEnabled();
        case BannerType::Event: return App::TimeLimitedEventInteractor().Enabled();
        case BannerType::BlastFromThePast: return BlastFromThePastBanner::CanShow();
    }
    return false;
}

int StartupBannerControl::DeclineCount(BannerType type) const {
    return _declineCountsVersion->Get(type);
}

// What the banners report

void StartupBannerControl::ScheduleNext() {
    SkipBanner();
    _nextBannerDate = CurrentDateTimeDay() + TimeSpan::FromDays(1);
    App::SaveGame();
}

void StartupBannerControl::BannerShown(BannerType type, const Parameters& parameters) {
    ScheduleNext();
    _sentCurrentAnalytics = false;
    Analytics::PromoBannerShowed(EnumName(type), parameters);
}

void StartupBannerControl::AcceptBanner(BannerType type, const Parameters& parameters) {
    if (!_sentCurrentAnalytics) Analytics::PromoBannerAccepted(EnumName(type), parameters);
    _sentCurrentAnalytics = true;
    App::SaveGame();
}

void StartupBannerControl::DeclineBanner(BannerType type, const Parameters& parameters) {
    if (!_sentCurrentAnalytics) Analytics::PromoBannerCancel(EnumName(type), parameters);
    _sentCurrentAnalytics = true;
    _declineCountsVersion->Set(type, DeclineCount(type) + 1);
    App::SaveGame();
}

void StartupBannerControl::ConsumeBanner(BannerType type) {
    _declineCountsVersion->Set(type, StartupBannerConfig::Get().BannerMaxDeclineCount);
}

// The campaign's notices

bool StartupBannerControl::HasPendingMapPopups() const {
    const profile::Profile& user = App::User();
    const int topLevel = TopLevel();
    if (topLevel < 5) return false;
    campaign::RegionData& first = menus::progress::FirstCity();
    const campaign::LevelList& specOps = first.SpecialLevels();
    const bool secondSpecOpsDone = specOps.Count() > 1 && specOps[1].IsCompleted();
    if (!user.MultiKillNotify() && (secondSpecOpsDone || topLevel > 20)) return true;
    if (!user.DailyNotify() && App::DailyMission().DailyMissionsEnabled()) return true;
    const bool firstSpecOpsDone = menus::progress::HasCompletedFirstSpecOps();
    if (!user.SpecOpsNotify() && firstSpecOpsDone && CanPlaySpecOps()) return true;
    if (user.RegionUnlockNotify()) return true;
    if (!firstSpecOpsDone) return CanPlayFirstSpecOps();
    return false;
}

bool StartupBannerControl::CanPlaySpecOps() {
    return menus::progress::CanPlaySpecOps();
}

bool StartupBannerControl::CanPlayFirstSpecOps() {
    return menus::progress::CanPlayFirstSpecOps();
}

DateTime StartupBannerControl::CurrentDateTimeDay() {
    return core::TrustedClock::UtcNow().Date();
}

// The save

core::SaveValue StartupBannerControl::Save(const core::SaveDocument&) {
    core::SaveObject save;
    save.Set(SaveTag::ShowCount, _bannerShowIndex);
    if (_nextBannerDate.Ticks() != 0) save.Set(SaveTag::NextBannerDate, core::SaveUtils::SaveDateTime(_nextBannerDate));
    core::SaveArray counts;
    for (const BannerType type : EnumValues<BannerType>()) counts.Add(_declineCounts[type]);
    save.Set(SaveTag::DeclineCounts, std::move(counts));
    save.Set(SaveTag::DeclineCountsVersion, _declineCountsVersion->Save());
    return save;
}

void StartupBannerControl::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A section missing from the save, or damaged there, leaves the banners as for a new player.
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    if (save.Has(SaveTag::ShowCount)) _bannerShowIndex = save[SaveTag::ShowCount].AsInt();
    if (save.Has(SaveTag::NextBannerDate)) {
        _nextBannerDate = core::SaveUtils::LoadDateTime(save[SaveTag::NextBannerDate], DateTime());
    }
    if (const core::SaveValue& counts = save[SaveTag::DeclineCounts]; counts.IsArray()) {
        int number = 0;
        for (const core::SaveValue& count : counts.AsArray()) {
            if (const std::optional<BannerType> type = TypeOf(number++)) _declineCounts[*type] = count.AsInt();
        }
    }
    if (save.Has(SaveTag::DeclineCountsVersion)) _declineCountsVersion->Load(save[SaveTag::DeclineCountsVersion]);
}

}  // namespace karvex::offers
