// Checking who calls the web services: basic and bearer credentials, and the cloud save's service account.

#include "backend/routes/credentials.h"

#include <openssl/crypto.h>

#include "base/bytes.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

/// One layer of a settings topic; an empty object when the file is missing or malformed.
JsonValue SettingsLayer(const std::filesystem::path& file) {
    const std::optional<std::string> text = TryReadFile(file);
    if (!text) return JsonValue::Object();
    std::optional<JsonValue> layer = JsonValue::TryParse(*text);
    if (!layer || !layer->IsObject()) {
        Log::Warning("{} is not a JSON object; the cloud save lets nobody in", file.string());
        return JsonValue::Object();
    }
    return *layer;
}

}  // namespace

bool SameSecret(std::string_view given, std::string_view kept) {
    // Digests have one length whatever the secrets', so the comparison takes as long for any two.
    const std::string givenDigest = Sha256(given);
    const std::string keptDigest = Sha256(kept);
    return CRYPTO_memcmp(givenDigest.data(), keptDigest.data(), keptDigest.size()) == 0;
}

std::optional<std::string> AuthorizationOf(const Request& request, std::string_view scheme) {
    const std::string header = request.headers["authorization"].AsString();
    // The scheme's name is not case-sensitive, and one space parts it from what it carries.
    if (header.size() <= scheme.size() + 1 || !StartsWithIgnoreCase(header, scheme) || header[scheme.size()] != ' ')
        return std::nullopt;
    std::string carried = Trim(std::string_view(header).substr(scheme.size() + 1));
    if (carried.empty()) return std::nullopt;
    return carried;
}

std::optional<BasicCredentials> BasicCredentialsOf(const Request& request) {
    const std::optional<std::string> carried = AuthorizationOf(request, "Basic");
    if (!carried) return std::nullopt;
    const std::optional<std::string> decoded = TryFromBase64(*carried);
    if (!decoded) return std::nullopt;
    const std::size_t colon = decoded->find(':');
    if (colon == std::string::npos) return std::nullopt;
    return BasicCredentials{decoded->substr(0, colon), decoded->substr(colon + 1)};
}

std::optional<BasicCredentials> CloudSaveAccount(const World& world) {
    const std::filesystem::path folder = world.RootFolder() / "config";
    JsonValue topic = SettingsLayer(folder / "cloud_save.json");
    topic.Merge(SettingsLayer(folder / "local" / "cloud_save.json"));
    BasicCredentials account{topic["login"].AsString(), topic["password"].AsString()};
    if (account.login.empty() || account.password.empty()) return std::nullopt;
    return account;
}

WebAnswer Unauthorized() {
    return WebAnswer::Json(JsonValue::Object({{"error", "unauthorized"}}), 401);
}

}  // namespace karvex::backend
