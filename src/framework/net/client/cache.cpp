#include "framework/net/client/cache.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/device/preferences.h"

namespace karvex::net {

Cache::Cache(const std::string& cacheId) : _idListKey("Cache::" + cacheId + "::idContainer") {}

bool Cache::HasObjectId(const std::string& id) const {
    return std::ranges::find(_ids, id) != _ids.end();
}

bool Cache::IsSynced(const std::string& id) const {
    const auto entry = _entries.find(id);
    return HasObjectId(id) && entry != _entries.end() && entry->second.isSynced;
}

void Cache::Invalidate(const std::string& id) {
    if (const auto entry = _entries.find(id); entry != _entries.end()) entry->second.isSynced = false;
}

void Cache::RemoveObject(const std::string& id) {
    Forget(id, true);
}

void Cache::Forget(const std::string& id, bool flush) {
    Preferences::DeleteKey(ObjectKey(id));
    if (flush) Preferences::Save();
    _entries.erase(id);
    std::erase(_ids, id);
}

void Cache::Save() const {
    if (!_ids.empty()) Preferences::SetString(_idListKey, Join(_ids, ","));
    for (const auto& [id, entry] : _entries) {
        const std::string text = entry.serialize(entry.object);
        if (!text.empty()) Preferences::SetString(ObjectKey(id), text);
    }
    Preferences::Save();
}

void Cache::Load() {
    _ids.clear();
    const std::string stored = Preferences::GetString(_idListKey);
    if (stored.empty()) return;
    for (const auto& id : Split(stored, ',')) List(std::string(id));
}

void Cache::Clear() {
    for (const std::string& id : _ids) Preferences::DeleteKey(ObjectKey(id));
    Preferences::DeleteKey(_idListKey);
    Preferences::Save();
    _ids.clear();
    _entries.clear();
}

void Cache::Keep(const std::string& id, Entry entry) {
    List(id);
    _entries.insert_or_assign(id, std::move(entry));
}

void Cache::List(const std::string& id) {
    if (!HasObjectId(id)) _ids.push_back(id);
}

std::string Cache::ObjectKey(const std::string& id) const {
    return _idListKey + "::" + id;
}

std::string Cache::StoredText(const std::string& id) const {
    return Preferences::GetString(ObjectKey(id));
}

}  // namespace karvex::net
