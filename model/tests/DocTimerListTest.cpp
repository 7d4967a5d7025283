/*
 * Checks the order in which a timer list notifies its targets, and what happens when targets come
 * and go in the middle of a pass. Each test target registers itself on construction, unregisters
 * on destruction and logs every command it receives, so the log shows who was reached and in what
 * order. The list and the log must be declared before the targets, which hold references to both
 * and use the list in their destructors.
 */
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/DocTimerList.h"

namespace lumo {
namespace {

struct Doc : TimerTarget {
    Doc(DocTimerList& list, std::vector<int>& log, int name) : list(list), log(log), name(name) { list.add(this); }
    ~Doc() override { list.remove(this); }
    bool OnCmdMsg(int commandId) override {
        // Packs target and command into one number: name 2 with command 5 gives 2005. It is logged
        // before the handler runs, so the entry precedes whatever the handler changes.
        log.push_back(name * 1000 + commandId);
        if (onCommand) onCommand();
        return true;
    }
    DocTimerList& list;
    std::vector<int>& log;
    int name;
    std::function<void()> onCommand;
};

TEST(DocTimerListTest, NotifiesNewestFirstAndForgetsClosedDocuments) {
    DocTimerList list;
    std::vector<int> log;
    Doc first(list, log, 1);
    Doc second(list, log, 2);
    {
        Doc third(list, log, 3);
        list.StartTimer(1000, ID_AUTOSAVE_TICK);
        EXPECT_EQ(list.TimerProc(), 3);
        EXPECT_EQ(log, (std::vector<int>{3087, 2087, 1087}));
    }
    log.clear();
    // The inner scope has ended and unregistered the third target, leaving two.
    EXPECT_EQ(list.NotifyAll(5), 2);
    EXPECT_EQ(log, (std::vector<int>{2005, 1005}));
    EXPECT_EQ(list.elapse(), 1000u);
}

TEST(DocTimerListTest, DocumentsClosedOrOpenedDuringATickAreNotReached) {
    DocTimerList list;
    std::vector<int> log;
    Doc oldest(list, log, 1);
    auto middle = std::make_unique<Doc>(list, log, 2);
    Doc newest(list, log, 3);
    std::unique_ptr<Doc> opened;
    // The newest document's handler closes the middle one and opens another.
    newest.onCommand = [&] {
        middle.reset();
        // The handler runs again in the second pass; the guard keeps target 4 from being replaced
        // then.
        if (!opened) opened = std::make_unique<Doc>(list, log, 4);
    };
    EXPECT_EQ(list.NotifyAll(ID_AUTOSAVE_TICK), 2);
    EXPECT_EQ(log, (std::vector<int>{3087, 1087}));
    log.clear();
    EXPECT_EQ(list.NotifyAll(ID_AUTOSAVE_TICK), 3);
    EXPECT_EQ(log, (std::vector<int>{4087, 3087, 1087}));
}

TEST(DocTimerListTest, ADocumentOpenedAtTheAddressOfOneClosedInTheTickWaits) {
    DocTimerList list;
    std::vector<int> log;
    Doc oldest(list, log, 1);
    // An optional keeps its value inside itself, so reset followed by emplace reuses the same
    // address.
    std::optional<Doc> slot;
    slot.emplace(list, log, 2);
    Doc newest(list, log, 3);
    // The newest document's handler closes the one in the slot and opens another in the
    // same storage, so the new document has the address of the closed one.
    newest.onCommand = [&] {
        // In the second pass the slot holds 4, so the handler leaves it alone.
        if (slot->name != 2) return;
        slot.reset();
        slot.emplace(list, log, 4);
    };
    // Matching by address alone would take 4 for the closed 2 and log 4087 here.
    EXPECT_EQ(list.NotifyAll(ID_AUTOSAVE_TICK), 2);
    EXPECT_EQ(log, (std::vector<int>{3087, 1087}));
    log.clear();
    EXPECT_EQ(list.NotifyAll(ID_AUTOSAVE_TICK), 3);
    EXPECT_EQ(log, (std::vector<int>{4087, 3087, 1087}));
}

}  // namespace
}  // namespace lumo
