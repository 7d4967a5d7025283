// The dialogs of the per-base materials page:
//   - ClbSetDlg (材料表生成设置): which kind of material table 生成材料表 makes (foundation,
//     tower, stringing or fitting materials), the tower types or fittings it takes (ticked
//     in a list, all ticked when it opens) and the way (追加生成, or 重新生成 preselected).
//     The ticks and the way are read into a GenerationChoices on OK; the page applies them.
//   - ZcbMxDlg (装材表明细设置): the per-base columns of the table as working copies
//     (BaseDetails) in a grid, with its row buttons and 生成基础, which closes the dialog as
//     OK does and asks the page to convert the concrete and mortar volumes into rows. The
//     table changes only when the page applies the copies.
#pragma once

#include <memory>

#include "fw/DialogBase.h"
#include "grid/GridNotify.h"
#include "line/BaseDetails.h"
#include "line/GenerationChoices.h"
#include "line/LineGridForm.h"

namespace lumo {
class CVordDoc;
}
namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::line {

class ClbSetDlg : public fw::WithCommands<ClbSetDlg, fw::DialogBase> {
    Q_OBJECT
public:
    // `kind` is the kind preselected (the table type's).
    ClbSetDlg(const CVordDoc& document, MaterialTableKind kind, QWidget* parent = nullptr);

    bool onInitDialog() override;
    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;

    MaterialTableKind kind() const { return static_cast<MaterialTableKind>(m_nKind); }
    // The ticks and the way, as read on OK.
    const GenerationChoices& choices() const { return choices_; }

    static const fw::CommandTable& commands();

private:
    void onKind(int id);
    void FillList();

    const CVordDoc& doc_;
    GenerationChoices choices_;
    int m_nKind = 0;  // 0 基础, 1 杆塔, 2 架线, 3 附件材料表
    int m_nWay = 1;   // 0 追加生成, 1 重新生成
};

class ZcbMxDlg : public fw::WithCommands<ZcbMxDlg, fw::DialogBase>, public grid::GridOwner {
    Q_OBJECT
public:
    ZcbMxDlg(CVordDoc& document, const Zcb& table, QWidget* parent = nullptr);
    ~ZcbMxDlg() override;

    bool onInitDialog() override;
    // An edit still open is stored in its working copy first.
    void onOk() override;
    void onGridNotify(grid::NM_VGRID& nm) override;

    grid::CVirtualGridCtrl* grid() const { return grid_; }
    // The working columns, in order (read after OK).
    std::vector<const Dj*> columns() const { return details_.columns(); }
    // Closed with 生成基础.
    bool m_bGenerate = false;

    static const fw::CommandTable& commands();

private:
    void onRowButton(int id);
    void OnGenerateFoundation();
    std::string keyOf(int column) const;
    void endEditing();

    CVordDoc& doc_;
    BaseDetails details_;
    UiLineQuestions questions_;
    RowEngine engine_;
    grid::CVirtualGridCtrl* grid_;
    std::vector<std::string> keys_;
    std::vector<CellColours> colours_;
};

}  // namespace lumo::line
