/*
 * Stores, loads or describes as JSON a tree of records, with the same field functions serving all
 * three; the mode is fixed when the archive is made. Storing fills a buffer that either grows in
 * memory or goes to a sink block by block, which needs a flush after the last write. Loading reads
 * from a window of bytes that is refilled from a source as it runs out. Classes and objects share
 * one running number, and tags refer back to it, so storing and loading must count in exactly the
 * same order. Records call back into the archive from their Serialize, nested up to a fixed depth.
 */
#include "model/Archive.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/Json.h"
#include "model/Numbers.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/Text.h"

static_assert(std::endian::native == std::endian::little,
              "the archive format is little-endian and is copied to and from memory as it is");

namespace lumo {

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// A class reference is this bit plus the class's index: index 5 is stored as 0x8005. Indexes from
// 0x7FFF up do not fit, as 0x7FFF with the bit set would read as kNewClassTag; they follow
// kBigObjectTag as four bytes, with kBigClassTag marking a class.
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::size_t kMaxClassName = 64;  // a stored class name of this length or more is refused
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

Archive::Archive(Mode mode) : mode_(mode) {}
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

// `put` and `end` point into `bytes`, and moving a short string can change the address of its
// characters. Both are therefore taken as offsets before the move and rebuilt on the new string;
// `other` is left with no room to write into.
Archive::Output& Archive::Output::operator=(Output&& other) noexcept {
    const std::size_t at = other.used();
    const std::size_t until = other.end ? static_cast<std::size_t>(other.end - other.bytes.data()) : 0;
    const bool placed = other.put != nullptr;
    bytes = std::move(other.bytes);
    put = placed ? bytes.data() + at : nullptr;
    end = placed ? bytes.data() + until : nullptr;
    other.put = other.end = nullptr;
    return *this;
}

Archive Archive::forStoring() {
    Archive ar(Mode::Storing);
    ar.out_.bytes.resize(4096);
    ar.out_.put = ar.out_.bytes.data();
    ar.out_.end = ar.out_.put + ar.out_.bytes.size();
    return ar;
}

// No buffer is set up here; the first write makes it. Blocks are at least 64 bytes, whatever the
// caller asks for.
Archive Archive::forStoringBlocks(BlockSink sink, std::size_t blockSize) {
    Archive ar(Mode::Storing);
    ar.sink_ = std::move(sink);
    ar.blockSize_ = std::max<std::size_t>(blockSize, 64);
    return ar;
}

Archive Archive::forStoringTo(Sink sink) {
    return forStoringBlocks([sink = std::move(sink)](std::string& block) { sink(block); });
}

// Leaves at least `n` writable bytes at `out_.put`. In memory the buffer at least doubles, so that
// many small writes do not copy it each time: with 4096 bytes full, 10 more give 8192, while 6000
// more give 10096.
void Archive::makeRoom(std::size_t n) {
    std::size_t used = out_.used();
    std::size_t size;
    if (sink_) {
        // The block goes on as it is, and the next one is filled from its start.
        if (used > 0) {
            // Cut to what was written, or the sink would also get the unused tail.
            out_.bytes.resize(used);
            sink_(out_.bytes);
            used = 0;
        }
        // An item longer than a block gets a block of its own length, since the number and text
        // writers need their bytes in one piece.
        size = std::max(blockSize_, n);
    } else {
        size = std::max(out_.bytes.size() * 2, used + n);
    }
    // The sink was handed the string itself and may have changed it, so its size is looked at
    // again and both pointers are set anew.
    if (out_.bytes.size() < size) out_.bytes.resize(size);
    out_.put = out_.bytes.data() + used;
    out_.end = out_.bytes.data() + out_.bytes.size();
}

// Hands over the last, partly filled block. The destructor does not do this, so with a sink the
// bytes after the last full block are lost unless this is called. It does nothing for an archive
// in memory or when nothing is waiting.
void Archive::flush() {
    const std::size_t used = out_.used();
    if (!sink_ || used == 0) return;
    out_.bytes.resize(used);
    sink_(out_.bytes);
    out_.put = out_.end = out_.bytes.data();  // the next write makes room
}

// Trims the buffer to the written bytes. Writing may go on afterwards, but the returned reference
// then shows a buffer with spare room at its end, so use it before the next write.
const std::string& Archive::bytes() {
    out_.bytes.resize(out_.used());
    out_.put = out_.end = out_.bytes.data() + out_.bytes.size();  // the next write makes room
    return out_.bytes;
}

// Empties the buffer but keeps the running number and the known classes: what is written next
// continues the same stream and can refer to classes in the part taken.
std::string Archive::takeBytes() {
    out_.bytes.resize(out_.used());
    std::string taken = std::move(out_.bytes);
    out_.bytes.clear();
    out_.put = out_.end = nullptr;
    return taken;
}

// The bytes are not copied; they must stay in place for as long as the archive reads from them.
Archive Archive::forLoading(std::string_view bytes) {
    Archive ar(Mode::Loading);
    ar.cur_ = reinterpret_cast<const unsigned char*>(bytes.data());
    ar.end_ = ar.cur_ + bytes.size();
    return ar;
}

FileReadFailure::FileReadFailure(int error) : FileError(describeReadError(error)), error_(error) {}

// Reading starts at the file's present position: a file of 1000 bytes at position 200 offers 800,
// and one positioned past its end offers 0. A plain file is read only as needed, so it must stay
// open while the archive is in use.
Archive Archive::forLoadingFile(std::FILE* file) {
    struct stat st {};
    long pos = std::ftell(file);
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && pos >= 0) {
        const std::uint64_t size = static_cast<std::uint64_t>(st.st_size) > static_cast<std::uint64_t>(pos)
                                       ? static_cast<std::uint64_t>(st.st_size) - static_cast<std::uint64_t>(pos)
                                       : 0;
        return forLoadingFrom(
            [file](void* into, std::size_t bytes) {
                // A short read without an error is passed on as it is, and refill takes it as the
                // end of the data.
                const std::size_t got = std::fread(into, 1, bytes, file);
                if (got != bytes && std::ferror(file)) throw FileReadFailure(errno);
                return got;
            },
            size);
    }
    // Not a plain file (a pipe, say): its length is not known in advance, so read it all.
    Archive ar(Mode::Loading);
    unsigned char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) ar.buffer_.insert(ar.buffer_.end(), block, block + n);
    if (std::ferror(file)) throw FileError("无法读取文件。");
    // Set only now, as the buffer may have moved while it grew. Moving the archive later keeps
    // these pointers good, because a moved vector hands over its memory.
    ar.cur_ = ar.buffer_.data();
    ar.end_ = ar.cur_ + ar.buffer_.size();
    return ar;
}

// Nothing is read yet. `size` must be what the source can still give: the checks of stored lengths
// and counts rely on it.
Archive Archive::forLoadingFrom(Source source, std::uint64_t size) {
    Archive ar(Mode::Loading);
    ar.source_ = std::move(source);
    ar.fileLeft_ = size;
    return ar;
}

Archive Archive::forDescribing(JsonWriter& json) {
    Archive ar(Mode::Describing);
    ar.json_ = &json;
    return ar;
}

// ---------------------------------------------------------------- reading primitives

void Archive::endOfFile() const {
    throw ArchiveError(ArchiveError::Kind::EndOfFile, "数据在记录结束之前中断了。");
}

// Counts the window and what the source still holds, so a stored length can be judged before
// memory is set aside for it.
std::uint64_t Archive::remaining() const { return static_cast<std::uint64_t>(end_ - cur_) + fileLeft_; }

void Archive::checkAvailable(std::uint64_t n, const char* what) const {
    if (n > remaining())
        throw ArchiveError(ArchiveError::Kind::EndOfFile,
                           std::string("数据在") + what + "结束之前中断了。");
}

// Brings at least `n` unread bytes together at `cur_`, reading ahead to a full block where the
// source has that much. With 10 bytes unread and plenty left, it reads 65526 to make 65536. False,
// with the window untouched, when the total falls short of `n` from the start.
bool Archive::refill(std::size_t n) {
    if (!source_) return false;
    std::size_t have = static_cast<std::size_t>(end_ - cur_);
    if (have + fileLeft_ < n) return false;
    std::size_t want = std::max(n, kReadBlock);
    std::size_t toRead = static_cast<std::size_t>(std::min<std::uint64_t>(fileLeft_, want - std::min(want, have)));
    // One buffer serves the whole read: the bytes not yet read move to its front and the next
    // block follows them. A new block of memory for every 64 KB costs more than reading it.
    if (buffer_.size() < have + toRead) {
        // The unread bytes still lie in the old buffer, so they are copied before the swap gives
        // it up.
        std::vector<unsigned char> larger(have + toRead);
        if (have) std::memcpy(larger.data(), cur_, have);
        buffer_.swap(larger);
    } else if (have) {
        // The old and new places can overlap, which memcpy does not allow.
        std::memmove(buffer_.data(), cur_, have);
    }
    std::size_t got = toRead ? source_(buffer_.data() + have, toRead) : 0;
    if (got != toRead) {
        // The file shrank under us: what is there is all there is.
        fileLeft_ = 0;
    } else {
        fileLeft_ -= got;
    }
    cur_ = buffer_.data();
    end_ = cur_ + have + got;
    // After a short read the window may still hold enough for this request; only later ones then
    // fail.
    return static_cast<std::size_t>(end_ - cur_) >= n;
}

// Afterwards `n` bytes lie in one piece at `cur_`, which the readers below depend on. Throws the
// end-of-file error otherwise.
void Archive::need(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) >= n) return;
    if (!refill(n)) endOfFile();
}

// Goes in pieces of at most 64 KB, so a long run does not make the buffer grow to its length. The
// check comes first so that a length beyond the data fails before a byte is copied.
void Archive::readBytes(void* data, std::size_t n) {
    auto* dst = static_cast<unsigned char*>(data);
    checkAvailable(n, "数据块");
    while (n > 0) {
        std::size_t chunk = std::min(n, kReadBlock);
        need(chunk);
        std::memcpy(dst, cur_, chunk);
        cur_ += chunk;
        dst += chunk;
        n -= chunk;
    }
}

std::uint8_t Archive::readByte() {
    need(1);
    return *cur_++;
}

std::uint16_t Archive::readWord() {
    need(2);
    std::uint16_t v;
    // Fields follow one another without padding, so a number may start at an odd address; copying
    // its bytes works there, where reading through a cast pointer need not.
    std::memcpy(&v, cur_, 2);
    cur_ += 2;
    return v;
}

std::int32_t Archive::readInt() {
    need(4);
    std::int32_t v;
    std::memcpy(&v, cur_, 4);
    cur_ += 4;
    return v;
}

float Archive::readFloat() {
    need(4);
    float v;
    std::memcpy(&v, cur_, 4);
    cur_ += 4;
    return v;
}

double Archive::readDouble() {
    need(8);
    double v;
    std::memcpy(&v, cur_, 8);
    cur_ += 8;
    return v;
}

// The length is one byte up to 254; 0xFF announces a two-byte length, and 0xFFFF in that a
// four-byte one. A length of 300 reads from FF 2C 01. It counts GBK bytes, not characters.
std::string Archive::readString() {
    std::uint32_t length = readByte();
    if (length == 0xFF) {
        length = readWord();
        if (length == 0xFFFF) length = static_cast<std::uint32_t>(readInt());
    }
    checkAvailable(length, "文字");
    // Once the whole text is in the window it is converted from there without a copy. The view is
    // made after the refill, which moves the bytes.
    if (length <= static_cast<std::size_t>(end_ - cur_) || refill(length)) {
        std::string_view gbk(reinterpret_cast<const char*>(cur_), length);
        cur_ += length;
        return gbkToUtf8(gbk);
    }
    std::string gbk(length, '\0');
    readBytes(gbk.data(), length);
    return gbkToUtf8(gbk);
}

std::uint32_t Archive::readCount() {
    std::uint32_t n = readWord();
    if (n == 0xFFFF) n = static_cast<std::uint32_t>(readInt());
    return n;
}

// ---------------------------------------------------------------- writing primitives

void Archive::writeBytes(const void* data, std::size_t n) {
    // Raw bytes have no form in the JSON; number lists write their elements there themselves.
    if (mode_ == Mode::Describing) return;
    // A long run (a list of numbers) fills the blocks one after another.
    const char* from = static_cast<const char*>(data);
    while (n > 0) {
        // Asks for a single byte so that the current block is used up before the next begins: 100
        // bytes with room for 30 go out as 30 and then 70.
        room(1);
        const std::size_t part = std::min(n, static_cast<std::size_t>(out_.end - out_.put));
        std::memcpy(out_.put, from, part);
        out_.put += part;
        from += part;
        n -= part;
    }
}

namespace {

// Writes a number at `out` as the archive stores it, little-endian as in memory.
template <class T>
char* put(char* out, T v) {
    std::memcpy(out, &v, sizeof v);
    return out + sizeof v;
}

}  // namespace

void Archive::writeByte(std::uint8_t v) {
    // When describing, the single-value writers give the bare value; the key has to come from the
    // caller.
    if (mode_ == Mode::Describing) return json_->value(static_cast<int>(v));
    room(1);
    out_.put = put(out_.put, v);
}

void Archive::writeWord(std::uint16_t v) {
    if (mode_ == Mode::Describing) return json_->value(static_cast<int>(v));
    room(2);
    out_.put = put(out_.put, v);
}

void Archive::writeInt(std::int32_t v) {
    if (mode_ == Mode::Describing) return json_->value(v);
    room(4);
    out_.put = put(out_.put, v);
}

void Archive::writeFloat(float v) {
    if (mode_ == Mode::Describing) return json_->value(v);
    room(4);
    out_.put = put(out_.put, v);
}

void Archive::writeDouble(double v) {
    if (mode_ == Mode::Describing) return json_->value(v);
    room(8);
    out_.put = put(out_.put, v);
}

void Archive::writeString(std::string_view utf8) {
    if (mode_ == Mode::Describing) return json_->value(utf8);
    // No character takes more bytes in GBK than in UTF-8, so the text is converted straight
    // into the output behind a one-byte length; the rare text of 255 bytes or more then moves
    // to make room for the longer length.
    constexpr std::size_t kLongestPrefix = 7;
    // Room for the longest prefix and the longest text is taken at once, since making room later
    // could move the buffer while `text` points into it.
    room(kLongestPrefix + utf8.size());
    char* const text = out_.put + 1;
    char* const end = writeGbk(text, utf8);
    const std::size_t n = static_cast<std::size_t>(end - text);
    if (n < 0xFF) {
        *out_.put = static_cast<char>(n);
        out_.put = end;
        return;
    }
    // For 300 bytes the prefix is FF 2C 01, and the text moves from offset 1 to offset 3.
    char prefix[kLongestPrefix] = {'\xFF'};
    std::size_t prefixLength = 3;
    // A length of 0xFFFE already takes the four-byte form, unlike in writeCount, where only 0xFFFF
    // does.
    if (n < 0xFFFE) {
        put(prefix + 1, static_cast<std::uint16_t>(n));
    } else {
        prefix[1] = prefix[2] = '\xFF';
        put(prefix + 3, static_cast<std::uint32_t>(n));
        prefixLength = kLongestPrefix;
    }
    // The text must move first: the prefix is longer than the one byte kept free and would
    // overwrite its start.
    std::memmove(out_.put + prefixLength, text, n);
    std::memcpy(out_.put, prefix, prefixLength);
    out_.put += prefixLength + n;
}

// The counterpart of readCount: 65534 fits the word, while 70000 is written as 0xFFFF and then
// four bytes.
void Archive::writeCount(std::uint32_t n) {
    if (mode_ == Mode::Describing) return json_->value(static_cast<long long>(n));
    if (n < 0xFFFF) {
        writeWord(static_cast<std::uint16_t>(n));
    } else {
        writeWord(0xFFFF);
        writeInt(static_cast<std::int32_t>(n));
    }
}

// ---------------------------------------------------------------- objects

void Archive::describeObject(const Record* object) {
    // A record becomes an object with its class name first and its fields after it, which its own
    // Serialize adds through this archive.
    if (!object) return json_->null();
    json_->beginObject();
    json_->key("class");
    json_->value(object->GetRuntimeClass().name);
    // Serialize does not change a record that is being stored or described.
    const_cast<Record*>(object)->Serialize(*this);
    json_->endObject();
}

void Archive::writeObject(const Record* object) {
    if (mode_ == Mode::Describing) return describeObject(object);
    if (!object) return writeWord(kNullTag);
    // A record written here before is stored as its index alone. One written by writeOwnedObject
    // is not remembered and would be stored in full again.
    if (const std::uint32_t* objectIndex = storedObjects_.find(object)) {
        if (*objectIndex < kBigObjectTag) {
            writeWord(static_cast<std::uint16_t>(*objectIndex));
        } else {
            writeWord(kBigObjectTag);
            writeInt(static_cast<std::int32_t>(*objectIndex));
        }
        return;
    }
    writeNewObject(object, true);
}

// For a record with a single owner, which cannot turn up twice: it skips the search and keeps no
// entry for it.
void Archive::writeOwnedObject(const Record* object) {
    if (!object) return writeWord(kNullTag);
    writeNewObject(object, false);
}

// Writes the class of `object` (its index, or the class itself the first time) and then the
// object, which keeps its index for a second write when `keepIndex`.
void Archive::writeNewObject(const Record* object, bool keepIndex) {
    const RecordClass* cls = &object->GetRuntimeClass();
    if (const std::uint32_t* classIndex = storedClasses_.find(cls)) {
        if (*classIndex < kBigObjectTag) {
            writeWord(static_cast<std::uint16_t>(kClassTag | *classIndex));
        } else {
            writeWord(kBigObjectTag);
            writeInt(static_cast<std::int32_t>(kBigClassTag | *classIndex));
        }
    } else {
        writeWord(kNewClassTag);
        // Only the low 16 bits are stored, and readObject compares the same 16.
        writeWord(static_cast<std::uint16_t>(cls->schema & 0xFFFF));
        auto nameLength = static_cast<std::uint16_t>(std::strlen(cls->name));
        writeWord(nameLength);
        writeBytes(cls->name, nameLength);
        // A new class takes a number before its object does. With the count at 1, the first class
        // is 1 and its object 2; a second object of that class is tagged 0x8001 and takes 3.
        storedClasses_.insert(cls, storeCount_++);
    }
    if (keepIndex) storedObjects_.insert(object, storeCount_);
    // Counted even when the index is not kept, because the reader counts every object; skipping
    // one would shift all later class references.
    ++storeCount_;
    // What could not be read back is not written: a save of records nested deeper than a
    // reader accepts fails with a message instead of leaving a file that does not open.
    if (depth_ >= kMaxDepth)
        throw ArchiveError(ArchiveError::Kind::TooDeep, "记录嵌套的层次太深，无法保存。");
    ++depth_;
    try {
        const_cast<Record*>(object)->Serialize(*this);
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
}

// Brings both forms to one: 0x8005 becomes 0x80000005 and a plain 5 stays 5. The four-byte form
// already carries its class bit.
std::uint32_t Archive::readIndexTag(std::uint16_t word) {
    // Returns the index with kBigClassTag set for a class reference.
    if (word == kBigObjectTag) return static_cast<std::uint32_t>(readInt());
    if (word & kClassTag) return kBigClassTag | (word & ~kClassTag);
    return word;
}

// The binary search works because classes are added in the order of their growing numbers. Null
// when the index belongs to an object. The pointer holds only until the next class is added.
const Archive::LoadedClass* Archive::loadedClass(std::uint32_t index) const {
    auto at = std::lower_bound(loadedClasses_.begin(), loadedClasses_.end(), index,
                               [](const LoadedClass& c, std::uint32_t i) { return c.index < i; });
    return at != loadedClasses_.end() && at->index == index ? &*at : nullptr;
}

// Reads a tag, settles the class from it, then creates the record and lets it read its own fields.
// A null tag gives null; the caller owns the result.
std::unique_ptr<Record> Archive::readObject() {
    std::uint16_t tag = readWord();
    if (tag == kNullTag) return nullptr;

    const RecordClass* cls = nullptr;
    unsigned schema = 0;
    if (tag == kNewClassTag) {
        schema = readWord();
        std::uint16_t nameLength = readWord();
        if (nameLength >= kMaxClassName)
            throw ArchiveError(ArchiveError::Kind::BadClass, "数据中的记录类名太长。");
        std::string name(nameLength, '\0');
        readBytes(name.data(), nameLength);
        cls = RecordRegistry::find(name);
        if (!cls)
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "数据中有本程序不认识的记录类“" + printableText(gbkToUtf8(name)) + "”。");
        // Checked only where a class is introduced: a later reference can name only classes that
        // passed here.
        if (restricted_ && std::find(allowed_.begin(), allowed_.end(), cls) == allowed_.end())
            throw ArchiveError(ArchiveError::Kind::BadClass, std::string("数据中有不应出现在此处的记录类“") +
                                                                 cls->name + "”。");
        // A versionable class accepts other versions and can tell them apart by objectSchema_; the
        // rest must match exactly.
        if (!cls->versionable && schema != (cls->schema & 0xFFFF))
            throw ArchiveError(ArchiveError::Kind::BadSchema,
                               std::string("数据中记录类“") + cls->name + "”的版本" + formatInt(schema) +
                                   "本程序无法读取。");
        loadedClasses_.push_back({loadCount_++, schema, cls});
    } else {
        std::uint32_t index = readIndexTag(tag);
        bool isClass = (index & kBigClassTag) != 0;
        index &= ~kBigClassTag;
        // Index 0 is the null tag's, and numbers from loadCount_ on have not been given out yet.
        if (index == 0 || index >= loadCount_)
            throw ArchiveError(ArchiveError::Kind::BadIndex, "数据引用了不存在的记录。");
        const LoadedClass* entry = loadedClass(index);
        // An object reference is refused even when its target exists: the record already has an
        // owner, and a second unique_ptr to it would delete it twice.
        if (!isClass)
            throw ArchiveError(ArchiveError::Kind::BadIndex,
                               !entry ? "数据中同一个记录被引用了两次。" : "数据引用了不存在的记录。");
        if (!entry)
            throw ArchiveError(ArchiveError::Kind::BadIndex, "数据引用了不存在的记录类。");
        // Copied out of the entry, as nested records may add classes and move the list.
        cls = entry->cls;
        schema = entry->schema;
    }

    // Checked before the record is created, so that damaged data cannot nest calls until the stack
    // runs out.
    if (depth_ >= kMaxDepth)
        throw ArchiveError(ArchiveError::Kind::TooDeep, "数据中记录嵌套的层次太深。");
    std::unique_ptr<Record> object = cls->create();
    // The object takes its number before its fields are read, as when storing; records nested in
    // it get the later ones.
    ++loadCount_;
    // A nested record sets its own version. Restoring the outer one lets a record still ask for
    // its version after reading a child, also when the child fails.
    int outerSchema = objectSchema_;
    objectSchema_ = static_cast<int>(schema);
    ++depth_;
    try {
        object->Serialize(*this);
    } catch (...) {
        --depth_;
        objectSchema_ = outerSchema;
        throw;
    }
    --depth_;
    objectSchema_ = outerSchema;
    return object;
}

// ---------------------------------------------------------------- fields

void Archive::ioNumber(const char* name, int& v) {
    // The name appears only in the JSON. In the binary form a field is known by its place alone,
    // so changing the order or type of a record's io calls changes the file format.
    switch (mode_) {
    case Mode::Storing: writeInt(v); break;
    case Mode::Loading: v = readInt(); break;
    case Mode::Describing: json_->key(name); json_->value(v); break;
    }
}

void Archive::ioNumber(const char* name, double& v) {
    switch (mode_) {
    case Mode::Storing: writeDouble(v); break;
    case Mode::Loading: v = readDouble(); break;
    case Mode::Describing: json_->key(name); json_->value(v); break;
    }
}

void Archive::ioNumber(const char* name, float& v) {
    switch (mode_) {
    case Mode::Storing: writeFloat(v); break;
    case Mode::Loading: v = readFloat(); break;
    case Mode::Describing: json_->key(name); json_->value(v); break;
    }
}

void Archive::ioNumber(const char* name, std::uint16_t& v) {
    switch (mode_) {
    case Mode::Storing: writeWord(v); break;
    case Mode::Loading: v = readWord(); break;
    case Mode::Describing: json_->key(name); json_->value(static_cast<int>(v)); break;
    }
}

void Archive::io(const char* name, std::string& v) {
    switch (mode_) {
    case Mode::Storing: writeString(v); break;
    case Mode::Loading: v = readString(); break;
    case Mode::Describing: json_->key(name); json_->value(v); break;
    }
}

namespace {

template <class T>
void ioNumbers(Archive& ar, JsonWriter* json, const char* name, std::vector<T>& v) {
    switch (ar.mode()) {
    case Archive::Mode::Storing:
        ar.writeCount(static_cast<std::uint32_t>(v.size()));
        ar.writeBytes(v.data(), v.size() * sizeof(T));
        break;
    case Archive::Mode::Loading: {
        std::uint32_t n = ar.readCount();
        // Multiplied in 64 bits and checked before memory is taken: a damaged count of 0x10000000
        // doubles would otherwise ask for 2 GB.
        if (static_cast<std::uint64_t>(n) * sizeof(T) > ar.remaining())
            throw ArchiveError(ArchiveError::Kind::EndOfFile, "数据在数值列表结束之前中断了。");
        v.assign(n, T{});
        ar.readBytes(v.data(), v.size() * sizeof(T));
        break;
    }
    case Archive::Mode::Describing:
        json->key(name);
        json->beginArray();
        for (T x : v) json->value(x);
        json->endArray();
        break;
    }
}

}  // namespace

void Archive::io(const char* name, std::vector<float>& v) { ioNumbers(*this, json_, name, v); }
void Archive::io(const char* name, std::vector<double>& v) { ioNumbers(*this, json_, name, v); }
void Archive::io(const char* name, std::vector<int>& v) { ioNumbers(*this, json_, name, v); }

void Archive::ioObjectSlots(const char* name, std::vector<std::unique_ptr<Record>>& slots) {
    switch (mode_) {
    case Mode::Storing:
        writeCount(static_cast<std::uint32_t>(slots.size()));
        // Empty slots are stored as null tags, so the others keep their positions.
        for (const auto& p : slots) writeOwnedObject(p.get());
        break;
    case Mode::Loading: {
        std::uint32_t n = readCount();
        // Every element takes at least its two-byte tag.
        checkAvailable(static_cast<std::uint64_t>(n) * 2, "记录列表");
        slots.clear();
        // The bytes left only bound the count at one record per two bytes, so a large count is not
        // trusted with memory up front; beyond 4096 the list grows as records arrive.
        slots.reserve(std::min<std::uint32_t>(n, 4096));
        for (std::uint32_t i = 0; i < n; ++i) slots.push_back(readObject());
        break;
    }
    case Mode::Describing:
        json_->key(name);
        json_->beginArray();
        for (const auto& p : slots) describeObject(p.get());
        json_->endArray();
        break;
    }
}

void Archive::ioObject(const char* name, std::unique_ptr<Record>& object) {
    switch (mode_) {
    case Mode::Storing: writeOwnedObject(object.get()); break;
    // The old object is replaced only once the new one is complete; if reading throws, it stays.
    case Mode::Loading: object = readObject(); break;
    case Mode::Describing: json_->key(name); describeObject(object.get()); break;
    }
}

// An embedded record has no tag or number of its own in the binary form: its fields simply follow
// those of its holder. Only the JSON shows it as a nested object, which endEmbedded must close.
void Archive::beginEmbedded(const char* name) {
    if (mode_ != Mode::Describing) return;
    json_->key(name);
    json_->beginObject();
}

void Archive::endEmbedded() {
    if (mode_ != Mode::Describing) return;
    json_->endObject();
}

// ---------------------------------------------------------------- files

std::string readFileBytes(const std::string& path) {
    try {
        return readRegularFile(path, kMaxDocumentFileBytes);
    } catch (const FileError& e) {
        throw FileError("无法打开文件" + shownFileName(path) + "：" + e.what());
    }
}

// A refused file keeps its own message and whether it was too large, so the caller can tell this
// from a failed read, whose message gets the file's name in front.
std::string readPickedFile(const std::string& path, std::uint64_t maxBytes) {
    try {
        return readRegularFile(path, maxBytes);
    } catch (const FileRefused& e) {
        throw PickedFileRefused(e.what(), e.tooLarge());
    } catch (const FileError& e) {
        throw FileError("无法打开文件" + shownFileName(path) + "：" + e.what());
    }
}

}  // namespace lumo
