/*
 * Implements a dataset over a Firebird statement. open prepares the select, fetches rows in
 * batches into packed StoredRow storage, and the navigation methods pull in more rows on demand
 * through ensureRow. Reads go through activeRow, which picks one of three rows: the row being
 * calculated during onCalcFields, the edit buffer while editing, or else an unpacked cache of the
 * current row. Blob columns hold a BlobRef until a cell is first read. edit and insert fill
 * m_buffer and m_original. post then writes an INSERT or a guarded field-by-field UPDATE, reloads
 * the row and returns to Browse, with the Handler callbacks and signals raised at fixed points
 * along the way.
 */
#include "data/Dataset.h"
#include "fb/Win1254.h"

#include <QDate>
#include <QDateTime>

namespace {
// Rows fetched by open, and the least that one ensureRow round asks for: ensureRow(100) with 10
// rows held asks for max(64, 91) = 91.
constexpr int kFirstBatch = 64;

// Decides whether two cell values are the same, for change and conflict checks. Invalid and null
// count alike and match only each other. If either side is numeric, both are compared as doubles.
// Otherwise a string on either side compares as text, and anything else uses QVariant equality.
bool sameValue(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return (!a.isValid() || a.isNull()) && (!b.isValid() || b.isNull());
    const bool aNum =
        a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int;
    const bool bNum =
        b.typeId() == QMetaType::Double || b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Int;
    // A LongLong 7 read back from the server matches a Double 7.0 in the buffer, and the string
    // "7" matches too. A side that does not convert to a number makes the pair differ.
    if (aNum || bNum) {
        bool ok1 = false, ok2 = false;
        const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
        return ok1 && ok2 && x == y;
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return a == b;
}
} // namespace

// The message lists the conflicting fields' labels, joined with ", ".
ConcurrentChange::ConcurrentChange(const QStringList& fields)
    : Refusal(QStringLiteral("Bu kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi: %1.\r\n"
                             "Kaydınız yapılmadı; değişikliklerinizi kontrol edip yeniden kaydedin.")
                  .arg(fields.join(QStringLiteral(", ")))),
      m_fields(fields)
{}

// Registers with the database so it can reach this dataset through databaseClosing; the destructor
// unregisters.
Dataset::Dataset(fb::Database& db, fb::Transaction& tr, QObject* parent) : QObject(parent), m_db(db), m_tr(tr)
{
    m_db.addClient(this);
}

Dataset::~Dataset()
{
    // The cursor statement is released while the database is still registered with.
    m_cursor.reset();
    m_db.removeClient(this);
}

void Dataset::setEditable(const QString& table, const QString& keyField)
{
    m_table = table;
    m_keyField = keyField;
}

// Calculated fields are appended after the query's columns by loadFields, which runs only in open.
// A field added while the dataset is open appears only after the next open.
void Dataset::addCalcField(const QString& name, fb::SqlType type, int size)
{
    DatasetField f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.calculated = true;
    f.readOnly = true;
    m_calcDefs.push_back(f);
}

void Dataset::checkActive() const
{
    if (m_state == State::Inactive)
        throw fb::Error(QStringLiteral("Veri kümesi kapalı."));
}

void Dataset::setState(State s)
{
    // Listeners hear only real state changes.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // If prepare or execute throws, the cursor is dropped and the state stays Inactive, so a later
    // open starts over.
    m_cursor = std::make_unique<fb::Statement>(m_db, m_tr);
    try {
        m_cursor->prepare(m_selectSql);
        m_cursor->execute();
    } catch (...) {
        m_cursor.reset();
        throw;
    }
    loadFields();
    m_rows.clear();
    dropCache();
    m_allFetched = false;
    m_cur = -1;
    // Browse is set before the first fetch, so listeners to rowsAppended already see an active
    // dataset.
    setState(State::Browse);
    fetchMore(kFirstBatch);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit opened();
    if (afterOpen)
        afterOpen(*this);
    // afterScroll and currentChanged fire once for the landing row, even when it is -1 on an empty
    // result.
    scrolled();
}

void Dataset::loadFields()
{
    // The previous fields are kept only to carry labels and visibility over by name. A column that
    // no longer exists drops its settings.
    std::vector<DatasetField> old = std::move(m_fields);
    m_fields.clear();
    for (const fb::Column& c : m_cursor->columns()) {
        DatasetField f;
        f.name = c.name;
        f.type = c.type;
        // Only text columns get a size; the rest keep 0.
        f.size = c.type == fb::SqlType::Text ? c.length : 0;
        f.relation = c.relation;
        f.origin = c.field;
        // Keep labels and visibility a screen set before a reopen.
        for (const DatasetField& o : old)
            if (o.name == f.name) {
                f.displayLabel = o.displayLabel;
                f.visible = o.visible;
            }
        m_fields.push_back(f);
    }
    // Indices below m_dataFieldCount are server columns and those from it on are calculated.
    // readCurrent, writableFields, changedFields and pendingEdit stop at this count.
    m_dataFieldCount = int(m_fields.size());
    for (const DatasetField& c : m_calcDefs)
        m_fields.push_back(c);
}

void Dataset::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_cursor.reset();
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<StoredRow>().swap(m_rows); // a long list's memory goes with it
    dropCache();
    m_buffer.clear();
    m_original.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_allFetched = true;
    setState(State::Inactive);
    emit closed();
    if (afterClose)
        afterClose(*this);
}

// No before or after handlers run here, and closed is emitted only if the dataset was open. The
// cursor is dropped either way.
void Dataset::databaseClosing()
{
    // The connection goes: drop the rows without talking to the server.
    m_cursor.reset();
    if (active()) {
        m_rows.clear();
        dropCache();
        m_buffer.clear();
        m_original.clear();
        m_cur = -1;
        m_bof = m_eof = true;
        m_allFetched = true;
        setState(State::Inactive);
        emit closed();
    }
}

// Builds a row sized to every field. Server columns are copied by position, and a blob column
// keeps only a BlobRef (subtype 1 flagged as text). An empty blob id leaves the cell invalid,
// which reads as null. Calculated fields are filled by calc afterwards.
Dataset::Row Dataset::readCurrent(fb::Statement& st)
{
    Row row(m_fields.size());
    for (int i = 0; i < m_dataFieldCount && i < st.columnCount(); ++i) {
        if (st.column(i).type == fb::SqlType::Blob) {
            const QByteArray id = st.blobId(i);
            if (!id.isEmpty())
                row[size_t(i)] = QVariant::fromValue(BlobRef{id, st.column(i).subType == 1});
        } else {
            row[size_t(i)] = st.value(i);
        }
    }
    calc(row);
    return row;
}

// Points m_calcRow at the row so that value and setValue inside onCalcFields act on it. The
// previous pointer is restored on return and on a throw, so a nested calc unwinds correctly.
void Dataset::calc(Row& row)
{
    if (!onCalcFields || m_calcDefs.empty())
        return;
    Row* saved = m_calcRow;
    m_calcRow = &row;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcRow = saved;
        throw;
    }
    m_calcRow = saved;
}

// Returns 0 without reading once the cursor is exhausted or absent. rowsAppended gives an
// inclusive range: 64 rows added to 10 held emit (10, 73).
int Dataset::fetchMore(int count)
{
    if (m_allFetched || !m_cursor)
        return 0;
    const int first = int(m_rows.size());
    int added = 0;
    while (added < count) {
        if (!m_cursor->fetch()) {
            m_allFetched = true;
            break;
        }
        m_rows.emplace_back(readCurrent(*m_cursor));
        ++added;
    }
    if (added > 0)
        emit rowsAppended(first, first + added - 1);
    return added;
}

void Dataset::ensureRow(int row)
{
    // fetchMore adds fewer rows than asked only when the cursor runs out, so the loop ends either
    // with the row present or with everything fetched. A negative row fetches nothing.
    while (row >= int(m_rows.size()) && !m_allFetched)
        fetchMore(std::max(kFirstBatch, row + 1 - int(m_rows.size())));
}

bool Dataset::isEmpty()
{
    checkActive();
    if (m_rows.empty())
        ensureRow(0);
    return m_rows.empty();
}

int Dataset::recordCount()
{
    // An inactive dataset counts 0 instead of throwing as the other accessors do.
    if (!active())
        return 0;
    while (!m_allFetched)
        fetchMore(4096);
    return int(m_rows.size());
}

void Dataset::scrolled()
{
    emit currentChanged(m_cur);
    if (afterScroll)
        afterScroll(*this);
}

// Any navigation while editing posts first. If the post throws, the move does not happen and the
// row stays in edit.
void Dataset::checkBrowse()
{
    checkActive();
    if (isEditing())
        post();
}

void Dataset::first()
{
    checkBrowse();
    ensureRow(0);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    scrolled();
}

void Dataset::next()
{
    checkBrowse();
    ensureRow(m_cur + 1);
    if (m_cur + 1 < int(m_rows.size())) {
        ++m_cur;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        // At the end, only eof is set: the position does not change and afterScroll does not fire.
        m_eof = true;
    }
}

void Dataset::prior()
{
    checkBrowse();
    if (m_cur > 0) {
        --m_cur;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

void Dataset::last()
{
    checkBrowse();
    // Fetches every row so that the last index is the true end; on an empty result m_cur becomes
    // -1 with bof and eof both set.
    recordCount();
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    scrolled();
}

void Dataset::moveTo(int row)
{
    checkBrowse();
    ensureRow(row);
    // An index out of range, even after fetching up to it, or the current row is ignored without a
    // signal.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    if (row == m_cur)
        return;
    m_cur = row;
    m_bof = row == 0;
    m_eof = false;
    scrolled();
}

// Scans from row 0 and fetches as it goes, so a miss reads the whole result. Blob cells are read
// for the comparison. Only a match moves the cursor; on a miss the position stays.
bool Dataset::locate(const QString& field, const QVariant& v, bool caseInsensitive)
{
    checkBrowse();
    const int f = fieldIndex(field);
    if (f < 0)
        throw fb::Error(QStringLiteral("Alan bulunamadı: %1").arg(field));
    for (int r = 0;; ++r) {
        ensureRow(r);
        if (r >= int(m_rows.size()))
            return false;
        if (sameValue(resolve(m_rows[size_t(r)].value(f)), v, caseInsensitive)) {
            m_cur = r;
            m_bof = r == 0;
            m_eof = false;
            scrolled();
            return true;
        }
    }
}

DatasetField* Dataset::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[size_t(i)];
}

int Dataset::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Priority order: the row being calculated, then the edit buffer, then the cached current row;
// null when there is no current row.
Dataset::Row* Dataset::activeRow() const
{
    if (m_calcRow)
        return m_calcRow;
    if (m_state == State::Edit || m_state == State::Insert)
        return const_cast<Row*>(&m_buffer);
    if (m_cur >= 0 && m_cur < int(m_rows.size()))
        return &currentRow();
    return nullptr;
}

// The cache is keyed by index only. Any insert into or erase from m_rows, or any repack of the
// current row, must call dropCache, or another row's values would be returned. m_cur must be a
// valid index.
Dataset::Row& Dataset::currentRow() const
{
    if (m_cacheRow != m_cur) {
        m_cache = m_rows[size_t(m_cur)].values();
        m_cacheRow = m_cur;
    }
    return m_cache;
}

QVariant Dataset::resolve(const QVariant& v) const
{
    // Unlike cell, the blob is read on every call and nothing is stored.
    if (v.userType() != qMetaTypeId<BlobRef>())
        return v;
    // Read for the caller only: pictures of rows other than the current one are not kept.
    const BlobRef ref = v.value<BlobRef>();
    const QByteArray data = fb::readBlob(m_tr, ref.id);
    return ref.text ? QVariant(fromWin1254(data)) : QVariant(data);
}

QVariant Dataset::cell(Row& row, int f) const
{
    if (f < 0 || f >= int(row.size()))
        return {};
    // A blob read here replaces its BlobRef in the row itself, so the cache or buffer serves it
    // from memory afterwards.
    QVariant& v = row[size_t(f)];
    if (v.userType() == qMetaTypeId<BlobRef>()) {
        const BlobRef ref = v.value<BlobRef>();
        const QByteArray data = fb::readBlob(m_tr, ref.id);
        v = ref.text ? QVariant(fromWin1254(data)) : QVariant(data);
    }
    return v;
}

QVariant Dataset::value(int f) const
{
    Row* row = activeRow();
    return row ? cell(*row, f) : QVariant();
}

QVariant Dataset::value(const QString& name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw fb::Error(QStringLiteral("Alan bulunamadı: %1").arg(name));
    return value(f);
}

QVariant Dataset::valueAt(int row, int f) const
{
    // While editing, the current row shows the buffer so grids display what is typed.
    if (row == m_cur && isEditing())
        return cell(const_cast<Row&>(m_buffer), f);
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    if (row == m_cur)
        return cell(currentRow(), f); // unpacked once for all its fields
    // Rows other than the current one are unpacked per call, and their blobs are read again each
    // time.
    return resolve(m_rows[size_t(row)].value(f));
}

QString fieldText(const QVariant& v, fb::SqlType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Only a value inside qint64's range may be cast to it.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray:
        return type == fb::SqlType::Blob ? QStringLiteral("(BLOB)") : QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

QString Dataset::text(const QString& name) const
{
    const QVariant v = value(name); // refuses an unknown name
    // fieldIndex is safe to use as an index here because value has already thrown for an unknown
    // name.
    return fieldText(v, m_fields[size_t(fieldIndex(name))].type);
}

void Dataset::setValue(const QString& name, const QVariant& v)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw fb::Error(QStringLiteral("Alan bulunamadı: %1").arg(name));
    // Inside onCalcFields, any field of the row being calculated can be set, whatever the state.
    if (m_calcRow) {
        (*m_calcRow)[size_t(f)] = v;
        return;
    }
    // Outside editing, only calculated fields may be set. The value goes into the cached current
    // row and is repacked into m_rows so it outlives dropCache. With no current row it is dropped
    // without an error.
    if (!isEditing()) {
        checkActive();
        if (m_fields[size_t(f)].calculated) {
            if (m_cur >= 0) {
                Row& row = currentRow();
                row[size_t(f)] = v;
                m_rows[size_t(m_cur)] = StoredRow(row);
            }
            return;
        }
        throw fb::Error(QStringLiteral("Veri kümesi düzenleme durumunda değil."));
    }
    // Requires an edit buffer sized to the fields, which edit and insertAt provide.
    m_buffer[size_t(f)] = v;
    emit fieldChanged(m_fields[size_t(f)].name);
    if (m_cur >= 0)
        emit rowChanged(m_cur);
}

void Dataset::setDisplayLabel(const QString& name, const QString& label)
{
    if (DatasetField* f = fieldByName(name))
        f->displayLabel = label;
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    // An empty dataset turns edit into insert; insert passes through checkBrowse, which does
    // nothing here because the dataset is not editing.
    if (m_cur < 0)
        return insert(); // an empty dataset edits a new row, as the platform does
    if (!isEditable())
        throw fb::Error(QStringLiteral("Salt okunur veri kümesi değiştirilemez."));
    if (beforeEdit)
        beforeEdit(*this);
    m_buffer = currentRow();
    // Every blob is read into the buffer, so the buffer and m_original hold contents that post can
    // write back and compare.
    for (int f = 0; f < int(m_buffer.size()); ++f)
        cell(m_buffer, f); // the old blob ids would not survive the rewrite
    m_original = m_buffer;
    const int k = fieldIndex(m_keyField);
    // The key as read is kept apart, so the UPDATE's WHERE still finds the row if the user changes
    // the key field. With no key field it is invalid.
    m_oldKey = k >= 0 ? m_buffer[size_t(k)] : QVariant();
    setState(State::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::insert()
{
    checkBrowse();
    // The new row takes the current position and pushes the current row down; on an empty dataset
    // it goes at 0.
    insertAt(m_cur < 0 ? 0 : m_cur);
}

void Dataset::append()
{
    checkBrowse();
    // Fetches everything first so that the new row lands after the true last row.
    recordCount();
    insertAt(int(m_rows.size()));
}

// A blank placeholder is inserted into m_rows at pos so that grids show the new row, and cancel
// removes it again. The previous position is saved in m_savedCur. onNewRecord and the calculated
// fields fill the buffer before m_original is taken.
void Dataset::insertAt(int pos)
{
    if (!isEditable())
        throw fb::Error(QStringLiteral("Salt okunur veri kümesine kayıt eklenemez."));
    if (beforeInsert)
        beforeInsert(*this);
    m_savedCur = m_cur;
    m_rows.insert(m_rows.begin() + pos, StoredRow(Row(m_fields.size())));
    dropCache();
    m_cur = pos;
    m_buffer = Row(m_fields.size());
    m_oldKey = QVariant();
    setState(State::Insert);
    emit rowInserted(pos);
    if (onNewRecord)
        onNewRecord(*this);
    calc(m_buffer);
    if (afterInsert)
        afterInsert(*this);
    m_original = m_buffer; // what the events filled in is no change of the user's
    scrolled();
}

// Writes go only to server columns from the editable table (relation matched case-insensitively).
// Calculated, read-only, expression columns and names given to setReadOnlyFields are left out.
// Indices come in ascending order.
std::vector<int> Dataset::writableFields() const
{
    std::vector<int> out;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const DatasetField& f = m_fields[size_t(i)];
        if (f.calculated || f.readOnly || f.origin.isEmpty())
            continue;
        if (f.relation.compare(m_table, Qt::CaseInsensitive) != 0)
            continue;
        if (m_readOnlyNames.contains(f.name, Qt::CaseInsensitive))
            continue;
        out.push_back(i);
    }
    return out;
}

// Each writable column gets one "?" and is bound in the same order from the buffer.
void Dataset::writeInsert()
{
    QStringList cols, marks;
    const std::vector<int> fields = writableFields();
    for (int i : fields) {
        cols << m_fields[size_t(i)].origin;
        marks << QStringLiteral("?");
    }
    fb::Statement st(m_db, m_tr);
    st.prepare(QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
                   .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (size_t p = 0; p < fields.size(); ++p)
        st.setParam(int(p), m_buffer[size_t(fields[p])]);
    st.execute();
}

QString Dataset::fieldLabel(int field) const
{
    const DatasetField& f = m_fields[size_t(field)];
    return f.displayLabel.isEmpty() ? f.name : f.displayLabel;
}

void Dataset::writeModify()
{
    // Only what this user changed is written, so a change another workstation saved meanwhile to
    // any other field survives.
    std::vector<int> changed;
    // known is false when m_original is empty or sized differently. Then every writable field
    // counts as changed and none is checked for conflicts.
    const bool known = m_original.size() == m_buffer.size();
    for (int i : writableFields())
        if (!known || !sameValue(m_buffer[size_t(i)], m_original[size_t(i)], false))
            changed.push_back(i);
    // Fields not named in setLastWriteWinsFields are checked for conflicts and guarded in the
    // UPDATE's WHERE.
    auto checked = [&](int i) { return !m_lastWriteWins.contains(m_fields[size_t(i)].name, Qt::CaseInsensitive); };

    // The key comes first, so select column c + 1 lines up with changed[c] and the read loop
    // starts at 1.
    QStringList readCols{m_keyField};
    for (int i : changed)
        readCols << m_fields[size_t(i)].origin;
    // A change slipping in between the read and the write is caught by the write's condition; a
    // few rounds settle it.
    constexpr int kRounds = 3;
    // Each round reads the stored values by the old key, looks for conflicts, then writes an
    // UPDATE guarded by what it just read. Zero rows affected means another write landed in
    // between, so the round repeats.
    for (int round = 1;; ++round) {
        std::vector<QVariant> now;
        {
            fb::Statement st(m_db, m_tr);
            st.prepare(QStringLiteral("SELECT %1 FROM %2\nWHERE %3 = ?")
                           .arg(readCols.join(QStringLiteral(", ")), m_table, m_keyField));
            st.setParam(0, m_oldKey);
            st.execute();
            // A row another user deleted meanwhile must not look saved.
            if (!st.fetch())
                throw fb::Error(
                    QStringLiteral("Kayıt başka bir kullanıcı tarafından silinmiş; değişiklikler kaydedilemedi."));
            for (int c = 1; c < st.columnCount(); ++c)
                now.push_back(st.value(c));
            st.closeCursor();
        }
        QStringList conflicts;
        for (size_t c = 0; c < changed.size(); ++c) {
            const int i = changed[c];
            const QVariant& stored = now[c];
            // The same change made on both sides is no conflict.
            if (checked(i) && known && !sameValue(stored, m_original[size_t(i)], false)
                && !sameValue(stored, m_buffer[size_t(i)], false)) {
                conflicts << fieldLabel(i);
                m_original[size_t(i)] = stored; // told once: posting again writes what was typed
            }
        }
        if (!conflicts.isEmpty())
            throw ConcurrentChange(conflicts);
        // With nothing changed, nothing is written, but the read above has still refused a row
        // that was deleted.
        if (changed.empty())
            return;

        // With changed {A, B} and B last-write-wins, this gives SET A = ?, B = ? WHERE key = ? AND
        // A IS NOT DISTINCT FROM ?. It binds buffer A, buffer B, the old key and stored A, in the
        // SQL's order.
        QStringList sets, conditions;
        for (int i : changed) {
            sets << m_fields[size_t(i)].origin + QStringLiteral(" = ?");
            if (checked(i))
                conditions << QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(m_fields[size_t(i)].origin);
        }
        QString sql =
            QStringLiteral("UPDATE %1 SET %2\nWHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_keyField);
        for (const QString& c : conditions)
            sql += QStringLiteral("\nAND ") + c;
        fb::Statement st(m_db, m_tr);
        st.prepare(sql);
        int p = 0;
        for (int i : changed)
            st.setParam(p++, m_buffer[size_t(i)]);
        st.setParam(p++, m_oldKey);
        for (size_t c = 0; c < changed.size(); ++c)
            if (checked(changed[c]))
                st.setParam(p++, now[c]);
        st.execute();
        if (st.rowsAffected() > 0)
            return;
        // After the third failed round, the refusal names the changed fields that are checked.
        if (round == kRounds) {
            QStringList names;
            for (int i : changed)
                if (checked(i))
                    names << fieldLabel(i);
            throw ConcurrentChange(names);
        }
    }
}

// Re-reads the row by key with SELECT *, whose columns are mapped by position onto the dataset's
// fields. The row is replaced only when the column count matches the server columns; a null key or
// a missing row leaves it as it is.
void Dataset::reloadRow(Row& row, const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return;
    fb::Statement st(m_db, m_tr);
    st.prepare(QStringLiteral("SELECT * FROM %1\nWHERE %2 = ?").arg(m_table, m_keyField));
    st.setParam(0, key);
    st.execute();
    if (st.fetch() && st.columnCount() == m_dataFieldCount)
        row = readCurrent(st);
    st.closeCursor();
}

void Dataset::post()
{
    checkActive();
    if (!isEditing())
        return;
    // beforePost may still change the buffer before anything is written.
    if (beforePost)
        beforePost(*this);
    try {
        if (m_state == State::Insert)
            writeInsert();
        else
            writeModify();
    } catch (...) {
        // A failed write leaves the state, buffer and m_original as they were, so the user can
        // correct the row and post again.
        if (onPostError) {
            try {
                onPostError(*this);
            } catch (...) {
                // the write's own failure is the one to report
            }
        }
        throw;
    }
    const int k = fieldIndex(m_keyField);
    // The posted row is recalculated and then reloaded, so server-filled columns show up.
    Row row = m_buffer;
    calc(row);
    // The buffer's key is used, not m_oldKey, so a changed key or a new row's key is found.
    if (k >= 0)
        reloadRow(row, m_buffer[size_t(k)]);
    m_rows[size_t(m_cur)] = StoredRow(row);
    dropCache();
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    emit rowChanged(m_cur);
    if (afterPost)
        afterPost(*this);
}

// For an insert, the placeholder row is erased and the saved position restored, clamped to the
// rows left: saved 5 with 3 rows left lands on 2. An edit never touched m_rows, so rowChanged only
// redraws it.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    if (wasInsert) {
        const int removed = m_cur;
        m_rows.erase(m_rows.begin() + removed);
        dropCache();
        emit rowRemoved(removed);
        m_cur = m_rows.empty() ? -1 : std::min(std::max(m_savedCur, 0), int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
    } else {
        emit rowChanged(m_cur);
    }
    if (afterCancel)
        afterCancel(*this);
    scrolled();
}

void Dataset::remove()
{
    checkActive();
    // Deleting an unsaved new row just discards it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_cur < 0)
        return;
    if (!isEditable())
        throw fb::Error(QStringLiteral("Salt okunur veri kümesinden kayıt silinemez."));
    // An edit in progress is discarded, not posted, before the delete.
    if (m_state == State::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    const int k = fieldIndex(m_keyField);
    fb::Statement st(m_db, m_tr);
    st.prepare(QStringLiteral("DELETE FROM %1\nWHERE %2 = ?").arg(m_table, m_keyField));
    // The key comes from the stored row, and the statement is executed in the caller's
    // transaction.
    st.setParam(0, m_rows[size_t(m_cur)].value(k));
    st.execute();
    const int removed = m_cur;
    m_rows.erase(m_rows.begin() + removed);
    dropCache();
    emit rowRemoved(removed);
    // One more row may be fetched to fill the freed index. The cursor stays at the same index,
    // clamped to the new last row.
    ensureRow(removed);
    m_cur = m_rows.empty() ? -1 : std::min(removed, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    if (afterDelete)
        afterDelete(*this);
    scrolled();
}

// Posts any edit first. An empty or read-only dataset is left unchanged.
void Dataset::refresh()
{
    checkBrowse();
    if (m_cur < 0 || !isEditable())
        return;
    const int k = fieldIndex(m_keyField);
    Row row = m_rows[size_t(m_cur)].values();
    reloadRow(row, k >= 0 ? row[size_t(k)] : QVariant());
    m_rows[size_t(m_cur)] = StoredRow(row);
    dropCache();
    emit rowChanged(m_cur);
    scrolled();
}

// Only server columns are compared. Without a usable m_original, every server column is listed.
QStringList Dataset::changedFields() const
{
    QStringList out;
    if (!isEditing())
        return out;
    const bool known = m_original.size() == m_buffer.size();
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (!known || !sameValue(m_buffer[size_t(i)], m_original[size_t(i)], false))
            out << m_fields[size_t(i)].name;
    return out;
}

Dataset::PendingEdit Dataset::pendingEdit() const
{
    PendingEdit p;
    if (!isEditing())
        return p;
    p.state = m_state;
    p.key = m_oldKey;
    for (int i = 0; i < m_dataFieldCount; ++i)
        p.fields << m_fields[size_t(i)].name;
    // Only server columns are carried, named so that resumeEdit can map them by name onto another
    // dataset's layout. Without a usable original, the buffer stands in for it.
    p.buffer.assign(m_buffer.begin(), m_buffer.begin() + m_dataFieldCount);
    if (m_original.size() == m_buffer.size())
        p.original.assign(m_original.begin(), m_original.begin() + m_dataFieldCount);
    else
        p.original = p.buffer;
    return p;
}

void Dataset::resumeEdit(const PendingEdit& pending)
{
    if (!pending.valid())
        return;
    checkActive();
    if (pending.state == State::Edit) {
        const int k = fieldIndex(m_keyField);
        // An absent key field gives the deleted-row refusal instead of locate's unknown-field
        // error. locate may also post an edit in progress here first.
        if (k < 0 || !locate(m_keyField, pending.key))
            throw fb::Error(
                QStringLiteral("Kayıt başka bir kullanıcı tarafından silinmiş; değişiklikler kaydedilemedi."));
        edit();
    } else {
        insert();
    }
    // Names that are missing here or calculated are skipped. m_original takes the first read's
    // values, so conflicts are judged against the row as it was before the edit was set aside.
    for (int j = 0; j < pending.fields.size(); ++j) {
        const int f = fieldIndex(pending.fields[j]);
        if (f < 0 || m_fields[size_t(f)].calculated)
            continue;
        m_buffer[size_t(f)] = pending.buffer[size_t(j)];
        m_original[size_t(f)] = pending.original[size_t(j)];
        emit fieldChanged(m_fields[size_t(f)].name);
    }
    calc(m_buffer);
    if (m_cur >= 0)
        emit rowChanged(m_cur);
}
