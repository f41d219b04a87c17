/*
 * Builds the squad war's main screen from a template and runs its parts: reward track, contributor
 * lists, actions bar, bonus panel and result label. Show looks the event up, instantiates the
 * container, makes a presenter for each part and then listens to the bar's buttons and the boost
 * popup; Dismiss takes this down again, listeners first. The contributors and the bar are filled
 * while their presenters are constructed, and the bar then counts down on a clock until the war
 * ends. The presentation shares ownership of the war data, which the contributors presenter only
 * points to.
 */
#include "game/clans/squadwars/squad_wars_main_screen.h"

#include <optional>
#include <utility>

#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/game_countries.h"
#include "game/clans/squadwars/clan_war_bar.h"
#include "game/clans/squadwars/squad_wars_bonus.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/clans/squadwars/tug_of_war_views.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/gear/gear_manager.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::clans {

KARVEX_COMPONENT(ContributorEntryView);
KARVEX_COMPONENT(ContributorsView);
KARVEX_COMPONENT(SquadWarsActionsMainScreenView);
KARVEX_COMPONENT(SquadWarsWeaponAndGearBonusView);
KARVEX_COMPONENT(SquadWarsLiveEventMainScreenViewContainer);

using localization::Localization;

// Contributors

void ContributorEntryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("position", _position);
    fields.Required("patent", _patent);
    fields.Required("playerName", _playerName);
    fields.Required("countryFlag", _countryFlag);
    fields.Required("score", _score);
}

void ContributorEntryView::SetupContributor(const ContributorViewInfo& info) {
    // In decimal, as the language writes its numbers, like every count on our screens.
    _position->SetText(localization::Number(info.Position));
    _score->SetText(localization::Number(info.Score));
    _patent->SetSprite(menus::PatentUtil::GetPatentSprite(static_cast<pvp::Patent>(info.Patent)));
    // A name keeps its colours, bold and italics, as the chat and the leaderboards show it, and no other tag.
    _playerName->SetMarkup(true);
    _playerName->SetText(leaderboards::NameToRichText(info.Name));
    // The shared country lookup answers the PvP manager's flag of the code.
    const Ref<FlagData> country = GameCountries::GetFlagByCountryCode(info.CountryCode);
    // A code that finds no country gives an empty sprite and so takes the same path as a country
    // without a picture: the flag's object is switched off.
    const Sprite flag = country ? country->Sprite() : Sprite();
    _countryFlag->SetSprite(flag);
    // A country without a picture shows none rather than an empty frame.
    _countryFlag->GetSceneObject().SetActive(static_cast<bool>(flag));
}

void ContributorsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("blueSquadBadge", _blueSquadBadge);
    fields.Required("redSquadBadge", _redSquadBadge);
    fields.Required("blueSquadName", _blueSquadName);
    fields.Required("redSquadName", _redSquadName);
    fields.Required("blueSquadTrophies", _blueSquadTrophies);
    fields.Required("redSquadTrophies", _redSquadTrophies);
    fields.Required("redSquadTrophyIcon", _redSquadTrophyIcon);
    fields.Required("redSquadScoreText", _redSquadScoreText);
    fields.Required("blueEntriesParent", _blueEntriesParent);
    fields.Required("blueEntriesRoot", _blueEntriesRoot);
    fields.Required("blueScrollRect", _blueScrollRect);
    fields.Required("redEntriesParent", _redEntriesParent);
    fields.Required("redEntriesRoot", _redEntriesRoot);
    fields.Required("redScrollRect", _redScrollRect);
    fields.Required("blueContributorEntry", _blueContributorEntry);
    fields.Required("redContributorEntry", _redContributorEntry);
}

void ContributorsView::SetupContributorsHeader(const liveevents::WarParticipantSquads& squads) {
    const liveevents::PlayerSquadSummary& blue = squads.playerSquad.summary;
    // A squad whose emblem names no badge shows the unknown one rather than an empty frame.
    _blueSquadBadge->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(blue.emblem));
    // A squad's name is the players' own text: shown as written, in reading order, and with any markup in it escaped
    // so that it cannot restyle the header.
    _blueSquadName->SetText(EscapeMarkup(localization::NameForDisplay(blue.name)));
    // The trophies in decimal, grouped as the game writes every quantity on screen; so for the enemy's below.
    _blueSquadTrophies->SetText(localization::Number(blue.trophies));
    // A squad without an id counts as absent. The four enemy widgets are switched in both
    // directions, so a header set up again with an opponent shows them again. The name label is
    // not among them, because it carries the text that says there is no opponent.
    const bool enemy = !squads.enemySquad.summary.id.empty();
    _redSquadBadge->GetSceneObject().SetActive(enemy);
    _redSquadTrophies->GetSceneObject().SetActive(enemy);
    _redSquadTrophyIcon->GetSceneObject().SetActive(enemy);
    _redSquadScoreText->GetSceneObject().SetActive(enemy);
    if (!enemy) {
        _redSquadName->SetText(Localization::Get(noOpponentLocalizationKey));
        return;
    }
    const liveevents::PlayerSquadSummary& red = squads.enemySquad.summary;
    _redSquadBadge->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(red.emblem));
    _redSquadName->SetText(EscapeMarkup(localization::NameForDisplay(red.name)));
    _redSquadTrophies->SetText(localization::Number(red.trophies));
}

void ContributorsView::SetupSquadContributor(
    bool isBlue, const std::optional<std::vector<liveevents::ContributorEntry>>& contributors) {
    // A squad that the server sends without its list of contributors lists none.
    if (!contributors) return;
    const Ref<ContributorEntryView>& entry = isBlue ? _blueContributorEntry : _redContributorEntry;
    Transform& root = (isBlue ? _blueEntriesRoot : _redEntriesRoot)->GetTransform();
    // Rows are added to whatever the root already holds and none are removed, so a second call for
    // the same side adds a second set of rows.
    for (const liveevents::ContributorEntry& contributor : *contributors) {
        const Ref<ContributorEntryView> row = Instantiate(entry, root);
        // Switched on explicitly, so that the row shows even when the entry it is copied from is
        // kept inactive.
        row->GetSceneObject().SetActive(true);
        row->SetupContributor(
            {contributor.position, contributor.patent, contributor.name, contributor.countryCode, contributor.score});
    }
}

void ContributorsView::SetupBlueContributors(
    const std::optional<std::vector<liveevents::ContributorEntry>>& contributors) {
    SetupSquadContributor(true, contributors);
}

void ContributorsView::SetupRedContributors(
    const std::optional<std::vector<liveevents::ContributorEntry>>& contributors) {
    SetupSquadContributor(false, contributors);
}

// Counts the root's direct children rather than the contributors passed in, so anything else
// placed under the root counts as a row too.
int ContributorsView::Rows(bool isBlue) const {
    return EntriesRoot(isBlue).GetTransform().ChildCount();
}

// Must follow the filling of both lists: the row counts are taken here and handed to the routine,
// which compares them only at the end of the frame.
void ContributorsView::SetupContributorsListScrollBar() {
    StartRoutine(EqualiseHeights(this, Rows(true), Rows(false)));
    // Followed once however often the lists are set up.
    _redScrollRect->Scrolled.UnsubscribeAll(this);
    _blueScrollRect->Scrolled.UnsubscribeAll(this);
    _redScrollRect->Scrolled.Subscribe(this, &ContributorsView::OnRedScrolled);
    _blueScrollRect->Scrolled.Subscribe(this, &ContributorsView::OnBlueScrolled);
}

// Each list follows the other; moving the follower raises its own scroll, which must not move the leader back.
void ContributorsView::OnRedScrolled(Vector2 position) {
    if (!_following) SetBlueScrollPosition(position.y);
}

void ContributorsView::OnBlueScrolled(Vector2 position) {
    if (!_following) SetRedScrollPosition(position.y);
}

// Only the vertical position is taken over; the list keeps its own horizontal one. The position is
// normalized, so lists of different lengths reach their ends together: 0.5 puts both halfway. The
// flag is up just for the length of the set call, after which a scroll of either list is followed
// again.
void ContributorsView::SetBlueScrollPosition(float position) {
    _following = true;
    _blueScrollRect->SetNormalizedPosition({_blueScrollRect->NormalizedPosition().x, position});
    _following = false;
}

void ContributorsView::SetRedScrollPosition(float position) {
    _following = true;
    _redScrollRect->SetNormalizedPosition({_redScrollRect->NormalizedPosition().x, position});
    _following = false;
}

// Gives the frame of the shorter list the height of the longer list's content. With 5 blue rows
// and 3 red ones redIsShorter is true, so the red side's frame takes the height of the blue root.
// The view comes in as a reference of its own and is tested after the wait, because it may have
// been destroyed before the frame ended.
Routine ContributorsView::EqualiseHeights(Ref<ContributorsView> self, int blueRows, int redRows) {
    // Both contents have their sizes at the end of the frame.
    co_await EndOfFrame();
    if (!self || blueRows == redRows) co_return;
    const bool redIsShorter = redRows < blueRows;
    RectTransform& frame = self->EntriesParent(!redIsShorter);
    const float height = self->EntriesRoot(redIsShorter).Height();
    // A rect that still fits itself to its content would work against the fixed height set below,
    // so vertical fitting is switched off first. The search stops at the first rect that has it
    // on; later ones keep theirs.
    for (const Ref<RectTransform>& rect : frame.GetSceneObject().GetComponentsInChildren<RectTransform>(true)) {
        if (!rect->Fits(Axis::Vertical)) continue;
        rect->SetFits(Axis::Vertical, false);
        break;
    }
    frame.SetHeight(height);
}

// Copies the event's id but keeps only a plain pointer to the war data, so the data's owner has to
// outlive this presenter. When HasInitialized answers false the panel is hidden and neither header
// nor rows are set up.
SquadWarsContributorsPresenter::SquadWarsContributorsPresenter(const Ref<ContributorsView>& view,
                                                               const liveevents::LiveEvent& liveEvent,
                                                               const SquadWarsLiveEventData* squadWarsLiveEventData,
                                                               const core::TagLogger& logger)
    : _view(view), _eventId(liveEvent.id), _data(squadWarsLiveEventData), _logger(logger) {
    if (!HasInitialized()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    SetViewInfo(_data->participantSquads);
}

// The scroll set-up comes last because it counts the rows that the two calls before it create. An
// absent enemy gets no rows, while the header still runs for it and writes the no-opponent text.
void SquadWarsContributorsPresenter::SetViewInfo(const liveevents::WarParticipantSquads& squads) {
    _view->SetupContributorsHeader(squads);
    _view->SetupBlueContributors(squads.playerSquad.contribution.contributors);
    if (!squads.enemySquad.summary.id.empty()) _view->SetupRedContributors(squads.enemySquad.contribution.contributors);
    _view->SetupContributorsListScrollBar();
}

void SquadWarsActionsMainScreenView::Describe(Fields& fields) {
    Component::Describe(fields);
    // The time label and the prize counter may be left out of a bar's template: their setters then do nothing.
    fields("_labelTimeValue", _labelTimeValue);
    fields.Required("_battleLabel", _battleLabel);
    fields.Required("_battleButton", _battleButton);
    fields.Required("_milestoneButton", _milestoneButton);
    fields("_labelUnclaimedPrizesCounter", _labelUnclaimedPrizesCounter);
    fields("_unclaimedPrizesCounterObject", _unclaimedPrizesCounterObject);
    fields.Required("battleButtonGradient", _battleButtonGradient);
}

// The battle button starts visible but unusable, without its gradient and caption, until the
// actions presenter has compared the war's end with the clock. This has to run before
// EnableBattleButton, whose three settings it would otherwise undo. The widgets' clicks are passed
// on as the view's own signals, so listeners need not know the buttons.
void SquadWarsActionsMainScreenView::OnCreate() {
    _battleButton->GetSceneObject().SetActive(true);
    _milestoneButton->GetSceneObject().SetActive(true);
    _battleButtonGradient->SetEnabled(false);
    _battleButton->SetInteractable(false);
    _battleLabel->SetActive(false);
    _milestoneButton->Clicked.Subscribe(this, [this] { MilestonesButtonClicked(); });
    _battleButton->Clicked.Subscribe(this, [this] { BattleButtonClicked(); });
}

void SquadWarsActionsMainScreenView::EnableBattleButton() {
    _battleButtonGradient->SetEnabled(true);
    _battleButton->SetInteractable(true);
    _battleLabel->SetActive(true);
}

void SquadWarsActionsMainScreenView::DisableBattleButton() {
    _battleButton->SetInteractable(false);
    _battleLabel->SetActive(false);
    // A bar without its time label still stops its battle button at the war's end.
    if (_labelTimeValue) _labelTimeValue->SetText(ToUpper(Localization::Get(warEndedKey)));
}

void SquadWarsActionsMainScreenView::SetTimeText(const std::string& formattedTimeString) {
    if (_labelTimeValue) _labelTimeValue->SetText(ToUpper(formattedTimeString));
}

// The counter needs both its label and its object; with either one missing, the other is left
// untouched. A count of zero hides the object, though the label is still written.
void SquadWarsActionsMainScreenView::SetUnclaimedPrizesText(int unclaimedPrizesCount) {
    if (!_labelUnclaimedPrizesCounter || !_unclaimedPrizesCounterObject) return;
    _unclaimedPrizesCounterObject->SetActive(unclaimedPrizesCount > 0);
    // In decimal, as the language writes its numbers (grouped from a thousand on), like every count on our screens.
    _labelUnclaimedPrizesCounter->SetText(localization::Number(unclaimedPrizesCount));
}

bool SquadWarsActionsMainScreenView::IsBattleButtonEnabled() const {
    return _battleButton->Interactable();
}

bool SquadWarsActionsMainScreenView::IsBattleCaptionShown() const {
    return _battleLabel->ActiveSelf();
}

bool SquadWarsActionsMainScreenView::IsHighlightOn() const {
    return _battleButtonGradient && _battleButtonGradient->Enabled();
}

// The text is returned by reference, so a bar without the label needs a string that outlives the
// call; the static empty one serves for that.
const std::string& SquadWarsActionsMainScreenView::TimeText() const {
    static const std::string none;
    return _labelTimeValue ? _labelTimeValue->Text() : none;
}

bool SquadWarsActionsMainScreenView::IsUnclaimedBadgeShown() const {
    return _unclaimedPrizesCounterObject && _unclaimedPrizesCounterObject->ActiveSelf();
}

const std::string& SquadWarsActionsMainScreenView::UnclaimedText() const {
    static const std::string none;
    return _labelUnclaimedPrizesCounter ? _labelUnclaimedPrizesCounter->Text() : none;
}

SquadWarsActionsPresenter::SquadWarsActionsPresenter(const Ref<SquadWarsActionsMainScreenView>& view,
                                                     const liveevents::LiveEvent& liveEvent,
                                                     const core::TagLogger& logger, core::IRoutineHelper& routineHelper)
    : SquadWarsClock(routineHelper), _view(view), _logger(logger), _endDate(liveEvent.GetEndDate()) {
    // The comparison is strict, here as in Step: a war whose end is exactly now still counts as
    // running. Reading the end date into a member first lets the clock go on without the event.
    if (_endDate < core::TrustedClock::UtcNow()) {
        _view->DisableBattleButton();
    } else {
        _view->EnableBattleButton();
        // The first Step runs inside this call. The base's constructor could not make it, because
        // a virtual call reaches this class's Step only once the base is complete, and Step also
        // reads _view and _endDate, which the initializer list has set by now.
        StartClock();
    }
    // Counted once, at construction; the clock's steps refresh the time but not this number.
    _unclaimedPrizes = liveEvent.GetNumberOfUnclaimedMilestonePrizes();
    _view->SetUnclaimedPrizesText(_unclaimedPrizes);
}

bool SquadWarsActionsPresenter::Step() {
    // The bar went with its container between two steps: the clock stops.
    if (!_view) return false;
    const DateTime now = core::TrustedClock::UtcNow();
    // Past the end the span is zero rather than negative. With the end 90 seconds away, 90 seconds
    // are formatted; one second after the end, zero is formatted and the branch below finishes the
    // clock.
    const TimeSpan left = _endDate < now ? TimeSpan() : _endDate - now;
    // The format is read at each step rather than once: a language changed while the screen is open would otherwise
    // leave the bar counting in the old language's words.
    _view->SetTimeText(Format(Localization::Get("PvpEndsInFormat"),
                              ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(left)));
    // Comes after the time text is written, because DisableBattleButton puts the war-ended text
    // into the same label and has to be the last to write it. Answering false then ends the
    // routine.
    if (_endDate < now) {
        _view->DisableBattleButton();
        return false;
    }
    return true;
}

void SquadWarsWeaponAndGearBonusView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("weaponBonus", _weaponBonus);
    fields.Required("gearBonus", _gearBonus);
    fields.Required("winStreak", _winStreak);
}

// The three texts are shown exactly as passed; formatting and localization are left to the caller.
void SquadWarsWeaponAndGearBonusView::SetInfo(const std::string& weaponBonus, const std::string& gearBonus,
                                              const std::string& winStreak) {
    _weaponBonus->SetText(weaponBonus);
    _gearBonus->SetText(gearBonus);
    _winStreak->SetText(winStreak);
}

// The parts are declared required because Show hands each of them to its presenter without testing
// it.
void SquadWarsLiveEventMainScreenViewContainer::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("TugOfWarRewardTrackView", _tugOfWarRewardTrackView);
    fields.Required("ContributorsView", _contributorsView);
    fields.Required("SquadWarsActionsMainScreenView", _actionsView);
    fields.Required("EventBonusView", _eventBonusView);
    fields.Required("WarResultLabelView", _warResultLabelView);
}

// Several initializers build on earlier members: the arsenal presenter uses _screenPresenter, and
// the boost popup's controller uses both of these and _popupViewSpawner. Members are constructed
// in the order the class declares them, whatever the order written here, so that declaration order
// must be kept. Since screenPresenter and data are moved from, later initializers have to read the
// members and not the parameters, which are empty by then.
SquadWarsLiveEventMainScreenPresentation::SquadWarsLiveEventMainScreenPresentation(
    ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger, const liveevents::LiveEvent& liveEvent,
    std::shared_ptr<SquadWarsLiveEventData> data, ui::IViewSpawner& popupViewSpawner,
    Ref<ui::ScreenViewPresenter> screenPresenter, ui::PopupFactory& popupFactory, ui::WindowFactory& windowFactory)
    : _rootViewSpawner(rootViewSpawner),
      _eventId(liveEvent.id),
      _data(std::move(data)),
      _popupViewSpawner(popupViewSpawner),
      _screenPresenter(std::move(screenPresenter)),
      _logger(logger.WithTags({"view-controller"})),
      _arsenalLiveEventPresenter(std::make_unique<liveevents::ArsenalLiveEventPresenter>(
          _screenPresenter, liveEvent, windowFactory.Get<weapons::Arsenal>())),
      _eventBoostPopupViewController(std::make_unique<liveevents::EventBoostPopupViewController>(
          _popupViewSpawner, logger, app::App::GearManager(), app::App::User(), app::App::User(), _screenPresenter,
          *_arsenalLiveEventPresenter)),
      _energyBuyPopupController(std::make_unique<economy::EnergyBuyPopupController>(popupFactory)) {}

// Defaulted in this file, where the includes above make the types complete that the unique_ptr
// members delete.
SquadWarsLiveEventMainScreenPresentation::~SquadWarsLiveEventMainScreenPresentation() = default;

// As the preview, the presentation keeps the event's id and looks the event up in the current list at each use.
void SquadWarsLiveEventMainScreenPresentation::Show() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const Ref<SquadWarsLiveEventUIResourceProvider> resources = SquadWarsLiveEventUIResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetSquadWarsLiveEventMainScreenView() : nullptr;
    // As the preview: an event gone from the list or content without the template leaves the screen without it.
    if (!event || !_data || !viewTemplate) {
        _logger.LogError("The war screen of {0} has no event, data or template", _eventId);
        return;
    }
    _container = _rootViewSpawner.InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above it.
    _container->GetTransform().SetAsFirstSibling();
    // The presenters receive the listed event by reference, and a later fetch may replace it, so
    // whatever they need afterwards has to be copied while they are constructed: the contributors
    // presenter takes the id, the actions presenter the end date and the prize count.
    _tugOfWarRewardTrackPresenter = std::make_unique<SquadWarsTugOfWarRewardTrackPresenter>(
        *_container->GetTugOfWarRewardTrackView(), *event, *_data, _logger);
    _contributorsPresenter = std::make_unique<SquadWarsContributorsPresenter>(_container->GetContributorsView(), *event,
                                                                              _data.get(), _logger);
    _actionsPresenter = std::make_unique<SquadWarsActionsPresenter>(_container->GetSquadWarsActionsMainScreenView(),
                                                                    *event, _logger, app::App::RoutineHelper());
    _bonusPresenter = std::make_unique<SquadWarsWeaponAndGearBonusPresenter>(
        _container->GetEventBonusView(), *_eventBoostPopupViewController, *event, _logger);
    // The war result may be null, so it is tested before wonWar is read; without one the label is
    // given false. Whether the label shows at all depends on the event having ended.
    _warResultLabelPresenter =
        std::make_unique<SquadWarsWarResultLabelPresenter>(_container->GetWarResultLabelView(), event->HasEventEnded(),
                                                           _data->warResult && _data->warResult->wonWar, _logger);
    // Listening starts before the boost popup may be opened on the next line, so that its Shown
    // signal already finds a listener.
    RegisterEvents();
    if (*wasSeeingBoostPopup) _eventBoostPopupViewController->Show(*event, false);
    // Shown last, once the presenters above have filled or hidden their parts.
    _container->Show();
}

// Old subscriptions are dropped first, so a repeated call does not leave two handlers on one
// button, which would open a screen twice for one click.
void SquadWarsLiveEventMainScreenPresentation::RegisterEvents() {
    UnregisterEvents();
    _actionsPresenter->MilestonesButtonClicked().Subscribe(
        this, &SquadWarsLiveEventMainScreenPresentation::OnMilestonesButtonClick);
    _actionsPresenter->BattleButtonClicked().Subscribe(this,
                                                       &SquadWarsLiveEventMainScreenPresentation::OnBattleButtonClick);
    // The popup handlers are static and use no object; here `this` is only the key by which
    // UnsubscribeAll finds them again.
    _eventBoostPopupViewController->Dismissed.Subscribe(this, [] { OnBoostPopupDismissed(); });
    _eventBoostPopupViewController->Shown.Subscribe(this, [] { OnBoostPopupShown(); });
}

void SquadWarsLiveEventMainScreenPresentation::UnregisterEvents() {
    // The bar's events go with the container: once it is dismissed there is nothing left to leave.
    if (_actionsPresenter && _container) {
        _actionsPresenter->MilestonesButtonClicked().UnsubscribeAll(this);
        _actionsPresenter->BattleButtonClicked().UnsubscribeAll(this);
    }
    // The popup's controller belongs to the presentation and not to the container, so its
    // listeners are removed even when the container is already gone.
    if (_eventBoostPopupViewController) {
        _eventBoostPopupViewController->Dismissed.UnsubscribeAll(this);
        _eventBoostPopupViewController->Shown.UnsubscribeAll(this);
    }
}

// Setup has to come before the screen is presented: the screen is opened by its menu entry alone,
// and the event's id reaches it only through Setup.
void SquadWarsLiveEventMainScreenPresentation::OnMilestonesButtonClick() {
    app::App::MenuMusic().PlayButtonPressClip();
    liveevents::LiveEventScreenViewController::Setup(_eventId);
    _screenPresenter->PresentScreenViewController(menus::MenusScreen::LiveEvent);
}

// An event gone from the list, one without an events hub, or a hub without a go link leaves the
// click without effect. The link points into the listed event, so it is used within this call and
// not kept.
void SquadWarsLiveEventMainScreenPresentation::OnBattleButtonClick() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const liveevents::ViewDeepLink* link =
        event && event->eventsHub ? event->eventsHub->GetGoButtonDeepLink() : nullptr;
    if (!link) return;
    if (auto controller = GetDeepLinkScreenViewController(*link))
        _screenPresenter->PresentScreenViewController(std::move(controller));
}

// Answers null when the presenter has no controller for the link's menu screen, and the caller
// then presents nothing. The link's arguments are copied into the controller before it is
// presented; a link without arguments leaves the controller's own as they are.
std::shared_ptr<ui::ScreenViewController> SquadWarsLiveEventMainScreenPresentation::GetDeepLinkScreenViewController(
    const liveevents::ViewDeepLink& deepLink) {
    auto controller = _screenPresenter->GetScreenViewController(deepLink.GetMenuScreen());
    if (controller && deepLink.HasArgs())
        controller->SetArgs(ui::ScreenViewController::Arguments(deepLink.args->begin(), deepLink.args->end()));
    return controller;
}

// The listeners go first, because UnregisterEvents reaches the bar's signals only while _container
// is still set. The presenters are tested, since a Show that stopped early has created none,
// whereas the popup's controller exists from construction on. Clearing _container at the end tells
// a later UnregisterEvents that the bar's signals are gone.
void SquadWarsLiveEventMainScreenPresentation::Dismiss() {
    UnregisterEvents();
    if (_container) _container->Dismiss();
    if (_bonusPresenter) _bonusPresenter->Dismiss();
    // Without its listeners, a popup closed this way leaves the flag set, so the next war screen opens it again.
    _eventBoostPopupViewController->Dismiss();
    // Stops the countdown at once instead of leaving it to the next step, which would find the
    // view gone and end by itself.
    if (_actionsPresenter) _actionsPresenter->StopRoutine();
    _container = nullptr;
}

}  // namespace karvex::clans
