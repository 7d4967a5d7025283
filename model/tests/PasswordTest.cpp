#include <gtest/gtest.h>

#include "model/Password.h"

namespace lumo {
namespace {

TEST(PasswordTest, NewRecordsHaveThePhcForm) {
    // New records take the full count; a full-strength digest takes seconds in the sanitizer
    // build, so the form is checked on a record of a smaller count.
    EXPECT_EQ(kPasswordIterations, 600000u);
    EXPECT_EQ(passwordIterations(), kPasswordIterations);
    std::string record = makePasswordRecord("线路2024", 1000);
    ASSERT_TRUE(isPasswordRecord(record));
    EXPECT_EQ(record.substr(0, 23), std::string("\x01$pbkdf2-sha256$i=1000$"));
    // 16 salt bytes and 32 digest bytes in unpadded base64.
    std::string_view rest = std::string_view(record).substr(23);
    ASSERT_EQ(rest.size(), 22u + 1 + 43);
    EXPECT_EQ(rest[22], '$');
    EXPECT_EQ(checkPassword(record, "线路2024"), PasswordCheck::Match);
}

TEST(PasswordTest, ChecksAgainstARecordOfAnyStoredCount) {
    std::string record = makePasswordRecord("secret", 1000);
    EXPECT_TRUE(isValidPasswordRecord(record));
    EXPECT_EQ(checkPassword(record, "secret"), PasswordCheck::Match);
    EXPECT_EQ(checkPassword(record, "Secret"), PasswordCheck::Mismatch);
    EXPECT_EQ(checkPassword(record, "secret "), PasswordCheck::Mismatch);
    EXPECT_EQ(checkPassword(record, ""), PasswordCheck::Mismatch);
    // A fresh salt each time: the same password never gives the same record.
    EXPECT_NE(makePasswordRecord("secret", 1000), record);
}

TEST(PasswordTest, DigestIsStandardPbkdf2HmacSha256OfTheUtf8Bytes) {
    // The first 32 bytes of the PBKDF2-HMAC-SHA-256 test vector of RFC 7914 (P "passwd",
    // S "salt", c 1), and a vector computed independently for a Chinese password.
    std::string rfc = "\x01$pbkdf2-sha256$i=1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw";
    EXPECT_EQ(checkPassword(rfc, "passwd"), PasswordCheck::Match);
    std::string chinese =
        "\x01$pbkdf2-sha256$i=1000$MDEyMzQ1Njc4OWFiY2RlZg$FN/YRwbrqMjGd663C+f2ni5YBVGooq4Wv5xZfOeBEmg";
    EXPECT_EQ(checkPassword(chinese, "密码"), PasswordCheck::Match);
}

TEST(PasswordTest, ClearTextOfOlderDocumentsIsComparedExactly) {
    EXPECT_FALSE(isPasswordRecord("abc"));
    EXPECT_FALSE(isPasswordRecord(""));
    EXPECT_EQ(checkPassword("abc", "abc"), PasswordCheck::Match);
    EXPECT_EQ(checkPassword("abc", "ABC"), PasswordCheck::Mismatch);
    EXPECT_EQ(checkPassword("abc", "abcd"), PasswordCheck::Mismatch);
    EXPECT_EQ(checkPassword("$pbkdf2-sha256$i=1$c2FsdA$x", "$pbkdf2-sha256$i=1$c2FsdA$x"), PasswordCheck::Match);
}

TEST(PasswordTest, DamagedRecordsAreRecognised) {
    const char* damaged[] = {
        "\x01",
        "\x01$pbkdf2-sha1$i=1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",   // another scheme
        "\x01$pbkdf2-sha256$i=$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",  // no count
        "\x01$pbkdf2-sha256$i=0$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",
        "\x01$pbkdf2-sha256$i=01$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",
        "\x01$pbkdf2-sha256$i=-1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",
        "\x01$pbkdf2-sha256$i=999999999$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",  // too slow
        "\x01$pbkdf2-sha256$i=1$$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",       // no salt
        "\x01$pbkdf2-sha256$i=1$c2Fs*A$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",  // bad character
        "\x01$pbkdf2-sha256$i=1$c2FsdB$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw",  // stray bits
        "\x01$pbkdf2-sha256$i=1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8IN",     // short digest
        "\x01$pbkdf2-sha256$i=1$c2FsdA",                                              // cut off
        "\x01$pbkdf2-sha256$i=1$c2FsdA$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=",
    };
    for (const char* stored : damaged) {
        SCOPED_TRACE(stored + 1);
        EXPECT_TRUE(isPasswordRecord(stored));
        EXPECT_FALSE(isValidPasswordRecord(stored));
        EXPECT_EQ(checkPassword(stored, "passwd"), PasswordCheck::Damaged);
    }
}

}  // namespace
}  // namespace lumo
