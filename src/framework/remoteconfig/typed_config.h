#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/tracked.h"
#include "engine/scene/global.h"
#include "framework/remoteconfig/backend_sections.h"
#include "framework/remoteconfig/base_remote_config.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::remoteconfig {

/// A configuration source, client or backend: a key read as a record, and the event after which every key may read
/// anew. It is a type, RemoteConfig or BackendSections, rather than an object behind a virtual interface of both:
/// reading any record type is a template, which no virtual function can be. For the same reason the client source has
/// no facade object of its own published on App: a key declared with its name alone reads RemoteConfig, the default
/// `Source` of RemoteConfigFactory, and the event it listens to is the source's `Refreshing`, raised just before
/// `Changed` so that every `Changed` handler already finds its records up to date. Features reach the client source
/// the same way, as `RemoteConfig::Changed()` and `RemoteConfig::Get`, and not through a getter on App: the many views
/// that stop listening to `Changed` as they are disabled or destroyed do so also while the game is torn down, after
/// the App has gone, where a getter of App's finds nothing and throws, and in a destructor that ends the process.
template <class Source>
concept IKarvexRemoteConfig = requires(std::string_view key) {
    { Source::Refreshing() } -> std::same_as<Signal<>&>;
};

/// A typed view of one key of a configuration source, read again whenever the source changes.
/// A client document is laid over what earlier ones left; a backend section replaces the record whole.
/// Each factory keeps a record of its own, so two keys of one record type never share, and so never mix, their members.
template <class T, IKarvexRemoteConfig Source = RemoteConfig>
class RemoteConfigFactory : public Tracked {
public:
    // The backend source does not call a handler at once when it is added, so a factory made after the server's
    // configuration arrived reads its section here once rather than twice.
    explicit RemoteConfigFactory(std::string key) : _key(std::move(key)) {
        Source::Refreshing().Subscribe(this, &RemoteConfigFactory::Refresh);
        Refresh();
    }
    RemoteConfigFactory(const RemoteConfigFactory&) = delete;

    const T& Get() const { return Override ? *Override : _cached; }

    /// Wins over the configuration while it is set.
    std::optional<T> Override;

private:
    void Refresh() {
        if constexpr (std::is_same_v<Source, RemoteConfig>) {
            // The key's members are laid over this factory's own record rather than read through the client's shared
            // record cache, whose record is one per type. A key the document lacks, or a document that does not
            // parse, reads as null and leaves the record as it stands.
            ReadJson(Source::Section(_key), _cached);
        } else {
            _cached = Source::template Get<T>(_key, _cached);
        }
    }

    std::string _key;
    T _cached{};
};

/// A string literal as a template argument.
template <std::size_t Size>
struct KeyLiteral {
    constexpr KeyLiteral(const char (&literal)[Size]) { std::copy_n(literal, Size, text); }
    char text[Size]{};
};

/// Gives a record its `Get()`; see ClientConfig and BackendConfig.
template <class T, KeyLiteral Key, IKarvexRemoteConfig Source>
struct TypedConfig {
    static constexpr std::string_view ConfigKey = Key.text;

    static const T& Get() { return DefaultFactory().Get(); }

    static RemoteConfigFactory<T, Source>& DefaultFactory() {
        struct KeyedFactory : RemoteConfigFactory<T, Source> {
            KeyedFactory() : RemoteConfigFactory<T, Source>(Key.text) {}
        };
        static Global<KeyedFactory> factory;
        return *factory;
    }

    bool operator==(const TypedConfig&) const = default;
};

/// Base of a record, with defaults and `Describe`, that is a key of the client configuration:
///     struct MissionsConfig : remoteconfig::ClientConfig<MissionsConfig, "Missions"> { ... };
template <class T, KeyLiteral Key>
using ClientConfig = TypedConfig<T, Key, RemoteConfig>;

/// The same for a section of the game server's configuration, under the key that the backend remote configuration
/// publishes its record by:
///     struct GearThumbsConfig : remoteconfig::BackendConfig<GearThumbsConfig, "GearThumbsConfig"> { ... };
/// Where the wire form is a record of its own, name it `Payload` inside T, derived from BaseRemoteConfigPayload<T>;
/// otherwise the record is read as it stands. A record that says nothing else counts as different when any of its
/// described values differs, or, when it describes none, whenever it is another record.
template <class T, KeyLiteral Key>
struct BackendConfig : TypedConfig<T, Key, BackendSections>, BaseRemoteConfig {
    bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const override {
        const T* other = As<T>(otherRemoteConfig);
        if constexpr (Described<T>) {
            return !other || ToJson(*other) != ToJson(static_cast<const T&>(*this));
        } else {
            return other != this;
        }
    }

    bool operator==(const BackendConfig&) const { return true; }
};

/// The wire form of a backend record: its own `Payload`, or the record itself where it is read as it stands.
template <class T>
struct PayloadOf {
    using Type = T;
    static T Convert(const T& payload) { return payload; }
};
template <class T>
    requires requires { typename T::Payload; }
struct PayloadOf<T> {
    using Type = typename T::Payload;
    static_assert(std::is_base_of_v<BaseRemoteConfigPayload<T>, Type>);
    static T Convert(const Type& payload) { return payload.Convert(); }
};

}  // namespace karvex::remoteconfig
