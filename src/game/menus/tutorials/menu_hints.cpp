/*
 * Keeps one shared set of the hints that are up and has enabled markers follow it through the
 * `Changed` signal. A marker also reads the set when it is enabled, which catches up on changes
 * signalled while it was not subscribed.
 */
#include "game/menus/tutorials/menu_hints.h"

#include <utility>

#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::menus {

KARVEX_COMPONENT(MenuHint);

MenuHints& MenuHints::Get() {
    static Global<MenuHints> hints;
    return *hints;
}

void MenuHints::Show(Hint hint, bool shown) {
    // Showing a hint that is already up, or dismissing one that is down, sends no signal.
    const bool changed = shown ? _shown.insert(hint).second : _shown.erase(hint) > 0;
    if (changed) Changed();
}

void MenuHints::DismissAll() {
    _shown.clear();
    Changed();
}

void MenuHints::DismissAllBut(std::initializer_list<Hint> kept) {
    std::set<Hint> stillShown;
    for (const Hint hint : kept) {
        // Being kept does not raise a hint: with only Play up and Gear kept, none remains.
        if (IsShown(hint)) stillShown.insert(hint);
    }
    _shown = std::move(stillShown);
    Changed();
}

void MenuHint::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("_id", _id);
    fields.Required("_marker", _marker);
}

void MenuHint::SetId(Hint id) {
    _id = id;
    Refresh();
}

void MenuHint::OnEnable() {
    MenuHints::Get().Changed.Subscribe(this, &MenuHint::Refresh);
    Refresh();
}

void MenuHint::OnDisable() {
    MenuHints::Get().Changed.Unsubscribe(this, &MenuHint::Refresh);
}

void MenuHint::Refresh() {
    _marker->SetActive(MenuHints::Get().IsShown(_id));
}

}  // namespace karvex::menus
