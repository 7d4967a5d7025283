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
#include <string>
#include <sys/types.h>

#include "model/Archive.h"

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

private:
    std::string readError(int error) const { return describeFileReadError(error, path_); }
    // Reads into `into` until `bytes` are there or the file ends; the bytes read.
    std::size_t readUpTo(char* into, std::size_t bytes);

    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t maxBytes_ = 0;
};

// Reads files with `read` in place of the system's read(2), for tests of a read that fails;
// nullptr puts the system's back.
using FileReadCall = ssize_t (*)(int fd, void* buffer, std::size_t bytes);
void setFileReadForTesting(FileReadCall read);

// The bytes of the regular file at `path`, at most `maxBytes` of them; throws as ReadableFile.
std::string readRegularFile(const std::string& path, std::uint64_t maxBytes, bool followLinks = true);

}  // namespace lumo
