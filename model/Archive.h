// The archive: the byte format of budget documents, templates, libraries, exchange files
// and transfers, and the one interface through which records write and read their fields.
//
// A record's Serialize lists its fields once, in stored order, with ar.io(name, field).
// The same list stores (values go to bytes), loads (bytes go to values) and describes
// (values go to JSON for lumo-dump). Encoding, little-endian throughout:
//   int 4 bytes, double 8, float 4, word 2;
//   string: length < 255: one byte; < 65534: 0xFF + word; else 0xFF, 0xFFFF + 4 bytes;
//           then the GBK bytes, no terminator;
//   count: word below 0xFFFF, else 0xFFFF + 4 bytes;
//   object: null 0x0000; a back reference (word index, or 0x7FFF + 4 bytes); a new class
//           (0xFFFF, schema word, name length word, name) then the fields; an object of a
//           class already written (0x8000 | class index, or 0x7FFF + 0x80000000 | index)
//           then the fields. Classes and objects share one index space from 1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/PointerMap.h"
#include "model/Record.h"

namespace lumo {

class JsonWriter;

// A read that cannot go on. Files, libraries and drops are outside input, so every one of
// these is an expected event that the caller reports; nothing half-read is kept.
class ArchiveError : public std::runtime_error {
public:
    enum class Kind {
        EndOfFile,  // the data ends before a field is complete (or a count exceeds it)
        BadClass,   // unknown or too long a class name
        BadSchema,  // a stored schema the class does not read
        BadIndex,   // an index that refers to nothing read yet, or a second owner
        TooDeep,    // objects nested deeper than any budget nests them
    };
    ArchiveError(Kind kind, std::string message) : std::runtime_error(std::move(message)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A file that could not be opened, read or written.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file being loaded that the system failed to read on the way (a share that dropped, a disk
// error), which is no damaged file. what() says why as an opening does; error() is the
// system's error.
class FileReadFailure : public FileError {
public:
    explicit FileReadFailure(int error);
    int error() const { return error_; }

private:
    int error_;
};

class Archive {
public:
    enum class Mode { Storing, Loading, Describing };

    // Deepest nesting of objects a reader accepts; item trees of real budgets are a few
    // levels deep, and a limit keeps damaged files from exhausting the stack.
    static constexpr int kMaxDepth = 200;

    // A storing archive that collects the bytes in memory (see bytes()).
    static Archive forStoring();
    // A storing archive that fills blocks of `blockSize` bytes and hands each to `sink` when
    // it is full, so a large document is never held twice; flush() hands over the rest. The
    // sink takes the block (its size is the bytes written) and leaves in its place the block
    // to fill next, which may be the same one; its contents do not matter. A field is never
    // split between blocks, so a block can end a few bytes short of its size, and a text
    // longer than a block gets a block of its own size.
    using BlockSink = std::function<void(std::string& block)>;
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static Archive forStoringBlocks(BlockSink sink, std::size_t blockSize = kBlockSize);
    // The same with a sink that only looks at the bytes of each block.
    using Sink = std::function<void(std::string_view bytes)>;
    static Archive forStoringTo(Sink sink);
    // A loading archive over bytes that the caller keeps alive while it reads.
    static Archive forLoading(std::string_view bytes);
    // A loading archive that reads an open file from its current position to its end, in
    // blocks. The caller keeps the file open and closes it.
    static Archive forLoadingFile(std::FILE* file);
    // A loading archive over the `size` bytes that `source` hands over in order, in blocks: it
    // copies the next bytes into `into`, up to `bytes` of them, and returns how many, fewer
    // only where the bytes end (a file that shrank); a read that fails throws FileReadFailure.
    // Counts and lengths are checked against the bytes left of `size`.
    using Source = std::function<std::size_t(void* into, std::size_t bytes)>;
    static Archive forLoadingFrom(Source source, std::uint64_t size);
    // A describing archive: stored fields are written to `json` by name.
    static Archive forDescribing(JsonWriter& json);

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    bool IsStoring() const { return mode_ != Mode::Loading; }
    bool IsLoading() const { return mode_ == Mode::Loading; }
    Mode mode() const { return mode_; }

    // The stored schema of the object whose fields are being read, or -1.
    int GetObjectSchema() const { return objectSchema_; }

    // ---- fields, by name, for both directions ----
    // A number goes to or comes from the bytes at hand here; the rest (the next block,
    // describing) is done in ioNumber. A budget has millions of them.
    void io(const char* name, int& v) {
        if (!ioHere(v)) ioNumber(name, v);
    }
    void io(const char* name, double& v) {
        if (!ioHere(v)) ioNumber(name, v);
    }
    void io(const char* name, float& v) {
        if (!ioHere(v)) ioNumber(name, v);
    }
    void io(const char* name, std::uint16_t& v) {  // a word
        if (!ioHere(v)) ioNumber(name, v);
    }
    void io(const char* name, std::string& v);    // UTF-8 in memory, GBK in the archive
    void io(const char* name, std::vector<float>& v);
    void io(const char* name, std::vector<double>& v);
    void io(const char* name, std::vector<int>& v);

    template <class T>
    void io(const char* name, ObjArray<T>& array) {
        ioObjectSlots(name, array.elements());
    }

    // A record held by value: its fields only, no class information.
    template <class R>
    void embedded(const char* name, R& record) {
        beginEmbedded(name);
        record.Serialize(*this);
        endEmbedded();
    }

    // One owned object reference (may be null).
    void ioObject(const char* name, std::unique_ptr<Record>& object);

    // ---- the items themselves, for headers and file layouts ----
    void writeInt(std::int32_t v);
    void writeDouble(double v);
    void writeFloat(float v);
    void writeWord(std::uint16_t v);
    void writeByte(std::uint8_t v);
    void writeString(std::string_view utf8);
    void writeCount(std::uint32_t n);
    void writeBytes(const void* data, std::size_t n);
    // An object written here a second time is written as a reference to the first.
    void writeObject(const Record* object);

    std::int32_t readInt();
    double readDouble();
    float readFloat();
    std::uint16_t readWord();
    std::uint8_t readByte();
    std::string readString();
    std::uint32_t readCount();
    void readBytes(void* data, std::size_t n);
    std::unique_ptr<Record> readObject();

    // Loading: only objects of these classes may be created from here on; any other stored
    // class is refused with ArchiveError(BadClass). Transfers use it, since a payload's format
    // fixes what it may hold. Without a call every registered class is accepted.
    void restrictClasses(std::vector<const RecordClass*> allowed) {
        allowed_ = std::move(allowed);
        restricted_ = true;
    }

    // Bytes not yet read (loading).
    std::uint64_t remaining() const;
    // Hands the bytes not yet handed over to the sink (storing to a sink).
    void flush();
    // The stored bytes (storing in memory). Further writes may move them.
    const std::string& bytes();
    std::string takeBytes();

    // Describing only: the JSON writer, for file layouts that describe their own headers.
    JsonWriter* json() const { return json_; }

private:
    explicit Archive(Mode mode);

    // Stores or loads a number, little-endian as in memory, where the block or the bytes read
    // hold it; false where they do not, or when describing.
    template <class T>
    bool ioHere(T& v) {
        if (mode_ == Mode::Storing && static_cast<std::size_t>(out_.end - out_.put) >= sizeof v) {
            std::memcpy(out_.put, &v, sizeof v);
            out_.put += sizeof v;
            return true;
        }
        if (mode_ == Mode::Loading && static_cast<std::size_t>(end_ - cur_) >= sizeof v) {
            std::memcpy(&v, cur_, sizeof v);
            cur_ += sizeof v;
            return true;
        }
        return false;
    }
    void ioNumber(const char* name, int& v);
    void ioNumber(const char* name, double& v);
    void ioNumber(const char* name, float& v);
    void ioNumber(const char* name, std::uint16_t& v);

    void ioObjectSlots(const char* name, std::vector<std::unique_ptr<Record>>& slots);
    void beginEmbedded(const char* name);
    void endEmbedded();
    void describeObject(const Record* object);
    void writeOwnedObject(const Record* object);
    void writeNewObject(const Record* object, bool keepIndex);

    [[noreturn]] void endOfFile() const;
    void need(std::size_t n);  // makes n bytes available in the read buffer or throws
    bool refill(std::size_t n);
    void checkAvailable(std::uint64_t n, const char* what) const;
    std::uint32_t readIndexTag(std::uint16_t word);

    Mode mode_;
    int objectSchema_ = -1;

    // storing: the bytes go to out_.bytes, in memory the whole output, toward a sink one block,
    // at out_.put; a field is written there once room() has made room for it up to out_.end.
    struct Output {
        std::string bytes;
        char* put = nullptr;
        char* end = nullptr;
        Output() = default;
        Output(Output&& other) noexcept { *this = std::move(other); }
        Output& operator=(Output&& other) noexcept;  // the places move with the bytes
        std::size_t used() const { return put ? static_cast<std::size_t>(put - bytes.data()) : 0; }
    };
    void room(std::size_t n) {
        if (static_cast<std::size_t>(out_.end - out_.put) < n) makeRoom(n);
    }
    void makeRoom(std::size_t n);
    Output out_;
    BlockSink sink_;
    std::size_t blockSize_ = 0;
    // Index of every class written so far.
    PointerMap<std::uint32_t> storedClasses_;
    // Index of every object written by writeObject. The objects records own (ioObject and
    // the object lists) are not kept: nothing else owns them, so none is written twice, and a
    // budget has hundreds of thousands of them (a reader refuses a second owner anyway).
    PointerMap<std::uint32_t> storedObjects_;
    std::uint32_t storeCount_ = 1;

    // loading
    const unsigned char* cur_ = nullptr;
    const unsigned char* end_ = nullptr;
    Source source_;                  // of the bytes not yet in the buffer, if any
    std::uint64_t fileLeft_ = 0;     // bytes of the source not yet in the buffer
    std::vector<unsigned char> buffer_;
    // Classes and objects read so far share the indices from 1; only a class may be referred
    // to again, so only the classes are kept, in the order of their indices, and the objects
    // are counted. A large budget reads hundreds of thousands of objects and a few dozen classes.
    struct LoadedClass {
        std::uint32_t index;
        unsigned schema;
        const RecordClass* cls;
    };
    std::vector<LoadedClass> loadedClasses_;
    std::uint32_t loadCount_ = 1;  // the next index
    const LoadedClass* loadedClass(std::uint32_t index) const;
    int depth_ = 0;
    bool restricted_ = false;                  // only the classes of allowed_ may be created
    std::vector<const RecordClass*> allowed_;

    // describing
    JsonWriter* json_ = nullptr;
};

// Reads a whole file into memory: a regular file of at most kMaxDocumentFileBytes
// (model/FileRead.h), never a FIFO or a device. Throws FileError with a clear message.
std::string readFileBytes(const std::string& path);

// A file the person picked that is not read: not a regular file, or larger than allowed.
class PickedFileRefused : public std::runtime_error {
public:
    PickedFileRefused(const std::string& why, bool tooLarge) : std::runtime_error(why), tooLarge_(tooLarge) {}
    bool tooLarge() const { return tooLarge_; }

private:
    bool tooLarge_;
};

// Reads a file the person picked for an import. Only a regular file is read (a pipe or a
// device would block the read or never end), and only one of at most `maxBytes` (a wrong pick
// of a huge file is not read into memory). Throws PickedFileRefused with "不是普通文件" or
// "文件太大", or FileError when the file cannot be read.
std::string readPickedFile(const std::string& path, std::uint64_t maxBytes);

}  // namespace lumo
