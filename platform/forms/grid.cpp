/*
 * Keeps a grid's cells in per-row vectors of texts and formats and shows them through GridModel in
 * a QTableView, with its own selection, clicks and keys. Rows can come from a row source, which is
 * read in blocks of 64 rows only when a paint or a property asks for a row still marked pending.
 * Rows that AddItem appends at the end are only stored, and showAppended reports them to the model
 * when the view next handles an event, so m_shownRows can lag behind Rows(). The current cell
 * (m_row, m_col) and the opposite corner (m_rowSel, m_colSel) make up the selection, which
 * showSelection copies into the view after each change.
 */
#include "platform/forms/grid.h"

#include "platform/vb/error.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "platform/host/handler_errors.h"

#include <algorithm>

namespace forms {

// What the view shows of the grid's cells: their texts, the header colour and fixed alignment of the
// fixed part, and the formats set on single cells.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid* g) : QAbstractTableModel(g), m_g(g) {}

    // Counts m_shownRows, not Rows(): rows pushed by AddItem stay unknown to the view until
    // showAppended inserts them between beginInsertRows and endInsertRows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_g->m_shownRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_g->m_cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole: {
            // A pending row is read from the source here, during painting; a missing text gives an
            // empty cell.
            const QString* t = m_g->textAt(r, c);
            return t ? QVariant(*t) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            // Rows of the fixed part take the fixed alignment and the others take the column
            // alignment; a -1 entry, or a column past the vector's end, falls back to the view's
            // default.
            const std::vector<int>& align = r < m_g->m_fixedRows ? m_g->m_fixedAlign : m_g->m_colAlign;
            if (c < static_cast<int>(align.size()) && align[c] >= 0)
                return QVariant(static_cast<int>(m_g->alignmentFor(align[c])));
            return {};
        }
        case Qt::BackgroundRole: {
            // With make false, formatAt never grows the formats, so the const_cast only reads; a
            // colour set on the cell wins over the header colour of the fixed part.
            const Grid::Format* f = const_cast<Grid*>(m_g)->formatAt(r, c, false);
            if (f && f->backColor) return QBrush(toQColor(*f->backColor));
            if (m_g->isFixed(r, c)) return m_g->palette().button();
            return {};
        }
        case Qt::FontRole: {
            const Grid::Format* f = const_cast<Grid*>(m_g)->formatAt(r, c, false);
            if (!f || !f->bold) return {};
            QFont font;
            font.setBold(*f->bold);
            return font;
        }
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // Fixed cells are enabled but not selectable.
        return Qt::ItemIsEnabled | (m_g->isFixed(index.row(), index.column()) ? Qt::NoItemFlags : Qt::ItemIsSelectable);
    }

    void changed(int row, int col) {
        // Cells of rows the view does not know yet need no signal; they appear when showAppended
        // inserts their rows.
        if (row < m_g->m_shownRows) emit dataChanged(index(row, col), index(row, col));
    }
    void changedAll() {
        // An empty grid has no valid index to signal.
        if (m_g->m_shownRows > 0 && m_g->m_cols > 0)
            emit dataChanged(index(0, 0), index(m_g->m_shownRows - 1, m_g->m_cols - 1));
    }

private:
    friend class Grid;
    Grid* m_g;
};

Grid::Grid(QWidget* parent) : Control<QTableView>(parent) {
    // A new grid starts with two empty rows.
    m_rows.resize(2);
    m_model = new GridModel(this);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own selection stays off; the grid selects cells itself in showSelection.
    QTableView::setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    // Tracking lets mouseMoveEvent record the cell under the pointer without a button held.
    viewport()->setMouseTracking(true);
    watch(viewport(), false);
    showSelection();
}

Grid::~Grid() {
    // The view lets go of the model before the cells it reads from go.
    setModel(nullptr);
}

namespace {
constexpr int kSourceBlock = 64;  // rows read from a row source at a time: a screenful and more
}  // namespace

void Grid::setRowSource(int count, RowSource source) {
    if (count < 0) throw vb::Error(vb::err::InvalidPropertyValue);
    // The rows of a former source are replaced: nothing of them is read.
    m_source = nullptr;
    for (RowCells& row : m_rows) row.pending = false;
    // setRows calls endSource, which now finds no source and reads nothing of the former rows.
    setRows(m_fixedRows + count);
    for (int r = m_fixedRows; r < Rows(); ++r) {
        RowCells& row = m_rows[static_cast<size_t>(r)];
        row.text.clear();
        row.formats.clear();
        row.pending = true;
    }
    // Source index 0 is the first non-fixed row: with 1 fixed row and count 100 there are 101
    // rows, and grid row 1 is source row 0.
    m_source = std::move(source);
    m_sourceFirst = m_fixedRows;
    m_sourceFailed = false;
    // The current cell moves to the first non-fixed row, or to the last row when the source gave
    // none.
    m_row = m_rowSel = std::min(m_fixedRows, Rows() - 1);
    m_model->changedAll();
    showSelection();
}

// Fills the whole block around `row` in the cached rows, casting away const. Example:
// m_sourceFirst 1 and row 70 give (69 / 64) * 64 = 64, so first is 65, and the source is asked for
// 64 rows from its index 64, fewer at the grid's end.
void Grid::readFromSource(int row, bool raise) const {
    auto& rows = const_cast<std::vector<RowCells>&>(m_rows);
    const int first = m_sourceFirst + (row - m_sourceFirst) / kSourceBlock * kSourceBlock;
    const int end = std::min(Rows(), first + kSourceBlock);
    std::vector<std::vector<std::string>> cells;
    try {
        cells = m_source(first - m_sourceFirst, end - first);
    } catch (const std::exception& e) {
        // With raise the exception reaches the caller before any row is touched, so the block
        // stays pending and is asked again next time.
        if (raise) throw;
        // Shown once the paint is over; the rows stay empty rather than be asked for at every paint.
        const vb::Error* v = dynamic_cast<const vb::Error*>(&e);
        const vb::Error fehler = v ? *v : vb::Error(vb::err::InternalError, std::string("Interner Fehler: ") + e.what());
        // m_sourceFailed lets only the first failure of this source be shown.
        if (!m_sourceFailed) QTimer::singleShot(0, [fehler] { showUntrappedError(fehler); });
        m_sourceFailed = true;
    }
    for (int r = first; r < end; ++r) {
        RowCells& target = rows[static_cast<size_t>(r)];
        // Rows already read, for example through setTextMatrix, keep their texts.
        if (!target.pending) continue;
        target.pending = false;
        const size_t i = static_cast<size_t>(r - first);
        // Rows the source did not return, and cells past m_cols, stay empty.
        if (i >= cells.size()) continue;
        for (int c = 0; c < m_cols && c < static_cast<int>(cells[i].size()); ++c)
            target.text.push_back(QString::fromStdString(cells[i][static_cast<size_t>(c)]));
    }
}

// Reads, with errors raised, the pending rows below keepRows, then drops the source, leaving every
// other pending row empty; if a read throws, the source and its pending rows stay.
void Grid::endSource(int keepRows) {
    if (!m_source) return;
    for (int r = 0; r < std::min(keepRows, Rows()); ++r)
        if (m_rows[static_cast<size_t>(r)].pending) readFromSource(r, true);
    for (RowCells& row : m_rows) row.pending = false;
    m_source = nullptr;
}

// Returns null for a row out of range or a cell past the row's stored texts, since a row's texts
// can be shorter than m_cols.
const QString* Grid::textAt(int row, int col, bool raise) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    if (m_rows[static_cast<size_t>(row)].pending) readFromSource(row, raise);
    const std::vector<QString>& t = m_rows[static_cast<size_t>(row)].text;
    return col >= 0 && col < static_cast<int>(t.size()) ? &t[static_cast<size_t>(col)] : nullptr;
}

// Asking with make grows the row's formats to m_cols at once; a column at or past m_cols always
// gives null.
Grid::Format* Grid::formatAt(int row, int col, bool make) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || col < 0 || col >= m_cols) return nullptr;
    std::vector<Format>& f = m_rows[static_cast<size_t>(row)].formats;
    if (col >= static_cast<int>(f.size())) {
        if (!make) return nullptr;
        f.resize(static_cast<size_t>(m_cols));
    }
    return &f[static_cast<size_t>(col)];
}

int Grid::Rows() const { return static_cast<int>(m_rows.size()); }
int Grid::Cols() const { return m_cols; }

// Reports every row pushed past m_shownRows to the model as one insertion.
void Grid::showAppended() const {
    const int n = static_cast<int>(m_rows.size());
    if (m_shownRows >= n) return;
    m_model->beginInsertRows({}, m_shownRows, n - 1);
    m_shownRows = n;
    m_model->endInsertRows();
}

// Each event of the grid widget first brings appended rows into the view.
bool Grid::event(QEvent* e) {
    showAppended();
    return Control<QTableView>::event(e);
}

bool Grid::eventFilter(QObject* o, QEvent* e) {
    // Paint and mouse events of the viewport see the appended rows too.
    if (o == viewport()) showAppended();
    return Control<QTableView>::eventFilter(o, e);
}

// Appended rows are shown first, so what follows the check, such as row heights or change signals,
// addresses rows the view knows.
void Grid::checkRow(int r) const {
    showAppended();
    if (r < 0 || r >= Rows()) throw vb::Error(vb::err::InvalidRowValue, "Ungültiger Zeilenwert");
}

void Grid::checkCol(int c) const {
    if (c < 0 || c >= m_cols) throw vb::Error(vb::err::InvalidColumnValue, "Ungültiger Spaltenwert");
}

// Removes the set back colours across the old and the new fixed area: every cell of rows below
// max(old, new) fixed rows, and the first max(old, new) fixed columns of the other rows. Example:
// fixed rows going from 1 to 2 with 1 fixed column clears all of rows 0 and 1, and column 0 of
// later rows.
void Grid::refixed(int oldRows, int oldCols) {
    // A cell of the fixed part shows the header colour, and a cell that leaves it shows none.
    const int rows = std::max(oldRows, m_fixedRows), cols = std::max(oldCols, m_fixedCols);
    for (int r = 0; r < Rows(); ++r) {
        std::vector<Format>& f = m_rows[static_cast<size_t>(r)].formats;
        for (int c = 0, n = std::min<int>(r < rows ? m_cols : cols, static_cast<int>(f.size())); c < n; ++c)
            f[static_cast<size_t>(c)].backColor.reset();
    }
    m_model->changedAll();
}

void Grid::setRows(int n) {
    if (n < 0) throw vb::Error(vb::err::InvalidPropertyValue);
    // Rows that stay are read from the source before it goes, so a failing source throws here and
    // the count is left unchanged.
    endSource(n);
    showAppended();
    const int now = Rows();
    if (n > now) {
        m_model->beginInsertRows({}, now, n - 1);
        m_rows.resize(static_cast<size_t>(n));
        m_shownRows = n;
        m_model->endInsertRows();
    } else if (n < now) {
        m_model->beginRemoveRows({}, n, now - 1);
        m_rows.resize(static_cast<size_t>(n));
        m_shownRows = n;
        m_model->endRemoveRows();
    }
    const int oldFixed = m_fixedRows;
    // At least one row stays non-fixed when n > 0: with n 2 and 3 fixed rows, 1 stays fixed; n 0
    // leaves none fixed.
    m_fixedRows = std::min(m_fixedRows, std::max(0, n - 1));
    m_row = std::clamp(m_row, 0, std::max(0, n - 1));
    m_rowSel = std::clamp(m_rowSel, 0, std::max(0, n - 1));
    refixed(oldFixed, m_fixedCols);
    showSelection();
}

void Grid::setCols(int n) {
    if (n < 0) throw vb::Error(vb::err::InvalidPropertyValue);
    showAppended();
    if (n > m_cols) {
        m_model->beginInsertColumns({}, m_cols, n - 1);
        m_cols = n;
        m_model->endInsertColumns();
    } else if (n < m_cols) {
        m_model->beginRemoveColumns({}, n, m_cols - 1);
        m_cols = n;
        // The cells of the columns that go are gone: a column added later is empty.
        for (RowCells& r : m_rows) {
            // Truncating the cells means a column added later starts empty instead of showing old
            // texts.
            if (r.text.size() > static_cast<size_t>(n)) r.text.resize(static_cast<size_t>(n));
            if (r.formats.size() > static_cast<size_t>(n)) r.formats.resize(static_cast<size_t>(n));
        }
        m_model->endRemoveColumns();
    }
    const int oldFixed = m_fixedCols;
    m_fixedCols = std::min(m_fixedCols, std::max(0, n - 1));
    m_col = std::clamp(m_col, 0, std::max(0, n - 1));
    m_colSel = std::clamp(m_colSel, 0, std::max(0, n - 1));
    refixed(m_fixedRows, oldFixed);
    showSelection();
}

void Grid::setFixedRows(int n) {
    showAppended();
    // A non-zero count must leave at least one non-fixed row: with 3 rows it may be 0 to 2.
    if (n < 0 || (n > 0 && n >= Rows())) throw vb::Error(vb::err::InvalidRowValue, "Ungültiger Zeilenwert");
    const int old = m_fixedRows;
    m_fixedRows = n;
    // The current cell and the selection move out of the fixed part.
    if (m_row < n) m_row = m_rowSel = n;
    refixed(old, m_fixedCols);
    showSelection();
}

void Grid::setFixedCols(int n) {
    showAppended();
    if (n < 0 || (n > 0 && n >= m_cols)) throw vb::Error(vb::err::InvalidColumnValue, "Ungültiger Spaltenwert");
    const int old = m_fixedCols;
    m_fixedCols = n;
    if (m_col < n) m_col = m_colSel = n;
    refixed(m_fixedRows, old);
    showSelection();
}

std::string Grid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    // raise is true, so a failing source throws to the caller here instead of being shown after a
    // paint.
    const QString* t = textAt(row, col, true);
    return t ? t->toStdString() : std::string();
}

void Grid::setTextMatrix(int row, int col, const std::string& text) {
    checkRow(row);
    checkCol(col);
    // Reading the pending row first fills its other cells and clears pending, so a later block
    // read does not append the source's texts after the text set here.
    if (m_rows[static_cast<size_t>(row)].pending) readFromSource(row, true);
    std::vector<QString>& t = m_rows[static_cast<size_t>(row)].text;
    // The row's texts grow up to col, and any gap stays empty.
    if (col >= static_cast<int>(t.size())) t.resize(static_cast<size_t>(col) + 1);
    t[static_cast<size_t>(col)] = QString::fromStdString(text);
    m_model->changed(row, col);
}

void Grid::setRow(int r) {
    checkRow(r);
    // The selection collapses to the one new current cell.
    m_row = m_rowSel = r;
    m_colSel = m_col;
    showSelection();
}

void Grid::setCol(int c) {
    checkCol(c);
    m_col = m_colSel = c;
    m_rowSel = m_row;
    showSelection();
}

void Grid::setRowSel(int r) {
    checkRow(r);
    // Extends the selection from the current cell to row r.
    m_rowSel = r;
    showSelection();
}

void Grid::setColSel(int c) {
    checkCol(c);
    m_colSel = c;
    showSelection();
}

// Rows are joined by '\r' and cells by '\t': rows 1 to 2 and columns 0 to 1 give "a\tb\rc\td".
// Through TextMatrix, pending source rows are read and a failing source throws.
std::string Grid::Clip() const {
    showAppended();
    if (Rows() == 0 || m_cols == 0) return {};
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    std::string out;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0) out += '\r';
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void Grid::showSelection() {
    // Before a model is set there is no selection model to update.
    if (!selectionModel()) return;
    showAppended();
    clearSelection();
    if (Rows() == 0 || m_cols == 0) return;
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    // A corner out of range leaves nothing selected.
    if (r0 < 0 || c0 < 0 || r1 >= Rows() || c1 >= m_cols) return;
    // The current cell alone is shown by the focus frame, a range as highlighted cells.
    if (r0 != r1 || c0 != c1)
        selectionModel()->select(QItemSelection(m_model->index(r0, c0), m_model->index(r1, c1)),
                                 QItemSelectionModel::Select);
    // NoUpdate moves the current index, and with it the focus frame, without changing the
    // selection.
    selectionModel()->setCurrentIndex(m_model->index(m_row, m_col), QItemSelectionModel::NoUpdate);
}

int Grid::ColWidth(int col) const {
    checkCol(col);
    // The view's pixel width is converted to twips.
    return columnWidth(col) * Screen::TwipsPerPixelX();
}

void Grid::setColWidth(int col, int twips) {
    checkCol(col);
    // Integer division drops the rest: at 15 twips per pixel, 1000 twips set 66 pixels and read
    // back as 990.
    setColumnWidth(col, std::max(0, twips / Screen::TwipsPerPixelX()));
}

int Grid::RowHeight(int row) const {
    checkRow(row);
    return rowHeight(row) * Screen::TwipsPerPixelY();
}

void Grid::setRowHeight(int row, int twips) {
    checkRow(row);
    QTableView::setRowHeight(row, std::max(0, twips / Screen::TwipsPerPixelY()));
}

// Codes 0 to 8 pick the horizontal part by a / 3 (left, centre, right) and the vertical part by a
// % 3 (top, centre, bottom): 4 gives centre with centre, and 7 gives right with vertical centre.
Qt::Alignment Grid::alignmentFor(int a) const {
    if (a == 9) return Qt::AlignLeft | Qt::AlignVCenter;  // general
    Qt::Alignment h = a <= 2 ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = (a % 3 == 0) ? Qt::AlignTop : (a % 3 == 1) ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

void Grid::setColAlignment(int col, int alignment) {
    checkCol(col);
    if (alignment < 0 || alignment > 9) throw vb::Error(vb::err::InvalidPropertyValue);
    // Columns with no alignment set hold -1, which reads as 9 and shows with the view's default.
    if (static_cast<int>(m_colAlign.size()) <= col) m_colAlign.resize(col + 1, -1);
    m_colAlign[col] = alignment;
    m_model->changedAll();
}

void Grid::setFixedAlignment(int col, int alignment) {
    checkCol(col);
    if (alignment < 0 || alignment > 9) throw vb::Error(vb::err::InvalidPropertyValue);
    if (static_cast<int>(m_fixedAlign.size()) <= col) m_fixedAlign.resize(col + 1, -1);
    m_fixedAlign[col] = alignment;
    m_model->changedAll();
}

int Grid::ColAlignment(int col) const {
    checkCol(col);
    return col < static_cast<int>(m_colAlign.size()) && m_colAlign[col] >= 0 ? m_colAlign[col] : 9;
}

int Grid::FixedAlignment(int col) const {
    checkCol(col);
    return col < static_cast<int>(m_fixedAlign.size()) && m_fixedAlign[col] >= 0 ? m_fixedAlign[col] : 9;
}

// Reads the current cell; a cell with no bold set reads as not bold.
bool Grid::CellFontBold() const {
    checkRow(m_row);
    checkCol(m_col);
    const Format* f = const_cast<Grid*>(this)->formatAt(m_row, m_col, false);
    return f && f->bold && *f->bold;
}

void Grid::setCellFontBold(bool on) {
    checkRow(m_row);
    checkCol(m_col);
    formatAt(m_row, m_col, true)->bold = on;
    m_model->changed(m_row, m_col);
}

int32_t Grid::CellBackColor() const {
    checkRow(m_row);
    checkCol(m_col);
    const Format* f = const_cast<Grid*>(this)->formatAt(m_row, m_col, false);
    // A cell with no colour set reports the colour it shows with: the palette's button colour in
    // the fixed part, else the base colour.
    if (f && f->backColor) return *f->backColor;
    if (isFixed(m_row, m_col)) return fromQColor(palette().button().color());
    return fromQColor(palette().base().color());
}

void Grid::setCellBackColor(int32_t bgr) {
    checkRow(m_row);
    checkCol(m_col);
    formatAt(m_row, m_col, true)->backColor = bgr;
    m_model->changed(m_row, m_col);
}

void Grid::AddItem(const std::string& text, int index) {
    // All pending source rows are read first, so every row is stored text before the list shifts;
    // a source failure throws here.
    endSource(Rows());
    const int rows = Rows();
    // An index out of range appends.
    if (index < 0 || index > rows) index = rows;
    RowCells row;
    const QStringList parts = QString::fromStdString(text).split('\t');
    // Parts past m_cols are dropped: "a\tb\tc" in 2 columns gives "a" and "b".
    for (int c = 0; c < m_cols && c < parts.size(); ++c) row.text.push_back(parts[c]);
    if (index == rows && index >= m_fixedRows) {
        // Appended rows wait until the view next looks (showAppended).
        m_rows.push_back(std::move(row));
        return;
    }
    // The model must match the stored count before this insertion is announced.
    showAppended();
    m_model->beginInsertRows({}, index, index);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    m_shownRows = Rows();
    m_model->endInsertRows();
    // A row inserted into the fixed part shifts the others, so the fixed area's colours are
    // cleared again.
    if (index < m_fixedRows) refixed(m_fixedRows, m_fixedCols);
    showSelection();
}

void Grid::RemoveItem(int index) {
    checkRow(index);
    endSource(Rows());
    // The last row of the non-fixed part cannot go (as with the original control).
    if (Rows() - 1 < m_fixedRows + 1 && index >= m_fixedRows)
        throw vb::Error(vb::err::CannotRemoveLastRow, "Die letzte nicht fixierte Zeile kann nicht entfernt werden");
    m_model->beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    m_shownRows = Rows();
    m_model->endRemoveRows();
    // The current cell and the selection corner stay inside the rows that remain.
    m_row = std::min(m_row, Rows() - 1);
    m_rowSel = std::min(m_rowSel, Rows() - 1);
    showSelection();
}

void Grid::Clear() {
    // The source is dropped without reading: its pending rows stay empty. The counts and formats
    // stay too, and only the texts are emptied.
    m_source = nullptr;
    for (RowCells& row : m_rows) row.pending = false;
    showAppended();
    for (RowCells& r : m_rows)
        for (QString& t : r.text) t.clear();
    m_model->changedAll();
}

void Grid::pickCell(int row, int col) {
    showAppended();
    // Fixed cells and cells out of range change nothing.
    if (row < m_fixedRows || col < m_fixedCols || row >= Rows() || col >= m_cols) return;
    switch (m_selectionMode) {
    // Selecting by row spans the chosen row from the first non-fixed column to the last; by
    // column, the chosen column from the first non-fixed row to the last.
    case flexSelectionByRow:
        m_row = m_rowSel = row;
        m_col = m_fixedCols;
        m_colSel = m_cols - 1;
        break;
    case flexSelectionByColumn:
        m_col = m_colSel = col;
        m_row = m_fixedRows;
        m_rowSel = Rows() - 1;
        break;
    default: m_row = m_rowSel = row; m_col = m_colSel = col;
    }
    showSelection();
}

void Grid::clickCell(int row, int col) {
    checkRow(row);
    checkCol(col);
    // After the range check, the cell is picked as a mouse press would pick it, and Click fires
    // even when pickCell ignores a fixed cell.
    pickCell(row, col);
    fire(Click);
}

void Grid::mousePressEvent(QMouseEvent* e) {
    // The view's own press handling is left out; the grid picks the cell itself.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Header cells choose nothing.
    m_pressedOnCell = idx.isValid() && e->button() == Qt::LeftButton && idx.row() >= m_fixedRows &&
                      idx.column() >= m_fixedCols;
    if (m_pressedOnCell) pickCell(idx.row(), idx.column());
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pressedOnCell && e->button() == Qt::LeftButton) {
        m_pressedOnCell = false;
        fire(Click);
    }
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Double clicks on the fixed part or outside any cell fire nothing.
    if (idx.isValid() && e->button() == Qt::LeftButton && idx.row() >= m_fixedRows && idx.column() >= m_fixedCols)
        fire(DblClick);
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Outside any cell the last cell under the pointer is kept.
    if (idx.isValid()) {
        m_mouseRow = idx.row();
        m_mouseCol = idx.column();
    }
}

void Grid::keyPressEvent(QKeyEvent* e) {
    showAppended();
    int r = m_row, c = m_col;
    switch (e->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Home: c = m_fixedCols; break;
    case Qt::Key_End: c = m_cols - 1; break;
    default: QAbstractItemView::keyPressEvent(e); return;
    }
    // Moves stay inside the non-fixed part: with 1 fixed row, Up from row 1 gives 0, which is
    // clamped back to 1.
    pickCell(std::clamp(r, m_fixedRows, Rows() - 1), std::clamp(c, m_fixedCols, m_cols - 1));
    // The new current cell is scrolled into view.
    scrollTo(m_model->index(m_row, m_col));
}

}  // namespace forms
