#pragma once

#include <string>
#include <string_view>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}  // namespace karvex

namespace karvex::gear {

/// Tells how many defense points open a locked mod slot. The popup factory keeps one, preloaded.
class ModGearRatingPopup final : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "gear/ModGearRatingPopup";

    using PopupView::Show;

    void Describe(Fields& fields) override;
    /// Replaces the message; shows the popup unless it is showing already.
    void Show(const std::string& popupText);
    /// Closes it with its animation, when it may be closed.
    void DismissSelf();

private:
    Ref<Label> _popupLabel;
};

}  // namespace karvex::gear
