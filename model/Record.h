// The record framework: the base of every persistent class of a budget, its run-time
// class information, the registry of classes by stored name, and owned object arrays.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lumo {

class Archive;
class Record;

// Run-time class information of a record class. The name is stored in every archive that
// holds an object of the class, so it is part of the file formats (and case-sensitive).
struct RecordClass {
    const char* name;
    unsigned schema;   // the low 16 bits are stored
    bool versionable;  // accepts any stored schema and reads that version's fields
    std::unique_ptr<Record> (*create)();
};

class Record {
public:
    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    virtual ~Record() = default;

    virtual const RecordClass& GetRuntimeClass() const = 0;
    // Writes or reads the stored fields, in one fixed order for both directions.
    virtual void Serialize(Archive& ar) = 0;

    bool isA(const RecordClass& cls) const { return &GetRuntimeClass() == &cls; }
};

// Declares the class information of a record class; LUMO_IMPLEMENT_RECORD defines it.
#define LUMO_DECLARE_RECORD(Class)                                              \
public:                                                                         \
    static const ::lumo::RecordClass classInfo;                                 \
    const ::lumo::RecordClass& GetRuntimeClass() const override { return classInfo; }

#define LUMO_IMPLEMENT_RECORD(Class, storedName, schemaNumber, isVersionable)  \
    const ::lumo::RecordClass Class::classInfo = {                              \
        storedName, schemaNumber, isVersionable,                                \
        []() -> std::unique_ptr<::lumo::Record> { return std::make_unique<Class>(); }};

// The registry of every record class, looked up by its stored name (exact match).
namespace RecordRegistry {
const RecordClass* find(std::string_view name);
// Every registered class, in registration order.
const std::vector<const RecordClass*>& all();
}  // namespace RecordRegistry

// Downcast that checks the run-time class: null for null and for any other class.
// recordCast<Record> accepts every record (arrays whose element class is not fixed).
template <class T>
T* recordCast(Record* r) {
    if constexpr (std::is_same_v<T, Record>) return r;
    else return r && r->isA(T::classInfo) ? static_cast<T*>(r) : nullptr;
}
template <class T>
const T* recordCast(const Record* r) {
    if constexpr (std::is_same_v<T, Record>) return r;
    else return r && r->isA(T::classInfo) ? static_cast<const T*>(r) : nullptr;
}

// A growable array that owns its records. Archives may put any registered class (or a
// null) into any array, so elements are held as records and handed out through a checked
// downcast: at() gives null for a null slot or an element of a foreign class, and users
// skip such elements.
template <class T>
class ObjArray {
public:
    ObjArray() = default;
    ObjArray(const ObjArray&) = delete;
    ObjArray& operator=(const ObjArray&) = delete;
    ObjArray(ObjArray&&) noexcept = default;
    ObjArray& operator=(ObjArray&&) noexcept = default;

    std::size_t size() const { return items_.size(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // The element at `index` as T; null when out of range, null, or of another class.
    T* at(std::size_t index) const {
        return index < items_.size() ? recordCast<T>(items_[index].get()) : nullptr;
    }
    T* at(int index) const { return index < 0 ? nullptr : at(static_cast<std::size_t>(index)); }
    // The element as stored, whatever its class.
    Record* raw(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

    T* add(std::unique_ptr<T> item) {
        T* p = item.get();
        items_.push_back(std::move(item));
        return p;
    }
    T* insert(std::size_t index, std::unique_ptr<T> item) {
        T* p = item.get();
        if (index > items_.size()) index = items_.size();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return p;
    }
    void addRaw(std::unique_ptr<Record> item) { items_.push_back(std::move(item)); }

    // Removes the element without deleting it.
    std::unique_ptr<Record> take(std::size_t index) {
        if (index >= items_.size()) return nullptr;
        auto p = std::move(items_[index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        return p;
    }
    void removeAt(std::size_t index) { take(index); }
    // Deletes every element, last to first.
    void clear() {
        while (!items_.empty()) items_.pop_back();
    }
    void swapItems(std::size_t a, std::size_t b) { std::swap(items_.at(a), items_.at(b)); }
    // Index of an element, or -1.
    int indexOf(const Record* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    // Calls f(T&) for every element of class T, in order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& p : items_)
            if (T* t = recordCast<T>(p.get())) f(*t);
    }

    // The raw slots, for the archive.
    std::vector<std::unique_ptr<Record>>& elements() { return items_; }
    const std::vector<std::unique_ptr<Record>>& elements() const { return items_; }

private:
    std::vector<std::unique_ptr<Record>> items_;
};

// The id a copy takes from a document's next-id counter: a null or negative counter keeps
// the source's id (transfers and moves); otherwise the copy takes the counter's value and
// advances it.
inline int takeId(int* counter, int sourceId) {
    if (!counter || *counter < 0) return sourceId;
    return (*counter)++;
}

}  // namespace lumo
