#include <gtest/gtest.h>

#include "line/RowEngine.h"
#include "res/CommandIds.h"

namespace lumo::line {
namespace {

TEST(RowCommandIds, TheTwelveRowCommands) {
    EXPECT_EQ(rowCommandFromId(ID_RECORD_NEW), RowCommand::New);
    EXPECT_EQ(rowCommandFromId(ID_RECORD_INSERT_BEFORE), RowCommand::InsertBefore);
    EXPECT_EQ(rowCommandFromId(ID_RECORD_DELETE_ALL), RowCommand::DeleteAll);
    EXPECT_EQ(rowCommandFromId(ID_RECORD_LAST), RowCommand::Last);
    EXPECT_EQ(rowCommandFromId(ID_DATA_EXPORT), std::nullopt);  // answered by the forms themselves
    EXPECT_EQ(rowCommandFromId(ID_GRID_SETTINGS), std::nullopt);
}

}  // namespace
}  // namespace lumo::line
