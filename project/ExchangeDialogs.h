// The two dialogs of the exchange files: 数据导出 (what to export and to which file) and 数据导入
// (where to put the imported data and which file to read). The file name comes only from the
// file dialog; 确定 without one says so and opens the file dialog instead of closing.
#pragma once

#include <array>
#include <string>

#include "fw/DialogBase.h"

namespace lumo::project {

// Radio 1330 and 1331, the file name box 1673 and the browse button 1674 of both dialogs.
inline constexpr int IDC_EXCHANGE_CHOICE_0 = 1330;
inline constexpr int IDC_EXCHANGE_CHOICE_1 = 1331;
inline constexpr int IDC_EXCHANGE_FILE = 1673;
inline constexpr int IDC_EXCHANGE_BROWSE = 1674;

class ExchangeDialog : public fw::WithCommands<ExchangeDialog, fw::DialogBase> {
    Q_OBJECT
public:
    static const fw::CommandTable& commands();

    bool onInitDialog() override;
    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;
    void onBrowse();

    std::string m_strFileName;
    int m_nChoice = 0;  // export: the scope; import: the position
    int m_nSource = 1;  // EXCHANGE_SUMMARY, EXCHANGE_PROJECT_VIEW or EXCHANGE_ITEM_VIEW
    bool m_bAllowChoice1 = true;
    // Export: the name the file dialog proposes for each scope, the exported record's own.
    std::array<std::string, 2> proposedNames;

protected:
    ExchangeDialog(bool exporting, QWidget* parent);

private:
    void choose(int choice);

    bool exporting_;
};

// 数据导出: m_nChoice is the scope (0 the tree node's whole object, 1 the grid's selected row).
class ExportDlg : public ExchangeDialog {
    Q_OBJECT
public:
    explicit ExportDlg(QWidget* parent = nullptr) : ExchangeDialog(true, parent) {}
};

// 数据导入: m_nChoice is the position (0 beside the tree node, 1 a member of the grid's list).
class DataImportDlg : public ExchangeDialog {
    Q_OBJECT
public:
    explicit DataImportDlg(QWidget* parent = nullptr) : ExchangeDialog(false, parent) {}
};

}  // namespace lumo::project
