#pragma once

#include <any>
#include <vector>

#include "framework/core/services/dependency_resolver.h"
#include "game/home/startup/startup_popup_linker.h"
#include "game/menus/menus_screen.h"

namespace karvex::menus {

class MenusUiControl;

/// A component of the menus that needs something which exists only once the application has started.
template <class T>
class IDependent {
public:
    virtual ~IDependent() = default;

    virtual void Inject(T& dependency) = 0;
    virtual T* GetDependency() const = 0;
};

/// What the application hands to the menus after each load, before their first frame.
class MenusResolver : public core::DependencyResolver<MenusResolver> {
public:
    void Describe(Fields& fields) override;

    void Setup(MenusScreen screen, std::any screenParameter);

    /// Gives it to every component of the listed objects that asks for its type.
    template <class T>
    void Inject(T& dependency) const {
        for (const Ref<SceneObject>& object : _dependents) {
            for (const auto& dependent : object->GetComponents<IDependent<T>>()) dependent->Inject(dependency);
        }
    }

private:
    Ref<MenusUiControl> _menuControl;
    std::vector<Ref<SceneObject>> _dependents;
    home::StartupPopupLinker _startupPopupLinker;
};

}  // namespace karvex::menus
