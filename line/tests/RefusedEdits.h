// Edits a line window refuses, checked alike in every window: the cell first takes a valid
// text, then refuses the other with the message that says why, and still shows what it took.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line/GridTable.h"

namespace lumo::line::test {

struct RefusedEdit {
    GridTable* table;
    const char* key;
    const char* valid;    // taken first
    const char* refused;  // then refused
    std::string message;
};

inline void expectRefused(const std::vector<RefusedEdit>& edits) {
    for (const RefusedEdit& e : edits) {
        SCOPED_TRACE(std::string(e.key) + " " + e.refused);
        ASSERT_TRUE(e.table->setCellText(e.key, 0, e.valid).isStored());
        const std::string kept = e.table->cellText(e.key, 0);
        const EditOutcome outcome = e.table->setCellText(e.key, 0, e.refused);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.message, e.message);
        EXPECT_EQ(e.table->cellText(e.key, 0), kept);
    }
}

}  // namespace lumo::line::test
