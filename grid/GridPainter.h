// Painting a grid on a QPainter, in layers: the header (frozen part, then the scrolling
// part), the free area, the fixed columns, the frozen columns, the cells, the grid lines,
// the focus rectangle, and the sizing line and drop mark over them. Only what lies in the
// area being repainted is drawn, and the owner is asked only about the cells drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "grid/GridControl.h"

class QPainter;

namespace lumo::grid {

// The grid's rectangles and colours as Qt's.
inline QRect qrect(const GridRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline QColor qcolor(GridColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

class GridPainter {
public:
    GridPainter(GridControl& grid, QPainter& painter, const QFont* fonts, const QList<QPixmap>& images,
                const QList<QPixmap>& headerImages);

    void paint(const QRect& dirty);

    // The text as a cell shows it in `width` pixels: whole when it fits; else a number
    // shows as "###" (no part of it may pass for another number), a left-aligned text ends
    // with "…" (with `ellipsis`), and a right-aligned or centred one starts with "…" and
    // keeps its end.
    static QString fitText(const QString& text, const QFontMetrics& metrics, int width, int alignment, bool ellipsis);

    // A header caption (without an image) is drawn this far in from each side of its section.
    static constexpr int kHeaderTextMargin = 6;

private:
    void paintHeader(bool frozenPart, const QRect& part);
    void paintHeaderSection(CGridHeaderSection* section, const QRect& rect);
    void paintFreeArea();
    void paintFixed(const QRect& clip);
    void paintFixedGridLines(const QRect& fixedRect);
    void paintColumns(int firstCol, int lastCol, const QRect& clip);
    void paintGridLines(int firstCol, int lastCol, const QRect& area);
    void paintBorder(int right, const CGridFixed& part, const QRect& area);
    void paintFocus();
    void drawCell(GridCell cell, const QRect& rect);
    void paintCell(GridCell cell, const QRect& rect, GridDC& dc);
    void paintText(const QRect& rect, GridPoint indent, int alignment, bool wantReturns, bool wordWrap,
                   const std::string& text, GridDC& dc);
    void drawCheck(const QRect& area, int kind, int state);
    void paint3DFrame(QRect rect, bool raised, bool sunkenInner = false);
    void paintOverlays();
    void hLine(int x1, int x2, int y, GridColor colour);
    void vLine(int x, int y1, int y2, GridColor colour);

    // The rows in view that meet the area being repainted.
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }

    GridControl& m_grid;
    QPainter& m_painter;
    const QFont* m_fonts;
    const QList<QPixmap>& m_images;
    const QList<QPixmap>& m_headerImages;
    QRect m_dirty;
    int m_firstRow = 0;
    int m_lastRow = -1;
};

}  // namespace lumo::grid
