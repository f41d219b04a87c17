#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace karvex::campaign {

class SpecOpsCard;
class SpecOpsDivision;

/// The spec ops of all cities as one row of cards, which glides to any of them. It is built anew each time it appears.
class SpecOpsCardList : public Component {
public:
    void Describe(Fields& fields) override;

    float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }
    void SetMoveSpeedMultiplier(float multiplier) { _moveSpeedMultiplier = multiplier; }
    /// A card's index runs on into the following cities, and stops at the last card of all.
    SpecOpsCard& MoveTo(int city, int card);
    /// The same, at once.
    SpecOpsCard& SetPosition(int city, int card);
    SpecOpsCard& MoveToLast();
    bool IsMoving() const;
    SpecOpsCard& GetCard(int city, int card) const { return *_cards.at(city).at(card); }
    /// Those of the selected city.
    bool IsAllPicturesReady() const;

    void FadeOtherCards(int city, int card);
    /// Hides the cards of all other cities.
    void FilterCity(const std::vector<int>& cities);
    void DisableFilter();
    void Finished() { FilterCity({}); }

private:
    void OnEnable() override;
    void OnUpdate() override;
    void RemoveCards();
    void LayOut();
    std::vector<Ref<SpecOpsCard>> CardsFrom(int city) const;
    float Position() const;
    void ScrollTo(float position);

    // The templates of a card and of a city title.
    Ref<SceneObject> _card;
    Ref<SceneObject> _division;
    float _divisionWidth = 0;
    float _spacing = 0;
    float _positionY = 0;
    float _moveSpeed = 1;
    /// The inverse of the scroll's smoothing time.
    float _moveAccel = 1;
    float _startOffset = 0;
    /// Where a card comes to rest, in the parent's space.
    float _moveOffset = 0;
    float _movingThreshold = 1;

    // Both by city.
    std::vector<std::vector<Ref<SpecOpsCard>>> _cards;
    std::vector<Ref<SpecOpsDivision>> _divisions;
    std::optional<float> _targetPosition;
    float _velocity = 0;
    float _moveSpeedMultiplier = 1;
};

}  // namespace karvex::campaign
