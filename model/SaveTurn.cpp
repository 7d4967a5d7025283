#include "model/SaveTurn.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/DocumentLock.h"
#include "model/FileDescriptor.h"
#include "model/ProcessOwner.h"
#include "model/SafeFileParts.h"
#include "model/SystemErrors.h"
#include "model/UniqueFile.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// When a mark is stale by its age alone (see SaveTurn.h), in seconds.
constexpr time_t kNamedMarkSeconds = 10 * 60;   // one that names a writer of another computer
constexpr time_t kNamelessMarkSeconds = 60;     // one that names nobody

// A mark as it is found beside the file.
struct Mark {
    bool there = false;
    std::vector<LockHolder> writer;  // the writer it names; none when it names nobody
    bool madeKnown = false;
    timespec made{};  // when it was last written
    int error = 0;    // why it could not be looked at (a share that dropped)

    bool operator==(const Mark& other) const {
        const auto same = [](const LockHolder& a, const LockHolder& b) {
            return a.owner.user == b.owner.user && a.owner.host == b.owner.host && a.owner.pid == b.owner.pid &&
                   a.owner.started == b.owner.started && a.since == b.since;
        };
        return there == other.there && madeKnown == other.madeKnown && made.tv_sec == other.made.tv_sec &&
               made.tv_nsec == other.made.tv_nsec && writer.size() == other.writer.size() &&
               std::equal(writer.begin(), writer.end(), other.writer.begin(), same);
    }
};

Mark readMark(const std::string& name) {
    // Opened by its name first: on a share this also makes the system ask the server whether
    // the name is taken. (sshfs goes on taking a mark that another computer removed for there,
    // some 20 seconds, and refuses to make a new one, where it has not been opened since.)
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    Mark mark;
    if (fd.fd < 0) {
        // Not to be read (another user's, or not a file): it names nobody, and ages.
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            mark.there = errno != ENOENT;
            if (mark.there) mark.error = errno;
            return mark;
        }
        mark = {true, {}, true, st.st_mtim};
        return mark;
    }
    struct statx fresh {};
    mark.there = true;
    if (::statx(fd.fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_MTIME, &fresh) == 0) {
        mark.madeKnown = true;
        mark.made = {fresh.stx_mtime.tv_sec, fresh.stx_mtime.tv_nsec};
        if (!S_ISREG(fresh.stx_mode)) return mark;
    }
    mark.writer = lockHoldersIn(fd.fd);
    mark.writer.resize(std::min<std::size_t>(mark.writer.size(), 1));
    return mark;
}

bool olderThan(const Mark& mark, time_t seconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return mark.madeKnown && now.tv_sec - mark.made.tv_sec > seconds;
}

// Whether the writer of the mark has gone (see SaveTurn.h).
bool isStale(const Mark& mark, const std::string& file) {
    if (mark.writer.empty()) return olderThan(mark, kNamelessMarkSeconds);
    const ProcessOwner& writer = mark.writer.front().owner;
    if (writer.host == thisProcess().host) return isThisProcess(writer) || hasEnded(writer);
    if (olderThan(mark, kNamedMarkSeconds)) return true;
    const std::vector<LockHolder> holders = lockHolders(file);
    return std::none_of(holders.begin(), holders.end(), [&](const LockHolder& h) {
        return h.owner.host == writer.host && h.owner.pid == writer.pid &&
               (h.owner.started == 0 || writer.started == 0 || h.owner.started == writer.started);
    });
}

// Removes the stale mark `stale`; false where this user may not (a folder where only a file's
// owner may remove it, one that takes no new file). Two writers may find it stale at once, and
// one of them may already have made its own mark when the other removes: the mark is first
// moved aside, where it is looked at again, and one that is not the stale mark goes back.
bool removeStale(const std::string& name, const Mark& stale) {
    std::string aside;
    const int reserved = createUniqueFile(name + "~", O_WRONLY, 0600, aside);
    if (reserved < 0) return false;
    ::close(reserved);
    if (::rename(name.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        ::unlink(aside.c_str());
        return error == ENOENT;  // another writer removed it
    }
    if (readMark(aside) == stale) {
        ::unlink(aside.c_str());
        return true;
    }
    // Put back without replacing a mark made meanwhile; where the share keeps no second names,
    // by a rename.
    if (::link(aside.c_str(), name.c_str()) != 0 && errno != EEXIST) {
        ::rename(aside.c_str(), name.c_str());
        return true;
    }
    ::unlink(aside.c_str());
    return true;
}

}  // namespace

std::string saveTurnMarkOf(const std::string& file) {
    const fs::path target = fileSavedAs(file);
    const std::string leaf = target.filename().string();
    // Named as the writer's temporary files are (model/SafeFile.cpp), of another form: no sweep
    // of them takes it for one.
    return (target.parent_path() / (".~lumo-" + tempNamePart(leaf) + "~writing-" + leafDigits(leaf))).string();
}

void removeStaleSaveTurn(const std::string& file) {
    const std::string name = saveTurnMarkOf(file);
    const Mark mark = readMark(name);
    if (mark.there && isStale(mark, file)) (void)removeStale(name, mark);
}

SaveTurn::SaveTurn(const std::string& file, int fd) : mark_(saveTurnMarkOf(file)) {
    Mark found;
    bool markable = true;  // the folder takes the mark
    for (int attempt = 0; attempt < 100 && !marked_ && markable; ++attempt) {
        const Mark mark = readMark(mark_);
        if (mark.error != 0) {
            refusal_ = describeSaveError(mark.error, fs::path(mark_).parent_path().string());
            return;
        }
        if (!mark.there) {
            const int made = ::open(mark_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
            if (made >= 0) {
                giveBudgetAccess(made, file);
                const std::string text = lockText({{thisProcess(), localTimeText()}});
                named_ = ::write(made, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                ::close(made);
                marked_ = true;
            } else if (errno != EEXIST) {
                // A folder that takes no new file (one where this user may write the file
                // alone) has no room for a mark: flock alone keeps the turn there.
                markable = false;
            }
            continue;
        }
        // A stale mark that this user may not remove stands for nobody: flock alone keeps the
        // turn here until its writer's user removes it (at the next opening of the budget).
        if (isStale(mark, file)) {
            markable = removeStale(mark_, mark);
            continue;
        }
        found = mark;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    if (!marked_ && markable) {
        refusal_ = found.writer.empty() ? std::string(kAnotherWriter)
                                        : "另一次保存正在写入这个文件：" + describeHolder(found.writer.front()) +
                                              "。请稍后再试。";
        return;
    }
    if (fd >= 0 && !waitForTurn(fd)) {
        refusal_ = kAnotherWriter;
        return;
    }
    taken_ = true;
}

SaveTurn::~SaveTurn() {
    if (!marked_) return;
    // Only while it is still this writer's: one that another writer took for stale and
    // replaced is that writer's.
    const Mark mark = readMark(mark_);
    if (named_ ? mark.writer.size() == 1 && isThisProcess(mark.writer.front().owner) : mark.writer.empty())
        ::unlink(mark_.c_str());
}

}  // namespace lumo
