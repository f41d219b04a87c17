#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/tracked.h"
#include "game/leaderboards/inbox/inbox_news.h"

namespace karvex::leaderboards {

/// One cached image: the bytes of the file as downloaded, under its address.
struct InboxImagePersistenceModel {
    InboxImagePersistenceModel() = default;
    /// Stamps the trusted clock's time.
    InboxImagePersistenceModel(std::string id, std::string bytes);

    std::string Id;
    /// Ticks of 100 ns since 0001-01-01, UTC.
    std::int64_t TimePersisted = 0;
    std::string image;

    int CompareTo(const InboxImagePersistenceModel& other) const;
};

class IInboxImagePersistence {
public:
    virtual ~IInboxImagePersistence() = default;
    /// An address already held keeps its bytes.
    virtual void Persist(const std::string& id, const std::string& data) = 0;
    virtual std::optional<std::string> Get(const std::string& newsId) = 0;
    /// Writes the list on a thread of its own, when anything was stored.
    virtual void Save() = 0;
    virtual void RemoveNotInTheList(const NewsList& newsCollection) = 0;
};

/// A file of images in the data folder: read at the first use, written whole by `Save`, through a temporary file.
class InboxImagesCache : public Tracked, public IInboxImagePersistence {
public:
    void Persist(const std::string& id, const std::string& data) override;
    std::optional<std::string> Get(const std::string& newsId) override;
    void Save() override;

    /// Calls `ready` once the file has been read: at once when it has been, else on the main thread after it is read
    /// and parsed on a thread of its own. The screens wait on this before their first `Get`, because the file may hold
    /// megabytes of images, and reading it at the first `Get` on the main thread froze the inbox for as long as it
    /// took. Call it on the main thread.
    void WhenLoaded(std::function<void()> ready);
    bool IsLoaded() const { return _loaded; }
    /// Reads the file here and now.
    void LoadData();
    void EnsureDataIsLoaded();
    /// The data folder joined with the cache's `fileName`, which names the file alone: the folder is known only once
    /// the device is up, so it cannot be part of a constant.
    std::filesystem::path FilePath() const;

protected:
    explicit InboxImagesCache(std::string fileName) : _fileName(std::move(fileName)) {}
    /// Makes room before an entry is added; the banner cache holds only so many.
    virtual void MakeRoom() {}

    std::vector<InboxImagePersistenceModel> _persistenceData;
    bool _loaded = false;

private:
    /// The worker's part of `Save`: writes the list as JSON in place of the file at `path`.
    static void SaveInternal(const std::filesystem::path& path, const std::vector<InboxImagePersistenceModel>& list);
    /// The entries of the file at `path`, or none when it cannot be read or parsed; the latter is deleted.
    static std::optional<std::vector<InboxImagePersistenceModel>> ReadEntries(const std::filesystem::path& path);

    std::string _fileName;
    std::vector<std::function<void()>> _waiting;
    bool _dirty = false;
};

/// The large images of the details panel, at most `MaxImagePersistenceSize`: the oldest goes first.
class InboxBannerImagesCache final : public InboxImagesCache {
public:
    static constexpr const char* fileName = "inbox_banner_images";

    InboxBannerImagesCache() : InboxImagesCache(fileName) {}
    void RemoveNotInTheList(const NewsList&) override {}

private:
    void MakeRoom() override;
};

/// The portraits of the message cards, without a bound.
class InboxCardImagesCache final : public InboxImagesCache {
public:
    static constexpr const char* fileName = "inbox_card_images";

    InboxCardImagesCache() : InboxImagesCache(fileName) {}
    void RemoveNotInTheList(const NewsList& newsCollection) override;
};

}  // namespace karvex::leaderboards
