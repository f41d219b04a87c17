#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"

namespace karvex::net {

/// Keeps the last good copies of server data in the preferences, so that features have something to show offline.
/// Nothing is read before `Load` or written before `Save`; an object is parsed when it is first asked for.
/// The ids held are a list of their own (stored as one preference, "Cache::<id>::idContainer", the ids joined by ","),
/// since an id is listed before its object is read; each object in memory and its freshness are one entry. The store
/// is always the preferences and the form always JSON, so neither stands behind an interface.
class Cache {
public:
    explicit Cache(const std::string& cacheId);

    /// Adds or replaces the object, in memory, and marks it fresh.
    template <class T>
    void AddObject(const std::string& id, T object) {
        Keep(id, MakeEntry(std::make_shared<T>(std::move(object)), true));
    }

    /// Null when there is no such object or it is not a T. A stored object that cannot be read is dropped.
    template <class T>
    std::shared_ptr<T> GetObject(const std::string& id) {
        if (!HasObjectId(id)) return nullptr;
        if (const auto entry = _entries.find(id); entry != _entries.end()) {
            const auto* object = std::any_cast<std::shared_ptr<T>>(&entry->second.object);
            return object ? *object : nullptr;
        }
        const std::string text = StoredText(id);
        auto object = std::make_shared<T>();
        if (text.empty() || !ReadJsonText(text, *object)) {
            // A key that holds nothing needs no flush; one whose text is unreadable is gone for good at once.
            Forget(id, /*flush=*/!text.empty());
            return nullptr;
        }
        Keep(id, MakeEntry(object, false));
        return object;
    }

    bool HasObjectId(const std::string& id) const;
    /// Whether the object was added in this run and not invalidated since.
    bool IsSynced(const std::string& id) const;
    void Invalidate(const std::string& id);
    void RemoveObject(const std::string& id);

    void Save() const;
    void Load();
    void Clear();

private:
    struct Entry {
        std::any object;
        std::string (*serialize)(const std::any& object);
        bool isSynced;
    };

    template <class T>
    static Entry MakeEntry(std::shared_ptr<T> object, bool isSynced) {
        const auto serialize = [](const std::any& held) {
            return ToJsonText(*std::any_cast<std::shared_ptr<T>>(held), {.enumsAsNumbers = true});
        };
        return {std::move(object), serialize, isSynced};
    }

    void Keep(const std::string& id, Entry entry);
    void Forget(const std::string& id, bool flush);
    void List(const std::string& id);
    std::string ObjectKey(const std::string& id) const;
    std::string StoredText(const std::string& id) const;

    std::string _idListKey;
    std::vector<std::string> _ids;
    std::map<std::string, Entry> _entries;
};

}  // namespace karvex::net
