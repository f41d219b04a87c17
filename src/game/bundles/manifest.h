#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "engine/content/asset_bundle.h"

namespace karvex::bundles {

/// Names a bundle, or a group of them.
class IBundle {
public:
    virtual ~IBundle() = default;

    virtual const std::string& GetName() const = 0;
};

/// The bundles of one piece of content. The entries belong to the manager, which lasts for the whole run.
using BundleSet = std::vector<IBundle*>;

/// Every bundle that the game knows, in the build's order.
class Manifest {
public:
    /// One bundle as the build describes it.
    struct Bundle : IBundle {
        /// The packing tool's interval between two cache checks; the game does not check again.
        static constexpr int TIME_TO_CACHE_AGAIN = 5;

        Bundle() = default;
        /// For a manifest made in code; the game reads its records from the document.
        Bundle(std::string name, std::uint32_t crc, Hash128 hash, std::int64_t size, bool included, bool preload,
               bool isScene, std::vector<std::string> assets);

        void Describe(Fields& fields);
        const std::string& GetName() const override { return Name; }
        /// A text that is not 32 hexadecimal digits gives the zero hash, which names no cached version.
        Hash128 Hash() const { return Hash128::Parse(hashString).value_or(Hash128()); }

        /// Also the name of its file, on the content host and among the shipped ones.
        std::string Name;
        std::uint32_t Crc = 0;
        std::int64_t Size = 0;
        /// It ships with the game.
        bool Included = false;
        /// If it is included, it is loaded at start-up.
        bool Preload = false;
        /// `Assets` names scenes.
        bool IsScene = false;
        std::vector<std::string> Assets;
        std::vector<std::string> Dependencies;
        // The document carries these three, and nothing reads them.
        bool IsBackground = false;
        float LastCacheCheck = 0;
        bool Cached = false;
        std::string hashString;
    };

    static constexpr std::string_view FileName = "Manifest";

    /// Throws FormatError.
    static Manifest Parse(std::string_view text);

    void Describe(Fields& fields);
    /// Builds the index by name from the list, the later of two records of one name winning; `Parse` calls it.
    void Setup();
    void Add(Bundle bundle);

    /// The last one of that name, or null.
    Bundle* Get(std::string_view name);
    Bundle* FindBundleAsset(std::string_view assetName);
    Bundle* FindBundleScene(std::string_view sceneName);
    /// Looks through the list itself, not the index.
    bool BundleExists(std::string_view name) const;
    bool IsLoaded() const { return !Bundles.empty(); }

    // What the roots need, each once and after what it needs itself. A root comes only when a cycle leads back to
    // it. The list is worked out at once and handed back whole: the language has no lazy sequence of its own before
    // C++23, and a lazy one-root sequence whose visited set is made at the call would read as empty the second time
    // it is walked, a wrong answer to whoever kept it; the whole list is the same on every reading.
    std::vector<Bundle*> CollectDependencies(const Bundle& root);
    std::vector<Bundle*> CollectDependencies(const std::vector<const Bundle*>& roots);

    std::vector<Bundle> Bundles;

private:
    Bundle* FindHolder(std::string_view name, bool isScene);

    /// The position of each name's record in `Bundles`: a pointer into the list would not survive its growth in `Add`.
    std::map<std::string, std::size_t, std::less<>> _bundlesByName;
};

/// The record's short name, for the many places that speak of one bundle without the manifest around it.
using ManifestBundle = Manifest::Bundle;

}  // namespace karvex::bundles
