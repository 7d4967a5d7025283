/*
 * Drives record payloads through a drag that starts at a plain widget and ends at a drop target,
 * without a mouse. A DirectDragRunner installed with setDragRunner passes the data to the target's
 * dragOver and drop, and their answers come back as the effect of the drag. The target chooses by
 * its own list of formats, then decodes the bytes into a record it owns. The last test installs no
 * runner and asks the format choice and the decoding directly.
 */
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "fw/RecordDrag.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/TransferPayloads.h"

namespace fw::test {
namespace {

namespace F = lumo::TransferFormats;

// A receiver in the way of the navigation tree: it knows the tree's formats in their order and
// takes material rows, appending them to its table.
class TableTarget : public DropTarget {
public:
    TableTarget() {
        for (std::string_view format : lumo::treeTransferFormats()) receiver.AddFormat(format);
    }

    // Material rows are taken only as a copy: a sender that allows just a move gets None, as does
    // data for which the receiver prefers another format.
    DropEffect dragOver(const TransferData& data, QPoint, Qt::KeyboardModifiers, DropEffects allowed) override {
        seenFormat = availableFormat(receiver, data);
        return seenFormat == F::kMaterialRows && (allowed & DropEffect::Copy) ? DropEffect::Copy : DropEffect::None;
    }
    bool drop(const TransferData& data, DropEffect, QPoint) override {
        // Bytes that do not decode give a null record; returning false then turns the effect of
        // the whole drag into None.
        std::unique_ptr<lumo::Zcb> rows = droppedRecord<lumo::Zcb>(data, F::kMaterialRows);
        if (!rows) return false;
        received = std::move(rows);
        return true;
    }

    lumo::DataTransfer receiver;
    std::string seenFormat;
    std::unique_ptr<lumo::Zcb> received;
};

class RecordDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) table.Azc.add(std::make_unique<lumo::Zc>())->mc = "材料" + std::to_string(i);
        lumo::Dj* column = table.Adj.add(std::make_unique<lumo::Dj>());
        // One value per row: rows 1 and 2 of the table must arrive with {2, 3}, so a payload that
        // kept the whole column would fail.
        column->mc = "ZM1", column->js = 5, column->djsl = {1, 2, 3};
    }
    // The runner is a local of the test body and is gone by now; the pointer to it must not reach
    // the next test.
    void TearDown() override { setDragRunner(nullptr); }

    lumo::Zcb table;
    QWidget source;
};

TEST_F(RecordDragTest, RowsArriveThroughTheWindowSystem) {
    TableTarget target;
    DirectDragRunner runner(target, QPoint(5, 5));
    setDragRunner(&runner);

    std::unique_ptr<lumo::Zcb> payload = lumo::materialRowsPayload(table, 1, 2);
    std::optional<DropEffect> effect = dragRecord(&source, F::kMaterialRows, *payload);
    ASSERT_TRUE(effect);
    EXPECT_EQ(*effect, DropEffect::Copy);
    ASSERT_TRUE(target.received);
    ASSERT_EQ(target.received->Azc.count(), 2);
    EXPECT_EQ(target.received->Azc.at(0)->mc, "材料1");
    EXPECT_EQ(target.received->Adj.at(0)->djsl, (std::vector<float>{2, 3}));
}

TEST_F(RecordDragTest, AnUnreadablePayloadIsRefusedAndASenderOffersOnlyItsOwnClass) {
    TableTarget target;
    DirectDragRunner runner(target, QPoint(5, 5));
    setDragRunner(&runner);

    // Another program offers bytes under our format: the drop is refused, the drag ran.
    TransferData foreign;
    // The length is given because the zeros would otherwise end the string after its first byte.
    foreign.set(F::kMaterialRows, std::string("\x07\x00\x00\x00\xff", 5));
    EXPECT_EQ(startDrag(&source, foreign, DropEffect::Copy), DropEffect::None);
    EXPECT_FALSE(target.received);

    // A material table is no unit project: nothing is dragged.
    EXPECT_FALSE(dragRecord(&source, F::kItem, table));
    EXPECT_EQ(target.seenFormat, F::kMaterialRows);  // from the refused drop only
}

TEST_F(RecordDragTest, TheReceiversOrderDecidesBetweenTwoOffers) {
    lumo::zxm project(5, "一", "架空线路", 0, "");
    lumo::xm item(11, "基础工程");
    lumo::TransferData both;
    // The item is set first, yet the project must win below.
    both.set(F::kItem, lumo::DataTransfer::encode(item));
    both.set(F::kProject, lumo::DataTransfer::encode(project));
    TransferData carried = toWindowData(both);

    TableTarget target;
    EXPECT_EQ(availableFormat(target.receiver, carried), F::kProject);
    std::unique_ptr<lumo::zxm> read = droppedRecord<lumo::zxm>(carried, F::kProject);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 5);
}

}  // namespace
}  // namespace fw::test
