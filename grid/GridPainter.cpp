/*
 * Paints the grid into a QPainter, limited to the dirty rectangle. paint first stores that
 * rectangle and the touched rows in m_dirty, m_firstRow and m_lastRow, on which the later steps
 * rely. Header, empty area, fixed, frozen and scrolling columns follow, then the focus frame and
 * the inverted overlays, so a later step lies on top of an earlier one. For a cell, drawCell gets
 * the colours and offers the drawing to the owner; paintCell does it otherwise and asks for check
 * state, image and text on the way. The steps share one painter, so its clip, font and pen carry
 * over until set again.
 */
#include "grid/GridPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "grid/GridView.h"
#include "model/NumberText.h"

namespace lumo::grid {

namespace {

// QRect::right() is the last pixel inside, while a GridRect ends one past it, hence left plus
// width: a QRect at 10 with width 5 has right() 14 and becomes 10 to 15.
GridRect grect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The frame of the current cell in the grid that has the keyboard.
constexpr int kFocusFrameWidth = 2;

// The device context of one cell: the painter, and a copy of one of the grid's fonts that
// the owner may change for the cell.
class PaintDC : public GridDC {
public:
    PaintDC(QPainter* p, const QFont* fonts) : fonts_(fonts) { painter = p; }
    void selectFont(GridFont f) override {
        // The owner gets a copy, so a font changed for one cell does not reach the shared fonts.
        // The pointer leads into this object and must not outlive it.
        scratch_ = fonts_[int(f)];
        font = &scratch_;
    }

private:
    const QFont* fonts_;
    QFont scratch_;
};

// Gives the horizontal part only; the callers add the vertical flag. An unknown value falls back
// to left.
int qtAlignment(int alignment) {
    switch (alignment) {
    case kAlignRight: return Qt::AlignRight;
    case kAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

GridPainter::GridPainter(GridControl& grid, QPainter& painter, const QFont* fonts, const QList<QPixmap>& images,
                         const QList<QPixmap>& headerImages)
    : m_grid(grid), m_painter(painter), m_fonts(fonts), m_images(images), m_headerImages(headerImages) {}

// The number test comes before the alignment, so a number too wide is not shortened. Right-aligned
// and centred text loses its beginning whatever the ellipsis flag says. Left-aligned text without
// the flag comes back whole, and drawText cuts it at its rectangle.
QString GridPainter::fitText(const QString& text, const QFontMetrics& metrics, int width, int alignment,
                             bool ellipsis) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    // Any part of a number reads as another number ("…0.000" for 1230.000): it shows as
    // "###", as a spreadsheet shows it, and the title tip shows the whole value.
    if (isNumberText(text.toStdString())) return QStringLiteral("###");
    if (alignment == kAlignRight || alignment == kAlignCenter) return metrics.elidedText(text, Qt::ElideLeft, width);
    return ellipsis ? metrics.elidedText(text, Qt::ElideRight, width) : text;
}

// Both ends belong to the line: 10 to 14 fills 5 pixels. A grid line width of 0 makes the
// rectangle 0 high and draws nothing; any greater width still gives 1 pixel.
void GridPainter::hLine(int x1, int x2, int y, GridColor colour) {
    if (x2 < x1) return;
    m_painter.fillRect(QRect(x1, y, x2 - x1 + 1, m_grid.m_nGridLineWidth > 0 ? 1 : 0), qcolor(colour));
}

void GridPainter::vLine(int x, int y1, int y2, GridColor colour) {
    if (y2 < y1) return;
    m_painter.fillRect(QRect(x, y1, 1, y2 - y1 + 1), qcolor(colour));
}

void GridPainter::paint(const QRect& dirty) {
    if (m_grid.IsUpdateLocked()) return;
    m_dirty = dirty;
    const GridRect cells = m_grid.GetGridRect();
    const int h = m_grid.GetRowHeight();
    if (h > 0 && m_grid.m_nVisibleRows > 0) {
        const int first = m_grid.m_nFirstVisibleRow;
        // Turns the dirty height into rows. With cells from y 24, rows 20 high, first row 10 and
        // dirt from 64 to 103, this gives 10 + 40 / 20 = 12 and 10 + 79 / 20 = 13. Dirt that
        // begins above the cells counts from the first row, and the end is held at the last
        // visible row.
        m_firstRow = first + std::max(0, (dirty.top() - cells.top) / h);
        m_lastRow = first + std::max(0, (dirty.bottom() - cells.top) / h);
        m_lastRow = std::min(m_lastRow, first + m_grid.m_nVisibleRows - 1);
    } else {
        // A last row below the first makes the row loops run zero times.
        m_firstRow = 0;
        m_lastRow = -1;
    }
    const GridRect client = m_grid.GetClientRect();
    const int fixedRight = client.left + m_grid.GetFixedWidth();
    // The frozen width includes the fixed columns, so the frozen part proper lies between
    // fixedRight and frozenRight.
    const int frozenRight = client.left + m_grid.GetFrozenWidth();

    // 1. The header, frozen part first.
    const QRect header = qrect(m_grid.GetHeaderRect());
    if (m_grid.m_bShowHeader && header.intersects(dirty)) {
        // The header is painted in two clipped parts, so that a section scrolled partly under the
        // frozen ones does not paint over them.
        const QRect frozenPart(header.left(), header.top(), frozenRight - header.left(), header.height());
        if (frozenPart.intersects(dirty)) paintHeader(true, frozenPart);
        const QRect scrollingPart(frozenRight, header.top(), header.right() + 1 - frozenRight, header.height());
        if (scrollingPart.intersects(dirty)) paintHeader(false, scrollingPart);
    }
    // 2. What no column or row covers.
    m_painter.setClipRect(qrect(cells));
    paintFreeArea();
    // 3. The fixed columns.
    const QRect fixedRect(cells.left, cells.top, fixedRight - cells.left, cells.height());
    if (m_grid.GetFixedCount() > 0 && fixedRect.intersects(dirty)) paintFixed(fixedRect);
    // 4. The frozen columns past the fixed ones.
    const QRect frozenRect(fixedRight, cells.top, frozenRight - fixedRight, cells.height());
    // The frozen count includes the fixed columns too: with 1 fixed and 3 frozen, columns 1 and 2
    // are painted here. The border comes after the grid lines and covers them at the edge.
    if (m_grid.GetFrozenCount() > m_grid.GetFixedCount() && frozenRect.intersects(dirty)) {
        paintColumns(m_grid.GetFixedCount(), m_grid.GetFrozenCount() - 1, frozenRect);
        if (m_grid.m_bGridLines) paintGridLines(m_grid.GetFixedCount(), m_grid.GetFrozenCount() - 1, frozenRect);
        if (m_grid.GetFrozen().m_bGridColor) paintBorder(frozenRight, m_grid.GetFrozen(), frozenRect);
    }
    // 5. and 6. The scrolling cells and their grid lines.
    const QRect scrolling(frozenRight, cells.top, cells.right - frozenRight, cells.height());
    const int firstCol = m_grid.m_nFirstVisibleCol;
    const int lastCol = firstCol + m_grid.m_nVisibleCols - 1;
    if (scrolling.intersects(dirty) && m_grid.m_nVisibleCols > 0 && m_lastRow >= m_firstRow) {
        paintColumns(firstCol, lastCol, scrolling);
        if (m_grid.m_bGridLines) paintGridLines(firstCol, lastCol, scrolling);
    }
    paintFocus();
    // The clip has to go first: the sizing line begins in the header, outside the cells.
    m_painter.setClipping(false);
    paintOverlays();
}

// ---------------------------------------------------------------- header

void GridPainter::paintHeader(bool frozenPart, const QRect& part) {
    m_painter.setClipRect(part.intersected(m_dirty));
    m_painter.setFont(m_fonts[int(GridFont::Header)]);
    CGridHeader& header = *m_grid.GetHeader();
    const int bottom = part.bottom() + 1;
    int sectionsRight = part.left();
    // Both header parts walk through the same list of sections and pick their own by the frozen
    // flag; sections without an area are passed over.
    for (CGridHeaderSection* section : header.AllSections()) {
        if (section->GetFrozen() != frozenPart) continue;
        const GridRect r = header.GetSectionRect(section);
        if (r.isEmpty()) continue;
        // Taken before the dirty test below, so that sections which need no repaint still count
        // and the band is not painted over them.
        sectionsRight = std::max(sectionsRight, r.right);
        if (!QRect(r.left, r.top, r.width(), bottom - r.top).intersects(part.intersected(m_dirty))) continue;
        paintHeaderSection(section, qrect(r));
    }
    // The band right of the last section.
    if (sectionsRight <= part.right()) {
        const QRect band(sectionsRight, part.top(), part.right() + 1 - sectionsRight, part.height());
        m_painter.fillRect(band, qcolor(header.m_crColor));
        if (!header.m_bFlat) {
            vLine(band.left(), band.top(), band.bottom(), m_grid.m_palette.btnHighlight);
            hLine(band.left(), band.right(), band.top(), m_grid.m_palette.btnHighlight);
            hLine(band.left(), band.right(), band.bottom(), m_grid.m_palette.btnShadow);
        }
    }
    // The closing line runs along the whole part, below sections and band alike: one pixel in the
    // grid line colour, or a shadow and a highlight pixel that look etched.
    if (header.m_bFlat) {
        if (header.m_bGridColor) {
            hLine(part.left(), part.right(), bottom - 1, m_grid.m_palette.gridLine);
        } else {
            hLine(part.left(), part.right(), bottom - 2, m_grid.m_palette.btnShadow);
            hLine(part.left(), part.right(), bottom - 1, m_grid.m_palette.btnHighlight);
        }
    }
}

void GridPainter::paintHeaderSection(CGridHeaderSection* section, const QRect& rect) {
    CGridHeader& header = *m_grid.GetHeader();
    m_painter.fillRect(rect, qcolor(header.m_crColor));
    int textLeft = rect.left() + kHeaderTextMargin;
    // The owner's image number is used only when it lies within the list; otherwise the caption
    // starts at the plain margin.
    const int image = m_headerImages.isEmpty() ? -1 : m_grid.GetHeaderImage(section);
    if (image >= 0 && image < m_headerImages.size()) {
        const QPixmap& pixmap = m_headerImages[image];
        m_painter.drawPixmap(rect.left() + 2, rect.top() + (header.m_bFlat ? 1 : 2), pixmap);
        // Leaves 2 pixels before the image and 4 after it: a section at 100 with an image 16 wide
        // starts its text at 122.
        textLeft = rect.left() + 2 + pixmap.width() + 2 + 2;
    }
    const QRect textRect(textLeft, rect.top(), rect.right() + 1 - kHeaderTextMargin - textLeft, rect.height());
    if (textRect.width() > 0 && !section->GetCaption().empty()) {
        const QString caption = QString::fromStdString(section->GetCaption());
        const QFontMetrics metrics(m_painter.font());
        const int flags = qtAlignment(section->GetAlignment()) | Qt::AlignVCenter |
                          (section->GetWordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
        const QString shown = section->GetWordWrap()
                                  ? caption
                                  : (metrics.horizontalAdvance(caption) > textRect.width()
                                         ? metrics.elidedText(caption, Qt::ElideRight, textRect.width())
                                         : caption);
        m_painter.setPen(qcolor(m_grid.m_palette.windowText));
        m_painter.drawText(textRect, flags, shown);
    }
    if (!header.m_bFlat) {
        const bool pressed = m_grid.GetPressedSection() == section;
        paint3DFrame(rect, !pressed);
        return;
    }
    const int right = rect.right() + 1;
    const int bottom = rect.bottom() + 1;
    // With m_bGridColor the last pixel column and row carry the line. Otherwise two pixels are
    // used, shadow inside and highlight outside. The horizontal lines in shadow and grid colour
    // stop a pixel short of the corner, which the vertical ones fill.
    if (header.m_bGridColor) {
        hLine(rect.left(), right - 2, bottom - 1, m_grid.m_palette.gridLine);
        vLine(right - 1, rect.top(), bottom - 1, m_grid.m_palette.gridLine);
    } else {
        hLine(rect.left(), right - 2, bottom - 2, m_grid.m_palette.btnShadow);
        vLine(right - 2, rect.top(), bottom - 2, m_grid.m_palette.btnShadow);
        hLine(rect.left(), right - 1, bottom - 1, m_grid.m_palette.btnHighlight);
        vLine(right - 1, rect.top(), bottom - 1, m_grid.m_palette.btnHighlight);
    }
}

// Raised means highlight at the top and left and shadow at the bottom and right; sunken swaps
// them. The bottom and right lines are drawn last and so own the corners they share. The rectangle
// is a copy that shrinks by 1 on each side: a 20 by 20 frame has its inner edge at 18 by 18.
void GridPainter::paint3DFrame(QRect rect, bool raised, bool sunkenInner) {
    const GridPalette& pal = m_grid.m_palette;
    const GridColor light = raised && !sunkenInner ? pal.btnHighlight : pal.btnShadow;
    const GridColor dark = raised && !sunkenInner ? pal.btnShadow : pal.btnHighlight;
    // Outer edge, then inner edge, the rectangle shrinking between them.
    for (int edge = 0; edge < 2; ++edge) {
        if (rect.width() <= 0 || rect.height() <= 0) return;
        hLine(rect.left(), rect.right(), rect.top(), light);
        vLine(rect.left(), rect.top(), rect.bottom(), light);
        hLine(rect.left(), rect.right(), rect.bottom(), dark);
        vLine(rect.right(), rect.top(), rect.bottom(), dark);
        rect.adjust(1, 1, -1, -1);
    }
}

// ---------------------------------------------------------------- areas

void GridPainter::paintFreeArea() {
    const GridRect cells = m_grid.GetGridRect();
    const GridRect client = m_grid.GetClientRect();
    const int n = m_grid.GetColumns()->GetCount();
    // Starts at the frozen width, since a grid scrolled far enough has its last column end under
    // the frozen part.
    int columnsRight = client.left + m_grid.GetFrozenWidth();
    if (n > m_grid.GetFrozenCount()) {
        const int last = n - 1;
        columnsRight = std::max(columnsRight, m_grid.GetColumnLeft(last) + m_grid.GetColumn(last)->GetVisibleWidth());
    }
    const QColor window = qcolor(m_grid.m_palette.window);
    if (columnsRight < cells.right) m_painter.fillRect(QRect(columnsRight, cells.top, cells.right - columnsRight, cells.height()), window);
    // Computed as long long because rows times height could pass the range of int; it is narrowed
    // only once it is known to lie above the bottom of the cells.
    const long long rowsBottom = cells.top + static_cast<long long>(m_grid.m_nVisibleRows) * std::max(m_grid.GetRowHeight(), 0);
    if (rowsBottom < cells.bottom) {
        const int top = int(rowsBottom);
        const int fixedRight = client.left + m_grid.GetFixedWidth();
        // Below the last row the empty area is split: the window colour under the scrolling and
        // frozen columns, the fixed colour under the fixed ones.
        m_painter.fillRect(QRect(fixedRight, top, std::min(columnsRight, cells.right) - fixedRight, cells.bottom - top), window);
        if (fixedRight > cells.left)
            m_painter.fillRect(QRect(cells.left, top, fixedRight - cells.left, cells.bottom - top), qcolor(m_grid.GetFixed().m_crColor));
    }
}

void GridPainter::paintFixed(const QRect& fixedRect) {
    paintColumns(0, m_grid.GetFixedCount() - 1, fixedRect);
    m_painter.setClipRect(fixedRect.intersected(m_dirty));
    if (m_grid.m_bGridLines) paintFixedGridLines(fixedRect);
}

void GridPainter::paintFixedGridLines(const QRect& fixedRect) {
    const CGridFixed& fixed = m_grid.GetFixed();
    const GridPalette& pal = m_grid.m_palette;
    const GridRect cells = m_grid.GetGridRect();
    const int h = m_grid.GetRowHeight();
    const int style = m_grid.m_nGridStyle;
    // Without m_bGridColor the fixed cells are drawn as buttons and need no separate lines or
    // border, so the method ends here.
    if (!fixed.m_bGridColor) {
        // Raised buttons, one per cell.
        for (int r = m_firstRow; r <= m_lastRow; ++r)
            for (int c = 0; c < m_grid.GetFixedCount(); ++c) {
                const QRect rect = qrect(m_grid.GetCellRect({c, r}));
                if (rect.width() > 0) paint3DFrame(rect, !(m_grid.m_bMarkSelectedRows && m_grid.IsRowSelected(r)));
            }
        return;
    }
    const int rowsBottom = m_lastRow >= m_firstRow ? m_grid.GetRowRect(m_lastRow).bottom : cells.top;
    // Vertical lines stop at the last painted row unless the style carries them to the bottom.
    // With no row to paint, lineBottom is the top of the cells and vLine draws nothing.
    const int lineBottom = (style & (VGGL_VERT_TO_BOTTOM | VGGL_FILL)) ? cells.bottom : rowsBottom;
    // The position is the edge just past the cell. For an edge at 20 the flat look fills pixel 19,
    // the other one puts shadow on 18 and highlight on 19.
    auto line = [&](bool vertical, int at, int from, int to) {
        if (fixed.m_bFlat) {
            vertical ? vLine(at - 1, from, to, pal.btnShadow) : hLine(from, to, at - 1, pal.btnShadow);
        } else {
            vertical ? vLine(at - 2, from, to, pal.btnShadow) : hLine(from, to, at - 2, pal.btnShadow);
            vertical ? vLine(at - 1, from, to, pal.btnHighlight) : hLine(from, to, at - 1, pal.btnHighlight);
        }
    };
    if (style & VGGL_VERT)
        for (int c = 0; c < m_grid.GetFixedCount(); ++c) {
            const GridRect col = m_grid.GetColumnRect(c);
            if (col.width() > 0) line(true, col.right, cells.top, lineBottom - 1);
        }
    if (style & VGGL_HORZ) {
        for (int r = m_firstRow; r <= m_lastRow; ++r) line(false, m_grid.GetRowRect(r).bottom, fixedRect.left(), fixedRect.right());
        // Continues the row lines through the empty area. The end is inclusive because the line is
        // drawn inside its edge: at y equal to cells.bottom it still falls on the last pixel row.
        if ((style & VGGL_FILL) && h > 0)
            for (int y = rowsBottom + h; y <= cells.bottom; y += h) line(false, y, fixedRect.left(), fixedRect.right());
    }
    // Fixed cells of selected rows look pressed.
    if (m_grid.m_bMarkSelectedRows)
        for (int r = std::max(m_firstRow, m_grid.m_SelTop); r <= std::min(m_lastRow, m_grid.m_SelBottom); ++r)
            for (int c = 0; c < m_grid.GetFixedCount(); ++c) {
                // One pixel less at the right and bottom, so that the pressed look leaves the
                // outermost grid line pixel alone.
                const QRect rect = qrect(m_grid.GetCellRect({c, r})).adjusted(0, 0, -1, -1);
                if (rect.width() <= 2) continue;
                paint3DFrame(rect, false);
            }
    paintBorder(fixedRect.right() + 1, fixed, fixedRect);
}

void GridPainter::paintBorder(int right, const CGridFixed& part, const QRect& area) {
    const GridPalette& pal = m_grid.m_palette;
    if (!part.m_bFlat) {
        vLine(right - 2, area.top(), area.bottom(), pal.btnShadow);
        vLine(right - 1, area.top(), area.bottom(), pal.btnHighlight);
    } else {
        vLine(right - 1, area.top(), area.bottom(), pal.btnShadow);
    }
}

void GridPainter::paintColumns(int firstCol, int lastCol, const QRect& clip) {
    const QRect area = clip.intersected(m_dirty);
    if (area.isEmpty()) return;
    m_painter.setClipRect(area);
    for (int c = firstCol; c <= lastCol; ++c) {
        const GridRect column = m_grid.GetColumnRect(c);
        // The two comparisons differ because column.right lies one past the column while
        // area.right() is the last pixel inside. Hidden columns have no width and are skipped, so
        // the owner is not asked about their cells.
        if (column.width() <= 0 || column.right <= area.left() || column.left > area.right()) continue;
        for (int r = m_firstRow; r <= m_lastRow; ++r) {
            const GridRect rect{column.left, m_grid.GetRowTop(r), column.right, m_grid.GetRowTop(r) + m_grid.GetRowHeight()};
            drawCell({c, r}, qrect(rect));
        }
    }
}

void GridPainter::paintGridLines(int firstCol, int lastCol, const QRect& clipArea) {
    const QRect area = clipArea.intersected(m_dirty);
    if (area.isEmpty()) return;
    m_painter.setClipRect(area);
    const GridRect cells = m_grid.GetGridRect();
    const int style = m_grid.m_nGridStyle;
    const int h = m_grid.GetRowHeight();
    // The bottom of the last row being painted, which need not be the last visible one. Without
    // such a row it is the top of the cells, from where the fill lines still step by whole rows.
    const int rowsBottom = m_lastRow >= m_firstRow ? m_grid.GetRowRect(m_lastRow).bottom : cells.top;
    QList<QLine> lines;
    if (style & VGGL_VERT) {
        const int bottom = (style & (VGGL_VERT_TO_BOTTOM | VGGL_FILL)) ? cells.bottom : rowsBottom;
        for (int c = firstCol; c <= lastCol; ++c) {
            const GridRect col = m_grid.GetColumnRect(c);
            // The last pixel column inside the column, which paintCell leaves free when vertical
            // lines are on.
            if (col.width() > 0) lines.append(QLine(col.right - 1, cells.top, col.right - 1, bottom - 1));
        }
    }
    if (style & VGGL_HORZ) {
        const int left = m_grid.GetClientRect().left + m_grid.GetFixedWidth();
        int right = cells.right;
        // Without a style that goes to the edge, row lines end with the last column. If that one
        // is frozen, the frozen width gives the end.
        if (!(style & (VGGL_HORZ_TO_EDGE | VGGL_FILL))) {
            const int last = m_grid.GetColumns()->GetCount() - 1;
            right = last >= 0 ? m_grid.GetColumnLeft(last) + m_grid.GetColumn(last)->GetVisibleWidth() : left;
            if (last < m_grid.GetFrozenCount()) right = m_grid.GetClientRect().left + m_grid.GetFrozenWidth();
        }
        for (int r = m_firstRow; r <= m_lastRow; ++r) {
            const int y = m_grid.GetRowRect(r).bottom - 1;
            lines.append(QLine(left, y, right - 1, y));
        }
        // Draws the lines of rows that do not exist: with rowsBottom 124, height 20 and cells
        // ending at 200 they stand at 143, 163 and 183.
        if ((style & VGGL_FILL) && h > 0)
            for (int y = rowsBottom + h - 1; y < cells.bottom; y += h) lines.append(QLine(left, y, right - 1, y));
    }
    // A line fills the whole pixels the cells leave to it: the grid paints without erasing
    // first, and a pen one device pixel wide would leave the rest of each pixel as the
    // window held it before on a screen of more device pixels than pixels. Dots stand on
    // the window's colour, drawn by a pen a pixel wide through the pixels' centres.
    const bool dotted = style & VGGL_DOTTED;
    // QRect built from two points includes both, so a line whose ends share an x or y becomes a
    // rectangle 1 pixel thick.
    for (const QLine& l : lines) m_painter.fillRect(QRect(l.p1(), l.p2()), qcolor(dotted ? m_grid.m_palette.window : m_grid.m_palette.gridLine));
    if (!dotted) return;
    m_painter.setPen(QPen(qcolor(m_grid.m_palette.gridLine), 1, Qt::DotLine));
    for (const QLine& l : lines) m_painter.drawLine(QLineF(l).translated(0.5, 0.5));
}

namespace {

// A frame `width` pixels wide just inside `r`.
void frameRect(QPainter& painter, const QRect& r, int width, const QColor& colour) {
    // Held to half the rectangle, so opposite sides do not overlap or stick out: a cell 3 pixels
    // high gets a frame of 1.
    const int t = std::min({width, r.width() / 2, r.height() / 2});
    painter.fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
    painter.fillRect(QRect(r.left(), r.bottom() + 1 - t, r.width(), t), colour);
    painter.fillRect(QRect(r.left(), r.top(), t, r.height()), colour);
    painter.fillRect(QRect(r.right() + 1 - t, r.top(), t, r.height()), colour);
}

}  // namespace

void GridPainter::paintFocus() {
    if (!m_grid.m_bShowFocusRect) return;
    // Only the grid that has the keyboard frames its current cell (or row), in a solid frame
    // that stands out from the selection colour: a person sees which grid the keys go to. A
    // grid without the keyboard keeps the selection colour alone.
    const GridView* view = m_grid.view();
    const bool hasKeyboard = view && (view->gridHasFocus() || view->editorHasFocus());
    const QColor frame = qcolor(m_grid.m_palette.windowText);
    const GridCell cur = m_grid.GetCurrentCell();
    if (cur.isNone()) {
        // No cell to frame (no rows yet): the cells' area is framed instead, so that the
        // keyboard in an empty grid shows as it does in a full one.
        const QRect cells = qrect(m_grid.GetGridRect());
        if (!hasKeyboard || cells.isEmpty()) return;
        m_painter.setClipRect(cells.intersected(m_dirty));
        frameRect(m_painter, cells, kFocusFrameWidth, frame);
        return;
    }
    if (m_grid.m_nVisibleRows <= 0 || !m_grid.IsFocusShown()) return;
    if (cur.row < m_grid.m_nFirstVisibleRow || cur.row >= m_grid.m_nFirstVisibleRow + m_grid.m_nVisibleRows) return;
    const QRect focus = qrect(m_grid.GetFocusRect());
    if (focus.isEmpty()) return;
    const GridRect cells = m_grid.GetGridRect();
    // The frame of a scrolling cell can reach under the frozen part and is cut there. A frozen
    // cell lies left of that edge, so its frame is cut at the fixed columns instead. With
    // m_bRowSelect the frozen width counts in both cases.
    const int clipLeft = m_grid.GetClientRect().left +
                         (m_grid.IsFrozenColumn(cur.col) && !m_grid.m_bRowSelect ? m_grid.GetFixedWidth() : m_grid.GetFrozenWidth());
    m_painter.setClipRect(QRect(clipLeft, cells.top, cells.right - clipLeft, cells.height()).intersected(m_dirty));
    if (!hasKeyboard) return;
    frameRect(m_painter, focus, kFocusFrameWidth, frame);
}

// ---------------------------------------------------------------- cells

void GridPainter::drawCell(GridCell cell, const QRect& rect) {
    // Each cell gets a fresh context, so colours or a font the owner sets for one do not carry
    // over to the next. A false from DrawCellNotify leaves the cell as the owner drew it.
    PaintDC dc(&m_painter, m_fonts);
    m_grid.GetCellColors(cell, dc);
    if (m_grid.DrawCellNotify(cell, grect(rect), dc)) paintCell(cell, rect, dc);
}

// Works from left to right: check box and image each move left on, and the text gets what remains.
// The column must exist, as it is used without a test. With grid lines on, content leaves their
// pixels out, and paintGridLines fills them afterwards.
void GridPainter::paintCell(GridCell cell, const QRect& rect, GridDC& dc) {
    QRect content = rect;
    if (m_grid.m_bGridLines) {
        if (m_grid.m_nGridStyle & VGGL_VERT) content.setRight(content.right() - m_grid.m_nGridLineWidth);
        if (m_grid.m_nGridStyle & VGGL_HORZ) content.setBottom(content.bottom() - m_grid.m_nGridLineWidth);
    }
    const int kind = m_grid.GetCheckKind(cell);
    const int image = m_images.isEmpty() ? -1 : m_grid.GetCellImage(cell);
    const CGridColumn& column = *m_grid.GetColumn(cell.col);
    const int right = rect.right() + 1;
    int left = content.left();
    m_painter.fillRect(content, qcolor(dc.bkColor));
    // 1. The check box of an editable check column, at the left.
    if (kind != VGCK_NONE && !column.GetReadOnly()) {
        // The box takes m_nCheckWidth but not more than the content: with content from 100 to 150
        // and a check width of 18, the text side starts at 118. The room is given up even when the
        // kind is VGCK_USER or the state is VGCS_NONE and no box is drawn.
        const int checkRight = std::min(left + m_grid.m_nCheckWidth, content.right() + 1);
        if (left < right && kind != VGCK_USER) {
            const int state = m_grid.GetCheckState(cell);
            if (state != VGCS_NONE) drawCheck(QRect(left, content.top(), checkRight - left, content.height()).adjusted(1, 1, -1, -1), kind, state);
        }
        left = checkRight;
    }
    // 2. The image.
    if (image >= 0 && image < m_images.size()) {
        const GridPoint indent = m_grid.GetImageIndent(cell);
        const QPixmap& pixmap = m_images[image];
        if (left < right) {
            m_painter.drawPixmap(left + indent.x, content.top() + indent.y, pixmap);
            // Lays the highlight colour at about half strength (128 of 255) over the image, so the
            // picture stays visible in a selected cell.
            if (m_grid.m_bHighlightImages && m_grid.IsCursorSelected() && m_grid.IsCellSelected(cell)) {
                QColor blend = qcolor(m_grid.m_palette.highlight);
                blend.setAlpha(128);
                m_painter.fillRect(QRect(left + indent.x, content.top() + indent.y, pixmap.width(), pixmap.height()), blend);
            }
        }
        left += indent.x + pixmap.width();
    }
    // 3. The colours again (the owner may have drawn with others), 4. the text.
    m_grid.GetCellColors(cell, dc);
    if (left < right) {
        const GridPoint indent = m_grid.GetTextIndent(cell, kind != VGCK_NONE || image >= 0);
        const std::string text = m_grid.GetCellText(cell);
        paintText(QRect(left, content.top(), content.right() + 1 - left, content.height()), indent, column.GetAlignment(),
                  column.GetWantReturns(), column.GetWordWrap(), text, dc);
    }
    // 5. The check box of a read-only check column, over the whole cell: a click anywhere
    // toggles it.
    if (kind != VGCK_NONE && column.GetReadOnly() && left < right && kind != VGCK_USER) {
        const int state = m_grid.GetCheckState(cell);
        if (state != VGCS_NONE) {
            m_painter.fillRect(QRect(left, content.top(), std::min(m_grid.m_nCheckWidth, content.right() + 1 - left), content.height()),
                               qcolor(dc.bkColor));
            // Gets the whole cell less a pixel all round, not the strip cleared above, and so
            // centres the box in the cell.
            drawCheck(rect.adjusted(1, 1, -1, -1), kind, state);
        }
    }
}

void GridPainter::paintText(const QRect& rect, GridPoint indent, int alignment, bool wantReturns, bool wordWrap,
                            const std::string& text, GridDC& dc) {
    if (text.empty()) return;
    const QRect area(rect.left() + indent.x, rect.top() + indent.y, rect.width() - indent.x - m_grid.m_nTextIndentRight,
                     rect.height() - indent.y);
    if (area.width() <= 0 || area.height() <= 0) return;
    // The painter keeps its font from cell to cell, so it is set only when it differs. Without a
    // font in the context the current one stays.
    if (dc.font && m_painter.font() != *dc.font) m_painter.setFont(*dc.font);
    m_painter.setPen(qcolor(dc.textColor));
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    int flags = qtAlignment(alignment) | Qt::AlignTop;
    if (wantReturns || wordWrap) {
        // Text with returns or word wrap may take several lines and is therefore neither shortened
        // nor turned into "###". Without word wrap it breaks only at its own line ends.
        flags |= wordWrap ? Qt::TextWordWrap : 0;
    } else {
        flags |= Qt::TextSingleLine;
        s = fitText(s, m_painter.fontMetrics(), area.width(), alignment, m_grid.m_bUseDrawText);
    }
    m_painter.drawText(area, flags, s);
}

// The box is the largest centred square: an area of 78 by 18 gives a side of 18, set in (78 - 18)
// / 2 = 30 pixels from the left. Under 4 pixels nothing is drawn. Grayed shows the same mark as
// checked, in gray.
void GridPainter::drawCheck(const QRect& area, int kind, int state) {
    const int side = std::min(area.width(), area.height());
    if (side < 4) return;
    const QRect box(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side, side);
    const GridPalette& pal = m_grid.m_palette;
    const bool grayed = state == VGCS_GRAYED;
    const QColor fill = qcolor(grayed ? pal.btnFace : pal.window);
    const QColor mark = qcolor(grayed ? pal.grayText : pal.windowText);
    m_painter.save();
    if (kind == VGCK_RADIO) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(qcolor(pal.btnShadow), 1));
        m_painter.setBrush(fill);
        // Half a pixel inward on each side keeps the 1-pixel outline within the box.
        m_painter.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        if (state == VGCS_CHECKED || grayed) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(mark);
            const qreal inset = side * 0.3;
            m_painter.drawEllipse(QRectF(box).adjusted(inset, inset, -inset, -inset));
        }
    } else {
        m_painter.fillRect(box, fill);
        if (m_grid.m_bFlatCheckBoxes) {
            // A pen of width 0 is one device pixel at any scale. The rectangle is a pixel smaller
            // because drawRect's outline adds one at the right and bottom.
            m_painter.setPen(QPen(qcolor(pal.btnShadow), 0));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(box.adjusted(0, 0, -1, -1));
        } else {
            paint3DFrame(box, false);
        }
        if (state == VGCS_CHECKED || grayed) {
            m_painter.setRenderHint(QPainter::Antialiasing);
            // The stroke grows with the box but stays at least 1.5: a side of 16 gives 2, a side
            // of 10 gives 1.5.
            m_painter.setPen(QPen(mark, std::max(1.5, side / 8.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QRectF in = QRectF(box).adjusted(side * 0.22, side * 0.22, -side * 0.22, -side * 0.22);
            const QPointF points[3] = {{in.left(), in.top() + in.height() * 0.5},
                                       {in.left() + in.width() * 0.4, in.bottom()},
                                       {in.right(), in.top()}};
            m_painter.drawPolyline(points, 3);
        }
    }
    m_painter.restore();
}

// ---------------------------------------------------------------- overlays

void GridPainter::paintOverlays() {
    if (m_grid.HasSizingLine()) {
        m_painter.save();
        // Source XOR destination with white inverts what is already painted: white turns black and
        // black turns white, so the line shows on either. That is why overlays come after
        // everything else. save and restore keep the mode from reaching later drawing.
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.fillRect(qrect(m_grid.GetSizingLineRect()), Qt::white);
        m_painter.restore();
    }
    const GridRect mark = m_grid.GetDropMarkRect();
    if (!mark.isEmpty()) {
        m_painter.save();
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.fillRect(qrect(mark), Qt::white);
        m_painter.restore();
    }
}

}  // namespace lumo::grid
