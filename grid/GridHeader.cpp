/*
 * Keeps a tree of header sections lined up with the grid's columns. Leaves are numbered from left
 * to right, and that number is the column index through which a section finds its visibility,
 * width and frozen state. An edit to the tree or to a section ends in CGridHeader::Changed, which
 * numbers and lays out the tree before the grid is told. A column change comes in through
 * UpdateHeader instead, which adds, prunes and resizes sections without telling the grid. The hit
 * tests at the end read the rectangles from the last layout, so these must be current.
 */
#include "grid/GridHeader.h"

#include <algorithm>

#include "grid/GridControl.h"

namespace lumo::grid {

// ---------------------------------------------------------------- sections

CGridHeaderSections::~CGridHeaderSections() {
    while (!m_items.empty()) m_items.pop_back();
}

// The section is held by pointer, so the returned address stays valid when the vector grows. Its
// column number is still 0 until the header numbers the tree again.
CGridHeaderSection* CGridHeaderSections::append() {
    m_items.push_back(std::make_unique<CGridHeaderSection>(this));
    return m_items.back().get();
}

CGridHeaderSection* CGridHeaderSections::Add() {
    CGridHeaderSection* section = append();
    if (m_pHeader) m_pHeader->Changed();
    return section;
}

// An index out of range is ignored, and the grid then runs no header-changed sequence.
void CGridHeaderSections::Delete(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_items.erase(m_items.begin() + index);
    if (m_pHeader) m_pHeader->Changed();
}

void CGridHeaderSections::Clear() {
    if (m_items.empty()) return;
    while (!m_items.empty()) m_items.pop_back();
    if (m_pHeader) m_pHeader->Changed();
}

// The sub-list is initialised before m_pOwner, so it takes the header from the parameter, which
// must not be null.
CGridHeaderSection::CGridHeaderSection(CGridHeaderSections* owner)
    : m_Sections(owner->GetHeader(), this), m_pOwner(owner) {}

CGridHeaderSection* CGridHeaderSection::AddSection() { return m_Sections.Add(); }

void CGridHeaderSection::changed() {
    if (CGridHeader* header = GetHeader()) header->Changed();
}

void CGridHeaderSection::SetCaption(const std::string& caption) {
    if (caption == m_strCaption) return;
    m_strCaption = caption;
    changed();
}

void CGridHeaderSection::SetAlignment(int alignment) {
    if (alignment == m_nAlignment) return;
    m_nAlignment = alignment;
    changed();
}

void CGridHeaderSection::SetWordWrap(bool on) {
    if (on == m_bWordWrap) return;
    m_bWordWrap = on;
    changed();
}

int CGridHeaderSection::GetLevel() const {
    int level = 0;
    for (const CGridHeaderSection* p = GetParent(); p; p = p->GetParent()) ++level;
    return level;
}

namespace {
GridControl* gridOf(const CGridHeaderSection* s) {
    const CGridHeader* header = s->GetHeader();
    return header ? header->GetGrid() : nullptr;
}
}  // namespace

// The search runs from the right and skips hidden sub-sections: over columns 2, 3 and 4 with 4
// hidden, the result is 3. With all of them hidden it falls back to the number of the last leaf,
// set by number().
int CGridHeaderSection::GetColumnIndex() const {
    if (IsLeaf()) return m_nColumn;
    for (int i = m_Sections.GetCount() - 1; i >= 0; --i) {
        const CGridHeaderSection* sub = m_Sections.GetItem(i);
        if (sub->GetVisible()) return sub->GetColumnIndex();
    }
    return m_nColumn;
}

// An upper section shows as long as one sub-section does. A leaf without a column, or without a
// grid, counts as visible.
bool CGridHeaderSection::GetVisible() const {
    if (!IsLeaf()) {
        for (int i = 0; i < m_Sections.GetCount(); ++i)
            if (m_Sections.GetItem(i)->GetVisible()) return true;
        return false;
    }
    const GridControl* grid = gridOf(this);
    const CGridColumn* column = grid ? grid->GetColumn(m_nColumn) : nullptr;
    return !column || column->GetVisible();
}

// The column's width takes precedence; the stored m_nWidth counts just for a leaf that has no
// column.
int CGridHeaderSection::GetWidth() const {
    if (!IsLeaf()) {
        int width = 0;
        for (int i = 0; i < m_Sections.GetCount(); ++i) width += m_Sections.GetItem(i)->GetWidth();
        return width;
    }
    const GridControl* grid = gridOf(this);
    const CGridColumn* column = grid ? grid->GetColumn(m_nColumn) : nullptr;
    return column ? column->GetVisibleWidth() : m_nWidth;
}

const CGridHeaderSection* CGridHeaderSection::FirstLeaf() const {
    const CGridHeaderSection* s = this;
    while (!s->IsLeaf()) s = s->m_Sections.GetItem(0);
    return s;
}

// The first leaf decides for the whole span, so an upper section that starts in a frozen column
// does not scroll, even if it reaches past the frozen ones.
bool CGridHeaderSection::GetFrozen() const {
    const GridControl* grid = gridOf(this);
    return grid && grid->IsFrozenColumn(FirstLeaf()->m_nColumn);
}

bool CGridHeaderSection::GetAllowClick() const {
    const GridControl* grid = gridOf(this);
    const CGridColumn* column = grid ? grid->GetColumn(GetColumnIndex()) : nullptr;
    return column && column->GetAllowClick();
}

void CGridHeaderSection::SetWidth(int width) {
    width = std::max(width, 0);
    const GridControl* grid = gridOf(this);
    // Without a grid this is -1, so any section counts as lying past the columns.
    const int last = grid ? grid->GetColumns()->GetLastIndex() : -1;
    if (GetColumnIndex() > last && !IsLeaf()) {
        CGridHeaderSection* sub = m_Sections.GetItem(m_Sections.GetCount() - 1);
        // The last sub-section absorbs the whole difference: with sub-sections of 40 and 60, a new
        // width of 120 gives it 60 + 120 - 100 = 80. The call clamps a negative result to 0.
        sub->SetWidth(sub->GetWidth() + width - GetWidth());
        return;
    }
    if (width == m_nWidth) return;
    m_nWidth = width;
    changed();
}

// ---------------------------------------------------------------- header

void CGridHeader::Changed() {
    UpdateSectionBounds();
    if (m_pGrid) m_pGrid->HeaderChanged();
}

void CGridHeader::SetSectionHeight(int height) {
    // Automatic height needs a view to measure the text; until there is one, the height passed in
    // is used. A text height of 13 gives 17, images 20 high raise that to 22, and a flat header
    // without grid-line colour adds 1 for 23.
    if (m_bAutoHeight && m_pGrid && m_pGrid->view()) {
        height = m_pGrid->view()->textHeight(GridFont::Header) + 4;
        if (m_pGrid->GetHeaderImageCount() > 0) height = std::max(height, m_pGrid->GetHeaderImageHeight() + 2);
        if (!m_bGridColor) ++height;
        if (!m_bFlat) ++height;
    }
    height = std::max(height, 0);
    if (height == m_nSectionHeight) return;
    m_nSectionHeight = height;
    Changed();
}

void CGridHeader::SetAutoHeight(bool on) {
    if (on == m_bAutoHeight) return;
    m_bAutoHeight = on;
    if (on) SetSectionHeight(m_nSectionHeight);
}

int CGridHeader::GetHeight() const { return (GetMaxLevel() + 1) * m_nSectionHeight; }

// Returns the next free number. Hidden leaves are counted too, which keeps the numbers equal to
// column indexes. A leaf, a group of two leaves and another leaf get 0, (1, 2) and 3, and the
// group itself takes 2.
int CGridHeader::number(CGridHeaderSections& list, int next) {
    for (int i = 0; i < list.GetCount(); ++i) {
        CGridHeaderSection* s = list.GetItem(i);
        if (s->IsLeaf()) {
            s->m_nColumn = next++;
        } else {
            next = number(s->m_Sections, next);
            s->m_nColumn = s->m_Sections.GetItem(s->m_Sections.GetCount() - 1)->m_nColumn;
        }
    }
    return next;
}

// A leaf fills the rest of the height, so a leaf without a group above it covers several levels.
// With two levels of 17, a top leaf spans 0 to 34, a group 0 to 17 and the group's leaves 17 to
// 34.
void CGridHeader::layOut(CGridHeaderSections& list, GridRect rect) {
    int x = rect.left;
    for (int i = 0; i < list.GetCount(); ++i) {
        CGridHeaderSection* s = list.GetItem(i);
        const int width = s->GetWidth();
        if (s->IsLeaf()) {
            s->m_rcBounds = {x, rect.top, x + width, rect.bottom};
        } else {
            s->m_rcBounds = {x, rect.top, x + width, std::min(rect.top + m_nSectionHeight, rect.bottom)};
            layOut(s->m_Sections, {x, s->m_rcBounds.bottom, x + width, rect.bottom});
        }
        x += width;
    }
}

// The order matters: widths are looked up by column number, so numbering comes first, and
// GetHeight needs the level counted here.
void CGridHeader::UpdateSectionBounds() {
    number(m_Sections, 0);
    m_nMaxLevel = 0;
    for (const CGridHeaderSection* s : AllSections()) m_nMaxLevel = std::max(m_nMaxLevel, s->GetLevel());
    GridRect client;
    if (m_pGrid && m_pGrid->view()) client = m_pGrid->GetClientRect();
    const int width = m_pGrid ? m_pGrid->GetColumnsWidth() : 0;
    layOut(m_Sections, {client.left, client.top, client.left + width, client.top + GetHeight()});
}

// Runs backwards so that a removal does not shift the indexes still to be visited. A group that
// loses its last sub-section has become a leaf and goes too. Groups that stay keep their old
// number until number() runs again.
void CGridHeader::prune(CGridHeaderSections& list, int lastColumn) {
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        CGridHeaderSection* s = list.GetItem(i);
        if (!s->IsLeaf()) {
            prune(s->m_Sections, lastColumn);
            if (s->IsLeaf()) list.remove(i);
        } else if (s->m_nColumn > lastColumn) {
            list.remove(i);
        }
    }
}

void CGridHeader::synchronize() {
    if (!m_pGrid) return;
    // Brings the numbers up to date, since the comparison with the last column below depends on
    // them.
    UpdateSectionBounds();
    const CGridColumns& columns = *m_pGrid->GetColumns();
    const int last = columns.GetLastIndex();
    if (m_Sections.GetCount() == 0) {
        for (int c = 0; c <= last; ++c) {
            CGridHeaderSection* s = m_Sections.append();
            s->m_strCaption = columns.GetItem(c)->GetCaption();
            s->m_nAlignment = columns.GetItem(c)->GetAlignment();
            s->m_nWidth = columns.GetItem(c)->GetVisibleWidth();
        }
    } else {
        // The last leaf's number, not the last visible leaf's: a hidden last column must
        // not look like a missing one and get a second section.
        const int lastSection = m_Sections.GetItem(m_Sections.GetCount() - 1)->m_nColumn;
        // With columns up to 5 and a last leaf of 3, sections for 4 and 5 are appended at the top
        // level. Their captions stay empty unless captions are synchronised.
        if (lastSection < last) {
            for (int c = lastSection + 1; c <= last; ++c)
                m_Sections.append()->m_nWidth = columns.GetItem(c)->GetVisibleWidth();
        } else if (lastSection > last) {
            prune(m_Sections, last);
        }
    }
    // Appended sections have no number yet and pruned groups hold an old one; the column lookup
    // below needs both right.
    number(m_Sections, 0);
    std::vector<CGridHeaderSection*> all = AllSections();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        CGridHeaderSection* s = *it;
        if (!s->IsLeaf()) continue;
        const CGridColumn* column = m_pGrid->GetColumn(s->m_nColumn);
        if (!column) continue;
        s->m_nWidth = column->GetVisibleWidth();
        if (m_bSyncCaptions) {
            s->m_strCaption = column->GetCaption();
            s->m_nAlignment = column->GetAlignment();
        }
    }
    UpdateSectionBounds();
}

void CGridHeader::SynchronizeSections() {
    synchronize();
    if (m_pGrid) m_pGrid->HeaderChanged();
}

void CGridHeader::SetSynchronized(bool on) {
    if (on == m_bSynchronized) return;
    // Full synchronising cannot be left this way: the flag stays on and the sections are
    // synchronised again instead.
    if (!on && m_bFullSynchronizing) {
        SynchronizeSections();
        return;
    }
    m_bSynchronized = on;
    if (on) SynchronizeSections();
}

void CGridHeader::UpdateHeader() {
    // Laid out without the header-changed sequence: the column change runs its own.
    if (m_bSynchronized || m_bFullSynchronizing)
        synchronize();
    else
        UpdateSectionBounds();
    // Without full synchronising, the flag lasts for one column change and must then be set again.
    if (!m_bFullSynchronizing) m_bSynchronized = false;
}

// The pointers belong to the tree and dangle once their section is deleted. The lambda receives
// itself as an argument because it cannot name itself.
std::vector<CGridHeaderSection*> CGridHeader::AllSections() const {
    std::vector<CGridHeaderSection*> out;
    auto walk = [&out](auto&& self, const CGridHeaderSections& list) -> void {
        for (int i = 0; i < list.GetCount(); ++i) {
            CGridHeaderSection* s = list.GetItem(i);
            out.push_back(s);
            self(self, *s->GetSections());
        }
    };
    walk(walk, m_Sections);
    return out;
}

GridRect CGridHeader::GetSectionRect(const CGridHeaderSection* section) const {
    GridRect r = section->GetBounds();
    if (m_pGrid && !section->GetFrozen()) r = r.moved(-m_pGrid->GetScrollPosH(), 0);
    return r;
}

// Where the zones of two dividers overlap, the section further right wins, because the walk starts
// from the last one.
CGridHeaderSection* CGridHeader::GetSectionAtDivider(GridPoint p) const {
    if (!m_pGrid) return nullptr;
    const int frozenRight = m_pGrid->GetClientRect().left + m_pGrid->GetFrozenWidth();
    // Last to first, each section before its sub-sections.
    std::vector<CGridHeaderSection*> order;
    auto walk = [&order](auto&& self, const CGridHeaderSections& list) -> void {
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            CGridHeaderSection* s = list.GetItem(i);
            order.push_back(s);
            self(self, *s->GetSections());
        }
    };
    walk(walk, m_Sections);
    for (CGridHeaderSection* s : order) {
        if (!s->GetVisible()) continue;
        const GridRect r = GetSectionRect(s);
        if (p.y < r.top || p.y >= r.bottom) continue;
        // A scrolled section's edge hidden under the frozen columns cannot be taken.
        if (!s->GetFrozen() && r.right <= frozenRight) continue;
        const int width = r.width();
        // Narrow sections get narrow zones, so that part of them stays free for clicks. A section
        // 50 wide ending at x = 100, followed by a column 15 wide, is hit from 93 to 102.
        const int leftPart = width < 10 ? 1 : width < 20 ? 3 : 7;
        const CGridColumn* next = m_pGrid->GetColumn(s->GetColumnIndex() + 1);
        const int nextWidth = next ? next->GetVisibleWidth() : 20;
        const int rightPart = nextWidth <= 9 ? 1 : nextWidth <= 19 ? 3 : 5;
        if (p.x < r.right - leftPart || p.x >= r.right + rightPart) continue;
        const CGridColumn* column = m_pGrid->GetColumn(s->GetColumnIndex());
        // A section past the columns can be taken whatever the sizing settings are; a column of
        // fixed size is passed over and the search goes on.
        if (!column || (!column->GetFixedSize() && m_pGrid->m_bAllowColumnSizing)) return s;
    }
    return nullptr;
}

// Scrolled sections can slide beneath the frozen ones at the left; the walk from left to right
// meets the frozen section first, so that one is returned.
CGridHeaderSection* CGridHeader::GetSectionAt(GridPoint p) const {
    for (CGridHeaderSection* s : AllSections())
        if (s->GetVisible() && GetSectionRect(s).contains(p)) return s;
    return nullptr;
}

}  // namespace lumo::grid
