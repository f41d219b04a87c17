#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "game/menus/menus_screen.h"

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex {
class Fields;
}

namespace karvex::liveevents {

/// A menu screen named by the server, with its arguments.
struct ViewDeepLink {
    std::string id;
    std::optional<OrderedMap<std::string, std::string>> args;

    /// Home when the id names no screen (ignoring case).
    menus::MenusScreen GetMenuScreen() const;
    bool HasArgs() const { return args.has_value(); }
    std::string GetArg(std::string_view key) const;
    /// Presents that screen, handing it the arguments.
    void Process(ui::ScreenViewPresenter& presenter) const;

    void Describe(Fields& fields);
};

/// A picture inside a content bundle.
struct BundledResource {
    std::string bundleName;
    std::string resourceName;

    BundledResource Clone() const { return *this; }
    void Describe(Fields& fields);
};

/// A line of an event's info or rules page.
struct FieldInfo {
    std::string iconName;
    std::string localizationKey;
    std::vector<std::string> numbersToFormat;
    bool hasBackground = false;

    void Describe(Fields& fields);
};

struct SectionInfo {
    std::string title;
    std::vector<FieldInfo> subSections;

    void Describe(Fields& fields);
};

struct TargetInfo {
    std::optional<BundledResource> image;
    std::vector<FieldInfo> fields;

    void Describe(Fields& fields);
};

/// How the events hub shows an event, where its buttons lead, and the marks the device keeps.
struct EventsHubEventConfig {
    /// The nested records are written at namespace level, since the menus build deep links and the views read images
    /// and info lines without the whole record, and the screens' headers declare the deep link and the bundled picture
    /// ahead, which a nested type cannot be; these are the same types under the record's names.
    using ViewDeepLink = liveevents::ViewDeepLink;
    using BundledResource = liveevents::BundledResource;
    using FieldInfo = liveevents::FieldInfo;
    using SectionInfo = liveevents::SectionInfo;
    using TargetInfo = liveevents::TargetInfo;

    std::optional<ViewDeepLink> goButtonDeepLink;
    std::optional<ViewDeepLink> previewButtonDeepLink;
    std::optional<ViewDeepLink> enterButtonDeepLink;
    std::optional<ViewDeepLink> sisterEventButtonDeepLink;
    std::optional<ViewDeepLink> modStoreButtonDeepLink;
    std::optional<BundledResource> cardImage;
    std::optional<BundledResource> headerBannerImage;
    std::optional<BundledResource> sideBannerImage;
    std::optional<BundledResource> backgroundImage;
    std::vector<TargetInfo> targets;
    std::vector<SectionInfo> sections;
    std::string infoHeadline;
    std::string infoSubtitle;
    std::optional<BundledResource> infoImage;
    std::vector<FieldInfo> infoBullets;
    std::string mainColorHex;
    std::string titleColorHex;
    std::vector<std::string> rulesDescriptionFormatFields;
    std::vector<std::string> rulesContentFormatFields;
    bool playerContributionBlocked = false;
    bool hasPremiumTrack = false;
    bool premiumStatus = false;
    bool activeStatus = false;
    /// Kept by the device, not by the server.
    bool hasBeenSeen = false;
    bool hasReportedEnd = false;

    bool HasGoButtonDeepLink() const { return goButtonDeepLink.has_value(); }
    bool HasPreviewButtonDeepLink() const { return previewButtonDeepLink.has_value(); }
    bool HasEnterButtonDeepLink() const { return enterButtonDeepLink.has_value(); }
    bool HasSisterEventButtonDeepLink() const { return sisterEventButtonDeepLink.has_value(); }
    bool HasModStoreButtonDeepLink() const { return modStoreButtonDeepLink.has_value(); }
    const ViewDeepLink* GetGoButtonDeepLink() const { return goButtonDeepLink ? &*goButtonDeepLink : nullptr; }
    const ViewDeepLink* GetPreviewButtonDeepLink() const {
        return previewButtonDeepLink ? &*previewButtonDeepLink : nullptr;
    }
    const ViewDeepLink* GetEnterButtonDeepLink() const { return enterButtonDeepLink ? &*enterButtonDeepLink : nullptr; }
    const ViewDeepLink* GetSisterEventButtonDeepLink() const {
        return sisterEventButtonDeepLink ? &*sisterEventButtonDeepLink : nullptr;
    }
    const ViewDeepLink* GetModStoreButtonDeepLink() const {
        return modStoreButtonDeepLink ? &*modStoreButtonDeepLink : nullptr;
    }
    /// Orange (1, 0.47, 0) when missing or unreadable.
    Color GetMainColor() const;
    /// White when missing or unreadable.
    Color GetTitleColor() const;

    void Describe(Fields& fields);
};

/// Which local notifications an event schedules.
struct NotificationConfig {
    bool isComingSoonEnabled = false;
    bool isEndedEnabled = false;
    std::string endedDurationAhead = "2:00:00";
    bool isRewardsToClaimEnabled = false;
    /// The game's reader takes a null value as a missing key, so an array sent as null keeps these three too.
    std::vector<std::string> claimDurations = {"0:05:00", "2:00:00", "16:00:00"};

    /// Two hours when empty or unreadable; an unreadable text is logged.
    TimeSpan GetEndedDurationAhead() const;
    /// One per entry, in order; an unreadable entry is logged and counts as two hours.
    std::vector<TimeSpan> GetClaimDurations() const;

    void Describe(Fields& fields);
};

}  // namespace karvex::liveevents
