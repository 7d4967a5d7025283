#include "model/SystemErrors.h"

#include <cerrno>
#include <string>

#include "model/MountTable.h"

namespace lumo {

namespace {

// The errors with which the system tells that the connection to a folder on another computer
// was lost (a share that dropped, a server that went away).
bool lostConnection(int error) {
    switch (error) {
    case ECONNABORTED:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ECOMM:
    case ENOLINK:
    case EREMOTEIO:
    case ESHUTDOWN: return true;
    default: return false;
    }
}

// What a save and an opening say of a lost connection.
constexpr const char* kLostConnectionSaving =
    "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再保存，或者另存到本机的文件夹。";
constexpr const char* kLostConnectionOpening = "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再打开";

}  // namespace

bool lostConnection(int error, const std::string& folder) {
    return lostConnection(error) || (error == EIO && isNetworkFolder(folder));
}

std::string describeSystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足";
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "磁盘是只读的";
    case ENOENT: return "文件夹不存在";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EISDIR: return "目标是一个文件夹";
    case ENAMETOOLONG: return "文件名太长";
    case EIO: return "磁盘读写错误";
    case EFBIG: return "文件太大";
    case ELOOP: return "路径中的符号链接形成了循环";
    case ENXIO: return "目标不是普通文件";  // a pipe no program reads, a socket, a device not there
    case ETXTBSY: return "文件正作为程序运行，不能写入";
    case EMFILE:
    case ENFILE: return "同时打开的文件太多。请关闭一些窗口或程序后再试";
    case ENOMEM: return "内存不足";
    case EBUSY: return "文件正被系统占用";  // a mount point, a device in use
    case EEXIST: return "同名的文件已经存在";
    case EINVAL: return "这个磁盘不接受这个文件名。请换一个不含 \\ : * ? \" < > | 的文件名";  // FAT, exFAT
    case EAGAIN: return "文件暂时不能使用。请稍后再试";
    case EINTR: return "操作被打断了。请再试一次";
    case EOVERFLOW: return "文件太大";
    case EXDEV: return "文件跨在两个磁盘上，不能改名";  // a file mounted over another's name
    case EMLINK: return "文件或文件夹的链接数已到上限";
    case ENOTEMPTY: return "目标是一个不空的文件夹";
    case EOPNOTSUPP: return "这个磁盘不支持这项操作";
    case ENOSYS: return "这个系统不支持这项操作";
    case ENOLCK: return "这个磁盘不能锁定文件";  // a network folder without a lock service
    case EDEADLK: return "文件正被锁定。请稍后再试";
    case ENODEV: return "目标是一个不存在的设备";
    case EPIPE:
    case ESPIPE: return "目标不是普通文件";  // a pipe or a socket
    case E2BIG:
    case ERANGE: return "文件的附加属性太大";  // extended attributes, which a replaced file keeps
    case ENODATA: return "文件的附加属性不存在";
    case EUCLEAN:
    case EBADMSG: return "磁盘上的文件系统损坏了。请让系统管理员检查这个磁盘";
    case ENOKEY: return "文件夹是加密的，还没有解锁";
    case ECANCELED: return "操作被取消了";
    default:
        if (lostConnection(error)) return kLostConnectionSaving;
        // Not one a save or an opening meets: its number, for whoever looks into it.
        return "发生了未知的系统错误（代码" + std::to_string(error) + "）";
    }
}

std::string describeReadError(int error) {
    switch (error) {
    case ENOENT: return "文件不存在";
    case EACCES:
    case EPERM: return "没有读取权限";
    default: return lostConnection(error) ? kLostConnectionOpening : describeSystemError(error);
    }
}

std::string describeSaveError(int error, const std::string& folder) {
    return describeSystemError(lostConnection(error, folder) ? ECONNABORTED : error);
}

}  // namespace lumo
