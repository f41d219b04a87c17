/*
 * Collects the fields of a notification through chained calls that accept whatever they are given.
 * The rules are checked only in `Build`, which hands back either the notification or the first
 * broken rule as an error value instead of throwing it.
 */
#include "framework/platform/sdk/notification_builder.h"

#include "base/format.h"
#include "base/strings.h"

namespace karvex::platform {
namespace {

/// In characters, not bytes.
std::size_t LengthOf(const std::string& text) {
    // UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 gives 0x80 and they are
    // skipped: "é" is the bytes C3 A9 and counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ValueResult<Notification> Failure(auto error) {
    // Taking the error by its concrete type keeps a `ConstraintError` from being cut down to its
    // base class when it is stored.
    return ValueResult<Notification>::Error(std::make_exception_ptr(error));
}

}  // namespace

NotificationBuilder NotificationBuilder::Create(std::string title, std::string description) {
    NotificationBuilder builder;
    builder._notification._title = std::move(title);
    builder._notification._description = std::move(description);
    return builder;
}

NotificationBuilder& NotificationBuilder::WithDateTimeTrigger(DateTime dateTime) {
    _notification._fireTime = dateTime;
    // Records that a time was given, whatever its value, so no particular date has to mean
    // "unset".
    _hasTrigger = true;
    return *this;
}

NotificationBuilder& NotificationBuilder::WithCustomChannel(std::string channelId) {
    _notification._channelId = std::move(channelId);
    return *this;
}

NotificationBuilder& NotificationBuilder::WithCampaign(std::string campaignId) {
    _notification._campaignId = std::move(campaignId);
    return *this;
}

NotificationBuilder& NotificationBuilder::WithAppIcon(std::string iconId, std::array<float, 4> color) {
    _notification._appIconId = std::move(iconId);
    _notification._color = color;
    return *this;
}

NotificationBuilder& NotificationBuilder::WithAppIcon(std::string iconId) {
    return WithAppIcon(std::move(iconId), {});
}

NotificationBuilder& NotificationBuilder::WithAdditionalIcon(std::string iconId) {
    _notification._additionalIconId = std::move(iconId);
    return *this;
}

ValueResult<Notification> NotificationBuilder::Build() const {
    constexpr std::string_view TooLong = "{0} exceeded the maximum size of {1} characters.";
    // The limits are inclusive: a title of 50 characters passes and one of 51 fails. Both lengths
    // are checked before emptiness.
    if (LengthOf(_notification._title) > MaxTitleSize) {
        return Failure(ConstraintError(Format(TooLong, "Title", MaxTitleSize)));
    }
    if (LengthOf(_notification._description) > MaxDescriptionSize) {
        return Failure(ConstraintError(Format(TooLong, "Description", MaxDescriptionSize)));
    }
    if (_notification._title.empty()) return Failure(std::invalid_argument("Title cannot be null or empty."));
    if (_notification._description.empty()) {
        return Failure(std::invalid_argument("Description cannot be null or empty."));
    }
    if (!_hasTrigger) return Failure(std::logic_error("Cannot create notification without a trigger"));
    // The result is a copy, so the builder can be changed and built again without affecting it.
    return ValueResult<Notification>::Success(_notification);
}

}  // namespace karvex::platform
