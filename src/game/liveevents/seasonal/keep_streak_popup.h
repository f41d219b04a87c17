#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::liveevents::halloween {
class StreakView;
}

namespace karvex::liveevents::seasonal {

/// The offer to keep a lost win streak for gems, as both modes show it. It only shows the offer and reports the
/// choice: the price check and the request belong to the mode's end screen, which also closes the popup after an
/// accept. Each mode's popup gives its own event texts; the streak widget is the one on the mode's template.
class SeasonalKeepStreakPopup : public ui::PopupView {
public:
    struct Info {
        std::string LiveEventLocalizationString;
        int WinStreakBars = 0;
        int WinStreak = 0;
        int Tier = 0;
        int Price = 0;
        float Multiplier = 0;
        bool IsLastTier = false;
    };

    /// The event texts of the mode, looked up through the event's own key.
    struct Keys {
        std::string_view Refuse;
        std::string_view Accept;
        std::string_view Subtitle;
        std::string_view Description;
    };

    void Describe(Fields& fields) override;
    /// Fills the popup and shows it; accept runs `onClickAccept` (the last one given) and leaves the popup open.
    void ShowKeepStreak(const Info& info, std::function<void()> onClickAccept);
    /// "1.5x", "2x": up to two decimals.
    static std::string FormatMultiplier(float multiplier);

protected:
    void OnCreate() override;
    virtual Keys GetKeys() const = 0;

private:
    Ref<Button> _loseProgressButton;
    Ref<Button> _keepProgressButton;
    Ref<Label> _loseProgressLabel;
    Ref<Label> _keepProgressLabel;
    Ref<Label> _keepProgressPrice;
    Ref<Label> _title;
    Ref<Label> _subTitle;
    Ref<Label> _description;
    Ref<halloween::StreakView> _streakView;
    std::function<void()> _clickAccept = [] {};
};

}  // namespace karvex::liveevents::seasonal
