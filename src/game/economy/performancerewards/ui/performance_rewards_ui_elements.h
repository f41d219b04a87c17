#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Button;
class Panel;
}  // namespace karvex

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::home {
class TopBarView;
}

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::economy {

class CollectRewardsPopupPlayer;
class PerformanceRewardArsenalSpeechBubble;
class PerformanceRewardBuyConfirmation;
class PerformanceRewardCeremonial;

/// What the presentation needs of the menus: the arsenal's buy area and buttons, the top bar, the popups; and the
/// ceremony popup and the speech bubble, which it makes, wires and destroys.
/// The arsenal is a window that the window factory makes, not part of this template, so its buy area, buy hint and
/// buttons are named by their paths under it; the top bar's panel and the two factories are found through the menu
/// shell.
class PerformanceRewardsUiElements : public Component {
public:
    void Describe(Fields& fields) override;

private:
    Ref<SceneObject> _speechBubbleTemplate;
    std::string _buyAreaTitle;
    std::string _buyAreaBackground;
    std::string _hintBuyWeaponObject;
    std::string _softCurrency;
    std::string _hardCurrency;

public:
    std::function<void()> OnSpeechBubbleShow;
    std::function<void()> OnSpeechBubbleSoftCurrencyClicked;
    std::function<void(std::function<void()>)> OnSpeechBubbleHardCurrencyClicked;
    std::function<void(std::function<void()>)> OnPopupOfferAccepted;
    std::function<void()> OnPopupGoToArsenal;
    Ref<weapons::Arsenal> Arsenal;

    Ref<home::TopBarView> TopBarView() const;
    Ref<Panel> TopBarPanel() const;
    Ref<Button> SoftCurrencyButton() const;
    Ref<Button> HardCurrencyButton() const;
    Ref<menus::DialogPopup> DialogPopup() const;
    CollectRewardsPopupPlayer& CollectRewardsPlayer() const;
    Ref<economy::PerformanceRewardBuyConfirmation> PerformanceRewardBuyConfirmation() const;
    /// Both are made when missing.
    Ref<PerformanceRewardCeremonial> Ceremonial();
    Ref<PerformanceRewardArsenalSpeechBubble> ArsenalSpeechBubble();
    bool HasCeremonial() const { return static_cast<bool>(_ceremonial); }

    void SpawnCeremonial();
    void DestroyCeremonial();
    void SpawnSpeechBubble();
    void DestroySpeechBubble();

    ui::PopupFactory& PopupFactory() const;
    ui::WindowFactory& WindowFactory() const;

private:
    void OnDestroy() override;
    Ref<SceneObject> InArsenal(const std::string& path) const;

    Ref<PerformanceRewardCeremonial> _ceremonial;
    Ref<PerformanceRewardArsenalSpeechBubble> _arsenalSpeechBubble;
};

}  // namespace karvex::economy
