/*
 * Fills and runs a war bar: the emblems and names of both squads, their scores as two sliders, and
 * a countdown to a war's start or end. SetupUI picks the date and title from the event data, then
 * fills the player's side and the opponent's. From then on OnUpdate works from the stored date and
 * start flag against the clock, so a new war appears only after another SetupUI. The derived class
 * runs the base steps first and adds names, ids, progress and the click action. ShowBar and
 * DismissBar only open and close the window; they fill nothing.
 */
#include "game/clans/squadwars/clan_war_bar.h"

#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/menus/screens/hub.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanWarInfoBarUICanvas);

using localization::Localization;

void ClanWarInfoBarBaseCanvas::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("timerTitle", _timerTitle);
    fields.Required("labelTimeValue", _labelTimeValue);
    fields.Required("playerClanEmblem", _playerClanEmblem);
    fields.Required("enemyClanEmblem", _enemyClanEmblem);
}

// Returns false when there is nothing to show, before any label, emblem or stored date has
// changed, so the bar then still holds what the previous call gave it.
bool ClanWarInfoBarBaseCanvas::SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& data) {
    // The war info has one kind; a bar handed none has nothing to show.
    const auto* info = dynamic_cast<const SquadWarsLiveEventInfo*>(data.get());
    if (!info) return false;
    const bool next = info->NextEvent().has_value();
    const bool ended = info->EndedEvent().has_value();
    // The order of the tests sets the priority. A live war that the squad takes part in wins over
    // everything; a live war without the squad comes last. With such a war running and a next one
    // known, the bar counts down to the next one; with neither a next nor an ended event, it
    // counts down to the end of the running one.
    enum class State { Start, End, Ended, None } state = State::None;
    if (info->LiveEvent() && info->Participating())
        state = State::End;
    else if (next)
        state = State::Start;
    else if (ended)
        state = State::Ended;
    else if (info->LiveEvent())
        state = State::End;
    if (state == State::None) return false;
    if (state == State::Start) {
        _isWarStarting = true;
        _timerEndDate = info->NextWarDate();
        _timerTitle->SetText(Localization::Get("ClanWarStartsIn"));
    } else if (state == State::End) {
        _isWarStarting = false;
        _timerEndDate = info->EndDate();
        _timerTitle->SetText(Localization::Get("ClanWarEndsIn"));
    } else {
        // With the flag false, OnUpdate picks the same upper-case ended text for a date that has
        // passed, so the title set here stays.
        _isWarStarting = false;
        _labelTimeValue->GetSceneObject().SetActive(false);
        _timerTitle->SetText(ToUpper(Localization::Get("LiveEventSquadWarsWarEnded")));
    }
    // A new countdown shows its time again, after an earlier one ended and hid it.
    if (state != State::Ended && _timerEndDate >= core::TrustedClock::UtcNow())
        _labelTimeValue->GetSceneObject().SetActive(true);
    // The result can be ignored: the cast above succeeded, so the data is not null.
    SetupClan(data);
    if (info->HasEnemy())
        SetupWithOpponent(*info);
    else
        SetupWithoutOpponent(*info);
    return true;
}

bool ClanWarInfoBarBaseCanvas::SetupClan(const std::shared_ptr<ISquadWarsLiveEventData>& info) {
    if (!info) return false;
    _playerClanEmblem->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(info->Emblem()));
    return true;
}

void ClanWarInfoBarBaseCanvas::SetupWithOpponent(const ISquadWarsLiveEventData& info) {
    _enemyClanEmblem->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(info.EnemyEmblem()));
}

// Replaces the emblem as well, so that an earlier opponent's badge does not stay on a bar that is
// filled again.
void ClanWarInfoBarBaseCanvas::SetupWithoutOpponent(const ISquadWarsLiveEventData&) {
    _enemyClanEmblem->SetSprite(ClanBadgeFactory::GetUnknowTexture());
}

std::string ClanWarInfoBarBaseCanvas::TitleText() const {
    return _timerTitle->Text();
}

// Reads the flag that SetupUI and OnUpdate switch, so it turns false once a countdown has run out.
bool ClanWarInfoBarBaseCanvas::IsTimeShown() const {
    return _labelTimeValue->GetSceneObject().ActiveSelf();
}

void ClanWarInfoBarBaseCanvas::OnUpdate() {
    const DateTime now = core::TrustedClock::UtcNow();
    // The comparison is strict, as its counterpart in SetupUI is: at the very moment of the end
    // date the label still shows a zero remainder, and the title changes on the first update after
    // it.
    if (_timerEndDate < now) {
        _labelTimeValue->GetSceneObject().SetActive(false);
        const std::string title =
            ToUpper(Localization::Get(_isWarStarting ? "LiveEventSquadWarsWarStarted" : "LiveEventSquadWarsWarEnded"));
        // Set once: a label given a text marks its canvas for layout, which each frame would redo for nothing.
        if (_timerTitle->Text() != title) _timerTitle->SetText(title);
        return;
    }
    _labelTimeValue->SetText(ui::WidgetUtils::FormatTimeSpan(_timerEndDate - now));
}

void ClanWarInfoBarUICanvas::Describe(Fields& fields) {
    ClanWarInfoBarBaseCanvas::Describe(fields);
    fields.Required("progressWarPlayer", _progressWarPlayer);
    fields.Required("progressWarOpponent", _progressWarOpponent);
    fields.Required("labelPlayerClanName", _labelPlayerClanName);
    fields.Required("labelPlayerClanId", _labelPlayerClanId);
    fields.Required("labelEnemyClanName", _labelEnemyClanName);
    fields.Required("labelEnemyClanId", _labelEnemyClanId);
    fields.Method("OnClicked", &ClanWarInfoBarUICanvas::OnClicked);
}

bool ClanWarInfoBarUICanvas::SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info) {
    return ClanWarInfoBarBaseCanvas::SetupUI(info);
}

// The base step refuses null data, so the false return must come before the first use of the
// pointer here.
bool ClanWarInfoBarUICanvas::SetupClan(const std::shared_ptr<ISquadWarsLiveEventData>& info) {
    if (!ClanWarInfoBarBaseCanvas::SetupClan(info)) return false;
    _labelPlayerClanId->SetText(info->ShortId());
    // Squad names are players' own texts: a bracket in them shows as typed, and Arabic is shaped as labels draw it.
    _labelPlayerClanName->SetText(EscapeMarkup(localization::NameForDisplay(info->Name())));
    // The cast pointer shares ownership, so the bar keeps this event data alive until a later
    // setup replaces it.
    _squadWarsLiveEventInfo = std::dynamic_pointer_cast<SquadWarsLiveEventInfo>(info);
    return true;
}

void ClanWarInfoBarUICanvas::SetupWithOpponent(const ISquadWarsLiveEventData& info) {
    ClanWarInfoBarBaseCanvas::SetupWithOpponent(info);
    _labelEnemyClanName->SetText(EscapeMarkup(localization::NameForDisplay(info.EnemyName())));
    _labelEnemyClanId->SetText(info.EnemyShortId());
    ShowProgress(info.Score(), info.EnemyScore());
}

void ClanWarInfoBarUICanvas::SetupWithoutOpponent(const ISquadWarsLiveEventData& info) {
    ClanWarInfoBarBaseCanvas::SetupWithoutOpponent(info);
    ShowProgress(info.Score(), 0);
    // Clears the texts of an opponent from an earlier setup, which would otherwise stay beside the
    // unknown emblem.
    _labelEnemyClanName->SetText("");
    _labelEnemyClanId->SetText("");
}

// The opponent's slider is the remainder of the player's, so the two values add up to one: a
// result of 0.75 gives 0.75 and 0.25.
void ClanWarInfoBarUICanvas::ShowProgress(std::int64_t clanScore, std::int64_t opponentScore) {
    _clanProgress = ClanWarProgressCalculator::Calculate(clanScore, opponentScore);
    _progressWarPlayer->SetValue(_clanProgress);
    _progressWarOpponent->SetValue(1 - _clanProgress);
}

float ClanWarInfoBarUICanvas::OpponentProgress() const {
    return _progressWarOpponent->Value();
}

void ClanWarInfoBarUICanvas::OnClicked() {
    // The local copy keeps the action alive during the call, even if the action itself clears or
    // replaces the stored one. A missing pointer and an empty function both make the click do
    // nothing.
    if (const ClanWarClickAction action = _onClick; action && *action) (*action)();
}

// Clears the action only if it is still the one passed in. If one owner's action was replaced by
// another's, a late reset by the first owner leaves the second's in place.
void ClanWarInfoBarUICanvas::ResetOnClick(const ClanWarClickAction& action) {
    if (_onClick == action) _onClick.reset();
}

void ClanWarInfoBarUICanvas::ShowBar() {
    if (!IsShowing()) Show();
}

void ClanWarInfoBarUICanvas::DismissBar() {
    // The bar is a window of its own under the canvas root, not a part of the hub window, so it does not go when the
    // hub goes: the window's own dismissal is what takes it down.
    if (IsShowing()) Dismiss();
}

}  // namespace karvex::clans
