/*
 * Derives the privacy consent from two device preferences and the region, and runs the popup whose
 * answers fill those preferences. Show opens the popup only while the status is unknown. Each
 * answer writes its own key, which settles the status, and then goes through Close, so later calls
 * to Show open nothing.
 */
#include "game/compliance/gdpr.h"

#include <algorithm>
#include <array>
#include <utility>
#include "base/log.h"
#include "engine/scene/registration.h"
#include "framework/analytics/analytics_impl.h"

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/menus/popups/legal_popups.h"

namespace karvex::compliance {
namespace {

constexpr std::string_view GrantedKey = "PrivacyConsentGranted";
constexpr std::string_view DeniedKey = "PreventShowDeniedConsent";

bool IsConsentRequired() {
    constexpr auto Countries = std::to_array<std::string_view>(
        {"AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU",
         "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"});
    // The match is exact, so an empty or lower-case code counts as outside the list. The list is
    // wider than the EU: CH, GB, IS, LI and NO are in it too.
    return std::ranges::count(Countries, Device::RegionCode()) > 0;
}

}  // namespace

KARVEX_REGISTER((analytics::AnalyticsImpl::SetConsentInitializer(&GDPRHelper::Initialize), true));

void GDPRHelper::Initialize() {
    const ConsentStatus status = GetCurrentConsentStatus();
    Log::Debug("GDPR: the consent at start-up is {}", static_cast<int>(status));
}

ConsentStatus GDPRHelper::GetCurrentConsentStatus() {
    // The grant is read first because GrantConsent leaves the denied key as it was: with both keys
    // set, the player counts as having agreed. The region comes last, so a stored answer holds
    // wherever the player travels.
    if (Preferences::GetInt(GrantedKey) != 0) return ConsentStatus::ConsentGranted;
    if (GDPRPresenter::PreventShowDeniedConsent()) return ConsentStatus::ConsentNotGranted;
    return IsConsentRequired() ? ConsentStatus::ConsentUnknown : ConsentStatus::ConsentNotApplicable;
}

void GDPRHelper::GrantConsent() {
    Preferences::SetInt(GrantedKey, 1);
    Preferences::Save();
}

GDPRPresenter::GDPRPresenter(ui::LazyViewReference<menus::EULAEUPopup> popup) : _popup(std::move(popup)) {}

bool GDPRPresenter::PreventShowDeniedConsent() {
    return Preferences::GetInt(DeniedKey) != 0;
}

void GDPRPresenter::SetPreventShowDeniedConsent(bool prevent) {
    Preferences::SetInt(DeniedKey, prevent ? 1 : 0);
    Preferences::Save();
}

void GDPRPresenter::Show() {
    // Worked out afresh at each call. If the popups manager refuses below, the flag stays true and
    // Show has to be called again; a call while the popup is up, or after an answer, lowers it.
    _isPending = !_isShowing && GDPRHelper::GetCurrentConsentStatus() == ConsentStatus::ConsentUnknown;
    if (!_isPending || !App::PopupsManager().MayShowPopup(true)) return;
    _isPending = false;
    _isShowing = true;
    _popup->LockDismiss();
    _popup->Show();
    _popup->OnAgree.Subscribe(this, &GDPRPresenter::OnAgree);
    _popup->OnDisagree.Subscribe(this, &GDPRPresenter::OnDisagree);
    analytics::Analytics::FTUE().AdditionalStepEvent(
        analytics::FTUEAnalytics::AdditionalStep::UserReceivedPrivacyPolice);
}

void GDPRPresenter::OnAgree() {
    GDPRHelper::GrantConsent();
    analytics::Analytics::FTUE().AdditionalStepEvent(
        analytics::FTUEAnalytics::AdditionalStep::UserAcceptedPrivacyPolice);
    Close();
}

void GDPRPresenter::OnDisagree() {
    SetPreventShowDeniedConsent(true);
    analytics::Analytics::FTUE().AdditionalStepEvent(
        analytics::FTUEAnalytics::AdditionalStep::UserNotAcceptedPrivacyPolice);
    Close();
}

// Runs after the answer is stored. The handlers are removed so that another Show would not
// subscribe them twice, and _isShowing is lowered before the pending popups are asked for, so that
// code reached from there no longer finds this one showing.
void GDPRPresenter::Close() {
    _popup->OnAgree.Unsubscribe(this, &GDPRPresenter::OnAgree);
    _popup->OnDisagree.Unsubscribe(this, &GDPRPresenter::OnDisagree);
    _popup->ForceDismiss();
    _isShowing = false;
    App::PopupsManager().ShowPendingPopups();
}

}  // namespace karvex::compliance
