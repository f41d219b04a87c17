/*
 * Checks a cache that keeps objects in memory and, on Save, in a key-value store as one list of
 * ids plus one JSON text for each object. Load brings back the ids alone; an object is read from
 * the store when it is first asked for, and an id whose object cannot be read is dropped then.
 * Freshness is a separate flag that adding sets and loading does not. The tests look at the raw
 * keys of Preferences, or of a store of their own, to see what is written and when.
 */
#include "framework/net/client/cache.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/device/preferences.h"
#include "support/engine/engine_test.h"

namespace karvex::net {
namespace {

// Describe names the fields for the serializer, so the JSON is {"gems":5}. Badge exists to be
// asked for in place of a Prize.
struct Prize {
    int gems = 0;

    void Describe(Fields& fields) { fields("gems", gems); }
};

struct Badge {
    std::string name;

    void Describe(Fields& fields) { fields("name", name); }
};

// Spelled out rather than taken from the cache, so that a change of key format, which would orphan
// data already stored, fails here.
constexpr const char* ListKey = "Cache::prizes::idContainer";

std::string ObjectKey(const std::string& id) {
    return std::string(ListKey) + "::" + id;
}

class ObjectCache : public EngineTest {};

TEST_F(ObjectCache, ServesWhatWasAddedAsFreshAndWhatWasStoredAsNot) {
    Cache cache("prizes");
    EXPECT_FALSE(cache.HasObjectId("daily"));
    EXPECT_EQ(cache.GetObject<Prize>("daily"), nullptr);

    cache.AddObject("daily", Prize{.gems = 5});
    const auto added = cache.GetObject<Prize>("daily");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(cache.GetObject<Prize>("daily"), added) << "the same copy in memory";
    EXPECT_TRUE(cache.IsSynced("daily"));
    // Asking for the wrong type gives null but must not drop the entry, as an unreadable one would
    // be dropped.
    EXPECT_EQ(cache.GetObject<Badge>("daily"), nullptr) << "another type is not served";
    EXPECT_EQ(cache.GetObject<Prize>("daily"), added) << "and the object stays";
    EXPECT_FALSE(Preferences::HasKey(ListKey)) << "nothing is written before a save";

    cache.Save();
    EXPECT_EQ(Preferences::GetString(ListKey), "daily");
    EXPECT_EQ(Preferences::GetString(ObjectKey("daily")), R"({"gems":5})");

    // The same name leads to the same keys, so this second cache stands for the next start of the
    // application.
    Cache reopened("prizes");
    EXPECT_FALSE(reopened.HasObjectId("daily")) << "nothing is read before a load";
    reopened.Load();
    EXPECT_TRUE(reopened.HasObjectId("daily"));
    EXPECT_FALSE(reopened.IsSynced("daily"));
    const auto stored = reopened.GetObject<Prize>("daily");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->gems, 5);
    EXPECT_FALSE(reopened.IsSynced("daily")) << "only an added object is fresh";

    // Only the flag is cleared; the object stays in memory and is still served, for callers
    // content with an old copy.
    cache.Invalidate("daily");
    EXPECT_FALSE(cache.IsSynced("daily"));
    EXPECT_EQ(cache.GetObject<Prize>("daily"), added);
}

TEST_F(ObjectCache, DropsAStoredObjectThatIsMissingOrUnreadableAtItsFirstRead) {
    Preferences::SetString(ListKey, "missing,broken,kept");
    Preferences::SetString(ObjectKey("broken"), "{not json");
    Preferences::SetString(ObjectKey("kept"), R"({"gems":3})");
    Cache cache("prizes");
    cache.Load();

    // The id counts as held until the first read, as Load does not look at the objects. The failed
    // read then removes both the id and its key.
    for (const char* id : {"missing", "broken"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(cache.HasObjectId(id));
        EXPECT_EQ(cache.GetObject<Prize>(id), nullptr);
        EXPECT_FALSE(cache.HasObjectId(id));
        EXPECT_FALSE(Preferences::HasKey(ObjectKey(id)));
    }
    ASSERT_NE(cache.GetObject<Prize>("kept"), nullptr);
    EXPECT_EQ(cache.GetObject<Prize>("kept")->gems, 3);
}

// Removing writes no list, and a save with an empty list writes none either, so the stored list still names the
// removed id until a read finds its object gone.
TEST_F(ObjectCache, ARemovedOnlyObjectStaysListedInTheStoreUntilItIsRead) {
    Cache cache("prizes");
    cache.AddObject("daily", Prize{.gems = 5});
    cache.Save();
    cache.RemoveObject("daily");
    EXPECT_FALSE(cache.HasObjectId("daily"));
    EXPECT_FALSE(Preferences::HasKey(ObjectKey("daily")));
    cache.Save();
    EXPECT_EQ(Preferences::GetString(ListKey), "daily");

    // Loading takes the stored list at its word, so the removed id is back until the read below
    // finds no object for it.
    cache.Load();
    EXPECT_TRUE(cache.HasObjectId("daily"));
    EXPECT_EQ(cache.GetObject<Prize>("daily"), nullptr);
    EXPECT_FALSE(cache.HasObjectId("daily"));

    cache.AddObject("weekly", Prize{.gems = 1});
    cache.Save();
    // Unlike RemoveObject, Clear deletes the stored list as well as the objects.
    cache.Clear();
    EXPECT_FALSE(cache.HasObjectId("weekly"));
    EXPECT_FALSE(Preferences::HasKey(ListKey));
    EXPECT_FALSE(Preferences::HasKey(ObjectKey("weekly")));
}

// The list is joined with commas, so "north,south" is split on loading. Its object lies under the
// key of the undivided id, where neither half will find it.
TEST_F(ObjectCache, AnIdWithTheListsSeparatorComesBackAsTwo) {
    Cache cache("prizes");
    cache.AddObject("north,south", Prize{.gems = 2});
    cache.Save();

    Cache reopened("prizes");
    reopened.Load();
    EXPECT_FALSE(reopened.HasObjectId("north,south"));
    EXPECT_TRUE(reopened.HasObjectId("north"));
    EXPECT_TRUE(reopened.HasObjectId("south"));
}

// A store in memory that counts its flushes, to show that the cache keeps to the store it is given.
class MemoryPersistence final : public IPersistence {
public:
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    // Hands back the caller's default for an absent key, which is how a missing object shows
    // itself.
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        const auto found = values.find(key);
        return found != values.end() ? found->second : defaultValue;
    }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    // Writes go straight into the map, so this only counts.
    void Save() override { ++saves; }

    std::map<std::string, std::string> values;
    int saves = 0;
};

TEST_F(ObjectCache, KeepsToTheStoreItIsGivenAndFlushesOnlyWhenItDropsForGood) {
    const auto store = std::make_shared<MemoryPersistence>();
    store->values = {
        {ListKey, "missing,broken,kept"}, {ObjectKey("broken"), "{not json"}, {ObjectKey("kept"), R"({"gems":3})"}};
    Cache cache("prizes", Serializer{}, store);
    cache.Load();

    EXPECT_EQ(cache.GetObject<Prize>("missing"), nullptr);
    // The count goes 0 for "missing", 1 when the broken text is deleted, 2 for Save and 3 for
    // RemoveObject, so one too many at any step shows.
    EXPECT_EQ(store->saves, 0) << "a key that holds nothing needs no flush";
    EXPECT_EQ(cache.GetObject<Prize>("broken"), nullptr);
    EXPECT_EQ(store->saves, 1);
    EXPECT_FALSE(store->values.contains(ObjectKey("broken")));
    EXPECT_FALSE(cache.IsSynced("kept")) << "restored, not fresh";
    ASSERT_NE(cache.GetObject<Prize>("kept"), nullptr);

    cache.AddObject("weekly", Prize{.gems = 1});
    cache.Save();
    EXPECT_EQ(store->saves, 2);
    // Both dropped ids are gone from the list, and the rest keep the order in which they came.
    EXPECT_EQ(store->values[ListKey], "kept,weekly");
    EXPECT_EQ(store->values[ObjectKey("weekly")], R"({"gems":1})");
    EXPECT_FALSE(Preferences::HasKey(ListKey)) << "the preferences are not touched";

    cache.RemoveObject("weekly");
    EXPECT_EQ(store->saves, 3);
    EXPECT_FALSE(cache.IsSynced("weekly")) << "its flag went with it";
    EXPECT_EQ(store->values[ListKey], "kept,weekly") << "the stored list is not rewritten";
}

TEST_F(ObjectCache, ItsIdListObjectMapAndFlagsIgnoreWhatTheyAlreadyHoldOrLack) {
    IdContainer ids;
    ids.Add("a");
    ids.Add("b");
    // A second "a" changes neither the number of ids nor their order, and removing an absent id
    // does nothing.
    ids.Add("a");
    ids.Remove("absent");
    EXPECT_EQ(ids.Ids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ids.Contains("b"));
    EXPECT_TRUE(ids.HasId("b"));
    ids.Remove("a");
    EXPECT_EQ(ids.Ids(), (std::vector<std::string>{"b"}));

    IdToObjectMap objects;
    objects.Add("a", CachedObject::Of(std::make_shared<Prize>(Prize{.gems = 1})));
    objects.Add("a", CachedObject::Of(std::make_shared<Prize>(Prize{.gems = 2})));
    objects.Remove("absent");
    EXPECT_EQ(objects.GetIds(), (std::vector<std::string>{"a"}));
    ASSERT_NE(objects.Get("a"), nullptr);
    // The cast needs the exact type stored, shared_ptr<Prize>, and throws on any other. Unlike the
    // id list, the map lets the later object win.
    EXPECT_EQ(std::any_cast<std::shared_ptr<Prize>>(objects.Get("a")->object)->gems, 2) << "replaced";
    EXPECT_EQ(objects.Get("absent"), nullptr);

    SyncedCacheIds flags;
    // An id never mentioned counts as not synced.
    EXPECT_FALSE(flags.IsSynced("a"));
    flags.SetIsSynced("a", true);
    EXPECT_TRUE(flags.IsSynced("a"));
    flags.SetIsSynced("a", false);
    EXPECT_FALSE(flags.IsSynced("a"));
}

}  // namespace
}  // namespace karvex::net
