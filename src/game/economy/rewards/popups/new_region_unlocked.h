#pragma once

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class ClipPlayer;
class Label;
}  // namespace karvex

namespace karvex::campaign {
class RegionData;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::economy {

/// Tells the new-region popup that its entrance animation has ended; the animation calls `Finish` at its end.
class AnimationNewRegion : public Component {
public:
    Signal<> OnFinish;

    void Describe(Fields& fields) override;
    void Finish() { OnFinish(); }
};

/// Announces a new city and, if it has one, its coin multiplier; the last tap leaves for the hub.
class NewRegionUnlockedPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void Init(const campaign::RegionData& region);
    void SetRegion(const campaign::RegionData& region);
    void SetCurrencyMultiplier(float currencyMultiplierReward);
    /// Shows the multiplier first, when there is one to show; the menus' hub follows.
    void Continue(bool showCurrencie);
    void ShowCurrencie();

private:
    void OnEntranceFinished();

    Ref<Button> _continueBtn;
    Ref<Label> _sentenceNewRegion;
    Ref<Label> _newRegionName;
    Ref<Label> _title;
    Ref<Label> _newCurrencieSentence;
    Ref<Label> _newCurrencieValue;
    Ref<Label> _tapToContinueLabel;
    Ref<ClipPlayer> _animator;
    Ref<AnimationNewRegion> _animationNewRegion;
};

/// Prepares the celebration when a region is unlocked, and shows it when the player goes on.
// The factory hands out a popup that is not showing and starts hidden, so the set-up has none to dismiss.
class NewRegionUnlockedController {
public:
    explicit NewRegionUnlockedController(ui::PopupFactory& popupFactory);

    void Setup(const campaign::RegionData& region);
    void Show();

private:
    Ref<ui::PopupFactory> _popupFactory;
    Ref<NewRegionUnlockedPopup> _newRegionUnlockedPopup;
};

}  // namespace karvex::economy
