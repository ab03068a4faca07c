#pragma once
// A string grid in the manner the windows expect: cells live in a store of their
// own, apart from the row count, so lowering the row count hides rows without
// erasing them; the current cell moves column first, then row, and each real move
// raises the selection event; cells may be painted by a drawing handler.
//
// Only one fixed (header) row is supported; it is shown as the column header so it
// stays in view and its column widths can be dragged.

#include <QHash>
#include <QTableView>

#include <functional>

class QPainter;
class StringGridModel;

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return m_colCount; }
    void SetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows); // 0 or 1

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Erases every stored cell, visible or not.
    void ClearCells();
    // Number of cells held in the store (tests look at hidden rows through this).
    int StoredCellCount() const { return int(m_cells.size()); }

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Moving to another cell raises cellSelecting, then cellClicked. A move to the
    // current cell raises nothing. Out-of-range targets throw std::out_of_range.
    void SetCol(int col);
    void SetRow(int row);
    void FocusCell(int col, int row);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const { return m_rowHeight; }

    void SetEditable(bool on);
    void SetRowSelect(bool on);
    void SetGridBackground(const QColor& color);
    // Repaints every cell (the drawing handler runs again for each).
    void Repaint();
    // Rectangle of a cell in viewport coordinates (invalid when not visible).
    QRect CellRect(int col, int row) const;

    // Paints a cell in place of the plain text. A callback, not a signal: it runs
    // inside the delegate's paint with the view's painter, exactly once per cell and
    // before the paint returns, which a signal (any number of receivers, possibly
    // queued) does not promise.
    std::function<void(int col, int row, const QRect& rect, QPainter& painter)> OnDrawCell;

signals:
    // Before the current cell moves; a receiver sets *canSelect to false to refuse.
    void cellSelecting(int col, int row, bool* canSelect);
    // After a move to another cell, or a click on the current one.
    void cellClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class StringGridModel;
    friend class StringGridDelegate;
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    bool moveTo(int col, int row);
    void syncView();
    QModelIndex indexOf(int col, int row) const;

    StringGridModel* m_model;
    QHash<quint64, QString> m_cells;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 0;
    int m_col = 0;
    int m_row = 0;
    int m_rowHeight = 24;
    bool m_syncing = false;
};
