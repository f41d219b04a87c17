#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Image;
class Label;
class LayoutGroup;
class ProgressBar;
class Texture;
}  // namespace karvex
namespace karvex::ui {
class SimpleScrollSnap;
}

namespace karvex::profilehub {

/// One patent of the ladder: its insignia and its name, moved up and written larger while it is the player's.
class PlayerInfoPatentViewItem final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSelected(bool selected) { SetSelected(selected, false); }
    /// Nothing when it is in that state already, unless forced.
    void SetSelected(bool selected, bool force);
    void SetPatentName(const std::string& patentName);
    void SetPatentTexture(const Ref<Texture>& texture);

    pvp::Patent ItemPatent = pvp::Patent::CopperRaven;

private:
    void OnCreate() override;
    void OnDestroy() override;

    int _selectedSize = 24;
    int _notSelectedSize = 18;
    Ref<Image> _patentTexture;
    Ref<Label> _patentLabel;
    /// How far the insignia and the name move when selected.
    Vector3 _selectedOffSet;
    Color _selectedColor = Color::White;
    Color _notSelectedColor = Color::White;
    bool _isSelected = false;
};

/// A scrolling ladder of every patent that marks the player's and shows the progress to the next rank.
class PatentInfoView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Applied at once when the ladder is built, else when it is.
    void SetPlayerCurrentPatent(pvp::Patent currentPatent, float currentRankXp, float nextRankXp);
    void SetPlayerInfo(pvp::Patent patent, float currentRankXp, float nextRankXp);

private:
    void OnCreate() override;
    void OnStart() override;
    Routine Build();
    Routine InitializeView();

    Ref<LayoutGroup> _uigrid;
    Ref<SceneObject> _patentItem;
    Ref<SceneObject> _selectObjParent;
    Ref<ProgressBar> _progressBarCurrentRank;
    Ref<Label> _labelCurrentRank;
    /// The player's XP in the rank and the XP of the next rank.
    std::string _rankFormat = "{0} / {1}";
    Ref<ui::SimpleScrollSnap> _snap;

    std::optional<pvp::Patent> _currentPatent;
    float _currentRankXp = 0;
    float _nextRankXp = 0;
    std::vector<Ref<PlayerInfoPatentViewItem>> _items;
};

}  // namespace karvex::profilehub
