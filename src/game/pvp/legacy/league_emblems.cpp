#include "game/pvp/legacy/league_emblems.h"

#include <cmath>
#include <stdexcept>

#include "base/format.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/legacy_league_promotion.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(LeagueEmblemUI);
KARVEX_COMPONENT(ShowLeagueEmblem);
KARVEX_COMPONENT(LeagueUpdatePopup);
KARVEX_COMPONENT(LeaguePresenter);
KARVEX_COMPONENT(LeagueInfoUI);
KARVEX_COMPONENT(legacy::LeagueInfoPopup);
KARVEX_COMPONENT(LeagueInfoController);

Ref<Texture> LeagueUtils::GetPvpLeagueDivisionSymbol(PvpLeague league) {
    const int division = LeagueUtils::LeagueEnumToDivision(league);
    if (division < 0) return {};
    // The picture named by the division's number: "5" is the symbol of division V.
    return Resources::Load<Texture>(Format("{0}{1}", "Leagues/Divisions/", division));
}

std::string LeagueUtils::GetLocalizedDivision(PvpLeague league) {
    const int division = LeagueUtils::LeagueEnumToDivision(league);
    if (division < 1) return {};
    return Localization::Get(Format("Division{0}", division));
}

LeagueEmblem LeagueEmblemOf(PvpLeague league) {
    LeagueEmblem emblem;
    if (const Ref<LeagueData> data = LeagueDataFactory::GetLeagueData(league)) {
        emblem.baseName = data->baseName;
        emblem.leagueTexture = data->emblem;
        emblem.tint = data->leagueColor;
    }
    emblem.divisionTexture = LeagueUtils::GetPvpLeagueDivisionSymbol(league);
    return emblem;
}

namespace {

bool NewerHubEnabled() {
    const IPvpConfigService& config = App::ServicesProvider().GetPvpInfoService().GetPvpConfigService();
    return config.IsFetched() && config.Enabled();
}

/// The popups of the screen that holds the view; none for a view that no screen holds, which then opens none.
ui::PopupFactory* PopupsAbove(const Component& component) {
    const Ref<ui::ScreenViewPresenter> presenter = component.GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? &presenter->PopupFactory() : nullptr;
}

}  // namespace

void LeagueEmblemUI::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_leagueTexture", _leagueTexture);
    fields("_divisionTexture", _divisionTexture);
}

void LeagueEmblemUI::UpdateLeagueUi(PvpLeague league) {
    const LeagueEmblem emblem = LeagueEmblemOf(league);
    SetLeagueTextures(emblem.leagueTexture, emblem.divisionTexture, emblem.tint);
}

void LeagueEmblemUI::SetLeagueTextures(const Sprite& leagueTex, const Sprite& divisionTex, Color divisionTint) {
    if (_leagueTexture) _leagueTexture->SetSprite(leagueTex);
    if (_divisionTexture) {
        // A top league has no division: its symbol shows nothing.
        _divisionTexture->SetSprite(divisionTex);
        _divisionTexture->SetEnabled(static_cast<bool>(divisionTex));
        _divisionTexture->SetColor(divisionTint);
    }
}

void ShowLeagueEmblem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_emblemUi", _emblemUi);
}

LeagueInteractor* ShowLeagueEmblem::LeagueInteractor() {
    if (!_leagueInteractor && App::IsValid()) _leagueInteractor = &App::LeagueInteractor();
    return _leagueInteractor.Get();
}

void ShowLeagueEmblem::Inject(pvp::LeagueInteractor& interactor) {
    _leagueInteractor = &interactor;
    Subscribe();
}

void ShowLeagueEmblem::Subscribe() {
    // An emblem injected and then started listens once.
    if (_subscribed || !_leagueInteractor) return;
    _subscribed = true;
    _leagueInteractor->OnLeagueChanged.Subscribe(this, &ShowLeagueEmblem::OnLeagueChanged);
    _leagueInteractor->OnPlayerLeagueInfoFetched.Subscribe(this,
                                                           [this](const LeaguePlayerInfo&) { TryUpdateLeagueUi(); });
}

void ShowLeagueEmblem::OnStart() {
    // In the menus too, not only in a level: the emblems of the league view come with a template made after the
    // resolver has injected the scene's listed objects, so nothing injects them. Unsubscribed, such an emblem started
    // before the league record came would show Steel V until the window is built again.
    if (LeagueInteractor()) Subscribe();
    TryUpdateLeagueUi();
}

void ShowLeagueEmblem::OnDestroy() {
    if (_subscribed && _leagueInteractor) {
        _leagueInteractor->OnLeagueChanged.UnsubscribeAll(this);
        _leagueInteractor->OnPlayerLeagueInfoFetched.UnsubscribeAll(this);
    }
}

void ShowLeagueEmblem::OnLeagueChanged(PvpLeague, PvpLeague newLeague) {
    _emblemUi->UpdateLeagueUi(newLeague);
}

void ShowLeagueEmblem::TryUpdateLeagueUi() {
    pvp::LeagueInteractor* interactor = LeagueInteractor();
    if (!interactor || !interactor->PlayerLeague()) {
        SetDefaultLeagueUi();
        return;
    }
    _emblemUi->UpdateLeagueUi(interactor->PlayerLeague()->CurrentLeague());
}

void ShowLeagueEmblem::SetDefaultLeagueUi() {
    _emblemUi->UpdateLeagueUi(PvpLeague::Steel_V);
}

void LeagueUpdatePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_leagueTexture", _leagueTexture);
    fields.Required("_divisionTexture", _divisionTexture);
    fields.Required("_labelLeagueInfo", _labelLeagueInfo);
    fields("_leagueInfoKey", _leagueInfoKey);
}

void LeagueUpdatePopup::Show(const Sprite& leagueTex, const Sprite& divTex, Color divisionTint,
                             const std::string& leagueName) {
    _leagueTexture->SetSprite(leagueTex);
    _divisionTexture->SetSprite(divTex);
    _divisionTexture->SetEnabled(static_cast<bool>(divTex));
    _divisionTexture->SetColor(divisionTint);
    _labelLeagueInfo->SetText(Localization::Format(_leagueInfoKey, leagueName));
    Show();
}

void LeaguePresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_leagueMovedKey", _leagueMovedKey);
    fields.Method("TestAnimatedPopup", &LeaguePresenter::TestAnimatedPopup);
    fields.Method("TestDivisionUpdate", &LeaguePresenter::TestDivisionUpdate);
    fields.Method("TestDemotePopup", &LeaguePresenter::TestDemotePopup);
}

void LeaguePresenter::Inject(LeagueInteractor& interactor) {
    if (_interactor) _interactor->OnLeagueChanged.UnsubscribeAll(this);
    _interactor = &interactor;
    _interactor->OnLeagueChanged.Subscribe(this, &LeaguePresenter::OnLeagueChanged);
}

void LeaguePresenter::OnDestroy() {
    if (_interactor) _interactor->OnLeagueChanged.UnsubscribeAll(this);
}

ui::PopupFactory* LeaguePresenter::PopupFactory() {
    if (!_popupFactory) _popupFactory = PopupsAbove(*this);
    return _popupFactory;
}

Ref<LeagueUpdatePopup> LeaguePresenter::LeagueDemotionPopup() {
    if (!_leagueDemotionPopup) {
        if (ui::PopupFactory* popups = PopupFactory()) _leagueDemotionPopup = popups->Get<LeagueUpdatePopup>();
    }
    return _leagueDemotionPopup;
}

Ref<LeagueChangedAnimatedPopup> LeaguePresenter::LeaguePromotionPopup() {
    if (!_leaguePromotionPopup) {
        if (ui::PopupFactory* popups = PopupFactory())
            _leaguePromotionPopup = popups->Get<LeagueChangedAnimatedPopup>();
    }
    return _leaguePromotionPopup;
}

void LeaguePresenter::OnLeagueChanged(PvpLeague oldLeague, PvpLeague newLeague) {
    if (NewerHubEnabled()) return;
    const LeagueEmblem emblem = LeagueEmblemOf(newLeague);
    if (newLeague > oldLeague) {
        const Ref<LeagueData> data = LeagueDataFactory::GetLeagueData(newLeague);
        const Ref<LeagueChangedAnimatedPopup> popup = LeaguePromotionPopup();
        // A league without its data asset, or a view without popups, shows no promotion.
        if (!data || !popup) return;
        // The badge's animation once the PvP content is on the device; the popup shows the emblem without one.
        Ref<SceneObject> animation;
        // Only a debug action reaches here before the resolver has given the service; it then shows the emblem.
        if (_interactor && App::IsValid() && App::PvpManager().IsCached())
            animation = _interactor->GetLeagueAnimationObject(*data);
        popup->Show(newLeague, animation, *data, static_cast<bool>(animation));
        return;
    }
    if (const Ref<LeagueUpdatePopup> popup = LeagueDemotionPopup()) {
        // The popup formats its own key with the name it is given; this presenter's key takes its place, so that the
        // line is formatted once rather than the moved-to text being put inside a second copy of itself.
        popup->SetLeagueInfoKey(_leagueMovedKey);
        popup->Show(emblem.leagueTexture, emblem.divisionTexture, emblem.tint,
                    LeagueUtils::GetLocalizedLeagueNameWithDivision(emblem.baseName, newLeague));
    }
}

void LeagueInfoUI::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_emblem", _emblem);
    fields.Required("_name", _name);
    fields.Required("_bonus", _bonus);
    fields.Required("_badge", _badge);
}

Transform& LeagueInfoUI::LeagueBadgeTransform() const {
    return _badge->GetTransform();
}

void LeagueInfoUI::SetInfo(const LeagueData& leagueData, float extraBtPercent, float darkenPercent,
                           float scaleIncreasePercent, bool isLocalPlayerLeague) {
    _emblem->SetSprite(leagueData.emblem);
    _name->SetText(Localization::Get(leagueData.baseName));
    _bonus->SetText(LeagueProgressPopupPresenter::BonusFloatToPercentage(extraBtPercent));
    const float shade = isLocalPlayerLeague ? 1.0f : 1.0f - darkenPercent;
    _emblem->SetColor(Color(shade, shade, shade, 1));
    _name->SetColor(Color(shade, shade, shade, 1));
    _bonus->SetColor(Color(shade, shade, shade, 1));
    const float scale = isLocalPlayerLeague ? 1.0f + scaleIncreasePercent : 1.0f;
    GetTransform().SetLocalScale(Vector3(scale, scale, 1));
}

namespace legacy {

void LeagueInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_leaguesParent", _leaguesParent);
    fields.Required("_fxRoot", _fxRoot);
    fields("_darkenPercent", _darkenPercent);
    fields("_scaleIncreasePercent", _scaleIncreasePercent);
}

void LeagueInfoPopup::Show(const LeaguePlayerInfo& record, const LeagueData& playerLeague,
                           const std::vector<Ref<LeagueData>>& leagueDatas,
                           const std::vector<LeagueBonus>& leagueBonuses) {
    const std::vector<Ref<LeagueInfoUI>> rows = _leaguesParent->GetComponentsInChildren<LeagueInfoUI>(true);
    if (rows.size() != leagueDatas.size() || rows.size() != leagueBonuses.size()) {
        throw std::runtime_error(Format("Incompatible Leagues UI and Data Lengths: {0}, {1}, {2}", rows.size(),
                                        leagueDatas.size(), leagueBonuses.size()));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool isPlayer = leagueDatas[i].Get() == &playerLeague;
        if (isPlayer) {
            rows[i]->SetInfo(*leagueDatas[i], record.ExtraBattleTokensMultiplier(), _darkenPercent,
                             _scaleIncreasePercent, true);
            _fxRoot->GetTransform().SetParent(&rows[i]->LeagueBadgeTransform(), false);
            _fxRoot->GetTransform().SetLocalPosition(Vector3::Zero);
            _fxRoot->GetTransform().SetLocalRotation(Quaternion::Identity);
            _fxRoot->GetTransform().SetLocalScale(Vector3::One);
            _fxRoot->SetActive(true);
            SetFxColor(playerLeague.leagueColor);
        } else {
            rows[i]->SetInfo(*leagueDatas[i], leagueBonuses[i].extraBattleTokenPercent, _darkenPercent,
                             _scaleIncreasePercent, false);
        }
    }
    Show();
}

void LeagueInfoPopup::SetFxColor(Color color) {
    for (const Ref<Image>& image : _fxRoot->GetComponentsInChildren<Image>(true)) image->SetColor(color);
}

}  // namespace legacy

void LeagueInfoController::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("infoView", _infoView);
    fields.Method("ShowView", &LeagueInfoController::ShowView);
}

ui::PopupFactory* LeagueInfoController::Popups() const {
    return PopupsAbove(*this);
}

void LeagueInfoController::ShowView() {
    // The league button opens this only once the league data came; a tap before that, or before the window has given
    // the service, would read a record that is not there, and does nothing.
    if (!_interactor || !_interactor->PlayerLeague()) return;
    if (!_infoView) {
        // The popup is made by the screen's popup factory in its own layer, which the window's template cannot name:
        // it is taken from there on first use and kept.
        ui::PopupFactory* popups = Popups();
        if (!popups) return;
        _infoView = popups->Get<legacy::LeagueInfoPopup>();
    }
    const LeaguePlayerInfo& record = *_interactor->PlayerLeague();
    const Ref<LeagueData> league = LeagueDataFactory::GetLeagueData(record.CurrentLeague());
    // A step without its description asset has no league to highlight.
    if (!league) return;
    _infoView->Show(record, *league, LeagueDataFactory::AllLeagueData(), LeagueInteractor::GetConfig().BonusPerLeague);
}

}  // namespace karvex::pvp
