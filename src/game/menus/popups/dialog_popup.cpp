#include "game/menus/popups/dialog_popup.h"

#include "base/strings.h"
#include "framework/localization/localization.h"

namespace karvex::menus {

using localization::Localization;

KARVEX_COMPONENT(DialogPopup);

void DialogPopup::Describe(Fields& fields) {
    MessagePopup::Describe(fields);
    fields.Method("OnClose", &DialogPopup::OnClose);
}

DialogPopup& DialogPopup::SetInfo(const std::string& title, const std::string& content,
                                  std::function<void()> callbackWhenClosed) {
    SetTexts(ReplaceAll(Localization::Get(title), "\uFEFF", ""), Localization::Get(content));
    // Replaced also by no callback: one left by a message that the back key closed belongs to that message, and must
    // not run when the player closes the next one.
    _closed = std::move(callbackWhenClosed);
    return *this;
}

DialogPopup& DialogPopup::SetInfoFromText(const std::string& text, bool split) {
    const std::vector<std::string> parts = split ? Split(text, '|') : std::vector<std::string>{"", text};
    SetTexts(parts.front(), parts.size() > 1 ? parts[1] : text);
    _closed = nullptr;
    return *this;
}

void DialogPopup::OnClose() {
    if (!CanDismiss()) return;
    if (const auto closed = std::exchange(_closed, nullptr)) closed();
    _closed = nullptr;
    Dismiss();
    PlaySound(_okSound);
}

DialogPopup& DialogPopup::SetInfoFromOneText(const std::string& contentKey, bool split,
                                             std::function<void()> callbackWhenClosed) {
    const std::string text = Localization::Get(contentKey);
    const std::vector<std::string> parts = split ? Split(text, '|') : std::vector<std::string>{"", text};
    SetTexts(parts.front(), parts.size() > 1 ? parts[1] : text);
    // Replaced also by no callback, as in the other `SetInfo`.
    _closed = std::move(callbackWhenClosed);
    return *this;
}

}  // namespace karvex::menus
