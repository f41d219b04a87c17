#pragma once

#include <memory>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

/// The implementation of a service that needs no vendor.
template <typename Service>
std::unique_ptr<Service> MakeLocal();

template <>
std::unique_ptr<Ads> MakeLocal();
template <>
std::unique_ptr<AnalyticsDelivery> MakeLocal();
template <>
std::unique_ptr<AppAnalytics> MakeLocal();
template <>
std::unique_ptr<Attribution> MakeLocal();
template <>
std::unique_ptr<CrashReporter> MakeLocal();
template <>
std::unique_ptr<DeepLinks> MakeLocal();
template <>
std::unique_ptr<Haptics> MakeLocal();
template <>
std::unique_ptr<GameAchievements> MakeLocal();
template <>
std::unique_ptr<Keychain> MakeLocal();
template <>
std::unique_ptr<Monitoring> MakeLocal();
template <>
std::unique_ptr<Notifications> MakeLocal();
template <>
std::unique_ptr<PlayerConsent> MakeLocal();
template <>
std::unique_ptr<Purchases> MakeLocal();
template <>
std::unique_ptr<ShareSheet> MakeLocal();
template <>
std::unique_ptr<SocialSignIn> MakeLocal();
template <>
std::unique_ptr<SupportDesk> MakeLocal();
template <>
std::unique_ptr<WebView> MakeLocal();

}  // namespace karvex::sdk
