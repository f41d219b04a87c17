#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/content/asset.h"
#include "framework/core/app/module_data.h"
#include "framework/net/rest/secure_networking.h"

namespace karvex {
class Fields;
}

namespace karvex::remoteconfig {

using DownloadCallback = std::function<void(bool success, const std::string& text)>;
/// A GET of the configuration service. The call carries what the request needs (base address, path, login, password
/// and query) in one record, the form the secure GET itself takes, so a client passes it on as it is.
using HTTPClientGet = std::function<void(const net::SecureNetworking::Call& call, DownloadCallback onDone)>;

/// The "remote_config" settings: the configuration service's addresses and sign-in, for production and staging.
struct ConfigAccess {
    std::string productionUrl;
    std::string productionUserName;
    std::string productionPassword;
    std::string stagingUrl;
    std::string stagingUserName;
    std::string stagingPassword;

    static ConfigAccess Read();
    void Describe(Fields& fields);
};

/// The device facts that a development build may send in place of its own when it asks for the configuration.
struct RemoteConfigGetMocker {
    std::string OSVersion;
    std::string Region;
    std::string Language;
    std::string DeviceType;
    std::string Adid;
    std::string ActivationDate;
    std::string FIU;
    bool FreshInstall = false;

    void Describe(Fields& fields);
};

/// The client configuration's settings asset, loaded once on first use. Its debug documents and mocker are
/// development aids that no path of the running game reads. `Access` is not taken from the asset but from the
/// "remote_config" settings, since it holds the service's passwords.
class RemoteConfigData : public core::ModuleData {
public:
    /// With `Access` as the settings now give it.
    static const RemoteConfigData& Get();

    void Describe(Fields& fields) override;

    Ref<TextAsset> DefaultDebugConfig;
    std::vector<Ref<TextAsset>> DebugConfigs;
    RemoteConfigGetMocker Mocker;
    ConfigAccess Access;
};

/// The secure GET: the answer's success and text, or failure and the empty text when no whole answer came.
void SecureGet(const net::SecureNetworking::Call& call, DownloadCallback onDone);

/// A configuration document kept in the preferences under one key: its text, parsed once, and the records read from it
/// so far. The text is read from the preferences when first asked for, and again whenever the copy in memory is empty.
/// A stored text that does not parse serves no key.
class ConfigDocument {
public:
    enum class Update { Rejected, Unchanged, Changed };

    explicit ConfigDocument(std::string preferenceKey);

    const std::string& Text() const {
        Load();
        return _dataCached;
    }
    /// The key's JSON; null when the document lacks it.
    JsonValue Section(std::string_view key) const {
        Load();
        return _json[key];
    }

    /// Stores a new text at once. Rejected, changing nothing, when it is neither empty nor a JSON object.
    Update Install(const std::string& text);
    /// Where the record read for the key is kept until the document changes; empty at first.
    std::any& Record(std::string_view key);
    void ForgetRecords() { _objectCache.clear(); }

private:
    void Load() const;

    std::string _preferenceKey;
    mutable std::string _dataCached;
    mutable JsonValue _json;
    std::map<std::string, std::any, std::less<>> _objectCache;
};

}  // namespace karvex::remoteconfig
