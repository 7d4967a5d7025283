// The row commands over a small list of numbered records: what each command does to the
// records and the cursor, the confirmations, and the update rules.
#include <gtest/gtest.h>

#include "line/LineQuestions.h"
#include "line/RowEngine.h"
#include "model/VordDoc.h"

namespace lumo::line {
namespace {

// Records are numbers; a new record is 0 and a copy is the number + 100.
class NumberList : public RowList {
public:
    explicit NumberList(std::vector<int> v) : v(std::move(v)) {}
    int rowCount() const override { return static_cast<int>(v.size()); }
    void insertNewRow(int index) override { v.insert(v.begin() + index, 0); }
    void insertCopyRow(int source) override { v.insert(v.begin() + source + 1, v[source] + 100); }
    void removeRow(int index) override { v.erase(v.begin() + index); }
    void removeAllRows() override { v.clear(); }
    void moveRow(int from, int to) override {
        int x = v[from];
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, x);
    }
    DeletePolicy deletePolicy() const override { return policy; }
    std::string secondDeleteQuestion(int row) const override { return v[row] == 7 ? "在用" : ""; }
    bool followCurrentRow(int row) override {
        followed = row;
        return true;
    }

    std::vector<int> v;
    DeletePolicy policy;
    int followed = -99;
};

struct Case {
    const char* what;
    std::vector<int> before;
    RowCommand command;
    RowPosition at;
    std::vector<bool> answers;
    std::vector<int> after;
    int current;
};

TEST(RowEngine, CommandsChangeRowsAndCursor) {
    const Case cases[] = {
        {"new on an empty list", {}, RowCommand::New, {-1}, {}, {0}, 0},
        {"new appends", {1, 2}, RowCommand::New, {0}, {}, {1, 2, 0}, 2},
        {"insert before keeps the row index", {1, 2, 3}, RowCommand::InsertBefore, {1}, {}, {1, 0, 2, 3}, 1},
        {"insert after", {1, 2, 3}, RowCommand::InsertAfter, {1}, {}, {1, 2, 0, 3}, 1},
        {"insert without a current row appends", {1, 2}, RowCommand::InsertBefore, {-1}, {}, {1, 2, 0}, 2},
        {"copy goes after the row", {1, 2}, RowCommand::Copy, {0}, {}, {1, 101, 2}, 0},
        {"delete at the end", {1, 2, 3}, RowCommand::Delete, {2, 2, 2}, {true}, {1, 2}, 1},
        {"delete cancelled", {1, 2, 3}, RowCommand::Delete, {1, 1, 1}, {false}, {1, 2, 3}, 1},
        {"delete a selection, end above anchor", {1, 2, 3, 4, 5}, RowCommand::Delete, {3, 3, 1}, {true}, {1, 5}, 1},
        {"a selection past the rows is clamped", {1, 2, 3}, RowCommand::Delete, {1, 1, 9}, {true}, {1}, 0},
        {"delete all", {1, 2, 3}, RowCommand::DeleteAll, {1}, {true}, {}, -1},
        {"delete all cancelled", {1, 2}, RowCommand::DeleteAll, {1}, {false}, {1, 2}, 1},
        {"move up", {1, 2, 3}, RowCommand::MoveUp, {2}, {}, {1, 3, 2}, 1},
        {"move down", {1, 2, 3}, RowCommand::MoveDown, {0}, {}, {2, 1, 3}, 1},
        {"move up on row 0 does nothing", {1, 2}, RowCommand::MoveUp, {0}, {}, {1, 2}, 0},
        {"move down on the last row does nothing", {1, 2}, RowCommand::MoveDown, {1}, {}, {1, 2}, 1},
        {"first", {1, 2, 3}, RowCommand::First, {2}, {}, {1, 2, 3}, 0},
        {"previous", {1, 2, 3}, RowCommand::Prev, {2}, {}, {1, 2, 3}, 1},
        {"next", {1, 2, 3}, RowCommand::Next, {0}, {}, {1, 2, 3}, 1},
        {"last", {1, 2, 3}, RowCommand::Last, {0}, {}, {1, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberList list(c.before);
        ScriptedLineQuestions questions;
        for (bool a : c.answers) questions.answer(a);
        RowEngine engine(list, questions, nullptr);
        int ended = 0;
        engine.setEndEditing([&] { ++ended; });
        RowCommandResult r = engine.run(c.command, c.at);
        EXPECT_EQ(list.v, c.after);
        EXPECT_EQ(r.moved ? r.currentRow : c.at.currentRow, c.current);
        EXPECT_EQ(ended, r.changedRows ? 1 : 0);
        EXPECT_EQ(questions.answersLeft(), 0u);
        if (r.moved) {
            EXPECT_EQ(list.followed, r.currentRow);
        }
    }
}

TEST(RowEngine, CurrentRowOnlyDeletionAsksTwiceWhenTheRowIsInUse) {
    NumberList list({5, 7, 9});
    list.policy = {kDeleteCurrentQuestion, false};
    ScriptedLineQuestions questions;
    questions.answers({true, false});
    RowEngine engine(list, questions, nullptr);
    EXPECT_FALSE(engine.run(RowCommand::Delete, {1, 0, 2}).changedRows);
    EXPECT_EQ(list.v, (std::vector<int>{5, 7, 9}));
    ASSERT_EQ(questions.shown.size(), 2u);
    EXPECT_EQ(questions.shown[0].text, kDeleteCurrentQuestion);
    EXPECT_EQ(questions.shown[0].title, kDeleteTitle);
    EXPECT_EQ(questions.shown[1].text, "在用");

    questions.answers({true, true});
    EXPECT_TRUE(engine.run(RowCommand::Delete, {1, 0, 2}).changedRows);
    EXPECT_EQ(list.v, (std::vector<int>{5, 9}));  // the current row only, not the selection
    questions.answer(true);
    engine.run(RowCommand::Delete, {0, 0, 0});  // a row nobody uses: one question
    EXPECT_EQ(questions.questionCount(), 5);
}

TEST(RowEngine, UpdateRules) {
    using C = RowCommand;
    struct Rule {
        int rows, current;
        std::vector<C> enabled;
    } rules[] = {
        {0, -1, {C::New, C::InsertBefore, C::InsertAfter}},
        {3, -1, {C::New, C::InsertBefore, C::InsertAfter, C::DeleteAll, C::Next, C::Last}},
        {3, 0, {C::New, C::InsertBefore, C::InsertAfter, C::Copy, C::Delete, C::DeleteAll, C::Next, C::Last, C::MoveDown}},
        {3, 1, {C::New, C::InsertBefore, C::InsertAfter, C::Copy, C::Delete, C::DeleteAll, C::Next, C::Last, C::MoveDown,
                C::First, C::Prev, C::MoveUp}},
        {3, 2, {C::New, C::InsertBefore, C::InsertAfter, C::Copy, C::Delete, C::DeleteAll, C::First, C::Prev, C::MoveUp}},
    };
    const C all[] = {C::New, C::InsertBefore, C::InsertAfter, C::Copy, C::Delete, C::DeleteAll,
                     C::MoveUp, C::MoveDown, C::First, C::Prev, C::Next, C::Last};
    for (const Rule& rule : rules) {
        for (C c : all) {
            bool expected = std::find(rule.enabled.begin(), rule.enabled.end(), c) != rule.enabled.end();
            EXPECT_EQ(RowEngine::isEnabled(c, rule.rows, rule.current), expected)
                << "rows " << rule.rows << " current " << rule.current << " command " << static_cast<int>(c);
        }
    }
}

TEST(RowEngine, ClampAndModifiedFlag) {
    EXPECT_EQ(clampCurrentRow(-1, 0), -1);
    EXPECT_EQ(clampCurrentRow(-1, 4), 0);
    EXPECT_EQ(clampCurrentRow(2, 4), 2);
    EXPECT_EQ(clampCurrentRow(9, 4), 3);

    CVordDoc doc;
    NumberList list({1});
    ScriptedLineQuestions questions;
    RowEngine engine(list, questions, &doc);
    engine.run(RowCommand::Next, {0});  // disabled on the last row: nothing
    engine.run(RowCommand::First, {0});
    EXPECT_FALSE(doc.IsModified());
    engine.run(RowCommand::Copy, {0});
    EXPECT_TRUE(doc.IsModified());
}

TEST(RowEngine, FreshIdsPassEveryIdInUse) {
    int counter = 3;
    EXPECT_EQ(takeFreshId(counter, {1, 2}), 3);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(takeFreshId(counter, {9, 4}), 10);
    EXPECT_EQ(counter, 11);
    counter = 0;
    EXPECT_EQ(takeFreshId(counter, {}), 1);
}

}  // namespace
}  // namespace lumo::line
