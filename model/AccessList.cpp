#include "model/AccessList.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/xattr.h>
#include <tuple>
#include <vector>

namespace lumo {

namespace {

// A POSIX access control list as the system keeps it in this attribute: a header (version 2)
// and entries of a tag, the rights (4 read, 2 write, 1 execute) and a user or group number,
// each field little-endian, in the order of their tags and numbers.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr std::uint32_t kVersion = 2;
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10,
                        kOthers = 0x20;
constexpr std::uint32_t kNoId = 0xffffffff;
constexpr std::uint16_t kReadWrite = 6;

struct Entry {
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id;
};

std::uint32_t readLittle(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

void appendLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The list of the file at `path`; one made of its permissions where it has none. False with
// errno set when it cannot be read or is of a form this program does not know.
bool readList(const std::string& path, mode_t mode, std::vector<Entry>& entries) {
    std::vector<unsigned char> bytes(1024);
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), kAccessList, bytes.data(), bytes.size());
        if (size >= 0) {
            bytes.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno == ENODATA) {
            entries = {{kOwner, static_cast<std::uint16_t>((mode >> 6) & 7), kNoId},
                       {kOwningGroup, static_cast<std::uint16_t>((mode >> 3) & 7), kNoId},
                       {kOthers, static_cast<std::uint16_t>(mode & 7), kNoId}};
            return true;
        }
        if (errno != ERANGE || bytes.size() >= 65536) return false;
        bytes.resize(bytes.size() * 4);
    }
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 || readLittle(bytes.data(), 4) != kVersion) {
        errno = EINVAL;
        return false;
    }
    entries.clear();
    for (std::size_t at = 4; at < bytes.size(); at += 8)
        entries.push_back({static_cast<std::uint16_t>(readLittle(&bytes[at], 2)),
                           static_cast<std::uint16_t>(readLittle(&bytes[at + 2], 2)), readLittle(&bytes[at + 4], 4)});
    return true;
}

// Adds `rights` for the user or group `id` (tag kUser or kGroup), to what an entry of it has.
void grant(std::vector<Entry>& entries, std::uint16_t tag, std::uint32_t id, std::uint16_t rights) {
    const auto named = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.tag == tag && e.id == id; });
    if (named == entries.end())
        entries.push_back({tag, rights, id});
    else
        named->rights |= rights;
}

}  // namespace

bool giveAccessOf(int fd, const std::string& of, const struct stat& ofStat) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    std::vector<Entry> entries;
    if (!readList(of, ofStat.st_mode, entries)) return false;

    // What each entry lets do on `of`: the mask limits the named users and groups and the
    // owning group; nothing here is run.
    std::uint16_t ofMask = 7;
    for (const Entry& e : entries)
        if (e.tag == kMask) ofMask = e.rights;
    std::uint16_t ownerRights = 0, groupRights = 0;
    std::vector<Entry> given;
    for (Entry e : entries) {
        e.rights &= kReadWrite;
        if (e.tag == kUser || e.tag == kGroup || e.tag == kOwningGroup) e.rights &= ofMask;
        if (e.tag == kOwner) ownerRights = e.rights;
        if (e.tag == kOwningGroup) groupRights = e.rights;
        if (e.tag != kMask) given.push_back(e);
    }
    const bool sameOwner = mine.st_uid == ofStat.st_uid, sameGroup = mine.st_gid == ofStat.st_gid;
    for (Entry& e : given) {
        if (e.tag == kOwner) e.rights = static_cast<std::uint16_t>((sameOwner ? ownerRights : 0) | kReadWrite);
        if (e.tag == kOwningGroup && !sameGroup) e.rights = 0;
    }
    if (!sameOwner && ownerRights != 0) grant(given, kUser, ofStat.st_uid, ownerRights);
    if (!sameGroup && groupRights != 0) grant(given, kGroup, ofStat.st_gid, groupRights);

    // The mask lets the named users and groups have what they were given, and no more.
    if (std::any_of(given.begin(), given.end(), [](const Entry& e) { return e.tag == kUser || e.tag == kGroup; })) {
        std::uint16_t mask = 0;
        for (const Entry& e : given)
            if (e.tag == kUser || e.tag == kGroup || e.tag == kOwningGroup) mask |= e.rights;
        given.push_back({kMask, mask, kNoId});
    }
    std::sort(given.begin(), given.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.tag, a.id) < std::tie(b.tag, b.id);
    });
    std::string list;
    appendLittle(list, kVersion, 4);
    for (const Entry& e : given) {
        appendLittle(list, e.tag, 2);
        appendLittle(list, e.rights, 2);
        appendLittle(list, e.id, 4);
    }
    return ::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) == 0;
}

}  // namespace lumo
