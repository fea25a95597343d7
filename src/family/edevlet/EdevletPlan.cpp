/*
 * Turns a parsed e-Devlet kinship report into an import plan: which persons to add, which match
 * existing database persons, and which parent links to write. Planner::run sets the order. It
 * indexes the existing persons, makes one person per report row, then runs linkAll, match and
 * decideWrites. Persons live in plan.persons and are referred to everywhere by position. `add` is
 * the only way in, and it keeps byId and byChain in step. Anything doubtful goes into
 * plan.problems as user-facing text rather than stopping the plan.
 */
#include "family/edevlet/EdevletPlan.h"

#include "family/names/NameFolding.h"
#include "family/names/PersonName.h"
#include "family/names/TurkishCase.h"

#include <QMultiHash>
#include <QRegularExpression>

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

// The widths of the KISI columns written here; what is longer goes whole into K_NOT.
constexpr int kAdWidth = 30, kSoyadWidth = 30, kDogYerWidth = 50, kMHalWidth = 5, kOzelKodWidth = 20, kKNotWidth = 200;

// One character per step, picked by the step's enum value, so that string's order must follow
// KinStep. The report's own person has an empty chain and an empty key.
QString chainKey(const QList<KinStep>& steps)
{
    QString k;
    for (KinStep s : steps)
        k += QLatin1Char("FMSD"[int(s)]);
    return k;
}

// The line of K_NOT that keeps the register; matching finds an earlier import by it.
QString registerLine(const QString& place, const QString& chs)
{
    // `match` searches existing K_NOT texts for this exact line (folded), so changing its wording
    // stops earlier imports from being recognised.
    return u(u"Nüfus kaydı: ") + place + (chs.isEmpty() ? QString() : u(u", cilt-hane-sıra ") + chs);
}

class Planner {
public:
    Planner(const EdevletReport& r, const QList<EdevletExisting>& e, const EdevletPlanOptions& o)
        : report(r), existing(e), options(o)
    {}

    EdevletPlan run();

private:
    // The report, existing list and options are held by reference, so a Planner must not outlive
    // its arguments; PlanEdevletImport uses it as a temporary.
    const EdevletReport& report;
    const QList<EdevletExisting>& existing;
    const EdevletPlanOptions& options;
    EdevletPlan plan;
    // Only persons with a parsed chain are here, and one chain can hold several persons when the
    // report repeats it.
    QHash<QString, QList<int>> byChain; // chainKey -> persons
    // Made-up persons get ids built from their origin, so asking for the same one again returns
    // the existing index instead of adding a copy.
    QHash<QString, int> byId;
    QMultiHash<QString, int> existingByName; // folded "ad|soyad" -> index into existing
    QMultiHash<QString, int> existingByCode; // OZEL_KOD1 -> index into existing
    QHash<qint64, int> existingByKey;

    QString name(const QString& printed) const
    {
        const QString t = printed.simplified();
        // Unless keepCapitals is set, names are converted with TurkishTitleCase.
        return options.keepCapitals ? t : TurkishTitleCase(t);
    }
    void addNote(EdevletPerson& p, const QString& line) const
    {
        // Each note goes on its own line after any earlier ones.
        p.kNot += (p.kNot.isEmpty() ? QString() : u(u"\n")) + line;
    }
    QString label(const EdevletPerson& p) const
    {
        const QString who = FullName(p.ad, p.soyad);
        // Row persons are labelled by their report row number; made-up persons by their chain
        // text.
        if (p.row >= 0)
            return u(u"Sıra %1 (%2, %3)").arg(report.rows[p.row].number).arg(p.chain, who);
        return u(u"%1 (%2)").arg(p.chain, who.isEmpty() ? u(u"adı bilinmiyor") : who);
    }
    int add(EdevletPerson p)
    {
        // Unticked persons are still listed, so the preview can show them, but are marked not
        // included.
        p.included = !options.unticked.contains(p.id);
        // The index is taken before the append, so it equals the new person's position.
        byId.insert(p.id, int(plan.persons.size()));
        if (p.chainKnown)
            byChain[chainKey(p.steps)] << int(plan.persons.size());
        plan.persons << p;
        return int(plan.persons.size()) - 1;
    }
    void fillFromRow(EdevletPerson& p, const EdevletRow& r);
    bool maleOf(const QList<KinStep>& steps) const;
    const EdevletRow* rowOf(int person) const
    {
        const int r = plan.persons[person].row;
        return r >= 0 ? &report.rows[r] : nullptr;
    }
    int resolve(const QList<KinStep>& steps, const QString& hint, const QString& hintSurname, const QString& why);
    int otherParent(int parent, int child, bool fatherSide);
    void match();
    void linkAll();
    void decideWrites();
};

bool Planner::maleOf(const QList<KinStep>& steps) const
{
    // The last step gives the sex. For the empty chain the report's own person decides ("0" is
    // male), and when nothing is known male is assumed.
    if (!steps.isEmpty())
        return IsMaleStep(steps.last());
    const auto it = byChain.find(QString());
    if (it != byChain.end() && !it->isEmpty())
        return plan.persons[it->first()].cinsiyet == QLatin1String("0");
    return true;
}

void Planner::fillFromRow(EdevletPerson& p, const EdevletRow& r)
{
    const QString where = u(u"Sıra %1").arg(r.number);
    p.ad = name(r.ad);
    // A surname printed as "-" means none and is stored empty.
    p.soyad = r.soyad.trimmed() == QLatin1String("-") ? QString() : name(r.soyad);
    const QString c = FoldTurkishName(r.cinsiyet);
    // The folded text is compared, so both the letters and the whole words are accepted. Anything
    // else falls back to the sex implied by the kinship chain, and the fallback is reported.
    if (c == QLatin1String("e") || c == QLatin1String("erkek"))
        p.cinsiyet = QStringLiteral("0");
    else if (c == QLatin1String("k") || c == QLatin1String("kadin"))
        p.cinsiyet = QStringLiteral("1");
    else if (!p.steps.isEmpty()) {
        p.cinsiyet = IsMaleStep(p.steps.last()) ? QStringLiteral("0") : QStringLiteral("1");
        plan.problems << u(u"%1: cinsiyet \"%2\" anlaşılamadı; yakınlıktan alındı.").arg(where, r.cinsiyet);
    } else {
        plan.problems << u(u"%1: cinsiyet \"%2\" anlaşılamadı; boş bırakıldı.").arg(where, r.cinsiyet);
    }
    p.dogYer = name(r.dogumYeri);
    QString remark;
    p.dogTar = EdevletDate(r.dogumTarihi, &remark);
    if (!remark.isEmpty()) {
        addNote(p, u(u"Doğum tarihi: ") + remark);
        plan.problems << u(u"%1: doğum tarihi %2; Açıklama'ya yazıldı.").arg(where, remark);
    }
    const QString durum = FoldTurkishName(r.durum);
    // A folded status beginning with "olu" reads the death date. A missing date only adds a note,
    // while an unreadable one is also reported.
    if (durum.startsWith(QLatin1String("olu"))) {
        remark.clear();
        p.olTar = EdevletDate(r.olumTarihi, &remark);
        if (r.olumTarihi.isEmpty()) {
            addNote(p, u(u"Ölmüş; ölüm tarihi belgede yok."));
        } else if (!remark.isEmpty()) {
            addNote(p, u(u"Ölüm tarihi: ") + remark);
            plan.problems << u(u"%1: ölüm tarihi %2; Açıklama'ya yazıldı.").arg(where, remark);
        }
    } else if (!durum.isEmpty() && durum != QLatin1String("sag")) {
        addNote(p, u(u"Durumu: ") + r.durum);
        plan.problems << u(u"%1: durum \"%2\" anlaşılamadı; Açıklama'ya yazıldı.").arg(where, r.durum);
    }
    const QString m = FoldTurkishName(r.medeniHal);
    if (m == QLatin1String("evli"))
        p.mHal = QStringLiteral("Evli");
    else if (m == QLatin1String("bekar"))
        p.mHal = QStringLiteral("Bekar");
    else if (m == QLatin1String("dul"))
        p.mHal = QStringLiteral("Dul");
    else if (!r.medeniHal.isEmpty() && r.medeniHal != QLatin1String("-")) {
        // An unrecognised marital status is kept as printed if it fits the 5-character column;
        // otherwise it goes to K_NOT.
        if (r.medeniHal.size() <= kMHalWidth)
            p.mHal = r.medeniHal;
        else
            addNote(p, u(u"Medeni hali: ") + r.medeniHal);
    }
    // The register code goes into ozelKod1 only when it fits 20 characters. It still reaches K_NOT
    // through the register line either way.
    if (r.ciltHaneSira.size() <= kOzelKodWidth)
        p.ozelKod1 = r.ciltHaneSira;
    // The register line is put first in K_NOT, ahead of notes added earlier.
    if (!r.kayitYeri.isEmpty() || !r.ciltHaneSira.isEmpty())
        p.kNot = registerLine(r.kayitYeri, r.ciltHaneSira) + (p.kNot.isEmpty() ? QString() : u(u"\n") + p.kNot);
    // The whole name is saved in K_NOT before the column value is cut to its width.
    if (p.ad.size() > kAdWidth) {
        addNote(p, u(u"Adı: ") + p.ad);
        plan.problems << u(u"%1: ad %2 harften uzun; tamamı Açıklama'da.").arg(where).arg(kAdWidth);
        p.ad = p.ad.left(kAdWidth);
    }
    if (p.soyad.size() > kSoyadWidth) {
        addNote(p, u(u"Soyadı: ") + p.soyad);
        plan.problems << u(u"%1: soyad %2 harften uzun; tamamı Açıklama'da.").arg(where).arg(kSoyadWidth);
        p.soyad = p.soyad.left(kSoyadWidth);
    }
    if (p.dogYer.size() > kDogYerWidth) {
        addNote(p, u(u"Doğum yeri: ") + p.dogYer);
        plan.problems << u(u"%1: doğum yeri %2 harften uzun; tamamı Açıklama'da.").arg(where).arg(kDogYerWidth);
        p.dogYer = p.dogYer.left(kDogYerWidth);
    }
}

// The person of a chain: the one of the report, or one made up from hint (the name the linked
// person's row gives), marked as such.
int Planner::resolve(const QList<KinStep>& steps, const QString& hint, const QString& hintSurname, const QString& why)
{
    // A single person on the chain is taken directly unless a hint is given and that person was
    // itself made up. Then the hint's folded name must match; otherwise another made-up person is
    // created.
    const QString key = chainKey(steps);
    const QList<int> found = byChain.value(key);
    if (found.size() == 1 && (hint.isEmpty() || plan.persons[found[0]].origin == EdevletOrigin::Row))
        return found[0];
    const QString folded = FoldTurkishName(hint);
    // With several persons on one chain, the hint picks the one with the same folded first name.
    for (int i : found)
        if (FoldTurkishName(plan.persons[i].ad) == folded)
            return i;
    if (!found.isEmpty() && hint.isEmpty())
        return found[0];
    // Not in the report: made from the name its child's row gives.
    EdevletPerson p;
    p.origin = EdevletOrigin::MissingMiddle;
    p.steps = steps;
    p.chain = KinChainText(steps);
    // The id combines the chain key and the folded hint. Example: two children whose rows both
    // print the same father name on a missing chain resolve to one made-up father.
    p.id = u(u"m:") + key + QLatin1Char(':') + folded;
    if (const auto it = byId.find(p.id); it != byId.end())
        return *it;
    p.ad = name(hint);
    p.soyad = hintSurname;
    p.cinsiyet = maleOf(steps) ? QStringLiteral("0") : QStringLiteral("1");
    p.note = u(u"Belgede yok; ") + why;
    p.kNot = u(u"e-Devlet soy belgesinde yok; ") + why;
    // A missing person with no name is still added, unnamed, so the chain stays connected.
    if (p.ad.isEmpty())
        plan.problems << u(u"%1: belgede yok ve adı bilinmiyor; adsız eklenir.").arg(p.chain);
    return add(p);
}

int Planner::otherParent(int parent, int child, bool fatherSide)
{
    // Only row persons have a printed parent name, so made-up children yield no other parent.
    const EdevletRow* r = rowOf(child);
    if (!r)
        return -1;
    const QString printed = fatherSide ? r->babaAdi : r->anaAdi;
    if (printed.isEmpty() || printed == QLatin1String("-"))
        return -1;
    // The id is built from the known parent's id and the printed name, so siblings naming the same
    // other parent share one made-up person.
    const QString id = u(u"o:") + plan.persons[parent].id + QLatin1Char(':') + FoldTurkishName(printed);
    if (const auto it = byId.find(id); it != byId.end())
        return *it;
    EdevletPerson p;
    p.origin = EdevletOrigin::OtherParent;
    // With chainKnown false the person stays out of byChain, and linkAll skips it when the loop
    // reaches it.
    p.chainKnown = false;
    p.id = id;
    p.ad = name(printed);
    // A father gives his surname to the child; a mother's maiden name the report does not give.
    p.soyad = fatherSide ? plan.persons[child].soyad : QString();
    p.cinsiyet = fatherSide ? QStringLiteral("0") : QStringLiteral("1");
    const QString whose = FullName(plan.persons[child].ad, plan.persons[child].soyad);
    p.chain = u(u"%1 kişisinin %2").arg(whose, fatherSide ? u(u"babası") : u(u"annesi"));
    p.note = u(u"Belgede yok; %1. sıranın %2 bilgisinden eklendi.")
                 .arg(r->number)
                 .arg(fatherSide ? u(u"Baba Adı") : u(u"Ana Adı"));
    p.kNot = u(u"e-Devlet soy belgesinde yok; %1 kişisinin %2 bilgisinden eklendi.")
                 .arg(whose, fatherSide ? u(u"Baba Adı") : u(u"Ana Adı"));
    // Listed even when not wanted, so that the preview can tick it back.
    const int i = add(p);
    // With createOtherParents off the person is still added but excluded, so decideWrites writes
    // none of its links.
    if (!options.createOtherParents)
        plan.persons[i].included = false;
    return i;
}

void Planner::linkAll()
{
    // Persons made up on the way are linked in turn, so the loop runs to the list's end.
    for (int i = 0; i < plan.persons.size(); ++i) {
        // A copy, because resolve and otherParent may append to plan.persons and invalidate a
        // reference into it.
        const EdevletPerson e = plan.persons[i];
        if (!e.chainKnown || e.steps.isEmpty())
            continue;
        // `up` is the chain of the person one step nearer to the report's own person.
        const QList<KinStep> up = e.steps.mid(0, e.steps.size() - 1);
        const KinStep last = e.steps.last();
        // An up step means e is a parent of the person on `up`.
        if (IsUpStep(last)) {
            // e is the father or mother of the person of the shorter chain.
            QString hint, hintSurname, why = u(u"adı bilinmiyor");
            // Example: "FF" exists but "F" does not. `below` is the empty chain, and the missing
            // father's name comes from the subject's own Baba Adı.
            if (!up.isEmpty() && IsUpStep(up.last()) && !byChain.contains(chainKey(up))) {
                // That child is missing too: its name comes from its own child's row.
                const QList<KinStep> below = up.mid(0, up.size() - 1);
                const QList<int> c = byChain.value(chainKey(below));
                if (!c.isEmpty() && rowOf(c[0])) {
                    const bool male = IsMaleStep(up.last());
                    hint = male ? rowOf(c[0])->babaAdi : rowOf(c[0])->anaAdi;
                    if (male)
                        hintSurname = plan.persons[c[0]].soyad;
                    why = u(u"%1. sıranın %2 bilgisinden eklendi.")
                              .arg(rowOf(c[0])->number)
                              .arg(male ? u(u"Baba Adı") : u(u"Ana Adı"));
                }
            }
            const int child = resolve(up, hint, hintSurname, why);
            // Links run from child to parent and are not written yet; decideWrites sets `write`.
            plan.links << EdevletLink{child, i, IsMaleStep(last), false, QString()};
            if (const EdevletRow* r = rowOf(child)) {
                const QString given = IsMaleStep(last) ? r->babaAdi : r->anaAdi;
                // A printed parent name that disagrees with the linked parent is reported, but the
                // link is kept.
                if (!given.isEmpty() && FoldTurkishName(given) != FoldTurkishName(e.ad))
                    plan.problems << u(u"%1: %2 \"%3\", bağlanan %4 adı \"%5\".")
                                         .arg(label(plan.persons[child]),
                                              IsMaleStep(last) ? u(u"Baba Adı") : u(u"Ana Adı"), given,
                                              IsMaleStep(last) ? u(u"babanın") : u(u"annenin"), e.ad);
            }
        } else {
            // e is a son or daughter of the person of the shorter chain.
            const bool parentMale = maleOf(up);
            const EdevletRow* r = rowOf(i);
            const QString hint = r ? (parentMale ? r->babaAdi : r->anaAdi) : QString();
            const QString why = r ? u(u"%1. sıranın %2 bilgisinden eklendi.")
                                        .arg(r->number)
                                        .arg(parentMale ? u(u"Baba Adı") : u(u"Ana Adı"))
                                  : u(u"adı bilinmiyor");
            // Only a father passes a surname to the made-up parent; a mother gets an empty
            // surname.
            const int parent = resolve(up, hint, parentMale ? e.soyad : QString(), why);
            plan.links << EdevletLink{i, parent, parentMale, false, QString()};
            if (r && !hint.isEmpty() && FoldTurkishName(hint) != FoldTurkishName(plan.persons[parent].ad))
                plan.problems << u(u"%1: %2 \"%3\", bağlanan %4 adı \"%5\".")
                                     .arg(label(plan.persons[i]), parentMale ? u(u"Baba Adı") : u(u"Ana Adı"), hint,
                                          parentMale ? u(u"babanın") : u(u"annenin"), plan.persons[parent].ad);
            // e's row also names the parent on the other side, who is made up or reused through
            // otherParent.
            const int other = otherParent(parent, i, !parentMale);
            if (other >= 0)
                plan.links << EdevletLink{i, other, !parentMale, false, QString()};
        }
    }
}

void Planner::match()
{
    // Sets the match without touching candidates; callers add the key to candidates themselves.
    auto apply = [&](EdevletPerson& p, int x, const QString& reason) {
        p.matchKey = existing[x].key;
        p.matchReason = reason;
    };
    for (EdevletPerson& p : plan.persons) {
        // Every person, made-up ones included, lists all existing persons with the same folded
        // name and surname as candidates for the preview.
        const QString nameKey = FoldTurkishName(p.ad) + QLatin1Char('|') + FoldTurkishName(p.soyad);
        for (auto it = existingByName.constFind(nameKey); it != existingByName.cend() && it.key() == nameKey; ++it)
            p.candidates << existing[*it].key;
        // Only row persons are matched automatically; made-up persons are matched only through
        // their children below.
        if (p.origin != EdevletOrigin::Row)
            continue;
        const EdevletRow& r = report.rows[p.row];
        QList<int> hits;
        QString reason;
        // The first rule requires the same folded name, surname and birth date.
        if (p.dogTar.isValid())
            for (auto it = existingByName.constFind(nameKey); it != existingByName.cend() && it.key() == nameKey; ++it)
                if (existing[*it].dogTar == p.dogTar)
                    hits << *it;
        if (!hits.isEmpty())
            reason = u(u"ad, soyad ve doğum tarihi aynı");
        // Without a date hit, the register code must agree, with the same first name and the same
        // register line inside the existing K_NOT.
        if (hits.isEmpty() && !r.ciltHaneSira.isEmpty()) {
            const QString line = FoldTurkishName(registerLine(r.kayitYeri, r.ciltHaneSira));
            for (auto it = existingByCode.constFind(r.ciltHaneSira);
                 it != existingByCode.cend() && it.key() == r.ciltHaneSira; ++it)
                if (FoldTurkishName(existing[*it].ad) == FoldTurkishName(p.ad)
                    && FoldTurkishName(existing[*it].kNot).contains(line))
                    hits << *it;
            if (!hits.isEmpty())
                reason = u(u"nüfus kaydı, cilt-hane-sıra ve ad aynı");
        }
        if (!hits.isEmpty()) {
            // The first hit is taken, and several hits are reported.
            apply(p, hits[0], reason);
            if (!p.candidates.contains(p.matchKey))
                p.candidates << p.matchKey;
            if (hits.size() > 1)
                plan.problems << u(u"%1: veritabanında %2 kişiyle eşleşiyor; ilki (%3) seçildi.")
                                     .arg(label(p))
                                     .arg(hits.size())
                                     .arg(p.matchKey);
        }
    }
    // A matched child's parent already in the database is the same person as the parent the
    // report gives (or the one made up for it), when the names agree.
    for (bool changed = true; changed;) {
        changed = false;
        for (const EdevletLink& l : plan.links) {
            const EdevletPerson& c = plan.persons[l.child];
            EdevletPerson& p = plan.persons[l.parent];
            if (!c.matchKey || p.matchKey || options.matchChoice.contains(p.id))
                continue;
            const int x = existingByKey.value(c.matchKey, -1);
            const qint64 there = x < 0 ? 0 : (l.father ? existing[x].father : existing[x].mother);
            const int y = existingByKey.value(there, -1);
            if (y < 0 || FoldTurkishName(existing[y].ad) != FoldTurkishName(p.ad))
                continue;
            apply(p, y,
                  u(u"eşleşen %1 kişisinin %2").arg(FullName(c.ad, c.soyad), l.father ? u(u"babası") : u(u"annesi")));
            if (!p.candidates.contains(p.matchKey))
                p.candidates << p.matchKey;
            changed = true;
        }
    }
    // Manual choices are applied last and override everything. A choice of 0 removes the match,
    // and a key missing from the database is reported while the automatic match stays.
    for (EdevletPerson& p : plan.persons) {
        const auto it = options.matchChoice.find(p.id);
        if (it == options.matchChoice.end())
            continue;
        if (*it == 0) {
            p.matchKey = 0;
            p.matchReason.clear();
        } else if (existingByKey.contains(*it)) {
            p.matchKey = *it;
            p.matchReason = u(u"elle seçildi");
        } else {
            plan.problems << u(u"%1: seçilen kişi (%2) veritabanında yok.").arg(label(p)).arg(*it);
        }
    }
}

void Planner::decideWrites()
{
    // `seen` allows one father link and one mother link per child; later ones are only noted and
    // reported.
    QSet<QString> seen;
    for (EdevletLink& l : plan.links) {
        const EdevletPerson& c = plan.persons[l.child];
        const EdevletPerson& p = plan.persons[l.parent];
        // A link with an excluded side is neither written nor noted.
        if (!c.included || !p.included)
            continue;
        const QString side = l.father ? u(u"babası") : u(u"annesi");
        const QString once = c.id + (l.father ? QLatin1String("|F") : QLatin1String("|M"));
        if (seen.contains(once)) {
            l.note = u(u"kişinin %1 zaten bağlanıyor").arg(side);
            plan.problems << label(c) + u(u": ikinci bir ") + side + u(u" bulundu; bağlanmadı.");
            continue;
        }
        seen.insert(once);
        // A new child has no parent stored yet, so its link is always written.
        if (!c.matchKey) {
            l.write = true;
            continue;
        }
        const int x = existingByKey.value(c.matchKey, -1);
        const qint64 there = x < 0 ? 0 : (l.father ? existing[x].father : existing[x].mother);
        // A matched child gets the link only when the database has no parent on that side. The
        // same parent is "already linked". A different parent is kept and the conflict reported.
        if (there == 0) {
            l.write = true;
        } else if (p.matchKey == there) {
            l.note = u(u"zaten bağlı");
        } else {
            l.note = u(u"veritabanında başka bir %1 var; değiştirilmedi").arg(side);
            plan.problems << label(c) + u(u": veritabanında başka bir ") + side
                                 + u(u" (%1) kayıtlı; bağ kurulmadı.").arg(there);
        }
    }
}

EdevletPlan Planner::run()
{
    // The code index uses the trimmed OZEL_KOD1 value.
    for (int i = 0; i < existing.size(); ++i) {
        const EdevletExisting& x = existing[i];
        existingByName.insert(FoldTurkishName(x.ad) + QLatin1Char('|') + FoldTurkishName(x.soyad), i);
        if (!x.ozelKod1.isEmpty())
            existingByCode.insert(x.ozelKod1.trimmed(), i);
        existingByKey.insert(x.key, i);
    }
    plan.problems << report.problems;
    for (int r = 0; r < report.rows.size(); ++r) {
        const EdevletRow& row = report.rows[r];
        EdevletPerson p;
        p.origin = EdevletOrigin::Row;
        p.row = r;
        p.id = u(u"r%1").arg(row.number);
        // A repeated row number gets the row index appended, so ids stay unique.
        if (byId.contains(p.id))
            p.id += u(u"-%1").arg(r);
        const KinChain chain = ParseKinChain(row.yakinlik);
        p.chainKnown = chain.ok;
        p.steps = chain.steps;
        p.chain = row.yakinlik;
        // An unparsed chain leaves the person unlinked, since linkAll skips persons with
        // chainKnown false.
        if (!chain.ok)
            plan.problems << u(u"Sıra %1: yakınlık \"%2\" anlaşılamadı (\"%3\" bilinmiyor); kişi bağsız alınır.")
                                 .arg(row.number)
                                 .arg(row.yakinlik, chain.unknownWord);
        fillFromRow(p, row);
        add(p);
    }
    // Chains made only of steps without 'S' or 'D' letters that occur more than once are reported;
    // the empty chain is not.
    for (const auto& [key, list] : byChain.asKeyValueRange())
        if (list.size() > 1 && !key.isEmpty() && !key.contains(QLatin1Char('S')) && !key.contains(QLatin1Char('D')))
            plan.problems
                << u(u"\"%1\" belgede %2 kez var.").arg(KinChainText(plan.persons[list[0]].steps)).arg(list.size());
    // The order matters. match follows the links that linkAll makes, and decideWrites reads the
    // match keys.
    linkAll();
    match();
    decideWrites();
    // Only included, unmatched persons have their K_NOT length checked; the part past 200
    // characters is quoted in the problem.
    for (const EdevletPerson& p : plan.persons)
        if (p.included && !p.matchKey && p.kNot.size() > kKNotWidth)
            plan.problems << u(u"%1: Açıklama %2 harften uzun; %2 harften sonrası yazılamaz: \"%3\"")
                                 .arg(label(p))
                                 .arg(kKNotWidth)
                                 .arg(p.kNot.mid(kKNotWidth));
    // Each included person counts once, as either matched or new.
    for (const EdevletPerson& p : plan.persons) {
        if (!p.included)
            continue;
        if (p.matchKey)
            ++plan.matchedCount;
        else
            ++plan.newCount;
    }
    for (const EdevletLink& l : plan.links)
        plan.linkCount += l.write ? 1 : 0;
    return plan;
}

} // namespace

QString EdevletPlan::summary() const
{
    return u(u"%1 kişi eklendi, %2 kişi eşleşti, %3 ebeveyn bağı kuruldu")
        .arg(newCount)
        .arg(matchedCount)
        .arg(linkCount);
}

QDate EdevletDate(const QString& text, QString* remark)
{
    // `remark` must not be null. It is cleared first, so an empty remark means nothing doubtful.
    remark->clear();
    const QString t = text.trimmed();
    // Empty text or "-" gives an invalid date with no remark.
    if (t.isEmpty() || t == QLatin1String("-"))
        return {};
    // Accepts day, month and a four-digit year separated by dots or slashes.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) {
        *remark = u(u"okunamadı (\"%1\")").arg(t);
        return {};
    }
    const int d = m.captured(1).toInt(), mo = m.captured(2).toInt(), y = m.captured(3).toInt();
    // A zero month means only the year is known: "00.00.1920" gives no date and the remark carries
    // 1920.
    if (mo == 0) {
        *remark = u(u"yalnızca yıl: %1").arg(y);
        return {};
    }
    // A zero day keeps month and year: "00.05.1920" gives the remark with "05/1920".
    if (d == 0) {
        *remark = u(u"yalnızca ay ve yıl: %1/%2").arg(mo, 2, 10, QLatin1Char('0')).arg(y);
        return {};
    }
    const QDate date(y, mo, d);
    // An impossible date such as "31.02.1920" gets a remark and is returned invalid.
    if (!date.isValid())
        *remark = u(u"geçersiz (\"%1\")").arg(t);
    return date;
}

EdevletPlan PlanEdevletImport(const EdevletReport& report, const QList<EdevletExisting>& existing,
                              const EdevletPlanOptions& options)
{
    // The Planner is a temporary, which is valid because its references live only for this call.
    return Planner(report, existing, options).run();
}
