#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "fw/Transfer.h"
#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {
namespace {

// A target that takes unit projects ("Lumo_xm"), moved or copied by the Ctrl key, and
// refuses everything else.
class ItemTarget : public DropTarget {
public:
    std::vector<std::string> received;
    QPoint droppedAt;
    int leaves = 0;

    DropEffect dragOver(const TransferData& data, QPoint, Qt::KeyboardModifiers keys, DropEffects allowed) override {
        if (!data.has("Lumo_xm")) return DropEffect::None;
        const DropEffect wanted = (keys & Qt::ControlModifier) ? DropEffect::Copy : DropEffect::Move;
        return (allowed & wanted) ? wanted : DropEffect::None;
    }
    void dragLeave() override { ++leaves; }
    bool drop(const TransferData& data, DropEffect, QPoint pos) override {
        received.push_back(data.get("Lumo_xm"));
        droppedAt = pos;
        return true;
    }
};

TransferData itemPayload() {
    TransferData data;
    // Archive bytes hold zeros and bytes above 0x7F; they must arrive as they left.
    data.set("Lumo_xm", std::string("\x01\x00\xff\xfe" "xm", 6));
    return data;
}

class TransferTest : public ::testing::Test {
protected:
    void TearDown() override { setDragRunner(nullptr); }
};

TEST_F(TransferTest, ADropIsHandedStraightToTheTarget) {
    ItemTarget target;
    DirectDragRunner runner(target, QPoint(40, 12));
    setDragRunner(&runner);
    QWidget source;

    EXPECT_EQ(startDrag(&source, itemPayload(), DropEffect::Copy | DropEffect::Move), DropEffect::Move);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0], std::string("\x01\x00\xff\xfe" "xm", 6));
    EXPECT_EQ(target.droppedAt, QPoint(40, 12));

    // A source that only allows copying gets a refusal from a target that wants to move.
    EXPECT_EQ(startDrag(&source, itemPayload(), DropEffect::Copy), DropEffect::None);
    EXPECT_EQ(target.leaves, 1);

    TransferData other;
    other.set("Lumo_qfb", "fee");
    EXPECT_EQ(startDrag(&source, other, DropEffect::Copy | DropEffect::Move), DropEffect::None);
    EXPECT_EQ(target.received.size(), 1u);
}

TEST_F(TransferTest, TheControlKeyCopies) {
    ItemTarget target;
    DirectDragRunner runner(target, QPoint(1, 1), Qt::ControlModifier);
    setDragRunner(&runner);
    EXPECT_EQ(startDrag(nullptr, itemPayload(), DropEffect::Copy | DropEffect::Move), DropEffect::Copy);
}

TEST_F(TransferTest, AWidgetPassesQtsDropEventsToItsTarget) {
    ItemTarget target;
    QWidget grid;
    acceptDrops(&grid, &target);
    std::unique_ptr<QMimeData> mime(toMimeData(itemPayload()));

    QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);

    QDropEvent drop(QPointF(5, 6), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&grid, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.droppedAt, QPoint(5, 6));

    QMimeData text;
    text.setText(QStringLiteral("plain"));
    QDragEnterEvent refused(QPoint(5, 6), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(TransferTest, TheConnectionEndsWithTheTargetOrTheWidgetWhicheverGoesFirst) {
    std::unique_ptr<QMimeData> mime(toMimeData(itemPayload()));
    auto enterAt = [&](QWidget& w) {
        QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(&w, &enter);
        return enter.isAccepted();
    };

    // The target goes first: the widget takes no more drops and calls nothing.
    QWidget grid;
    auto target = std::make_unique<ItemTarget>();
    acceptDrops(&grid, target.get());
    EXPECT_TRUE(enterAt(grid));
    target.reset();
    EXPECT_FALSE(enterAt(grid));
    EXPECT_FALSE(grid.acceptDrops());

    // The widget goes first: the target outlives it untouched.
    ItemTarget kept;
    {
        QWidget shortLived;
        acceptDrops(&shortLived, &kept);
        EXPECT_TRUE(enterAt(shortLived));
    }
    EXPECT_TRUE(kept.received.empty());
}

TEST_F(TransferTest, PayloadsAndFilesSurviveQtsPackaging) {
    TransferData data = itemPayload();
    data.set("Lumo_dearray", std::string(70000, '\x80'));
    data.files = {QStringLiteral("/tmp/预算.lmo")};
    std::unique_ptr<QMimeData> mime(toMimeData(data));
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("application/x-lumo-Lumo_xm")));
    const TransferData back = fromMimeData(*mime);
    EXPECT_EQ(back.formats(), (std::vector<std::string>{"Lumo_dearray", "Lumo_xm"}));
    EXPECT_EQ(back.get("Lumo_dearray"), std::string(70000, '\x80'));
    EXPECT_EQ(back.get("Lumo_xm"), data.get("Lumo_xm"));
    EXPECT_EQ(back.files, data.files);
    EXPECT_TRUE(back.get("Lumo_zxm").empty());
}

TEST_F(TransferTest, TheClipboardCarriesPayloads) {
    setClipboardData(itemPayload());
    EXPECT_EQ(clipboardData().get("Lumo_xm"), itemPayload().get("Lumo_xm"));
}

}  // namespace
}  // namespace fw::test
