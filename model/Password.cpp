/*
 * Turns a password into a one-line text record and checks an entered password against a stored
 * one. A record is the mark, the prefix with the iteration count, then salt and digest in base64,
 * separated by '$'. Making one draws a new salt and derives the digest; checking parses the record
 * and derives again with the salt and count found in it. The shared g_iterations therefore affects
 * new records only, and records made with another count still verify. Stored text without the mark
 * is compared as clear text.
 */
#include "model/Password.h"

#include <cerrno>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

#include "model/Numbers.h"

namespace lumo {

namespace {

constexpr std::string_view kPrefix = "$pbkdf2-sha256$i=";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// A stored count above this is refused as damaged: a record must not be able to keep the
// program busy for minutes, and no version writes more.
constexpr long long kMaxIterations = 10'000'000;
// Applies to reading only: new salts have kSaltBytes, but a record with 1 to 64 salt bytes is
// accepted.
constexpr std::size_t kMaxSaltBytes = 64;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Unpadded standard base64, as the PHC string format writes salts and digests.
std::string toBase64(const unsigned char* data, std::size_t n) {
    std::string out;
    // Four characters per three bytes, rounded up: a 16-byte salt takes 22, a 32-byte digest 43.
    out.reserve((n * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
    }
    // One byte left over, as with a 16-byte salt, gives two characters, the second padded with
    // four zero bits.
    if (n - i == 1) {
        unsigned v = data[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (n - i == 2) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

// Decodes unpadded base64; false for any other character, an impossible length or unused
// bits that are not zero (only the canonical form of a value is accepted).
bool fromBase64(std::string_view text, std::vector<unsigned char>& out) {
    // A single character left over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    out.clear();
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        // strchr also finds the terminating zero of the alphabet, so a zero byte in the text must
        // be ruled out first.
        const char* p = c ? std::strchr(kAlphabet, c) : nullptr;
        if (!p) return false;
        bits = (bits << 6) | static_cast<unsigned>(p - kAlphabet);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    // The bits left over must be zero. "QQ" decodes to the byte 0x41; "QR" would give the same
    // byte but leaves 0001 and is refused.
    return (bits & ((1u << count) - 1)) == 0;
}

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  unsigned iterations, std::size_t length) {
    std::vector<unsigned char> digest(length);
    // OpenSSL returns 1 on success. Throwing otherwise keeps an unfinished digest from being
    // stored or compared.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(length), digest.data()) != 1)
        throw std::runtime_error("密码摘要计算失败!");
    return digest;
}

std::vector<unsigned char> randomSalt() {
    std::vector<unsigned char> salt(kSaltBytes);
    std::size_t got = 0;
    // getrandom may be interrupted or return fewer bytes than asked, so the loop continues from
    // what it already has.
    while (got < salt.size()) {
        ssize_t n = getrandom(salt.data() + got, salt.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("无法取得随机数: ") + std::strerror(errno));
        }
        got += static_cast<std::size_t>(n);
    }
    return salt;
}

// Complete only when parseRecord returns true; a failed parse may leave it partly filled.
struct ParsedRecord {
    unsigned iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> digest;
};

bool parseRecord(std::string_view stored, ParsedRecord& rec) {
    if (stored.empty() || stored.front() != kPasswordRecordMark) return false;
    std::string_view phc = stored.substr(1);
    if (phc.substr(0, kPrefix.size()) != kPrefix) return false;
    phc.remove_prefix(kPrefix.size());

    std::size_t end = phc.find('$');
    if (end == std::string_view::npos) return false;
    std::string_view count = phc.substr(0, end);
    if (count.empty() || count.size() > 9 || count.front() == '0') return false;
    // parseInt64 skips blanks, takes a sign and stops at the first other character, so "12a" would
    // pass as 12 without this check.
    for (char c : count)
        if (c < '0' || c > '9') return false;
    long long iterations = parseInt64(count);
    if (iterations < 1 || iterations > kMaxIterations) return false;
    rec.iterations = static_cast<unsigned>(iterations);
    phc.remove_prefix(end + 1);

    end = phc.find('$');
    if (end == std::string_view::npos) return false;
    if (!fromBase64(phc.substr(0, end), rec.salt) || rec.salt.empty() || rec.salt.size() > kMaxSaltBytes)
        return false;
    // The rest of the text must be the digest: a further '$' is outside the alphabet and fails the
    // decoding.
    return fromBase64(phc.substr(end + 1), rec.digest) && rec.digest.size() == kDigestBytes;
}

unsigned g_iterations = kPasswordIterations;

}  // namespace

unsigned passwordIterations() { return g_iterations; }

// The range is not checked here; makePasswordRecord throws if the count is 0 or above
// kMaxIterations.
void setPasswordIterationsForTesting(unsigned iterations) { g_iterations = iterations; }

std::string makePasswordRecord(std::string_view password) { return makePasswordRecord(password, g_iterations); }

std::string makePasswordRecord(std::string_view password, unsigned iterations) {
    // The same bounds as in parseRecord, so a record made here can be read back.
    if (iterations < 1 || iterations > kMaxIterations) throw std::invalid_argument("iteration count");
    std::vector<unsigned char> salt = randomSalt();
    std::vector<unsigned char> digest = derive(password, salt, iterations, kDigestBytes);
    std::string record(1, kPasswordRecordMark);
    record += kPrefix;
    record += formatInt(iterations);
    record += '$';
    record += toBase64(salt.data(), salt.size());
    record += '$';
    record += toBase64(digest.data(), digest.size());
    OPENSSL_cleanse(digest.data(), digest.size());
    return record;
}

// Looks at the first byte only. Text with the mark but a broken remainder is still a record, and
// checkPassword reports it as Damaged instead of comparing it as clear text.
bool isPasswordRecord(std::string_view stored) {
    return !stored.empty() && stored.front() == kPasswordRecordMark;
}

bool isValidPasswordRecord(std::string_view stored) {
    ParsedRecord rec;
    return parseRecord(stored, rec);
}

PasswordCheck checkPassword(std::string_view stored, std::string_view entered) {
    if (!isPasswordRecord(stored)) {
        // The clear text of an older document: an exact byte comparison.
        if (stored.size() != entered.size()) return PasswordCheck::Mismatch;
        // The sizes are equal here, as CRYPTO_memcmp needs. Two empty texts match.
        return CRYPTO_memcmp(stored.data(), entered.data(), stored.size()) == 0 ? PasswordCheck::Match
                                                                                : PasswordCheck::Mismatch;
    }
    ParsedRecord rec;
    if (!parseRecord(stored, rec)) return PasswordCheck::Damaged;
    std::vector<unsigned char> digest = derive(entered, rec.salt, rec.iterations, rec.digest.size());
    bool same = CRYPTO_memcmp(digest.data(), rec.digest.data(), digest.size()) == 0;
    OPENSSL_cleanse(digest.data(), digest.size());
    return same ? PasswordCheck::Match : PasswordCheck::Mismatch;
}

}  // namespace lumo
