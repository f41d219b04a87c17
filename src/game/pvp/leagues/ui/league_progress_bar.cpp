/*
 * Draws the league road as a scrolling strip and lets the player collect rewards from it. The
 * presenter turns the player's progress into view infos; the view's Draw merges league steps and
 * features by trophy threshold and makes a bar and an element for each, while noting which of them
 * marks the current trophies. The trophy marker follows that place every frame, and the centring
 * animations scroll to it. A tap on an element travels back as a reward id, which the presenter
 * looks up in the progress it last drew. Layout settles a frame after a draw, so work that reads
 * positions waits or forces an update first.
 */
#include "game/pvp/leagues/ui/league_progress_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_rewards.h"

namespace karvex::pvp {

KARVEX_COMPONENT(Bar);
KARVEX_COMPONENT(LeagueProgressStartMarkerView);
KARVEX_COMPONENT(RewardToCollectView);
KARVEX_COMPONENT(LeaguePromotionView);
KARVEX_COMPONENT(TrophyOffscreenIndicatorButtonView);
KARVEX_COMPONENT(FeatureRewardView);
KARVEX_COMPONENT(TrophyCountIndicatorView);
KARVEX_COMPONENT(LeagueProgressBarView);

namespace {

// Used by the view's Draw and the presenter's Present, so that both ways of failing to draw log
// under one tag.
constexpr std::string_view DrawBreadcrumb = "LeagueProgressBarView.Draw";

// The component must carry a RectTransform: the result of the lookup is dereferenced unchecked.
RectTransform& RectOf(const Component& component) {
    return *component.GetComponent<RectTransform>();
}

/// Looks a view's rectangle up once and keeps it.
RectTransform& CachedRect(const Component& component, Ref<RectTransform>& kept) {
    if (!kept) kept = component.GetComponent<RectTransform>();
    return *kept;
}

/// The x of a rectangle's centre in its parent's space.
float CentreX(const RectTransform& transform) {
    const Rect rect = transform.RectInParent();
    return rect.x + rect.width / 2;
}

/// Moves a floating rectangle so that its centre is at x in its parent's space.
void PlaceCentreAt(RectTransform& rect, float x, std::optional<float> y = std::nullopt) {
    // Shifts the anchored position by the distance between the wanted and the present centre, so
    // the anchors and the pivot need not be known. A rectangle at x 100 with width 40 has its
    // centre at 120; asked for 200, its anchored x grows by 80. Without a y the present height is
    // kept.
    const Rect placed = rect.RectInParent();
    rect.SetAnchoredPosition(
        {rect.AnchoredPosition().x + x - (placed.x + placed.width / 2), y.value_or(rect.AnchoredPosition().y)});
}

/// A picture that the sprite tables lack leaves its image without one.
void SetImage(const Ref<Image>& image, const std::optional<Sprite>& sprite) {
    image->SetSprite(sprite.value_or(Sprite()));
}

/// Each copy is made active, whatever the state its template was saved in.
template <class View>
Ref<View> Make(const Ref<View>& original, Transform& parent) {
    const Ref<View> made = Instantiate(original, parent);
    made->GetSceneObject().SetActive(true);
    return made;
}

/// "+10%", "+12.5%": a float in its general form. The sign goes through the language's percent text, as every
/// percentage on screen does, so that French puts its no-break space before it.
std::string Percent(float value) {
    return "+" + ui::ToPercent(value);
}

}  // namespace

void Bar::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("outlineTop", _outlineTop);
    fields.Required("outlineBottom", _outlineBottom);
    fields.Required("progressWithSprite", _progressWithSprite);
    fields.Required("progressFillRectTransform", _progressFillRectTransform);
    fields.Required("stripedProgressFillRectTransform", _stripedProgressFillRectTransform);
}

// Draw can pass a striped ratio below 0 or above 1, when the highest count lies before or beyond
// this segment, and the clamp here brings it into range. Progress is kept because GetPosition
// reads it later. With width 200 and a fill of 0.25 the fill is 50 wide; its height is read back
// from the fill itself, so only the width changes.
void Bar::Set(float width, float fillRatio, float stripedRatio, bool showWithSprite) {
    GetRectTransform().SetWidth(width);
    // The fill is not clamped: only the first segment's is forced full.
    Progress = {width * fillRatio, _progressFillRectTransform->Height()};
    _progressFillRectTransform->SetSize(Progress);
    _stripedProgressFillRectTransform->SetWidth(width * std::clamp(stripedRatio, 0.0F, 1.0F));
    _progressWithSprite->SetActive(showWithSprite);
    _outlineBottom->SetActive(showWithSprite);
    _outlineTop->SetActive(showWithSprite);
}

// The place on a bar is the end of its fill, not the bar's centre as for the other elements: a bar
// whose left edge is at 300 with a fill of 50 gives 350. That is where the trophy marker stands.
float Bar::GetPosition() const {
    return GetRectTransform().RectInParent().x + Progress.x;
}

RectTransform& Bar::GetRectTransform() const {
    return CachedRect(*this, _rectTransform);
}

// One past the bar's own index, where the other places return their own: a bar that is child 4
// answers 5.
int Bar::GetChildIndex() const {
    return GetTransform().SiblingIndex() + 1;
}

float LeagueProgressStartMarkerView::GetPosition() const {
    return CentreX(GetRectTransform());
}

RectTransform& LeagueProgressStartMarkerView::GetRectTransform() const {
    return CachedRect(*this, _rectTransform);
}

int LeagueProgressStartMarkerView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

void RewardToCollectView::RewardNotAvailableLayout::Describe(Fields& fields) {
    fields.Required("LayoutContainer", LayoutContainer);
    fields.Required("currencyImage", currencyImage);
    fields.Required("currencyIcon", currencyIcon);
    fields.Required("currencyLabel", currencyLabel);
}

// The pictures and the text are set even when the layout is hidden.
void RewardToCollectView::RewardNotAvailableLayout::SetData(bool shown, const std::optional<Sprite>& image,
                                                            const std::optional<Sprite>& icon,
                                                            const std::string& reward) const {
    LayoutContainer->SetActive(shown);
    SetImage(currencyImage, image);
    SetImage(currencyIcon, icon);
    currencyLabel->SetText(reward);
}

void RewardToCollectView::RewardToCollectLayout::Describe(Fields& fields) {
    RewardNotAvailableLayout::Describe(fields);
    fields.Required("collectLabel", collectLabel);
}

void RewardToCollectView::RewardToCollectLayout::SetData(bool shown, const std::optional<Sprite>& image,
                                                         const std::optional<Sprite>& icon, const std::string& reward,
                                                         const std::string& collectText) const {
    RewardNotAvailableLayout::SetData(shown, image, icon, reward);
    collectLabel->SetText(collectText);
}

void RewardToCollectView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardToCollectLayout", _rewardToCollectLayout);
    fields.Required("rewardCollectedView", _rewardCollectedView);
    fields.Required("rewardNotAvailableView", _rewardNotAvailableView);
}

// All three layouts get the same reward and differ only in the shown flag. Each flag compares the
// one state with another value, so no two layouts are ever shown together, and a later change of
// state needs just another call.
void RewardToCollectView::Set(ClaimedState claimedState, const std::optional<Sprite>& rewardImage,
                              const std::optional<Sprite>& rewardIcon, const std::string& reward,
                              const std::string& collectText) {
    _rewardToCollectLayout.SetData(claimedState == ClaimedState::NOT_COLLECTED, rewardImage, rewardIcon, reward,
                                   collectText);
    _rewardCollectedView.SetData(claimedState == ClaimedState::COLLECTED, rewardImage, rewardIcon, reward);
    _rewardNotAvailableView.SetData(claimedState == ClaimedState::NOT_AVAILABLE, rewardImage, rewardIcon, reward);
}

void LeaguePromotionView::PromotionSeriesLayout::Describe(Fields& fields) {
    fields.Required("container", container);
    fields("circleFragments", circleFragments);
    fields("size", size);
}

void LeaguePromotionView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("allOrNothing", _allOrNothing);
    fields.Required("bestOf3", _bestOf3);
    fields.Required("bestOf5", _bestOf5);
    fields.Required("leagueSprite", _leagueSprite);
    fields.Required("divisionLabel", _divisionLabel);
    fields.Required("pointsToUnlockLabel", _pointsToUnlockLabel);
    fields("rewardCollected", _rewardCollected);
    fields("rewardAvailableToCollect", _rewardAvailableToCollect);
    fields("promotionSeriesMatchWon", _promotionSeriesMatchWon);
    fields("promotionSeriesMatchLost", _promotionSeriesMatchLost);
    fields("promotionSeriesMatchNotPlayed", _promotionSeriesMatchNotPlayed);
    fields("onboardingHighlightMatchColor", _onboardingHighlightMatchColor);
    fields("tooltipArrowReference", _tooltipArrowReference);
    fields("tooltipReference", _tooltipReference);
}

// Switches the three containers so that just the one for this series type is on, and returns that
// layout so the caller can colour its circles. Callers use the returned layout rather than a
// member, which keeps the coloured circles and the visible container in step.
const LeaguePromotionView::PromotionSeriesLayout& LeaguePromotionView::ShowLayout(
    PromotionSeries::SeriesType seriesType) {
    using Type = PromotionSeries::SeriesType;
    _allOrNothing.container->SetActive(seriesType == Type::PromotionSeriesNone);
    _bestOf3.container->SetActive(seriesType == Type::BestOf3);
    _bestOf5.container->SetActive(seriesType == Type::BestOf5);
    switch (seriesType) {
        case Type::BestOf3: return _bestOf3;
        case Type::BestOf5: return _bestOf5;
        default: return _allOrNothing;
    }
}

void LeaguePromotionView::SetSize() {
    // A new league's first division stands out; whatever its series, the other steps share one size.
    GetRectTransform().SetSize(_isFirstDivisionInHigherLeague ? _bestOf5.size : _allOrNothing.size);
}

void LeaguePromotionView::SetPoints(int points) {
    // Grouped by the language's rule like every amount on screen, where plain digits would print 2500.
    _pointsToUnlockLabel->SetText(localization::Number(points));
}

// For a series not yet won. Circles are coloured by match order: in a best-of-3 with results won
// and lost, the first circle takes the won colour, the second the lost one and the third the
// colour of a match not played. An empty result list leaves them all as not played, and results
// beyond the number of circles are ignored.
void LeaguePromotionView::SetPromotionSeries(int points, const std::optional<Sprite>& leagueImage,
                                             const std::string& division, PromotionSeries::SeriesType seriesType,
                                             const std::vector<bool>& matchResults) {
    const PromotionSeriesLayout& layout = ShowLayout(seriesType);
    for (std::size_t index = 0; index < layout.circleFragments.size(); ++index) {
        const Ref<Image>& circle = layout.circleFragments[index];
        // The layout's list may hold empty entries; they are skipped but still use up their index,
        // so the later circles keep their matches.
        if (!circle) continue;
        circle->SetColor(index >= matchResults.size() ? _promotionSeriesMatchNotPlayed
                         : matchResults[index]        ? _promotionSeriesMatchWon
                                                      : _promotionSeriesMatchLost);
    }
    SetSize();
    SetImage(_leagueSprite, leagueImage);
    _divisionLabel->SetText(division);
    SetPoints(points);
}

// For a series already won. The single match results no longer matter here: every circle takes one
// colour, which tells whether the reward is collected or still waiting.
void LeaguePromotionView::SetPromotionSeriesFinished(int points, const std::optional<Sprite>& leagueImage,
                                                     const std::string& division,
                                                     PromotionSeries::SeriesType seriesType, bool hasCollected) {
    SetImage(_leagueSprite, leagueImage);
    _divisionLabel->SetText(division);
    SetSize();
    SetPoints(points);
    const PromotionSeriesLayout& layout = ShowLayout(seriesType);
    for (const Ref<Image>& circle : layout.circleFragments) {
        if (circle) circle->SetColor(hasCollected ? _rewardCollected : _rewardAvailableToCollect);
    }
}

void LeaguePromotionView::CreateRewardView(const Ref<RewardToCollectView>& rewardToCollectViewTemplate,
                                           const LeagueRewardViewInfo& info) {
    _rewardToCollectView = Instantiate(rewardToCollectViewTemplate, GetTransform());
    SceneObject& badge = _rewardToCollectView->GetSceneObject();
    // Named for the paths that reach it from the element ("league-0/Reward/Collect"), rather than after its template.
    badge.SetName("Reward");
    badge.SetActive(true);
    // SetSize reads this flag, so CreateRewardView has to run before the first SetPromotionSeries
    // or SetPromotionSeriesFinished. It is set here alone; later updates of the reward leave it,
    // and with it the size, as drawn.
    _isFirstDivisionInHigherLeague = info.IsFirstDivisionInHigherLeague;
    UpdateRewardToCollectViewInfo(info);
}

void LeaguePromotionView::UpdateRewardToCollectViewInfo(const LeagueRewardViewInfo& info) {
    // Filled once its badge is made.
    if (!_rewardToCollectView) return;
    using State = RewardToCollectView::ClaimedState;
    // Collected is tested before won, because a collected reward normally has its series won too
    // and would otherwise be offered again. A series neither won nor collected shows the reward as
    // not available.
    const State state = info.CollectedReward ? State::COLLECTED
                        : info.SeriesWon     ? State::NOT_COLLECTED
                                             : State::NOT_AVAILABLE;
    _rewardToCollectView->Set(state, info.CurrencySprite, info.CurrencyIconSprite,
                              core::FormattedString(info.CurrencyAmount), info.CollectText);
}

// To be called after CreateRewardView, else there is no badge to listen to. The step and its badge
// get the same action; the first subscription copies it, as the second still needs it and may move
// it.
void LeaguePromotionView::SetClickListener(std::function<void()> action) {
    // As for a feature's element: no button on the template, no taps.
    if (const Ref<Button> button = GetComponent<Button>()) button->Clicked.Subscribe(this, action);
    // The badge answers on its own too, as the onboarding lifts it alone above the dark.
    if (_rewardToCollectView) {
        if (const Ref<Button> badge = _rewardToCollectView->GetComponent<Button>())
            badge->Clicked.Subscribe(this, std::move(action));
    }
}

float LeaguePromotionView::GetPosition() const {
    return CentreX(GetRectTransform());
}

RectTransform& LeaguePromotionView::GetRectTransform() const {
    return CachedRect(*this, _rectTransform);
}

int LeaguePromotionView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

// The routine is started on this view, so it stops with the view, and the callback then does not
// run.
void LeaguePromotionView::AnimateOnboarding(std::function<void()> callback) {
    StartRoutine(AnimateOnboardingRoutine(std::move(callback)));
}

// The callback is taken by value so that it lives in the routine across the waits. After a first
// pause of 0.3 seconds each circle is lit for 0.3 seconds in turn; with three circles the callback
// runs after about 1.2 seconds. Skipped circles take no time.
Routine LeaguePromotionView::AnimateOnboardingRoutine(std::function<void()> callback) {
    constexpr float Step = 0.3F;
    co_await Seconds(Step);
    // Always the best-of-3 circles, whatever layout shows; a layout of fewer circles lights those it has.
    for (std::size_t index = 0; index < 3; ++index) {
        if (index >= _bestOf3.circleFragments.size() || !_bestOf3.circleFragments[index]) continue;
        const Ref<Image> circle = _bestOf3.circleFragments[index];
        // The colour is remembered before the highlight, since it depends on the match's result
        // and cannot be restored from a constant.
        const Color tint = circle->GetColor();
        circle->SetColor(_onboardingHighlightMatchColor);
        co_await Seconds(Step);
        // The circle is a part of this view, whose routines stop when it is destroyed.
        circle->SetColor(tint);
    }
    if (callback) callback();
}

void TrophyOffscreenIndicatorButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("canvasGroup", _canvasGroup);
}

void TrophyOffscreenIndicatorButtonView::OnCreate() {
    ComponentView::OnCreate();
    // The button's click is passed on as the view's own signal, so that the strip subscribes to
    // the view and need not reach its button.
    _button->Clicked.Subscribe(this, [this] {
        if (Click.HasSubscribers()) Click();
    });
}

void FeatureRewardView::ToBeCollectedLayoutView::Describe(Fields& fields) {
    fields.Required("layoutContainer", layoutContainer);
    fields.Required("newModeLabel", newModeLabel);
    fields.Required("featureNameLabel", featureNameLabel);
    fields.Required("unlockLabel", unlockLabel);
}

void FeatureRewardView::ToBeCollectedLayoutView::Enable(bool enable) const {
    layoutContainer->SetActive(enable);
}

void FeatureRewardView::ToBeCollectedLayoutView::SetData(const std::string& newMode, const std::string& featureName,
                                                         const std::string& unlock) const {
    newModeLabel->SetText(newMode);
    featureNameLabel->SetText(featureName);
    unlockLabel->SetText(unlock);
}

void FeatureRewardView::UnavailableToCollectLayoutView::Describe(Fields& fields) {
    fields.Required("layoutContainer", layoutContainer);
    fields.Required("newModeLabel", newModeLabel);
    fields.Required("featureNameLabel", featureNameLabel);
}

void FeatureRewardView::UnavailableToCollectLayoutView::Enable(bool enable) const {
    layoutContainer->SetActive(enable);
}

void FeatureRewardView::UnavailableToCollectLayoutView::SetData(const std::string& newMode,
                                                                const std::string& featureName) const {
    newModeLabel->SetText(newMode);
    featureNameLabel->SetText(featureName);
}

void FeatureRewardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("featureIcon", _featureIcon);
    fields.Required("innerCircle", _innerCircle);
    fields.Required("pointsLabel", _pointsLabel);
    fields.Required("toBeCollectedLayoutView", _toBeCollectedLayoutView);
    fields.Required("unavailableToCollectLayoutView", _unavailableToCollectLayoutView);
    fields("notAvailableColor", _notAvailableColor);
    fields("availableNotCollectedColor", _availableNotCollectedColor);
    fields("collectedColor", _collectedColor);
}

// Only a feature waiting to be collected uses the first layout, with its unlock text. A collected
// one and one not yet available share the other layout and are told apart by the colour of the
// inner circle and by the new-mode text, which the presenter leaves empty for a collected feature.
void FeatureRewardView::Set(const ViewInfo& info) {
    SetImage(_featureIcon, info.FeatureSprite);
    _pointsLabel->SetText(info.Points);
    // The same flag picks the colour, the layout that is shown and the layout that is filled, so
    // these three cannot disagree. The hidden layout keeps its old texts and is filled when the
    // state changes to it.
    const bool toCollect = info.state == State::AvailableNotCollected;
    _innerCircle->SetColor(info.state == State::NotAvailable ? _notAvailableColor
                           : toCollect                       ? _availableNotCollectedColor
                                                             : _collectedColor);
    _toBeCollectedLayoutView.Enable(toCollect);
    _unavailableToCollectLayoutView.Enable(!toCollect);
    if (toCollect) {
        _toBeCollectedLayoutView.SetData(info.LocalizedNewModeLabel, info.LocalizedFeatureName,
                                         info.LocalizedUnlockLabel);
    } else {
        _unavailableToCollectLayoutView.SetData(info.LocalizedNewModeLabel, info.LocalizedFeatureName);
    }
}

void FeatureRewardView::SetClickListener(std::function<void()> action) {
    // A template whose element carries no button takes no taps rather than failing the whole strip's draw.
    if (const Ref<Button> button = GetComponent<Button>()) button->Clicked.Subscribe(this, std::move(action));
}

float FeatureRewardView::GetPosition() const {
    return CentreX(GetRectTransform());
}

int FeatureRewardView::GetChildIndex() const {
    return GetTransform().SiblingIndex();
}

RectTransform& FeatureRewardView::GetRectTransform() const {
    return CachedRect(*this, _rectTransform);
}

void TrophyCountIndicatorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("trophyCount", _trophyCount);
    fields.Required("battleTokensMultiplierOld", _battleTokensMultiplierOld);
    fields.Required("battleTokensMultiplier", _battleTokensMultiplier);
    fields.Required("scoreMultiplier", _scoreMultiplier);
    fields.Required("backgroundRectTransform", _backgroundRectTransform);
    fields.Required("trophyButton", _trophyButton);
}

void TrophyCountIndicatorView::OnCreate() {
    _trophyButton->Clicked.Subscribe(this, &TrophyCountIndicatorView::OnClick);
}

// The PvP coin bonus is written to two labels of which one is shown. With the score multiplier on,
// the newer label appears beside the score bonus; with it off, the old label stands alone. The
// texts are set in both cases.
void TrophyCountIndicatorView::Set(int trophies, const std::string& battleTokensMultiplierString,
                                   const std::string& scoreMultiplierString, bool isScoreMultiplierEnabled,
                                   PositionProviderRef positionProvider) {
    // Grouped by the language's rule like every amount on screen, where plain digits would print 2500.
    _trophyCount->SetText(localization::Number(trophies));
    _battleTokensMultiplierOld->SetText(battleTokensMultiplierString);
    _battleTokensMultiplier->SetText(battleTokensMultiplierString);
    _scoreMultiplier->SetText(scoreMultiplierString);
    _battleTokensMultiplierOld->GetSceneObject().SetActive(!isScoreMultiplierEnabled);
    _battleTokensMultiplier->GetSceneObject().SetActive(isScoreMultiplierEnabled);
    _scoreMultiplier->GetSceneObject().SetActive(isScoreMultiplierEnabled);
    _positionProvider = positionProvider;
    // Drawn over the strip, the last of the content's children: at its place's own index the step that it sits on
    // would be drawn over it. It floats, so that its index moves nothing else.
    GetTransform().SetAsLastSibling();
    // Places the marker at once instead of waiting for the next frame's update.
    OnUpdate();
}

// The provider's position is in the content's space, and so is the marker's, since both are
// children of the content; a marker under another parent would be misplaced. When the provider is
// gone the marker stays where it was.
void TrophyCountIndicatorView::OnUpdate() {
    // Follows its place as the content arranges itself.
    if (const IProgressIndicatorPositionProvider* provider = _positionProvider.Get())
        PlaceCentreAt(GetRectTransform(), provider->GetPosition());
}

RectTransform& TrophyCountIndicatorView::GetRectTransform() const {
    return CachedRect(*this, _rectTransform);
}

void LeagueProgressBarView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("contentRectTransform", _contentRectTransform);
    fields.Required("barTemplate", _barTemplate);
    fields.Required("leagueSeparatorBackgroundTemplate", _leagueSeparatorBackgroundTemplate);
    fields.Required("startMarkerTemplate", _startMarkerTemplate);
    fields.Required("promotionSeriesTemplate", _promotionSeriesTemplate);
    fields.Required("trophyCountIndicatorTemplate", _trophyCountIndicatorTemplate);
    fields.Required("rewardToCollectTemplate", _rewardToCollectTemplate);
    fields.Required("featureRewardView", _featureRewardView);
    fields.Required("scrollRect", _scrollRect);
    fields.Required("leftTrophyOffscreenIndicator", _leftTrophyOffscreenIndicator);
    fields.Required("rightTrophyOffscreenIndicator", _rightTrophyOffscreenIndicator);
    fields("firstBarWidth", _firstBarWidth);
    fields("barWidth", _barWidth);
}

// Asks the content for children instead of keeping a flag. A finished draw leaves at least the
// start marker and the trophy marker there, even for a progress without any rewards.
bool LeagueProgressBarView::IsBuilt() const {
    return _contentRectTransform && !_contentRectTransform->GetTransform().Children().empty();
}

// Clears what lives in the content. The lookups by id, the feature places and the separators are
// not reset here but at the start of Draw, so a strip is replaced by this call followed by Draw.
void LeagueProgressBarView::CleanLeagueProgressBar() {
    for (const Ref<Transform>& child : _contentRectTransform->GetTransform().Children()) {
        // Destroyed at the frame's end; hidden now, so that the strip drawn next in this frame is laid out alone.
        child->GetSceneObject().SetActive(false);
        Destroy(child->GetSceneObject());
    }
    _trophyCountIndicator = {};
    _positionProvider = {};
}

// Builds the strip from left to right: the start marker, then a bar and its element for each
// threshold in ascending order, and last the trophy marker. The layout follows the order of the
// children, so the order of the Instantiate calls is the order on screen. The info is taken by
// value because the lists in it are sorted, extended and marked along the way. It adds to the
// content without clearing it; the presenter calls CleanLeagueProgressBar first when a strip is
// there.
void LeagueProgressBarView::Draw(ViewInfo viewInfo) {
    // A view that is gone is told by the presenter, which holds it through a reference, and a component goes with its
    // object, so neither reaches this call: only the scroll view can be missing here.
    if (!_scrollRect) {
        core::Debuglytics::LogMessage(DrawBreadcrumb, "scrollRect is null");
        return;
    }
    // Measured once per draw and used by every centring until the next one.
    _viewportHalfWidth = RectOf(*_scrollRect).Width() / 2;
    // All of these refer to the strip drawn before. Without the reset an update by id or a
    // centring could reach a step that is about to be destroyed, and a feature missing from the
    // new data would keep its old place.
    _leaguePromotionViews.clear();
    _featureRewardViews.clear();
    _leagueSeparatorBackgroundViews.clear();
    _squadFeatureRewardPositionProvider = {};
    _weeklyFeatureRewardPositionProvider = {};
    _arenaChallengeFeatureRewardPositionProvider = {};
    _firstLeaguePromotionView = {};
    _firstBo3View = {};

    auto& leagues = viewInfo.LeagueRewardViewInfos;
    auto& features = viewInfo.UnlockedFeatureViewInfos;
    const auto byPoints = [](const auto& a, const auto& b) { return a.PointsToUnlock < b.PointsToUnlock; };
    // Stable, so that records with the same threshold keep the order in which the presenter gave
    // them.
    std::stable_sort(leagues.begin(), leagues.end(), byPoints);
    std::stable_sort(features.begin(), features.end(), byPoints);
    // Counted before the guards go in, so the loop ends with the last real record and no guard is
    // ever drawn.
    const std::size_t total = leagues.size() + features.size();
    // Guards, so that the merge can always look at the next record of both lists.
    leagues.push_back({.PointsToUnlock = INT_MAX});
    features.push_back({.PointsToUnlock = INT_MAX});

    InstantiateStartMarker();
    const int t = viewInfo.CurrentTrophyCount;
    const int h = viewInfo.AllTimeHighestTrophyCount;
    std::size_t nextLeague = 0;
    std::size_t nextFeature = 0;
    int prev = 0;
    // Points into the list of leagues. That is sound only because the list stops growing before
    // the loop; a push_back in between could move its elements.
    const LeagueRewardViewInfo* previousLeague = nullptr;
    for (std::size_t k = 0; k < total; ++k) {
        // On equal thresholds the feature comes first.
        const bool isLeague = leagues[nextLeague].PointsToUnlock < features[nextFeature].PointsToUnlock;
        // With leagues at 20 and 100 and features at 50 and 100, the order is league 20, feature
        // 50, feature 100, league 100. Once one list is used up its guard compares as the largest
        // value, and the rest of the other list follows.
        const int d = isLeague ? leagues[nextLeague].PointsToUnlock : features[nextFeature].PointsToUnlock;
        float fillRatio = 0;
        float stripedRatio = 0;
        // Two records can share a threshold, and a first one may stand at 0. The span is then 0,
        // so the division is skipped and both ratios stay 0.
        if (d != prev) {
            const auto span = static_cast<float>(d - prev);
            // The part of this segment that the current trophies cover. Between 100 and 200, a
            // count of 150 gives 0.5, a count of 250 is cut to the span and gives 1, and a count
            // of 80 gives 0.
            fillRatio = t < prev ? 0 : static_cast<float>(std::min(t - prev, d - prev)) / span;
            // The striped part reaches to the highest count ever held: 180 between 100 and 200
            // gives 0.8. It may leave the range from 0 to 1, as a highest count of 250 gives 1.5;
            // Bar::Set cuts it.
            stripedRatio = static_cast<float>(h - prev) / span;
        }
        // The first segment is drawn full even with no trophies.
        if (k == 0) fillRatio = 1;
        // The lower end is excluded and the upper included, so a count that equals a threshold
        // belongs to the segment ending there and not also to the next. With thresholds 100 and
        // 200, a count of 100 is held by the first bar alone. A segment of no length holds
        // nothing.
        const bool holdsTrophies = prev < t && t <= d;
        const Ref<Bar> bar =
            InstantiateBar(fillRatio, stripedRatio, k == 0 ? _firstBarWidth : _barWidth, holdsTrophies);
        // Replaces the start marker as the trophies' place. The element made after this bar may
        // still take over, when the count is exactly its threshold.
        if (holdsTrophies) _positionProvider = bar;
        PositionProviderRef element;
        if (isLeague) {
            LeagueRewardViewInfo& info = leagues[nextLeague++];
            const bool isFirstLeague = previousLeague == nullptr;
            // Compared with the league step before it, whatever features lie between them. The
            // first step of all is never marked. This has to be settled before the step is made,
            // because its size depends on it.
            info.IsFirstDivisionInHigherLeague = !isFirstLeague && info.League != previousLeague->League;
            const Ref<LeaguePromotionView> view = InstantiateLeaguePromotionIndicator(info, isFirstLeague);
            if (isFirstLeague) _firstLeaguePromotionView = view;
            previousLeague = &info;
            element = view;
        } else {
            const UnlockableFeatureViewInfo& info = features[nextFeature++];
            const Ref<FeatureRewardView> view = InstantiateFeatureReward(info);
            // Keeps the places that locked features elsewhere scroll to. A kind absent from the
            // data leaves its place empty, and the centring on it then does not move the strip.
            switch (info.featureType) {
                case UnlockableFeature::FeatureType::Squad: _squadFeatureRewardPositionProvider = view; break;
                case UnlockableFeature::FeatureType::WeeklyCompetition:
                    _weeklyFeatureRewardPositionProvider = view;
                    break;
                case UnlockableFeature::FeatureType::ArenaChallenge:
                    _arenaChallengeFeatureRewardPositionProvider = view;
                    break;
            }
            element = view;
        }
        // On an exact threshold the marker stands on the element instead of the end of the bar. A
        // count beyond the last threshold, say 500 on a strip ending at 400, has no bar to hold it
        // and stays on the last element. When two elements share the threshold reached, the later
        // one wins.
        if (t == d || (k + 1 == total && t > d)) _positionProvider = element;
        prev = d;
    }
    if (viewInfo.FirstBo3) {
        // The presenter sends the first best-of-3 as a record of its own, so its step is found by
        // id among those just made. If it is not among them, the reference stays empty.
        const auto found = _leaguePromotionViews.find(viewInfo.FirstBo3->ID.Value);
        if (found != _leaguePromotionViews.end()) _firstBo3View = found->second;
    }
    // The viewport keeps its width: it is the scroll view's own rectangle, which the layout fits inside the bar's
    // frame, and widening it by the first element's width would draw the strip's ends over the frame's edges. So no
    // first element's width is kept for it either.
    InstantiateTrophyCountIndicator(t, viewInfo.BattleTokensMultiplier, viewInfo.ScoreMultiplier,
                                    viewInfo.IsScoreMultiplierEnabled, _positionProvider);
    SetupTrophyOffscreenButtons();
    // A second draw soon after the first would leave two routines waiting, so the earlier one is
    // stopped.
    _separatorAnchoring.Stop();
    _separatorAnchoring = StartRoutine(DelayedSetSeparatorAnchors());
}

// Also the trophies' first place. It remains so for a count of 0, which lies in no segment, unless
// a record stands at threshold 0.
void LeagueProgressBarView::InstantiateStartMarker() {
    const auto start = Make<LeagueProgressStartMarkerView>(_startMarkerTemplate, _contentRectTransform->GetTransform());
    _positionProvider = start;
}

Ref<Bar> LeagueProgressBarView::InstantiateBar(float fillRatio, float stripedRatio, float width, bool showWithSprite) {
    const auto bar = Make<Bar>(_barTemplate, _contentRectTransform->GetTransform());
    bar->Set(width, fillRatio, stripedRatio, showWithSprite);
    return bar;
}

// The order of the calls matters. The badge is created first, since it brings the flag that the
// size is read from; the update then fills step and badge; the listener comes last, when both
// buttons exist. The view is registered under its id so that a later update can find it.
Ref<LeaguePromotionView> LeagueProgressBarView::InstantiateLeaguePromotionIndicator(const LeagueRewardViewInfo& info,
                                                                                    bool isFirstLeague) {
    Transform& content = _contentRectTransform->GetTransform();
    const auto view = Make<LeaguePromotionView>(_promotionSeriesTemplate, content);
    view->GetSceneObject().SetName(info.ID.Value);
    _leaguePromotionViews[info.ID.Value] = view;
    view->CreateRewardView(_rewardToCollectTemplate, info);
    UpdateLeagueRewardViewWithViewInfo(info, *view, isFirstLeague);
    // The id is captured by value: info refers to a list that ends with Draw, long before a tap.
    view->SetClickListener([this, id = info.ID] { RaiseElementClicked(id); });
    if (info.Type == PromotionSeries::SeriesType::BestOf5) {
        const Ref<RectTransform> background = Instantiate(_leagueSeparatorBackgroundTemplate, content);
        // Active from the start, so that showing it rearranges nothing: its group's alpha shows it once it is under
        // its step.
        background->GetSceneObject().SetActive(true);
        if (const Ref<CanvasGroup> group = background->GetComponent<CanvasGroup>()) group->SetAlpha(0);
        // Being the first child, the background is drawn beneath the bars and steps.
        background->GetTransform().SetAsFirstSibling();
        // Remembers which step the background belongs to. The step has no final position yet, so
        // DelayedSetSeparatorAnchors pairs them up a frame later.
        _leagueSeparatorBackgroundViews[background] = view;
    }
    return view;
}

// Shared by the first drawing and by later updates, so both apply the same rule for the first
// step. A won series goes to the finished form, where the match results are not used; any other
// shows them one by one. The badge is refreshed last, and the call does nothing if it has not been
// made.
void LeagueProgressBarView::UpdateLeagueRewardViewWithViewInfo(const LeagueRewardViewInfo& info,
                                                               LeaguePromotionView& view, bool isFirstLeague) {
    // The first step always reads 20 trophies and shows no series, whatever its data.
    const int points = isFirstLeague ? firstLeaguePointsToUnlock : info.PointsToUnlock;
    const PromotionSeries::SeriesType kind =
        isFirstLeague ? PromotionSeries::SeriesType::PromotionSeriesNone : info.Type;
    if (info.SeriesWon) {
        view.SetPromotionSeriesFinished(points, info.LeagueImage, info.LeagueTitle, kind, info.CollectedReward);
    } else {
        view.SetPromotionSeries(points, info.LeagueImage, info.LeagueTitle, kind, info.MatchesWon);
    }
    view.UpdateRewardToCollectViewInfo(info);
}

// The braces fill the view's info by position, so they must follow the order of its fields;
// UpdateFeatureUnlockedView passes the same values in the same order.
Ref<FeatureRewardView> LeagueProgressBarView::InstantiateFeatureReward(const UnlockableFeatureViewInfo& info) {
    const auto view = Make<FeatureRewardView>(_featureRewardView, _contentRectTransform->GetTransform());
    view->GetSceneObject().SetName(info.ID.Value);
    _featureRewardViews[info.ID.Value] = view;
    // The threshold grouped by the language's rule, as every amount on screen.
    view->Set({info.state, info.NewModeLabelTitle, info.FeatureNameTitle, info.FeatureUnlockTitle,
               localization::Number(info.PointsToUnlock), info.featureSprite});
    view->SetClickListener([this, id = info.ID] { RaiseElementClicked(id); });
    return view;
}

// League steps and features both report here with nothing but their id. The presenter finds out
// which of the two it was by looking the id up.
void LeagueProgressBarView::RaiseElementClicked(const PvpProgressReward::Id& id) {
    if (OnElementClicked.HasSubscribers()) OnElementClicked(LeagueRewardElementClickData{id});
}

void LeagueProgressBarView::InstantiateTrophyCountIndicator(int currentProgress,
                                                            const std::string& battleTokensMultiplier,
                                                            const std::string& scoreMultiplier,
                                                            bool isScoreMultiplierEnabled,
                                                            PositionProviderRef positionProvider) {
    _trophyCountIndicator =
        Make<TrophyCountIndicatorView>(_trophyCountIndicatorTemplate, _contentRectTransform->GetTransform());
    _trophyCountIndicator->GetSceneObject().SetName("TrophyMarker");
    _trophyCountIndicator->Set(currentProgress, battleTokensMultiplier, scoreMultiplier, isScoreMultiplierEnabled,
                               positionProvider);
    // The marker is made anew with every draw, so this subscription is made each time as well,
    // unlike those on the off-screen buttons.
    _trophyCountIndicator->Clicked.Subscribe(this, [this] {
        if (TrophyIndicatorClicked.HasSubscribers()) TrophyIndicatorClicked();
    });
    // Replaces the tracker of the strip drawn before, whose marker is gone. It compares the
    // marker's background with the scroll view's rectangle, and OnScrollRectValueChanged asks it
    // for the result.
    _trophyCountVisibilityTracker.emplace(Ref<RectTransform>(&RectOf(*_scrollRect)),
                                          Ref<RectTransform>(&_trophyCountIndicator->BackgroundRectTransform()));
}

// Refreshes one step in place, without a new draw, so the strip keeps its scroll position. An id
// that was not drawn, or a view already gone, is ignored. The first step is recognised by its
// reference, so that it keeps its fixed points and shows no series.
void LeagueProgressBarView::UpdateLeagueRewardView(const LeagueRewardViewInfo& info) {
    const auto found = _leaguePromotionViews.find(info.ID.Value);
    if (found == _leaguePromotionViews.end() || !found->second) return;
    UpdateLeagueRewardViewWithViewInfo(info, *found->second, found->second == _firstLeaguePromotionView);
}

// Like UpdateLeagueRewardView, it changes only the element with this id and ignores an unknown
// one. The bars and the trophy marker are left as drawn.
void LeagueProgressBarView::UpdateFeatureUnlockedView(const UnlockableFeatureViewInfo& info) {
    const auto found = _featureRewardViews.find(info.ID.Value);
    if (found == _featureRewardViews.end() || !found->second) return;
    found->second->Set({info.state, info.NewModeLabelTitle, info.FeatureNameTitle, info.FeatureUnlockTitle,
                        localization::Number(info.PointsToUnlock), info.featureSprite});
}

void LeagueProgressBarView::SetupTrophyOffscreenButtons() {
    // Once: every strip shares the scroll view, the buttons and their one target.
    if (_offscreenButtonsSetUp) return;
    _offscreenButtonsSetUp = true;
    _scrollRect->Scrolled.Subscribe(this, &LeagueProgressBarView::OnScrollRectValueChanged);
    _leftTrophyOffscreenIndicator->Click.Subscribe(this, &LeagueProgressBarView::AnimateCentralizeToTrophyCount);
    _rightTrophyOffscreenIndicator->Click.Subscribe(this, &LeagueProgressBarView::AnimateCentralizeToTrophyCount);
}

void LeagueProgressBarView::OnScrollRectValueChanged(Vector2 /*position*/) {
    // The strip can scroll before its first draw has placed the marker.
    if (!_trophyCountVisibilityTracker) return;
    using Visibility = ui::RectVisibilityTracker::Visibility;
    // Acts on what the tracker reports for this scroll. When the marker leaves on the left, the
    // left button appears to lead back to it, and likewise on the right; once it is visible again
    // both are dismissed, whichever was up. With nothing to report the buttons stay as they are.
    switch (_trophyCountVisibilityTracker->TrackVisibilityChanges()) {
        case Visibility::OffRectLeft: ShowTrophyOffscreenIndicator(*_leftTrophyOffscreenIndicator); break;
        case Visibility::OffRectRight: ShowTrophyOffscreenIndicator(*_rightTrophyOffscreenIndicator); break;
        case Visibility::Visible:
            DismissTrophyOffscreenIndicator(*_leftTrophyOffscreenIndicator);
            DismissTrophyOffscreenIndicator(*_rightTrophyOffscreenIndicator);
            break;
        case Visibility::None: break;
    }
}

void LeagueProgressBarView::ShowTrophyOffscreenIndicator(TrophyOffscreenIndicatorButtonView& button) {
    // A fade-out still running would dismiss the button just shown.
    tween::Kill(&button);
    button.Show();
    // The button is also the tween's target, which is how tween::Kill finds this fade when the
    // next show or dismissal replaces it.
    tween::FadeTo(&button, &button.Group(), 1.0F, trophyOffscreenIndicatorFadeDuration).SetEase(Ease::Linear);
}

// Called for both buttons whenever the marker comes into view, so it leaves at once when the
// button is not active. An active one is faded out first and dismissed only when the fade ends;
// dismissing it earlier would cut the fade short.
void LeagueProgressBarView::DismissTrophyOffscreenIndicator(TrophyOffscreenIndicatorButtonView& button) {
    if (!button.GetSceneObject().ActiveSelf()) return;
    tween::Kill(&button);
    tween::FadeTo(&button, &button.Group(), 0.0F, trophyOffscreenIndicatorFadeDuration)
        .SetEase(Ease::Linear)
        .OnComplete([&button] { button.Dismiss(); });
}

Routine LeagueProgressBarView::DelayedSetSeparatorAnchors() {
    // The content places the steps in the next frame.
    co_await NextFrame();
    // Leaves before the forced arrangement below, which is needed only when there are separators
    // to place.
    if (_leagueSeparatorBackgroundViews.empty()) co_return;
    // The widgets arrange themselves after the routines of a frame.
    WidgetSystem::UpdateNow();
    // A draw in the frame waited for destroys the strip that these belonged to.
    for (const auto& [background, view] : _leagueSeparatorBackgroundViews) {
        if (!background || !view) continue;
        // The background and its step are both children of the content, so the step's centre can
        // be used for the background as it stands. There is no wait inside this loop, so a new
        // draw cannot change the map while it is being walked.
        PlaceCentreAt(*background, CentreX(view->GetRectTransform()), 0.0F);
        if (const Ref<CanvasGroup> group = background->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    }
}

// Gives the shift that brings a place to the middle of the viewport. With a half width of 500 and
// a content left of 0, a place at 800 gives -300: the content moves 300 to the left and the place
// appears at 500. The result is not limited to the strip's ends here, and the vertical position is
// kept.
Vector2 LeagueProgressBarView::CentralizedScrollPositionWithProvider(
    const IProgressIndicatorPositionProvider& provider) const {
    // The place is in the content's space; the strip's shift is measured from the content's left at the viewport's.
    const RectTransform& content = *_contentRectTransform;
    // The distance from the viewport's left edge to the origin of the content's own space, before
    // any scroll shift. If the content's edge lies on the viewport's and its origin is that edge,
    // this is 0; if the origin is the middle of a content 2000 wide, it is 1000.
    const float contentLeft = content.RectInParent().x - RectOf(*_scrollRect).LocalRect().x - content.LocalRect().x;
    return {_viewportHalfWidth - contentLeft - provider.GetPosition(), _scrollRect->Position().y};
}

// The content scrolls by its shift here, a displacement that the layouts leave alone and that the scroll view holds as
// its position; its corner offsets are the layout's. So the centring moves the content through the view's position.
void LeagueProgressBarView::ScrollTo(Vector2 target, float seconds, float delay, std::function<void()> callback) {
    // A centring cut short by the next still ends, with its callback.
    _centring.Complete();
    // The tween runs on after this call; the scroll view may go with the hub's scene before it ends.
    const Ref<ScrollView> scroll = _scrollRect;
    // The tween reads and writes the scroll position through the captured reference, and both
    // functions test it on every call, so a scroll view destroyed on the way turns the rest into a
    // harmless wait.
    _centring = tween::To(
                    this, [scroll] { return scroll ? scroll->Position() : Vector2{}; },
                    [scroll](Vector2 position) {
                        if (scroll) scroll->SetPosition(position);
                    },
                    target, seconds)
                    .SetEase(Ease::OutQuad)
                    .SetDelay(delay)
                    .OnComplete([callback = std::move(callback)] {
                        if (callback) callback();
                    });
}

void LeagueProgressBarView::AnimateCentralizeToPositionProvider(PositionProviderRef provider,
                                                                std::function<void()> callback) {
    // Nowhere to go (a feature kind the strip does not hold, or no first best-of-3): the strip stays, and whoever
    // waits for the centring, such as the onboarding, goes on at once.
    if (!provider || !_scrollRect) {
        if (callback) callback();
        return;
    }
    // The provider's position is read right after this, so pending layout is applied first;
    // otherwise the strip could be centred on where the element used to be.
    WidgetSystem::UpdateNow();
    ScrollTo(CentralizedScrollPositionWithProvider(*provider.Get()), 0.2F, 0, std::move(callback));
}

Routine LeagueProgressBarView::CentralizeToTrophyCountDelayed(std::function<void()> callback) {
    // The content arranges what was made meanwhile.
    co_await NextFrame();
    // Ends any movement left over from a swipe, which would otherwise pull against the centring.
    if (_scrollRect) _scrollRect->StopMovement();
    // The place is read after the wait, so a draw that happened in between is taken into account.
    AnimateCentralizeToPositionProvider(_positionProvider, std::move(callback));
}

// Shares its routine handle with AnimateCentralizeFirstBo3, so of several delayed centrings only
// the last one asked for goes on.
void LeagueProgressBarView::AnimateCentralizeToTrophyCountDelayed(std::function<void()> callback) {
    _centringRoutine.Stop();
    _centringRoutine = StartRoutine(CentralizeToTrophyCountDelayed(std::move(callback)));
}

// Starts without a frame's wait. It answers the off-screen buttons, which appear on a strip that
// has already been laid out.
void LeagueProgressBarView::AnimateCentralizeToTrophyCount() {
    AnimateCentralizeToPositionProvider(_positionProvider, {});
}

void LeagueProgressBarView::AnimateCentralizeToSquadFeatureReward() {
    AnimateCentralizeToPositionProvider(_squadFeatureRewardPositionProvider, {});
}

void LeagueProgressBarView::AnimateCentralizeToWeeklyCompetitionFeatureReward() {
    AnimateCentralizeToPositionProvider(_weeklyFeatureRewardPositionProvider, {});
}

void LeagueProgressBarView::AnimateCentralizeToArenaChallengeFeatureReward() {
    AnimateCentralizeToPositionProvider(_arenaChallengeFeatureRewardPositionProvider, {});
}

// Unlike the other centrings, this one does not ask a provider for its place. It computes the
// shift from widths alone: 3.5 times the first step's width less half the width of the bar's
// parent. With a step 200 wide and a parent 1000 wide that is 700 - 500 = 200. The movement starts
// after 0.3 seconds and takes 0.7.
void LeagueProgressBarView::AnimateCentralizeToOnboardFirstReward(std::function<void()> callback) {
    const float w = _firstLeaguePromotionView ? _firstLeaguePromotionView->GetRectTransform().Width() : 0;
    const Ref<Transform> parent = GetTransform().Parent();
    const Ref<RectTransform> parentRect = parent ? parent->GetComponent<RectTransform>() : Ref<RectTransform>();
    // A bar placed with no rectangle above it measures by its own.
    const float W = parentRect ? parentRect->Width() : RectOf(*this).Width();
    ScrollTo({w * 0.5F * 7 - W * 0.5F, _scrollRect->Position().y}, 0.7F, 0.3F, std::move(callback));
}

void LeagueProgressBarView::AnimateCentralizeFirstBo3(float delay, std::function<void()> callback) {
    _centringRoutine.Stop();
    _centringRoutine = StartRoutine(AnimateCentralizeFirstBo3Routine(delay, std::move(callback)));
}

Routine LeagueProgressBarView::AnimateCentralizeFirstBo3Routine(float delay, std::function<void()> callback) {
    // With no delay it still waits one frame, so that a strip drawn in this frame has been
    // arranged before the step's position is read.
    if (delay > 0) {
        co_await Seconds(delay);
    } else {
        co_await NextFrame();
    }
    // Without a best-of-3 step the reference is empty, and the callback runs here at once.
    AnimateCentralizeToPositionProvider(_firstBo3View, std::move(callback));
}

LeagueProgressBarPresenter::LeagueProgressBarPresenter(
    LeagueProgressBarView& leaguePromotionView, const IFeatureNameLocalizationProvider& featureNameLocalizationProvider,
    const ILeagueProgressProvider& leagueProgressProvider, const ILeagueSpriteProvider& leagueSpriteProvider,
    const IFeatureSpriteProvider& featureSpriteProvider, const ICurrencySpriteProvider& currencySpriteProvider,
    const IDiamondUiMultiplier& diamondUiMultiplier, const ISoftCurrencyRewardMultiplier& softCurrencyRewardMultiplier,
    IOnboardingStep& firstRewardOnboarding, IOnboardingStep& firstBestOf3Onboarding,
    IOnboardingStep& secondBestOf3Onboarding, IFeatureLockedInteractionListener& gearsFeatureLockedInteractionListener,
    IFeatureLockedInteractionListener& arenaChallengeFeatureLockedInteractionListener,
    IFeatureLockedInteractionListener& weeklyCompetitionFeatureLockedInteractionListener)
    : _leaguePromotionView(&leaguePromotionView),
      _featureNameLocalizationProvider(featureNameLocalizationProvider),
      _leagueProgressProvider(leagueProgressProvider),
      _leagueSpriteProvider(leagueSpriteProvider),
      _featureSpriteProvider(featureSpriteProvider),
      _currencySpriteProvider(currencySpriteProvider),
      _diamondUiMultiplier(diamondUiMultiplier),
      _softCurrencyRewardMultiplier(softCurrencyRewardMultiplier),
      _firstRewardOnboarding(firstRewardOnboarding),
      _firstBestOf3Onboarding(firstBestOf3Onboarding),
      _secondBestOf3Onboarding(secondBestOf3Onboarding),
      _gearsFeatureLockedInteractionListener(gearsFeatureLockedInteractionListener),
      _arenaChallengeFeatureLockedInteractionListener(arenaChallengeFeatureLockedInteractionListener),
      _weeklyCompetitionFeatureLockedInteractionListener(weeklyCompetitionFeatureLockedInteractionListener) {}

// Its handlers go with it.
LeagueProgressBarPresenter::~LeagueProgressBarPresenter() = default;

// One list for Present, which executes the steps, and Dispose, which dismisses them, so that
// neither can miss one.
std::array<IOnboardingStep*, 3> LeagueProgressBarPresenter::OnboardingSteps() const {
    return {&_firstRewardOnboarding, &_firstBestOf3Onboarding, &_secondBestOf3Onboarding};
}

// The order is a contract: Present and Dispose pair these by index with their own arrays of
// handlers, gears first, then the arena challenge, then the weekly competition. A change here has
// to be made in both arrays as well.
std::array<IFeatureLockedInteractionListener*, 3> LeagueProgressBarPresenter::LockedFeatureListeners() const {
    return {&_gearsFeatureLockedInteractionListener, &_arenaChallengeFeatureLockedInteractionListener,
            &_weeklyCompetitionFeatureLockedInteractionListener};
}

// Draws the whole strip from the provider's current progress and may be called again to redraw it.
// Both early returns come before anything is changed, so a call without a view or without progress
// leaves an existing strip and its subscriptions untouched.
void LeagueProgressBarPresenter::Present() {
    if (!_leaguePromotionView) {
        core::Debuglytics::LogMessage(DrawBreadcrumb, "LeagueProgressBarView instance is null");
        return;
    }
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    // The tab presents only once the hub's data is in; without progress there is nothing to draw the strip from.
    if (!progress) return;
    const bool isScoreMultiplierEnabled = App::ServicesProvider()
                                              .GetPvpInfoService()
                                              .GetScoreMultiplierConfig()
                                              .value_or(ScoreMultiplierConfig{})
                                              .Enabled;
    // A copy, against which taps are looked up until the next Present. UpdateLeagueReward and
    // UpdateUnlockedFeature keep it in step with what the strip shows.
    _presentedProgress = *progress;
    LeagueProgressBarView& view = *_leaguePromotionView;
    if (view.IsBuilt()) {
        view.CleanLeagueProgressBar();
        // Taken back before the strip is drawn again, as the subscription after Draw would
        // otherwise add a second handler, and one tap would ask for the reward twice.
        view.OnElementClicked.Unsubscribe(this, &LeagueProgressBarPresenter::CollectReward);
    }
    LeagueProgressBarView::ViewInfo info;
    info.CurrentTrophyCount = progress->CurrentTrophyCount;
    info.AllTimeHighestTrophyCount = progress->AllTimeHighestProgress;
    info.BattleTokensMultiplier = Percent(progress->ExtraBattleTokensPercent);
    info.ScoreMultiplier = "+" + ui::ToPercent(progress->ExtraScorePercent);
    info.IsScoreMultiplierEnabled = isScoreMultiplierEnabled;
    for (const LeagueReward& reward : progress->LeagueRewards)
        info.LeagueRewardViewInfos.push_back(LeagueRewardToViewInfo(reward));
    for (const UnlockableFeature& feature : progress->FeatureUnlockedRewards)
        info.UnlockedFeatureViewInfos.push_back(UnlockableFeatureToViewInfo(progress->CurrentTrophyCount, feature));
    // Sent as a full record, though Draw uses only its id to find the step already made for it.
    // With no best-of-3 in the progress the field stays empty.
    if (const LeagueReward* first = progress->GetFirstBestOf3()) info.FirstBo3 = LeagueRewardToViewInfo(*first);
    view.Draw(std::move(info));
    view.OnElementClicked.Subscribe(this, &LeagueProgressBarPresenter::CollectReward);
    // Once each, however often it presents.
    const std::array<void (LeagueProgressBarPresenter::*)(), 3> handlers = {
        &LeagueProgressBarPresenter::OnLockedGearsInteraction, &LeagueProgressBarPresenter::OnArenaChallengeInteraction,
        &LeagueProgressBarPresenter::OnWeeklyCompetitionInteraction};
    const auto listeners = LockedFeatureListeners();
    // Unsubscribing before subscribing leaves exactly one handler on each listener.
    for (std::size_t index = 0; index < listeners.size(); ++index) {
        listeners[index]->Interacted.Unsubscribe(this, handlers[index]);
        listeners[index]->Interacted.Subscribe(this, handlers[index]);
    }
    // The onboarding steps are executed when the centring has ended, so they find the strip at
    // rest. If there is no place to centre on, the callback comes right after the one-frame wait,
    // and the steps are executed all the same.
    view.AnimateCentralizeToTrophyCountDelayed(Guard(this, [this] {
        for (IOnboardingStep* step : OnboardingSteps()) step->Execute();
    }));
}

// Takes back the subscriptions that Present made and dismisses the onboarding steps. The strip
// itself stays drawn. The destructor does not dismiss the steps; that happens only here.
void LeagueProgressBarPresenter::Dispose() {
    if (_leaguePromotionView)
        _leaguePromotionView->OnElementClicked.Unsubscribe(this, &LeagueProgressBarPresenter::CollectReward);
    const std::array<void (LeagueProgressBarPresenter::*)(), 3> handlers = {
        &LeagueProgressBarPresenter::OnLockedGearsInteraction, &LeagueProgressBarPresenter::OnArenaChallengeInteraction,
        &LeagueProgressBarPresenter::OnWeeklyCompetitionInteraction};
    const auto listeners = LockedFeatureListeners();
    for (std::size_t index = 0; index < listeners.size(); ++index)
        listeners[index]->Interacted.Unsubscribe(this, handlers[index]);
    for (IOnboardingStep* step : OnboardingSteps()) step->Dismiss();
}

// One entry per played match, true for a win. Two matches played with the results won and lost
// give true, false. If only the first result arrived, the second entry is false. An inactive
// series gives an empty list, which the step shows as no match played.
std::vector<bool> LeagueProgressBarPresenter::BuildMatchesWonArray(const PromotionSeries& series) {
    std::vector<bool> won;
    if (!series.IsActive) return won;
    for (int i = 0; i < series.NumberOfPlayedMatches; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // A played match the server sent no result for counts as not won.
        won.push_back(index < series.MatchResults.size() &&
                      series.MatchResults[index] == PromotionSeries::MatchResult::Won);
    }
    return won;
}

// A badge shows a single currency: the first of gems, tokens and gold that reaches 1. Gems 0,
// tokens 50 and gold 100 show 50. LeagueRewardToViewInfo picks the picture in the same order, so
// the two have to be changed together.
std::int64_t LeagueProgressBarPresenter::GetCurrencyRewardAmount(const LeagueReward& reward) const {
    // A collected reward that came without its collected amounts shows the amounts it offered.
    const metagame::CurrencyReward& amounts =
        reward.HasCollected && reward.CollectedReward ? *reward.CollectedReward : reward.Reward;
    if (amounts.gems >= 1) return _diamondUiMultiplier.GetDisplayValue(amounts.gems);
    if (amounts.tokens >= 1) return amounts.tokens;
    // Gold already collected is shown as it stands, while gold still on offer first goes through
    // the soft currency multiplier.
    if (reward.HasCollected) return amounts.gold;
    return _softCurrencyRewardMultiplier.GetSoftCurrencyRewardAmount(amounts.gold);
}

// Fills all that can be told from the reward alone. Whether a step opens a higher league depends
// on its neighbours, so that flag is left for Draw to set.
LeagueRewardViewInfo LeagueProgressBarPresenter::LeagueRewardToViewInfo(const LeagueReward& reward) const {
    LeagueRewardViewInfo info;
    info.ID = reward.RewardId;
    info.PointsToUnlock = reward.PointsToUnlock;
    info.League = reward.League;
    info.LeagueTitle = reward.Division;
    info.IsGoingOn = reward.PromotionSeries.IsActive;
    info.SeriesWon = reward.PromotionSeries.HasWon;
    info.Type = reward.PromotionSeries.Type;
    info.CollectedReward = reward.HasCollected;
    info.HasReward = reward.HasReward();
    info.MatchesWon = BuildMatchesWonArray(reward.PromotionSeries);
    info.LeagueImage = _leagueSpriteProvider.GetLeagueSprite(reward.League);
    // The picture is of the currency whose amount the badge shows, in the order that the amount takes them: a reward
    // of gold and PvP coins shows its PvP coins, with their picture. The store's FromMetagameCurrencyReward puts gold
    // first and would show the PvP coins' amount under a gold picture.
    const metagame::CurrencyReward& amounts = reward.Reward;
    const store::CurrencyType kind = amounts.gems >= 1     ? store::CurrencyType::HardCurrency
                                     : amounts.tokens >= 1 ? store::CurrencyType::PVPCurrency
                                                           : store::CurrencyType::SoftCurrency;
    // A collected reward takes the grey versions of both the picture and the icon.
    info.CurrencySprite = _currencySpriteProvider.GetCurrencySprite(
        kind, reward.HasCollected ? CurrencySpriteType::GrayScale : CurrencySpriteType::Regular);
    info.CurrencyIconSprite = _currencySpriteProvider.GetCurrencySprite(
        kind, reward.HasCollected ? CurrencySpriteType::IconGrayScale : CurrencySpriteType::IconRegular);
    info.CurrencyAmount = GetCurrencyRewardAmount(reward);
    info.CollectText = PvpRevampLocalization::Collect();
    return info;
}

LeagueProgressBarView::UnlockableFeatureViewInfo LeagueProgressBarPresenter::UnlockableFeatureToViewInfo(
    int currentTrophyCount, const UnlockableFeature& feature) const {
    LeagueProgressBarView::UnlockableFeatureViewInfo info;
    info.ID = feature.RewardId;
    info.PointsToUnlock = feature.PointsToUnlock;
    info.featureType = feature.Feature;
    info.NewModeLabelTitle = feature.HasCollected ? std::string() : PvpRevampLocalization::NewModeTitle();
    info.FeatureNameTitle = _featureNameLocalizationProvider.GetFeatureName(feature.Feature);
    info.FeatureUnlockTitle = PvpRevampLocalization::NewFeatureUnlock();
    info.featureSprite = _featureSpriteProvider.GetFeatureIconSprite(feature.Feature);
    // The trophy count is tested before the claimed mark: with a threshold of 100, a count of 99
    // is not available whatever the mark says, and a count of exactly 100 is. Only from the
    // threshold on does the mark decide between collected and waiting.
    info.state = currentTrophyCount < feature.PointsToUnlock ? FeatureRewardView::State::NotAvailable
                 : feature.HasCollected                      ? FeatureRewardView::State::Collected
                                                             : FeatureRewardView::State::AvailableNotCollected;
    return info;
}

void LeagueProgressBarPresenter::UpdateLeagueReward(const LeagueReward& reward) {
    // Later taps read the claimed state: else a second tap would ask again for a reward already collected.
    if (_presentedProgress) {
        for (LeagueReward& presented : _presentedProgress->LeagueRewards) {
            if (presented.RewardId == reward.RewardId) presented = reward;
        }
    }
    // The view is updated from the reward passed in, so a step on the strip is refreshed even if
    // the copy held no record with its id.
    if (_leaguePromotionView) _leaguePromotionView->UpdateLeagueRewardView(LeagueRewardToViewInfo(reward));
}

void LeagueProgressBarPresenter::UpdateUnlockedFeature(const UnlockableFeature& feature) {
    // Nothing is drawn before the first `Present`.
    if (!_presentedProgress || !_leaguePromotionView) return;
    // As for a reward: later taps read the unlock as claimed, else a second tap would claim it again.
    for (UnlockableFeature& presented : _presentedProgress->FeatureUnlockedRewards) {
        if (presented.RewardId == feature.RewardId) presented = feature;
    }
    // Uses the trophy count of the last Present and not the provider's newest, so that the
    // feature's state agrees with the bars and the marker still on screen.
    _leaguePromotionView->UpdateFeatureUnlockedView(
        UnlockableFeatureToViewInfo(_presentedProgress->CurrentTrophyCount, feature));
}

void LeagueProgressBarPresenter::AnimateCentralizeToSquadFeatureReward() {
    if (_leaguePromotionView) _leaguePromotionView->AnimateCentralizeToSquadFeatureReward();
}

void LeagueProgressBarPresenter::OnWeeklyCompetitionInteraction() {
    if (_leaguePromotionView) _leaguePromotionView->AnimateCentralizeToWeeklyCompetitionFeatureReward();
}

void LeagueProgressBarPresenter::OnArenaChallengeInteraction() {
    if (_leaguePromotionView) _leaguePromotionView->AnimateCentralizeToArenaChallengeFeatureReward();
}

// Gears have no place of their own on the strip: the tap leads to the first best-of-3 step. The
// delay of 0 means that the centring starts in the next frame.
void LeagueProgressBarPresenter::OnLockedGearsInteraction() {
    if (_leaguePromotionView) _leaguePromotionView->AnimateCentralizeFirstBo3(0, {});
}

// Turns a tapped id into a request to collect. League rewards are searched first, and a match
// there ends the call, so a feature is looked up only when no league reward has the id. An id
// found in neither list does nothing. Whether the reward can be collected yet is not decided here;
// the whole record goes to the subscriber.
void LeagueProgressBarPresenter::CollectReward(const LeagueProgressBarView::LeagueRewardElementClickData& clickData) {
    if (!_presentedProgress) return;
    if (const LeagueReward* reward = _presentedProgress->GetLeagueReward(clickData.ProgressRewardId)) {
        // Tested before the onboarding is touched: with nobody to collect the reward, the
        // first-reward step must not count as completed.
        if (!LeagueRewardCollectRequest.HasSubscribers()) return;
        const LeagueProgress* current = _leagueProgressProvider.GetProgress();
        // The same reward by its id: the presented progress is a copy of the provider's, not the very object.
        const LeagueReward* first = current ? current->GetFirstReward() : nullptr;
        // Tapping the first reward is what completes its onboarding step, and this is done before
        // the request is sent. The reward points into the presented copy, so it must not be kept
        // beyond the next Present, which replaces that copy.
        if (first && first->RewardId == reward->RewardId) _firstRewardOnboarding.Complete();
        LeagueRewardCollectRequest(*reward);
        return;
    }
    if (const UnlockableFeature* feature = _presentedProgress->GetFeatureUnlockedReward(clickData.ProgressRewardId)) {
        if (FeatureUnlockedRewardCollectRequest.HasSubscribers()) FeatureUnlockedRewardCollectRequest(*feature);
    }
}

}  // namespace karvex::pvp
