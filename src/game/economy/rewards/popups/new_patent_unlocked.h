#pragma once

#include "framework/ui/popups/popup_view.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::economy {

/// Announces a new patent and then, if it raises any, the reward multipliers.
class NewPatentUnlockedPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    /// Once it is showing. It stays empty while the league promotion, if there is one, is up.
    void Init(pvp::Patent newPatent, pvp::Patent oldPatent, const Ref<ui::WindowView>& leaguePromotionPopup,
              float tokenMultiplier, float diamondMultiplier);

private:
    Routine ShowPopUp(Ref<ui::WindowView> leaguePromotionPopup);
    void SetCurrencyMultiplierReward(float tokenMultiplier, float diamondMultiplier);
    void SetTappable(bool isTappable);
    void Continue();

    Ref<SceneObject> _content;
    Ref<SceneObject> _patentStage;
    Ref<SceneObject> _currencyStage;
    Ref<Button> _tapToContinueBtn;
    Ref<SceneObject> _tapToContinueLabel;
    Ref<Label> _title;
    Ref<Label> _newPatentSentence;
    Ref<Image> _oldPatentIcon;
    Ref<Image> _newPatentIcon;
    Ref<SceneObject> _diamondRow;
    Ref<SceneObject> _tokenRow;
    Ref<Label> _diamondCurrencie;
    Ref<Label> _tokenCurrencie;
    /// Seconds before the player may tap on.
    float _entranceTime = 1;
    bool _hasMultiplierToShow = false;
};

/// Shows the celebration of a new patent, if the server has switched that on.
class NewPatentUnlockedController {
public:
    explicit NewPatentUnlockedController(ui::PopupFactory& popupFactory,
                                         const Ref<ui::WindowView>& leaguePromotionPopup = {});

    void Show(pvp::Patent newPatent, pvp::Patent oldPatent);
    Ref<NewPatentUnlockedPopup> GetNewPatentUnlockedPopup() const;

private:
    Ref<ui::PopupFactory> _popupFactory;
    Ref<ui::WindowView> _leaguePromotionPopup;
};

}  // namespace karvex::economy
