/*
 * Holds objects by id in memory and mirrors them as text in a key-value store. The id list decides
 * what the cache holds; after `Load` an id can be on it with no object in memory, until
 * `GetObject` parses the stored text. `Save` writes the list and the objects in memory, while the
 * freshness flags are never stored.
 */
#include "framework/net/client/cache.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/device/preferences.h"

namespace karvex::net {
namespace {

// Every key is its parts joined by two colons: the prefix and the cache id, then that and the list's name, and for
// an object the list's key and the object's id.
std::string ComposeKey(std::string_view first, std::string_view second) {
    std::string key(first);
    key += "::";
    key += second;
    return key;
}

}  // namespace

void Persistence::SetString(const std::string& key, const std::string& value) {
    Preferences::SetString(key, value);
}

std::string Persistence::GetString(const std::string& key, const std::string& defaultValue) const {
    return Preferences::GetString(key, defaultValue);
}

void Persistence::DeleteKey(const std::string& key) {
    Preferences::DeleteKey(key);
}

void Persistence::Save() {
    Preferences::Save();
}

void IdContainer::Add(const std::string& id) {
    if (!Contains(id)) _ids.push_back(id);
}

bool IdContainer::Contains(const std::string& id) const {
    return std::ranges::find(_ids, id) != _ids.end();
}

void IdContainer::Remove(const std::string& id) {
    std::erase(_ids, id);
}

// The pointer leads into the map's own node, so it survives the adding of other ids and ends when
// this id is removed or the map is cleared.
const CachedObject* IdToObjectMap::Get(const std::string& id) const {
    const auto found = _map.find(id);
    return found != _map.end() ? &found->second : nullptr;
}

std::vector<std::string> IdToObjectMap::GetIds() const {
    std::vector<std::string> ids;
    ids.reserve(_map.size());
    for (const auto& [id, object] : _map) ids.push_back(id);
    return ids;
}

bool SyncedCacheIds::IsSynced(const std::string& id) const {
    const auto found = _map.find(id);
    return found != _map.end() && found->second;
}

Cache::Cache(const std::string& cacheId, Serializer serializer, std::shared_ptr<IPersistence> persistence)
    : _cacheId(cacheId), _serializer(serializer), _persistence(std::move(persistence)) {}

Cache::Cache(const std::string& cacheId) : Cache(cacheId, Serializer{}, std::make_shared<Persistence>()) {}

// The id list is asked too, because `Invalidate` leaves a flag even for an id that is not held,
// and `Load` replaces the list without touching the flags.
bool Cache::IsSynced(const std::string& id) const {
    return HasObjectId(id) && _syncedCacheIds.IsSynced(id);
}

// The stored id list is not rewritten here. If a later `Load` brings the id back, `GetObject`
// finds no text under its key and forgets it again.
void Cache::Forget(const std::string& id, bool flush) {
    _idContainer.Remove(id);
    _idToObjectMap.Remove(id);
    _syncedCacheIds.Remove(id);
    _persistence->DeleteKey(ObjectKey(id));
    if (flush) _persistence->Save();
}

void Cache::Save() const {
    if (!_idContainer.Empty()) {
        _persistence->SetString(IdListKey(), Join(_idContainer.Ids(), IdContainerSerializer::separatorString));
    }
    // An id that was loaded but not yet parsed is not in this map, so its stored text stays as it
    // is.
    for (const std::string& id : _idToObjectMap.GetIds()) {
        const CachedObject* held = _idToObjectMap.Get(id);
        // The function kept beside the object knows its type, which the map does not.
        const std::string text = held->serialize(_serializer, held->object);
        if (!text.empty()) _persistence->SetString(ObjectKey(id), text);
    }
    _persistence->Save();
}

void Cache::Load() {
    _idContainer.Clear();
    const std::string stored = _persistence->GetString(IdListKey(), {});
    if (stored.empty()) return;
    // A stored "a,b,a" gives a and b, as `Add` passes over the repeat.
    for (const auto& id : Split(stored, IdContainerSerializer::separatorChar)) _idContainer.Add(std::string(id));
}

void Cache::Clear() {
    // The ids name the keys to delete, so this comes before the list is emptied.
    for (const std::string& id : _idContainer.Ids()) _persistence->DeleteKey(ObjectKey(id));
    _persistence->DeleteKey(IdListKey());
    _persistence->Save();
    _idContainer.Clear();
    _idToObjectMap.Clear();
    _syncedCacheIds.Clear();
}

std::string Cache::IdListKey() const {
    return ComposeKey(ComposeKey(keyInitialPrefix, _cacheId), keyIdContainer);
}

std::string Cache::ObjectKey(const std::string& id) const {
    return ComposeKey(IdListKey(), id);
}

}  // namespace karvex::net
