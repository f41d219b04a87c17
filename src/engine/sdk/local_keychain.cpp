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

/// Keeps the secrets in a file that only the user can read. A damaged one is set aside, never written over, and the
/// keychain starts again empty.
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
        if (!Exists(_file)) return JsonValue::Object();
        // The parser's own message is left out: it would quote the secrets.
        const auto secrets = FileExists(_file) ? JsonValue::TryParse(TryReadFile(_file).value_or("")) : std::nullopt;
        if (secrets && secrets->IsObject()) return secrets;
        std::filesystem::path aside = _file.string() + ".damaged";
        for (int number = 2; Exists(aside); ++number) aside = _file.string() + ".damaged" + std::to_string(number);
        if (!Log::Catching([&] { RenameFile(_file, aside); })) {
            Log::Error("{} is damaged or cannot be read", _file.string());
            return std::nullopt;
        }
        Log::Error("{} is damaged or cannot be read; it is set aside as {}", _file.string(), aside.filename().string());
        return JsonValue::Object();
    }

    static bool Exists(const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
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
