/*
 * Keeps downloaded inbox images in memory, backed by one JSON file per cache. The entries come
 * from the file either on the spot, at the first access, or on a worker through `WhenLoaded`; both
 * ways fill the same list and set the same flag, so whichever ends first wins. New images go into
 * the list alone and reach the disk when `Save` hands a copy to a worker. The derived caches
 * differ in how they let entries go: one by count and age, the other by comparison with a message
 * list.
 */
#include "game/leaderboards/inbox/inbox_image_caches.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/files.h"
#include "base/guard.h"
#include "base/json.h"
#include "engine/device/data_folder.h"
#include "engine/scene/background_work.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"

namespace karvex::leaderboards {
namespace {

JsonValue ToJson(const std::vector<InboxImagePersistenceModel>& entries) {
    JsonValue list = JsonValue::Array();
    for (const InboxImagePersistenceModel& entry : entries) {
        JsonValue bytes = JsonValue::Array();
        // Where char is signed, the byte 0xFF would convert to -1, which the reader rejects as out
        // of range; going through unsigned char writes 255.
        for (const char byte : entry.image) bytes.Append(static_cast<int>(static_cast<unsigned char>(byte)));
        list.Append(JsonValue::Object({{"Id", entry.Id}, {"TimePersisted", entry.TimePersisted}, {"image", bytes}}));
    }
    return list;
}

std::vector<InboxImagePersistenceModel> FromJson(const JsonValue& json) {
    std::vector<InboxImagePersistenceModel> entries;
    // A JSON null counts as an empty cache. The other unexpected shapes throw, which makes
    // `ReadEntries` delete the file.
    if (json.IsNull()) return entries;
    if (!json.IsArray()) throw FormatError("an image cache is not an array");
    for (const JsonValue& item : json.Items()) {
        if (!item.IsObject() || !item["Id"].IsString()) throw FormatError("an image cache entry has no id");
        InboxImagePersistenceModel entry;
        entry.Id = item["Id"].AsString();
        entry.TimePersisted = item["TimePersisted"].AsInt64();
        for (const JsonValue& byte : item["image"].Items()) {
            const int value = byte.AsInt();
            if (value < 0 || value > 255) throw FormatError("an image byte is out of range");
            entry.image += static_cast<char>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

InboxImagePersistenceModel::InboxImagePersistenceModel(std::string id, std::string bytes)
    : Id(std::move(id)), TimePersisted(App::DateTime().UtcNow().Ticks()), image(std::move(bytes)) {}

int InboxImagePersistenceModel::CompareTo(const InboxImagePersistenceModel& other) const {
    // Comparing instead of subtracting avoids squeezing a 64-bit difference of ticks into an int,
    // which could flip its sign.
    return TimePersisted < other.TimePersisted ? -1 : TimePersisted > other.TimePersisted ? 1 : 0;
}

std::filesystem::path InboxImagesCache::FilePath() const {
    return DataFolder::Path() / _fileName;
}

// Static and without access to members, so that a worker can run it while the main thread uses the
// cache.
std::optional<std::vector<InboxImagePersistenceModel>> InboxImagesCache::ReadEntries(
    const std::filesystem::path& path) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    try {
        return FromJson(JsonValue::Parse(ReadFile(path)));
    } catch (const std::exception&) {
        // A file that does not read is dropped, and the cache starts empty.
        std::filesystem::remove(path, missing);
        return std::nullopt;
    }
}

void InboxImagesCache::LoadData() {
    // Replaces the whole list, so entries stored but not yet saved would be lost by a second call;
    // `EnsureDataIsLoaded` calls it only while nothing is loaded.
    _persistenceData = ReadEntries(FilePath()).value_or(std::vector<InboxImagePersistenceModel>{});
    _loaded = true;
}

void InboxImagesCache::WhenLoaded(std::function<void()> ready) {
    if (_loaded) return ready();
    _waiting.push_back(std::move(ready));
    // Only the first caller starts a read. With a second one the queue holds 2, and it simply
    // waits for the read already under way.
    if (_waiting.size() > 1) return;
    const auto loaded = Guard(this, [this](std::optional<std::vector<InboxImagePersistenceModel>> entries) {
        // Read here meanwhile: what was read then holds, with what was stored since.
        if (!_loaded) {
            _persistenceData = std::move(entries).value_or(std::vector<InboxImagePersistenceModel>{});
            _loaded = true;
        }
        // The queue is emptied before the callbacks run, and `_loaded` is already true by then, so
        // a callback that calls `WhenLoaded` again is answered at once instead of being queued.
        for (const auto& waiting = std::exchange(_waiting, {}); const auto& ready : waiting) ready();
    });
    // The path is worked out here, before the worker starts, so the worker needs nothing of the
    // cache object. The list is moved back through the returned function, which makes the members
    // change outside the worker.
    background_work::Run([path = FilePath(), loaded]() -> std::function<void()> {
        auto entries = ReadEntries(path);
        return [loaded, entries = std::move(entries)]() mutable { loaded(std::move(entries)); };
    });
}

void InboxImagesCache::EnsureDataIsLoaded() {
    if (!_loaded) LoadData();
}

std::optional<std::string> InboxImagesCache::Get(const std::string& newsId) {
    EnsureDataIsLoaded();
    for (const InboxImagePersistenceModel& entry : _persistenceData) {
        if (entry.Id == newsId) return entry.image;
    }
    return std::nullopt;
}

void InboxImagesCache::Persist(const std::string& id, const std::string& data) {
    EnsureDataIsLoaded();
    for (const InboxImagePersistenceModel& entry : _persistenceData) {
        if (entry.Id == id) return;
    }
    // Room is made before the append, so a full banner cache of 4 drops to 3 and ends at 4 again.
    // It also comes after the duplicate check, so that an address already held costs no other
    // entry its place.
    MakeRoom();
    _persistenceData.emplace_back(id, data);
    _dirty = true;
}

void InboxImagesCache::Save() {
    if (!_dirty) return;
    // The worker writes a copy of the list taken here, so that entries stored later never disturb the write.
    auto copy = std::make_shared<const std::vector<InboxImagePersistenceModel>>(_persistenceData);
    background_work::Run([path = FilePath(), copy] {
        SaveInternal(path, *copy);
        // An empty function: nothing is left to do once the file is written.
        return std::function<void()>();
    });
}

void InboxImagesCache::SaveInternal(const std::filesystem::path& path,
                                    const std::vector<InboxImagePersistenceModel>& list) {
    try {
        WriteFileAtomically(path, ToJson(list).Dump());
    } catch (const std::exception&) {
        // The file keeps what it held before.
    }
}

void InboxBannerImagesCache::MakeRoom() {
    const int capacity = InboxRemoteConfigFactory::Get().MaxImagePersistenceSize;
    // A capacity below 1 keeps the newest image only.
    if (_persistenceData.empty() || static_cast<int>(_persistenceData.size()) < std::max(capacity, 1)) return;
    // The oldest entry moves to the front and is erased below. The sort is stable, so of entries
    // with equal times the one stored first goes first.
    std::stable_sort(_persistenceData.begin(), _persistenceData.end(),
                     [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    _persistenceData.erase(_persistenceData.begin());
}

void InboxCardImagesCache::RemoveNotInTheList(const NewsList& newsCollection) {
    EnsureDataIsLoaded();
    // Keeps an entry when at least one message uses its address as thumbnail. Null messages are
    // passed over, and an empty collection clears the cache in memory.
    std::erase_if(_persistenceData, [&](const InboxImagePersistenceModel& entry) {
        return std::none_of(newsCollection.begin(), newsCollection.end(),
                            [&](const auto& news) { return news && news->ThumbnailImage == entry.Id; });
    });
}

}  // namespace karvex::leaderboards
