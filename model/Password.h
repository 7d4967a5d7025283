// The password record of a budget document.
//
// A protected document keeps no password, only a salted one-way digest of it: the byte
// 0x01 (which no password box lets anyone type) followed by the PHC string
//   $pbkdf2-sha256$i=<iterations>$<salt>$<digest>
// with a 16-byte salt from the system's random source and a 32-byte PBKDF2-HMAC-SHA-256
// digest, both in unpadded standard base64. The password's UTF-8 bytes are digested.
// A stored value that begins with any other byte is the clear-text password that older
// versions wrote; it still opens the document and is replaced by a record in memory.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The iteration count of new records: the current recommendation for PBKDF2-HMAC-SHA-256.
inline constexpr unsigned kPasswordIterations = 600000;

// Marks a stored value as a protected record.
inline constexpr char kPasswordRecordMark = '\x01';

enum class PasswordCheck {
    Match,     // the entered text is the password
    Mismatch,  // it is not
    Damaged,   // the stored value begins like a record but cannot be read as one
};

// A new protected record of `password`, with a fresh salt and passwordIterations().
std::string makePasswordRecord(std::string_view password);
std::string makePasswordRecord(std::string_view password, unsigned iterations);

// The iteration count of new records: kPasswordIterations. Tests of the documents lower it,
// since a sanitizer build takes seconds for each full-strength digest; the program never
// changes it.
unsigned passwordIterations();
void setPasswordIterationsForTesting(unsigned iterations);

// True when the stored value is a protected record (well formed or not), false for a
// clear-text password of an older document. An empty value means no password.
bool isPasswordRecord(std::string_view stored);

// True for a protected record that can be read (a damaged one cannot be checked at all).
bool isValidPasswordRecord(std::string_view stored);

// Checks an entered password against a stored value (record or clear text). The
// comparison of digests, and of clear texts of equal length, takes the same time wherever
// the two differ.
PasswordCheck checkPassword(std::string_view stored, std::string_view entered);

}  // namespace lumo
