// Helpers for the record tests: an independent writer of expected archive bytes, and
// storing, loading and describing records.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/Json.h"
#include "model/Text.h"

namespace lumo::test {

inline std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Expected archive bytes, written item by item from a field table (short strings only).
class Bytes {
public:
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& ints(int n, std::int32_t v) {
        for (int k = 0; k < n; ++k) i32(v);
        return *this;
    }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& word(std::uint16_t v) { return raw(&v, 2); }
    Bytes& str(std::string_view utf8) {
        std::string gbk = utf8ToGbk(utf8);
        EXPECT_LT(gbk.size(), 255u) << "the helper writes one-byte lengths only";
        out_ += static_cast<char>(gbk.size());
        out_ += gbk;
        return *this;
    }
    Bytes& strs(int n) {
        for (int k = 0; k < n; ++k) str("");
        return *this;
    }
    Bytes& count(std::uint16_t n) { return word(n); }
    // The first object of a class: the new-class tag, schema and name.
    Bytes& newClass(std::uint16_t schema, std::string_view name) {
        word(0xFFFF).word(schema).word(static_cast<std::uint16_t>(name.size()));
        out_ += name;
        return *this;
    }
    // A further object of the class that took archive index `classIndex`.
    Bytes& classRef(std::uint16_t classIndex) { return word(static_cast<std::uint16_t>(0x8000 | classIndex)); }
    Bytes& append(const std::string& bytes) {
        out_ += bytes;
        return *this;
    }

    const std::string& bytes() const { return out_; }

private:
    Bytes& raw(const void* p, std::size_t n) {
        out_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string out_;
};

// A record written as an object (class information first).
inline std::string storeObject(const Record& record) {
    Archive ar = Archive::forStoring();
    ar.writeObject(&record);
    return ar.takeBytes();
}

// A record written as its owner embeds it (its fields only).
template <class R>
std::string storeEmbedded(R& record) {
    Archive ar = Archive::forStoring();
    record.Serialize(ar);
    return ar.takeBytes();
}

// Reads one object of class T that fills all of `bytes`; fails the test otherwise.
template <class T>
std::unique_ptr<T> loadObject(std::string_view bytes) {
    Archive in = Archive::forLoading(bytes);
    std::unique_ptr<Record> record = in.readObject();
    EXPECT_EQ(in.remaining(), 0u) << "bytes left after the object";
    T* typed = recordCast<T>(record.get());
    EXPECT_TRUE(typed) << "not a " << T::classInfo.name;
    if (!typed) return nullptr;
    record.release();
    return std::unique_ptr<T>(typed);
}

// Reads an embedded record of class T from all of `bytes`.
template <class T>
void loadEmbedded(T& record, std::string_view bytes) {
    Archive in = Archive::forLoading(bytes);
    record.Serialize(in);
    EXPECT_EQ(in.remaining(), 0u) << "bytes left after the record";
}

inline std::string describe(const Record& record) {
    std::string text;
    JsonWriter json(text, false);
    Archive ar = Archive::forDescribing(json);
    ar.writeObject(&record);
    return text;
}

}  // namespace lumo::test
