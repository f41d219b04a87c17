#include <filesystem>

#include <fmt/core.h>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "drive/driver.h"
#include "game/app/app.h"
#include "game/app/save/game_save.h"
#include "game/app/save/save_files.h"

namespace karvex::drive {

namespace {

JsonValue ToJson(const core::SaveValue& value) {
    if (value.IsObject()) {
        JsonValue object = JsonValue::Object();
        for (const auto& [key, member] : value.AsObject()) object.Set(key, ToJson(member));
        return object;
    }
    if (value.IsArray()) {
        JsonValue array = JsonValue::Array();
        for (const core::SaveValue& item : value.AsArray()) array.Append(ToJson(item));
        return array;
    }
    if (value.IsString()) return value.AsString();
    // Every number goes through a double, so a whole number beyond 2^53 may come out rounded.
    if (value.IsNumber()) return value.AsDouble();
    if (value.IsBool()) return value.AsBool();
    // Whatever is none of the kinds above becomes a default JsonValue.
    return {};
}

/// What the stand-in keeps of the player: the wallet and what it has granted once only.
JsonValue StandInRecords(backend::Backend& standIn, const std::string& userId) {
    JsonValue records = JsonValue::Object();
    standIn.WithWorld([&](backend::World& world) {
        const backend::Player* player = world.FindPlayer(userId);
        // This leaves only the lambda: for a player the world does not know, the caller still gets
        // an object, but an empty one.
        if (!player) return;
        records.Set("gold", player->info.gold);
        records.Set("gems", player->info.gems);
        records.Set("tokens", player->info.tokens);
        JsonValue currencies = JsonValue::Object();
        for (const auto& [name, amount] : player->genericCurrencies) currencies.Set(name, amount);
        records.Set("currencies", currencies);
        JsonValue claims = JsonValue::Array();
        for (const std::string& claim : world.claims.ClaimsOf(userId)) claims.Append(claim);
        records.Set("claims", claims);
        JsonValue receipts = JsonValue::Array();
        for (const backend::Receipt& receipt : world.receipts.Of(userId))
            receipts.Append(JsonValue::Object({{"id", receipt.receiptId}, {"kind", receipt.kind}}));
        records.Set("receipts", receipts);
    });
    return records;
}

}  // namespace

JsonValue Driver::SavedState(const std::filesystem::path& file) {
    RequireRunning();
    // Needed with a file too, since this comes before the choice of source.
    if (!RunUntil([] { return app::GameSave::IsLoaded(); }, 10)) throw DriveError("the game has loaded no save");
    JsonValue state = JsonValue::Object();
    if (file.empty()) {
        state.Set("save", ToJson(core::SaveValue(app::App::CreateGameSaveDocument().Root())));
    } else {
        // Read as the game reads its own, with the player's key: the path without its extension.
        std::filesystem::path stem = file;
        // Only a final ".bin" goes: "slot.1.bin" becomes "slot.1", while "slot.1" stays whole.
        if (stem.extension() == ".bin") stem.replace_extension();
        const auto document = app::SaveFiles::GetDocumentFromPath(stem.string(), app::App::SaveGameKey());
        if (!document) throw DriveError(fmt::format("{} is no save that this player can read", file.string()));
        state.Set("save", ToJson(core::SaveValue(document->Root())));
    }
    if (_standIn) state.Set("standIn", StandInRecords(*_standIn, app::App::UserIdWithDashes()));
    return state;
}

}  // namespace karvex::drive
