/*
 * Takes the menus from a chosen event id to that event on screen. The screen controller waits for
 * the event's data, then for its picture bundles, and then has a factory pick the controller that
 * builds the view; a failed or needless download still leads to the event, with the template's
 * pictures. That controller fills the view, makes the content controllers and then the tabs, whose
 * clicks choose the content shown. The event is looked up by id at each stage rather than kept,
 * since the list can be fetched again in between. The chosen id is shared by the class, so it has
 * to be set before the screen is presented.
 */
#include "game/liveevents/screens/live_event_screen.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/event_card_view.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_main_screen.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/screens/milestones.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(LiveEventView);

// One value for the whole class, not one per screen: whoever opens the screen sets it first, and
// the steps after `OnPresent` read it again, so a change while the screen loads changes the event
// they look up.
Global<std::string> LiveEventScreenViewController::eventId;

namespace {

// Six upper-case hex digits without the leading '#', alpha left out, ready to take the place of a
// colour code in rich text. A colour of (1, 0.5, 0) gives "FF8000".
std::string HexOf(Color color) {
    // Clamped first, so that a channel outside 0 to 1 still fits two digits; adding 0.5 before the
    // cast rounds to the nearest. 0.5 becomes 127.5 + 0.5 = 128, which is "80", and 1.2 is held at
    // 255, "FF".
    const auto byte = [](float channel) { return static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); };
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const int value : {byte(color.r), byte(color.g), byte(color.b)}) {
        hex.push_back(digits[value >> 4]);
        hex.push_back(digits[value & 15]);
    }
    return hex;
}

LiveEventsService& Service() {
    return App::ServicesProvider().GetLiveEventsService();
}

// One point of an alpha curve. `AlphaAt` walks a list of these front to back, so they have to be
// in ascending order of time.
struct AlphaKey {
    float time;
    float alpha;
};

// Straight-line interpolation between the two keys around `time`, held flat before the first and
// after the last. `keys` must not be empty, as the front is read at once. With keys (0, 0) and (1,
// 0.25), a time of 0.5 gives 0.125.
float AlphaAt(const std::vector<AlphaKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().alpha;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            // The earlier checks have let through only times past the previous key, so the segment
            // found is the one that holds `time`.
            const float span = keys[i].time - keys[i - 1].time;
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
            return keys[i - 1].alpha + (keys[i].alpha - keys[i - 1].alpha) * t;
        }
    }
    return keys.back().alpha;
}

/// A gradient whose colours follow `colors` and whose alpha follows `alphas`, keyed wherever either has a key.
Gradient WithAlphaKeys(const Gradient& colors, const std::vector<AlphaKey>& alphas) {
    // The times of both lists are merged, so that neither curve loses a bend: colour keys at 0,
    // 0.4, 0.6, 1 and alpha keys at 0, 0.25, 0.75, 1 give six keys, at 0, 0.25, 0.4, 0.6, 0.75 and
    // 1.
    std::vector<float> times;
    for (const Gradient::Key& key : colors.keys) times.push_back(key.time);
    for (const AlphaKey& key : alphas) times.push_back(key.time);
    std::ranges::sort(times);
    // `std::unique` drops only neighbours that are equal, hence the sort before it. The comparison
    // is exact: 0 and 1 written in both lists fall together, while two nearly equal times would
    // both stay.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    Gradient gradient;
    for (const float time : times) {
        // Each merged key takes its colour from one curve and its alpha from the other; whatever
        // alpha `colors` carried is overwritten.
        Color color = colors.Evaluate(time);
        color.a = AlphaAt(alphas, time);
        gradient.keys.push_back({time, color});
    }
    return gradient;
}

}  // namespace

// Binds the widgets to their names in the view's template. The names are the template's, so
// renaming one here means renaming it there too. The other methods use most of these members
// without a null check and count on this binding.
void LiveEventView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("descriptionText", _descriptionText);
    fields.Required("progressBar", _progressBar);
    fields.Required("progressBarSlider", _progressBarSlider);
    fields.Required("progressBarFill", _progressBarFill);
    fields.Required("progressBarNeon", _progressBarNeon);
    fields.Required("progressMark", _progressMark);
    fields.Required("progressBarText", _progressBarText);
    fields.Required("progressLevelPrismImage", _progressLevelPrismImage);
    fields.Required("progressLevelText", _progressLevelText);
    fields.Required("tabsView", _tabsView);
    fields.Required("contentView", _contentView);
    fields.Required("squadEvent", _squadEvent);
    fields.Required("eventTimer", _eventTimer);
    fields.Required("backgroundImage", _backgroundImage);
    fields.Required("sideBarImage", _sideBarImage);
    fields.Required("headerImage", _headerImage);
    fields.Required("separatorImage", _separatorImage);
    fields.Required("goButtonImage", _goButtonImage);
    fields.Required("goToSisterButtonImage", _goToSisterButtonImage);
    fields.Required("eventBanner", _eventBanner);
    fields.Required("goText", _goText);
    fields.Required("goButton", _goButton);
    fields.Required("goToSisterText", _goToSisterText);
    fields.Required("goToSisterButton", _goToSisterButton);
    fields.Required("goToModStoreText", _goToModStoreText);
    fields.Required("goToModStoreButton", _goToModStoreButton);
}

// Passes the buttons' clicks on as the view's own events, so a controller can listen to the view
// without knowing its buttons. What a click does is decided by whoever subscribes.
void LiveEventView::OnCreate() {
    DestructableComponentView::OnCreate();
    _goButton->Clicked.Subscribe(this, [this] { GoButtonClick(); });
    _goToSisterButton->Clicked.Subscribe(this, [this] { GoToSisterEventButtonClick(); });
    _goToModStoreButton->Clicked.Subscribe(this, [this] { GoToModStoreButtonClick(); });
}

// Takes back what `OnCreate` and `Setup` subscribed under this view, before the base's part runs,
// as the reverse of `OnCreate`, where the base goes first.
void LiveEventView::OnDestroy() {
    _goButton->Clicked.UnsubscribeAll(this);
    _goToSisterButton->Clicked.UnsubscribeAll(this);
    _goToModStoreButton->Clicked.UnsubscribeAll(this);
    _tabsView->OnTabClick.UnsubscribeAll(this);
    GoButtonClick.Clear();
    DestructableComponentView::OnDestroy();
}

// Repaints a title's own colour code in the event's colour. Only the first '#' is looked at, but
// each place with the same six characters changes with it, so a title that uses one code twice
// stays in one colour. For an orange of (1, 0.5, 0), "<color=#FF0000>A</color>" becomes
// "<color=#FF8000>A</color>".
std::string LiveEventView::SetTitleEventColor(const std::string& title, Color eventColor) {
    const std::size_t mark = title.find('#');
    // A title without a colour code of six characters is shown as it is.
    if (mark == std::string::npos || mark + 7 > title.size()) return title;
    // The six characters start right after the '#', which itself stays. A '#' at 7 needs a title
    // of at least 14 characters, the code then taking positions 8 to 13.
    return ReplaceAll(title, title.substr(mark + 1, 6), HexOf(eventColor));
}

// The order matters: the text is converted first, so the colour code is sought in the form the
// label will show, and upper-casing comes last and spares the tags, the colour just written among
// them.
std::string LiveEventView::HeaderTitle(const std::string& localized, Color eventColor) {
    return ToUpperOutsideTags(
        SetTitleEventColor(localization::RichTextLocalization::ConvertFormat(localized), eventColor));
}

// Fills the whole view from `viewInfo` and the event, and shows it at the end, once texts, colours
// and pictures are in place. The premium track decides between two looks: with one, the progress
// bar, the banner's choice and the fading background; without one, the description.
void LiveEventView::Setup(const ViewInfo& viewInfo, const LiveEvent& liveEvent) {
    _titleText->SetText(
        HeaderTitle(LiveEventsLocalization::Get(viewInfo.LocalizationKey, headerTitleKey), viewInfo.EventColor));
    _descriptionText->SetText(localization::RichTextLocalization::ConvertFormat(
        LiveEventsLocalization::Get(viewInfo.LocalizationKey, headerDescriptionKey)));
    // The opposite of the condition in `SetupProgressBar`, so that the description and the bar are
    // never both on.
    _descriptionText->GetSceneObject().SetActive(!liveEvent.HasPremiumTrack());
    SetupNavigationButtons(viewInfo);
    SetupProgressBar(liveEvent, viewInfo.EventColor);
    _squadEvent->Setup(viewInfo.IsSquadEvent);
    // The timer's fields are all filled before `StartTimer`, so that it does not start on an empty
    // key or on dates from before.
    _eventTimer->localizationKey = viewInfo.LocalizationKey;
    _eventTimer->startDate = viewInfo.EventStartDate;
    _eventTimer->endDate = viewInfo.EventEndDate;
    _eventTimer->timerColor = viewInfo.EventColor;
    _eventTimer->StartTimer();
    // A null picture means that the event's bundles are not used or that it names none; the
    // template's own picture then stays.
    if (viewInfo.backgroundSprite) _backgroundImage->SetTexture(viewInfo.backgroundSprite);
    if (viewInfo.sideBarSprite) _sideBarImage->SetTexture(viewInfo.sideBarSprite);
    if (viewInfo.headerSprite) _headerImage->SetTexture(viewInfo.headerSprite);
    if (liveEvent.HasPremiumTrack()) {
        // The banner needs a go link and no preview link. An event with both, or with neither, has
        // it hidden.
        const bool banner = liveEvent.eventsHub && liveEvent.eventsHub->HasGoButtonDeepLink() &&
                            !liveEvent.eventsHub->HasPreviewButtonDeepLink();
        _eventBanner->SetActive(banner);
        // Subscribed here, before the controller sets the tabs up, so the background also follows
        // a tab opened during that setup. Events without a premium track keep their background as
        // it is on every tab.
        _tabsView->OnTabClick.Subscribe(this, &LiveEventView::SetupBg);
    }
    _separatorImage->SetColor(viewInfo.EventColor);
    _titleText->SetColor(viewInfo.EventTitleColor);
    _descriptionText->SetColor(viewInfo.EventTitleColor);
    Show();
}

// Captions and colours are set on hidden buttons too; only `SetActive` depends on what the event
// offers. The mod store's caption comes from the game's general texts, whereas the other two are
// looked up under the event's own key.
void LiveEventView::SetupNavigationButtons(const ViewInfo& viewInfo) {
    _goButtonImage->SetColor(viewInfo.EventColor);
    _goText->SetText(ToUpper(LiveEventsLocalization::Get(viewInfo.LocalizationKey, goButtonKey)));
    _goButton->GetSceneObject().SetActive(viewInfo.GoButtonActive);
    _goToSisterButtonImage->SetColor(viewInfo.EventColor);
    // The caption's key is named for the event shown, as the contribution-mode badge's is; its text names the sister
    // event the button leads to.
    _goToSisterText->SetText(ToUpper(LiveEventsLocalization::Get(
        viewInfo.LocalizationKey, viewInfo.IsSquadEvent ? goToSquadButtonKey : goToIndividualButtonKey)));
    _goToSisterButton->GetSceneObject().SetActive(viewInfo.SisterEventButtonActive);
    _goToModStoreText->SetText(ToUpper(localization::Localization::Get(goToModStoreButtonKey)));
    _goToModStoreButton->GetSceneObject().SetActive(viewInfo.ModStoreButtonActive);
}

// Works out the bar's numbers without touching a widget. The milestones must be in ascending order
// of points. With milestones at 100, 300 and 600, a progress of 150 gives target 300, level 2 and
// a fill of 0.5.
LiveEventView::ProgressBarState LiveEventView::GetProgressBarState(std::int64_t progress,
                                                                   const std::vector<Milestone>& milestones) {
    // Stops at the first milestone not yet reached. Setting each reached milestone in turn, as a walk from the first
    // would, ends on the same texts: every milestone passed on the way is overwritten by the next.
    ProgressBarState state{.Points = progress};
    // The share counts from zero, not from the previous milestone. The clamp keeps a negative
    // progress at an empty bar, and the check for a zero target avoids the division. Floats serve
    // only the bar's length; the texts are written from the whole numbers.
    const auto fill = [](std::int64_t points, std::int64_t target) {
        return target == 0 ? 0.0F : std::clamp(static_cast<float>(points) / static_cast<float>(target), 0.0F, 1.0F);
    };
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        // Strictly less, so a milestone counts as reached at exactly its points: with 100, 300 and
        // 600, a progress of 100 already shows level 2 towards 300, a third full.
        if (progress < milestones[i].pointsToReach) {
            state.Target = milestones[i].pointsToReach;
            state.Level = static_cast<int>(i) + 1;
            state.Fill = fill(progress, state.Target);
            return state;
        }
    }
    // The bar shows only on a premium track, which has milestones; without any the state stays at nothing.
    if (milestones.empty()) return state;
    // Past the last milestone the bar stays full on its target and level, while the points go on
    // counting: 700 with a last milestone at 600 reads 700 of 600.
    state.Target = milestones.back().pointsToReach;
    state.Level = static_cast<int>(milestones.size());
    state.Fill = 1;
    return state;
}

// Without a premium track the bar is switched off and nothing else in it is touched, so its parts
// then hold whatever they held before.
void LiveEventView::SetupProgressBar(const LiveEvent& liveEvent, Color eventColor) {
    _progressBar->SetActive(liveEvent.HasPremiumTrack());
    if (!liveEvent.HasPremiumTrack()) return;
    _progressBarFill->SetColor(eventColor);
    // The colour runs from the event's to white while the alpha rises from 0 to a quarter, so the
    // glow is invisible at its start and still faint at its end.
    _progressBarNeon->SetGradient(WithAlphaKeys(Gradient::Between(eventColor, Color::White), {{0, 0}, {1, 0.25F}}));
    SetupProgressMark(eventColor);
    _progressLevelPrismImage->SetColor(eventColor);
    // Stands in for an event that carries no milestones, so that `GetProgressBarState` can take a
    // plain list and handle the empty case itself.
    static const std::vector<Milestone> none;
    const ProgressBarState state =
        GetProgressBarState(liveEvent.progress, liveEvent.milestones ? liveEvent.milestones->milestones : none);
    // "{0}/{1}", each number grouped as the player's language writes it, like every other number the screens show.
    _progressBarText->SetText(localization::Number(state.Points) + "/" + localization::Number(state.Target));
    _progressLevelText->SetText(Format("{0}", state.Level));
    _progressBarSlider->SetValue(state.Fill);
}

void LiveEventView::SetupProgressMark(Color eventColor) {
    Gradient colors;
    // The event's colour fills the middle from 0.4 to 0.6 and runs out to white on both sides. The
    // alpha is full from 0.25 to 0.75 and falls to nothing at the ends, so the mark fades out at
    // both edges.
    colors.keys = {{0, Color::White}, {0.4F, eventColor}, {0.6F, eventColor}, {1, Color::White}};
    _progressMark->SetGradient(WithAlphaKeys(colors, {{0, 0}, {0.25F, 1}, {0.75F, 1}, {1, 0}}));
}

// Fades the background out for the milestones tab and back in for the others. The tween starts
// from the alpha at that moment, so a quick change of tabs turns the fade round without a jump.
void LiveEventView::SetupBg(LiveEventContentId::Id tabId) {
    // Held by a reference of its own, which the two lambdas copy, so they need not go through the
    // view while the tween runs.
    const Ref<Image> background = _backgroundImage;
    const float alpha = tabId == LiveEventContentId::Id::Milestones ? 0.0F : 1.0F;
    tween::To(
        this, [background] { return background->Alpha(); }, [background](float a) { background->SetAlpha(a); }, alpha,
        0.1F);
}

bool LiveEventView::IsProgressBarShown() const {
    return _progressBar->ActiveSelf();
}

// `Setup` decides this only for an event with a premium track; for others it answers with the
// state the banner had in the template.
bool LiveEventView::IsBannerShown() const {
    return _eventBanner->ActiveSelf();
}

bool LiveEventView::IsSisterButtonShown() const {
    return _goToSisterButton && _goToSisterButton->GetSceneObject().ActiveSelf();
}

bool LiveEventView::IsModStoreButtonShown() const {
    return _goToModStoreButton && _goToModStoreButton->GetSceneObject().ActiveSelf();
}

// Keeps the event's id but not the event, which the methods look up again. The presentation is
// given the members `_viewPresenter` and `_logger`, because the presenter parameter has been moved
// from by then; members are initialised in the order of their declaration, so both must stay
// declared before `_liveEventPresentation`.
LiveEventViewController::LiveEventViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
                                                 const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                 EventHandler& liveEventHandler, bool useSpecificBundles,
                                                 Ref<ui::ScreenViewPresenter> viewPresenter,
                                                 ui::WindowFactory& windowRepository, ui::PopupFactory& popupRepository)
    : _viewSpawner(viewSpawner),
      _popupViewSpawner(popupViewSpawner),
      _eventId(liveEvent.id),
      _liveEventHandler(liveEventHandler),
      _useSpecificBundles(useSpecificBundles),
      _logger(logger.WithTags({"live-event-view"})),
      _viewPresenter(std::move(viewPresenter)),
      _arsenal(windowRepository.Get<weapons::Arsenal>()),
      _liveEventPresentation(LiveEventPresentationFactory::GetAndCreateLiveEventPresentation(
          liveEvent.GetLiveEventType(), liveEvent, _viewPresenter, windowRepository, viewSpawner, popupViewSpawner,
          _logger, popupRepository)),
      _eventsHubRewardClaimerViewController(
          std::make_unique<EventsHubRewardClaimerViewController>(_logger, popupRepository)),
      _popupRepository(popupRepository) {}

// Covers a controller destroyed without having been dismissed. After an earlier `Dismiss` the view
// is already null and the call returns at once.
LiveEventViewController::~LiveEventViewController() {
    Dismiss();
}

// Gathers what the view needs into one plain value, so that `LiveEventView` does not have to read
// the hub's configuration for its colours, pictures and buttons.
LiveEventView::ViewInfo LiveEventViewController::BuildViewInfo(const LiveEvent& liveEvent) const {
    // An event without a hub configuration gets a default one, so the colours and link questions
    // below need no null checks.
    const EventsHubEventConfig hub = liveEvent.eventsHub.value_or(EventsHubEventConfig());
    // Gives null both when the event's bundles are not to be used and when the configuration names
    // no picture. Asking for a sprite only under `_useSpecificBundles` keeps this from reaching
    // into bundles whose download failed.
    const auto sprite = [&](const std::optional<BundledResource>& picture) -> Ref<Texture> {
        return _useSpecificBundles && picture ? EventsHubViewController::GetSpriteFromBundle(*picture) : nullptr;
    };
    return {
        .LocalizationKey = liveEvent.localizationKey,
        // Every controller has a presentation, so the event always has a go action.
        .GoButtonActive = liveEvent.IsEventRunning() && liveEvent.PlayerCanContribute(),
        .SisterEventButtonActive = hub.HasSisterEventButtonDeepLink(),
        .ModStoreButtonActive = hub.HasModStoreButtonDeepLink(),
        .EventStartDate = liveEvent.GetStartDate(),
        .EventEndDate = liveEvent.GetEndDate(),
        .backgroundSprite = sprite(hub.backgroundImage),
        .sideBarSprite = sprite(hub.sideBannerImage),
        .headerSprite = sprite(hub.headerBannerImage),
        .EventColor = hub.GetMainColor(),
        .EventTitleColor = hub.GetTitleColor(),
        .IsSquadEvent = liveEvent.IsSquadEvent(),
    };
}

// Builds the view in a fixed order: buttons' listeners, texts and colours, content, tabs. When it
// returns early no view has been made, and `Dismiss` then has nothing to undo.
void LiveEventViewController::Show() {
    const LiveEvent* event = FindListedEvent(_eventId);
    _eventsHubResourceProvider = EventsHubResourceProvider::Get();
    const Ref<SceneObject> viewTemplate =
        _eventsHubResourceProvider ? _eventsHubResourceProvider->GetLiveEventViewTemplate() : nullptr;
    // An event gone from a list fetched again, or content without the view's template, leaves the screen empty under
    // its top bar, from which the player goes back.
    if (!event || !viewTemplate) return;
    _liveEventView = _viewSpawner.InstantiateView<LiveEventView>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above the event.
    _liveEventView->GetTransform().SetAsFirstSibling();
    const LiveEventView::ViewInfo viewInfo = BuildViewInfo(*event);
    _liveEventView->GoButtonClick.Subscribe(this, &LiveEventViewController::OnGoButtonClick);
    _liveEventView->GoToSisterEventButtonClick.Subscribe(this, &LiveEventViewController::OnGoToSisterEventButtonClick);
    _liveEventView->GoToModStoreButtonClick.Subscribe(this, &LiveEventViewController::OnGoToModStoreButtonClick);
    _liveEventView->Setup(viewInfo, *event);
    // The content goes before the tabs, because opening a tab calls the controllers that
    // `SetupContent` makes.
    SetupContent();
    SetupTabs();
}

// Makes a controller for each kind of content, whatever tabs the event will have; `SetupTabs`
// decides later which of them can be reached.
void LiveEventViewController::SetupContent() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    // The content view is set up before the controllers below, each of which is handed it.
    _liveEventView->GetContentView().Setup(
        {.Logger = _logger,
         .LeaderboardInfo = {_logger, event->localizationKey, std::make_shared<const pvp::RankingSpriteProvider>()},
         .contributionsInfo = {_logger, event->localizationKey, std::make_shared<const pvp::RankingSpriteProvider>()}});
    _milestonesViewController = std::make_unique<MilestonesViewController>(
        _logger, *event, _liveEventView->GetContentView(), &_liveEventView->GetTabsView(),
        *_eventsHubRewardClaimerViewController, _popupRepository, _liveEventHandler, _popupViewSpawner);
    _leaderboardViewController = std::make_unique<LeaderboardViewController>(
        _logger, event->id, _liveEventView->GetContentView(), _liveEventView->GetTabsView(),
        _liveEventHandler.GetLeaderboardDataFetcher(), _viewPresenter, _arsenal,
        *_eventsHubRewardClaimerViewController);
    _contributionsViewController =
        std::make_unique<ContributionsViewController>(_logger, *event, _liveEventView->GetContentView());
    _rulesViewController = std::make_unique<RulesViewController>(_logger, *event, _liveEventView->GetContentView());
}

// Chooses the tabs and the one that opens first. The order of the `add` calls is the order of the
// tabs, and the first one kept is the default: an individual event with milestones, no leaderboard
// and all templates gets Milestones and Rules, and opens on Milestones.
void LiveEventViewController::SetupTabs() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    // An event with a preview link has no choice of tabs: its milestones are opened directly and
    // the tabs are not set up.
    if (event->eventsHub && event->eventsHub->HasPreviewButtonDeepLink()) {
        OnTabClick(LiveEventContentId::Id::Milestones);
        return;
    }
    TabsView::ViewInfo info{
        .LocalizationKey = event->localizationKey,
        .EventColor = event->eventsHub ? event->eventsHub->GetMainColor() : EventsHubEventConfig().GetMainColor()};
    const ContentView& content = _liveEventView->GetContentView();
    // A tab whose content the events hub's bundle has no template for is left out: selected, it would open on nothing.
    const auto add = [&](LiveEventContentId::Id id, bool has, int badge) {
        // The second value is the tab's badge, the number of prizes still to claim; contributions
        // and rules have none to claim and pass 0.
        if (has && content.CanPresent(id)) info.TabsIdsAndNotifications.emplace_back(id, badge);
    };
    add(LiveEventContentId::Id::Milestones, event->HasMilestones(), event->GetNumberOfUnclaimedMilestonePrizes());
    add(LiveEventContentId::Id::Leaderboard, event->HasLeaderboard(), event->GetNumberOfUnclaimedLeaderboardPrizes());
    add(LiveEventContentId::Id::Contributions, event->IsSquadEvent(), 0);
    add(LiveEventContentId::Id::Rules, true, 0);
    // Only content without even the rules' template leaves the map empty: there is no first tab to open.
    if (info.TabsIdsAndNotifications.empty()) return;
    info.DefaultTabId = info.TabsIdsAndNotifications.front().first;
    TabsView& tabs = _liveEventView->GetTabsView();
    // Subscribed before `Setup`, so that a tab opened from within it also reaches this controller.
    tabs.OnTabClick.Subscribe(this, &LiveEventViewController::OnTabClick);
    tabs.Setup(info);
}

// Runs for the player's clicks and, for an event with a preview link, straight from `SetupTabs`,
// so that first opening is logged like a change of tab.
void LiveEventViewController::OnTabClick(LiveEventContentId::Id tabId) {
    const LiveEvent* event = FindListedEvent(_eventId);
    // A tab touched after a refetch that dropped the event, or as the screen goes, changes nothing.
    if (!event || !_liveEventView) return;
    LiveEventsAnalytics::LogSwitchTabs(_eventId, EnumName(tabId));
    // The content view switches to the tab first, and the tab's controller fills it afterwards.
    _liveEventView->GetContentView().Present(tabId, event->HasPremiumTrack());
    // The tabs are set up after the content, whose controllers are therefore all there.
    switch (tabId) {
        case LiveEventContentId::Id::Milestones: _milestonesViewController->Present(); break;
        case LiveEventContentId::Id::Leaderboard: _leaderboardViewController->Present(); break;
        case LiveEventContentId::Id::Rules: {
            const Ref<RulesView> rules = _liveEventView->GetContentView().GetRulesView();
            // The rules are built at the first opening and then left alone, while the
            // contributions below are built again at each opening.
            if (!rules || !rules->ContentBuilt()) _rulesViewController->BuildContent();
            break;
        }
        case LiveEventContentId::Id::Contributions: _contributionsViewController->BuildContent(); break;
        default: break;
    }
}

// What happens depends on the event's type, by which the factory chose the presentation; the
// default one follows the event's go link, if it has one.
void LiveEventViewController::OnGoButtonClick() {
    _liveEventPresentation->GoButton();
}

// Unlike the mod store's button, this one may lead to another event on this same kind of screen,
// which needs the new event's id as well as the controller.
void LiveEventViewController::OnGoToSisterEventButtonClick() {
    const LiveEvent* event = FindListedEvent(_eventId);
    const ViewDeepLink* sister = event && event->eventsHub ? event->eventsHub->GetSisterEventButtonDeepLink() : nullptr;
    // The button shows only with a link; an event gone from the list meanwhile has none.
    if (!sister) return;
    // Copied, because the pointer leads into the event in the service's list; the steps below then
    // do not depend on the event staying there.
    const ViewDeepLink link = *sister;
    // A link from the server may name a screen the game does not have.
    const auto controller = GetDeepLinkScreenViewController(link);
    if (!controller) return;
    // The event screen takes its event from the shared `eventId` and not from the arguments alone,
    // so the id is set before presenting; `OnPresent` reads it straight away.
    if (std::dynamic_pointer_cast<LiveEventScreenViewController>(controller)) {
        LiveEventScreenViewController::Setup(link.GetArg("eventId"));
    }
    _viewPresenter->PresentScreenViewController(controller);
}

void LiveEventViewController::OnGoToModStoreButtonClick() {
    const LiveEvent* event = FindListedEvent(_eventId);
    const ViewDeepLink* modStore = event && event->eventsHub ? event->eventsHub->GetModStoreButtonDeepLink() : nullptr;
    if (modStore) GoToDeepLink(*modStore);
}

std::shared_ptr<ui::ScreenViewController> LiveEventViewController::GetDeepLinkScreenViewController(
    const ViewDeepLink& deepLink) const {
    // The presentation knows the screens the game has and hands the link's arguments on.
    return _liveEventPresentation->GetDeepLinkScreenViewController(deepLink);
}

// Does nothing for a link to a screen the game does not have, for which the lookup gives null.
void LiveEventViewController::GoToDeepLink(const ViewDeepLink& deepLink) const {
    if (const auto controller = GetDeepLinkScreenViewController(deepLink)) {
        _viewPresenter->PresentScreenViewController(controller);
    }
}

// Can be called repeatedly: the view is the sign that something is shown, and it is cleared here.
// The screen dismisses the controller and then destroys it, which brings a second call.
void LiveEventViewController::Dismiss() {
    if (!_liveEventView) return;
    // The listeners go first, since the view lives on until the frame's end and a click in that
    // time must not reach a controller that may be gone.
    _liveEventView->GetTabsView().OnTabClick.UnsubscribeAll(this);
    _liveEventView->GoButtonClick.UnsubscribeAll(this);
    _liveEventView->GoToSisterEventButtonClick.UnsubscribeAll(this);
    _liveEventView->GoToModStoreButtonClick.UnsubscribeAll(this);
    // The view is destroyed at the frame's end, so its content views are still there for their controllers below.
    _liveEventView->Dismiss();
    _liveEventView = nullptr;
    // A view shown has had its content's controllers made right after it.
    _milestonesViewController->Dismiss();
    _milestonesViewController.reset();
    _leaderboardViewController->Dismiss();
    _leaderboardViewController.reset();
}

// Picks the view for the event's layout. The main screen needs both the generic layout and its
// template in the hub's content; in every other case the default view is used, so the result is
// never null.
std::unique_ptr<ILiveEventViewController> LiveEventFactoryViewController::SelectViewController(
    const ui::ScreenViewControllerInput& input, const core::TagLogger& logger, const LiveEvent& liveEvent,
    EventHandler& liveEventHandler, bool useSpecificBundles) {
    // A bundle without the main screen's template shows the event on the default view.
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    if (liveEvent.GetLayout() == LiveEventLayout::Generic && resources &&
        resources->GetLiveEventMainScreenViewTemplate()) {
        return std::make_unique<MainScreenLiveEventViewController>(
            input.WindowRepository()->GetRootViewSpawner(), input.PopupRepository()->GetViewSpawner(), logger,
            liveEvent, liveEventHandler, useSpecificBundles, input.ViewPresenter, *input.WindowRepository(),
            *input.PopupRepository(), input.SceneObjectsReferences);
    }
    return std::make_unique<LiveEventViewController>(
        input.WindowRepository()->GetRootViewSpawner(), input.PopupRepository()->GetViewSpawner(), logger, liveEvent,
        liveEventHandler, useSpecificBundles, input.ViewPresenter, *input.WindowRepository(), *input.PopupRepository());
}

// The top bar starts in the default mode, since the event is not yet known here;
// `OnAsyncDependenciesLoaderSuccess` gives it the event's mode and energy.
LiveEventScreenViewController::LiveEventScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::LiveEvent, input),
      _logger({"live-event-screen", "live-events"}),
      _topBarViewController(
          home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input)) {
    AddWindowViewController(_topBarViewController);
}

LiveEventScreenViewController::~LiveEventScreenViewController() {
    DisposeBundleController();
}

// First stage of the loading: checks the chosen id, then waits for the event's data under the
// loading view. With no id chosen it goes back even before the base's part has run.
void LiveEventScreenViewController::OnPresent() {
    if (eventId->empty()) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    MenuScreenViewController::OnPresent();
    _asyncLoadingView = Input().WindowRepository()->GetOrCreateView<AsyncLoadingView>();
    const LiveEvent* event = FindListedEvent(*eventId);
    if (!event) {
        // An event that has left the list since it was chosen has no handler or fetchers to wait for: the screen
        // leaves, as it does when the event is gone once the data arrives.
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    const CompositeDataFetcherAndBundleDownloaderFactory factory(*event, Service());
    _compositeDataFetcher = factory.CreateAndGetCompositeDataFetcher();
    _asyncDependenciesLoaderViewController = std::make_unique<AsyncDependenciesLoaderViewController>(
        _logger, *_compositeDataFetcher, factory.CreateAndGetCompositeBundleDownloader(), _asyncLoadingView);
    // Data that is already there is not fetched again; the loader is presented either way and
    // reports success once what it waits for is ready.
    if (!_compositeDataFetcher->IsDataFetched()) _compositeDataFetcher->Fetch();
    // Subscribed before `Present`, so that a success raised from within it is not missed.
    _asyncDependenciesLoaderViewController->FetchSucceeded.Subscribe(
        this, &LiveEventScreenViewController::OnAsyncDependenciesLoaderSuccess);
    _asyncDependenciesLoaderViewController->Present();
}

void LiveEventScreenViewController::OnAsyncDependenciesLoaderSuccess() {
    // Its own event: it does nothing after raising it, so it may go now.
    _asyncDependenciesLoaderViewController.reset();
    // Looked up afresh, because the fetch that has just ended may have replaced the list and with
    // it the event found in `OnPresent`.
    const LiveEvent* event = FindListedEvent(*eventId);
    if (!LiveEventsConfig::Get().IsFeatureUnlocked() || !event) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    // The top bar shows the energy that the event's play spends.
    _topBarViewController->SetGameMode(event->GameMode());
    _topBarViewController->SetEnergyType(event->energyType);
    CheckAndDownloadEventBundlesIfNecessary(*event);
}

// Drops repeated names and keeps the order in which each first appears: "a", "b", "a" gives "a",
// "b". Without this the same bundle would be put into the download set twice.
std::vector<std::string> LiveEventScreenViewController::GetEventSpecificBundlesName(const LiveEvent& event) {
    std::vector<std::string> names;
    for (const std::string& name : event.GetEventHubBundlesNames()) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// Second stage: downloads the event's own bundles, if there are any to download, and then presents
// the event. Unknown names are skipped one by one, so with three names of which the manifest knows
// two, those two are downloaded and the event still counts as having its bundles.
void LiveEventScreenViewController::CheckAndDownloadEventBundlesIfNecessary(const LiveEvent& event) {
    const std::vector<std::string> names = GetEventSpecificBundlesName(event);
    bundles::BundleSet set;
    for (const std::string& name : names) {
        // Names the server gives are only looked up in the manifest.
        if (bundles::IBundle* bundle = App::Bundles().GetBundle(name)) set.push_back(bundle);
    }
    if (names.empty()) {
        PresentEvent(false);
        return;
    }
    if (set.empty()) {
        // The server named only bundles the manifest does not know: nothing to wait for, so the template's pictures.
        PresentEvent(false);
        return;
    }
    _asyncLoadingView = Input().WindowRepository()->GetOrCreateView<AsyncLoadingView>();
    _asyncBundleDownloaderViewController = std::make_unique<AsyncBundleDownloaderViewController>(
        _logger, _asyncLoadingView->GetBundleDownloadView(),
        std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set), "");
    // Both outcomes are subscribed before `Present`, so that bundles reported as ready at once are
    // heard too.
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(
        this, &LiveEventScreenViewController::PresentEventWithBundles);
    _asyncBundleDownloaderViewController->BundleFailed.Subscribe(
        this, &LiveEventScreenViewController::PresentEventWithoutBundles);
    _asyncLoadingView->Show(false);
    _asyncBundleDownloaderViewController->Present();
}

void LiveEventScreenViewController::PresentEventWithBundles() {
    DisposeBundleController();
    PresentEvent(true);
}

// A failed download does not keep the player from the event: it is shown with the template's
// pictures instead of its own.
void LiveEventScreenViewController::PresentEventWithoutBundles() {
    DisposeBundleController();
    PresentEvent(false);
}

void LiveEventScreenViewController::DisposeBundleController() {
    // Also called with no download under way: as the screen goes, or for an event that needed none.
    if (!_asyncBundleDownloaderViewController) return;
    // The loading view is closed here rather than by the downloader's controller, so success,
    // failure and leaving the screen all take it away through this one method.
    if (_asyncLoadingView) _asyncLoadingView->Dismiss();
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController.reset();
}

// Last stage, reached with or without a download. `useSpecificBundles` tells the new controller
// whether it may take pictures from the event's bundles.
void LiveEventScreenViewController::PresentEvent(bool useSpecificBundles) {
    const LiveEvent* event = FindListedEvent(*eventId);
    // The list may have been fetched again while the pictures downloaded, without the event.
    if (!event) return;
    // Each presentation builds a fresh event view; one still standing from an earlier presentation goes first. There
    // is none before the first presentation, nor once dismissed.
    if (_liveEventViewController) _liveEventViewController->Dismiss();
    _liveEventViewController = LiveEventFactoryViewController::SelectViewController(
        Input(), _logger, *event, Service().GetEventHandler(*eventId), useSpecificBundles);
    _liveEventViewController->Show();
}

// Undoes whichever stage the screen had reached, so each part is checked before it is used: the
// loader is gone once the data has arrived, and the event's controller exists only after
// `PresentEvent`.
void LiveEventScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_asyncDependenciesLoaderViewController) {
        // Unsubscribed before it is disposed of, so that a late success cannot start the next
        // stage on a screen that is leaving.
        _asyncDependenciesLoaderViewController->FetchSucceeded.UnsubscribeAll(this);
        _asyncDependenciesLoaderViewController->Dispose();
        _asyncDependenciesLoaderViewController.reset();
    }
    // Released after the loader, which was given a reference to this fetcher and must not outlast
    // it.
    _compositeDataFetcher.reset();
    DisposeBundleController();
    if (_liveEventViewController) _liveEventViewController->Dismiss();
    _liveEventViewController.reset();
}

}  // namespace karvex::liveevents
