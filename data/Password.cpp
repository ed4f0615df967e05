/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 over a random salt and keeps both salt and hash as hex
 * text. HashPassword draws a fresh salt and derives the hash. VerifyPassword decodes the stored
 * pair, derives again with the same salt and compares. Derived hash bytes are wiped after use.
 */
#include "data/Password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace {

std::string ToHex(const unsigned char* p, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High nibble first, in lower case: byte 0x3C gives "3c".
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 0x0F];
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Fails on an odd length or on any non-hex character; upper case is accepted. On failure the
// output may hold the bytes decoded so far.
bool FromHex(const std::string& hex, std::vector<unsigned char>& out)
{
    if (hex.size() % 2 != 0)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

bool Derive(const std::string& password, const std::vector<unsigned char>& salt,
            unsigned char* pOut, size_t nOut)
{
    // Succeeds only when OpenSSL returns 1. The same password, salt and kPasswordIterations always
    // give the same bytes, and verification relies on that.
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), kPasswordIterations, EVP_sha256(),
                             static_cast<int>(nOut), pOut) == 1;
}

} // namespace

bool HashPassword(const std::string& strPassword, std::string& strSaltHex, std::string& strHashHex)
{
    std::vector<unsigned char> salt(kPasswordSaltBytes);
    // A new salt on every call, so two hashes of the same password differ.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return false;
    unsigned char hash[kPasswordHashBytes];
    if (!Derive(strPassword, salt, hash, sizeof hash))
        return false;
    strSaltHex = ToHex(salt.data(), salt.size());
    strHashHex = ToHex(hash, sizeof hash);
    OPENSSL_cleanse(hash, sizeof hash);
    return true;
}

bool VerifyPassword(const std::string& strPassword, const std::string& strSaltHex,
                    const std::string& strHashHex)
{
    std::vector<unsigned char> salt, expected;
    // An empty salt or a hash of the wrong length is rejected before any derivation.
    if (!FromHex(strSaltHex, salt) || !FromHex(strHashHex, expected) || salt.empty() ||
        expected.size() != kPasswordHashBytes)
        return false;
    unsigned char hash[kPasswordHashBytes];
    if (!Derive(strPassword, salt, hash, sizeof hash))
        return false;
    // CRYPTO_memcmp compares every byte, whatever the position of the first difference.
    bool equal = CRYPTO_memcmp(hash, expected.data(), sizeof hash) == 0;
    OPENSSL_cleanse(hash, sizeof hash);
    return equal;
}

bool ConstantTimeEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Unequal lengths return early; two empty strings count as equal without a compare.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
