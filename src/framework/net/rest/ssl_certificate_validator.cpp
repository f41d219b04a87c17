/*
 * Reduces certificates to the raw bytes of their public keys and compares those. The constructor
 * reads the pins and the check reads the presented certificate through the same function, so a key
 * pinned from a PEM file matches a DER certificate that carries it, as does a renewed certificate
 * that keeps the key.
 */
#include "framework/net/rest/ssl_certificate_validator.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "base/errors.h"

namespace karvex::net {
namespace {

std::optional<std::string> PublicKeyOf(std::string_view bytes) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> source(
        BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
    const bool isPem = bytes.find("-----BEGIN") != std::string_view::npos;
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        isPem ? PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr) : d2i_X509_bio(source.get(), nullptr),
        X509_free);
    // A failed read leaves entries in OpenSSL's error queue for this thread, where a later TLS
    // call could take them for its own failure.
    ERR_clear_error();
    if (!certificate) return std::nullopt;
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(certificate.get());
    return std::string(reinterpret_cast<const char*>(key->data), static_cast<std::size_t>(key->length));
}

}  // namespace

SslCertificateValidator::SslCertificateValidator(const std::vector<std::string>& serverCertificates) {
    for (const std::string& certificate : serverCertificates) {
        std::optional<std::string> key = PublicKeyOf(certificate);
        if (!key) throw FormatError("A pinned server certificate cannot be read");
        _pinnedKeys.push_back(std::move(*key));
    }
}

bool SslCertificateValidator::ValidateServerCertificate(const std::string& /*sender*/, std::string_view certificate,
                                                        const std::vector<std::string>& /*chain*/,
                                                        const std::string& /*sslPolicyErrors*/) const {
    const std::optional<std::string> key = PublicKeyOf(certificate);
    // An unreadable certificate has no key and is refused; with no pins, every certificate is.
    return key && std::ranges::find(_pinnedKeys, *key) != _pinnedKeys.end();
}

}  // namespace karvex::net
