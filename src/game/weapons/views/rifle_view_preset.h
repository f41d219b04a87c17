#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace karvex::weapons {

/// The points from which the viewer looks at one weapon's model and at its parts.
class RifleViewPreset : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Transform> BaseView() const { return _baseView; }
    Ref<Transform> ScopeView() const { return _scopeView; }
    Ref<Transform> BodyView() const { return _bodyView; }
    /// Also the silencer's.
    Ref<Transform> MuzzleView() const { return _muzzleView; }
    Ref<Transform> ClipView() const { return _clipView; }
    Ref<Transform> GripView() const { return _gripView; }
    Ref<Transform> AmmoView() const { return _ammoView; }
    /// Empty for a name that is no part's.
    Ref<Transform> ViewOf(std::string_view partName) const;
    /// Activates that view point, with whatever it carries, and deactivates the others.
    void ShowOnly(const Ref<Transform>& view) const;

private:
    Ref<Transform> _baseView;
    Ref<Transform> _scopeView;
    Ref<Transform> _bodyView;
    Ref<Transform> _muzzleView;
    Ref<Transform> _clipView;
    Ref<Transform> _gripView;
    Ref<Transform> _ammoView;
};

}  // namespace karvex::weapons
