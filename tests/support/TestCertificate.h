#pragma once

#include <string>

namespace corvel::testing {

/// A self-signed certificate and its key, in PEM, valid for one host name or address.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    /// `subjectAltName` as OpenSSL writes it: "IP:127.0.0.1" or "DNS:chat.example".
    static TestCertificate Make(const std::string& subjectAltName);
};

}  // namespace corvel::testing
