#include "game/campaign/specops/spec_ops_card_list.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_card.h"
#include "game/profile/profile.h"

namespace karvex::campaign {
namespace {

RectTransform& RectOf(const Component& component) {
    return *component.GetComponent<RectTransform>();
}

}  // namespace

KARVEX_COMPONENT(SpecOpsCardList);

void SpecOpsCardList::Describe(Fields& fields) {
    fields.Required("_card", _card);
    fields.Required("_division", _division);
    fields("_divisionWidth", _divisionWidth);
    fields("_spacing", _spacing);
    fields("_positionY", _positionY);
    fields("_moveSpeed", _moveSpeed);
    fields("_moveAccel", _moveAccel);
    fields("_startOffset", _startOffset);
    fields("_moveOffset", _moveOffset);
    fields("_movingThreshold", _movingThreshold);
}

// The card and title templates are resources, as every template of our content is, not objects of the scene: there is
// nothing to show before the copying or to hide after it, and a copy is made switched on. A copy comes with its
// template's local placement, which the layout then overrides.
void SpecOpsCardList::OnEnable() {
    // The city titles are made afresh with the cards: a staging fades out the titles that it passes over, and kept
    // ones would stay faded out in the next staging of the same visit to the menus.
    RemoveCards();
    for (const Ref<RegionData>& region : App::User().Regions()) {
        const Ref<SpecOpsDivision> division =
            _divisions.emplace_back(Instantiate(_division, GetTransform())->GetComponent<SpecOpsDivision>());
        division->SetTitle(ToUpper(region->Title(), localization::Localization::CurrentCulture()));

        std::vector<Ref<SpecOpsCard>>& cards = _cards.emplace_back();
        for (const Ref<LevelData>& level : region->SpecialLevels()) {
            cards.emplace_back(Instantiate(_card, GetTransform())->GetComponent<SpecOpsCard>())
                ->SetData(level.As<SpecialLevelData>());
        }
    }
    // The row was rebuilt, so a target kept from the last showing points at cards that are gone; it starts empty again
    // and at rest, at the zero position (set after the copies, which are placed relative to the row, not before).
    _targetPosition.reset();
    _velocity = 0;
    ScrollTo(0);
    LayOut();
}

void SpecOpsCardList::RemoveCards() {
    for (const Ref<SpecOpsCard>& card : CardsFrom(0)) Destroy(card->GetSceneObject());
    for (const Ref<SpecOpsDivision>& division : _divisions) Destroy(division->GetSceneObject());
    _cards.clear();
    _divisions.clear();
}

void SpecOpsCardList::OnUpdate() {
    LayOut();
    if (!_targetPosition) return;
    ScrollTo(SmoothDamp(Position(), *_targetPosition, _velocity, 1 / _moveAccel, _moveSpeed * _moveSpeedMultiplier,
                        Time::DeltaTime()));
}

void SpecOpsCardList::LayOut() {
    float x = _startOffset;
    for (std::size_t city = 0; city < _cards.size(); ++city) {
        if (city == 0) {
            _divisions[city]->GetSceneObject().SetActive(false);
        } else {
            RectOf(*_divisions[city]).SetAnchoredPosition({x, 0});
            x += _divisionWidth;
        }
        for (const Ref<SpecOpsCard>& card : _cards[city]) {
            RectOf(*card).SetAnchoredPosition({x, _positionY});
            x += card->Width() + _spacing;
        }
    }
}

std::vector<Ref<SpecOpsCard>> SpecOpsCardList::CardsFrom(int city) const {
    std::vector<Ref<SpecOpsCard>> cards;
    for (std::size_t index = city; index < _cards.size(); ++index) {
        cards.insert(cards.end(), _cards[index].begin(), _cards[index].end());
    }
    return cards;
}

float SpecOpsCardList::Position() const {
    return RectOf(*this).AnchoredPosition().x;
}

void SpecOpsCardList::ScrollTo(float position) {
    RectOf(*this).SetAnchoredPosition({position, RectOf(*this).AnchoredPosition().y});
}

SpecOpsCard& SpecOpsCardList::MoveTo(int city, int card) {
    const std::vector<Ref<SpecOpsCard>> cards = CardsFrom(city);
    // Past the last card of the last city the row stops at that card rather than reading past its end.
    SpecOpsCard& target = *cards.at(std::min<std::size_t>(card, cards.size() - 1));
    // Laid out first: a card widened earlier in this frame has moved the ones after it, and a target taken from the
    // last frame's places would leave the row at rest beside its card.
    LayOut();
    _targetPosition = _moveOffset - RectOf(target).AnchoredPosition().x;
    return target;
}

SpecOpsCard& SpecOpsCardList::SetPosition(int city, int card) {
    SpecOpsCard& target = MoveTo(city, card);
    ScrollTo(*_targetPosition);
    return target;
}

SpecOpsCard& SpecOpsCardList::MoveToLast() {
    // The last city only closes the map.
    const int city = static_cast<int>(_cards.size()) - 2;
    return MoveTo(city, static_cast<int>(_cards.at(city).size()) - 1);
}

bool SpecOpsCardList::IsMoving() const {
    return _targetPosition && std::abs(*_targetPosition - Position()) > _movingThreshold;
}

bool SpecOpsCardList::IsAllPicturesReady() const {
    return std::ranges::all_of(_cards.at(App::User().Regions().Selected()->Number()),
                               [](const Ref<SpecOpsCard>& card) { return card->IsPictureReady(); });
}

void SpecOpsCardList::FadeOtherCards(int city, int card) {
    const SpecOpsCard* spared = &GetCard(city, card);
    for (const Ref<SpecOpsCard>& other : CardsFrom(0)) {
        if (other != spared) other->FadeOut();
    }
    for (const Ref<SpecOpsDivision>& division : _divisions) division->FadeOut();
}

void SpecOpsCardList::FilterCity(const std::vector<int>& cities) {
    for (int city = 0; city < std::ssize(_cards); ++city) {
        const bool isShown = std::ranges::find(cities, city) != cities.end();
        for (const Ref<SpecOpsCard>& card : _cards[city]) card->GetSceneObject().SetActive(isShown);
    }
}

void SpecOpsCardList::DisableFilter() {
    for (const Ref<SpecOpsCard>& card : CardsFrom(0)) card->GetSceneObject().SetActive(true);
}

}  // namespace karvex::campaign
