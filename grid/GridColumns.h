// The columns of a grid: widths and their limits, alignment, and the editor settings
// that preset the cell notifications. Every setter that changes something lays the grid
// out again.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lumo::grid {

class CGridColumns;
class GridControl;

class CGridColumn {
public:
    explicit CGridColumn(CGridColumns* owner) : m_pOwner(owner) {}
    CGridColumn(const CGridColumn&) = delete;
    CGridColumn& operator=(const CGridColumn&) = delete;

    CGridColumns* GetOwner() const { return m_pOwner; }
    const std::string& GetCaption() const { return m_strCaption; }
    int GetWidth() const { return m_nWidth; }
    // The width that takes space: 0 for an invisible column.
    int GetVisibleWidth() const { return m_bVisible ? m_nWidth : 0; }
    int GetMinWidth() const { return m_nMinWidth; }
    int GetMaxWidth() const { return m_nMaxWidth; }
    bool GetFixedSize() const { return m_bFixedSize; }
    int GetAlignment() const { return m_nAlignment; }
    bool GetReadOnly() const { return m_bReadOnly; }
    bool GetWantReturns() const { return m_bWantReturns; }
    bool GetWordWrap() const { return m_bWordWrap; }
    int GetEditStyle() const { return m_nEditStyle; }
    int GetCheckKind() const { return m_nCheckKind; }
    bool GetTabStop() const { return m_bTabStop; }
    bool GetVisible() const { return m_bVisible; }
    const std::vector<std::string>& GetPickList() const { return m_PickList; }
    bool GetAllowClick() const { return m_bAllowClick; }

    // The width, raised to the minimum and then lowered to the maximum.
    void SetWidth(int width);
    void SetMinWidth(int width);
    void SetMaxWidth(int width);
    void SetFixedSize(bool fixed);
    void SetVisible(bool visible);
    void SetReadOnly(bool readOnly);
    void SetEditStyle(int style);
    void SetCaption(const std::string& caption);
    void SetCheckKind(int kind);
    void SetAlignment(int alignment);
    void SetWantReturns(bool on);
    void SetWordWrap(bool on);
    void SetTabStop(bool on);
    void SetAllowClick(bool on);
    // Replaces the pick list; nothing is laid out again for it.
    void SetPickList(const std::vector<std::string>& list) { m_PickList = list; }

    // Lays the grid out again (the setters call it).
    void Changed();

private:
    template <class T>
    void store(T& member, const T& value) {
        if (member == value) return;
        member = value;
        Changed();
    }

    CGridColumns* m_pOwner;
    std::string m_strCaption;
    int m_nWidth = 64;
    int m_nMinWidth = 0;
    int m_nMaxWidth = 10000;
    bool m_bFixedSize = false;
    int m_nAlignment = 0;
    bool m_bReadOnly = false;  // for a check column also: a click anywhere in the cell toggles
    bool m_bWantReturns = false;
    bool m_bWordWrap = false;
    int m_nEditStyle = 0;
    int m_nCheckKind = 0;
    bool m_bTabStop = true;
    bool m_bVisible = true;
    std::vector<std::string> m_PickList;
    bool m_bAllowClick = true;
};

class CGridColumns {
public:
    explicit CGridColumns(GridControl* grid) : m_pGrid(grid) {}
    ~CGridColumns();
    CGridColumns(const CGridColumns&) = delete;
    CGridColumns& operator=(const CGridColumns&) = delete;

    GridControl* GetGrid() const { return m_pGrid; }
    // A new column with the default settings, appended.
    CGridColumn* Add();
    // Deletes every column, the last first.
    void Clear();
    CGridColumn* GetItem(int index) const { return m_columns[std::size_t(index)].get(); }
    int GetCount() const { return int(m_columns.size()); }
    int GetLastIndex() const { return GetCount() - 1; }

private:
    GridControl* m_pGrid;
    std::vector<std::unique_ptr<CGridColumn>> m_columns;
};

}  // namespace lumo::grid
