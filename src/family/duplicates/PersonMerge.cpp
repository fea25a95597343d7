/*
 * Decides the parts of merging two person records that need no database. `filled` sets what counts
 * as a value for DefaultMergeSide and MergeField::differs. JoinRemarks combines two remarks within
 * a column width. MergeRefusal first checks direct spouse and parent links, then walks the
 * ancestors both ways through the MergeLinks callbacks, so a merge never makes a person their own
 * spouse, parent or ancestor.
 */
#include "family/duplicates/PersonMerge.h"

#include <QSet>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Invalid or null values, blank strings and empty byte arrays count as empty. Any other value
// counts as filled, including a numeric 0.
bool filled(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return !v.toString().trimmed().isEmpty();
    if (v.metaType().id() == QMetaType::QByteArray)
        return !v.toByteArray().isEmpty();
    return true;
}

// Whether target is an ancestor of start (walking up every parent link, loops in bad data
// included).
bool isAncestor(qint64 start, qint64 target, const MergeLinks& links)
{
    // Walks breadth-first, one parentsOf call per generation. `seen` stops cycles in bad data, and
    // zero keys are skipped as "no parent".
    QSet<qint64> seen;
    std::vector<qint64> generation{start};
    while (!generation.empty()) {
        std::vector<qint64> next;
        for (qint64 p : links.parentsOf(generation)) {
            if (p == 0 || seen.contains(p))
                continue;
            if (p == target)
                return true;
            seen.insert(p);
            next.push_back(p);
        }
        generation = std::move(next);
    }
    return false;
}

} // namespace

MergeSide DefaultMergeSide(const QVariant& kept, const QVariant& removed)
{
    const bool k = filled(kept), r = filled(removed);
    if (k != r)
        return k ? MergeSide::Kept : MergeSide::Removed;
    // When both values are filled strings, the longer trimmed text wins: kept "Ali" against
    // removed "Ali Rıza" gives Removed. Equal lengths and non-string values stay Kept.
    if (k && kept.metaType().id() == QMetaType::QString && removed.metaType().id() == QMetaType::QString
        && removed.toString().trimmed().size() > kept.toString().trimmed().size())
        return MergeSide::Removed;
    return MergeSide::Kept;
}

JoinedRemark JoinRemarks(const QString& kept, const QString& removed, int width)
{
    const QString a = kept.trimmed(), b = removed.trimmed();
    // A removed remark already found inside the kept one (ignoring case) adds nothing. A width of
    // 0 or less means no limit.
    if (b.isEmpty() || a.contains(b, Qt::CaseInsensitive))
        return {a, {}};
    if (a.isEmpty() || b.contains(a, Qt::CaseInsensitive))
        return b.size() <= width || width <= 0 ? JoinedRemark{b, {}} : JoinedRemark{a, b};
    const QString both = a + u(" / ") + b;
    // Example: kept "a", removed "b", width 3: "a / b" has 5 characters, so text is "a" and
    // overflow is "b".
    if (width <= 0 || both.size() <= width)
        return {both, {}};
    return {a, b};
}

bool MergeField::differs() const
{
    // For a remark the field differs when the joined result is not just the trimmed kept text.
    if (remark)
        return joined.text != kept.toString().trimmed();
    return filled(kept) != filled(removed) || (filled(kept) && kept != removed);
}

QString MergeRefusal(qint64 kept, qint64 removed, const MergeLinks& links)
{
    if (kept == removed)
        return u("Bir kişi kendisiyle birleştirilemez.");
    for (qint64 s : links.spousesOf(kept))
        if (s == removed)
            return u("İki kayıt birbirinin eşi; birleşirse kişi kendi eşi olurdu.");
    for (qint64 s : links.spousesOf(removed))
        if (s == kept)
            return u("İki kayıt birbirinin eşi; birleşirse kişi kendi eşi olurdu.");
    for (qint64 p : links.parentsOf({removed}))
        if (p == kept)
            return u("Tutulan kişi silinecek kişinin annesi ya da babası; birleşirse kişi kendi annesi ya da "
                     "babası olurdu.");
    for (qint64 p : links.parentsOf({kept}))
        if (p == removed)
            return u("Silinecek kişi tutulan kişinin annesi ya da babası; birleşirse kişi kendi annesi ya da "
                     "babası olurdu.");
    // Both directions are checked because either record may be the descendant.
    if (isAncestor(removed, kept, links) || isAncestor(kept, removed, links))
        return u("Kayıtlardan biri ötekinin atası; birleşirse kişi kendi atası olurdu.");
    return {};
}
