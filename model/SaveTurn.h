// The turn to write into a file itself. A save that writes a budget's bytes into the budget
// (where it cannot replace it, model/SafeFile.h), and an opening that makes good a save cut
// short there (model/InterruptedSave.h), each write it alone: two at once would leave each
// other's bytes in it, and the budget would no longer open.
//
// The copies of the program on this computer could take turns with flock alone, but a share
// (sshfs, NFS) does not carry flock from one computer to another. What every share carries to
// its server is the making of a new file that fails where the name is taken (O_EXCL). The
// writer whose turn it is makes a mark beside the file,
//     .~lumo-<file name>~writing-<16 hexadecimal digits>
// that names it as a budget's lock names a holder (model/DocumentLock.h), holds the file with
// flock as well, and removes the mark when it is done. Another writer waits a second for it
// and is then refused, and told who writes.
//
// A mark whose writer has gone would stop every save into the file for ever. It is stale, and
// the next writer removes it, where its writer is a process of this computer that has ended;
// a process of another computer that the budget's lock does not name (every copy of the
// program that saves a budget has it open), or one that made it more than ten minutes ago (a
// save writes a budget of tens of megabytes into a share in seconds); or, where the mark names
// nobody (its writer was stopped before it could write its name), it was made more than a
// minute ago.
#pragma once

#include <string>

namespace lumo {

class SaveTurn {
public:
    // Takes the turn on the file `file` (where a symbolic link leads), open at `fd` for the
    // writing (-1 where the file is gone), waiting a second at most for another writer.
    SaveTurn(const std::string& file, int fd);
    // Gives the turn back: the mark goes.
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

    bool taken() const { return taken_; }
    // Why it was not taken, naming the writer who has it where the mark says, and what to do:
    // "另一次保存正在写入这个文件：用户 …，计算机 …（进程 …），自 … 起。请稍后再试。"; or why
    // the mark could not be looked at (a share that dropped), as a save says it.
    const std::string& refusal() const { return refusal_; }

private:
    std::string mark_;
    bool marked_ = false;  // this writer made the mark
    bool named_ = false;   // ... and wrote its name into it
    bool taken_ = false;
    std::string refusal_;
};

// The mark that the writer whose turn it is keeps beside `file` (a symbolic link followed).
std::string saveTurnMarkOf(const std::string& file);

// Removes the mark beside `file` where it is stale (a killed save left it).
void removeStaleSaveTurn(const std::string& file);

}  // namespace lumo
