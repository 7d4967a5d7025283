#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "fw/TabDragActivation.h"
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

// A drop where the target last said no (the no-entry cursor showed) is not carried out,
// whatever action the window system hands over with it, and the target forgets the drag as
// when it leaves, so that no highlight stays behind. Records that enter over a spot the
// target refuses still get to a spot further on that takes them.
TEST_F(TransferTest, ARefusalHoldsOnlyWhereTheTargetRefuses) {
    // Takes items on its left half only.
    struct LeftHalf : ItemTarget {
        DropEffect dragOver(const TransferData& data, QPoint pos, Qt::KeyboardModifiers keys, DropEffects allowed) override {
            return pos.x() < 50 ? ItemTarget::dragOver(data, pos, keys, allowed) : DropEffect::None;
        }
    } target;
    QWidget tree;
    tree.resize(100, 20);
    acceptDrops(&tree, &target);
    std::unique_ptr<QMimeData> mime(toMimeData(itemPayload()));
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(80, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &move);
    EXPECT_FALSE(move.isAccepted());
    // The drop comes all the same, with the drag's own action.
    QDropEvent drop(QPointF(80, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&tree, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(target.received.empty());
    EXPECT_EQ(target.leaves, 1);

    // Records that enter over the refusing half still reach the half that takes them.
    QDragEnterEvent refused(QPoint(80, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &refused);
    QDragMoveEvent refusedMove(QPoint(80, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &refusedMove);
    EXPECT_FALSE(refusedMove.isAccepted());
    QDragMoveEvent taken(QPoint(5, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &taken);
    EXPECT_TRUE(taken.isAccepted());
    QDropEvent dropped(QPointF(5, 6), both, mime.get(), Qt::LeftButton, Qt::NoModifier);
    dropped.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&tree, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(target.received.size(), 1u);
}

// The tab a drag rests on comes forward once the moment has passed; a drag that leaves
// before brings nothing forward. Files dragged over the bar may be dropped (the window opens
// them), records may not.
TEST_F(TransferTest, ATabComesForwardWhenADragRestsOnIt) {
    QTabBar bar;
    for (const char* name : {"甲", "乙", "丙"}) bar.addTab(QString::fromUtf8(name));
    bar.resize(400, 30);
    bar.show();
    new TabDragActivation(&bar, 20);
    std::unique_ptr<QMimeData> records(toMimeData(itemPayload()));
    auto dragOver = [&](QEvent::Type type, int tab, const QMimeData* data) {
        QDragMoveEvent e(bar.tabRect(tab).center(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                         Qt::NoModifier, type);
        QApplication::sendEvent(&bar, &e);
        return e.isAccepted();
    };
    dragOver(QEvent::DragEnter, 1, records.get());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&bar, &leave);
    spinEventLoop(200);
    EXPECT_EQ(bar.currentIndex(), 0);

    dragOver(QEvent::DragEnter, 1, records.get());
    EXPECT_FALSE(dragOver(QEvent::DragMove, 2, records.get()));
    for (int waited = 0; waited < 100 && bar.currentIndex() != 2; ++waited) spinEventLoop(20);
    EXPECT_EQ(bar.currentIndex(), 2);
    QApplication::sendEvent(&bar, &leave);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/线路.lmo"))});
    dragOver(QEvent::DragEnter, 0, &files);
    EXPECT_TRUE(dragOver(QEvent::DragMove, 0, &files));
    QApplication::sendEvent(&bar, &leave);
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
