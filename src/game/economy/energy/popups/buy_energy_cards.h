#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::store {
class BuyPanel;
}

namespace karvex::economy {

class IEnergy;
class IEnergyFreeRefills;

/// "Free refills: 2" and "More in 3h05m".
std::string FreeRefillsRemainingText(int count);
std::string NextFreeRefillsText(const IEnergyFreeRefills& refills);

/// The refill card's lines about the free refills.
// It holds the energy rather than its free refills, which it reads through it, since only the energy can be followed
// safely by reference.
class BuyEnergyCard : public Component {
public:
    void Describe(Fields& fields) override;
    void SetEnergy(const Ref<IEnergy>& energy);

private:
    void OnUpdate() override;

    Ref<SceneObject> _refillInfo;
    Ref<SceneObject> _freeRefillInfo;
    Ref<Label> _freeRefillsText;
    Ref<Label> _moreFreeRefillsText;
    Ref<IEnergy> _energy;
};

/// The selected mission's cost, and how long that takes to recharge.
class WaitForEnergyCard : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    Ref<Label> _waitEnergyCostLabel;
    Ref<Label> _waitEnergyTimeLabel;
    std::string _waitEnergyTimeText;
};

/// Explains energy, in place of the popup's content, the first time that a player runs out of it.
class OutOfEnergyDialog : public Component {
public:
    void Describe(Fields& fields) override;
    void TryShowDialog();

private:
    void OnDisable() override;
    Routine ShowDialog();

    Ref<store::BuyPanel> _energyPanel;
    Ref<SceneObject> _popupRoot;
    std::string _dialogFirstOutOfEnergy;
    std::string _dialogFirstOutOfEnergyPaid;
};

}  // namespace karvex::economy
