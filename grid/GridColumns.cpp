/*
 * Carries changed column settings to the grid: a setter stores its value, and Changed then goes
 * through the owning list to the grid's ColumnsChanged, or ends quietly when there is no list or
 * no grid.
 */
#include "grid/GridColumns.h"

#include <algorithm>

#include "grid/GridControl.h"

namespace lumo::grid {

void CGridColumn::SetWidth(int width) {
    // The maximum is applied last and wins when the limits cross: with a minimum of 200 and a
    // maximum of 100, a width of 150 ends as 100.
    width = std::min(std::max(width, m_nMinWidth), m_nMaxWidth);
    store(m_nWidth, width);
}

void CGridColumn::SetMinWidth(int width) {
    if (width == m_nMinWidth) return;
    m_nMinWidth = std::max(width, 0);
    if (m_nWidth < m_nMinWidth) m_nWidth = m_nMinWidth;
    Changed();
}

void CGridColumn::SetMaxWidth(int width) {
    if (width == m_nMaxWidth) return;
    m_nMaxWidth = std::max(width, 0);
    // The width moves only when it breaks the new limit; raising the maximum again does not bring
    // the old width back.
    if (m_nWidth > m_nMaxWidth) m_nWidth = m_nMaxWidth;
    Changed();
}

void CGridColumn::SetFixedSize(bool fixed) { store(m_bFixedSize, fixed); }
void CGridColumn::SetVisible(bool visible) { store(m_bVisible, visible); }
void CGridColumn::SetReadOnly(bool readOnly) { store(m_bReadOnly, readOnly); }
void CGridColumn::SetEditStyle(int style) { store(m_nEditStyle, style); }
void CGridColumn::SetCaption(const std::string& caption) { store(m_strCaption, caption); }
void CGridColumn::SetCheckKind(int kind) { store(m_nCheckKind, kind); }
void CGridColumn::SetAlignment(int alignment) { store(m_nAlignment, alignment); }
void CGridColumn::SetWantReturns(bool on) { store(m_bWantReturns, on); }
void CGridColumn::SetWordWrap(bool on) { store(m_bWordWrap, on); }
void CGridColumn::SetTabStop(bool on) { store(m_bTabStop, on); }
void CGridColumn::SetAllowClick(bool on) { store(m_bAllowClick, on); }

void CGridColumn::Changed() {
    if (m_pOwner && m_pOwner->GetGrid()) m_pOwner->GetGrid()->ColumnsChanged();
}

CGridColumns::~CGridColumns() {
    while (!m_columns.empty()) m_columns.pop_back();
}

CGridColumn* CGridColumns::Add() {
    m_columns.push_back(std::make_unique<CGridColumn>(this));
    CGridColumn* column = m_columns.back().get();
    // The column must be in the list by now, since the layout reads the count and the widths from
    // it.
    if (m_pGrid) m_pGrid->ColumnsChanged();
    return column;
}

void CGridColumns::Clear() {
    if (m_columns.empty()) return;
    while (!m_columns.empty()) m_columns.pop_back();
    if (m_pGrid) m_pGrid->ColumnsChanged();
}

}  // namespace lumo::grid
