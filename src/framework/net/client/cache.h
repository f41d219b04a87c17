#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"

namespace karvex::net {

/// Where a cache keeps its texts: a key-value store that is flushed on `Save`.
class IPersistence {
public:
    virtual ~IPersistence() = default;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void Save() = 0;
};

/// The engine's preferences store.
class Persistence final : public IPersistence {
public:
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void DeleteKey(const std::string& key) override;
    void Save() override;
};

/// Writes objects as JSON text and reads them back. A member template cannot be virtual, and the cache must read
/// back any type its users store, so the form is one concrete class with typed members rather than an interface.
class Serializer {
public:
    template <class T>
    std::string Serialize(const T& object) const {
        return ToJsonText(object, {.enumsAsNumbers = true});
    }

    /// Null when the text is not a T.
    template <class T>
    std::shared_ptr<T> Deserialize(std::string_view json) const {
        auto object = std::make_shared<T>();
        if (!ReadJsonText(json, *object)) return nullptr;
        return object;
    }
};

/// The ids a cache holds, in the order they were first added, each once.
class IdContainer {
public:
    /// Does nothing when the id is already held.
    void Add(const std::string& id);
    bool Contains(const std::string& id) const;
    bool HasId(const std::string& id) const { return Contains(id); }
    /// Does nothing when the id is not held.
    void Remove(const std::string& id);
    void Clear() { _ids.clear(); }
    const std::vector<std::string>& Ids() const { return _ids; }
    bool Empty() const { return _ids.empty(); }

private:
    std::vector<std::string> _ids;
};

/// An object in memory, with what writes it back as text.
struct CachedObject {
    std::any object;
    std::string (*serialize)(const Serializer& serializer, const std::any& object) = nullptr;

    template <class T>
    static CachedObject Of(std::shared_ptr<T> object) {
        const auto serialize = [](const Serializer& serializer, const std::any& held) {
            return serializer.Serialize(*std::any_cast<std::shared_ptr<T>>(held));
        };
        return {std::move(object), serialize};
    }
};

/// The objects a cache has in memory, by id.
class IdToObjectMap {
public:
    /// Adds or replaces.
    void Add(const std::string& id, CachedObject object) { _map.insert_or_assign(id, std::move(object)); }
    bool Contains(const std::string& id) const { return _map.contains(id); }
    /// Null when absent.
    const CachedObject* Get(const std::string& id) const;
    /// Does nothing when absent.
    void Remove(const std::string& id) { _map.erase(id); }
    std::vector<std::string> GetIds() const;
    void Clear() { _map.clear(); }

private:
    std::map<std::string, CachedObject> _map;
};

/// Whether each id's object in memory was put there in this run.
class SyncedCacheIds {
public:
    /// Adds or replaces.
    void SetIsSynced(const std::string& id, bool isSynced) { _map.insert_or_assign(id, isSynced); }
    /// False for an id that is not here.
    bool IsSynced(const std::string& id) const;
    void Remove(const std::string& id) { _map.erase(id); }
    void Clear() { _map.clear(); }

private:
    std::map<std::string, bool> _map;
};

/// The stored id list is the ids joined by this separator, so an id that holds it comes back split.
struct IdContainerSerializer {
    static constexpr char separatorChar = ',';
    static constexpr std::string_view separatorString = ",";
};

/// Keeps the last good copies of server data in a store, so that features have something to show offline.
/// Nothing is read before `Load` or written before `Save`; an object is parsed when it is first asked for.
/// The ids held are stored as one text, "Cache::<id>::idContainer", and each object under that key, "::" and its id.
class Cache {
public:
    static constexpr std::string_view keyInitialPrefix = "Cache";
    static constexpr std::string_view keyIdContainer = "idContainer";

    Cache(const std::string& cacheId, Serializer serializer, std::shared_ptr<IPersistence> persistence);
    /// A cache in the preferences, in JSON.
    explicit Cache(const std::string& cacheId);

    /// Adds or replaces the object, in memory, and marks it fresh.
    template <class T>
    void AddObject(const std::string& id, T object) {
        _idContainer.Add(id);
        _idToObjectMap.Add(id, CachedObject::Of(std::make_shared<T>(std::move(object))));
        _syncedCacheIds.SetIsSynced(id, true);
    }

    /// Null when there is no such object or it is not a T. A stored object that cannot be read is dropped.
    template <class T>
    std::shared_ptr<T> GetObject(const std::string& id) {
        if (!HasObjectId(id)) return nullptr;
        if (const CachedObject* held = _idToObjectMap.Get(id)) {
            const auto* object = std::any_cast<std::shared_ptr<T>>(&held->object);
            return object ? *object : nullptr;
        }
        const std::string text = _persistence->GetString(ObjectKey(id), {});
        if (text.empty()) {
            // A key that holds nothing needs no flush.
            Forget(id, /*flush=*/false);
            return nullptr;
        }
        auto object = _serializer.template Deserialize<T>(text);
        if (!object) {
            // One whose text is unreadable is gone for good at once.
            Forget(id, /*flush=*/true);
            return nullptr;
        }
        _idToObjectMap.Add(id, CachedObject::Of(object));
        _syncedCacheIds.SetIsSynced(id, false);
        return object;
    }

    bool HasObjectId(const std::string& id) const { return _idContainer.HasId(id); }
    /// Whether the object was added in this run and not invalidated since.
    bool IsSynced(const std::string& id) const;
    void Invalidate(const std::string& id) { _syncedCacheIds.SetIsSynced(id, false); }
    void RemoveObject(const std::string& id) { Forget(id, true); }

    void Save() const;
    void Load();
    void Clear();

private:
    void Forget(const std::string& id, bool flush);
    std::string IdListKey() const;
    std::string ObjectKey(const std::string& id) const;

    std::string _cacheId;
    Serializer _serializer;
    std::shared_ptr<IPersistence> _persistence;
    IdContainer _idContainer;
    IdToObjectMap _idToObjectMap;
    SyncedCacheIds _syncedCacheIds;
};

}  // namespace karvex::net
