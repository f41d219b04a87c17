/*
 * Drives the player through an arena match on screen: a briefing, then the match HUD, then the end
 * of the match, plus a window that counts the score out line by line. The running level, fetched
 * through `ArenaLevelController::ArenaInstance()`, is the state they share; its mission start
 * brings the HUD and its fail brings the arena-over screen. The briefing and HUD screens subscribe
 * to the level when presented and unsubscribe when dismissed, and start and dispose their
 * composers at the same two moments. The HUD panel polls the level on each update for clocks and
 * respawn, and rebuilds health and scores only when marked out of date. The end window is filled
 * by `Setup`, and its next update starts the animated count.
 */
#include "game/pvp/screens/arena_screens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/text/markup.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_controls.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/hud_screen.h"
#include "game/level/screens/paused.h"
#include "game/level/scripting/timers.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/views/special_bullets_drawer.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/pvp/leagues/briefing/arena_briefing.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/pvp_match_ui_composer.h"
#include "game/store/buyable.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

// Converts an amount only for display, through the hard currency multiplier and the current
// culture's grouping. The result must not be compared with a balance: `OnUpdate` checks the user's
// currency against the unconverted price.
std::string DisplayedDiamonds(std::int64_t amount) {
    return ToText(App::UiHardCurrencyMultiplier().GetDisplayValue(amount), "N0", App::GetCurrentCulture());
}

// One row of the score board. The name is escaped because the label reads markup, so a name
// holding tag characters shows as typed. A null `state`, for a player the level cannot find, gives
// zeros and keeps the row; `expanded` adds the points.
std::string ScoreLine(const IArenaPlayer& player, const ArenaPlayer* state, bool expanded) {
    if (expanded) {
        return Localization::Format("ArenaScoreLineExpanded",
                                    EscapeMarkup(localization::NameForDisplay(player.NameForCanvas())),
                                    state ? state->kills : 0, state ? state->deaths : 0, state ? state->score : 0);
    }
    return Localization::Format("ArenaScoreLine", EscapeMarkup(localization::NameForDisplay(player.NameForCanvas())),
                                state ? state->kills : 0, state ? state->deaths : 0);
}

}  // namespace

KARVEX_COMPONENT(ArenaHudPanel);
KARVEX_COMPONENT(MultiplayerEndScreen);

// The briefing

ArenaBriefingScreenViewController::ArenaBriefingScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::ArenaBriefing), _viewPresenter(input.ViewPresenter) {
    _topBar = home::TopBarViewControllerFactory::GetInGameTopBarViewController(app::GameMode::PVP, input, false);
    _topBar->ToggleAllButtonsOff();
    AddWindowViewController(_topBar);
    // Made with the screen, so that the camera turns and the match is heard from the level's start.
    _arenaBriefingComposer = std::make_unique<ArenaBriefingComposer>(
        ArenaBriefingComposer::CompositionInfo{input.WindowRepository().Get(), input.PopupRepository().Get()});
    // The canvas is taken here, before `StartFeature` has run, so the composer must have it as
    // soon as it is constructed. The composer has to be made before this line.
    AddWindowView(Ref<ui::WindowView>(&_arenaBriefingComposer->Canvas()));
}

// Defined here because the header only forward-declares `ArenaBriefingComposer`, and a
// `unique_ptr` needs the complete type to delete it. The HUD screen's destructor is out of line
// for the same reason.
ArenaBriefingScreenViewController::~ArenaBriefingScreenViewController() = default;

// Looked up anew at each call and never stored, so a level that has gone is found as null. Callers
// here test the result before using it.
Ref<ArenaLevelController> ArenaBriefingScreenViewController::ArenaController() {
    return ArenaLevelController::ArenaInstance();
}

void ArenaBriefingScreenViewController::OnPresent() {
    // The briefing is shown under a running arena level; one presented as the level unloads has nothing to hear.
    if (const Ref<ArenaLevelController> arena = ArenaController()) {
        arena->OnMissionStart.Subscribe(this, &ArenaBriefingScreenViewController::MatchStart);
        arena->OpponentsInfosChanged.Subscribe(this, &ArenaBriefingScreenViewController::SetOpponentsInfo);
    }
    // The subscriptions come before the base call and the composer's start, so a match start
    // raised during either already has its handler.
    ScreenViewController::OnPresent();
    _arenaBriefingComposer->StartFeature();
}

// Mirrors `OnPresent`: the handlers are keyed by `this`, so both must go before the screen does,
// or the level would call into a dismissed screen.
void ArenaBriefingScreenViewController::OnDismiss() {
    if (const Ref<ArenaLevelController> arena = ArenaController()) {
        arena->OnMissionStart.UnsubscribeAll(this);
        arena->OpponentsInfosChanged.UnsubscribeAll(this);
    }
    ScreenViewController::OnDismiss();
    _arenaBriefingComposer->DisposeFeature();
}

// Moves on only by presenting the next screen; the subscriptions made for the briefing are dropped
// in `OnDismiss`.
void ArenaBriefingScreenViewController::MatchStart() {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(menus::MenusScreen::ArenaHUD);
}

// The HUD

void ArenaHudPanel::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_timer", _timer);
    fields.Required("_health", _health);
    fields.Required("_healthBar", _healthBar);
    fields.Required("_scores", _scores);
    fields.Required("_enemyIndicator", _enemyIndicator);
    fields.Required("_respawn", _respawn);
    fields.Required("_respawnInfo", _respawnInfo);
    fields.Required("_respawnNow", _respawnNow);
    fields.Required("_respawnNowPrice", _respawnNowPrice);
    fields.Required("_reconnecting", _reconnecting);
    fields.Required("_bulletDrawer", _bulletDrawer);
    // These two are bound without `Required`. The panel itself never uses them and only hands them
    // out through its getters, so a caller should allow for an empty reference.
    fields("_shootIndicator", _shootIndicator);
    fields("_distance", _distance);
    fields.Required("_scoreBoardExpandButton", _scoreBoardExpandButton);
    fields.Required("_scoreBoardExpandedMark", _scoreBoardExpandedMark);
    fields.Required("_boosts", _boosts);
    fields.Required("_boostItemTemplate", _boostItemTemplate);
}

void ArenaHudPanel::InitBulletDrawer(const Ref<level::HUD>& hud) {
    if (_bulletDrawerReady) return;
    // Set before the configuration is read, so the disabled case counts as done too and later
    // calls return at once. The first `hud` passed is therefore the one whose clips take the
    // colour; a different one passed later is ignored.
    _bulletDrawerReady = true;
    mods::SpecialBulletManager& bullets = App::SpecialBulletManager();
    if (!weapons::SpecialBulletsConfig::Get().Enabled()) {
        _bulletDrawer->GetSceneObject().SetActive(false);
        return;
    }
    _bulletDrawer->GetSceneObject().SetActive(true);
    // Subscribed before `Init`, so a switch raised while the drawer is being filled already
    // colours the clips. The callback holds its own reference to the HUD and tests it and each
    // clip, since a weapon may show one clip or two. It looks the match up at the time of the
    // switch.
    _bulletDrawer->OnBulletSwitch.Subscribe(this, [hud](Color color) {
        if (hud && hud->AmmoClip()) hud->AmmoClip()->SetBulletsColor(color);
        if (hud && hud->AmmoClipLeft()) hud->AmmoClipLeft()->SetBulletsColor(color);
        if (const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance()) match->UseSelectedBullet();
    });
    _bulletDrawer->Init(bullets.GetEquippedSpecialBullets());
}

// Rebuilds everything that changes with match events rather than with time. Without a local player
// it shows health 0 of 1, hence an empty bar, instead of keeping old values.
void ArenaHudPanel::Refresh(ArenaLevelController& match) {
    const ArenaPlayer* local = match.LocalPlayer();
    const int health = local ? local->health : 0;
    const int maxHealth = local ? local->maxHealth : 1;
    _health->SetText(Localization::Format("ArenaHealth", health));
    // Both operands are made floats first, since an integer division would give 0 for any health
    // below the maximum: 75 of 150 gives 0.5. The lower bound of 1 keeps a maximum of 0 from
    // dividing by zero.
    _healthBar->SetValue(static_cast<float>(health) / static_cast<float>(std::max(1, maxHealth)));
    std::string lines;
    for (const IArenaPlayer* player : match.GetPlayersByScore()) {
        if (!lines.empty()) lines += "\n";
        lines += ScoreLine(*player, match.FindPlayer(player->PublicId()), _scoreBoardExpanded);
    }
    _scores->SetText(lines);
    int inSight = 0;
    for (const auto& player : match.Players()) {
        // Counts only living opponents who are exposed. The local player is left out, and a dead
        // one does not count even if still flagged as exposed.
        if (!player->isLocal && player->alive && player->exposed) ++inSight;
    }
    _enemyIndicator->SetText(inSight > 0 ? Localization::Format("ArenaEnemiesInSight", inSight)
                                         : Localization::Get("ArenaEnemiesInCover"));
    _reconnecting->GetSceneObject().SetActive(match.IsReconnecting());
}

// Rebuilds the icons from scratch at each call. It either draws them at once or, while the content
// is not there, leaves the row empty and lets a routine call it again.
void ArenaHudPanel::ShowAppliedBoosts() {
    // Ends a wait left by an earlier call, so two routines cannot both come back to fill the row.
    StopRoutine(_boostsRequest);
    // Goes from the last child to the first, because each one is destroyed immediately and a
    // forward loop would skip the child that moves into the freed index.
    for (int index = _boosts->ChildCount() - 1; index >= 0; --index)
        DestroyImmediate(_boosts->GetChild(index).GetSceneObject());
    const gear::GearManager& gears = App::GearManager();
    const DateTime now = core::TrustedClock::UtcNow();
    std::vector<Ref<gear::TemporaryBoostData>> running;
    for (const Ref<gear::TemporaryBoostData>& boost :
         {Ref<gear::TemporaryBoostData>(gears.CurrentAppliedPattern().Get()),
          Ref<gear::TemporaryBoostData>(gears.CurrentAppliedDecal().Get())}) {
        // An empty slot is skipped, and so is a boost whose expiry equals the present moment: the
        // comparison is strict.
        if (boost && boost->ExpiresAt() > now) running.push_back(boost);
    }
    // An icon without its picture would be an empty box: they wait for the skins' content.
    if (!running.empty() && !running.front()->Downloader()->Request()) {
        _boostsRequest = StartRoutine(ShowAppliedBoostsWhenReady(running.front()));
        return;
    }
    for (const Ref<gear::TemporaryBoostData>& boost : running) {
        const Ref<gear::TemporaryBoostUiItem> item =
            Instantiate(_boostItemTemplate, *_boosts)->GetComponent<gear::TemporaryBoostUiItem>();
        item->SetBoostData(boost);
        item->SetTexture(boost->GetTexture(), boost->Color());
    }
}

// Asks again once a frame until the content is ready or the reference has gone empty. It then goes
// back through `ShowAppliedBoosts` rather than drawing `boost` itself, so a boost that ran out or
// was replaced during the wait is judged afresh.
Routine ArenaHudPanel::ShowAppliedBoostsWhenReady(Ref<gear::TemporaryBoostData> boost) {
    while (boost && !boost->Downloader()->Request()) co_await NextFrame();
    // The handle is cleared first, because `ShowAppliedBoosts` begins by stopping the routine it
    // names, which would be this one.
    _boostsRequest = {};
    ShowAppliedBoosts();
}

// Every subscription made here is undone in `OnDisable`. The panel can be enabled many times, and
// a leftover handler would make one click act twice.
void ArenaHudPanel::OnEnable() {
    WindowView::OnEnable();
    ShowAppliedBoosts();
    _respawnNow->Clicked.Subscribe(this, &ArenaHudPanel::OnRespawnNowClicked);
    _scoreBoardExpandButton->Pressed.Subscribe(this, [this] { ExpandScoreBoard(true); });
    _scoreBoardExpandButton->Released.Subscribe(this, [this] { ExpandScoreBoard(false); });
}

void ArenaHudPanel::OnDisable() {
    WindowView::OnDisable();
    _respawnNow->Clicked.UnsubscribeAll(this);
    _scoreBoardExpandButton->Pressed.UnsubscribeAll(this);
    _scoreBoardExpandButton->Released.UnsubscribeAll(this);
    _scoreBoardExpanded = false;
}

void ArenaHudPanel::OnRespawnNowClicked() {
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    // A press can land in the frame in which the respawn stopped being for sale.
    if (!match || !match->CanBuyRespawn()) return;
    // The panel does not own the audio controller, it only keeps the plain pointer given to
    // `SetHudAudio`. Whoever sets it must keep it alive or reset it to null, which makes the
    // buttons silent.
    if (_hudAudio) _hudAudio->PlayRespawnButtonClick();
    match->BuyRespawn();
}

void ArenaHudPanel::ExpandScoreBoard(bool expanded) {
    // A repeated press, or a release with no press before it, changes nothing and so plays no
    // sound.
    if (expanded == _scoreBoardExpanded) return;
    _scoreBoardExpanded = expanded;
    if (_hudAudio) {
        if (expanded) {
            _hudAudio->PlayScoreBoardExpandButtonPress();
        } else {
            _hudAudio->PlayScoreBoardExpandButtonRelease();
        }
    }
    _scoreBoardExpandedMark->SetActive(expanded);
    // The mark changes at once, but the score text is rebuilt at the next update, when `Refresh`
    // reads the new flag.
    RefreshLater();
}

void ArenaHudPanel::OnUpdate() {
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    // No update runs while the scene is destroyed; whether one can run before the match's level is up has not been
    // traced.
    if (!match) return;
    // The flag is cleared before `Refresh` runs, so a change marked during it is kept for the next
    // update. While there is no match the early return leaves the flag set, and the refresh is not
    // lost.
    if (std::exchange(_isOutOfDate, false)) Refresh(*match);
    const TimeSpan left = match->MatchTimeLeft();
    _timer->SetText(ui::WidgetUtils::FormatTimeSpan(left));
    // The match's timer, as the features over a match hear timers.
    if (match->MatchPhase() == ArenaLevelController::Phase::Running) {
        using Timer = level::TimedEventThrower::TimedEvent;
        const auto seconds = static_cast<float>(left.TotalSeconds());
        // Sent at each update while the match runs, for listeners that know nothing of the arena.
        // The normalized value falls from 1 to 0: in a match of 300 seconds with 75 left it is
        // 0.25.
        Timer::OnNormalizedTimerUpdate()({.TimerText = ui::WidgetUtils::FormatTimeSpan(left),
                                          .NormalizedTimerValue = seconds / static_cast<float>(match->MatchSeconds()),
                                          .TimerValue = seconds,
                                          .IsInLastSecondsPressure = seconds <= Timer::pvpMatchLastSecondsDuration,
                                          .LastSecondsDuration = Timer::pvpMatchLastSecondsDuration});
    }
    const double respawn = match->RespawnLeft();
    const ArenaPlayer* local = match->LocalPlayer();
    // The phase is part of the test so that the countdown and all that hangs on it disappear once
    // the match stops running, even if the player is still dead.
    const bool dead = local && !local->alive && match->MatchPhase() == ArenaLevelController::Phase::Running;
    _respawn->GetSceneObject().SetActive(dead);
    // Rounded up, so 2.3 seconds reads as 3 and the label does not show 0 while some time is left.
    if (dead) _respawn->SetText(Localization::Format("ArenaRespawnIn", static_cast<int>(std::ceil(respawn))));
    const bool offered = dead && match->CanBuyRespawn();
    // Switched only on a real change, as this runs at every update.
    if (offered != _respawnNow->GetSceneObject().ActiveSelf()) _respawnNow->GetSceneObject().SetActive(offered);
    if (offered) {
        const Ref<store::IBuyable> respawn = match->RespawnBuyable();
        // With no buyable, or one without a hard currency cost, the price counts as 0.
        const int price = respawn ? respawn->HardCurrencyCost().value_or(0) : 0;
        _respawnNowPrice->SetText(DisplayedDiamonds(price));
        _respawnNow->SetInteractable(App::User().HardCurrency() >= price);
    }
    // The text is read when the label appears, not at each update, so a change while it is visible
    // shows the next time it comes up.
    const bool info = dead && RespawnScreenPresenter::HasAdditionalInfo();
    if (info != _respawnInfo->GetSceneObject().ActiveSelf()) {
        _respawnInfo->GetSceneObject().SetActive(info);
        if (info) _respawnInfo->SetText(RespawnScreenPresenter::GetAdditionalInfo());
    }
}

ArenaHUDScreenViewController::ArenaHUDScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::ArenaHUD),
      _viewPresenter(input.ViewPresenter),
      _pauseWindow(input.WindowRepository()->Get<level::MultiplayerPauseScreen>()) {
    AddWindowView(input.WindowRepository()->GetPreloaded<ArenaHudPanel>());
    AddWindowViewController(
        std::make_shared<level::HUDViewController>(input.WindowRepository()->GetPreloaded<level::HUD>(), true));
    _pvpMatchUiComposer = std::make_unique<PvpMatchUiComposer>(input.WindowRepository());
}

ArenaHUDScreenViewController::~ArenaHUDScreenViewController() = default;

Ref<ArenaLevelController> ArenaHUDScreenViewController::levelController() {
    return ArenaLevelController::ArenaInstance();
}

// Listens to the level before the base call and the composer's start, so a match that ends during
// the presentation still brings the arena-over screen.
void ArenaHUDScreenViewController::OnPresent() {
    // Only the arena's briefing brings this screen, with its level running.
    levelController()->OnFail.Subscribe(this, &ArenaHUDScreenViewController::OnFail);
    ScreenViewController::OnPresent();
    _pvpMatchUiComposer->StartFeature();
}

void ArenaHUDScreenViewController::OnDismiss() {
    // Dismissed as the level's scene goes, the level may be gone already.
    if (const Ref<ArenaLevelController> match = levelController()) match->OnFail.UnsubscribeAll(this);
    ScreenViewController::OnDismiss();
    _pvpMatchUiComposer->DisposeFeature();
}

void ArenaHUDScreenViewController::OnGoBackClicked() {
    if (_pauseWindow->IsShowing()) _pauseWindow->Dismiss();
}

void ArenaHUDScreenViewController::OnFail(const std::string&) {
    if (_viewPresenter) _viewPresenter->PresentScreenViewController(menus::MenusScreen::ArenaOver);
}

// The end window

void MultiplayerEndScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_scoreboard", _scoreboard);
    fields.Required("_rewards", _rewards);
    fields.Required("_labelBaseScore", _labelBaseScore);
    fields.Required("_winStreakLabel", _winStreakLabel);
    fields.Required("_weaponMultiplierLabel", _weaponMultiplierLabel);
    fields.Required("_labelFinalScore", _labelFinalScore);
    fields.Required("_labelWeaponMultLose", _labelWeaponMultLose);
    fields.Required("_labelWinStreakLose", _labelWinStreakLose);
    fields.Required("_labelBoostMode", _labelBoostMode);
    fields.Required("_labelBoostModeLose", _labelBoostModeLose);
    fields("_winStreakFormat", _winStreakFormat);
    fields("_weaponMultiplierFormat", _weaponMultiplierFormat);
    fields("_goodColorStreak", _goodColorStreak);
    fields("_badColorStreak", _badColorStreak);
    fields("_goodColorWeapon", _goodColorWeapon);
    fields("_badColorWeapon", _badColorWeapon);
    fields("_goodColorBoostMode", _goodColorBoostMode);
    fields("_badColorBoostMode", _badColorBoostMode);
    fields.Required("_groupWinStreak", _groupWinStreak);
    fields.Required("_groupWeaponMult", _groupWeaponMult);
    fields.Required("_groupBoostMode", _groupBoostMode);
    fields.Required("_buyPanel", _buyPanel);
    fields.Method("OnContinue", &MultiplayerEndScreen::OnContinue);
}

// Fills the title, scoreboard and rewards at once, hides the lines of the count, and leaves the
// multipliers in `_pendingCount` for `OnUpdate`. It starts no routine itself.
void MultiplayerEndScreen::Setup(ArenaLevelController& match) {
    // Called before the result has come, it waits for a later call.
    const std::optional<MatchEndResult>& result = match.matchResult();
    if (!result) return;
    const bool draw = result->IsDrawFor(App::PvpManager().Player().publicId);
    // A draw is decided first and excludes a win, so a player with rank 1 in a drawn match sees
    // the draw title and gets no streak multiplier.
    const bool won = result->rank == 1 && !draw;
    _title->SetText(Localization::Get(draw ? "ArenaDraw" : won ? "ArenaVictory" : "ArenaDefeat"));
    std::string lines;
    // Places follow the order of the sorted list, so two players with equal scores still get
    // different numbers, such as 1 and 2.
    int place = 0;
    for (const IArenaPlayer* player : match.GetPlayersByScore()) {
        if (!lines.empty()) lines += "\n";
        const ArenaPlayer* state = match.FindPlayer(player->PublicId());
        lines += Localization::Format("ArenaFinalLine", ++place, localization::NameForDisplay(player->NameForCanvas()),
                                      state ? state->kills : 0, state ? state->deaths : 0, state ? state->score : 0);
    }
    _scoreboard->SetText(lines);
    const bool subscribed = false;
    const TokenRewards& tokens = subscribed ? result->tokenRewardsSubscription : result->tokenRewards;
    // Only the plus sign is added by hand, since a negative number brings its own minus: 25 reads
    // "+25" and -12 reads "-12".
    _rewards->SetText(Localization::Format("ArenaRewards", result->scoreDelta >= 0 ? "+" : "", result->scoreDelta,
                                           tokens.totalReward));

    // Everything starts hidden because `AnimateScore` reveals only the labels of its own branch.
    // Without this, a window filled twice could show the lines of a win and of a loss together.
    for (const auto& label : {_labelBaseScore, _winStreakLabel, _weaponMultiplierLabel, _labelFinalScore,
                              _labelWeaponMultLose, _labelWinStreakLose, _labelBoostMode, _labelBoostModeLose}) {
        label->GetSceneObject().SetActive(false);
    }
    for (const auto& group : {_groupWinStreak, _groupWeaponMult, _groupBoostMode}) group->SetActive(false);

    const int streak = App::PvpManager().WinStreak();
    // The streak before this match, which a loss has cleared by now: the buy panel offers to keep it.
    _cachedLastStreak = match.WinStreakBeforeResult();
    // Each win in the streak adds a tenth, up to ten wins: a streak of 3 gives 1.3, and 10 or 14
    // both give 2. A loss or a draw gives 1.
    const float winMult = won ? 1 + 0.1F * static_cast<float>(std::min(streak, 10)) : 1;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    int tier = 1;
    // The tier is the weapon's content text: one that is no number counts as the first.
    if (weapon) {
        try {
            // `std::stoi` reads leading digits, so "3b" counts as 3. It throws for text with no
            // number at its start and for one too large for an int, and both end as tier 1, as do
            // 0 and negative values.
            tier = std::max(1, std::stoi(weapon->Tier()));
        } catch (const std::exception&) {
            tier = 1;
        }
    }
    _score = result->matchScore;
    _hasLoadFinished = true;
    _pendingCount = std::array<float, 3>{winMult, MultiplayerManager::GetMultiplierForWeapon(tier), 1};
    // A win passes its rank, which is 1 here, a draw passes 0 and a loss -1. The count tests only
    // for a value below 0, so a draw takes the same path as a win.
    _pendingResult = won ? result->rank : draw ? 0 : -1;
}

void MultiplayerEndScreen::OnUpdate() {
    // The count starts at the update after `Setup`, once.
    if (!_pendingCount) return;
    const std::array<float, 3> multipliers = *_pendingCount;
    // Emptied before the routine starts, so the next update finds nothing pending and cannot start
    // a second count.
    _pendingCount.reset();
    _count = StartRoutine(AnimateScore(multipliers[0], multipliers[1], multipliers[2], _pendingResult));
}

// Rewinds each tween before playing it; one that has already run would otherwise stand at its end
// and show no movement.
void MultiplayerEndScreen::ReplayTweens(const std::vector<Ref<Label>>& labels) {
    for (const Ref<Label>& label : labels) {
        for (const Ref<Tweener>& tween : label->GetComponentsInChildren<Tweener>(true)) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

// Reveals the score in steps: base, multipliers, then the final score. Both branches wait four
// pauses of 0.8 seconds in all, so the final score appears after about 3.2 seconds. Each count
// lasts 0.75 seconds, just under one pause, so it has settled when the next line comes. A call
// made while another count runs returns at once.
Routine MultiplayerEndScreen::AnimateScore(float winMult, float weaponMult, float boostMult, int result) {
    if (_isAnimating) co_return;
    _isAnimating = true;
    // Holds a caller that starts the count before `Setup` has stored the score. Started from
    // `OnUpdate`, it passes straight through.
    co_await While([this] { return !_hasLoadFinished; });
    const bool lost = result < 0;
    // Offered only after a loss that broke a streak of at least 2; a single earlier win is not
    // enough.
    _buyPanel->SetActive(lost && _cachedLastStreak > 1);

    // The counters are the labels' own components; a label whose template lacks one keeps its plain text rather than
    // stopping the count of the lines after it.
    const auto fraction = [](const Ref<Label>& label) {
        return label->GetComponent<ui::AnimatedFractionalNumericalText>();
    };
    _labelBaseScore->SetText("0");
    _labelBaseScore->GetSceneObject().SetActive(true);
    // A multiplier of 0 from a broken result would divide by nothing: the base then counts to 0.
    const float product = winMult * weaponMult * boostMult;
    if (const auto counter = fraction(_labelBaseScore)) {
        counter->SetValue(product != 0 ? static_cast<float>(_score) / product : 0, CountSeconds, 0, true);
    }
    co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);

    if (lost) {
        _labelWinStreakLose->GetSceneObject().SetActive(true);
        _labelWinStreakLose->SetColor(_badColorStreak);
        // The final label is still hidden here; it is coloured now so that it already has the loss
        // colour when it appears at the end.
        _labelFinalScore->SetColor(_badColorStreak);
        _labelWeaponMultLose->SetColor(_badColorWeapon);
        _labelBoostModeLose->SetColor(_badColorBoostMode);
        ReplayTweens({_labelWinStreakLose, _labelWeaponMultLose, _labelBoostModeLose});
        if (const auto streak = fraction(_labelWinStreakLose)) streak->SetNonAnimatedValue(winMult);
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);

        _labelWeaponMultLose->GetSceneObject().SetActive(true);
        _labelWeaponMultLose->SetText(Format(App::GetCurrentCulture(), _weaponMultiplierFormat, weaponMult));
        if (const auto streak = fraction(_labelWinStreakLose)) streak->SetValue(1, CountSeconds);
        _groupWinStreak->SetActive(true);
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);

        _labelBoostModeLose->GetSceneObject().SetActive(true);
        _labelBoostModeLose->SetText(Format(App::GetCurrentCulture(), _weaponMultiplierFormat, boostMult));
        if (const auto boost = fraction(_labelBoostModeLose)) boost->SetValue(boostMult, CountSeconds);
        _groupWeaponMult->SetActive(true);
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);
    } else {
        // A win or a draw shows its three multiplier labels together, and only their groups follow
        // one pause apart.
        _winStreakLabel->GetSceneObject().SetActive(true);
        _winStreakLabel->SetText(Format(App::GetCurrentCulture(), _winStreakFormat, winMult));
        _weaponMultiplierLabel->GetSceneObject().SetActive(true);
        _weaponMultiplierLabel->SetText(Format(App::GetCurrentCulture(), _weaponMultiplierFormat, weaponMult));
        _labelBoostMode->GetSceneObject().SetActive(true);
        _labelBoostMode->SetText(Format(App::GetCurrentCulture(), _weaponMultiplierFormat, boostMult));
        _winStreakLabel->SetColor(_goodColorStreak);
        _weaponMultiplierLabel->SetColor(_goodColorWeapon);
        _labelBoostMode->SetColor(_goodColorBoostMode);
        ReplayTweens({_winStreakLabel, _weaponMultiplierLabel, _labelBoostMode});
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);
        _groupWinStreak->SetActive(true);
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);
        _groupWeaponMult->SetActive(true);
        co_await core::KarvexUtils::WaitForSecondsNoTimeScale(Pause);
    }

    // Both branches have the streak and weapon groups on by now, so these two calls repeat that.
    // The boost group first appears here, together with the final score.
    _groupWeaponMult->SetActive(true);
    _groupWinStreak->SetActive(true);
    _groupBoostMode->SetActive(true);
    _labelFinalScore->GetSceneObject().SetActive(true);
    if (const auto counter = _labelFinalScore->GetComponent<ui::AnimatedNumericalText>()) {
        // A score of 0 has nothing to count up to and is set directly.
        if (_score != 0) {
            counter->SetValue(_score, CountSeconds, 0, true);
        } else {
            counter->SetNonAnimatedValue(0);
        }
    }
    _isAnimating = false;
}

// The popup factory is kept as a member, not just passed on, because `OnPresent` may need it to
// build another composer.
ArenaOverScreenViewController::ArenaOverScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::ArenaOver), _popups(input.PopupRepository()) {
    _pvpEndMatchUiComposer = std::make_unique<PvpEndMatchUiComposer>(*_popups);
}

ArenaOverScreenViewController::~ArenaOverScreenViewController() = default;

void ArenaOverScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    // Back from the subscription perks' screen, the end of the match goes on where it was.
    if (_pvpEndMatchUiComposer->IsRunning()) return;
    // A composer that has ended cannot start again: a later presentation over another match makes its own.
    if (_pvpEndMatchUiComposer->Presenter()) _pvpEndMatchUiComposer = std::make_unique<PvpEndMatchUiComposer>(*_popups);
    _pvpEndMatchUiComposer->Start();
}

void ArenaOverScreenViewController::OnDismiss() {
    // The end of the match goes before the screen does, the reverse of the briefing and the HUD.
    _pvpEndMatchUiComposer->Dispose();
    ScreenViewController::OnDismiss();
}

}  // namespace karvex::pvp
