/*
 * Makes a short-lived P-256 certificate that is its own issuer, and returns it with its private
 * key as PEM text. Make fills in the certificate, signs it last and passes both objects through
 * Pem, which takes one of two small writers so that the memory buffer and its error check are
 * written once. A failed allocation, extension, signature or PEM write throws std::runtime_error.
 */
#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace corvel::testing {

namespace {

std::string Pem(int (*write)(BIO*, const void*), const void* object) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || write(bio.get(), object) != 1) throw std::runtime_error("cannot write PEM");
    char* data = nullptr;
    // The pointer is into the buffer that the BIO owns, so the bytes are copied into a string
    // before the BIO is freed on return.
    const auto size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

int WriteCertificate(BIO* bio, const void* certificate) {
    return PEM_write_bio_X509(bio, static_cast<X509*>(const_cast<void*>(certificate)));
}

int WriteKey(BIO* bio, const void* key) {
    // With no cipher and no passphrase the key is written unencrypted, so it can be loaded without
    // a prompt.
    return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(const_cast<void*>(key)), nullptr, nullptr, 0,
                                    nullptr, nullptr);
}

}  // namespace

TestCertificate TestCertificate::Make(const std::string& subjectAltName) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    if (!key || !certificate) throw std::runtime_error("cannot make a test certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago until 24 hours from now, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // This points into the certificate and is not owned here: adding the entry changes the subject
    // itself, which is then copied as the issuer.
    auto* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Corvel test"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    for (const auto& [id, value] : {std::pair{NID_subject_alt_name, subjectAltName},
                                    std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        auto* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str());
        if (!extension) throw std::runtime_error("cannot make a test certificate extension");
        // X509_add_ext adds a copy, so the extension made here must still be freed.
        X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers all the fields above, so nothing may be changed after it. X509_sign
    // returns the signature's size, and 0 on failure.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign a test certificate");
    return {Pem(&WriteCertificate, certificate.get()), Pem(&WriteKey, key.get())};
}

}  // namespace corvel::testing
