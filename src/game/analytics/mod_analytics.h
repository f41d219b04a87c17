#pragma once

namespace karvex::mods {
class ModItem;
class StoreModPackData;
}  // namespace karvex::mods

namespace karvex::analytics {

/// The mod boxes and the mod store of the tournament.
class ModAnalytics {
public:
    /// The player confirmed taking an equipped mod out for good.
    static void LogDestroyMod(const mods::ModItem& mod);
    static void LogEnterModStoreOneTime();
    static void LogClickModStoreGatchaBox(const mods::StoreModPackData& box);
    static void LogClickPackStoreGatchaBox(const mods::StoreModPackData& box);
    /// After a bought box was opened: its weapon, or its mods with their levels.
    static void LogOpenGatchaBox(const mods::StoreModPackData& box);
};

}  // namespace karvex::analytics
