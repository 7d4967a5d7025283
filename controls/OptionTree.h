// A tree of check boxes and radio buttons over a COptionTreeData: a click on an item's
// icon, or Space on the current item, switches its value; items under an unchosen option
// are dimmed and ignore clicks and keys.
#pragma once

#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/OptionTreeData.h"

namespace lumo {

// The images the tree can draw by itself, for owners that bring no bitmaps of their own.
inline constexpr int IDB_OPTION_CHECK_ON = 30001;
inline constexpr int IDB_OPTION_CHECK_OFF = 30002;
inline constexpr int IDB_OPTION_RADIO_ON = 30003;
inline constexpr int IDB_OPTION_RADIO_OFF = 30004;
inline constexpr int IDB_OPTION_HEADING = 30005;

// The bitmap of an id (a null pixmap when there is none), and a loader for COptionTreeData
// that accepts the ids it knows.
QPixmap optionTreeBitmap(int bitmapId);
COptionTreeData::BitmapLoader optionTreeBitmapLoader();

class COptionTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit COptionTree(QWidget* parent = nullptr);
    ~COptionTree() override;

    // The data shown (not owned), set before FillTree.
    void setData(COptionTreeData* data) { data_ = data; }
    COptionTreeData* data() const { return data_; }
    // How a bitmap id becomes a picture (optionTreeBitmap unless set).
    void setBitmapProvider(std::function<QPixmap(int bitmapId)> provider);

    // Builds the tree from the data; `select` names an item (tabs included, ASCII case
    // ignored) to expand and scroll to, otherwise every branch is expanded.
    void FillTree(const std::optional<std::string>& select = std::nullopt);

    // The tree item of data item `node`, and the click on an item's icon.
    QTreeWidgetItem* treeItem(int node) const;
    void clickIcon(int node);

signals:
    // A value changed by a click.
    void valueChanged(const QString& key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh(int node);
    int nodeOf(const QTreeWidgetItem* item) const;

    COptionTreeData* data_ = nullptr;
    std::unique_ptr<OptionTreeLayout> layout_;
    std::vector<QTreeWidgetItem*> items_;
    std::function<QPixmap(int)> provider_;
};

}  // namespace lumo
