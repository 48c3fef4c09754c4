#pragma once
// Self-signed certificates made at test time with OpenSSL (EC P-256), written to PEM files once
// per test process. A client that trusts `cert_file` accepts the server that uses it.
#include <filesystem>
#include <string>

namespace torlune::test {

struct TestCertificate {
  std::string cert_pem;
  std::string key_pem;
  std::filesystem::path cert_file;  // the certificate alone, usable as a CA file

  // Names "localhost" and 127.0.0.1: what the fake server presents by default.
  static const TestCertificate& localhost();
  // Names only "wrong.example": a trusted certificate for the wrong host.
  static const TestCertificate& wrong_host();
  // Another authority: trusting it instead of localhost() makes the check fail.
  static const TestCertificate& unrelated();

  // Makes a fresh self-signed certificate for DNS names and IP addresses ("127.0.0.1").
  static TestCertificate make(const std::string& common_name, const std::string& dns_name,
                              const std::string& ip, const std::string& file_tag);
};

}  // namespace torlune::test
