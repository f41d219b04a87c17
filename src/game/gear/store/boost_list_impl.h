#pragma once

// The bodies of the boost list and its entries, for the one source file that instantiates them for patterns and
// decals.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/store/boost_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::gear {

namespace boostlist {

/// Whether the boost is one of the season's, to be shown.
inline bool CanBeShown(const TemporaryBoostData& boost, TimeSpan extraTime = TimeSpan::Zero()) {
    return pvp::TemporaryBoostsConfig::Get().CanTemporaryBoostBeShown(boost.UniqueId(), extraTime);
}

inline double SecondsLeft(const TemporaryBoostData& boost) {
    return (pvp::TemporaryBoostsConfig::Get().GetTemporaryBoostEndDate(boost.UniqueId()) - core::TrustedClock::UtcNow())
        .TotalSeconds();
}

}  // namespace boostlist

// The list item

template <class TData>
void TemporaryBoostListItem<TData>::Describe(Fields& fields) {
    fields.Required("texture", _texture);
    fields("clock", _clock);
    fields.Required("boostNameText", _boostNameText);
    fields.Required("amountAvailableText", _amountAvailableText);
    fields("text", _text);
    fields("duration", _duration);
    fields("highlight", _highlight);
    fields("equipped", _equipped);
    fields.Required("button", _button);
    fields("seasonalEffect", _seasonalEffect);
    fields("remainingSeasonalTime", _remainingSeasonalTime);
    fields("textEffect", _textEffect);
    fields("limitedTimeOffer", _limitedTimeOffer);
    fields.Method("OnLocalize", &TemporaryBoostListItem<TData>::OnLocalize);
}

template <class TData>
void TemporaryBoostListItem<TData>::SetData(const Ref<TData>& data) {
    _data = data;
    if (data) OnLocalize();
}

template <class TData>
std::string TemporaryBoostListItem<TData>::DisplayedAmountAvailableText() const {
    return _amountAvailableText->Text();
}

template <class TData>
void TemporaryBoostListItem<TData>::SetSelected(bool selected) {
    _isSelected = selected;
    _highlight->GetSceneObject().SetActive(selected);
}

template <class TData>
void TemporaryBoostListItem<TData>::SetTexture(const Ref<Texture>& texture, Color colour) {
    _texture->SetTexture(texture);
    const bool seasonalDecal = _data && _data->Seasonal() && _data->ItemCategory == store::ItemCategory::Decal;
    _texture->SetColor(seasonalDecal ? Color::White : colour);
    if (seasonalDecal) _texture->SetMaterial(nullptr);
}

template <class TData>
void TemporaryBoostListItem<TData>::SetItemInfo(
    const std::string& description, TimeSpan durationInfo, const std::string& boostName,
    std::function<void(const std::string&)> onSeasonalPDDestroyed,
    std::function<void(const Ref<TData>&)> onSeasonalPatternOrDecalDestroyedModifyStoreButton) {
    if (onSeasonalPDDestroyed) OnSeasonalPatternOrDecalDestroyedModifyList = std::move(onSeasonalPDDestroyed);
    if (onSeasonalPatternOrDecalDestroyedModifyStoreButton)
        OnSeasonalPatternOrDecalDestroyedModifyStoreButton =
            std::move(onSeasonalPatternOrDecalDestroyedModifyStoreButton);
    _boostNameText->SetText(ToUpper(boostName));
    // The moving text effect, where there is one, writes the description into the label itself, so that a long one
    // scrolls.
    if (_textEffect) {
        _textEffect->RecalculateData(ToUpper(description));
    } else if (_text) {
        _text->SetText(ToUpper(description));
    }
    _duration->SetText(ui::WidgetUtils::FormatTimeSpanByBiggestUnit(durationInfo, true));
    _end = DateTime::MaxValue();
    if (!_data->Seasonal()) return;
    const pvp::TemporaryBoostsConfig& config = pvp::TemporaryBoostsConfig::Get();
    if (config.CanTemporaryBoostBeShown(_data->UniqueId(), _data->Duration())) {
        // The decal's season first, then the pattern's: each that runs now gives the end, the pattern's last.
        const auto runningEnd = [&](const std::vector<pvp::SeasonalTemporaryBoost>& seasons) {
            const auto season = std::ranges::find(seasons, _data->UniqueId(), &pvp::SeasonalTemporaryBoost::id);
            if (season != seasons.end() && season->IsInDates(core::TrustedClock::UtcNow(), TimeSpan::Zero()))
                _end = season->endDate.ToUniversalTime();
        };
        runningEnd(config.SeasonalDecals);
        runningEnd(config.SeasonalPatterns);
    }
    if (!boostlist::CanBeShown(*_data)) {
        if (_remainingSeasonalTime) _remainingSeasonalTime->SetText("");
        if (_clock) _clock->GetSceneObject().SetActive(false);
    }
}

template <class TData>
void TemporaryBoostListItem<TData>::SetAmount() {
    _amountAvailableText->SetText(_data->ShortAmountAndCapDescription());
    if (!_data->Seasonal() || boostlist::CanBeShown(*_data)) return;
    OnSeasonalPatternOrDecalDestroyedModifyStoreButton(_data);
    // An applied boost keeps its entry, as the list keeps it when filled and when a season ends: otherwise the
    // list would hold an entry that is gone.
    if (_data->Amount() == 0 && !_data->IsEquipped()) {
        OnSeasonalPatternOrDecalDestroyedModifyList(_data->UniqueId());
        Destroy(GetSceneObject());
    }
}

template <class TData>
void TemporaryBoostListItem<TData>::SetEquipped(bool isEquipped) {
    _equipped->SetActive(isEquipped);
}

template <class TData>
void TemporaryBoostListItem<TData>::StartSeasonalAnimation() {
    if (!_seasonalEffect || _seasonalEffect->IsRunning()) return;
    const bool seasonal = _data && _data->Seasonal();
    _seasonalEffect->GetSceneObject().SetActive(seasonal);
    if (seasonal && boostlist::CanBeShown(*_data, _data->Duration()) && GetSceneObject().ActiveInHierarchy())
        StartRoutine(_seasonalEffect->StartEffect());
}

template <class TData>
void TemporaryBoostListItem<TData>::StopSeasonalAnimation() {
    if (_seasonalEffect && _seasonalEffect->IsRunning()) _seasonalEffect->StopEffect();
}

template <class TData>
void TemporaryBoostListItem<TData>::OnLocalize() {
    TemporaryBoostBonusLocalizationKeys keys;
    keys.gearRateBonusKey = "GearStoreDefensePoints";
    SetItemInfo(_data->GetItemDescription(keys, false), _data->Duration(), _data->Title());
    SetAmount();
    if (_limitedTimeOffer) _limitedTimeOffer->SetText(localization::Localization::Get("LimitedTimeOffer"));
}

template <class TData>
void TemporaryBoostListItem<TData>::OnEnable() {
    if (!_data) return;
    // The moving text effect recalculates here too: the texts pass through it.
    OnLocalize();
    if (!_data->Seasonal() || !boostlist::CanBeShown(*_data)) return;
    // Its routine went with the disabling: start the highlight afresh rather than leave it frozen as running.
    if (_seasonalEffect) _seasonalEffect->GetSceneObject().SetActive(true);
    StopSeasonalAnimation();
    StartSeasonalAnimation();
}

template <class TData>
void TemporaryBoostListItem<TData>::OnUpdate() {
    // An entry whose boost has no running season keeps the latest date as its end: it has nothing to count down.
    if (_end == DateTime::MaxValue() || _stopUpdating) return;
    const TimeSpan left = _end - core::TrustedClock::UtcNow();
    if (left.TotalSeconds() <= 0) {
        if (_remainingSeasonalTime) _remainingSeasonalTime->SetText("");
        if (_clock) _clock->GetSceneObject().SetActive(false);
        if (!_data) return;
        OnSeasonalPatternOrDecalDestroyedModifyStoreButton(_data);
        _stopUpdating = true;
        if (!_data->Owned() && _data->Amount() == 0) {
            OnSeasonalPatternOrDecalDestroyedModifyList(_data->UniqueId());
            Destroy(GetSceneObject());
        }
        return;
    }
    if (_remainingSeasonalTime && _data && boostlist::CanBeShown(*_data))
        _remainingSeasonalTime->SetText(ui::WidgetUtils::FormatTimeSpanShorter(left));
}

// The list

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::Describe(Fields& fields) {
    fields.Required("scrollRect", _scrollRect);
    fields.Required("listItemTemplate", _listItemTemplate);
    fields.Required("listItemSeasonalTemplate", _listItemSeasonalTemplate);
    fields("temporaryBoostBonusLocalizationKeys", _temporaryBoostBonusLocalizationKeys);
}

template <class TItem, class TData>
std::string TemporaryBoostMenuView<TItem, TData>::GetSeasonalItemDescription(const TemporaryBoostData& boost) {
    const PvpBonusParams& bonus = boost.BonusParams();
    std::vector<std::string> parts;
    const auto add = [&](float multiplier, const std::string& label) {
        if (multiplier > 1)
            parts.push_back(Format(App::GetCurrentCulture(), "+{0:N0}% {1}", (multiplier - 1) * 100, label));
    };
    add(bonus.damageBonusMult, pvp::PvpRevampLocalization::PatternDamageBonus());
    add(bonus.fireRateBonusMult, pvp::PvpRevampLocalization::PatternFireRateBonus());
    add(bonus.gearRatingBonusMult, pvp::PvpRevampLocalization::DecalDefenseBonus());
    add(bonus.spawnSpeedBonusMult, pvp::PvpRevampLocalization::DecalRespawnBonus());
    return Join(parts, " / ");
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::PopulateScrollView() {
    const std::vector<Ref<TData>> boosts = GetItemsData();
    if (boosts.empty() || _itemInstances.size() >= boosts.size()) return;
    std::vector<Ref<TData>> seasonal;
    for (const Ref<TData>& boost : boosts) {
        if (boost->Seasonal() &&
            (boostlist::CanBeShown(*boost) || boost->Owned() || (boost->IsEquipped() && boost->Amount() > 0)))
            seasonal.push_back(boost);
    }
    std::ranges::stable_sort(seasonal, std::greater<>(),
                             [](const Ref<TData>& boost) { return boostlist::SecondsLeft(*boost); });
    std::vector<Ref<TData>> ordered = seasonal;
    for (const Ref<TData>& boost : boosts) {
        if (std::ranges::find(seasonal, boost) == seasonal.end()) ordered.push_back(boost);
    }
    for (const Ref<TData>& boost : ordered) {
        if (!boost->Seasonal() || boostlist::CanBeShown(*boost) || boost->Owned() || boost->IsEquipped() ||
            boost->Amount() != 0)
            _itemInstances.push_back(AddItem(boost, _scrollRect->Content().GetTransform()));
    }
}

template <class TItem, class TData>
Ref<TItem> TemporaryBoostMenuView<TItem, TData>::AddItem(const Ref<TData>& boost, Transform& parent) {
    const Ref<SceneObject>& chosen = boost->Seasonal() ? _listItemSeasonalTemplate : _listItemTemplate;
    const Ref<TItem> item = Instantiate(chosen, parent)->template GetComponent<TItem>();
    SetupTemporaryBoostDataOnTemplate(*item, boost);
    return item;
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::SetupTemporaryBoostDataOnTemplate(TItem& item, const Ref<TData>& boost) {
    if (!boost) return;
    // The handlers come before the boost, not with the texts after it: the entry's first texts may already find its
    // season over and remove it, and the list must hear of that. The list forgets exactly the entry that removed
    // itself, rather than searching its entries by the boost's id from the last: an entry that goes while its boost
    // is applied, or another entry of the same boost, would have the search keep a gone entry or drop a live one.
    item.OnSeasonalPatternOrDecalDestroyedModifyList =
        Guard(this, [this, entry = Ref(&item)](const std::string&) { OnSeasonalPatternOrDecalExpired(entry.Get()); });
    item.OnSeasonalPatternOrDecalDestroyedModifyStoreButton =
        Guard(this, [this](const Ref<TData>& expired) { ApplyOnItemChangeWhenPatternOrDecalExpire(expired); });
    item.SetData(boost);
    if (boost->Seasonal()) item.StartSeasonalAnimation();
    item.SetItemInfo(boost->GetItemDescription(_temporaryBoostBonusLocalizationKeys, false), boost->Duration(),
                     boost->Title(), item.OnSeasonalPatternOrDecalDestroyedModifyList,
                     item.OnSeasonalPatternOrDecalDestroyedModifyStoreButton);
    item.SetAmount();
    item.SetEquipped(boost->IsEquipped());
    item.SetTexture(boost->GetTexture(), boost->Color());
    item.GetButton().Clicked.Subscribe(this, [this, boost] {
        SelectItem(FindIndex(boost.Get()));
        ScrollUntilVisible(0.2F);
    });
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::OnSeasonalPatternOrDecalExpired(const TItem* item) {
    // Exactly the entry that goes: the list's own test could pick another, or none.
    const auto found = std::ranges::find(_itemInstances, item, [](const Ref<TItem>& entry) { return entry.Get(); });
    if (found == _itemInstances.end()) return;
    const int index = static_cast<int>(found - _itemInstances.begin());
    _itemInstances.erase(found);
    // An entry above the selection moves it up by one, so that the selection stays on its entry.
    if (index < _selectedIndex) {
        --_selectedIndex;
    } else if (index == _selectedIndex) {
        // The index now names the entry after the one that went, which was never selected: nothing to deselect.
        _selectedIndex = -1;
        SelectItem(0);
    }
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::ApplyOnItemChangeWhenPatternOrDecalExpire(const Ref<TData>& boost) {
    if (ItemChanged.HasSubscribers()) ItemChanged(boost);
}

template <class TItem, class TData>
bool TemporaryBoostMenuView<TItem, TData>::SelectItem(int index) {
    const int count = static_cast<int>(_itemInstances.size());
    if (_selectedIndex >= 0 && _selectedIndex < count && _itemInstances[_selectedIndex])
        _itemInstances[_selectedIndex]->SetSelected(false);
    bool selected = false;
    if (index >= 0 && index < count && _itemInstances[index]) {
        _itemInstances[index]->SetSelected(true);
        _selectedItem = _itemInstances[index]->Data();
        selected = true;
    } else {
        _selectedItem = {};
    }
    _selectedIndex = index;
    ItemChanged(_selectedItem);
    return selected;
}

template <class TItem, class TData>
int TemporaryBoostMenuView<TItem, TData>::FindIndex(const TData* boost) const {
    for (int i = 0; i < static_cast<int>(_itemInstances.size()); ++i) {
        if (_itemInstances[i] && _itemInstances[i]->Data().Get() == boost) return i;
    }
    return -1;
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::SelectAndScrollToItem(const Ref<TData>& boost) {
    const int index = std::max(FindIndex(boost.Get()), 0);
    const Vector2 scrolled = _scrollRect->Position();
    float target = 0;
    if (SelectItem(index)) {
        // The entry at the top of the view, below the list's own top inset, as far as the list's end allows.
        WidgetSystem::UpdateNow();
        const Ref<Column> column = _scrollRect->GetComponentInChildren<Column>();
        const float top = column ? column->Padding().top : 0;
        const Rect entry =
            _itemInstances[index]->template GetComponent<RectTransform>()->RectIn(_scrollRect->GetTransform());
        const Rect frame = _scrollRect->GetComponent<RectTransform>()->LocalRect();
        target = scrolled.y + (frame.Top() - entry.Top()) - top;
        // From far off it jumps to within a third of the view first, so that the glide stays short.
        const float third = frame.height / 3;
        if (std::abs(scrolled.y - target) > third) {
            _scrollRect->SetPosition({scrolled.x, scrolled.y > target ? target + third : target - third});
        }
    }
    // The content's place belongs to the scroll view, which pulls it back within its limits whenever the layout
    // changes, so a tween of the content would be fought: the scroll view glides there on its own spring instead, at
    // a rate that brings it most of the way in half a second, as the eased half-second tween would.
    _scrollRect->SpringTo({_scrollRect->Position().x, target}, 3 / 0.5F);
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::ScrollUntilVisible(float duration) {
    if (_selectedIndex < 0 || _selectedIndex >= static_cast<int>(_itemInstances.size())) return;
    const Ref<TItem>& item = _itemInstances[_selectedIndex];
    if (!item) return;
    // In the scroll view's own space, where up is up and the scroll view keeps its limits and its glide; the layout
    // places the entries, so their anchored positions say nothing of where they are.
    WidgetSystem::UpdateNow();
    const Rect entry = item->template GetComponent<RectTransform>()->RectIn(_scrollRect->GetTransform());
    const Rect frame = _scrollRect->GetComponent<RectTransform>()->LocalRect();
    const Vector2 scrolled = _scrollRect->Position();
    std::optional<float> target;
    if (entry.Top() > frame.Top()) {
        target = scrolled.y - (entry.Top() - frame.Top());
    } else if (entry.Bottom() < frame.Bottom()) {
        target = scrolled.y + (frame.Bottom() - entry.Bottom());
    }
    if (!target) return;
    if (duration > 0) {
        // On the scroll view's own spring, for the reason above: most of the way within the duration, as an easing out
        // would be.
        _scrollRect->SpringTo({scrolled.x, *target}, 3 / duration);
    } else {
        _scrollRect->SetPosition({scrolled.x, *target});
    }
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::SetEquippedItem(const TData* boost) {
    for (const Ref<TItem>& item : _itemInstances) {
        item->SetEquipped(item->Data().Get() == boost && boost);
    }
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::CreateIfNew(const Ref<TData>& boost) {
    if (FindIndex(boost.Get()) >= 0) return;
    Transform& content = _scrollRect->Content().GetTransform();
    if (boost->Seasonal()) {
        CreateIfNewSeasonal(boost, content);
    } else {
        CreateIfNewNonSeasonal(boost, content);
    }
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::CreateIfNewNonSeasonal(const Ref<TData>& boost, Transform& parent) {
    _itemInstances.push_back(AddItem(boost, parent));
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::CreateIfNewSeasonal(const Ref<TData>& boost, Transform& parent) {
    const Ref<TItem> item = AddItem(boost, parent);
    // Among the seasonal entries, by the time left in their season; the list keeps its entries in the order of the
    // content's children, with the seasonal ones first.
    const double left = boostlist::SecondsLeft(*boost);
    int position = 0;
    for (; position < static_cast<int>(_itemInstances.size()); ++position) {
        const Ref<TData>& other = _itemInstances[position]->Data();
        if (!other->Seasonal()) break;
        if (boostlist::SecondsLeft(*other) < left) break;
    }
    item->GetTransform().SetSiblingIndex(position);
    _itemInstances.insert(_itemInstances.begin() + position, item);
    // The selection stays on its entry rather than on its old place.
    if (position <= _selectedIndex) ++_selectedIndex;
}

template <class TItem, class TData>
void TemporaryBoostMenuView<TItem, TData>::SetItemAmount(const TData* boost) {
    const int index = FindIndex(boost);
    if (index >= 0) _itemInstances[index]->SetAmount();
}

template <class TItem, class TData>
ITemporaryBoostListItem* TemporaryBoostMenuView<TItem, TData>::SelectedBoostListItem() const {
    if (_selectedIndex < 0 || _selectedIndex >= static_cast<int>(_itemInstances.size())) return nullptr;
    return _itemInstances[_selectedIndex].Get();
}

}  // namespace karvex::gear
