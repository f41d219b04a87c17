#include "game/liveevents/screens/event_contributions.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/compliance/china_name_override.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/hub/screens/ranking_sprites.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(WarResultLabelView);
KARVEX_COMPONENT(ContributingEntryView);
KARVEX_COMPONENT(ContributionSeparatorView);
KARVEX_COMPONENT(NonContributingEntryView);
KARVEX_COMPONENT(EmptyEntryView);
KARVEX_COMPONENT(ContributionElementView);
KARVEX_COMPONENT(ContributionsHeaderView);
KARVEX_COMPONENT(ContributionsView);
KARVEX_COMPONENT(EventContributionModeView);

namespace {

std::string PlayerPublicId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().publicId : std::string();
}

}  // namespace

namespace {

/// The highlighted background and its bar on the player's own row, the plain one and the bottom line on the others.
void SetRowBackground(const Ref<Image>& background, Color highlight, Color normal, const Ref<SceneObject>& highlightBar,
                      const Ref<SceneObject>& bottomBar, bool isCurrentPlayer) {
    background->SetColor(isCurrentPlayer ? highlight : normal);
    highlightBar->SetActive(isCurrentPlayer);
    bottomBar->SetActive(!isCurrentPlayer);
}

void SetNameClick(const Ref<Button>& nameButton, const Tracked* owner, std::function<void()> action) {
    if (!nameButton) return;
    nameButton->Clicked.Clear();
    nameButton->Clicked.Subscribe(owner, std::move(action));
}

}  // namespace

void ContributingEntryView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("positionImage", _positionImage);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields("nameButton", _nameButton);
    fields.Required("scoreText", _scoreText);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundHighlightColor", _backgroundHighlightColor);
    fields.Required("highlightBar", _highlightBar);
    fields("backgroundNormalColor", _backgroundNormalColor);
    fields.Required("bottomBar", _bottomBar);
    fields("scoreFormatting", _scoreFormatting);
}

std::string ContributingEntryView::FormatScore(std::int64_t score) const {
    return liveevents::FormatScore(_scoreFormatting, score);
}

void ContributingEntryView::Setup(const ViewInfo& info) {
    const std::string name =
        compliance::ChinaNameOverride::PlayerNameFromPublicId(info.Entry.publicId, info.Entry.name);
    // A position without a medal (beyond the podium) hides the image: one without a sprite draws a plain box.
    _positionImage->GetSceneObject().SetActive(info.MedalSprite.has_value());
    if (info.MedalSprite) _positionImage->SetSprite(*info.MedalSprite);
    // The position is written in the player's own number form, as every count the game shows is, rather than as bare
    // digits: a thousandth place would otherwise read "1000" beside the "1,000" of every other screen.
    _positionText->SetText(localization::Number(info.Entry.position));
    // A member's name is the player's own writing: its colour, bold and italic codes become rich text and any other
    // tag shows as it stands, so that a name cannot restyle the row.
    _nameText->SetText(leaderboards::NameToRichText(name));
    SetRowBackground(_backgroundImage, _backgroundHighlightColor, _backgroundNormalColor, _highlightBar, _bottomBar,
                     info.IsCurrentPlayer);
    _scoreText->SetText(FormatScore(info.Entry.score));
    if (_nameButton) _nameButton->SetInteractable(!info.IsCurrentPlayer);
}

bool ContributingEntryView::IsHighlighted() const {
    return _highlightBar->ActiveSelf();
}

void ContributingEntryView::SetOnNameClick(std::function<void()> action) {
    SetNameClick(_nameButton, this, std::move(action));
}

void ContributionSeparatorView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("separatorText", _separatorText);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundColor", _backgroundColor);
}

void ContributionSeparatorView::Setup(const std::string& localizationKey) {
    _separatorText->SetText(ToUpper(LiveEventsLocalization::Get(localizationKey, separatorLocalizationKey)));
    _backgroundImage->SetColor(_backgroundColor);
}

void NonContributingEntryView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("nameText", _nameText);
    fields("nameButton", _nameButton);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundHighlightColor", _backgroundHighlightColor);
    fields.Required("highlightBar", _highlightBar);
    fields("backgroundNormalColor", _backgroundNormalColor);
    fields.Required("bottomBar", _bottomBar);
}

void NonContributingEntryView::Setup(const ViewInfo& info) {
    const std::string name =
        compliance::ChinaNameOverride::PlayerNameFromPublicId(info.Entry.publicId, info.Entry.name);
    _nameText->SetText(leaderboards::NameToRichText(name));
    SetRowBackground(_backgroundImage, _backgroundHighlightColor, _backgroundNormalColor, _highlightBar, _bottomBar,
                     info.IsCurrentPlayer);
    if (_nameButton) _nameButton->SetInteractable(!info.IsCurrentPlayer);
}

bool NonContributingEntryView::IsHighlighted() const {
    return _highlightBar->ActiveSelf();
}

void NonContributingEntryView::SetOnNameClick(std::function<void()> action) {
    SetNameClick(_nameButton, this, std::move(action));
}

void EmptyEntryView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields.Required("scoreText", _scoreText);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundNormalColor", _backgroundNormalColor);
    fields.Required("bottomBar", _bottomBar);
}

void EmptyEntryView::Setup() {
    for (const Ref<Label>& text : {_positionText, _nameText, _scoreText}) text->SetText(std::string(columnText));
    _backgroundImage->SetColor(_backgroundNormalColor);
    _bottomBar->SetActive(true);
}

void ContributionElementView::Describe(Fields& fields) {
    ReusableScrollItem::Describe(fields);
    fields.Required("rootTransform", _rootTransform);
    fields.Required("contributingEntryView", _contributingEntryView);
    fields.Required("contributionSeparatorView", _contributionSeparatorView);
    fields.Required("nonContributingEntryView", _nonContributingEntryView);
    fields("emptyEntryView", _emptyEntryView);
}

RectTransform& ContributionElementView::GetRectTransform() {
    return *_rootTransform;
}

void ContributionElementView::OnCreate() {
    _contributingEntryView->SetOnNameClick([this] { OnPlayerProfileClick(); });
    _nonContributingEntryView->SetOnNameClick([this] { OnPlayerProfileClick(); });
}

void ContributionElementView::OnDestroy() {
    OnViewPlayerProfileClick.Clear();
}

void ContributionElementView::ShowOnly(ui::ComponentView* shown) {
    for (ui::ComponentView* face :
         std::initializer_list<ui::ComponentView*>{_contributingEntryView.Get(), _contributionSeparatorView.Get(),
                                                   _nonContributingEntryView.Get(), _emptyEntryView.Get()}) {
        if (!face) continue;
        if (face == shown)
            face->Show();
        else
            face->Dismiss();
    }
}

void ContributionElementView::SetupContributingEntry(const ContributingEntryView::ViewInfo& info,
                                                     ProfileHandler onViewPlayerProfileClick) {
    _playerId = info.Entry.publicId;
    _contributingEntryView->Setup(info);
    ShowOnly(_contributingEntryView.Get());
    OnViewPlayerProfileClick.Clear();
    // Given no handler, the row has none, and a name tap raises nothing rather than calling an empty one.
    if (onViewPlayerProfileClick) OnViewPlayerProfileClick.Subscribe(this, std::move(onViewPlayerProfileClick));
}

void ContributionElementView::SetupSeparator(const std::string& localizationKey) {
    _contributionSeparatorView->Setup(localizationKey);
    ShowOnly(_contributionSeparatorView.Get());
}

void ContributionElementView::SetupNonContributingEntry(const NonContributingEntryView::ViewInfo& info,
                                                        ProfileHandler onViewPlayerProfileClick) {
    _playerId = info.Entry.publicId;
    _nonContributingEntryView->Setup(info);
    ShowOnly(_nonContributingEntryView.Get());
    OnViewPlayerProfileClick.Clear();
    // As for a contributor.
    if (onViewPlayerProfileClick) OnViewPlayerProfileClick.Subscribe(this, std::move(onViewPlayerProfileClick));
}

void ContributionElementView::SetupEmptyEntry() {
    if (_emptyEntryView) _emptyEntryView->Setup();
    ShowOnly(_emptyEntryView.Get());
}

ContributionElementView::Face ContributionElementView::CurrentFace() const {
    const auto shown = [](const auto& face) { return face && face->GetSceneObject().ActiveSelf(); };
    if (shown(_contributingEntryView)) return Face::Contributing;
    if (shown(_contributionSeparatorView)) return Face::Separator;
    if (shown(_nonContributingEntryView)) return Face::NonContributing;
    return Face::Empty;
}

bool ContributionElementView::IsPlayerRow() const {
    switch (CurrentFace()) {
        case Face::Contributing: return _contributingEntryView->IsHighlighted();
        case Face::NonContributing: return _nonContributingEntryView->IsHighlighted();
        default: return false;
    }
}

void ContributionElementView::OnPlayerProfileClick() {
    if (_playerId.empty()) return;
    OnViewPlayerProfileClick(_playerId);
}

void ContributionsHeaderView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields.Required("scoreText", _scoreText);
    fields("headerTextFormatting", _headerTextFormatting);
}

std::string ContributionsHeaderView::FormatText(const std::string& text) const {
    return FormatHeaderText(_headerTextFormatting, text);
}

void ContributionsHeaderView::Setup(const std::string& localizationKey) {
    _positionText->SetText(FormatText(localization::Localization::Get(rankLocalizationKey)));
    _nameText->SetText(FormatText(LiveEventsLocalization::Get(localizationKey, nameLocalizationKey)));
    _scoreText->SetText(FormatText(localization::Localization::Get(scoreLocalizationKey)));
}

void ContributionsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("contributionsRoot", _contributionsRoot);
    fields("emptyOverlay", _emptyOverlay);
    fields.Required("reusableScroll", _reusableScroll);
    fields.Required("contributionsHeaderView", _contributionsHeaderView);
    fields.Required("contributionElementTemplate", _contributionElementTemplate);
    fields("showEmptyRankIfLocked", _showEmptyRankIfLocked);
    fields.Required("playerBar", _playerBar);
    fields.Required("playerPositionText", _playerPositionText);
    fields.Required("playerNameText", _playerNameText);
    fields.Required("playerScoreText", _playerScoreText);
    fields.Required("playerButton", _playerButton);
    fields.Required("messageRoot", _messageRoot);
    fields.Required("messageText", _messageText);
}

void ContributionsView::OnCreate() {
    _playerButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        const int index = _playerPosition - 1;
        // A position outside the list (the player not found, or a server position past the rows) scrolls nowhere.
        if (index < 0 || index >= static_cast<int>(_contributorsEntries.size())) return;
        _reusableScroll->GoTo(index);
    });
}

void ContributionsView::OnDestroy() {
    _playerButton->Clicked.UnsubscribeAll(this);
    PlayerProfileClick.Clear();
}

void ContributionsView::Setup(const ViewInfo& info) {
    _logger = info.Logger.WithTags({"contributions-view"});
    _localizationKey = info.LocalizationKey;
    _rankingSpriteProvider = info.RankingSpriteProvider;
    _contributionsRoot->SetActive(false);
    _messageRoot->SetActive(false);
    _playerBar->SetActive(false);
}

std::vector<Ref<ContributionElementView>> ContributionsView::Rows() const {
    std::vector<Ref<ContributionElementView>> rows;
    for (const Ref<ui::ReusableScrollItem>& item : _reusableScroll->Items()) {
        if (auto* row = dynamic_cast<ContributionElementView*>(item.Get())) rows.emplace_back(row);
    }
    return rows;
}

void ContributionsView::Clear() {
    if (_reusableScroll->HasItems()) _reusableScroll->Clear();
}

void ContributionsView::PrepareList(int count, void (ContributionsView::*setItem)(ui::ReusableScrollItem&, int)) {
    _reusableScroll->Setup(_contributionElementTemplate, {},
                           [this, setItem](ui::ReusableScrollItem& item, int index) { (this->*setItem)(item, index); });
    _reusableScroll->Prepare(count, rowSpacing);
}

void ContributionsView::SetContributionsRootToFullSize() {
    RectTransform& rect = *_contributionsRoot->GetComponent<RectTransform>();
    rect.SetOffsetMin({rect.OffsetMin().x, 0});
}

void ContributionsView::SpawnRank(ContributionInfo& info) {
    if (_emptyOverlay) _emptyOverlay->SetActive(false);
    // The tab is built again on each opening: a locked message from an earlier build gives way to the list.
    _messageRoot->SetActive(false);
    _contributorsEntries = info.contributors.value_or(std::vector<ContributorEntry>{});
    _nonContributorsEntries = info.nonContributors.value_or(std::vector<NonContributorEntry>{});
    _playerPosition = info.GetPlayerPosition();
    // Without the player's bar the list takes its room.
    if (!info.GetPlayerEntry()) SetContributionsRootToFullSize();
    Clear();
    _contributionsRoot->SetActive(true);
    _contributionsHeaderView->Setup(_localizationKey);
    int count = static_cast<int>(_contributorsEntries.size());
    if (info.HasNonContributors()) count += static_cast<int>(_nonContributorsEntries.size()) + 1;
    PrepareList(count, &ContributionsView::SetupContributionElement);
}

// The list's rows are all made from the row template, and the list asks only for the indices below the count it was
// prepared with: each index names a row of the entries kept with it.
void ContributionsView::SetupContributionElement(ui::ReusableScrollItem& item, int index) {
    auto* row = static_cast<ContributionElementView*>(&item);
    const auto contributors = static_cast<int>(_contributorsEntries.size());
    if (index < contributors)
        SetupContributingEntry(*row, index);
    else if (index == contributors)
        SetupContributionSeparator(*row);
    else
        SetupNonContributingEntry(*row, index - contributors - 1);
}

void ContributionsView::SetupEmptyContributionElement(ui::ReusableScrollItem& item, int /*index*/) {
    SetupEmptyEntry(static_cast<ContributionElementView&>(item));
}

void ContributionsView::SetupContributingEntry(ContributionElementView& row, int index) {
    const ContributorEntry& entry = _contributorsEntries[static_cast<std::size_t>(index)];
    row.SetupContributingEntry(
        {.Entry = entry, .MedalSprite = MedalOf(entry.position), .IsCurrentPlayer = IsPlayer(entry.publicId)},
        Guard(this, [this](const std::string& publicId) { OpenProfile(publicId); }));
}

void ContributionsView::OpenProfile(const std::string& publicId) {
    App::MenuMusic().PlayInfoButtonClip();
    PlayerProfileClick(publicId);
}

void ContributionsView::SetupContributionSeparator(ContributionElementView& row) {
    row.SetupSeparator(_localizationKey);
}

void ContributionsView::SetupNonContributingEntry(ContributionElementView& row, int index) {
    const NonContributorEntry& entry = _nonContributorsEntries[static_cast<std::size_t>(index)];
    row.SetupNonContributingEntry({.Entry = entry, .IsCurrentPlayer = IsPlayer(entry.publicId)},
                                  Guard(this, [this](const std::string& publicId) { OpenProfile(publicId); }));
}

void ContributionsView::SetupEmptyEntry(ContributionElementView& row) {
    row.SetupEmptyEntry();
}

void ContributionsView::SpawnEmptyRank() {
    SetContributionsRootToFullSize();
    Clear();
    _contributorsEntries.clear();
    _nonContributorsEntries.clear();
    _contributionsRoot->SetActive(true);
    _contributionsHeaderView->Setup(_localizationKey);
    PrepareList(emptyRows, &ContributionsView::SetupEmptyContributionElement);
}

void ContributionsView::BuildPlayerBar(const ContributorEntry* entry) {
    _playerBar->SetActive(entry != nullptr);
    if (!entry) return;
    // Grouped, as the game writes every quantity on screen.
    _playerPositionText->SetText(localization::Number(entry->position));
    _playerScoreText->SetText(localization::Number(entry->score));
    _playerNameText->SetText(leaderboards::NameToRichText(entry->name));
}

void ContributionsView::ShowLocked() {
    _messageRoot->SetActive(true);
    _messageText->SetText(ToUpper(LiveEventsLocalization::Get(_localizationKey, contributionsLockedKey)));
    // The tab is built again on each opening: a bar from an earlier build, when the data was there, goes with it.
    _playerBar->SetActive(false);
    if (!_showEmptyRankIfLocked) {
        // A list from an earlier build, when the data was there, goes with the data.
        _contributionsRoot->SetActive(false);
        return;
    }
    if (_emptyOverlay) _emptyOverlay->SetActive(true);
    SpawnEmptyRank();
}

void ContributionsView::SetPlayerProfileClick(std::function<void(const std::string&)> handler) {
    PlayerProfileClick.Clear();
    // An empty handler leaves the event with none, as it starts: subscribed, it would throw on the first tap.
    if (handler) PlayerProfileClick.Subscribe(this, std::move(handler));
}

void ContributionsView::Dismiss() {
    PlayerProfileClick.Clear();
}

bool ContributionsView::IsPlayerBarShown() const {
    return _playerBar->ActiveSelf();
}

ContributionsViewController::ContributionsViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                         ContentView& contentView)
    : _logger(logger.WithTags({"contributions-controller"})), _eventId(liveEvent.id), _contentView(contentView) {}

ContributionsViewController::~ContributionsViewController() {
    Dismiss();
    PlayerProfileClick.Clear();
}

void ContributionsViewController::BuildContent() {
    LiveEvent* event = const_cast<LiveEvent*>(FindListedEvent(_eventId));
    const Ref<ContributionsView> view = _contentView.GetContributionsView();
    // The event may be gone from a list fetched again since the screen was built; the tab's view is made only once
    // its tab is first opened.
    if (!event || !view) return;
    if (!event->squadContribution || !event->squadContribution->contributors) {
        view->ShowLocked();
        return;
    }
    view->SpawnRank(*event->squadContribution);
    view->BuildPlayerBar(event->squadContribution->GetPlayerEntry());
    view->SetPlayerProfileClick(Guard(this, [this](const std::string& publicId) { PlayerProfileClick(publicId); }));
}

void ContributionsViewController::Dismiss() {
    if (const Ref<ContributionsView> view = _contentView.GetContributionsView()) view->Dismiss();
}

void EventContributionModeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("eventTypeText", _eventTypeText);
    fields.Required("goToSisterEventText", _goToSisterEventText);
    fields.Required("sisterEventButton", _sisterEventButton);
}

void EventContributionModeView::OnDestroy() {
    _sisterEventButton->Clicked.UnsubscribeAll(this);
    GoToSisterEventButtonClick.Clear();
}

void EventContributionModeView::Setup(const ViewInfo& info) {
    _eventTypeText->SetText(ToUpper(LiveEventsLocalization::Get(info.localizationKey, info.eventType)));
    _sisterEventButton->GetSceneObject().SetActive(info.hasSisterEvent);
    if (!info.hasSisterEvent) return;
    _goToSisterEventText->SetText(ToUpper(LiveEventsLocalization::Get(info.localizationKey, "GoTo" + info.eventType)));
    // A second set-up replaces the first one's listener: a tap raises the jump once, however often the badge is set.
    _sisterEventButton->Clicked.UnsubscribeAll(this);
    _sisterEventButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        GoToSisterEventButtonClick();
    });
    _contentBuilt = true;
}

EventContributionModeViewController::EventContributionModeViewController(const core::TagLogger& logger,
                                                                         const LiveEvent& liveEvent,
                                                                         Ref<EventContributionModeView> view,
                                                                         Ref<ui::ScreenViewPresenter> viewPresenter)
    : _logger(logger.WithTags({"event-info-controller"})),
      _eventId(liveEvent.id),
      _eventContributionModeView(std::move(view)),
      _viewPresenter(std::move(viewPresenter)) {}

EventContributionModeViewController::~EventContributionModeViewController() {
    if (_eventContributionModeView) _eventContributionModeView->GoToSisterEventButtonClick.UnsubscribeAll(this);
}

void WarResultLabelView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("resultLabel", _resultLabel);
    fields.Required("gradient", _gradient);
    fields("wonColor", _wonColor);
    fields("lostColor", _lostColor);
}

void WarResultLabelView::Setup(bool wonWar) {
    Gradient gradient = _gradient->Gradient();
    // A template gradient of one key has no second to keep: the end takes plain white.
    const Gradient::Key second = gradient.keys.size() > 1 ? gradient.keys[1] : Gradient::Key{1, Color::White};
    gradient.keys = {{0, wonWar ? _wonColor : _lostColor}, second};
    _gradient->SetGradient(gradient);
    // "Your squad", a space, "won" or "lost": through the languages' "{0} {1}", which Arabic writes the other way.
    _resultLabel->SetText(
        localization::Localization::Format("TextWithValue", localization::Localization::Get(yourSquadKey),
                                           localization::Localization::Get(wonWar ? wonKey : lostKey)));
}

void EventContributionModeViewController::BuildContent() {
    const LiveEvent* event = FindListedEvent(_eventId);
    // As for the tabs, the event may be gone after a refetch.
    if (!event || !_eventContributionModeView || _eventContributionModeView->ContentBuilt()) return;
    _eventContributionModeView->Setup({
        .localizationKey = event->localizationKey,
        .eventType = event->IsSquadEvent() ? "SquadEvent" : "IndividualEvent",
        .hasSisterEvent = event->eventsHub && event->eventsHub->HasSisterEventButtonDeepLink(),
    });
    // A badge without a sister event is never marked built, so it is built again on each showing: one listener all
    // the same.
    _eventContributionModeView->GoToSisterEventButtonClick.UnsubscribeAll(this);
    _eventContributionModeView->GoToSisterEventButtonClick.Subscribe(
        this, &EventContributionModeViewController::GoToSisterEvent);
}

void EventContributionModeViewController::GoToSisterEvent() {
    const LiveEvent* event = FindListedEvent(_eventId);
    // The events fetched again since the badge was built may no longer name the sister event.
    const ViewDeepLink* sister = event && event->eventsHub ? event->eventsHub->GetSisterEventButtonDeepLink() : nullptr;
    if (!sister) return;
    const ViewDeepLink link = *sister;
    const auto controller = GetDeepLinkScreenViewController(link);
    if (!controller) return;
    // The event screen opens on the sister event named by the link.
    if (std::dynamic_pointer_cast<LiveEventScreenViewController>(controller)) {
        LiveEventScreenViewController::Setup(link.GetArg("eventId"));
    }
    _viewPresenter->PresentScreenViewController(controller);
}

std::shared_ptr<ui::ScreenViewController> EventContributionModeViewController::GetDeepLinkScreenViewController(
    const ViewDeepLink& deepLink) const {
    // A link names only a menu screen the game has.
    if (!_viewPresenter || !app::Screens().Has(deepLink.GetMenuScreen())) return nullptr;
    const auto controller = _viewPresenter->GetScreenViewController(deepLink.GetMenuScreen());
    if (controller && deepLink.args) {
        controller->SetArgs(ui::ScreenViewController::Arguments(deepLink.args->begin(), deepLink.args->end()));
    }
    return controller;
}

bool ContributionsView::IsPlayer(const std::string& publicId) {
    const std::string player = PlayerPublicId();
    // Without a known player (none signed in yet) no row is the player's, also not one sent without an id.
    return !player.empty() && publicId == player;
}

std::optional<Sprite> ContributionsView::MedalOf(int position) const {
    // Unranked rows (position 0) have no medal.
    if (!_rankingSpriteProvider || position < 1) return std::nullopt;
    return _rankingSpriteProvider->GetRankingMedalSprite(position);
}

}  // namespace karvex::liveevents
