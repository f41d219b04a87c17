#pragma once

namespace karvex::menus {
/// The game lists its screens; the framework only compares their ids.
enum class MenusScreen;
}  // namespace karvex::menus

namespace karvex::ui {
using menus::MenusScreen;
}  // namespace karvex::ui
