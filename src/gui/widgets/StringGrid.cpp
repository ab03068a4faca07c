/*
 * A string grid built on QTableView, with its cells kept in a hash keyed by column and row, apart
 * from the row and column counts. A private model shows grid rows from the fixed-row count onward
 * as view rows, and serves the fixed row as the horizontal header. A delegate hands painting to
 * OnDrawCell when that is set. The current cell lives in m_col/m_row: syncView pushes it into the
 * selection model while m_syncing is raised, and currentChanged turns user moves into moveTo,
 * which asks cellSelecting first and emits cellClicked after.
 */
#include "widgets/StringGrid.h"

#include "widgets/Dialogs.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <stdexcept>

// The model shows grid rows FixedRows … RowCount-1; the fixed row is the header.
class StringGridModel : public QAbstractTableModel {
public:
    // g is not owned; the model reads the grid's private fields through friendship, and Qt deletes
    // the model with the grid it is parented to.
    explicit StringGridModel(TStringGrid* grid) : QAbstractTableModel(grid), g(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // Example: a RowCount of 5 with one fixed row gives 4 model rows; qMax keeps the result
        // from going negative.
        return parent.isValid() ? 0 : qMax(0, g->m_rowCount - g->m_fixedRows);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g->m_colCount; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // View row r is grid row r + m_fixedRows; a cell missing from the store reads as a
        // default-constructed QString.
        return g->m_cells.value(TStringGrid::key(index.column(), index.row() + g->m_fixedRows));
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // Goes through SetCell, so empty text erases the stored entry and the change is announced
        // to the view.
        g->SetCell(index.column(), index.row() + g->m_fixedRows, value.toString());
        return true;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        // Header text is the store's row 0, so SetCell(col, 0, …) changes a column title.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && g->m_fixedRows > 0)
            return g->m_cells.value(TStringGrid::key(section, 0));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Items are editable exactly when SetEditable has given the view edit triggers.
        if (g->editTriggers() != QAbstractItemView::NoEditTriggers)
            f |= Qt::ItemIsEditable;
        return f;
    }

    void cellChanged(int col, int row) {
        // A change in the fixed row is a header change, since that row has no model index.
        if (row < g->m_fixedRows) {
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        const QModelIndex i = index(row - g->m_fixedRows, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    // Public wrappers for the protected begin/end calls, so the grid can bracket its count
    // changes; each begin must be matched by the end of the same kind.
    void beginRows(int first, int last, bool insert) {
        if (insert)
            beginInsertRows({}, first, last);
        else
            beginRemoveRows({}, first, last);
    }
    void endRows(bool insert) {
        if (insert)
            endInsertRows();
        else
            endRemoveRows();
    }
    void beginCols(int first, int last, bool insert) {
        if (insert)
            beginInsertColumns({}, first, last);
        else
            beginRemoveColumns({}, first, last);
    }
    void endCols(bool insert) {
        if (insert)
            endInsertColumns();
        else
            endRemoveColumns();
    }

private:
    TStringGrid* g;
};

// Cells painted by the grid's drawing handler when it has one.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), g(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // save/restore keeps pen, brush and clip changes made by the handler from reaching the
        // next cell painted.
        if (g->OnDrawCell) {
            p->save();
            // The handler gets grid row numbers, fixed row included, so they match Cell() and
            // SetCell().
            g->OnDrawCell(index.column(), index.row() + g->m_fixedRows, option.rect, *p);
            p->restore();
            return;
        }
        QStyledItemDelegate::paint(p, option, index);
    }
    // Every cell gets a frameless line edit, whatever the index.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }

private:
    TStringGrid* g;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), m_model(new StringGridModel(this)) {
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(this));
    verticalHeader()->hide();
    // The header stays hidden until SetFixedRows(1) shows it.
    horizontalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height that only SetDefaultRowHeight changes.
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setMinimumSectionSize(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Puts the view's current cell on the starting cell (0, 0).
    syncView();
}

// Runs before the QTableView base is torn down, so any paint during that teardown falls back to
// plain text.
TStringGrid::~TStringGrid() { OnDrawCell = nullptr; }

void TStringGrid::SetColCount(int count) {
    // At least one column. Example: going from 5 to 3 removes model columns 3..4.
    count = qMax(1, count);
    if (count == m_colCount)
        return;
    const bool insert = count > m_colCount;
    m_syncing = true; // the view's own current-cell shuffling is not a move
    if (insert)
        m_model->beginCols(m_colCount, count - 1, true);
    else
        m_model->beginCols(count, m_colCount - 1, false);
    m_colCount = count;
    m_model->endCols(insert);
    m_syncing = false;
    // Clamped without cellSelecting or cellClicked: a shrink is not a move.
    if (m_col >= m_colCount)
        m_col = m_colCount - 1;
    syncView();
}

void TStringGrid::SetRowCount(int count) {
    // Keeps at least one row below the fixed row. Example: with one fixed row, 0 becomes 2.
    count = qMax(m_fixedRows + 1, qMax(1, count));
    if (count == m_rowCount)
        return;
    const bool insert = count > m_rowCount;
    m_syncing = true; // the view's own current-cell shuffling is not a move
    // Model rows are offset by the fixed row. Example: with one fixed row, going from 5 to 8
    // inserts model rows 4..6.
    if (insert)
        m_model->beginRows(m_rowCount - m_fixedRows, count - m_fixedRows - 1, true);
    else
        m_model->beginRows(count - m_fixedRows, m_rowCount - m_fixedRows - 1, false);
    // Cells past the new count stay in m_cells and reappear when the count grows again.
    m_rowCount = count;
    m_model->endRows(insert);
    m_syncing = false;
    if (m_row >= m_rowCount)
        m_row = m_rowCount - 1;
    syncView();
}

void TStringGrid::SetFixedRows(int rows) {
    // Only 0 or 1 fixed rows are supported.
    rows = qBound(0, rows, 1);
    if (rows == m_fixedRows)
        return;
    // Thrown before any state changes. Since m_rowCount is at least 1, this can fail only when
    // adding a fixed row to a one-row grid.
    if (rows >= m_rowCount)
        throw std::out_of_range("Fixed row count must be less than row count");
    m_syncing = true;
    // A reset is used because every model row shifts by one.
    m_model->beginReset();
    m_fixedRows = rows;
    m_model->endReset();
    m_syncing = false;
    horizontalHeader()->setVisible(m_fixedRows > 0);
    // Moves the current cell off the header row, which cannot be current.
    if (m_row < m_fixedRows)
        m_row = m_fixedRows;
    syncView();
}

QString TStringGrid::Cell(int col, int row) const { return m_cells.value(key(col, row)); }

void TStringGrid::SetCell(int col, int row, const QString& text) {
    // Negative coordinates are ignored. Cells beyond the counts are still stored, but nothing is
    // announced for them.
    if (col < 0 || row < 0)
        return;
    // Empty text removes the entry, so StoredCellCount counts only non-empty cells.
    if (text.isEmpty())
        m_cells.remove(key(col, row));
    else
        m_cells.insert(key(col, row), text);
    if (col < m_colCount && row < m_rowCount)
        m_model->cellChanged(col, row);
}

// Clears hidden rows too; the reset makes the view read every cell again.
void TStringGrid::ClearCells() {
    m_cells.clear();
    m_syncing = true;
    m_model->beginReset();
    m_model->endReset();
    m_syncing = false;
    syncView();
}

QModelIndex TStringGrid::indexOf(int col, int row) const {
    // The fixed row has no model index, so callers get an invalid index for it.
    if (row < m_fixedRows)
        return {};
    return m_model->index(row - m_fixedRows, col);
}

void TStringGrid::syncView() {
    // Raised so currentChanged ignores the current-index change this call causes.
    m_syncing = true;
    const QModelIndex i = indexOf(m_col, m_row);
    if (i.isValid()) {
        // In row-select mode the Rows flag selects the whole row; otherwise only the cell is
        // selected.
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                    : QItemSelectionModel::NoUpdate));
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

// Order: range check, no-op on the same cell, cellSelecting veto, commit, view sync, then
// cellClicked. Returns true only when the cell really moved.
bool TStringGrid::moveTo(int col, int row) {
    if (col < 0 || col >= m_colCount || row < m_fixedRows || row >= m_rowCount)
        throw std::out_of_range("Grid index out of range");
    if (col == m_col && row == m_row)
        return false;
    bool canSelect = true;
    // A receiver writes false through the pointer to refuse the move.
    emit cellSelecting(col, row, &canSelect);
    if (!canSelect) {
        // On a refusal, the view is put back on the unchanged current cell.
        syncView();
        return false;
    }
    m_col = col;
    m_row = row;
    syncView();
    emit cellClicked();
    return true;
}

// SetCol and SetRow keep the other coordinate; out-of-range values throw from moveTo.
void TStringGrid::SetCol(int col) { moveTo(col, m_row); }
void TStringGrid::SetRow(int row) { moveTo(m_col, row); }
void TStringGrid::FocusCell(int col, int row) { moveTo(col, row); }

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    const int col = current.column();
    // Example: with one fixed row, view row 0 is grid row 1.
    const int row = current.row() + m_fixedRows;
    if (col == m_col && row == m_row)
        return;
    // A move by the user: a failing handler ends it in the error box and the
    // view returns to the cell that is still current.
    try {
        // Can throw std::out_of_range, or whatever a receiver of cellSelecting or cellClicked
        // throws.
        moveTo(col, row);
    } catch (const std::exception& e) {
        // The view is moved back before the error box is shown.
        syncView();
        Dialogs::ShowError(e);
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    // Taken before the base handler, which may change the current cell through currentChanged, so
    // an unchanged index means the click landed on the current cell.
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the cell that is already current is still a click.
    if (event->button() == Qt::LeftButton && currentIndex() == before && indexAt(event->pos()).isValid())
        Guarded([this] { emit cellClicked(); });
}

int TStringGrid::ColWidth(int col) const { return columnWidth(col); }
void TStringGrid::SetColWidth(int col, int width) { setColumnWidth(col, width); }

// Stored for DefaultRowHeight, and applied to all rows because their size mode is Fixed.
void TStringGrid::SetDefaultRowHeight(int height) {
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
}

// Any of these triggers turns on Qt::ItemIsEditable in the model's flags.
void TStringGrid::SetEditable(bool on) {
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::SetRowSelect(bool on) {
    // The view is synced again so the new selection behaviour takes effect on the current cell at
    // once.
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    syncView();
}

void TStringGrid::SetGridBackground(const QColor& color) {
    QPalette p = palette();
    // The Base role colours the area behind the cells.
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

// Schedules a viewport repaint, which runs the delegate and so OnDrawCell for each painted cell.
void TStringGrid::Repaint() { viewport()->update(); }

QRect TStringGrid::CellRect(int col, int row) const {
    // The header row, and out-of-range coordinates that give no model index, yield a null QRect.
    const QModelIndex i = indexOf(col, row);
    return i.isValid() ? visualRect(i) : QRect();
}
