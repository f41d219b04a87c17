#pragma once

#include <memory>

namespace karvex::sdk {

class Ads;
class AnalyticsDelivery;
class AppAnalytics;
class Attribution;
class CrashReporter;
class DeepLinks;
class GameAchievements;
class Haptics;
class Keychain;
class Monitoring;
class Notifications;
class PlayerConsent;
class Purchases;
class ShareSheet;
class SocialSignIn;
class SupportDesk;
class WebView;

/// The vendor service of one of the kinds above: the local implementation, unless another was installed.
template <typename Service>
Service& Get();

/// Replaces a service for the rest of the engine's life. Call it before anything has kept the old one.
template <typename Service>
void Install(std::unique_ptr<Service> service);

}  // namespace karvex::sdk
