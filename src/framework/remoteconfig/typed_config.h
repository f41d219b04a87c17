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
#include "framework/remoteconfig/remote_config.h"

namespace karvex::remoteconfig {

/// A configuration source, client or backend: the JSON of a key, and the event after which every key may read anew.
/// It is a type, RemoteConfig or BackendSections, rather than an object behind a virtual interface of both: reading
/// any record type is a template, which no virtual function can be.
template <class Source>
concept IKarvexRemoteConfig = requires(std::string_view key) {
    { Source::Section(key) } -> std::convertible_to<JsonValue>;
    { Source::Refreshing() } -> std::same_as<Signal<>&>;
};

/// A typed view of one key of a configuration source, read again whenever the source changes.
/// A client document is laid over what earlier ones left; a backend section replaces the record whole.
/// Each factory keeps a record of its own, so two keys of one record type never share, and so never mix, their members.
template <class T, IKarvexRemoteConfig Source = RemoteConfig>
class RemoteConfigFactory : public Tracked {
public:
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
        const JsonValue json = Source::Section(_key);
        if constexpr (std::is_same_v<Source, RemoteConfig>) {
            ReadJson(json, _cached);
        } else if constexpr (requires { typename T::Payload; }) {
            // A section that its record's conversion refuses reads as one the server did not send.
            try {
                _cached = json.IsNull() ? T() : FromJson<typename T::Payload>(json).Convert();
            } catch (const std::exception&) {
                _cached = T();
            }
        } else {
            _cached = FromJson<T>(json);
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

/// The same for a section of the game server's configuration, named by its member in the server's answer. That member
/// is the section's only key: a record's own configuration name (its type's, "GearThumbsConfig") would key nothing
/// else, so the record does not carry it.
/// Where the wire form is a record of its own, name it `Payload` inside T and give it `T Convert() const`.
template <class T, KeyLiteral Member>
using BackendConfig = TypedConfig<T, Member, BackendSections>;

}  // namespace karvex::remoteconfig
