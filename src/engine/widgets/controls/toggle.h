#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/widgets/controls/button.h"

namespace karvex {

class Toggle;

/// Lets only one of the toggles below it be on.
class ToggleGroup : public Component {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<Toggle>> Toggles() const;
    Ref<Toggle> ActiveToggle() const;
    /// Whether tapping the one that is on switches it off.
    bool AllowsSwitchOff() const { return _allowSwitchOff; }

private:
    bool _allowSwitchOff = false;
};

/// A button that is on or off, and shows its child "On" or "Off" accordingly.
class Toggle : public Button {
public:
    Signal<bool> ValueChanged;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

protected:
    void OnCreate() override;
    void OnClick() override;

private:
    void Set(bool isOn, bool notify);
    void ShowValue();

    bool _isOn = false;
    Handlers _onChange;
};

}  // namespace karvex
