/*
 * Makes self-signed certificates with OpenSSL and hands them out as PEM text plus a file that a
 * client can trust. make() builds key, names, extensions and signature in that order, then
 * serializes both halves through memory BIOs. The three shared certificates live in one
 * function-local static, so the first accessor call creates all of them and process exit removes
 * their files.
 */
#include "test_cert.hpp"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace torlune::test {
namespace {

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which has no terminating zero, so the text is
  // copied by length while the BIO is still alive.
  const long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(n));
}

void add_ext(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself. The "hash" key
  // identifier is computed from the subject's public key, so the key must be set before this runs.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) throw std::runtime_error("test certificate: bad extension " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

TestCertificate TestCertificate::make(const std::string& common_name, const std::string& dns_name,
                                      const std::string& ip, const std::string& file_tag) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  if (!key) throw std::runtime_error("test certificate: key generation failed");
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  // X.509 versions count from zero: 2 means v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  static long serial = 1;
  // The counter sets certificates of one process apart and the pid shifts the range between
  // processes. With pid 5000 the first three serials are 5001, 5002 and 5003.
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++ + ::getpid());
  // Starting an hour in the past keeps small clock differences from making the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  std::string san = "DNS:" + dns_name;
  if (!ip.empty()) san += ",IP:" + ip;
  add_ext(cert.get(), NID_subject_alt_name, san);
  add_ext(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_ext(cert.get(), NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above; a later change would invalidate it.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256())) throw std::runtime_error("test certificate: sign failed");

  TestCertificate out;
  std::unique_ptr<BIO, decltype(&BIO_free)> cb(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(cb.get(), cert.get());
  out.cert_pem = bio_text(cb.get());
  std::unique_ptr<BIO, decltype(&BIO_free)> kb(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(kb.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  out.key_pem = bio_text(kb.get());

  out.cert_file = std::filesystem::temp_directory_path() /
                  ("torlune_test_ca_" + std::to_string(::getpid()) + "_" + file_tag + ".pem");
  // The temporary stream closes at the end of this statement, so the file is flushed before its
  // path is returned.
  std::ofstream(out.cert_file, std::ios::binary | std::ios::trunc) << out.cert_pem;
  return out;
}

namespace {
struct CertFiles {
  TestCertificate local = TestCertificate::make("localhost", "localhost", "127.0.0.1", "localhost");
  TestCertificate wrong = TestCertificate::make("wrong.example", "wrong.example", "", "wrong");
  // Same names as `local` but a key of its own, so only the signature check can tell them apart.
  // The separate tag keeps the files from overwriting each other.
  TestCertificate other = TestCertificate::make("localhost", "localhost", "127.0.0.1", "unrelated");
  ~CertFiles() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    for (auto* c : {&local, &wrong, &other}) std::filesystem::remove(c->cert_file, ec);
  }
};
CertFiles& files() {
  static CertFiles f;
  return f;
}
}  // namespace

const TestCertificate& TestCertificate::localhost() { return files().local; }
const TestCertificate& TestCertificate::wrong_host() { return files().wrong; }
const TestCertificate& TestCertificate::unrelated() { return files().other; }

}  // namespace torlune::test
