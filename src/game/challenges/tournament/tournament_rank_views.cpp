#include "game/challenges/tournament/tournament_rank_views.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_system.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/flag_picture.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentRankListItem);
KARVEX_COMPONENT(TournamentRewardPerRankListItem);
KARVEX_COMPONENT(TournamentRankView);
KARVEX_COMPONENT(TournamentRewardPerRankView);
KARVEX_COMPONENT(TournamentRewardPerTierListItem);
KARVEX_COMPONENT(TournamentRewardPerTierView);

using localization::Localization;

namespace {

constexpr float SlideDuration = 0.35F;

/// Rows slide in from the left while they fade in, all at once.
void SlideIn(SceneObject& row) {
    TweenSlide& slide = row.GetOrAddComponent<TweenSlide>();
    slide.SetFrom({-500, 0});
    slide.SetTo({0, 0});
    TweenAlpha& fade = row.GetOrAddComponent<TweenAlpha>();
    fade.SetFrom(0);
    fade.SetTo(1);
    for (Tweener* tweener : {static_cast<Tweener*>(&slide), static_cast<Tweener*>(&fade)}) {
        tweener->SetDuration(SlideDuration);
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
}

void ResetLocal(SceneObject& row) {
    row.GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

}  // namespace

void SetTierSprites(const std::vector<Ref<Image>>& sprites, int tier) {
    const int count = static_cast<int>(sprites.size());
    const int shown = std::max(count - tier + 1, 1);
    for (int i = 0; i < count; ++i) {
        const Ref<Image>& sprite = sprites[static_cast<std::size_t>(i)];
        const int red = std::max(230 - 25 * tier - 20 * i, 80);
        sprite->SetColor(Color::FromBytes(red, 6 * i, 6 * i));
        sprite->GetSceneObject().SetActive(i <= shown);
    }
}

// A ranked row.

void TournamentRankListItem::Describe(Fields& fields) {
    RankListItem::Describe(fields);
    fields.Required("_labelRanking", _labelRanking);
    fields.Required("_labelScore", _labelScore);
    fields.Required("_countryTexture", _countryTexture);
    fields.Required("_spritesTierLevel", _spritesTierLevel);
    fields.Required("_textureClan", _textureClan);
}

void TournamentRankListItem::SetRankData(const profilehub::IRankingInfo& data, const std::string& rankFormat,
                                         const std::string& scoreFormat, int tierLevel, bool showScore) {
    // An unranked entry's place is blank, the format's own text too: the format alone ("#") would read as a place
    // that failed to show. The place is written as the language writes numbers, as every number a screen shows.
    _labelRanking->SetText(data.Rank() > 0 ? ReplaceAll(rankFormat, "{0}", localization::Number(data.Rank())) : "");
    // Names are the players' own: a markup tag in one is shown as typed, not applied to the row.
    if (_labelPlayerName) _labelPlayerName->SetText(EscapeMarkup(localization::NameForDisplay(data.Name())));
    // The points are grouped by thousands in the reader's culture, as every score of the ranking lists is.
    _labelScore->GetSceneObject().SetActive(showScore);
    _labelScore->SetText(
        ReplaceAll(scoreFormat, "{0}", Format(App::GetCurrentCulture(), "{0:N0}", data.ZivazAruScore())));
    SetTier(tierLevel);
    SetClanEmblem(data.Emblem());
    // The flag is handed to the row and kept out of sight: the list shows no flags.
    _countryTexture->SetSprite(clans::FlagSprite(data.CountryFlag()).value_or(Sprite()));
    _countryTexture->GetSceneObject().SetActive(false);
}

void TournamentRankListItem::SetTier(int tier) {
    SetTierSprites(_spritesTierLevel, tier);
}

void TournamentRankListItem::SetClanEmblem(clans::ClanEmblem emblem) {
    // A row with no badge (a player's, or a squad whose emblem has no picture) hides the badge rather than show an
    // empty square.
    const std::optional<Sprite> badge = clans::ClanBadgeFactory::GetFromResources(emblem);
    _textureClan->GetSceneObject().SetActive(badge.has_value());
    if (badge) _textureClan->SetSprite(*badge);
}

// A prize band.

void TournamentRewardPerRankListItem::Describe(Fields& fields) {
    RankingRewardListItem::Describe(fields);
    fields("_view", _view);
    fields.Method("OpenArsenal", &TournamentRewardPerRankListItem::OpenArsenal);
}

void TournamentRewardPerRankListItem::SetRewardData(const profilehub::RankingReward& reward, bool isCurrentTier,
                                                    bool isNextTier, int pointsToNext) {
    using Mode = profilehub::RankingReward::RewardMode;
    if (reward.CurrentRewardMode() == Mode::PositionRange) {
        const std::vector<int>& range = reward.RankPositionRange();
        // A single place past the top three after the first band is the last band's first place, and the band runs
        // on to the end of the ranking: read as that one place, it would promise its prize to a single player.
        if (range.size() == 1 && reward.Index > 0 && range[0] > 3)
            SetRankingLabel(Localization::Format("TournamentRankFrom", range[0]));
        else if (range.size() == 1)
            SetRankingLabel(Localization::Format(_tournamentRankValueKey, range[0]));
        else if (range.size() >= 2)
            SetRankingLabel(Localization::Format(_tournamentRangeFormatKey, range[0], range[1]));
    } else {
        SetPercentageLabel(reward);
    }
    ShowTier(reward, isCurrentTier, isNextTier, pointsToNext, nullptr);
}

void TournamentRewardPerRankListItem::OpenArsenal() {
    if (_weapon && _view) _view->OpenArsenal(_weapon);
}

// The ranking list.

void TournamentRankView::Describe(Fields& fields) {
    MultiplayerRankingBehavior::Describe(fields);
    fields("_tournamentController", _tournamentController);
    fields.Required("_centerOnChild", _centerOnChild);
}

// The scroll view and the row template are the shared ranking list's, which leaves them optional for the other
// rankings; the tournament's board sets both, and its uses check as the list's own do.
void TournamentRankView::OnCreate() {
    MultiplayerRankingBehavior::OnCreate();
    if (_listItemInstance) _listItemInstance->SetActive(false);
    SetTimeLeft("");
}

int TournamentRankView::NextDepth() const {
    const Ref<Widget> list = _scrollView ? _scrollView->GetComponent<Widget>() : Ref<Widget>();
    return list ? list->Depth() : 0;
}

void TournamentRankView::ClearList() {
    MultiplayerRankingBehavior::ClearList();
    _listItems.clear();
}

void TournamentRankView::OpenArsenal(const Ref<weapons::WeaponData>& weaponFocus) {
    if (weaponFocus && _tournamentController) _tournamentController->ViewWeaponsDetailsOnArsenal(weaponFocus);
}

void TournamentRankView::AddRankItem(const profilehub::IRankingInfo& rankData, bool isPlayer, int tierLevel,
                                     bool showScore) {
    const Ref<SceneObject> row = AddToGrid(_playerRankListItemInstance);
    const Ref<TournamentRankListItem> item = row->GetComponent<TournamentRankListItem>();
    const std::string rankFormat = Localization::Get(_rankFormatKey);
    const std::string scoreFormat = Localization::Get(_scoreFormatKey);
    item->SetRankData(rankData, rankFormat, scoreFormat, tierLevel, showScore);
    item->SetPlayerItemEnabled(isPlayer);
    if (!isPlayer) return;
    _playerListItem = row;
    if (_playerListItemAnchored) {
        if (const auto copy = _playerListItemAnchored->GetComponent<TournamentRankListItem>())
            copy->SetRankData(rankData, rankFormat, scoreFormat, tierLevel, true);
    }
    _playerListItemWidget = item->GetItemBackground();
}

Routine TournamentRankView::PopulateRewardList(std::vector<Ref<TournamentReward>> rewards,
                                               std::vector<std::optional<TournamentRankData>> rankData,
                                               TournamentRankData playerRankData, int currentRewardTier,
                                               int nextRewardTier) {
    const Ref<TournamentRankView> self(this);
    const int playerRank = playerRankData.position;
    const bool showTopRankScores = playerRank >= 0 && playerRank < 13;
    ClearList();
    co_await NextFrame();
    if (!self) co_return;

    if (_scrollView) _scrollView->ResetPosition();
    RepositionGrid();
    std::vector<bool> pending(rankData.size(), true);
    const int pointsToNext = _tournamentController ? _tournamentController->PointsForNextReward() : -1;
    if (nextRewardTier == -2 && pointsToNext == -1) nextRewardTier = static_cast<int>(rewards.size()) - 1;
    if (!_playerListItemAnchored) {
        const Ref<SceneObject> copy = Instantiate(_playerRankListItemInstance);
        // Named so that the pinned copy is told apart from the list's own rows, which come from the same template.
        copy->SetName("Pinned");
        AddAnchoredItem(*copy);
    }
    std::vector<Ref<TournamentRewardPerRankListItem>> rows;
    for (std::size_t index = 0; index < rewards.size(); ++index) {
        const Ref<TournamentReward>& reward = rewards[index];
        const Ref<SceneObject> object = AddToGrid(_listItemInstance);
        const Ref<TournamentRewardPerRankListItem> row = object->GetComponent<TournamentRewardPerRankListItem>();
        // Made in its place among the rows, and kept hidden until the whole list slides in.
        object->SetActive(false);
        row->SetView(*this);
        row->Setup();
        const int tier = static_cast<int>(index);
        row->SetRewardData(*reward, tier == currentRewardTier, tier == nextRewardTier, pointsToNext);
        row->SetSoftCurrentyReward(reward->Coins());
        row->SetHardCurrencyReward(reward->Diamonds());
        rows.push_back(row);
        for (std::size_t i = 0; i < rankData.size(); ++i) {
            const std::optional<TournamentRankData>& entry = rankData[i];
            if (!entry) {
                AddToGrid(_listItemInterval);
                continue;
            }
            if (entry->Rank() < 0 || !pending[i] || entry->RewardIndex() != reward->Index) continue;
            AddRankItem(*entry, entry->Rank() == playerRank, entry->tierLevel, tier > 2 || showTopRankScores);
            pending[i] = false;
        }
    }
    if (playerRank < 0) AddRankItem(playerRankData, true, playerRankData.tierLevel, true);
    co_await NextFrame();
    if (!self) co_return;

    for (const Ref<TournamentRewardPerRankListItem>& row : rows) {
        row->GetSceneObject().GetOrAddComponent<TweenAlpha>().SetValue(0);
        row->GetSceneObject().SetActive(true);
    }
    _listItems = rows;
    RepositionGrid();
    co_await NextFrame();
    if (!self) co_return;
    co_await NextFrame();
    if (!self) co_return;

    for (const Ref<TournamentRewardPerRankListItem>& row : _listItems) {
        if (row) SlideIn(row->GetSceneObject());
    }
    _centerOnChild->SetCenterOnChild(false);
}

// A milestone.

void TournamentRewardPerTierListItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_labelRankingValue", _labelRankingValue);
    fields.Required("_labelScoreNeededValue", _labelScoreNeededValue);
    fields.Required("_labelRewardSoftCurrencyValue", _labelRewardSoftCurrencyValue);
    fields.Required("_labelRewardHardCurrencyValue", _labelRewardHardCurrencyValue);
    fields.Required("_labelRewardEnergyValue", _labelRewardEnergyValue);
    fields.Required("_spritesTierLevel", _spritesTierLevel);
    fields.Required("_spriteItemBackground", _spriteItemBackground);
    fields("_playerBackgroundSpriteName", _playerBackgroundSpriteName);
    fields("_normalBackgroundSprite", _normalBackgroundSprite);
    fields.Required("_playerIndicator", _playerIndicator);
    fields.Required("_energyIcon", _energyIcon);
    fields("_selectedColor", _selectedColor);
}

void TournamentRewardPerTierListItem::SetTier(int tier) {
    SetTierSprites(_spritesTierLevel, tier);
    // Written as the language writes numbers, as every number the game shows.
    _labelRankingValue->SetText(localization::Number(tier) + ".");
}

void TournamentRewardPerTierListItem::SetSoftCurrentyReward(const std::string& text) {
    _labelRewardSoftCurrencyValue->SetText(text);
}

void TournamentRewardPerTierListItem::SetHardCurrencyReward(const std::string& text) {
    _labelRewardHardCurrencyValue->SetText(text);
}

void TournamentRewardPerTierListItem::SetEnergyReward(const std::string& text) {
    _labelRewardEnergyValue->GetSceneObject().SetActive(true);
    _labelRewardEnergyValue->SetText(text);
    _energyIcon->SetActive(true);
}

void TournamentRewardPerTierListItem::HideEnergyReward() {
    _labelRewardEnergyValue->GetSceneObject().SetActive(false);
    _energyIcon->SetActive(false);
}

void TournamentRewardPerTierListItem::SetScoreNeeded(const std::string& text) {
    _labelScoreNeededValue->SetText(text);
}

void TournamentRewardPerTierListItem::SetPlayerItem(bool isPlayer) {
    _playerIndicator->SetActive(isPlayer);
    _labelRankingValue->SetColor(isPlayer ? _selectedColor : Color::White);
    _spriteItemBackground->SetSprite(Sprite(isPlayer ? _playerBackgroundSpriteName : _normalBackgroundSprite));
}

void TournamentRewardPerTierListItem::SetIsPlayerTier(bool isPlayerTier) {
    _isPlayerTier = isPlayerTier;
    SetPlayerItem(isPlayerTier);
}

// The milestones' list.

void TournamentRewardPerTierView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_listItemInstance", _listItemInstance);
    fields.Required("_grid", _grid);
    fields("_hardCurrencyKey", _hardCurrencyKey);
    fields("_energyKey", _energyKey);
    fields.Required("_labelTimeleft", _labelTimeleft);
}

void TournamentRewardPerTierView::OnCreate() {
    _listItemInstance->SetActive(false);
}

void TournamentRewardPerTierView::SetTimeLeft(const std::string& text) {
    _labelTimeleft->SetText(text);
}

Routine TournamentRewardPerTierView::PopulateRewardsList(std::vector<TournamentScoreReward> rewards) {
    const Ref<TournamentRewardPerTierView> self(this);
    std::vector<Ref<TournamentRewardPerTierListItem>> rows;
    const int count = static_cast<int>(rewards.size());
    for (int tier = 1; tier <= count; ++tier) {
        const TournamentScoreReward& reward = rewards[static_cast<std::size_t>(count - tier)];
        // Under the list from the start, so that it goes with the list, and shown at the next frame.
        const Ref<SceneObject> object = Instantiate(_listItemInstance, Ref(&_grid->GetTransform()));
        object->SetActive(false);
        ResetLocal(*object);
        const Ref<TournamentRewardPerTierListItem> row = object->GetComponent<TournamentRewardPerTierListItem>();
        row->SetSoftCurrentyReward(core::FormattedString(reward.Currency().SoftCurrency()));
        row->SetHardCurrencyReward(Localization::Format(
            _hardCurrencyKey,
            App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{reward.Currency().HardCurrency()})));
        if (reward.Energy() < 1)
            row->HideEnergyReward();
        else
            row->SetEnergyReward(Localization::Format(_energyKey, reward.Energy()));
        row->SetScoreNeeded(Format(App::GetCurrentCulture(), "{0:N0}", reward.Score()));
        row->SetTier(tier);
        row->SetPlayerItem(false);
        row->SetIsPlayerTier(false);
        rows.push_back(row);
    }
    // Held at once rather than after the next frame: the list counts as filled from here, so a second press of the
    // tab before the rows show does not fill it twice.
    _listItems = rows;
    co_await NextFrame();
    if (!self) co_return;

    for (const Ref<TournamentRewardPerTierListItem>& row : rows) {
        SceneObject& object = row->GetSceneObject();
        object.GetTransform().SetLocalScale(Vector3::One);
        object.GetOrAddComponent<TweenAlpha>().SetValue(0);
        object.SetActive(true);
    }
    WidgetSystem::UpdateNow();
    co_await NextFrame();
    if (!self) co_return;

    for (const Ref<TournamentRewardPerTierListItem>& row : _listItems) {
        if (row) SlideIn(row->GetSceneObject());
    }
}

}  // namespace karvex::challenges
