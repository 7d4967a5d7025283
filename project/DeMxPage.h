// The norm detail page (定额明细): one norm row in edit boxes, check boxes, radio buttons and
// combo boxes (NormDetail decides). The unit project view holds one, but the norm page and
// the norm editor pane are where rows are edited: nothing shows this page or gives it a row
// (m_ppDe stays null), so it stays empty.
#pragma once

#include <map>

#include "shell/PropertyView.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace lumo {
class CVordDoc;
class de;
}  // namespace lumo

namespace lumo::project {

inline constexpr int IDD_DEMX_PAGE = 107;

class DeMxPage : public shell::CPropertyViewPage {
    Q_OBJECT
public:
    explicit DeMxPage(QWidget* parent = nullptr);

    // Where the page takes the row it edits from (a pointer to a row pointer); null: none.
    de** m_ppDe = nullptr;

    bool onInitDialog() override;
    // Shows the row (or empties the controls).
    void LoadFromDocument();

private:
    de* row() const { return m_ppDe ? *m_ppDe : nullptr; }
    void textChanged(int control, const QString& text);
    void checkChanged(int control, bool checked);
    void terrainChosen(int entry);
    void showComputed();
    void stored();

    bool loading_ = false;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QAbstractButton*> checks_;
    QComboBox* unit_;
    QComboBox* terrain_;
};

}  // namespace lumo::project
