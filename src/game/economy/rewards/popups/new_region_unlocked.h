#pragma once

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::campaign {
class RegionData;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::economy {

/// Announces a new city and, if it has one, its coin multiplier; the last tap leaves for the hub.
class NewRegionUnlockedPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void Init(const campaign::RegionData& region);
    void SetCurrencyMultiplier(float currencyMultiplierReward);

private:
    /// The entrance has ended, and the player may tap on.
    void Finish();
    void Continue();
    void ShowCurrencie();

    Ref<Button> _continueBtn;
    Ref<Label> _sentenceNewRegion;
    Ref<Label> _newRegionName;
    Ref<Label> _newCurrencieSentence;
    Ref<Label> _newCurrencieValue;
    Ref<SceneObject> _tapToContinueLabel;
    bool _hasMultiplierToShow = false;
};

/// Prepares the celebration when a region is unlocked, and shows it when the player goes on.
class NewRegionUnlockedController {
public:
    explicit NewRegionUnlockedController(ui::PopupFactory& popupFactory);

    void Setup(const campaign::RegionData& region);
    void Show();

private:
    Ref<ui::PopupFactory> _popupFactory;
    Ref<NewRegionUnlockedPopup> _popup;
};

}  // namespace karvex::economy
