// A folder of this computer mounted with sshfs, as a share of another computer is, for the
// tests of what a share does to locks and saves.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/tests/TempFolder.h"

extern char** environ;

namespace lumo::testing {

// Runs a program with `arguments` (what it prints aside) and waits for it; its exit status, -1
// when it did not run.
inline int run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why a test of a share is skipped.
constexpr const char* kNoSshfs = "needs sshfs and an SFTP server (packages sshfs, openssh-sftp-server)";
constexpr const char* kNoMount = "sshfs cannot mount a share here (no FUSE device, or no right to mount)";

// A folder of this computer mounted with sshfs, as a share of another computer is, with
// sshfs's usual caching: what it has heard of a file's size and of the folder's entries is
// kept for some 20 seconds. The other side is an SFTP server started for the mount alone, with
// no SSH server or network between.
class SshfsShare {
public:
    static constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";

    // Whether this machine has sshfs and an SFTP server.
    static bool available() { return std::filesystem::exists(kSftpServer) && run({"sshfs", "--version"}) == 0; }

    // Mounts `served` at `at`, making either folder where it is missing. `serverUser`, where
    // given, is the user (a number) the server runs as, as the account a person logs in with
    // on the other computer: what the share writes is that user's. `forEveryone` lets every
    // user of this computer reach the share, as a share the system mounts; otherwise only the
    // user who mounted it.
    SshfsShare(const TempFolder& dir, const std::string& served, const std::string& at,
               const std::string& serverUser = {}, bool forEveryone = false)
        : at_(at) {
        // A server of its own for each mount point, which says its process, for stall().
        const std::string name = std::filesystem::path(at).filename().string();
        const std::string server = dir.file(name + "-sftp-server.sh");
        serverPidFile_ = dir.file(name + "-sftp-server.pid");
        const std::string as = serverUser.empty() ? std::string()
                                                  : "setpriv --reuid=" + serverUser + " --regid=" + serverUser +
                                                        " --clear-groups ";
        std::filesystem::create_directories(served);
        std::filesystem::create_directories(at);
        writeFile(server, "#!/bin/sh\necho $$ > '" + serverPidFile_ + "'\nexec " + as + kSftpServer + "\n");
        std::filesystem::permissions(server, std::filesystem::perms::owner_all);
        std::vector<std::string> command{"sshfs", "-o", "ssh_command=" + server};
        if (forEveryone) command.insert(command.end(), {"-o", "allow_other"});
        command.insert(command.end(), {"localhost:" + served, at});
        mounted_ = run(command) == 0;
    }
    ~SshfsShare() {
        // A stopped server is never left behind, nor the sshfs that waits for it.
        if (stalled_) ::kill(serverProcess(), SIGKILL);
        if (mounted_) run({"fusermount3", "-u", at_});
    }
    SshfsShare(const SshfsShare&) = delete;
    SshfsShare& operator=(const SshfsShare&) = delete;

    bool mounted() const { return mounted_; }

    // Drops the share's connection, as a network that fails does: sshfs, which serves the
    // mount, is killed, and whatever goes through the mount fails from then on (ENOTCONN)
    // until it is unmounted. False when it could not be done.
    bool drop() {
        pid_t served = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            std::vector<std::string> arguments;
            for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
            if (arguments.size() > 1 && std::filesystem::path(arguments.front()).filename() == "sshfs" &&
                arguments.back() == at_)
                served = static_cast<pid_t>(std::stol(name));
        }
        if (!mounted_ || served <= 0 || ::kill(served, SIGKILL) != 0) return false;
        for (int wait = 0; wait < 500; ++wait) {
            struct stat st {};
            if (::stat(at_.c_str(), &st) != 0 && errno == ENOTCONN) return true;
            ::usleep(10'000);
        }
        return false;
    }

    // Stops the share's server, as a server that hangs or a network that stalls: whatever goes
    // through the mount waits for it. False when it could not be done.
    bool stall() {
        const pid_t server = serverProcess();
        stalled_ = mounted_ && server > 0 && ::kill(server, SIGSTOP) == 0;
        return stalled_;
    }

    // Kills the share's server (stalled or not), as a server that goes away: sshfs fails what
    // waited for it (EIO), ends, and the mount point is left as a folder of the local disk.
    // False when it could not be done.
    bool killServer() {
        const pid_t server = serverProcess();
        if (server <= 0 || ::kill(server, SIGKILL) != 0) return false;
        stalled_ = false;
        for (int wait = 0; wait < 500; ++wait) {
            if (isBare()) {
                mounted_ = false;
                return true;
            }
            ::usleep(10'000);
        }
        return false;
    }

    // Unmounts the share at once, as `fusermount -u -z` or an automounter does: the mount
    // point is a folder of the local disk from then on, and whatever waited for the server
    // still waits. False when it could not be done.
    bool unmountLazily() {
        if (!mounted_ || run({"fusermount3", "-u", "-z", at_}) != 0) return false;
        mounted_ = false;
        return isBare();
    }

private:
    pid_t serverProcess() const {
        std::ifstream in(serverPidFile_);
        long pid = 0;
        return in >> pid ? static_cast<pid_t>(pid) : 0;
    }

    // Whether the mount point is a folder of the disk it lies on.
    bool isBare() const {
        struct stat point {}, parent {};
        return ::stat(at_.c_str(), &point) == 0 &&
               ::stat(std::filesystem::path(at_).parent_path().c_str(), &parent) == 0 && point.st_dev == parent.st_dev;
    }

    std::string at_;
    std::string serverPidFile_;
    bool mounted_ = false;
    bool stalled_ = false;
};

}  // namespace lumo::testing
