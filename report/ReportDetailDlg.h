// Dialog 127 "报表明细设置": the report layout editor on a *.rep layout, a thin window on
// ReportLayoutEditor. The budget window's 报表生成器 opens it.
#pragma once

#include <QPointer>

#include "fw/DialogBase.h"
#include "report/ReportLayoutEditor.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportPreviewDialog;

class ReportDetailDlg : public fw::WithCommands<ReportDetailDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum {
        kTree = 1133, kName = 1142, kWidth = 1143, kLevel = 1063, kHeaderFont = 1137, kHeaderSize = 1139,
        kHeaderBold = 1147, kHeaderItalic = 1148, kHeaderUnderline = 1149, kHeaderColour = 1138,
        kHeaderBackground = 1144, kHeaderLeft = 1150, kHeaderCentre = 1151, kHeaderRight = 1152,
        kBodyFont = 1134, kBodySize = 1136, kBodyBold = 1153, kBodyItalic = 1154, kBodyUnderline = 1155,
        kBodyColour = 1406, kBodyBackground = 1407, kBodyLeft = 1156, kBodyCentre = 1157, kBodyRight = 1160,
        kNewFile = 1182, kOpenFile = 1401, kSaveAs = 1402, kAddChild = 1403, kAddSibling = 1630, kDelete = 1405,
        kPreview1 = 1400, kPrint1 = 1410, kPreview2 = 1131, kPreview2Buttons = 1228, kPrint2 = 1135,
        kPrinterSetup = 1227, kExcel = 1561,
        // Present without effect: the layout's spacings, separators and widths are set elsewhere.
        kShowMembers = 1062, kSelectedWidth = 1009, kBackToLevel = 1130, kDeepestLevel = 1178, kTotalWidth = 1354,
        kTotalColumns = 1562, kHeaderUniform = 1140, kBodyUniform = 1141, kHeaderLine = 1161, kFooterLine = 1162,
        kTitleMargin = 1408, kTitleToBrow = 1409, kBrowToHeader = 1166, kBottomToFooter = 1168,
        kHeaderRowUnit = 1170, kBodyRowUnit = 1172, kHorizontalSize = 1179, kVerticalSize = 1180, kOrientation = 1181
    };

    explicit ReportDetailDlg(QWidget* parent = nullptr);
    ~ReportDetailDlg() override;

    ReportLayoutEditor& editor() { return editor_; }
    QTreeWidget* tree() const { return tree_; }
    // The tree item of a node, or null.
    QTreeWidgetItem* itemOf(int data) const;

    void onNewFile();
    void onOpenFile();
    void onSaveAs();
    void onAddChild();
    void onAddSibling();
    void onDelete();
    // 测试预览(方案1): a modal preview that stands in for the main window.
    void onPreview();
    // 测试预览方案2 and 更改预鉴工具栏: a preview beside the editor, one at a time, with
    // named or picture buttons.
    void onPreviewBeside();
    void onPreviewBesideWithPictures();
    // The preview beside the editor, or null.
    ReportPreviewDialog* besidePreview() const { return beside_; }
    void onPrint();
    void onPrinterSetup();
    void onExcel();
    // A right click on the tree names the selected node.
    void onTreeRightClick();
    // The dialog has no OK: Enter does nothing.
    void onOk() override {}

    static const fw::CommandTable& commands();

private:
    void fillTree();
    void readControls();
    void showControls();
    void say(const std::string& message);
    bool ready();
    int colourOf(int id) const;
    void setColour(int id, int colour);
    void pickColour(int id);
    void previewBeside(bool pictures);
    // The preview beside the editor draws the layout: it goes before the layout changes.
    void closeBesidePreview();

    ReportLayoutEditor editor_;
    QTreeWidget* tree_;
    QPointer<ReportPreviewDialog> beside_;
    bool filling_ = false;
};

}  // namespace report
