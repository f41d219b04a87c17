#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::menus {

/// A question answered by yes or no. It takes ready texts, not keys.
class ConfirmPopup : public ui::PopupView {
public:
    using Callback = std::function<void(bool confirmed)>;
    using PopupView::Show;

    /// The buttons' labels when the caller gives none.
    static constexpr const char* DefaultCancelKey = "Cancel";
    static constexpr const char* DefaultConfirmKey = "Confirm";

    /// Emptied by each answer.
    Signal<bool> PopupResult;

    void Describe(Fields& fields) override;

    void Show(const std::string& title, const std::string& content, Callback callback);
    void Show(const std::string& title, const std::string& content, const std::string& cancel,
              const std::string& confirm, Callback callback);

    void Confirm() { ResolvePopup(true); }
    void Cancel() { ResolvePopup(false); }
    void ResolvePopup(bool result);

private:
    void OnDisable() override;

    Ref<Label> _labelTitle;
    Ref<Label> _labelContent;
    Ref<Label> _cancelLabel;
    Ref<Label> _confirmLabel;
};

}  // namespace karvex::menus
