// Test helpers for the byte layout of records: a builder that spells out the bytes an archive
// must hold, field by field, without going through the Archive class, and the round trips
// that the record tests share.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/Archive.h"
#include "model/Json.h"
#include "model/Text.h"

namespace lumo::testing {

// Little-endian bytes, appended item by item.
class ExpectedBytes {
public:
    ExpectedBytes& i(std::int32_t v) { return raw(&v, 4); }
    ExpectedBytes& d(double v) { return raw(&v, 8); }
    ExpectedBytes& f(float v) { return raw(&v, 4); }
    ExpectedBytes& w(std::uint16_t v) { return raw(&v, 2); }
    // A string below 255 GBK bytes: one length byte, then the GBK bytes.
    ExpectedBytes& s(std::string_view utf8) {
        std::string gbk = utf8ToGbk(utf8);
        bytes_ += static_cast<char>(gbk.size());
        bytes_ += gbk;
        return *this;
    }
    ExpectedBytes& ints(int n, std::int32_t v) {
        for (int k = 0; k < n; ++k) i(v);
        return *this;
    }
    ExpectedBytes& emptyStrings(int n) {
        for (int k = 0; k < n; ++k) s("");
        return *this;
    }
    ExpectedBytes& append(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    // An element count below 0xFFFF.
    ExpectedBytes& count(std::uint16_t n) { return w(n); }
    ExpectedBytes& floats(std::initializer_list<float> values) {
        count(static_cast<std::uint16_t>(values.size()));
        for (float v : values) f(v);
        return *this;
    }
    ExpectedBytes& doubles(std::initializer_list<double> values) {
        count(static_cast<std::uint16_t>(values.size()));
        for (double v : values) d(v);
        return *this;
    }
    // The first object of a class in an archive: 0xFFFF, schema, name length, name.
    ExpectedBytes& newClass(std::string_view name, std::uint16_t schema = 0) {
        w(0xFFFF);
        w(schema);
        w(static_cast<std::uint16_t>(name.size()));
        bytes_ += name;
        return *this;
    }
    // A later object of the class with archive index `index`.
    ExpectedBytes& classRef(std::uint16_t index) { return w(static_cast<std::uint16_t>(0x8000 | index)); }

    const std::string& str() const { return bytes_; }
    operator std::string_view() const { return bytes_; }

private:
    ExpectedBytes& raw(const void* p, std::size_t n) {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string bytes_;
};

// Hex with spaces, for readable failure messages.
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

// A record written as an object (class tag and fields).
inline std::string storedObject(const Record& record) {
    Archive ar = Archive::forStoring();
    ar.writeObject(&record);
    return ar.takeBytes();
}

// A record written by its own Serialize, with no class information (embedded records and
// exchange files such as *.zcb).
template <class R>
std::string storedFields(R& record) {
    Archive ar = Archive::forStoring();
    record.Serialize(ar);
    return ar.takeBytes();
}

// Reads one object; the whole input must be consumed.
inline std::unique_ptr<Record> loadObject(std::string_view bytes) {
    Archive ar = Archive::forLoading(bytes);
    auto object = ar.readObject();
    if (ar.remaining() != 0) throw std::runtime_error("bytes left after the object");
    return object;
}

// Reads one object that must be of class T; the whole input must be consumed.
template <class T>
std::unique_ptr<T> loadObjectAs(std::string_view bytes) {
    std::unique_ptr<Record> object = loadObject(bytes);
    if (!recordCast<T>(object.get())) throw std::runtime_error(std::string("not a ") + T::classInfo.name);
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

// What lumo-dump prints of a record: its fields by name, as compact JSON.
inline std::string described(const Record& record) {
    std::string text;
    JsonWriter json(text, false);
    Archive ar = Archive::forDescribing(json);
    ar.writeObject(&record);
    return text;
}

// Reads a record's fields by its own Serialize; the whole input must be consumed.
template <class R>
void loadFields(R& record, std::string_view bytes) {
    Archive ar = Archive::forLoading(bytes);
    record.Serialize(ar);
    if (ar.remaining() != 0) throw std::runtime_error("bytes left after the record");
}

}  // namespace lumo::testing
