// Tying the persons and couples of a GEDCOM file together: cross-references, birth families,
// the lineage check, couples with and without children, and the remarks.
#include "family/gedcom/GedcomMappingParts.h"
#include "family/names/PersonName.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace gedcom_detail {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The name as the report shows it, with the file's cross-reference; the remark takes the name only.
QString displayName(const GedcomPerson& p, bool withXref = true)
{
    // With withXref, a person without a name shows as the bare cross-reference. Without it, such a
    // person shows as "?".
    const QString n = FullName(p.text(u("AD")), p.text(u("SOYAD")));
    if (!withXref)
        return n.isEmpty() ? u("?") : n;
    return n.isEmpty() ? p.xref : n + u(" (") + p.xref + u(")");
}

// The person a pointer names; -1, with the link dropped and told, when the file has none.
int resolvePerson(MappingState& s, const QString& xref, int line, const QString& what)
{
    // A negative index means the pointer names no person. The drop is recorded at the pointer's
    // own line.
    const int found = s.personIndex.value(xref);
    if (found < 0)
        s.model.dropLink(line, what + u(" ") + xref + u(" kimlikli kişi dosyada yok; bu bağlantı alınmadı."));
    return found;
}

// A picture file the GEDCOM file names, looked for beside it.
QString findPicture(const QString& folder, QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(u("file://")))
        path = path.mid(7);
    const QFileInfo direct(QDir(folder).filePath(path));
    if (direct.isFile())
        return direct.absoluteFilePath();
    const QFileInfo beside(QDir(folder).filePath(QFileInfo(path).fileName()));
    return beside.isFile() ? beside.absoluteFilePath() : QString();
}

// Joins notes and remark into one text of at most width characters; what does not fit is told.
QString joinRemark(MappingState& s, int line, const QString& notes, const QStringList& remark, int width,
                   const QString& column)
{
    // Notes come first, then each remark entry, separated by " | ". The cut to width happens after
    // s.fit. For example, a 230-character text with width 200 keeps its first 200 characters and
    // reports the last 30 in a notice.
    QString full = notes;
    for (const QString& r : remark)
        full += (full.isEmpty() ? QString() : u(" | ")) + r;
    full = s.fit(line, column, full, 0, nullptr);
    if (full.size() > width) {
        s.model.notice(line, column + u(" ") + QString::number(width)
                                 + u(" karakteri aşıyor; sığmayan kısım alınmadı: ") + full.mid(width));
        full = full.left(width);
    }
    return full;
}

} // namespace

// The steps depend on each other, top to bottom. References are attached, then family members
// resolved from both sides, then each child's parents taken from the birth family. Lineage cycles
// are broken, and gender is inferred from family roles. The marriages of each pair are merged into
// one row, and pairs without a common child get an ES_KOD link. Each later step reads the parent
// and partner links the earlier ones settled.
void LinkGedcom(MappingState& s)
{
    GedcomModel& m = s.model;
    const int personCount = int(m.persons.size());
    // Notes, sources and pictures that point at records.
    for (const PendingRef& n : s.notes) {
        const auto it = s.noteTexts.constFind(n.xref);
        if (it == s.noteTexts.constEnd()) {
            m.notice(n.line, u("not kaydı ") + n.xref + u(" dosyada yok; alınmadı."));
            continue;
        }
        // n.family selects whether the note goes to the pending family or to the person. Several
        // notes are joined with newlines.
        QString& t = n.family ? s.rawFamilies[size_t(n.owner)].notes : m.persons[size_t(n.owner)].notes;
        t += (t.isEmpty() ? QString() : u("\n")) + s.fit(n.line, u("NOTE"), *it, 0, nullptr);
    }
    for (const PendingRef& r : s.sources) {
        // A source without a known title is shown by its cross-reference.
        const QString title = s.sourceTitles.value(r.xref, r.xref);
        (r.family ? s.rawFamilies[size_t(r.owner)].remark : m.persons[size_t(r.owner)].remark) << u("Kaynak: ") + title;
        m.notice(r.line, u("kaynak \"") + title + u("\" ") + (r.family ? u("evlilik açıklamasına") : u("açıklamaya"))
                             + u(" yazıldı."));
    }
    for (const PendingRef& o : s.objects) {
        // An xref that begins with the character 1 carries the file path itself after it. Any
        // other xref is looked up among the object records.
        QString file = o.xref.startsWith(QChar(1)) ? o.xref.mid(1) : s.objectFiles.value(o.xref);
        if (file.isEmpty()) {
            m.notice(o.line, u("resim kaydı ") + o.xref + u(" dosyada yok; alınmadı."));
            continue;
        }
        const QString found = findPicture(s.folder, file);
        if (found.isEmpty()) {
            m.notice(o.line, u("resim dosyası \"") + file + u("\" GEDCOM dosyasının yanında bulunamadı; alınmadı."));
            continue;
        }
        // Every picture found raises photoCount, and a later one replaces the photoFile of the
        // same person.
        m.persons[size_t(o.owner)].photoFile = found;
        ++m.photoCount;
    }

    // Partners and children of each family, from both sides.
    std::vector<std::vector<int>> childOf(
        static_cast<size_t>(personCount)); // families each person is a child of, in order
    for (size_t fi = 0; fi < m.families.size(); ++fi) {
        GedcomFamily& f = m.families[fi];
        RawFamily& raw = s.rawFamilies[fi];
        if (!raw.husband.isEmpty())
            f.husband = resolvePerson(s, raw.husband, raw.husbandLine, u("eş (HUSB)"));
        if (!raw.wife.isEmpty())
            f.wife = resolvePerson(s, raw.wife, raw.wifeLine, u("eş (WIFE)"));
        // A person named both husband and wife keeps the husband role; the wife link is dropped
        // and reported.
        if (f.husband >= 0 && f.husband == f.wife) {
            m.dropLink(raw.wifeLine, u("aynı kişi ailede hem koca hem eş olarak kayıtlı: ") + raw.wife
                                         + u("; eş (WIFE) bağlantısı alınmadı."));
            f.wife = -1;
        }
        for (const auto& [xref, line] : raw.children) {
            const int c = resolvePerson(s, xref, line, u("çocuk (CHIL)"));
            if (c < 0)
                continue;
            if (c == f.husband || c == f.wife) {
                m.dropLink(line, displayName(m.persons[size_t(c)])
                                     + u(" kendi ailesinde hem ebeveyn hem çocuk olarak kayıtlı; çocuk bağlantısı "
                                         "alınmadı."));
                continue;
            }
            // A child named twice in one family record is kept once.
            if (std::find(f.children.begin(), f.children.end(), c) == f.children.end())
                f.children.push_back(c);
        }
    }
    for (int pi = 0; pi < personCount; ++pi) {
        for (const FamcLink& link : s.rawPersons[size_t(pi)].famc) {
            const int family = s.familyIndex.value(link.xref);
            if (family < 0) {
                m.dropLink(link.line, displayName(m.persons[size_t(pi)]) + u(": aile ") + link.xref
                                          + u(" dosyada yok; bu bağlantı alınmadı."));
                continue;
            }
            GedcomFamily& f = m.families[size_t(family)];
            // A FAMC link naming one of the family's own partners is dropped and reported, and the
            // person is not added as a child.
            if (pi == f.husband || pi == f.wife) {
                if (std::find(f.children.begin(), f.children.end(), pi) == f.children.end())
                    m.dropLink(link.line, displayName(m.persons[size_t(pi)])
                                              + u(" kendi ailesinde hem ebeveyn hem çocuk olarak kayıtlı; çocuk "
                                                  "bağlantısı alınmadı."));
                continue;
            }
            if (std::find(f.children.begin(), f.children.end(), pi) == f.children.end())
                f.children.push_back(pi);
        }
    }
    // childOf is filled only after both the CHIL and the FAMC passes, so it lists each person's
    // families in family index order.
    for (size_t fi = 0; fi < m.families.size(); ++fi)
        for (int c : m.families[fi].children)
            childOf[size_t(c)].push_back(int(fi));
    // FAMS pointers only have their target checked. A family's partners come from its HUSB and
    // WIFE lines alone.
    for (size_t pi = 0; pi < s.rawPersons.size(); ++pi)
        for (const auto& [xref, line] : s.rawPersons[pi].fams)
            if (s.familyIndex.value(xref) < 0)
                m.dropLink(line,
                           displayName(m.persons[pi]) + u(": aile ") + xref + u(" dosyada yok; bu bağlantı alınmadı."));

    // The birth family gives the parents; other families (adoption, foster) are told.
    auto pediFor = [&](int person, int family) -> QString {
        for (const FamcLink& l : s.rawPersons[size_t(person)].famc) {
            if (s.familyIndex.value(l.xref) == family)
                return l.pedi;
        }
        return QString();
    };
    auto coupleName = [&](const GedcomFamily& f, bool withXref = true) {
        QStringList names;
        if (f.husband >= 0)
            names << displayName(m.persons[size_t(f.husband)], withXref);
        if (f.wife >= 0)
            names << displayName(m.persons[size_t(f.wife)], withXref);
        return names.join(u(" ve "));
    };
    for (int pi = 0; pi < personCount; ++pi) {
        const std::vector<int>& fams = childOf[size_t(pi)];
        if (fams.empty())
            continue;
        GedcomPerson& p = m.persons[size_t(pi)];
        int birth = -1;
        for (int f : fams) {
            const QString pedi = pediFor(pi, f);
            // The birth family is the first whose pedigree is empty or BIRTH. A child with no PEDI
            // at all takes his first family.
            if (pedi.isEmpty() || pedi == QLatin1String("BIRTH")) {
                birth = f;
                break;
            }
        }
        // When every family has another pedigree, the first one still supplies the parents. The
        // remark records its kind, for example "Ebeveynler (adopted)".
        if (birth < 0) {
            birth = fams.front();
            p.remark << u("Ebeveynler (") + pediFor(pi, birth).toLower() + u(")");
            m.notice(p.line, displayName(p) + u(" için doğum ailesi yok; ") + pediFor(pi, birth) + u(" ailesi (")
                                 + coupleName(m.families[size_t(birth)]) + u(") anne-baba olarak alındı."));
        }
        for (int f : fams) {
            if (f == birth)
                continue;
            const QString pedi = pediFor(pi, f);
            const QString label = pedi == QLatin1String("ADOPTED")  ? u("Evlat edinen aile")
                                  : pedi == QLatin1String("FOSTER") ? u("Koruyucu aile")
                                                                    : u("Diğer aile");
            p.remark << label + u(": ") + coupleName(m.families[size_t(f)], false);
            m.notice(p.line, displayName(p) + u(": ") + label.toLower() + u(" (") + coupleName(m.families[size_t(f)])
                                 + u(") için sütun yok; açıklamaya yazıldı."));
        }
        // A family without a husband or wife leaves that parent at -1.
        p.famc = birth;
        p.father = m.families[size_t(birth)].husband;
        p.mother = m.families[size_t(birth)].wife;
    }

    // Nobody may be his own ancestor: a depth-first walk over the parent links. A cycle loses
    // the link that closes it, the one written last in the file; the walk then starts again.
    std::vector<int> linkLine(size_t(personCount), 0); // the line that gave a person his parents
    // linkLine is the line that gave a person his parents: his CHIL line in the family, or his
    // latest FAMC line to it if that is later, or else the family record's line. A cycle is broken
    // at the link with the largest such line.
    for (int pi = 0; pi < personCount; ++pi) {
        const GedcomPerson& p = m.persons[size_t(pi)];
        if (p.famc < 0)
            continue;
        for (const auto& [xref, line] : s.rawFamilies[size_t(p.famc)].children)
            if (xref == p.xref)
                linkLine[size_t(pi)] = line;
        for (const FamcLink& l : s.rawPersons[size_t(pi)].famc)
            if (s.familyIndex.value(l.xref) == p.famc)
                linkLine[size_t(pi)] = std::max(linkLine[size_t(pi)], l.line);
        if (!linkLine[size_t(pi)])
            linkLine[size_t(pi)] = m.families[size_t(p.famc)].line;
    }
    // Persons already done stay done after a link is dropped: dropping only removes links.
    std::vector<char> state(size_t(personCount), 0); // 0 new, 1 on the path, 2 done
    // resume lets the walk restart from the person whose walk found the cycle. Earlier starts are
    // all marked done.
    int resume = 0;
    for (bool again = true; again;) {
        again = false;
        for (int start = resume; start < personCount && !again; ++start) {
            if (state[size_t(start)])
                continue;
            // An iterative depth-first walk. Each stack entry is a person and a step: 0 visits the
            // father, 1 the mother, 2 finishes the person and pops it.
            std::vector<std::pair<int, int>> stack{{start, 0}};
            state[size_t(start)] = 1;
            while (!stack.empty()) {
                auto& [node, step] = stack.back();
                const GedcomPerson& p = m.persons[size_t(node)];
                const int next = step == 0 ? p.father : step == 1 ? p.mother : -2;
                ++step;
                if (next == -2) {
                    state[size_t(node)] = 2;
                    stack.pop_back();
                    continue;
                }
                if (next < 0)
                    continue;
                // next is already on the current path, so the path from next down to node, plus
                // node's link to next, forms a cycle. For example, if A's father is B and B's
                // father is A, the walk from A pushes B, and B's father A is on the path.
                // Whichever of A and B has the later linkLine loses his father link.
                if (state[size_t(next)] == 1) {
                    // The cycle: from next up the path to node, and node's link to next.
                    size_t from = stack.size() - 1;
                    while (stack[from].first != next)
                        --from;
                    // Among the cycle's members, the one with the strictly largest linkLine is
                    // chosen. On a tie node keeps the choice.
                    int child = node;
                    for (size_t k = from; k < stack.size(); ++k)
                        if (linkLine[size_t(stack[k].first)] > linkLine[size_t(child)])
                            child = stack[k].first;
                    GedcomPerson& c = m.persons[size_t(child)];
                    // In the cycle, the chosen child's parent is the entry above it on the stack,
                    // or next when the child is node itself.
                    const size_t at = child == node ? stack.size() - 1 : [&] {
                        size_t k = from;
                        while (stack[k].first != child)
                            ++k;
                        return k;
                    }();
                    const int parent = at + 1 < stack.size() ? stack[at + 1].first : next;
                    const bool father = c.father == parent;
                    m.dropLink(linkLine[size_t(child)],
                               displayName(c) + u(" kendi atası olarak kayıtlı (soy döngüsü); döngüyü kapatan ")
                                   + (father ? u("babası ") : u("annesi ")) + displayName(m.persons[size_t(parent)])
                                   + u(" bağlantısı alınmadı."));
                    (father ? c.father : c.mother) = -1;
                    // Only the path's entries go back to new. Persons finished during this walk
                    // stay done, because removing a link cannot create a new cycle.
                    for (const auto& entry : stack)
                        state[size_t(entry.first)] = 0;
                    resume = start;
                    again = true;
                    break;
                }
                if (state[size_t(next)] == 0) {
                    state[size_t(next)] = 1;
                    stack.emplace_back(next, 0);
                }
            }
        }
    }

    // Gender from the place in a family when the file gives none.
    for (const GedcomFamily& f : m.families) {
        // Role 0 is the husband, written as CINSIYET "0", and role 1 is the wife, "1". A person
        // who is husband in one family and wife in another gets the first role, and the later
        // family is reported as a conflict.
        for (int role = 0; role < 2; ++role) {
            const int pi = role == 0 ? f.husband : f.wife;
            if (pi < 0)
                continue;
            GedcomPerson& p = m.persons[size_t(pi)];
            const QString want = role == 0 ? u("0") : u("1");
            const QString has = p.text(u("CINSIYET"));
            if (has.isEmpty()) {
                p.setText(u("CINSIYET"), want);
                m.notice(p.line, displayName(p) + u(": cinsiyet yazılmamış; ailedeki yerinden ")
                                     + (role == 0 ? u("Bay") : u("Bayan")) + u(" sayıldı."));
            } else if (has != want && !s.ours) { // our own files keep the roles of the marriage row
                m.notice(f.line, displayName(p) + u(" ailede ") + (role == 0 ? u("koca (HUSB)") : u("eş (WIFE)"))
                                     + u(" olarak kayıtlı, cinsiyeti ise ")
                                     + (has == QLatin1String("0") ? u("Bay") : u("Bayan")) + u("."));
            }
        }
    }
    // Persons still without a gender are reported once each, after every family has been tried.
    for (const GedcomPerson& p : m.persons)
        if (!p.hasText(u("CINSIYET")))
            m.notice(p.line, displayName(p) + u(": cinsiyet bilinmiyor; boş bırakıldı."));

    // Couples: one marriage row per pair; a pair without a common child is linked by ES_KOD.
    QSet<quint64> parentPairs, rows, linked;
    // Packs two indexes into one 64-bit key, first index in the high half, so (a, b) and (b, a)
    // are different pairs.
    auto pairKey = [](int a, int b) { return (quint64(quint32(a)) << 32) | quint32(b); };

    // The marriages of each pair, over all its family records: the latest fills the row, the
    // earlier ones (with their divorces) go to the remark. A state the file does not state is
    // never written: a divorce stays with the marriage it ended.
    {
        std::vector<std::vector<int>> byPair;
        QHash<quint64, int> pairSlot;
        for (size_t fi = 0; fi < m.families.size(); ++fi) {
            GedcomFamily& f = m.families[fi];
            // A family without both partners gets no row. Its events are still copied, the last
            // marriage and the last divorce winning, and their texts go to the remark. The loop
            // over couples below later moves all of this to the single partner's remark.
            if (f.husband < 0 || f.wife < 0) {
                RawFamily& raw = s.rawFamilies[fi];
                for (const FamilyEvent& e : raw.marriages) {
                    f.evTar = e.date;
                    f.yer = e.place;
                    if (!e.dateText.isEmpty())
                        raw.remark << u("Evlilik tarihi: ") + e.dateText;
                    if (!e.detail.isEmpty())
                        raw.remark << u("Evlilik türü: ") + e.detail;
                }
                for (const FamilyEvent& e : raw.divorces) {
                    f.ayrTar = e.date;
                    raw.remark << u("Boşanma") + (e.dateText.isEmpty() ? QString() : u(": ") + e.dateText);
                }
                continue;
            }
            if (!f.marriageRow)
                continue;
            // Family records are grouped by pair, and the groups are kept in the order each pair
            // first appears.
            const quint64 key = pairKey(f.husband, f.wife);
            const auto it = pairSlot.constFind(key);
            if (it == pairSlot.constEnd()) {
                pairSlot.insert(key, int(byPair.size()));
                byPair.push_back({int(fi)});
            } else {
                byPair[size_t(*it)].push_back(int(fi));
            }
        }
        // An episode is one marriage of a pair together with the divorces assigned to it. A record
        // without any MARR gets one episode whose marriage is null.
        struct Episode {
            int family = 0;
            const FamilyEvent* marriage = nullptr;
            std::vector<const FamilyEvent*> divorces;
        };
        auto dateOf = [](const FamilyEvent& e) {
            return e.date.isValid() ? e.date.toString(u("dd.MM.yyyy")) : e.dateText;
        };
        auto describe = [&](const Episode& e) {
            QStringList parts;
            if (e.marriage) {
                if (const QString d = dateOf(*e.marriage); !d.isEmpty())
                    parts << d;
                if (!e.marriage->place.isEmpty())
                    parts << e.marriage->place;
                if (!e.marriage->detail.isEmpty())
                    parts << u("türü: ") + e.marriage->detail;
            }
            QString text = u("Önceki evlilik") + (parts.isEmpty() ? QString() : u(": ") + parts.join(u(", ")));
            for (const FamilyEvent* d : e.divorces) {
                QStringList dp;
                if (const QString t = dateOf(*d); !t.isEmpty())
                    dp << t;
                if (!d->place.isEmpty())
                    dp << d->place;
                if (!d->detail.isEmpty())
                    dp << u("nedeni: ") + d->detail;
                text += u("; boşanma") + (dp.isEmpty() ? QString() : u(": ") + dp.join(u(", ")));
            }
            return text;
        };
        for (const std::vector<int>& families : byPair) {
            std::vector<Episode> episodes;
            for (int fi : families) {
                const RawFamily& raw = s.rawFamilies[size_t(fi)];
                const size_t first = episodes.size();
                for (const FamilyEvent& e : raw.marriages)
                    episodes.push_back({fi, &e, {}});
                if (episodes.size() == first)
                    episodes.push_back({fi, nullptr, {}});
                for (const FamilyEvent& d : raw.divorces) {
                    // The marriage a divorce ended: the last one before it, by date when both
                    // have one, otherwise by its place in the record.
                    size_t owner = first;
                    // Only marriages of the same record are candidates. The owner is the last one
                    // dated before the divorce, or the last one written before it when either
                    // lacks a year. For example, marriages in 1950 and 1970 with a divorce in 1960
                    // give the 1950 marriage. With no candidate, the record's first episode takes
                    // it.
                    for (size_t k = first; k < episodes.size(); ++k) {
                        const FamilyEvent* mr = episodes[k].marriage;
                        if (!mr)
                            continue;
                        const bool before =
                            d.year > 0 && mr->year > 0
                                ? (d.date.isValid() && mr->date.isValid() ? mr->date <= d.date : mr->year <= d.year)
                                : mr->line < d.line;
                        if (before)
                            owner = k;
                    }
                    episodes[owner].divorces.push_back(&d);
                }
            }
            // Latest last: by year when every marriage has one, otherwise in the file's order.
            bool allDated = true;
            // One undated or null marriage keeps every episode in file order, that is, family
            // order and then event order.
            for (const Episode& e : episodes)
                allDated &= e.marriage && e.marriage->year > 0;
            if (allDated)
                std::stable_sort(episodes.begin(), episodes.end(), [](const Episode& a, const Episode& b) {
                    if (a.marriage->date.isValid() && b.marriage->date.isValid())
                        return a.marriage->date < b.marriage->date;
                    return a.marriage->year < b.marriage->year;
                });
            // The current episode is the last one that has a marriage. If none has one, it is the
            // last episode.
            size_t current = episodes.size() - 1;
            for (size_t k = episodes.size(); k-- > 0;)
                if (episodes[k].marriage) {
                    current = k;
                    break;
                }
            const Episode& now = episodes[current];
            GedcomFamily& row = m.families[size_t(now.family)];
            RawFamily& rowRaw = s.rawFamilies[size_t(now.family)];
            QStringList history;
            for (size_t k = 0; k < episodes.size(); ++k)
                if (k != current && (episodes[k].marriage || !episodes[k].divorces.empty()))
                    history << describe(episodes[k]);
            if (now.marriage) {
                row.evTar = now.marriage->date;
                row.yer = now.marriage->place;
                if (!now.marriage->dateText.isEmpty())
                    rowRaw.remark << u("Evlilik tarihi: ") + now.marriage->dateText;
                if (!now.marriage->detail.isEmpty()) {
                    // Only the program's own files put the marriage kind in EK_1, at 30
                    // characters, with any overflow going to the remark. Other files keep it only
                    // in the remark.
                    if (s.ours)
                        row.ek1 = s.fit(now.marriage->line, u("EK_1"), now.marriage->detail, 30, &rowRaw.remark);
                    else {
                        rowRaw.remark << u("Evlilik türü: ") + now.marriage->detail;
                        m.notice(now.marriage->line,
                                 u("evlilik türü \"") + now.marriage->detail + u("\" evlilik açıklamasına yazıldı."));
                    }
                }
            }
            if (!now.divorces.empty()) {
                // The row takes the last divorce of the current marriage. A divorce with no date,
                // text or detail is kept as the word "Boşanmış", so the state is not lost.
                const FamilyEvent& d = *now.divorces.back();
                row.ayrTar = d.date;
                if (!d.dateText.isEmpty())
                    rowRaw.remark << u("Ayrılma tarihi: ") + d.dateText;
                if (!d.detail.isEmpty())
                    row.ek2 = s.fit(d.line, u("EK_2"), d.detail, 30, &rowRaw.remark);
                if (!d.place.isEmpty())
                    rowRaw.remark << u("Boşanma yeri: ") + d.place;
                if (!d.date.isValid() && d.dateText.isEmpty() && d.detail.isEmpty()) {
                    rowRaw.remark << u("Boşanmış");
                    m.notice(d.line, u("tarihsiz boşanma açıklamaya \"Boşanmış\" olarak yazıldı."));
                }
            }
            // Earlier marriages first in the remark, in their order.
            for (auto it = history.crbegin(); it != history.crend(); ++it)
                rowRaw.remark.prepend(*it);
            for (int fi : families) {
                if (fi == now.family)
                    continue;
                GedcomFamily& other = m.families[size_t(fi)];
                RawFamily& otherRaw = s.rawFamilies[size_t(fi)];
                // The pair's other records lose their row. Their remarks and notes move to the
                // row's record and are cleared, so the check below does not report them again as
                // lost.
                other.marriageRow = false;
                rowRaw.remark << otherRaw.remark;
                if (!otherRaw.notes.isEmpty())
                    rowRaw.notes += (rowRaw.notes.isEmpty() ? QString() : u("\n")) + otherRaw.notes;
                otherRaw.remark.clear();
                otherRaw.notes.clear();
                const int later = std::max(other.line, row.line);
                m.notice(later, coupleName(other) + u(" için ikinci aile kaydı (")
                                    + QString::number(std::min(other.line, row.line))
                                    + u(". satırdakiyle aynı çift): evlilik satırına en son evlilik yazıldı, "
                                        "öncekiler evlilik açıklamasına."));
            }
        }
    }
    // Pairs that share a child are already linked through that child, so they get no ES_KOD.
    for (const GedcomPerson& p : m.persons)
        if (p.father >= 0 && p.mother >= 0)
            parentPairs.insert(pairKey(p.father, p.mother));
    for (size_t fi = 0; fi < m.families.size(); ++fi) {
        GedcomFamily& f = m.families[fi];
        RawFamily& raw = s.rawFamilies[fi];
        const bool couple = f.husband >= 0 && f.wife >= 0;
        if (!couple) {
            f.marriageRow = false;
            const bool details = f.evTar.isValid() || f.ayrTar.isValid() || !f.yer.isEmpty() || !f.ek1.isEmpty()
                                 || !f.ek2.isEmpty() || !raw.notes.isEmpty() || !raw.remark.isEmpty();
            if (details) {
                // For example, a wife-only family with a marriage date adds "Tek eşli aile:
                // evlilik dd.MM.yyyy, ..." to the wife's remark. A family with neither partner
                // loses its details, and only a notice records them.
                const int one = f.husband >= 0 ? f.husband : f.wife;
                QStringList parts;
                if (f.evTar.isValid())
                    parts << u("evlilik ") + f.evTar.toString(u("dd.MM.yyyy"));
                if (!f.yer.isEmpty())
                    parts << f.yer;
                parts << raw.remark;
                if (!raw.notes.isEmpty())
                    parts << raw.notes;
                if (one >= 0)
                    m.persons[size_t(one)].remark << u("Tek eşli aile: ") + parts.join(u(", "));
                m.notice(f.line, u("ailede iki eş yok; evlilik bilgileri ")
                                     + (one >= 0 ? u("kişinin açıklamasına yazıldı.") : u("alınmadı.")));
            }
            continue;
        }
        const quint64 key = pairKey(f.husband, f.wife);
        // Only one row is kept per pair. A later record of the same pair that still holds a row
        // loses it.
        if (rows.contains(key) && f.marriageRow) {
            f.marriageRow = false;
            m.notice(f.line, coupleName(f)
                                 + u(" için ikinci aile kaydı: çift başına tek evlilik satırı tutulur; bu kaydın "
                                     "evlilik bilgileri alınmadı."));
        }
        if (f.marriageRow) {
            rows.insert(key);
            ++m.coupleCount;
            // EV_NOT holds the record's notes and remark joined and cut to 200 characters.
            f.evNot = joinRemark(s, f.line, raw.notes, raw.remark, 200, u("EV_NOT"));
        } else if (!raw.remark.isEmpty() || !raw.notes.isEmpty()) {
            m.notice(f.line, coupleName(f) + u(": evlilik satırı yazılmadığı için açıklaması alınmadı."));
        }
        // Each pair without a common child is linked once, unless its ES_KOD holder is "YOK".
        if (parentPairs.contains(key) || linked.contains(key) || raw.esHolder == QLatin1String("YOK"))
            continue;
        linked.insert(key);
        GedcomPerson& h = m.persons[size_t(f.husband)];
        GedcomPerson& w = m.persons[size_t(f.wife)];
        // The holder named by esHolder takes the link, with the wife as holder unless it says
        // "HUSB". If the holder already points elsewhere, the other partner holds it. If both
        // already have links, the pair is recorded only in both remarks.
        GedcomPerson* first = raw.esHolder == QLatin1String("HUSB") ? &h : &w;
        GedcomPerson* second = first == &h ? &w : &h;
        if (first->esKod < 0)
            first->esKod = first == &h ? f.wife : f.husband;
        else if (second->esKod < 0)
            second->esKod = second == &h ? f.wife : f.husband;
        else {
            h.remark << u("Çocuksuz eşi: ") + displayName(w, false);
            w.remark << u("Çocuksuz eşi: ") + displayName(h, false);
            m.notice(f.line, coupleName(f) + u(": iki kişinin de başka bir çocuksuz eş bağlantısı var; bu bağlantı ")
                                 + u("kurulamadı (kişi başına tek eş bağlantısı tutulur), açıklamalarına yazıldı."));
        }
    }

    // With s.spool set, the remark columns are not filled here; FinishRemark fills one person's
    // when it is called.
    if (!s.spool)
        for (GedcomPerson& p : m.persons)
            FinishRemark(s, p);
}

void FinishRemark(MappingState& s, GedcomPerson& p)
{
    // The remark column: notes first, then what the other columns could not hold.
    if (p.notes.isEmpty() && p.remark.isEmpty())
        return;
    // K_NOT is written only when there are notes or remark entries. It holds the notes first, then
    // the remark, cut to 200 characters with the overflow reported.
    p.setText(u("K_NOT"), joinRemark(s, p.line, p.notes, p.remark, 200, u("K_NOT")));
}

} // namespace gedcom_detail
