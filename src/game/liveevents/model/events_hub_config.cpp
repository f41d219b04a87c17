#include "game/liveevents/model/events_hub_config.h"

#include <algorithm>
#include <cctype>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/screen_view_presenter.h"

namespace karvex::liveevents {
namespace {

constexpr TimeSpan DefaultDuration(2, 0, 0);

Color ParseColor(const std::string& text, Color fallback) {
    if (text.empty()) return fallback;
    // The server writes HTML colours: a number sign before the digits, or a colour's name. The engine's parser also
    // reads bare digits, as the engine's own files write them, which would make a text such as "bad" or "face" a
    // colour; every name it knows holds a letter that is no hex digit, so bare digits alone are turned away here.
    if (!text.starts_with('#') &&
        std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return fallback;
    return Color::Parse(text).value_or(fallback);
}

}  // namespace

menus::MenusScreen ViewDeepLink::GetMenuScreen() const {
    // Only a screen's name counts: the shared enum reader would also take a number, or a name with spaces around it,
    // and a number the server sent would open whichever screen has that value, or none.
    const std::optional<menus::MenusScreen> screen = TryParseEnum<menus::MenusScreen>(id, true);
    if (!screen || !IsDefined(*screen) || !EqualsIgnoreCase(EnumName(*screen), id)) return menus::MenusScreen::Home;
    return *screen;
}

std::string ViewDeepLink::GetArg(std::string_view key) const {
    if (!args) return {};
    const auto found = args->find(std::string(key));
    return found == args->end() ? std::string() : found->second;
}

void ViewDeepLink::Process(ui::ScreenViewPresenter& presenter) const {
    const auto controller = presenter.GetScreenViewController(GetMenuScreen());
    // A screen this build has no controller for is not opened, rather than presenting nothing over the menus.
    if (!controller) return;
    if (args) controller->SetArgs(ui::ScreenViewController::Arguments(args->begin(), args->end()));
    presenter.PresentScreenViewController(controller);
}

void ViewDeepLink::Describe(Fields& fields) {
    fields("id", id);
    fields("args", args).OmitNull();
}

void BundledResource::Describe(Fields& fields) {
    fields("bundleName", bundleName);
    fields("resourceName", resourceName);
}

void FieldInfo::Describe(Fields& fields) {
    fields("iconName", iconName);
    fields("localizationKey", localizationKey);
    fields("numbersToFormat", numbersToFormat);
    fields("hasBackground", hasBackground);
}

void SectionInfo::Describe(Fields& fields) {
    fields("title", title);
    fields("subSections", subSections);
}

void TargetInfo::Describe(Fields& fields) {
    fields("image", image).OmitNull();
    fields("fields", this->fields);
}

Color EventsHubEventConfig::GetMainColor() const {
    return ParseColor(mainColorHex, Color{1, 0.47f, 0, 1});
}

Color EventsHubEventConfig::GetTitleColor() const {
    return ParseColor(titleColorHex, Color::White);
}

void EventsHubEventConfig::Describe(Fields& fields) {
    fields("goButtonDeepLink", goButtonDeepLink).OmitNull();
    fields("previewButtonDeepLink", previewButtonDeepLink).OmitNull();
    fields("enterButtonDeepLink", enterButtonDeepLink).OmitNull();
    fields("sisterEventButtonDeepLink", sisterEventButtonDeepLink).OmitNull();
    fields("modStoreButtonDeepLink", modStoreButtonDeepLink).OmitNull();
    fields("cardImage", cardImage).OmitNull();
    fields("headerBannerImage", headerBannerImage).OmitNull();
    fields("sideBannerImage", sideBannerImage).OmitNull();
    fields("backgroundImage", backgroundImage).OmitNull();
    fields("targets", targets);
    fields("sections", sections);
    fields("infoHeadline", infoHeadline);
    fields("infoSubtitle", infoSubtitle);
    fields("infoImage", infoImage).OmitNull();
    fields("infoBullets", infoBullets);
    fields("mainColorHex", mainColorHex);
    fields("titleColorHex", titleColorHex);
    fields("rulesDescriptionFormatFields", rulesDescriptionFormatFields);
    fields("rulesContentFormatFields", rulesContentFormatFields);
    fields("playerContributionBlocked", playerContributionBlocked);
    fields("hasPremiumTrack", hasPremiumTrack);
    fields("premiumStatus", premiumStatus);
    fields("activeStatus", activeStatus);
    fields("hasBeenSeen", hasBeenSeen);
    fields("hasReportedEnd", hasReportedEnd);
}

TimeSpan NotificationConfig::GetEndedDurationAhead() const {
    if (endedDurationAhead.empty()) return DefaultDuration;
    if (const auto duration = TimeSpan::TryParse(endedDurationAhead)) return *duration;
    Log::Error("Fail to parse endedDurationAhead {}", endedDurationAhead);
    return DefaultDuration;
}

std::vector<TimeSpan> NotificationConfig::GetClaimDurations() const {
    std::vector<TimeSpan> durations;
    durations.reserve(claimDurations.size());
    for (std::size_t i = 0; i < claimDurations.size(); ++i) {
        const auto duration = TimeSpan::TryParse(claimDurations[i]);
        if (!duration) Log::Error("Fail to parse claimDurations[{}] :: {}", i, claimDurations[i]);
        durations.push_back(duration.value_or(DefaultDuration));
    }
    return durations;
}

void NotificationConfig::Describe(Fields& fields) {
    fields("isComingSoonEnabled", isComingSoonEnabled);
    fields("isEndedEnabled", isEndedEnabled);
    fields("endedDurationAhead", endedDurationAhead);
    fields("isRewardsToClaimEnabled", isRewardsToClaimEnabled);
    fields("claimDurations", claimDurations);
}

}  // namespace karvex::liveevents
