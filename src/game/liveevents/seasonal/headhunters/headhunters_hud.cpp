#include "game/liveevents/seasonal/headhunters/headhunters_hud.h"

#include <algorithm>
#include <utility>

#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::liveevents {

KARVEX_ASSET(LiveEventsHUDTable);

void LiveEventsHUDTable::Entry::Describe(Fields& fields) {
    fields.Required("eventType", eventType);
    fields.Required("hudTemplate", hudTemplate);
}

void LiveEventsHUDTable::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("entries", entries);
}

Ref<SceneObject> LiveEventsHUDProvider::GetArenaLiveEventHUD(std::string_view eventType) {
    const Ref<LiveEventsHUDTable> table = Resources::Load<LiveEventsHUDTable>(LiveEventsHUDTable::assetName);
    // The game's resources hold the table; without it the match gets no event element rather than failing.
    if (!table) return nullptr;
    for (const LiveEventsHUDTable::Entry& entry : table->entries) {
        if (entry.eventType == eventType) return entry.hudTemplate;
    }
    return nullptr;
}

namespace headhunters {

KARVEX_COMPONENT(HeadHuntersPointsView);

void HeadHuntersPointsView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("eventPointsText", _eventPointsText);
    fields.Required("multiplierText", _multiplierText);
    fields.Required("streakImage", _streakImage);
    fields.Required("glowImage", _glowImage);
}

void HeadHuntersPointsView::UpdateHeadshotInformation(int eventPoints, float multiplier, float maxMultiplier) {
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    _eventPointsText->SetText(localization::Number(eventPoints));
    _multiplierText->SetText(localization::Localization::Format("EnergyFormat", multiplier));
    // With no multipliers configured the highest is 0: the gauge stays empty rather than dividing by it.
    AnimateHeadshotStreak(maxMultiplier > 0 ? multiplier / maxMultiplier : 0);
}

// The gauge and the glow lie under the view's own object, and its tweens end with it.
void HeadHuntersPointsView::AnimateHeadshotStreak(float ratio) {
    const Ref<Image> streak = _streakImage;
    // A new value takes over from a fill or a flash still running: two tweens would fight over the same image.
    _gauge.Kill();
    _gauge = tween::To(
                 this, [streak] { return streak->FillAmount(); }, [streak](float fill) { streak->SetFillAmount(fill); },
                 ratio, GaugeSeconds)
                 .SetEase(Ease::OutCirc);
    if (ratio > _lastRatio) {
        const Ref<Image> glow = _glowImage;
        _glow.Kill();
        // A flash cut short by this one would leave the glow half lit: each flash starts from unlit, rises to full and
        // goes back down.
        glow->SetAlpha(0);
        _glow = tween::To(
                    this, [glow] { return glow->Alpha(); }, [glow](float alpha) { glow->SetAlpha(alpha); }, 1.0F,
                    GlowSeconds)
                    .SetLoops(2, LoopType::Yoyo)
                    .SetEase(Ease::OutCirc);
    }
    _lastRatio = ratio;
}

HeadHuntersPointsPresenter::HeadHuntersPointsPresenter(pvp::PvpMatchEventHub* pvpMatchEventHub,
                                                       Ref<HeadHuntersPointsView> view)
    : _pvpMatchEventHub(pvpMatchEventHub), _view(std::move(view)) {
    Subscribe();
    Refresh();
}

HeadHuntersPointsPresenter::~HeadHuntersPointsPresenter() {
    Dispose();
}

void HeadHuntersPointsPresenter::Subscribe() {
    if (_pvpMatchEventHub) {
        _pvpMatchEventHub->LocalPlayerShot.Subscribe(this, &HeadHuntersPointsPresenter::OnLocalPlayerShot);
        _pvpMatchEventHub->LocalPlayerRespawn.Subscribe(this, &HeadHuntersPointsPresenter::OnPlayerRespawn);
        _pvpMatchEventHub->MatchEnded.Subscribe(this, &HeadHuntersPointsPresenter::OnMatchEnd);
    }
    if (App::IsValid()) App::User().ArenaRespawnBought.Subscribe(this, &HeadHuntersPointsPresenter::OnRespawnBought);
}

void HeadHuntersPointsPresenter::Dispose() {
    // Disposed by the match HUD and again by its own end: the second finds nothing left to take off.
    if (std::exchange(_disposed, true)) return;
    if (_pvpMatchEventHub) {
        _pvpMatchEventHub->LocalPlayerShot.UnsubscribeAll(this);
        _pvpMatchEventHub->LocalPlayerRespawn.UnsubscribeAll(this);
        _pvpMatchEventHub->MatchEnded.UnsubscribeAll(this);
    }
    if (App::IsValid()) App::User().ArenaRespawnBought.UnsubscribeAll(this);
}

void HeadHuntersPointsPresenter::Refresh() {
    if (_view) {
        _view->UpdateHeadshotInformation(_calculator.GetTotalPoints(), _calculator.GetCurrentMultiplier(),
                                         _calculator.GetLastAvailableMultiplier());
    }
}

void HeadHuntersPointsPresenter::OnLocalPlayerShot(const pvp::ArenaPlayerShotInfo& info) {
    _calculator.AddShot(info);
    Refresh();
}

void HeadHuntersPointsPresenter::OnRespawnBought(int, int) {
    _boughtRespawn = true;
}

void HeadHuntersPointsPresenter::OnPlayerRespawn(const pvp::PvpMatchEventHub::PlayerRespawnInfo&) {
    if (_boughtRespawn) {
        // The respawn screen told the player that a bought respawn keeps the streak.
        _boughtRespawn = false;
        return;
    }
    _calculator.ResetMultiplier();
    Refresh();
}

void HeadHuntersPointsPresenter::OnMatchEnd() {
    _calculator.SaveLastMatchOnCache();
    if (_view) _view->Dismiss();
}

}  // namespace headhunters
}  // namespace karvex::liveevents
