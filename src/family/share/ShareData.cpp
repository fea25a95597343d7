// The shared page's data: the selection walks the same family graph the relationship search
// uses, so that "descendants" and "spouses" mean here what they mean on the relationship screen.
#include "family/share/ShareData.h"

#include "family/names/NameFolding.h"
#include "family/names/PersonName.h"
#include "family/relation/RelationGraph.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <deque>
#include <atomic>
#include <thread>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// An invalid date becomes an empty text, which put() below skips as blank.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString(); }

// Persons with key 0 are left out of the graph. The marriages are added after all persons, and
// finish is called once everything is in.
RelationGraph graphOf(const ShareFamily& family)
{
    RelationGraph g;
    for (const SharePerson& p : family.persons) {
        if (p.key == 0)
            continue;
        RelationPerson r;
        r.key = p.key;
        r.ad = p.ad;
        r.soyad = p.soyad;
        r.sex = RelationSexOf(p.cinsiyet);
        r.dogTar = p.dogTar;
        r.baba = p.baba;
        r.anne = p.anne;
        r.es = p.es;
        g.addPerson(r);
    }
    for (const ShareMarriage& m : family.marriages)
        g.addMarriage(m.husband, m.wife);
    g.finish();
    return g;
}

// Throws ShareError naming the key when the graph lacks it, so a caller either gets a valid index
// or does not return.
int centerIndex(const RelationGraph& g, qint64 key)
{
    const int i = g.indexOf(key);
    if (i < 0)
        throw ShareError{u("Paylaşımın merkezindeki kişi bulunamadı : ") + QString::number(key)};
    return i;
}

// Breadth first from the centre, up or down, to the given depth (0: no limit).
void walk(const RelationGraph& g, int start, int generations, bool down, std::vector<bool>& taken)
{
    // A depth of -1 marks a person not yet reached. A person reached along two lines is taken
    // once, at the shallowest depth, and never queued again.
    std::vector<int> depth(size_t(g.size()), -1);
    std::deque<int> queue{start};
    depth[size_t(start)] = 0;
    taken[size_t(start)] = true;
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        // A person at the last allowed depth is kept but not expanded. Example: generations 2
        // takes children and grandchildren, and great-grandchildren are never queued.
        if (generations > 0 && depth[size_t(i)] >= generations)
            continue;
        std::vector<int> next;
        if (down) {
            next = g.children(i);
        } else {
            for (int parent : {g.father(i), g.mother(i)})
                if (parent >= 0)
                    next.push_back(parent);
        }
        for (int n : next) {
            if (depth[size_t(n)] >= 0)
                continue;
            depth[size_t(n)] = depth[size_t(i)] + 1;
            taken[size_t(n)] = true;
            queue.push_back(n);
        }
    }
    // A descendant's husband or wife belongs to the descendants' tree, as on the diagram.
    if (down)
        for (int i = 0; i < g.size(); ++i)
            if (depth[size_t(i)] >= 0)
                for (int s : g.spouses(i))
                    taken[size_t(s)] = true;
}

// Returns one flag per graph index. An unknown key or centre throws rather than giving a partial
// selection. For Both, the two walks set flags in the same vector, so the result is their union.
std::vector<bool> selectedIndexes(const RelationGraph& g, const ShareOptions& o)
{
    std::vector<bool> taken(size_t(g.size()), false);
    switch (o.selection) {
    case ShareSelection::All:
        taken.assign(size_t(g.size()), true);
        break;
    case ShareSelection::Keys:
        for (qint64 key : o.keys) {
            const int i = g.indexOf(key);
            if (i < 0)
                throw ShareError{u("Paylaşılacak kişi bulunamadı : ") + QString::number(key)};
            taken[size_t(i)] = true;
        }
        break;
    case ShareSelection::Descendants:
    case ShareSelection::Ancestors:
    case ShareSelection::Both: {
        // A centre of 0 means none was chosen. It is checked before the lookup, so the message
        // names the missing choice rather than a key.
        if (o.center == 0)
            throw ShareError{u("Torunları ya da ataları paylaşılacak kişi seçilmedi.")};
        const int c = centerIndex(g, o.center);
        if (o.selection != ShareSelection::Ancestors)
            walk(g, c, o.generations, true, taken);
        if (o.selection != ShareSelection::Descendants)
            walk(g, c, o.generations, false, taken);
        break;
    }
    }
    return taken;
}

// The first letter of a name, a letter outside the basic plane whole.
QString initialOf(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QString();
    // A name starting with a surrogate pair keeps both halves; "Öztürk" gives "Ö.".
    const int n = t.front().isHighSurrogate() && t.size() > 1 ? 2 : 1;
    return t.left(n) + QLatin1Char('.');
}

QString fullNameOf(const SharePerson& p)
{
    const QString name = FullName(p.ad.trimmed(), p.soyad.trimmed());
    // When FullName gives an empty text, the person is shown as "Kişi " and the key.
    return name.isEmpty() ? u("Kişi ") + QString::number(p.key) : name;
}

// A living person shown in part: the first name and the surname's first letter.
QString limitedNameOf(const SharePerson& p)
{
    const QString name = FullName(p.ad.trimmed(), initialOf(p.soyad));
    return name.isEmpty() ? u("Kişi ") + QString::number(p.key) : name;
}

} // namespace

// A recorded death date, an unknown birth date or a place in options.deceased rules out living.
// Otherwise a birth after the date livingYears back counts as living. Example: with livingYears
// 100, someone born exactly 100 years before today is not living, since the comparison is strict.
bool ShareIsLiving(const SharePerson& p, const ShareOptions& options, const QDate& today)
{
    if (p.olTar.isValid() || !p.dogTar.isValid() || options.deceased.contains(p.key))
        return false;
    return p.dogTar > today.addYears(-options.livingYears);
}

// Gives the selection as BuildShareJson starts from it, before living persons are hidden.
QList<qint64> ShareSelectedKeys(const ShareFamily& family, const ShareOptions& options)
{
    const RelationGraph g = graphOf(family);
    const std::vector<bool> taken = selectedIndexes(g, options);
    QList<qint64> keys;
    for (int i = 0; i < g.size(); ++i)
        if (taken[size_t(i)])
            keys << g.person(i).key;
    return keys;
}

QByteArray BuildShareJson(const ShareFamily& family, const ShareOptions& options, const QDate& today,
                          const ShareProgress& progress)
{
    const RelationGraph g = graphOf(family);
    std::vector<bool> taken = selectedIndexes(g, options);
    // Maps each key to its first row. Every graph person comes from a row with a nonzero key, so
    // the dereferenced lookups below always find a row.
    QHash<qint64, const SharePerson*> rows;
    for (const SharePerson& p : family.persons)
        if (p.key != 0 && !rows.contains(p.key))
            rows.insert(p.key, &p);
    std::vector<bool> living(size_t(g.size()), false);
    for (int i = 0; i < g.size(); ++i) {
        living[size_t(i)] = ShareIsLiving(*rows.value(g.person(i).key), options, today);
        // Hiding comes after the walks, so a hidden living person still carried the walk on to the
        // relatives beyond them.
        if (living[size_t(i)] && options.living == ShareLiving::Hide)
            taken[size_t(i)] = false;
    }
    // Graph index -> place in the page's list.
    std::vector<int> slot(size_t(g.size()), -1);
    // shared lists graph indexes in graph order. slot maps a graph index to its place there, or
    // -1, and every link in the JSON is a slot number.
    std::vector<int> shared;
    for (int i = 0; i < g.size(); ++i)
        if (taken[size_t(i)]) {
            slot[size_t(i)] = int(shared.size());
            shared.push_back(i);
        }
    if (shared.empty())
        throw ShareError{u("Paylaşılacak kişi kalmadı: seçime uyan herkes yaşıyor ve gizleniyor.")};
    // Without an explicit centre, the first shared person stands at the centre.
    const int center = options.center != 0 ? centerIndex(g, options.center) : shared.front();
    // Living persons are shown in part under every setting other than Show.
    const bool limitedAt = options.living != ShareLiving::Show;
    auto shownName = [&](int i) {
        const SharePerson& p = *rows.value(g.person(i).key);
        return living[size_t(i)] && limitedAt ? limitedNameOf(p) : fullNameOf(p);
    };
    // Each marriage is stored under both orders of its pair, so the lookup below finds it from
    // either spouse. A later row for the same pair replaces an earlier one.
    QHash<QPair<qint64, qint64>, const ShareMarriage*> marriages;
    for (const ShareMarriage& m : family.marriages) {
        marriages.insert({m.husband, m.wife}, &m);
        marriages.insert({m.wife, m.husband}, &m);
    }
    // Persons outside the shared list are left out of the output arrays.
    auto indexesOf = [&](const std::vector<int>& list) {
        QJsonArray out;
        for (int i : list)
            if (slot[size_t(i)] >= 0)
                out.append(slot[size_t(i)]);
        return out;
    };

    const QString centerName = shownName(center);
    // The relationship search's own sentence for each person, with the names as the page shows
    // them. Every question starts at the centre: its side of the search is grown once for all,
    // and the questions are spread over the cores, every thread with its own searcher.
    std::vector<QString> sentences(shared.size());
    const RelationSearcher::From fromCenter(g, center);
    // Set only by the calling thread, when progress returns false. Every thread checks it at each
    // step and stops early.
    std::atomic<bool> stopped = false;
    // The thread starting at first handles positions first, first+step, first+2·step and so on.
    // Each thread writes only its own entries of sentences and uses its own searcher.
    auto sentencesFrom = [&](size_t first, size_t step) {
        RelationSearcher searcher(g);
        for (size_t n = first; n < shared.size() && !stopped; n += step) {
            // The calling thread tells how far the work is; the others only look whether to stop.
            if (first == 0 && progress && n % (256 * step) == 0 && !progress(int(100 * n / shared.size())))
                stopped = true;
            const int i = shared[n];
            // The centre gets no sentence; its entry stays empty and is never written out.
            if (i == center)
                continue;
            const RelationResult r = searcher.find(fromCenter, i);
            // Only the first chain is put into words. No result, or a result with no chain, gives
            // kNoRelationText.
            sentences[n] = r.found && !r.chains.empty()
                               ? RelationSentence(centerName, shownName(i), r.chains.front().steps)
                               : kNoRelationText;
        }
    };
    // Under 2000 persons the calling thread works alone. Otherwise up to 8 threads run, and at
    // least 1 when hardware_concurrency reports 0.
    const size_t threads = shared.size() < 2000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    {
        std::vector<std::thread> helpers;
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(sentencesFrom, t, threads);
        // The calling thread does share 0 itself and joins every helper afterwards, so
        // cancellation is thrown only after all threads have ended.
        sentencesFrom(0, threads);
        for (std::thread& t : helpers)
            t.join();
    }
    if (stopped)
        throw ShareCancelled{};
    QJsonArray people;
    // Each person's searchable words folded once here, so that the page does not fold them all
    // before it can answer: the shown name, the nickname and the lineage, as the page shows them.
    QJsonArray folded;
    for (size_t n = 0; n < shared.size(); ++n) {
        const int i = shared[n];
        const SharePerson& p = *rows.value(g.person(i).key);
        const bool limited = living[size_t(i)] && limitedAt;
        QJsonObject o;
        // The key goes in as a double, the JSON number type.
        o.insert(u("k"), double(p.key));
        o.insert(u("n"), shownName(i));
        // Written only for a stored "0" or "1" after trimming, as "e" or "k"; any other value
        // leaves "s" out.
        if (p.cinsiyet.trimmed() == u("0") || p.cinsiyet.trimmed() == u("1"))
            o.insert(u("s"), p.cinsiyet.trimmed() == u("0") ? u("e") : u("k"));
        // A person shown in part gets the "lv" marker instead of nickname, lineage, dates,
        // birthplace, remarks and photo. Name, gender, family links and the sentence are still
        // written.
        if (limited) {
            o.insert(u("lv"), 1);
        } else {
            auto put = [&](const char* name, const QString& value) {
                if (!value.trimmed().isEmpty())
                    o.insert(u(name), value.trimmed());
            };
            put("l", p.lakap);
            put("a", p.aileAd);
            put("b", dateText(p.dogTar));
            put("d", dateText(p.olTar));
            put("bp", p.dogYer);
            QJsonArray remarks;
            // A remark is written only when its bit is set in options.remarks and its text is not
            // blank, as a label and text pair.
            const std::pair<int, std::pair<const char*, const QString*>> kinds[] = {
                {RemarkPersonal, {"Açıklama", &p.kNot}},
                {RemarkEducation, {"Eğitim", &p.eNot}},
                {RemarkHealth, {"Sağlık", &p.sNot}},
                {RemarkTrade, {"İş", &p.tNot}},
            };
            for (const auto& [flag, kind] : kinds)
                if ((options.remarks & flag) && !kind.second->trimmed().isEmpty())
                    remarks.append(QJsonArray{u(kind.first), kind.second->trimmed()});
            if (!remarks.isEmpty())
                o.insert(u("r"), remarks);
            if (const QString photo = family.photos.value(p.key); !photo.isEmpty())
                o.insert(u("ph"), photo);
        }
        // A parent outside the shared list is left out rather than given a slot of -1.
        if (g.father(i) >= 0 && slot[size_t(g.father(i))] >= 0)
            o.insert(u("f"), slot[size_t(g.father(i))]);
        if (g.mother(i) >= 0 && slot[size_t(g.mother(i))] >= 0)
            o.insert(u("m"), slot[size_t(g.mother(i))]);
        QJsonArray spouses;
        for (int s : g.spouses(i)) {
            if (slot[size_t(s)] < 0)
                continue;
            QJsonObject sp{{u("i"), slot[size_t(s)]}};
            // The wedding is about two persons: shown only when neither is shown in part.
            const ShareMarriage* m = marriages.value({p.key, g.person(s).key});
            if (m && !limited && !(living[size_t(s)] && limitedAt)) {
                if (m->evTar.isValid())
                    sp.insert(u("t"), dateText(m->evTar));
                if (m->ayrTar.isValid())
                    sp.insert(u("x"), dateText(m->ayrTar));
                if (!m->yer.trimmed().isEmpty())
                    sp.insert(u("y"), m->yer.trimmed());
                if ((options.remarks & RemarkMarriage) && !m->note.trimmed().isEmpty())
                    sp.insert(u("r"), m->note.trimmed());
            }
            spouses.append(sp);
        }
        if (!spouses.isEmpty())
            o.insert(u("sp"), spouses);
        if (const QJsonArray c = indexesOf(g.children(i)); !c.isEmpty())
            o.insert(u("c"), c);
        // Siblings through either parent, whether or not the parent is shared.
        std::vector<int> siblings;
        // The linear search keeps a sibling once even when both parents are shared with them.
        for (int parent : {g.father(i), g.mother(i)})
            if (parent >= 0)
                for (int c : g.children(parent))
                    if (c != i && std::find(siblings.begin(), siblings.end(), c) == siblings.end())
                        siblings.push_back(c);
        if (const QJsonArray sb = indexesOf(siblings); !sb.isEmpty())
            o.insert(u("sb"), sb);
        if (i != center)
            o.insert(u("rel"), sentences[n]);
        people.append(o);
        // Name, nickname and lineage are folded together with no separator, read back from the
        // values just written. A person shown in part therefore folds only the shown name.
        folded.append(
            FoldTurkishName(o.value(u("n")).toString() + o.value(u("l")).toString() + o.value(u("a")).toString()));
    }
    QJsonObject root;
    root.insert(u("v"), 1);
    root.insert(u("title"), options.title.trimmed().isEmpty() ? u("Aile Ağacı") : options.title.trimmed());
    root.insert(u("by"), options.sharedBy.trimmed());
    root.insert(u("at"), options.sharedAt.isValid() ? options.sharedAt.toString(u("dd.MM.yyyy HH:mm")) : QString());
    // The centre and all links are places in "p", not database keys.
    root.insert(u("center"), slot[size_t(center)]);
    root.insert(u("centerName"), centerName);
    root.insert(u("p"), people);
    root.insert(u("q"), folded);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray EscapeJsonForScript(const QByteArray& json)
{
    QByteArray out;
    // One sixteenth extra is reserved, since each escape is longer than the bytes it replaces.
    out.reserve(json.size() + json.size() / 16);
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            out += "\\u003c";
        else if (c == '>')
            out += "\\u003e";
        else if (c == '&')
            out += "\\u0026";
        else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
                 && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else
            out += c;
    }
    return out;
}
