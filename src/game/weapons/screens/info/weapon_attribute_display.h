#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::weapons {

/// A sliding panel that explains one of a weapon's special attributes. A change waits for the slide that is running.
class HCWeaponAttributeDisplay : public Component {
public:
    void Describe(Fields& fields) override;

    /// Shows the texts "<attribute>Title" and "<attribute>Desc"; an empty attribute hides the panel.
    void Show(const std::string& attribute);
    void Hide() { _shouldShow = false; }
    void PlayTweener(bool isShowing);

private:
    void OnUpdate() override;

    Ref<Tweener> _tweener;
    Ref<Label> _labelTitle;
    Ref<Label> _labelDesc;
    bool _shouldShow = false;
    bool _isShown = false;
};

}  // namespace karvex::weapons
