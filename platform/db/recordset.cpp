/*
 * Reads a table or a Jet SELECT through one SQLite connection and lets a cursor move over its
 * rows, find them and change them. The constructor turns the source into a set of queries. load
 * then reads either every row's values at once (snapshot or read-only source) or only the row ids
 * (keyset). The values of keyset rows are fetched in batches when a row is visited, and dropped
 * again once more than kKeptRows rows were read since. Each row's values sit in one tagged byte
 * buffer (Values). Edit and AddNew fill m_buffer, setFieldValue coerces values into it, and Update
 * and Delete write only while the stored fields' signatures still match what was read; otherwise
 * staleRow raises ChangedByOther or RowDeleted.
 */
#include "platform/db/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/jet_sql.h"
#include "platform/db/text.h"
#include "platform/vb/ascii.h"

namespace db {

namespace detail {
// What a recordset derives from its source: the constructor sets most of these, and load adds the
// fetch statements once the columns, and with them the unshown stored fields, are known.
struct Query {
    std::string sql;
    bool withRowid = false;  // rows carry their row id (also the last sort key)
    bool updatable = false;
    std::string table;                // the one table rows are written to ("" = read only)
    std::string keySql;               // a dynaset's row ids in order
    std::string fetchSql;             // a dynaset's rows by id, kFetch at a time, then the stored fields no column shows
    std::string fetchWalkingSql;      // and kFetchWalking at a time
    std::string rowsSql;              // every row of a dynaset of a whole table, with its id ("" for others)
    std::string orderSql;             // a dynaset of a whole table: which of two rows comes first
    std::string wholeSql;             // and its rows as fetched, in the table's own order
    std::string sortSql;              // and its rows' ids and sort keys, when it sorts by them only
    std::vector<std::string> stored;  // the table's stored columns, signed as a fetch reads them
    SelectParts parts;
};
// readRows binds exactly this many ids to fetchSql (unused parameters as NULL), so the statement
// must be built with the same count, as load does.
constexpr int kFetch = 32;
constexpr int kFetchWalking = 256;  // a cursor walking its rows reads this many at a time
// Both the most entries m_readOrder keeps in readRows and the distance behind a whole-table walk
// at which arrive lets a row's values go.
constexpr size_t kKeptRows = 4096;  // rows whose values a cursor keeps
// A walk that read this many rows one batch after the other reads the rest of a large table in
// one pass in the table's own order: far cheaper than finding each row by its id.
constexpr size_t kWalkBeforeWhole = 4 * kFetchWalking;

// The signature of a stored field, as SQL (see columnSignature in connection.cpp).
std::string signatureOf(const std::string& qualifier, const std::string& column) {
    // Example: qualifier "t" and column c give kColumnSignature + "(t." + quoteName(c) + ")"; with
    // an empty qualifier the column stands bare, as in the UPDATE and DELETE statements, which
    // name a single table.
    return std::string(kColumnSignature) + "(" + (qualifier.empty() ? "" : qualifier + ".") + quoteName(column) + ")";
}
}  // namespace detail

using detail::quoteName;

namespace {

// Tells a table name from a statement after trimming: a text in [brackets] is a name even with
// spaces, otherwise any non-empty text without inner whitespace. So "[order lines]" and "orders"
// are names, "SELECT * FROM orders" is not.
bool looksLikeName(const std::string& s) {
    std::string t = s;
    while (!t.empty() && vb::ascii::isSpace(t.back())) t.pop_back();
    size_t b = 0;
    while (b < t.size() && vb::ascii::isSpace(t[b])) ++b;
    t = t.substr(b);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return true;
    for (char c : t)
        if (vb::ascii::isSpace(c)) return false;
    return !t.empty();
}

// Trims whitespace and removes one enclosing pair of brackets, so " [a b] " becomes "a b";
// brackets inside stay.
std::string stripBrackets(std::string s) {
    while (!s.empty() && vb::ascii::isSpace(s.back())) s.pop_back();
    size_t b = 0;
    while (b < s.size() && vb::ascii::isSpace(s[b])) ++b;
    s = s.substr(b);
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    return s;
}

// Used by coerce for whole-number fields: 2.5 gives 2, 3.5 gives 4, -0.5 gives -0.
double roundHalfEven(double d) {
    const double r = std::nearbyint(d);  // the default rounding mode rounds halves to even
    return r;
}

}  // namespace

namespace {

// What an entry of Recordset::Values holds: a value as SQLite gave it (a number of a column of
// text also as the text SQLite writes for it), or one stored through the recordset.
enum Tag : uint8_t {
    // Raw tags hold what a fetch read (a buffer taken with asRead), which get turns into a Variant
    // through readValue with the column's type each time. The remaining tags hold what assign
    // stored from Variants, and they come back as the Variant type they went in as.
    RawNull,
    RawInteger,
    RawReal,
    RawText,
    RawBlob,
    // The 8-byte number followed by the length-prefixed text SQLite gives for it, for columns
    // whose values readsAsText says are read as text.
    RawIntegerText,
    RawRealText,
    Empty,
    Null,
    Int16,
    Int32,
    Single,
    Double,
    Bool,
    Text,
    Date
};

// Appends v's bytes in host order. Entries follow each other at any offset, so fromBytes reads
// them back with memcpy instead of an aligned load.
template <typename T>
void put(std::string& b, T v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
T fromBytes(const char* b, size_t at) {
    T v;
    std::memcpy(&v, b + at, sizeof v);
    return v;
}
// A text or blob is a uint32 length followed by its bytes, without a terminator. loadText gives a
// view into the buffer, valid only while that Values holds it.
void putText(std::string& b, std::string_view t) {
    put(b, static_cast<uint32_t>(t.size()));
    b.append(t.data(), t.size());
}
std::string_view loadText(const char* b, size_t at) { return std::string_view(b + at + 4, fromBytes<uint32_t>(b, at)); }

// The size of an entry after its tag.
size_t payload(const char* b, size_t at, Tag tag) {
    // Text lengths sit in the 4 bytes right after the tag, and for RawIntegerText/RawRealText
    // after the 8-byte number. Example: RawText "abc" takes 4 + 3 = 7 bytes after its tag.
    // RawNull, Empty and Null take none.
    switch (tag) {
    case RawInteger:
    case RawReal:
    case Double:
    case Date: return 8;
    case Int16: return 2;
    case Int32:
    case Single: return 4;
    case Bool: return 1;
    case RawText:
    case RawBlob:
    case Text: return 4 + fromBytes<uint32_t>(b, at);
    case RawIntegerText:
    case RawRealText: return 8 + 4 + fromBytes<uint32_t>(b, at + 8);
    default: return 0;
    }
}

}  // namespace

// One allocation holds the Header, the tagged entries and then the signatures as int64.
// header().size is the entries' length, which signatures() uses to find where the signatures
// start. asRead tells signaturesOf whether the entries can be signed themselves.
void Recordset::Values::take(const std::string& b, uint32_t count, const std::vector<int64_t>& signatures, bool asRead) {
    const Header h{count, static_cast<uint32_t>(signatures.size()), static_cast<uint32_t>(b.size()), asRead};
    m_data.reset(new char[sizeof h + b.size() + signatures.size() * sizeof(int64_t)]);
    std::memcpy(m_data.get(), &h, sizeof h);
    std::memcpy(m_data.get() + sizeof h, b.data(), b.size());
    if (!signatures.empty())
        std::memcpy(m_data.get() + sizeof h + b.size(), signatures.data(), signatures.size() * sizeof(int64_t));
}

// Walks the entries from the start, so entry i costs i steps on every get and signature. Example:
// Int16, Text "ab", Null puts entry 2 at (1+2) + (1+4+2) = 10.
size_t Recordset::Values::offset(size_t index) const {
    const char* b = bytes();
    size_t at = 0;
    for (size_t i = 0; i < index; ++i) {
        const Tag tag = static_cast<Tag>(b[at++]);
        at += payload(b, at, tag);
    }
    return at;
}

// A row whose id a fetch did not return gets n one-byte Null entries, so get on any column still
// finds an entry.
void Recordset::Values::nulls(size_t n) {
    take(std::string(n, static_cast<char>(Null)), static_cast<uint32_t>(n), {}, false);
}

// Stores the edit buffer as a row's values, each Variant by its own type, together with the stored
// fields' signatures Update got from RETURNING. asRead is false, so signaturesOf returns these
// instead of signing the entries.
void Recordset::Values::assign(const std::vector<vb::Variant>& values, const std::vector<int64_t>& signatures) {
    std::string b;
    using T = vb::Variant::Type;
    for (const vb::Variant& v : values) {
        switch (v.type()) {
        case T::Empty: b += static_cast<char>(Empty); break;
        case T::Null: b += static_cast<char>(Null); break;
        case T::Integer:
            b += static_cast<char>(Int16);
            put(b, v.toInt());
            break;
        case T::Long:
            b += static_cast<char>(Int32);
            put(b, v.toLong());
            break;
        case T::Single:
            b += static_cast<char>(Single);
            put(b, v.toSingle());
            break;
        case T::Double:
            b += static_cast<char>(Double);
            put(b, v.toDouble());
            break;
        case T::Boolean:
            b += static_cast<char>(Bool);
            put(b, static_cast<uint8_t>(v.toBool() ? 1 : 0));
            break;
        case T::String:
            b += static_cast<char>(Text);
            putText(b, *v.stringPtr());
            break;
        case T::Date:
            b += static_cast<char>(Date);
            put(b, v.toDate().serial);
            break;
        }
    }
    take(b, static_cast<uint32_t>(values.size()), signatures, false);
}

// Reads types.size() columns of the current result row, from column first on. The thread-local
// buffer spares a new allocation for each row; take copies the bytes out of it.
void Recordset::Values::read(sqlite3_stmt* s, int first, const std::vector<FieldType>& types) {
    thread_local std::string b;
    b.clear();
    for (size_t c = 0; c < types.size(); ++c) {
        const int col = first + static_cast<int>(c);
        // The storage class first: a conversion to text changes what SQLite reports of the value.
        const int storage = sqlite3_column_type(s, col);
        switch (storage) {
        case SQLITE_NULL: b += static_cast<char>(RawNull); continue;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const bool whole = storage == SQLITE_INTEGER;
            const bool text = detail::readsAsText(storage, types[c]);
            b += static_cast<char>(whole ? (text ? RawIntegerText : RawInteger) : (text ? RawRealText : RawReal));
            if (whole) put(b, static_cast<int64_t>(sqlite3_column_int64(s, col)));
            else put(b, sqlite3_column_double(s, col));
            // A number that is not read as text is complete; a number read as text goes on below
            // to add the text form.
            if (!text) continue;
            break;
        }
        default: b += static_cast<char>(storage == SQLITE_BLOB ? RawBlob : RawText); break;
        }
        // The text pointer is taken before sqlite3_column_bytes, so the length is that of the text
        // as converted. A null pointer, as for a zero-length value, becomes empty text.
        const unsigned char* p = storage == SQLITE_BLOB ? static_cast<const unsigned char*>(sqlite3_column_blob(s, col))
                                                        : sqlite3_column_text(s, col);
        putText(b, std::string_view(p ? reinterpret_cast<const char*>(p) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(s, col))));
    }
    take(b, static_cast<uint32_t>(types.size()), {}, true);
}

// Raw entries are converted on every call, so the column's FieldType decides the Variant; an
// integer passes both as int64 and as double. A tag outside the enum gives Null.
vb::Variant Recordset::Values::get(size_t index, FieldType type) const {
    const char* b = bytes();
    size_t at = offset(index);
    const Tag tag = static_cast<Tag>(b[at++]);
    switch (tag) {
    case RawNull: return detail::readValue(SQLITE_NULL, 0, 0, {}, type);
    case RawInteger:
    case RawIntegerText: {
        const int64_t v = fromBytes<int64_t>(b, at);
        return detail::readValue(SQLITE_INTEGER, v, static_cast<double>(v),
                                 tag == RawIntegerText ? loadText(b, at + 8) : std::string_view(), type);
    }
    case RawReal:
    case RawRealText:
        return detail::readValue(SQLITE_FLOAT, 0, fromBytes<double>(b, at),
                                 tag == RawRealText ? loadText(b, at + 8) : std::string_view(), type);
    case RawText:
    case RawBlob: return detail::readValue(tag == RawBlob ? SQLITE_BLOB : SQLITE_TEXT, 0, 0, loadText(b, at), type);
    case Empty: return vb::Variant();
    case Null: return vb::Variant::null();
    case Int16: return vb::Variant(fromBytes<int16_t>(b, at));
    case Int32: return vb::Variant(fromBytes<int32_t>(b, at));
    case Single: return vb::Variant(fromBytes<float>(b, at));
    case Double: return vb::Variant(fromBytes<double>(b, at));
    case Bool: return vb::Variant(fromBytes<uint8_t>(b, at) != 0);
    case Text: return vb::Variant(std::string(loadText(b, at)));
    case Date: return vb::Variant(vb::Variant::DateValue{fromBytes<double>(b, at)});
    }
    return vb::Variant::null();
}

// Signs an entry as the file stored it. Entries put by assign fall to the default and sign as
// Null, which is why signaturesOf calls this only for buffers that were read.
int64_t Recordset::Values::signature(size_t index) const {
    const char* b = bytes();
    size_t at = offset(index);
    const Tag tag = static_cast<Tag>(b[at++]);
    switch (tag) {
    case RawInteger:
    case RawIntegerText: return detail::valueSignature(SQLITE_INTEGER, fromBytes<int64_t>(b, at), 0, {});
    case RawReal:
    case RawRealText: return detail::valueSignature(SQLITE_FLOAT, 0, fromBytes<double>(b, at), {});
    case RawText: return detail::valueSignature(SQLITE_TEXT, 0, 0, loadText(b, at));
    case RawBlob: return detail::valueSignature(SQLITE_BLOB, 0, 0, loadText(b, at));
    default: return detail::valueSignature(SQLITE_NULL, 0, 0, {});
    }
}

// The signatures take stored after the entries; empty for a cleared Values and for buffers read
// from the file.
std::vector<int64_t> Recordset::Values::signatures() const {
    if (!m_data) return {};
    std::vector<int64_t> out(header().signatures);
    if (!out.empty()) std::memcpy(out.data(), bytes() + header().size, out.size() * sizeof(int64_t));
    return out;
}

Recordset::Recordset(std::shared_ptr<detail::Connection> conn, const std::string& source, RecordsetType type)
    : m_conn(std::move(conn)), m_source(source), m_type(type), m_query(std::make_unique<detail::Query>()) {
    detail::SelectParts parts;
    // A name must be a table or stored query of the connection; such a recordset covers all of its
    // rows with "*".
    if (looksLikeName(source)) {
        const std::string name = stripBrackets(source);
        const detail::TableInfo* t = m_conn->table(name);
        if (!t) raise(vb::err::ObjectNotFound, name);  // a table opened by name: "object not found", as callers test for
        parts.selectList = "*";
        parts.fromPart = "FROM " + quoteName(t->name);
        parts.table = t->name;
        parts.qualifier = quoteName(t->name);
        parts.tableFrom = parts.fromPart;
        parts.wholeTable = true;
    } else {
        // Any other source is a Jet statement; parseSelect sets parts.table only when a single
        // table is read.
        parts = detail::parseSelect(source, m_conn->dottedColumnsOf(source));
    }
    const detail::TableInfo* base = parts.table.empty() ? nullptr : m_conn->table(parts.table);
    // Row ids exist only for a real table, so a stored query is read whole and read-only. A
    // snapshot of a table reads the ids but never writes.
    m_query->withRowid = base && !base->isView;
    m_query->updatable = m_query->withRowid && type != RecordsetType::Snapshot;
    if (m_query->withRowid) m_query->table = base->name;
    m_query->sql = detail::buildSelect(parts, m_query->withRowid);
    // A keyset recordset reads only ids in load and the values on demand; any other reads all
    // values at once.
    m_keyset = m_query->updatable;
    if (m_keyset) {
        m_query->keySql = detail::buildKeySelect(parts);
        // Every stored field is signed, also those the recordset does not show: a Delete takes them all.
        for (const auto& c : base->columns) m_query->stored.push_back(c.name);
        m_query->parts = parts;
        // These serve a recordset over a whole table only: findByRows uses rowsSql,
        // Connection::keyset orderSql and sortSql.
        if (parts.wholeTable) {
            m_query->rowsSql = "SELECT " + parts.qualifier + ".rowid AS " + detail::kRowidColumn + ", " +
                               parts.selectList + " " + parts.tableFrom;
            m_query->orderSql = detail::buildOrderOfTwo(parts);
            m_query->sortSql = detail::buildSortKeySelect(parts);
        }
    }
    // load leaves m_pos at -1; a non-empty result is put on its first row here, which fetches the
    // first batch.
    load();
    if (!m_rows.empty()) {
        m_pos = 0;
        arrive(0);
    }
}

Recordset::~Recordset() = default;

void Recordset::load() {
    detail::Stmt s = m_conn->prepare(m_query->sql);
    // With row ids, buildSelect puts the id first, so the fields start at column 1.
    const int offset = m_query->withRowid ? 1 : 0;
    const int n = sqlite3_column_count(s) - offset;
    const detail::TableInfo* base = m_query->table.empty() ? nullptr : m_conn->table(m_query->table);
    std::vector<Column> columns;
    for (int i = 0; i < n; ++i) {
        Column c;
        const int col = i + offset;
        c.name = sqlite3_column_name(s, col) ? sqlite3_column_name(s, col) : "";
        const char* originTable = sqlite3_column_table_name(s, col);
        const char* origin = sqlite3_column_origin_name(s, col);
        const detail::ColumnInfo* info = nullptr;
        // Only a column read straight from the base table gets its declared type, size, counter
        // flag, default and baseColumn. Computed or joined columns take their type from the
        // declared type and cannot be set, since setFieldValue refuses an empty baseColumn.
        if (base && originTable && origin && detail::sameName(originTable, base->name)) info = base->column(origin);
        if (info) {
            c.type = info->type;
            c.size = info->size;
            c.counter = info->counter;
            c.baseColumn = info->name;
            c.defaultValue = info->defaultValue;
            for (size_t k = 0; k < m_query->stored.size(); ++k)
                if (detail::sameName(m_query->stored[k], info->name)) c.stored = static_cast<int>(k);
        } else {
            const char* decl = sqlite3_column_decltype(s, col);
            c.type = detail::typeFromDecl(decl ? decl : "", c.size);
            c.defaultValue = vb::Variant::null();
        }
        // A Yes/No column without a default starts a new row as False, as coerce never lets a
        // Boolean be Null.
        if (c.type == FieldType::Boolean && c.defaultValue.isNull()) c.defaultValue = vb::Variant(false);
        columns.push_back(std::move(c));
    }
    if (m_keyset) {
        // A row holds the values of the columns, then those of the stored fields no column shows as
        // it is stored, so that each stored field is signed as it was read.
        m_readTypes.clear();
        // Example: stored {id, name, note} with the select list showing name, then id, gives
        // m_storedAt {1, 0, 2}, with note appended as entry 2 and read as Variant.
        for (const auto& c : columns) m_readTypes.push_back(c.type);
        m_storedAt.assign(m_query->stored.size(), 0);
        std::vector<bool> shown(m_query->stored.size(), false);
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].stored >= 0 && !shown[static_cast<size_t>(columns[i].stored)]) {
                shown[static_cast<size_t>(columns[i].stored)] = true;
                m_storedAt[static_cast<size_t>(columns[i].stored)] = i;
            }
        std::string extra;
        for (size_t k = 0; k < m_query->stored.size(); ++k) {
            if (shown[k]) continue;
            extra += (extra.empty() ? "" : ", ") + m_query->parts.qualifier + "." + quoteName(m_query->stored[k]);
            m_storedAt[k] = m_readTypes.size();
            m_readTypes.push_back(FieldType::Variant);
        }
        const detail::SelectParts& parts = m_query->parts;
        m_query->fetchSql = detail::buildRowFetch(parts, detail::kFetch, extra);
        m_query->fetchWalkingSql = detail::buildRowFetch(parts, detail::kFetchWalking, extra);
        // The same columns as a fetch, in rowid order, so readWhole can merge the table's rows
        // with the ids still to come.
        if (parts.wholeTable)
            m_query->wholeSql = "SELECT " + parts.qualifier + ".rowid AS " + detail::kRowidColumn + ", " +
                                parts.selectList + (extra.empty() ? "" : ", " + extra) + " " + parts.tableFrom +
                                " ORDER BY " + parts.qualifier + ".rowid";
    }
    std::vector<Row> rows;
    if (m_keyset) {
        // Only the ids now; values when a row is visited. A sort on a name of the select list
        // needs the whole statement, whose first column is the id as well.
        // A statement SQLite does not take falls back to the whole one; a file held by another
        // program or a disk that fails refuses that one as well, and is said at once.
        auto refused = [](const vb::Error& e) {
            return e.number() == vb::err::RecordLocked || e.number() == vb::err::FileInUse ||
                   e.number() == vb::err::DiskOrNetworkError || e.number() == vb::err::DiskSpaceExhausted;
        };
        // Preparing only tests whether SQLite takes keySql. If not, the whole select gives the ids
        // (its first column is the id), and sortSql is dropped with it.
        try {
            m_conn->prepare(m_query->keySql);
        } catch (const vb::Error& e) {
            if (refused(e)) throw;
            m_query->keySql = m_query->sql;
            m_query->sortSql.clear();
        }
        if (!m_query->sortSql.empty()) {
            try {
                m_conn->prepare(m_query->sortSql);
            } catch (const vb::Error& e) {
                if (refused(e)) throw;
                m_query->sortSql.clear();
            }
        }
        // Connection::keyset returns the ids in the recordset's order. Each row gets a serial,
        // which bookmarks name; load never resets m_nextSerial, so after a Requery no serial names
        // a row of an earlier load.
        const std::vector<int64_t> ids = m_conn->keyset(m_query->keySql, m_query->table, m_query->orderSql,
                                                        m_query->sortSql, m_query->parts.descending);
        rows.resize(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            rows[i].rowid = ids[i];
            rows[i].serial = m_nextSerial++;
        }
    } else {
        // Every row is read now with its values. Its id is 0 when the rows carry no id.
        std::vector<FieldType> types;
        for (const auto& c : columns) types.push_back(c.type);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row r;
            r.rowid = offset ? sqlite3_column_int64(s, 0) : 0;
            r.serial = m_nextSerial++;
            r.fetched = true;
            r.values.read(s, offset, types);
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE) m_conn->fail(rc, m_query->sql);
    }
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    // No row read yet, no walk going on and no whole-table read, since the old row indexes mean
    // nothing for the new rows.
    m_readOrder.clear();
    m_walkedTo = -1;
    m_walkedRows = 0;
    m_wholeFrom = -1;
    // Fields hold only an index, so those handed out before stay valid across a reload with the
    // same column count.
    if (m_fields.size() != m_columns.size()) {
        m_fields.clear();
        for (int i = 0; i < n; ++i) m_fields.push_back(Field(this, i));
    }
    m_pos = -1;
    m_currentDeleted = false;
}

// Also false for a read-only connection. requireUpdatable looks only at the query, so AddNew, Edit
// and Delete test readOnly themselves.
bool Recordset::Updatable() const { return !m_closed && m_query->updatable && !m_conn->readOnly(); }

void Recordset::checkOpen() const {
    if (m_closed) raise(vb::err::ObjectInvalid);
}

void Recordset::requireUpdatable() const {
    checkOpen();
    if (!m_query->updatable) raise(vb::err::ReadOnlyDatabase);
}

bool Recordset::hasCurrent() const { return !m_currentDeleted && m_pos >= 0 && m_pos < static_cast<long>(m_rows.size()); }

// A walking move left the fetch due, and it happens here with recentChangeToken. Rows whose values
// were let go are read again. A gone row is one a fetch no longer found.
const Recordset::Row& Recordset::currentRow() const {
    checkOpen();
    if (m_currentDeleted) raise(vb::err::RowDeleted);
    if (!hasCurrent()) raise(vb::err::NoCurrentRecord);
    if (m_arrivalDue) {
        m_arrivalDue = false;
        arrive(m_pos, m_conn->recentChangeToken());
    }
    if (!m_rows[static_cast<size_t>(m_pos)].fetched) arrive(m_pos);
    const Row& r = m_rows[static_cast<size_t>(m_pos)];
    if (r.gone) raise(vb::err::RowDeleted);
    return r;
}

void Recordset::arrive(long index, Arrival how) const {
    m_arrivalDue = false;
    // Snapshot rows already hold their values, and BOF or EOF positions have no row to read.
    if (!m_keyset || index < 0 || index >= static_cast<long>(m_rows.size())) return;
    // A walk reads a row when something of it is read: stepping over rows costs nothing.
    if (how == Arrival::Walking) {
        m_arrivalDue = true;
        return;
    }
    arrive(index, m_conn->changeToken());
}

// A row is fresh only when fetched under the same change token; any other token reads it again
// together with the stale rows after it.
void Recordset::arrive(long index, uint64_t token) const {
    const Row& at = m_rows[static_cast<size_t>(index)];
    if (at.fetched && at.token == token) {
        // A walk through rows read whole lets go of those it left far behind.
        if (index == m_walkedTo) {
            m_walkedTo = index + 1;
            // Example: with the whole read starting at 5000, arriving at 10000 lets row 5904 go if
            // that read filled it and it is not the current row.
            if (m_wholeFrom >= 0 && index - static_cast<long>(detail::kKeptRows) >= m_wholeFrom) {
                Row& behind = m_rows[static_cast<size_t>(index) - detail::kKeptRows];
                if (behind.fetched && behind.read == m_wholeRead &&
                    index - static_cast<long>(detail::kKeptRows) != m_pos) {
                    behind.values.clear();
                    behind.fetched = false;
                }
            }
        }
        return;
    }
    // This row and the stale ones after it, in one read; a cursor that walks on from the last read
    // takes many rows at once.
    const bool walking = index == m_walkedTo;
    // Example: after 4 walking batches of 256 (kWalkBeforeWhole rows) and with over 4096 rows
    // still ahead, a whole-table recordset switches to one readWhole. m_wholeFrom then stays set
    // until load, so this happens once.
    if (walking && m_walkedRows >= detail::kWalkBeforeWhole && m_wholeFrom < 0 && !m_query->wholeSql.empty() &&
        m_rows.size() - static_cast<size_t>(index) > detail::kKeptRows) {
        readWhole(index, token);
        return;
    }
    // Up to most stale rows from index on, skipping fresh ones. m_walkedTo becomes the row after
    // the last one read, and m_walkedRows counts rows of consecutive walking batches, restarting
    // on a jump.
    const size_t most = static_cast<size_t>(walking ? detail::kFetchWalking : detail::kFetch);
    std::vector<size_t> batch;
    for (size_t i = static_cast<size_t>(index); i < m_rows.size() && batch.size() < most; ++i)
        if (!m_rows[i].fetched || m_rows[i].token != token) batch.push_back(i);
    readRows(batch, token);
    m_walkedTo = batch.empty() ? -1 : static_cast<long>(batch.back()) + 1;
    m_walkedRows = walking ? m_walkedRows + batch.size() : batch.size();
}

// Batches over kFetch use the larger statement. Parameters past the batch are bound NULL, so they
// match no id. Each row first counts as gone and is taken back only when the fetch returns its id
// in column 0, so a row deleted elsewhere stays gone with Null values.
void Recordset::readRows(const std::vector<size_t>& batch, uint64_t token) const {
    const bool many = batch.size() > static_cast<size_t>(detail::kFetch);
    const size_t most = static_cast<size_t>(many ? detail::kFetchWalking : detail::kFetch);
    const std::string& sql = many ? m_query->fetchWalkingSql : m_query->fetchSql;
    detail::Stmt s = m_conn->prepare(sql);
    std::unordered_map<int64_t, size_t> place;
    for (size_t b = 0; b < most; ++b) {
        if (b < batch.size()) {
            sqlite3_bind_int64(s, static_cast<int>(b + 1), m_rows[batch[b]].rowid);
            place[m_rows[batch[b]].rowid] = batch[b];
        } else {
            sqlite3_bind_null(s, static_cast<int>(b + 1));
        }
    }
    for (size_t i : batch) m_rows[i].gone = true;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto found = place.find(sqlite3_column_int64(s, 0));
        if (found == place.end()) continue;
        Row& r = m_rows[found->second];
        r.values.read(s, 1, m_readTypes);
        r.gone = false;
    }
    if (rc != SQLITE_DONE) m_conn->fail(rc, sql);
    for (size_t i : batch) {
        Row& r = m_rows[i];
        r.fetched = true;
        r.token = token;
        // Every fetched row gets a new read number. m_readOrder keeps (row, read) so the trim
        // below drops only rows that were not read again since.
        r.read = ++m_reads;
        if (r.gone) r.values.nulls(m_columns.size());
        m_readOrder.push_back({i, r.read});
    }
    // The values of rows read long ago go again (they are read anew when visited), so that a walk
    // through a large table keeps only the rows around it. A row read again since keeps them.
    while (m_readOrder.size() > detail::kKeptRows) {
        const auto [i, read] = m_readOrder.front();
        m_readOrder.pop_front();
        if (i >= m_rows.size() || static_cast<long>(i) == m_pos) continue;
        Row& r = m_rows[i];
        // A row read again has a newer number, so this older entry is skipped, as is a row already
        // let go.
        if (!r.fetched || r.read != read) continue;
        r.values.clear();
        r.fetched = false;
    }
}

// Sorts the stale rows from index on by id and merges them with wholeSql's rowid-ordered rows.
// Example: pending 3, 5, 9 and table ids 2, 3, 7, 9: 2 is skipped, 3 read, 5 marked gone when 7
// comes, 7 skipped, 9 read.
void Recordset::readWhole(long index, uint64_t token) const {
    // The rows still to come, by their ids; the table read once in the order of its ids.
    std::vector<std::pair<int64_t, size_t>> byId;
    byId.reserve(m_rows.size() - static_cast<size_t>(index));
    for (size_t i = static_cast<size_t>(index); i < m_rows.size(); ++i)
        if (!m_rows[i].fetched || m_rows[i].token != token) byId.push_back({m_rows[i].rowid, i});
    std::sort(byId.begin(), byId.end());
    // All rows of this pass share one read number, m_wholeRead, by which arrive lets them go
    // behind the walk. They do not enter m_readOrder.
    const uint64_t read = ++m_reads;
    auto done = [&](size_t i, bool there) {
        Row& r = m_rows[i];
        if (!there) r.values.nulls(m_columns.size());
        r.gone = !there;
        r.fetched = true;
        r.token = token;
        r.read = read;
    };
    size_t next = 0;
    detail::Stmt s = m_conn->prepare(m_query->wholeSql);
    // rc starts as DONE, so a loop that ends because every row was matched fails on nothing; only
    // a step error with rows still pending raises.
    int rc = SQLITE_DONE;
    while (next < byId.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int64_t rowid = sqlite3_column_int64(s, 0);
        for (; next < byId.size() && byId[next].first < rowid; ++next) done(byId[next].second, false);
        if (next == byId.size() || byId[next].first != rowid) continue;  // not among the rows still to come
        m_rows[byId[next].second].values.read(s, 1, m_readTypes);
        done(byId[next++].second, true);
    }
    if (next < byId.size() && rc != SQLITE_DONE) m_conn->fail(rc, m_query->wholeSql);
    for (; next < byId.size(); ++next) done(byId[next].second, false);
    // The walk goes on after index, with its batch count restarted.
    m_wholeFrom = index;
    m_wholeRead = read;
    m_walkedTo = index + 1;
    m_walkedRows = 0;
}

// Every move, find and Requery drops an unfinished AddNew or Edit without writing it.
void Recordset::dropPending() {
    m_mode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::notify() {
    if (m_listener) m_listener();
}

void Recordset::moveToEnd(bool last) {
    checkOpen();
    dropPending();
    // An empty recordset has no first or last row to move to.
    if (m_rows.empty()) raise(vb::err::NoCurrentRecord);
    m_pos = last ? static_cast<long>(m_rows.size()) - 1 : 0;
    m_currentDeleted = false;
    arrive(m_pos);
    notify();
}

void Recordset::MoveFirst() { moveToEnd(false); }
void Recordset::MoveLast() { moveToEnd(true); }

void Recordset::MoveNext() {
    checkOpen();
    dropPending();
    if (m_currentDeleted) {
        m_currentDeleted = false;  // the rows after the deleted one moved up by one
    } else {
        // Past EOF is refused; from the last row the position becomes EOF (m_pos == size), where
        // arrive reads nothing.
        if (m_rows.empty() || m_pos >= static_cast<long>(m_rows.size())) raise(vb::err::NoCurrentRecord);
        ++m_pos;
    }
    arrive(m_pos, Arrival::Walking);
    notify();
}

void Recordset::MovePrevious() {
    checkOpen();
    dropPending();
    // From the first row the position becomes BOF (-1); from BOF it is refused.
    if (m_rows.empty() || m_pos < 0) raise(vb::err::NoCurrentRecord);
    m_currentDeleted = false;
    --m_pos;
    arrive(m_pos, Arrival::Walking);
    notify();
}

bool Recordset::Eof() const { return m_rows.empty() || m_pos >= static_cast<long>(m_rows.size()); }
bool Recordset::Bof() const { return m_rows.empty() || m_pos < 0; }
long Recordset::RecordCount() const { return static_cast<long>(m_rows.size()); }
// -1 at BOF, at EOF and right after a Delete.
long Recordset::AbsolutePosition() const { return hasCurrent() ? m_pos : -1; }

void Recordset::setAbsolutePosition(long position) {
    checkOpen();
    if (position < 0 || position >= static_cast<long>(m_rows.size())) raise(vb::err::NoCurrentRecord);
    dropPending();
    m_pos = position;
    m_currentDeleted = false;
    arrive(m_pos);
    notify();
}

std::vector<std::vector<vb::Variant>> Recordset::RowValues(long first, long count,
                                                           const std::vector<std::string>& names) {
    // Reads the named fields of rows [first, first+count) without moving the cursor. Example:
    // first -5 and count 10 over 3 rows gives rows 0 to 2.
    checkOpen();
    std::vector<int> fields;
    for (const std::string& name : names) fields.push_back(Fields(name).m_index);
    first = std::max(0L, first);
    const long end = std::min(static_cast<long>(m_rows.size()), first + std::max(0L, count));
    // Not a walk: the rows are read in batches of their own, and a cursor walking meanwhile goes on
    // as it was. Each batch's values are taken before the next is read.
    const uint64_t token = m_keyset && first < end ? m_conn->changeToken() : 0;
    std::vector<std::vector<vb::Variant>> out;
    for (long from = first; from < end; from += detail::kFetchWalking) {
        const long to = std::min(end, from + detail::kFetchWalking);
        if (m_keyset) {
            std::vector<size_t> batch;
            for (long i = from; i < to; ++i)
                if (!m_rows[static_cast<size_t>(i)].fetched || m_rows[static_cast<size_t>(i)].token != token)
                    batch.push_back(static_cast<size_t>(i));
            if (!batch.empty()) readRows(batch, token);
        }
        for (long i = from; i < to; ++i) {
            const Row& r = m_rows[static_cast<size_t>(i)];
            std::vector<vb::Variant> values;
            // A row the file no longer holds gives Null in every field.
            for (int f : fields)
                values.push_back(r.gone ? vb::Variant::null()
                                        : r.values.get(static_cast<size_t>(f), m_columns[static_cast<size_t>(f)].type));
            out.push_back(std::move(values));
        }
    }
    return out;
}

std::string Recordset::Bookmark() const {
    // A bookmark is the row's serial as decimal text; a row being added has none yet.
    if (m_mode == EditMode::Add) raise(vb::err::NoCurrentRecord);
    return std::to_string(currentRow().serial);
}

// The whole text must be a number. Serials of rows deleted or lost to a Requery match no row and
// are refused.
void Recordset::setBookmark(const std::string& bookmark) {
    checkOpen();
    char* end = nullptr;
    const long long serial = std::strtoll(bookmark.c_str(), &end, 10);
    if (bookmark.empty() || *end) raise(vb::err::InvalidBookmark);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].serial == serial) {
            dropPending();
            m_pos = static_cast<long>(i);
            m_currentDeleted = false;
            arrive(m_pos);
            notify();
            return;
        }
    }
    raise(vb::err::InvalidBookmark);
}

// Names are compared with sameName; with two columns of one name the first wins.
Field& Recordset::Fields(std::string_view name) {
    checkOpen();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (detail::sameName(m_columns[i].name, name)) return m_fields[i];
    raise(vb::err::ItemNotFound, std::string(name));
}

Field& Recordset::Fields(int index) {
    checkOpen();
    if (index < 0 || index >= FieldCount()) raise(vb::err::ItemNotFound, std::to_string(index));
    return m_fields[static_cast<size_t>(index)];
}

// criteriaQuery makes the criterion a query over ?1…?n, one per column in order. Each candidate
// row's values are bound and the statement stepped; a returned row is a match. Without a match
// m_noMatch stays set and m_pos stays as it was.
void Recordset::find(const std::string& criteria, bool forward, long start) {
    checkOpen();
    dropPending();
    m_arrivalDue = false;
    std::vector<std::string> names;
    for (const auto& c : m_columns) names.push_back(c.name);
    detail::Stmt s = m_conn->prepare(detail::criteriaQuery(criteria, names), vb::err::CriteriaSyntaxError);
    const long n = static_cast<long>(m_rows.size());
    const long step = forward ? 1 : -1;
    m_noMatch = true;
    const uint64_t token = m_keyset ? m_conn->changeToken() : 0;
    long k = start;
    for (long looked = 0; k >= 0 && k < n; k += step, ++looked) {
        // Past the first rows of a whole table the file's indexes find the row instead.
        if (looked == detail::kFetch && !m_query->rowsSql.empty()) {
            if (findByRows(criteria, names, forward, k)) return;
        }
        if (m_keyset) arrive(k, token);
        const Row& r = m_rows[static_cast<size_t>(k)];
        if (r.gone) continue;
        for (size_t i = 0; i < m_columns.size(); ++i)
            detail::bindVariant(s, static_cast<int>(i + 1), r.values.get(i, m_columns[i].type));
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_ROW) {
            m_noMatch = false;
            m_pos = k;
            m_currentDeleted = false;
            notify();
            return;
        }
        if (rc != SQLITE_DONE) m_conn->fail(rc, criteria);
    }
}

bool Recordset::findByRows(const std::string& criteria, const std::vector<std::string>& names, bool forward, long start) {
    // Whole numbers are only fields read straight from the table with a type of whole numbers.
    const std::string sql = detail::criteriaRowsQuery(criteria, names, m_query->rowsSql, [this](const std::string& f) {
        for (const auto& c : m_columns)
            if (detail::sameName(c.name, f))
                return !c.baseColumn.empty() && (c.type == FieldType::Integer || c.type == FieldType::Byte ||
                                                 c.type == FieldType::Long || c.type == FieldType::Counter);
        return false;
    });
    if (sql.empty()) return false;
    // All matching ids are gathered first; the recordset's own order is then walked from start, so
    // the match found is the first in that order, not the first in the file.
    std::unordered_set<int64_t> matching;
    {
        detail::Stmt q = m_conn->prepare(sql, vb::err::CriteriaSyntaxError);
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) matching.insert(sqlite3_column_int64(q, 0));
        if (rc != SQLITE_DONE) m_conn->fail(rc, criteria);
    }
    const long n = static_cast<long>(m_rows.size());
    for (long k = start; k >= 0 && k < n && !matching.empty(); k += forward ? 1 : -1) {
        if (!matching.count(m_rows[static_cast<size_t>(k)].rowid)) continue;
        m_noMatch = false;
        m_pos = k;
        m_currentDeleted = false;
        arrive(k);
        notify();
        return true;
    }
    return true;  // the rest of the rows holds no match
}

// FindFirst searches from row 0, FindLast from the last row backwards.
void Recordset::FindFirst(const std::string& criteria) { find(criteria, true, 0); }
void Recordset::FindLast(const std::string& criteria) { find(criteria, false, static_cast<long>(m_rows.size()) - 1); }
void Recordset::FindNext(const std::string& criteria) {
    // After a deleted row the next row already sits at its place.
    find(criteria, true, m_currentDeleted ? m_pos : std::max(m_pos + 1, 0L));
}
// From EOF this starts at the last row; from the first row or BOF no row is searched.
void Recordset::FindPrevious(const std::string& criteria) {
    find(criteria, false, std::min(m_pos - 1, static_cast<long>(m_rows.size()) - 1));
}

// The counter is reserved now, so the new row shows its counter value before Update, which then
// writes that same value.
void Recordset::AddNew() {
    requireUpdatable();
    if (m_conn->readOnly()) raise(vb::err::ReadOnlyDatabase, m_conn->path());
    dropPending();
    m_buffer.clear();
    for (const auto& c : m_columns) m_buffer.push_back(c.defaultValue);
    m_dirty.assign(m_columns.size(), false);
    m_addCounter = 0;
    const detail::TableInfo* t = m_conn->table(m_query->table);
    if (!t) raise(vb::err::TableNotFound, m_query->table);
    if (t->counterIndex >= 0) {
        m_addCounter = m_conn->reserveCounter(*t);
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].counter) m_buffer[i] = vb::Variant(static_cast<int32_t>(m_addCounter));
    }
    m_mode = EditMode::Add;
    notify();
}

void Recordset::Edit() {
    requireUpdatable();
    if (m_conn->readOnly()) raise(vb::err::ReadOnlyDatabase, m_conn->path());
    // The signatures taken here are what Update tests the file's row against.
    if (hasCurrent()) arrive(m_pos);  // edit what the file holds now
    const Row& r = currentRow();
    m_buffer.clear();
    for (size_t i = 0; i < m_columns.size(); ++i) m_buffer.push_back(r.values.get(i, m_columns[i].type));
    m_dirty.assign(m_columns.size(), false);
    m_editSignatures = signaturesOf(r);
    m_mode = EditMode::InProgress;
}

void Recordset::CancelUpdate() {
    checkOpen();
    if (m_mode == EditMode::None) raise(vb::err::UpdateWithoutEdit);
    dropPending();
    notify();
}

void Recordset::Update() {
    checkOpen();
    if (m_mode == EditMode::None) raise(vb::err::UpdateWithoutEdit);
    const std::string table = quoteName(m_query->table);
    if (m_mode == EditMode::Add) {
        const detail::TableInfo* t = m_conn->table(m_query->table);
        if (!t) raise(vb::err::TableNotFound, m_query->table);
        std::string cols, params;
        std::vector<const vb::Variant*> values;
        vb::Variant counterValue;
        // The counter column is always ?1, shown or not. Example: a counter with name and city set
        // gives columns (counter, name, city) and VALUES (?1, ?2, ?3).
        if (t->counterIndex >= 0) {
            counterValue = vb::Variant(static_cast<int32_t>(m_addCounter));
            cols = quoteName(t->columns[static_cast<size_t>(t->counterIndex)].name);
            params = "?1";
            values.push_back(&counterValue);
        }
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!m_dirty[i] || m_columns[i].counter) continue;
            cols += (cols.empty() ? "" : ", ") + quoteName(m_columns[i].baseColumn);
            values.push_back(&m_buffer[i]);
            params += (params.empty() ? "?" : ", ?") + std::to_string(values.size());
        }
        const std::string sql = cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                             : "INSERT INTO " + table + " (" + cols + ") VALUES (" + params + ")";
        detail::Stmt s = m_conn->prepare(sql);
        for (size_t i = 0; i < values.size(); ++i) detail::bindVariant(s, static_cast<int>(i + 1), *values[i]);
        m_conn->run(s);
        // The new row goes to the end of m_rows, not to its place in the order, and the recordset
        // keeps its position.
        m_conn->wrote();
        Row r;
        r.rowid = sqlite3_last_insert_rowid(m_conn->handle());
        r.serial = m_nextSerial++;
        r.values.assign(m_buffer);
        r.fetched = false;  // read again when visited: the file fills in its defaults
        m_rows.push_back(std::move(r));
    } else {
        Row& r = m_rows.at(static_cast<size_t>(m_pos));
        bool othersChanged = false;
        std::string sets;
        std::vector<size_t> changed;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!m_dirty[i]) continue;
            changed.push_back(i);
            sets += (sets.empty() ? "" : ", ") + quoteName(m_columns[i].baseColumn) + " = ?" +
                    std::to_string(changed.size());
        }
        if (!changed.empty()) {
            // Only while each field it writes still holds what Edit read: the test and the write are
            // one statement, so no other program comes between them. A field another cursor or
            // program changed meanwhile is never overwritten from the stale copy; the others'
            // changes of fields not written here stay. A refused Update stays pending as it was, and
            // every further Update of it is refused the same way.
            std::vector<int> tested;
            // Example: two changed stored fields give SET … ?1, ?2, WHERE rowid = ?3, and
            // signature tests ?4 and ?5.
            for (size_t i : changed) {
                const int k = m_columns[i].stored;
                if (k >= 0 && std::find(tested.begin(), tested.end(), k) == tested.end()) tested.push_back(k);
            }
            std::string sql = "UPDATE " + table + " SET " + sets + " WHERE rowid = ?" +
                              std::to_string(changed.size() + 1);
            for (size_t t = 0; t < tested.size(); ++t)
                sql += " AND " + detail::signatureOf("", m_query->stored[static_cast<size_t>(tested[t])]) + " = ?" +
                       std::to_string(changed.size() + 2 + t);
            sql += " RETURNING ";
            for (size_t k = 0; k < m_query->stored.size(); ++k)
                sql += (k ? ", " : "") + detail::signatureOf("", m_query->stored[k]);
            detail::Stmt s = m_conn->prepare(sql);
            for (size_t k = 0; k < changed.size(); ++k)
                detail::bindVariant(s, static_cast<int>(k + 1), m_buffer[changed[k]]);
            sqlite3_bind_int64(s, static_cast<int>(changed.size() + 1), r.rowid);
            for (size_t t = 0; t < tested.size(); ++t)
                sqlite3_bind_int64(s, static_cast<int>(changed.size() + 2 + t),
                                   m_editSignatures.at(static_cast<size_t>(tested[t])));
            std::vector<int64_t> now;
            // No row changed means the row is gone or a written field changed elsewhere. staleRow
            // raises, so dropPending below is not reached.
            if (m_conn->run(s, &now) == 0) staleRow(r);
            m_conn->wrote();
            // Fields changed elsewhere since Edit are in the row now: it is read again when next
            // looked at, instead of showing what Edit read.
            for (size_t k = 0; k < now.size(); ++k)
                if (k >= m_editSignatures.size() || now[k] != m_editSignatures[k])
                    if (std::find(tested.begin(), tested.end(), static_cast<int>(k)) == tested.end())
                        othersChanged = true;
            // The row keeps the new signatures, so a following Edit or Delete tests against what
            // the file holds now.
            r.values.assign(m_buffer, now);
        }
        r.fetched = !othersChanged;
        r.token = 0;  // read again at the next visit
    }
    dropPending();
    notify();
}

// Every stored field must still match its signature as read, and a field without a signature is
// bound as 0. A stale Delete raises before the erase, so the row stays.
void Recordset::Delete() {
    requireUpdatable();
    if (m_conn->readOnly()) raise(vb::err::ReadOnlyDatabase, m_conn->path());
    dropPending();
    (void)currentRow();
    Row& r = m_rows[static_cast<size_t>(m_pos)];
    // Only the row as it was read, every field: a row changed since is not deleted unseen.
    std::string sql = "DELETE FROM " + quoteName(m_query->table) + " WHERE rowid = ?1";
    for (size_t k = 0; k < m_query->stored.size(); ++k)
        sql += " AND " + detail::signatureOf("", m_query->stored[k]) + " = ?" + std::to_string(k + 2);
    detail::Stmt s = m_conn->prepare(sql);
    sqlite3_bind_int64(s, 1, r.rowid);
    const std::vector<int64_t> signatures = signaturesOf(r);
    for (size_t k = 0; k < m_query->stored.size(); ++k)
        sqlite3_bind_int64(s, static_cast<int>(k + 2), k < signatures.size() ? signatures[k] : 0);
    if (m_conn->run(s) == 0) staleRow(r);
    m_conn->wrote();
    m_rows.erase(m_rows.begin() + m_pos);
    // m_pos now names the row after the deleted one; this flag makes MoveNext and FindNext start
    // there.
    m_currentDeleted = true;
    notify();
}

// Reloads and goes to the first row, so the position before is lost.
void Recordset::Requery() {
    checkOpen();
    dropPending();
    load();
    if (!m_rows.empty()) {
        m_pos = 0;
        arrive(0);
    }
    notify();
}

// After this checkOpen raises ObjectInvalid, and the rows are let go.
void Recordset::Close() {
    dropPending();
    m_closed = true;
    m_rows.clear();
}

// Always raises: ChangedByOther when the row still exists, RowDeleted when it does not.
void Recordset::staleRow(Row& r) {
    // Read again when next looked at; what the file holds now tells a deleted row from a changed one.
    r.fetched = false;
    detail::Stmt s = m_conn->prepare("SELECT 1 FROM " + quoteName(m_query->table) + " WHERE rowid = ?1");
    sqlite3_bind_int64(s, 1, r.rowid);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) m_conn->fail(rc, m_query->table);
    raise(rc == SQLITE_ROW ? vb::err::ChangedByOther : vb::err::RowDeleted);
}

vb::Variant Recordset::fieldValue(int index) const {
    checkOpen();
    // During AddNew or Edit the buffer is read, so a value set shows before Update.
    if (m_mode != EditMode::None) return m_buffer[static_cast<size_t>(index)];
    return currentRow().values.get(static_cast<size_t>(index), m_columns[static_cast<size_t>(index)].type);
}

// A row read from the file is signed from its entries at m_storedAt; a row written by Update gives
// the signatures RETURNING gave.
std::vector<int64_t> Recordset::signaturesOf(const Row& r) const {
    if (!r.values.asRead()) return r.values.signatures();
    std::vector<int64_t> out;
    out.reserve(m_storedAt.size());
    for (size_t at : m_storedAt) out.push_back(r.values.signature(at));
    return out;
}

void Recordset::setFieldValue(int index, const vb::Variant& v) {
    checkOpen();
    if (m_mode == EditMode::None) raise(vb::err::UpdateWithoutEdit);
    const Column& c = m_columns[static_cast<size_t>(index)];
    // Counter and computed columns are refused. Values are coerced here, so a bad value raises at
    // the assignment, not at Update.
    if (c.counter || c.baseColumn.empty()) raise(vb::err::FieldNotUpdatable, c.name);
    m_buffer[static_cast<size_t>(index)] = coerce(c, v);
    m_dirty[static_cast<size_t>(index)] = true;
}

vb::Variant Recordset::coerce(const Column& c, const vb::Variant& v) const {
    if (v.isNull() || v.isEmpty()) {
        if (c.type == FieldType::Boolean) return vb::Variant(false);  // Yes/No is never empty
        return vb::Variant::null();
    }
    auto number = [&]() -> double {
        try {
            return v.toDouble();
        } catch (const vb::Error& e) {
            raise(vb::err::TypeMismatch, c.name);
        }
    };
    auto whole = [&](double lo, double hi) -> double {
        const double r = roundHalfEven(number());
        if (r < lo || r > hi) raise(vb::err::NumericOverflow, c.name);
        return r;
    };
    switch (c.type) {
    case FieldType::Integer: return vb::Variant(static_cast<int16_t>(whole(-32768, 32767)));
    case FieldType::Byte: return vb::Variant(static_cast<int16_t>(whole(0, 255)));
    case FieldType::Long:
    case FieldType::Counter: return vb::Variant(static_cast<int32_t>(whole(-2147483648.0, 2147483647.0)));
    case FieldType::Boolean: return vb::Variant(number() != 0);
    case FieldType::Single: {
        const double d = number();
        if (std::fabs(d) > std::numeric_limits<float>::max()) raise(vb::err::NumericOverflow, c.name);
        return vb::Variant(static_cast<float>(d));
    }
    case FieldType::Double:
    case FieldType::Currency: return vb::Variant(number());
    case FieldType::Date: {
        if (v.type() == vb::Variant::Type::Date) return v;
        return vb::Variant(vb::Variant::DateValue{number()});
    }
    case FieldType::Text: {
        std::string s = v.type() == vb::Variant::Type::Boolean ? (v.toBool() ? "-1" : "0") : v.toString();
        if (detail::charCount(s) > static_cast<size_t>(c.size)) raise(vb::err::FieldTooSmall, c.name);
        return vb::Variant(std::move(s));
    }
    case FieldType::Memo:
        return vb::Variant(v.type() == vb::Variant::Type::Boolean ? std::string(v.toBool() ? "-1" : "0") : v.toString());
    case FieldType::Variant: return v;
    }
    return v;
}

// A Field holds only its recordset and index; each read goes to the recordset's column at that
// index.
std::string Field::Name() const { return m_rs->m_columns[static_cast<size_t>(m_index)].name; }
FieldType Field::Type() const { return m_rs->m_columns[static_cast<size_t>(m_index)].type; }
// Bytes for the fixed-size types, the declared length for Text, and 0 for Memo and Variant.
int Field::Size() const {
    const auto& c = m_rs->m_columns[static_cast<size_t>(m_index)];
    switch (c.type) {
    case FieldType::Text: return c.size;
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Counter:
    case FieldType::Single: return 4;
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Date: return 8;
    default: return 0;
    }
}
vb::Variant Field::Value() const { return m_rs->fieldValue(m_index); }
void Field::setValue(const vb::Variant& value) { m_rs->setFieldValue(m_index, value); }

}  // namespace db
