/*
 * Fills a message popup from text keys or finished texts and refuses to close it while it is
 * locked. Each way of setting the texts ends in LockUntilViewed, and OnClose does nothing but log
 * until the lock is lifted.
 */
#include "game/campaign/popups/no_boss_dialog_popup.h"

#include "base/log.h"
#include "base/strings.h"
#include "framework/localization/localization.h"

namespace karvex::campaign {

using localization::Localization;

KARVEX_COMPONENT(NoBossDialogPopup);

void NoBossDialogPopup::Describe(Fields& fields) {
    MessagePopup::Describe(fields);
    fields.Method("OnClose", &NoBossDialogPopup::OnClose);
}

void NoBossDialogPopup::SetInfo(const std::string& contentKey, bool split) {
    const std::string text = Localization::Get(contentKey);
    if (split) {
        // "Hello|Come in" gives the title "Hello" and the body "Come in"; a third part would be
        // dropped.
        const std::vector<std::string> parts = Split(text, '|');
        SetTexts(parts.front(), parts.size() > 1 ? parts[1] : text);
    } else {
        SetTexts("", text);
    }
    LockUntilViewed();
}

void NoBossDialogPopup::SetInfo(const std::string& titleKey, const std::string& contentKey) {
    // Looked up here because SetInfoManual takes finished texts; it also sets the lock.
    SetInfoManual(Localization::Get(titleKey), Localization::Get(contentKey));
}

void NoBossDialogPopup::SetInfoManual(const std::string& title, const std::string& content) {
    SetTexts(title, content);
    LockUntilViewed();
}

void NoBossDialogPopup::LockUntilViewed() {
    // Only the view timer lifts the lock, and without a minimum time it never runs.
    if (MinViewTime() > 0) SetCanDismiss(false);
}

void NoBossDialogPopup::OnClose() {
    Log::Info("NoBossDialogPopup closing, locked: {}", !CanDismiss());
    if (!CanDismiss()) return;
    Dismiss();
    PlaySound(_okSound);
}

}  // namespace karvex::campaign
