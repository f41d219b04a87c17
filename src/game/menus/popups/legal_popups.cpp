#include "game/menus/popups/legal_popups.h"

#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/widgets/controls/button.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/support/store_presenter.h"

namespace karvex::menus {

using core::RuntimeInfo;
using localization::Localization;

KARVEX_COMPONENT(ForceUpdatePopup);
KARVEX_COMPONENT(EULAEUPopup);
KARVEX_COMPONENT(PrivacyPolicy);

void ForceUpdatePopup::Describe(Fields& fields) {
    MessagePopup::Describe(fields);
    fields.Method("ShowUpdate", &ForceUpdatePopup::ShowUpdate);
}

void ForceUpdatePopup::SetInfoFromOneText(const std::string& contentKey, bool split) {
    const std::string text = Localization::Get(contentKey);
    const std::vector<std::string> parts = split ? Split(text, '|') : std::vector<std::string>{"", text};
    SetTexts(parts.front(), parts.size() > 1 ? parts[1] : text);
}

void ForceUpdatePopup::SetInfo(const std::string& titleKey, const std::string& contentKey) {
    SetTexts(Localization::Get(titleKey), Localization::Get(contentKey));
}

void ForceUpdatePopup::OnEnable() {
    MessagePopup::OnEnable();
    SetCanDismiss(false);
    // Locked as well: `CanDismiss` only stops the back key, and a dismissal from elsewhere (a screen that clears its
    // popups) would otherwise take it away and let the player on without the update.
    LockDismiss();
}

void ForceUpdatePopup::ShowUpdate() {
    App::StorePresenter().Present();
}

void EULAEUPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("agreeButton", _agreeButton);
    fields("agreeButtonCanvas", _agreeButtonCanvas);
    fields("disagreeButtonCanvas", _disagreeButtonCanvas);
}

void EULAEUPopup::OnStart() {
    PopupView::OnStart();
    if (_agreeButton) _agreeButton->Clicked.Subscribe(this, &EULAEUPopup::OnAgreeClicked);
    if (_agreeButtonCanvas) _agreeButtonCanvas->Clicked.Subscribe(this, &EULAEUPopup::OnAgreeClicked);
    if (_disagreeButtonCanvas) _disagreeButtonCanvas->Clicked.Subscribe(this, &EULAEUPopup::OnDisagreeClicked);
}

void EULAEUPopup::OnDestroy() {
    if (_agreeButtonCanvas) _agreeButtonCanvas->Clicked.Unsubscribe(this, &EULAEUPopup::OnAgreeClicked);
    if (_disagreeButtonCanvas) _disagreeButtonCanvas->Clicked.Unsubscribe(this, &EULAEUPopup::OnDisagreeClicked);
    PopupView::OnDestroy();
}

PrivacyPolicyConfig::PrivacyPolicyConfig() {
    const app::ProductSettings& product = app::ProductSettings::Get();
    UrlPrivacyPolicy = product.privacyPolicyUrl;
    UrlTermsOfService = product.termsOfServiceUrl;
    UrlPrivacyPolicyChina = product.chinaPrivacyPolicyUrl;
    UrlTermsOfServiceChina = product.chinaTermsOfServiceUrl;
}

void PrivacyPolicyConfig::Describe(Fields& fields) {
    fields("UrlPrivacyPolicy", UrlPrivacyPolicy);
    fields("UrlTermsOfService", UrlTermsOfService);
    fields("UrlPrivacyPolicyChina", UrlPrivacyPolicyChina);
    fields("UrlTermsOfServiceChina", UrlTermsOfServiceChina);
}

void PrivacyPolicy::Describe(Fields& fields) {
    fields.Method("Show", &PrivacyPolicy::Show);
    fields.Method("ShowTos", &PrivacyPolicy::ShowTos);
}

void PrivacyPolicy::Show() {
    const PrivacyPolicyConfig& config = PrivacyPolicyConfig::Get();
    Open(RuntimeInfo::IsChineseCompliant() ? config.UrlPrivacyPolicyChina : config.UrlPrivacyPolicy);
}

void PrivacyPolicy::ShowTos() {
    const PrivacyPolicyConfig& config = PrivacyPolicyConfig::Get();
    Open(RuntimeInfo::IsChineseCompliant() ? config.UrlTermsOfServiceChina : config.UrlTermsOfService);
}

// A device with nothing to open web pages (a desktop without a browser) would leave the press unanswered, and the
// player without the pages asked for; the dialog gives the addresses in their place. A button opens both pages, one
// after the other: one dialog names all that were not opened.
void PrivacyPolicy::Open(const std::string& url) {
    if (Device::OpenUrl(url)) return;
    if (_unopened.empty()) StartRoutine(SayWhereLater());
    _unopened.push_back(url);
}

Routine PrivacyPolicy::SayWhereLater() {
    co_await NextFrame();
    const auto popups = GetComponentInParent<ui::PopupFactory>();
    const std::string addresses = Join(std::exchange(_unopened, {}), "\n");
    // The page's button may have gone with its screen during the frame waited; no one is left to tell.
    if (!popups) co_return;
    popups->GetPreloaded<DialogPopup>()
        ->SetInfo("LegalPagesTitle", Localization::Format("LegalPagesNotOpened", addresses))
        .Show();
}

}  // namespace karvex::menus
