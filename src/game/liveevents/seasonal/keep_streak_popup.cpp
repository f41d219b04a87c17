/*
 * Turns one streak offer into a filled popup: the event's own texts are looked up through the keys
 * the mode supplies, the numbers are formatted, and the popup is shown last. The button listeners
 * are attached once at creation, while the accept handler is stored anew by each call that shows
 * the offer. Refusing is handled here by dismissing the popup.
 */
#include "game/liveevents/seasonal/keep_streak_popup.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

using localization::Localization;

namespace {

// The labels are bound as optional fields, so a template may leave one out; its text is then
// dropped.
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void SeasonalKeepStreakPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("loseProgressButton", _loseProgressButton);
    fields.Required("keepProgressButton", _keepProgressButton);
    fields("loseProgressLabel", _loseProgressLabel);
    fields("keepProgressLabel", _keepProgressLabel);
    fields("keepProgressPrice", _keepProgressPrice);
    fields("title", _title);
    fields("subTitle", _subTitle);
    fields("description", _description);
    fields.Required("streakView", _streakView);
}

void SeasonalKeepStreakPopup::OnCreate() {
    PopupView::OnCreate();
    _loseProgressButton->Clicked.Subscribe(this, [this] { Dismiss(); });
    // The lambda reads `_clickAccept` when the button is pressed, so this one subscription serves
    // whichever handler was stored last.
    _keepProgressButton->Clicked.Subscribe(this, [this] { _clickAccept(); });
}

std::string SeasonalKeepStreakPopup::FormatMultiplier(float multiplier) {
    return Format("{0:0.##}x", multiplier);
}

void SeasonalKeepStreakPopup::ShowKeepStreak(const Info& info, std::function<void()> onClickAccept) {
    // The keys are string views, so the text they point at must outlive the return of `GetKeys`,
    // as string literals do.
    const Keys keys = GetKeys();
    const auto text = [&](std::string_view key) {
        return LiveEventsLocalization::Get(info.LiveEventLocalizationString, key);
    };
    // The price in decimal digits, grouped as the player's language writes numbers, as every price the game shows.
    SetLabel(_keepProgressPrice, localization::Number(info.Price));
    SetLabel(_loseProgressLabel, ToUpper(text(keys.Refuse)));
    SetLabel(_keepProgressLabel, ToUpper(text(keys.Accept)));
    // Markup is stripped before upper-casing, so the tags are gone before their letters could be
    // changed.
    SetLabel(_title, ToUpper(StripMarkup(Localization::Get("LostCap"))));
    SetLabel(_subTitle, ToUpper(text(keys.Subtitle)));
    SetLabel(_description, text(keys.Description));
    _streakView->SetBars(info.WinStreakBars, info.WinStreak);
    _streakView->SetTitle(ToUpper(text("WinStreak")));
    // The pattern is upper-cased before the tier goes in; a numeric placeholder such as {0} has no
    // letters and comes through unchanged.
    _streakView->SetSubtitle(Format(ToUpper(text("Tier")), info.Tier));
    _streakView->SetValue(FormatMultiplier(info.Multiplier));
    _streakView->SetMaxedOut(info.IsLastTier);
    // An empty handler given in place of one leaves the accept button doing nothing rather than throwing on a press.
    _clickAccept = onClickAccept ? std::move(onClickAccept) : [] {};
    Show();
}

}  // namespace karvex::liveevents::seasonal
