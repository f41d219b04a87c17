#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/ui/screens/screen_id.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/view_controller.h"

namespace karvex::ui {

/// One screen: its id, the windows that make it up, and their controllers. A new one is made for each request.
class ScreenViewController : public ViewController {
public:
    using Arguments = std::map<std::string, std::string>;

    explicit ScreenViewController(MenusScreen type) : _type(type) {}

    MenusScreen Type() const { return _type; }
    const std::vector<Ref<WindowView>>& Windows() const { return _windows; }
    const Arguments& Args() const { return _args; }
    void SetArgs(Arguments viewArgs) { _args = std::move(viewArgs); }

    void AddWindowView(const Ref<WindowView>& view);
    void RemoveWindowView(const Ref<WindowView>& view);
    void AddWindowViewController(std::shared_ptr<WindowViewController> controller);
    /// A child without a window, which is told of presenting and dismissing too.
    void AddViewController(std::shared_ptr<ViewController> controller);

    /// The first child of exactly that class: `FindController<TopBarViewController>()` is the top bar's. One getter
    /// by class, since the top bar belongs to the menus and this layer does not know its class.
    template <class T>
    std::shared_ptr<T> FindController() const {
        return std::static_pointer_cast<T>(FindController(typeid(T)));
    }

    /// These two tell the children; overrides call them first. The windows are shown after `OnPresent`.
    void OnPresent() override;
    void OnDismiss() override;
    /// The player has stepped back from it.
    virtual void OnPop() {}

private:
    std::shared_ptr<ViewController> FindController(const std::type_info& type) const;

    MenusScreen _type;
    std::vector<Ref<WindowView>> _windows;
    std::vector<std::shared_ptr<ViewController>> _viewControllers;
    Arguments _args;
};

}  // namespace karvex::ui
