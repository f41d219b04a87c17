/*
 * Applies the regional rules that other systems ask about: Latin letters in weapon titles, the
 * playtime service, the compliance event and the reply to a purchase past the limit. The presenter
 * is the part with a lifetime to mind: it subscribes to the store when made, answers each event
 * with either the verification or the limit popup, and leaves the store when disposed of.
 */
#include "game/compliance/regional_rules.h"

#include <algorithm>
#include <utility>

#include "base/fields.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/compliance/real_name_popups.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/store/store.h"

namespace karvex::compliance {

void ChinaBannedLevelsConfig::Describe(Fields& fields) {
    fields("Levels", Levels);
}

void ChinaWeaponsAvailableConfig::Describe(Fields& fields) {
    fields("CityWorldBanNumber", CityWorldBanNumber);
}

bool ChinaWeaponsAvailableConfig::WeaponNameCanHaveEnglishLetters(const std::string& title) const {
    if (!core::RuntimeInfo::IsChineseCompliant()) return true;
    const Ref<campaign::RegionData> top = App::IsValid() ? App::User().Regions().Top() : nullptr;
    // With a CityWorldBanNumber of 5, a top region numbered 4 or higher allows every title, while
    // 3 goes on to the letter test. So does having no application or no top region.
    if (top && top->Number() >= CityWorldBanNumber - 1) return true;
    // Only ASCII letters count: "AK-47" is refused, while "47" and an empty title pass. The bytes
    // of Chinese characters in UTF-8 lie outside both ranges.
    return std::ranges::none_of(title, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

IPlaytimeService* IPlaytimeService::Current() {
    return App::ServicesProvider().GetPlaytimeService();
}

}  // namespace karvex::compliance

namespace karvex::analytics {

// Made by the facade over its analytics, the first time the compliance status is logged.
Global<compliance::ChinaAnalytics> Analytics::_chinaAnalytics{[] {
    // Comes first, so that the analytics handed over on the next line are read after the facade
    // has been configured.
    Configure();
    return compliance::ChinaAnalytics(*_toolsAnalytics);
}};

compliance::ChinaAnalytics& Analytics::ChinaAnalytics() {
    return *_chinaAnalytics;
}

}  // namespace karvex::analytics

namespace karvex::compliance {

ChinaAnalytics::ChinaAnalytics(std::shared_ptr<analytics::IAnalytics> analytics) : _analytics(std::move(analytics)) {}

void ChinaAnalytics::LogComplianceStatus() {
    // Tested before the accessor below, so that this call does not make the China analytics in
    // other editions.
    if (!core::RuntimeInfo::IsChineseCompliant()) return;
    analytics::Analytics::ChinaAnalytics()._analytics->LogEvent("ChinaComplianceStatus", {{"compliant", true}});
}

ChinaExceededPurchaseLimitPopupPresenter::ChinaExceededPurchaseLimitPopupPresenter(
    ui::LazyViewReference<ChinaExceededPurchaseLimitPopupView> chinaExceededPurchaseLimitPopupLazyView,
    std::unique_ptr<IRealNameReviewPopupView> realNameReviewPopupView,
    std::unique_ptr<IRealNameVerificationPopupView> realNameVerificationPopupView,
    std::unique_ptr<INotAdultPopupView> notAdultPopupView, store::Store* store)
    : _exceededPurchaseLimitPopup(std::move(chinaExceededPurchaseLimitPopupLazyView)),
      _ageVerifier(std::move(realNameReviewPopupView), std::move(realNameVerificationPopupView),
                   std::move(notAdultPopupView), AgeTierDataAccess()),
      _store(store) {
    // Outside the regional build there is nothing to listen to.
    if (!core::RuntimeInfo::IsChineseCompliant() || !_store) return;
    _store->ChinaExceededPurchaseAmount.Subscribe(this, &ChinaExceededPurchaseLimitPopupPresenter::OnExceeded);
    // Set only once subscribed, so that Dispose leaves the store only if it was joined.
    _listening = true;
}

ChinaExceededPurchaseLimitPopupPresenter::~ChinaExceededPurchaseLimitPopupPresenter() {
    Dispose();
}

// The store is the application's: a presenter ended after the application has gone has no store to leave.
void ChinaExceededPurchaseLimitPopupPresenter::Dispose() {
    // The exchange lowers the flag whatever the application's state, so a second call, such as the
    // destructor's after an explicit Dispose, ends here. _store is not touched once the
    // application has gone.
    if (!std::exchange(_listening, false) || !App::IsValid()) return;
    _store->ChinaExceededPurchaseAmount.UnsubscribeAll(this);
}

void ChinaExceededPurchaseLimitPopupPresenter::OnExceeded(store::IapBuyResult) {
    // An unverified player is sent to register instead of being told of the limit. The purchase is
    // not tried again from here afterwards.
    if (_ageVerifier.NeedsVerification()) {
        _ageVerifier.RequestVerification(false);
        return;
    }
    if (const Ref<ChinaExceededPurchaseLimitPopupView> popup = _exceededPurchaseLimitPopup.Value()) popup->Show();
}

}  // namespace karvex::compliance
