#pragma once

#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::menus {

/// Asks the player to rate the game. It takes ready texts, not keys.
class RatingPopup : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> AcceptPressed;

    void Describe(Fields& fields) override;

    void Show(const std::string& title, const std::string& note, const std::string& accept, const std::string& decline);
    /// Whether the accept button ended its latest showing.
    bool Result() const { return _result; }
    /// The two buttons: each closes the popup with its answer.
    void OnAccept();
    void OnCancel();

private:
    void OnWillShow() override;
    void OnEnable() override;

    Ref<Label> _itemTitleLabel;
    Ref<Label> _itemNoteLabel;
    Ref<Label> _accept;
    Ref<Label> _decline;
    bool _result = false;
};

}  // namespace karvex::menus
