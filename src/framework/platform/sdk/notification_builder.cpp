#include "framework/platform/sdk/notification_builder.h"

#include "base/format.h"
#include "base/strings.h"

namespace karvex::platform {
namespace {

/// In characters, not bytes.
std::size_t LengthOf(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ValueResult<Notification> Failure(auto error) {
    return ValueResult<Notification>::Error(std::make_exception_ptr(error));
}

}  // namespace

NotificationBuilder NotificationBuilder::Create(std::string title, std::string description) {
    NotificationBuilder builder;
    builder._notification.Title = std::move(title);
    builder._notification.Description = std::move(description);
    return builder;
}

NotificationBuilder& NotificationBuilder::WithDateTimeTrigger(DateTime dateTime) {
    _notification.FireTime = dateTime;
    _hasTrigger = true;
    return *this;
}

NotificationBuilder& NotificationBuilder::WithCustomChannel(std::string channelId) {
    _notification.ChannelId = std::move(channelId);
    return *this;
}

NotificationBuilder& NotificationBuilder::WithCampaign(std::string campaignId) {
    _notification.CampaignId = std::move(campaignId);
    return *this;
}

NotificationBuilder& NotificationBuilder::WithAppIcon(std::string iconId, std::array<float, 4> color) {
    _notification.AppIconId = std::move(iconId);
    _notification.Color = color;
    return *this;
}

NotificationBuilder& NotificationBuilder::WithAdditionalIcon(std::string iconId) {
    _notification.AdditionalIconId = std::move(iconId);
    return *this;
}

ValueResult<Notification> NotificationBuilder::Build() const {
    constexpr std::string_view TooLong = "{0} exceeded the maximum size of {1} characters.";
    if (LengthOf(_notification.Title) > MaxTitleSize) {
        return Failure(ConstraintError(Format(TooLong, "Title", MaxTitleSize)));
    }
    if (LengthOf(_notification.Description) > MaxDescriptionSize) {
        return Failure(ConstraintError(Format(TooLong, "Description", MaxDescriptionSize)));
    }
    if (_notification.Title.empty()) return Failure(std::invalid_argument("Title cannot be null or empty."));
    if (_notification.Description.empty()) {
        return Failure(std::invalid_argument("Description cannot be null or empty."));
    }
    if (!_hasTrigger) return Failure(std::logic_error("Cannot create notification without a trigger"));
    return ValueResult<Notification>::Success(_notification);
}

}  // namespace karvex::platform
