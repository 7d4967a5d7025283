// The header of a grid: captions above the columns in one or more levels. The bottom
// level has one section (a leaf) per column; an upper section spans the columns of its
// sub-sections. The header follows the columns (synchronisation) and lays its sections
// out over them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/GridTypes.h"

namespace lumo::grid {

class CGridHeader;
class CGridHeaderSection;
class GridControl;

class CGridHeaderSections {
public:
    CGridHeaderSections(CGridHeader* header, CGridHeaderSection* parent) : m_pHeader(header), m_pParent(parent) {}
    ~CGridHeaderSections();
    CGridHeaderSections(const CGridHeaderSections&) = delete;
    CGridHeaderSections& operator=(const CGridHeaderSections&) = delete;

    CGridHeader* GetHeader() const { return m_pHeader; }
    CGridHeaderSection* GetParent() const { return m_pParent; }
    // A new section (width 64, empty caption) appended; the header is laid out again.
    CGridHeaderSection* Add();
    CGridHeaderSection* GetItem(int index) const { return m_items[std::size_t(index)].get(); }
    int GetCount() const { return int(m_items.size()); }
    // Deletes the section at `index` with its sub-sections.
    void Delete(int index);
    void Clear();

private:
    friend class CGridHeader;
    // Without laying out (the header does that once when it rebuilds itself).
    CGridHeaderSection* append();
    void remove(int index) { m_items.erase(m_items.begin() + index); }

    CGridHeader* m_pHeader;
    CGridHeaderSection* m_pParent;
    std::vector<std::unique_ptr<CGridHeaderSection>> m_items;
};

class CGridHeaderSection {
public:
    explicit CGridHeaderSection(CGridHeaderSections* owner);
    CGridHeaderSection(const CGridHeaderSection&) = delete;
    CGridHeaderSection& operator=(const CGridHeaderSection&) = delete;

    CGridHeaderSections* GetSections() { return &m_Sections; }
    const CGridHeaderSections* GetSections() const { return &m_Sections; }
    CGridHeaderSections* GetOwner() const { return m_pOwner; }
    CGridHeaderSection* GetParent() const { return m_pOwner->GetParent(); }
    CGridHeader* GetHeader() const { return m_pOwner->GetHeader(); }
    // A new sub-section appended under this one; the grid runs its header-changed sequence.
    CGridHeaderSection* AddSection();

    const std::string& GetCaption() const { return m_strCaption; }
    void SetCaption(const std::string& caption);
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int alignment);
    bool GetWordWrap() const { return m_bWordWrap; }
    void SetWordWrap(bool on);
    // Sets the width; for an upper section past the columns the change goes to its last
    // sub-section. Widths are never negative.
    void SetWidth(int width);

    bool IsLeaf() const { return m_Sections.GetCount() == 0; }
    // The number of ancestors (0 at the top).
    int GetLevel() const;
    // A leaf's column; for an upper section that of its last visible leaf.
    int GetColumnIndex() const;
    bool GetVisible() const;
    // The sum of the sub-sections' widths; a leaf: its column's visible width.
    int GetWidth() const;
    // The first leaf's column lies within the frozen columns.
    bool GetFrozen() const;
    // Its column exists and allows clicks.
    bool GetAllowClick() const;
    // Laid out in grid client coordinates before horizontal scrolling.
    const GridRect& GetBounds() const { return m_rcBounds; }
    // The first leaf below this section (itself for a leaf).
    const CGridHeaderSection* FirstLeaf() const;

private:
    friend class CGridHeader;
    friend class CGridHeaderSections;
    void changed();

    CGridHeaderSections m_Sections;
    CGridHeaderSections* m_pOwner;
    std::string m_strCaption;
    int m_nWidth = 64;
    int m_nAlignment = 0;
    bool m_bWordWrap = false;
    GridRect m_rcBounds;
    int m_nColumn = 0;
};

class CGridHeader {
public:
    explicit CGridHeader(GridControl* grid) : m_pGrid(grid), m_Sections(this, nullptr) {}
    CGridHeader(const CGridHeader&) = delete;
    CGridHeader& operator=(const CGridHeader&) = delete;

    GridControl* GetGrid() const { return m_pGrid; }
    CGridHeaderSections* GetSections() { return &m_Sections; }
    const CGridHeaderSections* GetSections() const { return &m_Sections; }

    int GetSectionHeight() const { return m_nSectionHeight; }
    // The height of one level (negative values give 0; automatic height ignores it).
    void SetSectionHeight(int height);
    // (highest level + 1) x the level height; one level without sections.
    int GetHeight() const;
    int GetMaxLevel() const { return m_nMaxLevel; }

    // The bottom sections follow the columns: missing ones are added, surplus ones
    // deleted, and every leaf takes its column's width.
    void SynchronizeSections();
    bool GetSynchronized() const { return m_bSynchronized; }
    void SetSynchronized(bool on);
    bool GetFullSynchronizing() const { return m_bFullSynchronizing; }
    void SetFullSynchronizing(bool on) { m_bFullSynchronizing = on; }
    bool GetSyncCaptions() const { return m_bSyncCaptions; }
    void SetSyncCaptions(bool on) { m_bSyncCaptions = on; }
    bool GetAutoHeight() const { return m_bAutoHeight; }
    void SetAutoHeight(bool on);

    // Numbers the leaves and lays every section out.
    void UpdateSectionBounds();
    // What the grid does after a column change.
    void UpdateHeader();

    // Hit tests in grid client coordinates (horizontal scrolling included): the section
    // whose divider zone holds the point, and the section under it; nullptr for none.
    CGridHeaderSection* GetSectionAtDivider(GridPoint p) const;
    CGridHeaderSection* GetSectionAt(GridPoint p) const;
    // A section's rectangle on the screen: its bounds shifted by the horizontal scroll
    // position, except over frozen columns.
    GridRect GetSectionRect(const CGridHeaderSection* section) const;
    // Every section, depth first from left to right.
    std::vector<CGridHeaderSection*> AllSections() const;

    GridColor m_crColor = rgb(212, 208, 200);  // background (button face)
    bool m_bGridColor = false;  // a flat header draws its borders in the grid-line colour
    bool m_bFlat = true;        // flat look; a click is reported at once

    // Lays out and lets the grid run its header-changed sequence.
    void Changed();

private:
    void layOut(CGridHeaderSections& list, GridRect rect);
    int number(CGridHeaderSections& list, int next);
    void synchronize();
    static void prune(CGridHeaderSections& list, int lastColumn);

    GridControl* m_pGrid;
    CGridHeaderSections m_Sections;
    int m_nSectionHeight = 17;
    bool m_bAutoHeight = false;
    bool m_bSynchronized = true;
    bool m_bFullSynchronizing = true;
    bool m_bSyncCaptions = false;
    int m_nMaxLevel = 0;  // counted whenever the sections are laid out
};

}  // namespace lumo::grid
