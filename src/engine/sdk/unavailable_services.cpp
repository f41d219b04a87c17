/*
 * Implements ads, haptics, notifications, web view and support desk without a vendor. Ads, haptics
 * and the web view report themselves unavailable, notifications are refused but written to a file,
 * and the support desk opens a web address from the device settings when there is one. Callers
 * obtain them through the `MakeLocal` specialisations at the end.
 */
#include <filesystem>

#include "base/json.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/device/device_settings.h"
#include "engine/sdk/commerce.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/social.h"

// The services that have little or nothing to offer without their vendor. They say so inside the call.

namespace karvex::sdk {
namespace {

class NoAds : public Ads {
    bool IsReady(AdFormat) const override { return false; }
    void Show(AdFormat, std::string_view, std::function<void(AdResult)> onClosed) override {
        // Runs before `Show` returns, so code that waits for the ad to close still gets its
        // answer, but must be ready for it during the call.
        if (onClosed) onClosed(AdResult::NotAvailable);
    }
};

class NoHaptics : public Haptics {
    bool IsAvailable() const override { return false; }
    void TriggerFeedback(HapticLength) override {}
};

/// Nothing could show them, so they are not authorised; what would have fired is written to
/// "reports/notifications.jsonl" of the data folder.
class RecordedNotifications : public Notifications {
    bool IsAuthorized() const override { return false; }
    bool Schedule(const Notification& notification) override {
        Record(JsonValue::Object({{"id", notification.id},
                                  {"channel", notification.channel},
                                  {"title", notification.title},
                                  {"message", notification.message},
                                  {"fireUnixSeconds", notification.fireUnixSeconds}}));
        // Refused although it was recorded, in keeping with `IsAuthorized`.
        return false;
    }
    void CancelAll() override { Record(JsonValue::Object({{"cancelAll", true}})); }

    void Record(const JsonValue& record) {
        std::error_code error;
        // The folder may not exist yet when the first record comes. With an error code the call
        // does not throw for a file system failure, and the append is tried in either case.
        std::filesystem::create_directories(DataFolder::Path() / "reports", error);
        _file.Append(record.Dump());
    }

    EventFile _file{DataFolder::Path() / "reports/notifications.jsonl"};
};

class NoWebView : public WebView {
    bool IsAvailable() const override { return false; }
    bool Show(std::string_view, MessageHandler) override { return false; }
    void Close() override {}
};

class BrowserSupportDesk : public SupportDesk {
    bool IsAvailable() const override { return DeviceSettings::Current().helpCenterUrl.has_value(); }
    // False without an address; `OpenUrl` is then not called.
    bool ShowHelpCenter() override {
        const auto url = DeviceSettings::Current().helpCenterUrl;
        return url && Device::OpenUrl(*url);
    }
};

}  // namespace

// The service type appears only in the return type, which is how each specialisation is matched to
// the template.
template <>
std::unique_ptr<Ads> MakeLocal() {
    return std::make_unique<NoAds>();
}
template <>
std::unique_ptr<Haptics> MakeLocal() {
    return std::make_unique<NoHaptics>();
}
template <>
std::unique_ptr<Notifications> MakeLocal() {
    return std::make_unique<RecordedNotifications>();
}
template <>
std::unique_ptr<WebView> MakeLocal() {
    return std::make_unique<NoWebView>();
}
template <>
std::unique_ptr<SupportDesk> MakeLocal() {
    return std::make_unique<BrowserSupportDesk>();
}

}  // namespace karvex::sdk
