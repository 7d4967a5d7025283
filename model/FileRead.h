// Reading a file by its name, for every reader of a file that a person names or picks:
// budgets, templates, libraries, settings and system data, exchange files, RTF, report files.
//
// A name may stand for something that holds no data to read: a FIFO (opening it waits for a
// writer, and reading it for the writer's bytes, both for ever), a device (/dev/zero and
// /dev/urandom never end), a folder. The file is opened without waiting (O_NONBLOCK), and
// what it is comes from the opened file (fstat), not from the name, which may be replaced in
// between. Only a regular file is read, and only one no larger than the bound of its kind,
// so that a wrong pick is refused before memory is spent on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>

#include "model/Archive.h"
#include "model/BlockPipe.h"

namespace lumo {

// Budgets, templates, auto-save copies and libraries. The largest budgets met are a few
// hundred MB (one of 224 MB); four times that leaves room for larger ones, while the heap the
// reader prepares for a file of that size and the bytes lumo-dump holds of it still fit in the
// memory of an estimator's machine.
inline constexpr std::uint64_t kMaxDocumentFileBytes = std::uint64_t{1} << 30;

// A name that is not read for what it stands for. what() is the reason in a few words for
// the caller's message: "不是普通文件" (a FIFO, a device, a socket or a folder) or "文件太大".
class FileRefused : public FileError {
public:
    explicit FileRefused(bool tooLarge) : FileError(tooLarge ? "文件太大" : "不是普通文件"), tooLarge_(tooLarge) {}
    bool tooLarge() const { return tooLarge_; }

private:
    bool tooLarge_;
};

// The reason a read of the file at `path` failed with the system's `error`, in the words of
// an opening: a read or write error of a share is its lost connection, as a save takes it.
std::string describeFileReadError(int error, const std::string& path);

// A regular file of at most `maxBytes`, open for reading; closed with the object.
class ReadableFile {
public:
    // Throws FileRefused, or FileError whose what() is the system's reason in the words of an
    // opening ("文件不存在", "没有读取权限", the lost connection of a share). A file of the
    // program's own beside another (`followLinks` false) is not read through a symbolic link
    // in its place.
    ReadableFile(const std::string& path, std::uint64_t maxBytes, bool followLinks = true);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // Its size when it was opened.
    std::uint64_t size() const { return size_; }
    // The whole file. One that has grown past the bound meanwhile is refused (FileRefused);
    // a failed read throws FileError with the reason.
    std::string readAll();
    // The file as a stream, which owns it from then on (std::fclose closes it).
    std::FILE* releaseStream();
    // The file's descriptor, which the caller owns from then on.
    int releaseDescriptor();

private:
    std::string readError(int error) const { return describeFileReadError(error, path_); }
    // Reads into `into` until `bytes` are there or the file ends; the bytes read.
    std::size_t readUpTo(char* into, std::size_t bytes);

    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t maxBytes_ = 0;
};

// The rest of an open file, read on a thread of its own a few blocks ahead of whoever takes its
// bytes: the transfer of a file on a share and the work on the bytes that came before overlap.
// At most a few blocks are held at once, never the whole file. Every block is handed to `seen`
// on a third thread, between the reader and the taker, in the order of the file, each byte once:
// a digest of the whole file is taken there, beside both the transfer and the work on the
// bytes, and costs neither of them time. Where no thread can be started, the bytes are read
// (and seen) as they are taken.
class FileReadAhead {
public:
    using Seen = std::function<void(std::string_view bytes)>;
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    static constexpr std::size_t kBlocksAhead = 8;  // on each side of `seen`

    // Reads the file `fd` from where it stands; the descriptor is closed with the object.
    explicit FileReadAhead(int fd, Seen seen = {});
    // Stops the threads (after a read that runs) and closes the file.
    ~FileReadAhead();
    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    // Copies the next bytes into `into`, up to `bytes` of them, waiting for them: fewer only at
    // the file's end. A read that failed throws FileReadFailure (model/Archive.h) with the
    // system's error, once the blocks read before it are taken; what else a thread threw
    // (memory for a block, say) is thrown as it was.
    std::size_t read(void* into, std::size_t bytes);
    // Reads on to the file's end, the bytes not taken going to `seen` only; throws as read()
    // where the reading failed anywhere.
    void finish();

private:
    // The reader's thread: blocks into `to` until the file ends or nothing more is taken.
    void readInto(BlockPipe& to);
    // The thread of `seen`, between the reader and the taker.
    void see();
    // Fills `block` from the file, and hands it to `seen_` where `withSeen`; false, the block
    // empty, at the file's end or where a read failed (error_).
    bool fill(std::string& block, bool withSeen);
    // The next block read, into current_, waiting for it; false at the end (or a failure).
    bool next();
    // Throws what stopped the reading before the file's end, if anything did.
    void throwFailure() const;

    int fd_;
    Seen seen_;
    BlockPipe read_{kBlocksAhead};  // from the reader to `seen`'s thread, where there is one
    BlockPipe pipe_{kBlocksAhead};  // to the taker
    std::string current_;           // the block being taken, from taken_ on
    std::size_t taken_ = 0;
    // Each written by one thread before it ends its pipe, and read after the pipe's end is taken.
    int error_ = 0;                    // of the read that failed
    std::exception_ptr readFailure_;   // what else the reader's thread threw
    std::exception_ptr seenFailure_;   // what `seen` threw
    std::thread seer_;
    std::thread reader_;
};

// Reads files with `read` in place of the system's read(2), for tests of a read that fails;
// nullptr puts the system's back.
using FileReadCall = ssize_t (*)(int fd, void* buffer, std::size_t bytes);
void setFileReadForTesting(FileReadCall read);

// The bytes of the regular file at `path`, at most `maxBytes` of them; throws as ReadableFile.
std::string readRegularFile(const std::string& path, std::uint64_t maxBytes, bool followLinks = true);

}  // namespace lumo
