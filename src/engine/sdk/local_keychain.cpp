#include <filesystem>

#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/device/data_folder.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/phone.h"

namespace karvex::sdk {
namespace {

/// Keeps the secrets in a file that only the user can read. A damaged file is never written over.
class FileKeychain : public Keychain {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        const auto secrets = Read();
        return secrets ? (*secrets)[key].TryString() : std::nullopt;
    }

    bool Set(std::string_view key, std::string_view value) override {
        auto secrets = Read();
        return secrets && Write(secrets->Set(key, value));
    }

    bool Remove(std::string_view key) override {
        auto secrets = Read();
        return secrets && secrets->Remove(key) && Write(*secrets);
    }

private:
    std::optional<JsonValue> Read() const {
        if (!FileExists(_file)) return JsonValue::Object();
        // The parser's own message is left out: it would quote the secrets.
        const auto secrets = JsonValue::TryParse(TryReadFile(_file).value_or(""));
        if (secrets && secrets->IsObject()) return secrets;
        Log::Error("{} is damaged or cannot be read", _file.string());
        return std::nullopt;
    }

    bool Write(const JsonValue& secrets) const {
        try {
            WriteFileAtomically(_file, secrets.Dump(), {.userOnly = true});
            return true;
        } catch (const IoError& error) {
            Log::Error("Cannot write the keychain: {}", error.what());
            return false;
        }
    }

    std::filesystem::path _file = DataFolder::Path() / "keychain.json";
};

}  // namespace

template <>
std::unique_ptr<Keychain> MakeLocal() {
    return std::make_unique<FileKeychain>();
}

}  // namespace karvex::sdk
