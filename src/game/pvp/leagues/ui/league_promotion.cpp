/*
 * Tells the player about a change of league and shows the info popup of the arena progress.
 * LeagueUpdate compares the current league with the text kept in the player prefs and reports a
 * move up or down through one of two callbacks, whose arguments match those of the presenters'
 * Present. A presenter gathers sprites, colours and texts into a ViewInfo, fills its popup with
 * Set and then shows it. The popups hold only widgets: a click on the close button comes out as
 * CloseClick, and the presenter answers with Dismiss. Presenters test their popup reference before
 * use, because it can be empty.
 */
#include "game/pvp/leagues/ui/league_promotion.h"

#include "engine/math/random.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/services/player_prefs.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

// A league that the sprite table has no picture for shows none.
void SetPicture(Image& image, const std::optional<Sprite>& sprite) {
    // The default sprite is set rather than the call skipped, because a popup can be filled more
    // than once and would otherwise keep the previous league's picture.
    image.SetSprite(sprite.value_or(Sprite()));
}

}  // namespace

KARVEX_COMPONENT(LeaguePromotionPopup);
KARVEX_COMPONENT(LeagueDemotionPopup);
KARVEX_COMPONENT(InfoButtonView);
KARVEX_COMPONENT(ArenaProgressInfoPopup);

// The league is read once, and that one value is stored, compared and passed on. After a move from
// a lower league the first call reports a promotion; a second call finds both values equal and
// returns.
void LeagueUpdate::CheckForLeagueUpdate() {
    const PlayerLeague current = _playerLeagueProvider.GetPlayerLeague();
    // With no key there is nothing to compare, so the current league becomes the baseline for the
    // next check.
    if (!HasOldLeagueSaved()) {
        SaveCurrentLeague(current);
        return;
    }
    // Must come before the save below: both use the same key, and in the other order the old
    // league would be overwritten and no change ever found.
    const std::optional<PlayerLeague> old = LoadSavedLeague();
    // Stored before anything shows, so that a second check while a popup is up finds nothing more to tell.
    SaveCurrentLeague(current);
    // A stored text that does not read back is no league to compare with: as on a first visit.
    if (!old || *old == current) return;
    // Equality is ruled out above, so whatever is not greater is a move down. Calling an empty
    // std::function throws, hence the tests; a change with no callback set is already stored and
    // is not reported later.
    if (current > *old) {
        if (ShowLeaguePromotion) ShowLeaguePromotion(current);
    } else if (ShowLeagueDemotion) {
        ShowLeagueDemotion(current, *old);
    }
}

bool LeagueUpdate::HasOldLeagueSaved() const {
    return _playerPrefs.HasKey(cachedLeagueKey);
}

void LeagueUpdate::SaveCurrentLeague(const PlayerLeague& league) {
    // The text must stay readable by PlayerLeague::Parse. If the two formats part, the next check
    // has no old league and reports nothing.
    _playerPrefs.SetString(cachedLeagueKey, league.ToString());
}

std::optional<PlayerLeague> LeagueUpdate::LoadSavedLeague() const {
    return PlayerLeague::Parse(_playerPrefs.GetString(cachedLeagueKey));
}

// Set and OnCreate use the Required fields without testing them. The two image lists are not
// Required, and an empty one just leaves its loop with nothing to tint.
void LeaguePromotionPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("leagueIconImage", _leagueIconImage);
    fields.Required("leagueIconDuplicateImage", _leagueIconDuplicateImage);
    fields("cloudsToTintImages", _cloudsToTintImages);
    fields("raysToTintImages", _raysToTintImages);
    fields.Required("leagueText", _leagueText);
    fields.Required("leagueUnlockedText", _leagueUnlockedText);
    fields.Required("closeButton", _closeButton);
}

void LeaguePromotionPopup::OnCreate() {
    PopupView::OnCreate();
    // The popup does not close itself; it only passes the click on, so whoever shows it has to
    // subscribe to CloseClick and dismiss it.
    _closeButton->Clicked.Subscribe(this, [this] { CloseClick(); });
}

// Fills the widgets without showing the popup, and returns it so that Show can be chained.
LeaguePromotionPopup& LeaguePromotionPopup::Set(const ViewInfo& info) {
    SetPicture(*_leagueIconImage, info.LeagueSprite);
    SetPicture(*_leagueIconDuplicateImage, info.LeagueSprite);
    _leagueText->SetText(info.LeagueText);
    _leagueUnlockedText->SetText(info.LeagueUnlockedText);
    for (const Ref<Image>& cloud : _cloudsToTintImages) {
        // The random value is drawn inside the loop, at every Set, so the same league can look
        // different the next time.
        if (cloud) cloud->SetColor(info.ColorsToTintClouds.Evaluate(Random::Value()));
    }
    for (const Ref<Image>& ray : _raysToTintImages) {
        if (ray) ray->SetColor(info.ColorsToTintRays.Evaluate(Random::Value()));
    }
    return *this;
}

void LeagueDemotionPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("newLeagueIconImage", _newLeagueIconImage);
    fields.Required("oldLeagueIconImage", _oldLeagueIconImage);
    fields.Required("newLeagueTierImage", _newLeagueTierImage);
    fields.Required("oldLeagueTierImage", _oldLeagueTierImage);
    fields.Required("leagueUpdateTitleText", _leagueUpdateTitleText);
    fields.Required("leagueUpdateText", _leagueUpdateText);
    fields.Required("okButtonText", _okButtonText);
    fields.Required("closeButton", _closeButton);
}

void LeagueDemotionPopup::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, [this] { CloseClick(); });
}

LeagueDemotionPopup& LeagueDemotionPopup::Set(const ViewInfo& info) {
    // Sets the active state both ways, so a tier hidden by an earlier Set comes back when it has a
    // sprite. With a new tier sprite missing and an old one present, only the old tier is visible.
    const auto tier = [](const Ref<Image>& image, const std::optional<Sprite>& sprite) {
        image->GetSceneObject().SetActive(sprite.has_value());
        if (sprite) image->SetSprite(*sprite);
    };
    tier(_newLeagueTierImage, info.NewTierSprite);
    tier(_oldLeagueTierImage, info.OldTierSprite);
    // League icons, unlike tiers, stay active without a picture and get the default sprite.
    SetPicture(*_newLeagueIconImage, info.NewLeagueSprite);
    SetPicture(*_oldLeagueIconImage, info.OldLeagueSprite);
    _leagueUpdateTitleText->SetText(info.LeagueMovedTitleText);
    _leagueUpdateText->SetText(info.LeagueMovedText);
    _okButtonText->SetText(info.OkButtonText);
    return *this;
}

// Both providers are kept as references and must outlive the presenter.
LeaguePromotionPresenter::LeaguePromotionPresenter(Ref<LeaguePromotionPopup> popup,
                                                   const ILeagueBigSpriteProvider& sprites,
                                                   const ILeagueLocalization& localization)
    : _leaguePromotionPopup(std::move(popup)), _leagueSpriteProvider(sprites), _leagueLocalization(localization) {
    // Tests the member, since the parameter has been moved from. The subscription is made under
    // this, the key by which Dispose removes it.
    if (_leaguePromotionPopup)
        _leaguePromotionPopup->CloseClick.Subscribe(this, [this] { _leaguePromotionPopup->Dismiss(); });
}

LeaguePromotionPresenter::~LeaguePromotionPresenter() {
    Dispose();
}

void LeaguePromotionPresenter::Present(const PlayerLeague& newLeague) {
    // The popup goes with the menus' scene; a check answered after them has no popup to show.
    if (!_leaguePromotionPopup) return;
    LeaguePromotionPopup::ViewInfo info;
    // Picture and colours depend on the league alone, so two divisions of one league look alike
    // and only the name tells them apart.
    info.LeagueSprite = _leagueSpriteProvider.GetLeagueSprite(newLeague.League);
    info.ColorsToTintClouds = _leagueSpriteProvider.GetCloudGradient(newLeague.League);
    info.ColorsToTintRays = _leagueSpriteProvider.GetRayGradient(newLeague.League);
    info.LeagueText = _leagueLocalization.GetLeagueAndDivisionName(newLeague);
    info.LeagueUnlockedText = PvpRevampLocalization::NewLeagueUnlockedTitle();
    // Set comes first, so the popup does not appear with the content of an earlier promotion.
    _leaguePromotionPopup->Set(info).Show();
}

// Ends the subscription but keeps the popup reference: a Present after this would show a popup
// whose close click the presenter no longer answers.
void LeaguePromotionPresenter::Dispose() {
    if (_leaguePromotionPopup) _leaguePromotionPopup->CloseClick.UnsubscribeAll(this);
}

LeagueDemotionPresenter::LeagueDemotionPresenter(Ref<LeagueDemotionPopup> popup,
                                                 const ILeagueBigSpriteProvider& sprites,
                                                 const ILeagueSpriteProvider& divisionSprites,
                                                 const ILeagueLocalization& localization)
    : _leagueDemotionPopup(std::move(popup)),
      _leagueSpriteProvider(sprites),
      _divisionSpriteProvider(divisionSprites),
      _leagueLocalization(localization) {
    if (_leagueDemotionPopup)
        _leagueDemotionPopup->CloseClick.Subscribe(this, [this] { _leagueDemotionPopup->Dismiss(); });
}

LeagueDemotionPresenter::~LeagueDemotionPresenter() {
    Dispose();
}

// Takes the new league first. Both parameters have one type, so swapped arguments would compile
// and show the move the wrong way round.
void LeagueDemotionPresenter::Present(const PlayerLeague& newLeague, const PlayerLeague& oldLeague) {
    // The popup goes with the menus' scene; a check answered after them has no popup to show.
    if (!_leagueDemotionPopup) return;
    LeagueDemotionPopup::ViewInfo info;
    info.NewLeagueSprite = _leagueSpriteProvider.GetLeagueSprite(newLeague.League);
    info.OldLeagueSprite = _leagueSpriteProvider.GetLeagueSprite(oldLeague.League);
    // Tiers come from the division through a second provider; an empty result makes Set hide that
    // tier's image.
    info.NewTierSprite = _divisionSpriteProvider.GetDivisionSprite(newLeague.Division);
    info.OldTierSprite = _divisionSpriteProvider.GetDivisionSprite(oldLeague.Division);
    info.LeagueMovedTitleText = PvpRevampLocalization::LeagueUpdateTitle();
    // The text names only the new league; the old one appears just as icon and tier.
    info.LeagueMovedText =
        PvpRevampLocalization::LeagueUpdateText(_leagueLocalization.GetLeagueAndDivisionName(newLeague));
    info.OkButtonText = Localization::Get("Ok");
    _leagueDemotionPopup->Set(info).Show();
}

void LeagueDemotionPresenter::Dispose() {
    if (_leagueDemotionPopup) _leagueDemotionPopup->CloseClick.UnsubscribeAll(this);
}

void InfoButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("infoLabel", _infoLabel);
}

void InfoButtonView::OnCreate() {
    ComponentView::OnCreate();
    // Relays the click, so that the presenter can listen to the view without knowing its button.
    _button->Clicked.Subscribe(this, [this] { OnButtonClick(); });
}

InfoButtonView& InfoButtonView::SetData(const std::string& label) {
    _infoLabel->SetText(label);
    return *this;
}

void ArenaProgressInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("closeButton", _closeButton);
    fields.Required("matchScoreBonusTitle", _matchScoreBonusTitle);
    fields.Required("matchScoreBonusInfo", _matchScoreBonusInfo);
    fields.Required("moreBattleTokensTitle", _moreBattleTokensTitle);
    fields.Required("moreBattleTokens", _moreBattleTokens);
}

void ArenaProgressInfoPopup::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, [this] { CloseClick(); });
}

ArenaProgressInfoPopup& ArenaProgressInfoPopup::Set(const ViewInfo& info) {
    _titleText->SetText(info.Title);
    _matchScoreBonusTitle->SetText(info.LocalizedMatchScoreBonusTitle);
    _matchScoreBonusInfo->SetText(info.LocalizedMatchScoreBonusInfo);
    _moreBattleTokensTitle->SetText(info.LocalizedMoreBattleTokensTitle);
    _moreBattleTokens->SetText(info.LocalizedMoreBattleTokens);
    return *this;
}

// Either view may be missing. Without the popup the button still gets its label and its click ends
// in ShowInfoPopup's test; without the button the popup can still be opened by calling
// ShowInfoPopup.
ArenaProgressInfoPopupPresenter::ArenaProgressInfoPopupPresenter(Ref<ArenaProgressInfoPopup> arenaProgressInfoPopup,
                                                                 Ref<InfoButtonView> infoButtonView)
    : _arenaProgressInfoPopup(std::move(arenaProgressInfoPopup)), _infoButtonView(std::move(infoButtonView)) {
    if (_infoButtonView) {
        _infoButtonView->SetData(PvpRevampLocalization::InfoLabel());
        _infoButtonView->OnButtonClick.Subscribe(this, &ArenaProgressInfoPopupPresenter::ShowInfoPopup);
    }
    if (_arenaProgressInfoPopup)
        _arenaProgressInfoPopup->CloseClick.Subscribe(this, [this] { _arenaProgressInfoPopup->Dismiss(); });
}

ArenaProgressInfoPopupPresenter::~ArenaProgressInfoPopupPresenter() {
    Dispose();
}

void ArenaProgressInfoPopupPresenter::ShowInfoPopup() {
    // As for the league popups: gone with the menus' scene, there is nothing to show.
    if (!_arenaProgressInfoPopup) return;
    // The braces fill ViewInfo by position: title, bonus title, bonus text, token title, token
    // text. All five are strings, so reordering the struct's fields would compile and put texts
    // under the wrong headings.
    _arenaProgressInfoPopup
        ->Set({PvpRevampLocalization::ProgressReward(), PvpRevampLocalization::InfoPopupMatchScoreBonusTitle(),
               PvpRevampLocalization::InfoPopupMatchScoreBonusDescription(),
               PvpRevampLocalization::InfoPopupPvpTokenTitle(), PvpRevampLocalization::InfoPopupPvpTokenContent()})
        .Show();
}

void ArenaProgressInfoPopupPresenter::Dispose() {
    // Each signal is released by itself, so a missing button does not keep the popup's
    // subscription alive.
    if (_infoButtonView) _infoButtonView->OnButtonClick.UnsubscribeAll(this);
    if (_arenaProgressInfoPopup) _arenaProgressInfoPopup->CloseClick.UnsubscribeAll(this);
}

}  // namespace karvex::pvp
