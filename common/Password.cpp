/*
 * Hashes and checks passwords with PBKDF2 over HMAC-SHA-256, calling libcrypto through function
 * pointers found at run time instead of linking against it. Crypto loads the library once and
 * fills the pointer table. Derive runs PBKDF2 with those pointers. HashPassword draws a random
 * salt and returns salt and hash as hex. VerifyPassword decodes the stored hex, derives again and
 * compares in constant time. Derived bytes are wiped after use, and a missing library or symbol
 * makes hashing and checking return false; ConstantTimeEquals alone falls back to its own loop.
 */
#include "common/Password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// libcrypto is loaded when a password is first hashed or checked, not at program start: its
// relocations alone keep about 1.5 MB resident, and the log-in wizard needs it only once the
// student has typed a password. Without the library every hash and check fails.
struct SCrypto
{
    // Each pointer stays null until Crypto finds the symbol of that name.
    decltype(&PKCS5_PBKDF2_HMAC) pfnPbkdf2 = nullptr;
    decltype(&EVP_sha256) pfnSha256 = nullptr;
    decltype(&RAND_bytes) pfnRandBytes = nullptr;
    decltype(&CRYPTO_memcmp) pfnMemcmp = nullptr;
    decltype(&OPENSSL_cleanse) pfnCleanse = nullptr;

    // All five must be present, so a library that lacks any one of them counts as absent.
    bool Ok() const { return pfnPbkdf2 && pfnSha256 && pfnRandBytes && pfnMemcmp && pfnCleanse; }
};

// call_once runs the lookup at most once, even when threads race. A failed load is not tried
// again, so the null pointers last for the life of the process.
const SCrypto& Crypto()
{
    static SCrypto crypto;
    static std::once_flag once;
    std::call_once(once, [] {
        // The file name carries the major version the program was compiled against, so the loaded
        // functions match the signatures taken from the headers.
        const std::string major = std::to_string(OPENSSL_VERSION_MAJOR);
#ifdef _WIN32
        // The name with "-x64" is tried first, then the plain name.
        HMODULE hLib = LoadLibraryA(("libcrypto-" + major + "-x64.dll").c_str());
        if (!hLib)
            hLib = LoadLibraryA(("libcrypto-" + major + ".dll").c_str());
        // When the library did not load, every symbol comes back null, and Ok then fails.
        const auto symbol = [hLib](const char* pszName) {
            return hLib ? reinterpret_cast<void*>(GetProcAddress(hLib, pszName)) : nullptr;
        };
#else
        // RTLD_NOW resolves every symbol at load time and RTLD_LOCAL keeps them out of the global
        // namespace. The handle is never closed, so the pointers stay valid.
        void* pLib = dlopen(("libcrypto.so." + major).c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto symbol = [pLib](const char* pszName) { return pLib ? dlsym(pLib, pszName) : nullptr; };
#endif
        crypto.pfnPbkdf2 = reinterpret_cast<decltype(crypto.pfnPbkdf2)>(symbol("PKCS5_PBKDF2_HMAC"));
        crypto.pfnSha256 = reinterpret_cast<decltype(crypto.pfnSha256)>(symbol("EVP_sha256"));
        crypto.pfnRandBytes = reinterpret_cast<decltype(crypto.pfnRandBytes)>(symbol("RAND_bytes"));
        crypto.pfnMemcmp = reinterpret_cast<decltype(crypto.pfnMemcmp)>(symbol("CRYPTO_memcmp"));
        crypto.pfnCleanse = reinterpret_cast<decltype(crypto.pfnCleanse)>(symbol("OPENSSL_cleanse"));
    });
    return crypto;
}

// Each byte becomes two lower-case digits, high nibble first: 0x3A gives "3a".
std::string ToHex(const unsigned char* p, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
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

// An odd length fails at once. Either letter case is accepted, so "3A" and "3a" both give 58. On
// failure, out may hold the bytes decoded so far.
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

// Only the string's own bytes are hashed, without a terminator. The result is true only when
// PBKDF2 returns 1.
bool Derive(const std::string& password, const std::vector<unsigned char>& salt,
            unsigned char* pOut, size_t nOut)
{
    const SCrypto& crypto = Crypto();
    return crypto.Ok() &&
           crypto.pfnPbkdf2(password.data(), static_cast<int>(password.size()), salt.data(),
                            static_cast<int>(salt.size()), kPasswordIterations, crypto.pfnSha256(),
                            static_cast<int>(nOut), pOut) == 1;
}

} // namespace

// The outputs are assigned only after the salt and the hash have both succeeded, so on failure
// they keep their old values.
bool HashPassword(const std::string& strPassword, std::string& strSaltHex, std::string& strHashHex)
{
    const SCrypto& crypto = Crypto();
    std::vector<unsigned char> salt(kPasswordSaltBytes);
    if (!crypto.Ok() || crypto.pfnRandBytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return false;
    unsigned char hash[kPasswordHashBytes];
    if (!Derive(strPassword, salt, hash, sizeof hash))
        return false;
    strSaltHex = ToHex(salt.data(), salt.size());
    strHashHex = ToHex(hash, sizeof hash);
    // Only the stack copy is wiped; the hex strings already hold the result.
    crypto.pfnCleanse(hash, sizeof hash);
    return true;
}

bool VerifyPassword(const std::string& strPassword, const std::string& strSaltHex,
                    const std::string& strHashHex)
{
    std::vector<unsigned char> salt, expected;
    // An empty salt is refused. The stored hash must decode to exactly kPasswordHashBytes, which
    // is 64 hex digits.
    if (!FromHex(strSaltHex, salt) || !FromHex(strHashHex, expected) || salt.empty() ||
        expected.size() != kPasswordHashBytes)
        return false;
    unsigned char hash[kPasswordHashBytes];
    if (!Derive(strPassword, salt, hash, sizeof hash))
        return false;
    // Derive succeeded, so Ok held and pfnMemcmp and pfnCleanse are not null.
    const SCrypto& crypto = Crypto(); // loaded by Derive
    bool equal = crypto.pfnMemcmp(hash, expected.data(), sizeof hash) == 0;
    crypto.pfnCleanse(hash, sizeof hash);
    return equal;
}

// Different lengths return at once, so only the content is compared without an early exit. Two
// empty strings are equal without loading the library.
bool ConstantTimeEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    const SCrypto& crypto = Crypto();
    if (crypto.pfnMemcmp)
        return crypto.pfnMemcmp(a.data(), b.data(), a.size()) == 0;
    // Every byte pair is XORed and ORed into diff, so any differing bit leaves diff non-zero.
    unsigned char diff = 0; // the same without the library: every byte is looked at
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
