/*
 * Maps a GEDCOM file into a GedcomModel of persons and families. Each record gets the matching
 * column, remark or notice. MapGedcomInto counts records to reserve room, then has ReadGedcom call
 * onRecord for each record in file order. Individuals and families go to MapIndividual and
 * MapFamily, while note, source and object records only fill lookup tables. Every line handled is
 * marked used, and MappingState::report sends a notice for each line left over. Pointers to notes,
 * sources, objects and families are only queued, so LinkGedcom must run last, once every record
 * and table exists.
 */
#include "family/gedcom/GedcomMapping.h"

#include "family/gedcom/GedcomCharset.h"
#include "family/gedcom/GedcomDate.h"
#include "family/gedcom/GedcomMappingParts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace gedcom_detail {

namespace {

// Shorthand for turning the UTF-8 literals in this file, Turkish letters included, into QStrings.
QString u(const char* s) { return QString::fromUtf8(s); }

// Our own tags that carry a KISI column as it is.
const QHash<QString, QString>& ownColumnTags()
{
    // Maps the underscore tags this program writes itself to the KISI column each fills unchanged.
    // The map is built once and checked by MapIndividual only after its own specific branches.
    static const QHash<QString, QString> tags = {
        {u("_AILE_AD"), u("AILE_AD")},       {u("_GURUP_KOD"), u("GURUP_KOD")}, {u("_GURUP"), u("GURUP")},
        {u("_OZEL_KOD1"), u("OZEL_KOD1")},   {u("_OZEL_KOD2"), u("OZEL_KOD2")}, {u("_M_HAL"), u("M_HAL")},
        {u("_ASKERLIK"), u("ASKERLIK")},     {u("_CEP_TEL1"), u("CEP_TEL1")},   {u("_CEP_TEL2"), u("CEP_TEL2")},
        {u("_SAGLIK"), u("SAGLIK")},         {u("_S_NOT"), u("S_NOT")},         {u("_KAYDEDEN"), u("KAYDEDEN")},
        {u("_DUZENLEYEN"), u("DUZENLEYEN")},
    };
    return tags;
}

// Given names and surname of a NAME line: "Ali Rıza /Yılmaz/ Jr." and its GIVN, SURN, NICK.
struct NameParts {
    // rest holds the text after the second slash, plus any NPFX and NSFX that are not already part
    // of the name.
    QString given, surname, nickname, rest;
};

// Splits the NAME value at its first two slashes. For example, "Ali Rıza /Yılmaz/ Jr." gives given
// "Ali Rıza", surname "Yılmaz" and rest "Jr.". With one slash, as in "Ali /Yılmaz", everything
// after it is the surname. With no slash, the whole value is the given name. Non-empty GIVN and
// SURN children then take the place of the split parts.
NameParts nameParts(GedcomRecord& r, int i)
{
    NameParts n;
    const QString v = r.lines[size_t(i)].value;
    const qsizetype a = v.indexOf(QLatin1Char('/'));
    const qsizetype b = a >= 0 ? v.indexOf(QLatin1Char('/'), a + 1) : -1;
    if (a >= 0) {
        n.given = v.left(a).simplified();
        n.surname = (b > a ? v.mid(a + 1, b - a - 1) : v.mid(a + 1)).simplified();
        n.rest = b > a ? v.mid(b + 1).simplified() : QString();
    } else {
        n.given = v.simplified();
    }
    const QString givn = r.take(i, u("GIVN")).simplified();
    const QString surn = r.take(i, u("SURN")).simplified();
    const QString spfx = r.take(i, u("SPFX")).simplified();
    if (!givn.isEmpty())
        n.given = givn;
    if (!surn.isEmpty())
        n.surname = spfx.isEmpty() || n.surname.startsWith(spfx) ? surn : spfx + u(" ") + surn;
    n.nickname = r.take(i, u("NICK")).simplified();
    // Name prefixes and suffixes have no column of their own; they stay with the name's rest.
    for (const char* t : {"NPFX", "NSFX"}) {
        const QString x = r.take(i, u(t)).simplified();
        // A prefix or suffix already in the rest or the given name is not added a second time.
        if (!x.isEmpty() && !n.rest.contains(x) && !n.given.contains(x))
            n.rest = (n.rest + u(" ") + x).trimmed();
    }
    return n;
}

// Date of an event into a DATE column, or into the remark when it is not one exact day.
void takeDate(MappingState& s, GedcomRecord& r, int event, QDate* column, QStringList* remark, const QString& what)
{
    // With no DATE child the column is left as it was.
    const int d = r.child(event, u("DATE"));
    // An absent DATE leaves the column untouched.
    if (d < 0)
        return;
    GedcomLine& line = r.lines[size_t(d)];
    // Marked used before parsing, so report does not list the DATE line even when it ends up in
    // the remark.
    line.used = true;
    const GedcomDateValue v = ParseGedcomDate(line.value);
    // Only an exact day fits a QDate column. An empty date is dropped without a word. Any other
    // kind goes into the remark as written, with a notice that carries the parser's note.
    if (v.kind == GedcomDateValue::Kind::Exact) {
        *column = v.date;
        return;
    }
    if (v.kind == GedcomDateValue::Kind::Empty)
        return;
    remark->append(what + u(": ") + line.value.simplified());
    s.model.notice(line.lineNo, what + u(" \"") + line.value.simplified() + u("\" tam bir gün değil (") + v.note
                                    + u("); açıklamaya yazıldı."));
}

// Date and place of a family event; the date as written when it is not one exact day.
FamilyEvent familyEvent(MappingState& s, GedcomRecord& r, int event)
{
    FamilyEvent e;
    // The event's own line number is kept so that later notices about this event can point at it.
    e.line = r.lines[size_t(event)].lineNo;
    if (const int d = r.child(event, u("DATE")); d >= 0) {
        GedcomLine& line = r.lines[size_t(d)];
        line.used = true;
        const GedcomDateValue v = ParseGedcomDate(line.value);
        if (v.kind == GedcomDateValue::Kind::Exact) {
            e.date = v.date;
            e.year = v.date.year();
        } else if (v.kind != GedcomDateValue::Kind::Empty) {
            e.dateText = line.value.simplified();
            // For a date that is not exact, the first 3–4 digit number stands in as the year. For
            // example, "ABT 1890" gives 1890 and "BET 1890 AND 1895" gives 1890. With no such
            // number, captured() is empty and toInt() yields 0.
            static const QRegularExpression year(QStringLiteral("\\b(\\d{3,4})\\b"));
            e.year = year.match(e.dateText).captured(1).toInt();
            s.model.notice(line.lineNo, u("tarih \"") + e.dateText + u("\" tam bir gün değil (") + v.note
                                            + u("); açıklamaya yazıldı."));
        }
    }
    if (const int pl = r.child(event, u("PLAC")); pl >= 0) {
        r.lines[size_t(pl)].used = true;
        // Width 0 makes fit only check the characters and never shorten, and no remark is passed.
        e.place = s.fit(r.lines[size_t(pl)].lineNo, u("YER"), r.lines[size_t(pl)].value.simplified(), 0, nullptr);
    }
    return e;
}

// An address structure: ADDR with its parts, PHON, FAX, EMAIL under lines[i] (or the record).
struct Address {
    // text is the ADDR value with its ADR, POST and CTRY parts added on further lines. phones and
    // faxes keep every PHON and FAX. other holds labelled EMAIL and WWW values.
    QString text, city, state;
    QStringList phones, faxes, other;
};

// Reads the address structure under lines[i]. PHON, FAX, EMAIL and WWW are looked for beside ADDR
// under lines[i], not under ADDR.
Address takeAddress(GedcomRecord& r, int i)
{
    Address a;
    const int addr = r.child(i, u("ADDR"));
    if (addr >= 0) {
        r.lines[size_t(addr)].used = true;
        a.text = r.lines[size_t(addr)].value.trimmed();
        QStringList lines;
        // A part already contained in the ADDR text is skipped. For example, ADDR "Kızılay Cad. 5,
        // Ankara" with POST "Ankara" adds no new line.
        for (const char* t : {"ADR1", "ADR2", "ADR3"})
            if (const QString x = r.take(addr, u(t)).trimmed(); !x.isEmpty() && !a.text.contains(x))
                lines << x;
        a.city = r.take(addr, u("CITY")).trimmed();
        a.state = r.take(addr, u("STAE")).trimmed();
        for (const char* t : {"POST", "CTRY"})
            if (const QString x = r.take(addr, u(t)).trimmed(); !x.isEmpty() && !a.text.contains(x))
                lines << x;
        if (!lines.isEmpty())
            a.text = a.text.isEmpty() ? lines.join(u("\n")) : a.text + u("\n") + lines.join(u("\n"));
    }
    for (int c : r.children(i)) {
        GedcomLine& l = r.lines[size_t(c)];
        if (l.tag == QLatin1String("PHON")) {
            a.phones << l.value.trimmed();
            l.used = true;
        } else if (l.tag == QLatin1String("FAX")) {
            a.faxes << l.value.trimmed();
            l.used = true;
        } else if (l.tag == QLatin1String("EMAIL") || l.tag == QLatin1String("WWW")) {
            a.other << (l.tag == QLatin1String("EMAIL") ? u("E-posta: ") : u("Web: ")) + l.value.trimmed();
            l.used = true;
        }
    }
    return a;
}

// Texts of NOTE lines under lines[i]: inline ones now, pointers later.
QString takeNotes(MappingState& s, GedcomRecord& r, int i, int owner, bool family)
{
    // Inline NOTE and SNOTE texts are joined with newlines and returned. Pointer notes are queued
    // in s.notes with owner and family flag, to be linked after all records are read. Empty inline
    // notes are marked used but give nothing.
    QStringList out;
    for (int c : r.children(i)) {
        GedcomLine& l = r.lines[size_t(c)];
        if (l.tag != QLatin1String("NOTE") && l.tag != QLatin1String("SNOTE"))
            continue;
        l.used = true;
        if (l.isPointer())
            s.notes.push_back({owner, l.value, l.lineNo, family});
        else if (!l.value.trimmed().isEmpty())
            out << l.value;
    }
    return out.join(u("\n"));
}

// Handles the one photo a person takes. A pointer OBJE is queued for linking. An inline OBJE needs
// a FILE child, and without one only a notice is made.
void takePhoto(MappingState& s, GedcomRecord& r, int obje, int owner)
{
    GedcomLine& l = r.lines[size_t(obje)];
    l.used = true;
    if (l.isPointer()) {
        s.objects.push_back({owner, l.value, l.lineNo, false});
        return;
    }
    const int file = r.child(obje, u("FILE"));
    if (file < 0) {
        s.model.notice(l.lineNo, u("OBJE satırında dosya (FILE) yok; alınmadı."));
        return;
    }
    r.lines[size_t(file)].used = true;
    for (int c : r.children(file))
        r.lines[size_t(c)].used = true; // FORM, TITL of the file
    // FORM and TITL may stand under OBJE as well as under FILE, so both places are marked.
    for (int c : r.children(obje))
        if (r.lines[size_t(c)].tag == QLatin1String("FORM") || r.lines[size_t(c)].tag == QLatin1String("TITL"))
            r.lines[size_t(c)].used = true;
    // An inline file is queued in s.objects like a pointer, with a leading marker character before
    // the trimmed path.
    s.objects.push_back(
        {owner, u("\x01") + r.lines[size_t(file)].value.trimmed(), r.lines[size_t(file)].lineNo, false});
}

// Marks a line and everything below it. This relies on the lines being in file order, so the
// subtree ends at the first later line whose level is not deeper.
void markSubtree(GedcomRecord& r, int i)
{
    r.lines[size_t(i)].used = true;
    const int level = r.lines[size_t(i)].level;
    for (size_t j = size_t(i) + 1; j < r.lines.size() && r.lines[j].level > level; ++j)
        r.lines[j].used = true;
}

// An event without a column of its own: "Vaftiz: 3 MAR 1890, Konya".
QString eventSummary(GedcomRecord& r, int i)
{
    // Builds "label: value, TYPE, DATE, PLAC, AGNC, CAUS" from whatever is present. For example, 1
    // CHR with DATE 3 MAR 1890 and PLAC Konya gives "Vaftiz: 3 MAR 1890, Konya". A bare "Y" value
    // only asserts the event and is left out. Children other than these five stay unused and are
    // reported.
    GedcomLine& l = r.lines[size_t(i)];
    l.used = true;
    QStringList parts;
    const QString value = l.value.trimmed();
    if (!value.isEmpty() && value != QLatin1String("Y"))
        parts << value;
    for (const char* t : {"TYPE", "DATE", "PLAC", "AGNC", "CAUS"})
        if (const QString x = r.take(i, u(t)).simplified(); !x.isEmpty())
            parts << x;
    return EventLabel(l.tag) + (parts.isEmpty() ? QString() : u(": ") + parts.join(u(", ")));
}

} // namespace

QString EventLabel(const QString& tag)
{
    // Turkish labels for event and fact tags that have no column.
    static const QHash<QString, QString> labels = {
        {u("CHR"), u("Vaftiz")},
        {u("BAPM"), u("Vaftiz")},
        {u("BURI"), u("Defin")},
        {u("CREM"), u("Yakılma")},
        {u("ADOP"), u("Evlat edinme")},
        {u("EMIG"), u("Göç (çıkış)")},
        {u("IMMI"), u("Göç (giriş)")},
        {u("NATU"), u("Vatandaşlık")},
        {u("CENS"), u("Nüfus sayımı")},
        {u("RELI"), u("Din")},
        {u("NATI"), u("Uyruk")},
        {u("TITL"), u("Unvan")},
        {u("DSCR"), u("Görünüş")},
        {u("RESI"), u("İkamet")},
        {u("EVEN"), u("Olay")},
        {u("FACT"), u("Bilgi")},
        {u("GRAD"), u("Mezuniyet")},
        {u("RETI"), u("Emeklilik")},
        {u("PROP"), u("Mülk")},
        {u("WILL"), u("Vasiyet")},
        {u("PROB"), u("Veraset")},
        {u("IDNO"), u("Kimlik no")},
        {u("SSN"), u("Sosyal güvenlik no")},
        {u("CAST"), u("Kast")},
        {u("NCHI"), u("Çocuk sayısı")},
        {u("NMR"), u("Evlilik sayısı")},
        {u("ENGA"), u("Nişan")},
        {u("MARB"), u("Evlilik duyurusu")},
        {u("MARC"), u("Evlilik sözleşmesi")},
        {u("MARL"), u("Evlilik izni")},
        {u("MARS"), u("Evlilik anlaşması")},
        {u("ANUL"), u("İptal")},
        {u("DIVF"), u("Boşanma başvurusu")},
        {u("CONF"), u("Konfirmasyon")},
        {u("FCOM"), u("İlk komünyon")},
        {u("BARM"), u("Bar mitzvah")},
        {u("BASM"), u("Bat mitzvah")},
        {u("BLES"), u("Kutsama")},
        {u("ORDN"), u("Ruhban atanma")},
        {u("ADOP"), u("Evlat edinme")},
    };
    // A tag not in the table is its own label. For example, a second BIRT, which MapIndividual
    // sends here, is labelled "BIRT".
    return labels.value(tag, tag);
}

// Passes the value through TransliterateToWin1254 and sends a notice with the old and new text
// when anything changed. A positive width also cuts the value: at width 30, a 45-character value
// gets a notice, its full text goes into the remark when one is given, and it is cut to 30 and
// trimmed, so it may end shorter.
QString MappingState::fit(int line, const QString& what, const QString& value, int width, QStringList* remark)
{
    bool changed = false;
    QString v = TransliterateToWin1254(value, &changed);
    if (changed)
        model.notice(line, what + u(" \"") + value + u("\" Türkçe karakter kümesinde olmayan harfler içeriyor; \"") + v
                               + u("\" olarak yazıldı."));
    if (width > 0 && v.size() > width) {
        model.notice(line, what + u(" ") + QString::number(width)
                               + u(" karakterden uzun; kısaltıldı, tamamı açıklamaya yazıldı: ") + v);
        if (remark)
            remark->append(what + u(" (tamamı): ") + v);
        v = v.left(width).trimmed();
    }
    return v;
}

// Fills a text column by the rule that the first value wins. An empty value after trimming is
// ignored. A second value for a filled column goes into the remark with a notice instead of
// overwriting. Otherwise the value is fitted to KisiColumnWidth of the column.
void MappingState::put(GedcomPerson& p, int line, const QString& column, const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return;
    if (p.hasText(column)) {
        p.remark << column + u(": ") + v;
        model.notice(line, column + u(" zaten dolu; ikinci değer \"") + v + u("\" açıklamaya yazıldı."));
        return;
    }
    p.setText(column, fit(line, column, v, KisiColumnWidth(column), &p.remark));
}

// Gives a notice for every line of the record still not marked used, with its value cut to 200
// characters. This must run after all branches of the record have marked what they took.
void MappingState::report(const GedcomRecord& r)
{
    for (const GedcomLine& l : r.lines)
        if (!l.used)
            model.notice(l.lineNo, u("alınmadı: ") + QString::number(l.level) + u(" ") + l.tag
                                       + (l.value.isEmpty() ? QString() : u(" ") + l.value.left(200)));
}

// Appends one person and its RawPerson together, so index is the same in persons, rawPersons and
// every queued note, source and object. The references p and raw are taken after the emplace_back
// calls and stay valid for this call.
void MapIndividual(MappingState& s, GedcomRecord& r)
{
    const int index = int(s.model.persons.size());
    s.model.persons.emplace_back();
    s.rawPersons.emplace_back();
    GedcomPerson& p = s.model.persons.back();
    RawPerson& raw = s.rawPersons.back();
    p.line = r.head().lineNo;
    p.xref = r.head().xref;
    r.lines[0].used = true;
    if (!p.xref.isEmpty())
        s.personIndex.insert(p.xref, index);
    // Flags that keep only the first NAME, SEX, OBJE, BIRT and DEAT. Later ones get notices, or
    // for BIRT and DEAT fall through to the summary branch.
    bool named = false, sexSeen = false, photoSeen = false, birthSeen = false, deathSeen = false;
    bool recordAddressTaken = false;
    // Counts phones over all address structures of the person, so that TEL1 and TEL2 are filled in
    // order.
    int phones = 0;
    for (int c : r.children(0)) {
        GedcomLine& l = r.lines[size_t(c)];
        const QString& tag = l.tag;
        const int line = l.lineNo;
        if (tag == QLatin1String("NAME")) {
            l.used = true;
            const QString type = r.take(c, u("TYPE")).toLower();
            const NameParts n = nameParts(r, c);
            // A NAME whose TYPE mentions a family, clan or lineage fills AILE_AD, with its surname
            // or, if there is none, its given name. It never counts as the person's name.
            const bool lineage = type.contains(u("aile")) || type.contains(u("sülale")) || type.contains(u("clan"))
                                 || type.contains(u("tribe")) || type.contains(u("lineage"));
            if (lineage) {
                s.put(p, line, u("AILE_AD"), n.surname.isEmpty() ? n.given : n.surname);
            } else if (!named) {
                named = true;
                s.put(p, line, u("AD"), n.given);
                s.put(p, line, u("SOYAD"), n.surname);
                s.put(p, line, u("LAKAP"), n.nickname);
                if (!n.rest.isEmpty()) {
                    p.remark << u("Ad eki: ") + n.rest;
                    s.model.notice(line, u("adın \"") + n.rest + u("\" eki için sütun yok; açıklamaya yazıldı."));
                }
            } else {
                // A further NAME only goes into the remark with its slashes removed. Its nickname
                // still reaches LAKAP when LAKAP is empty.
                const QString other = l.value.simplified().remove(QLatin1Char('/'));
                p.remark << u("Diğer adı: ") + other;
                s.model.notice(line, u("ikinci ad \"") + other + u("\" açıklamaya yazıldı."));
                if (!n.nickname.isEmpty())
                    s.put(p, line, u("LAKAP"), n.nickname);
            }
        } else if (tag == QLatin1String("SEX")) {
            l.used = true;
            const QString v = l.value.trimmed().toUpper();
            // Only the first SEX line counts, even when its value was unknown. M gives "0", F
            // gives "1", and anything else leaves CINSIYET empty.
            if (sexSeen) {
                s.model.notice(line, u("ikinci cinsiyet satırı alınmadı."));
            } else if (v == QLatin1String("M")) {
                p.setText(u("CINSIYET"), u("0"));
            } else if (v == QLatin1String("F")) {
                p.setText(u("CINSIYET"), u("1"));
            } else {
                s.model.notice(line, u("cinsiyet \"") + v + u("\" bilinmiyor; boş bırakıldı."));
            }
            sexSeen = true;
        } else if (tag == QLatin1String("BIRT") && !birthSeen) {
            l.used = birthSeen = true;
            takeDate(s, r, c, &p.dogTar, &p.remark, u("Doğum tarihi"));
            // A second PLAC under BIRT is not looked for and is reported as unused.
            if (const int pl = r.child(c, u("PLAC")); pl >= 0) {
                r.lines[size_t(pl)].used = true;
                s.put(p, r.lines[size_t(pl)].lineNo, u("DOG_YER"), r.lines[size_t(pl)].value);
            }
        } else if (tag == QLatin1String("DEAT") && !deathSeen) {
            l.used = deathSeen = true;
            takeDate(s, r, c, &p.olTar, &p.remark, u("Ölüm tarihi"));
            // The first letter picks the label: P is PLAC, C is CAUS, A is AGE. No KISI column
            // exists for these, so each goes to the remark.
            for (const char* t : {"PLAC", "CAUS", "AGE"}) {
                const int x = r.child(c, u(t));
                if (x < 0)
                    continue;
                GedcomLine& xl = r.lines[size_t(x)];
                xl.used = true;
                const QString label = t[0] == 'P' ? u("Ölüm yeri") : t[0] == 'C' ? u("Ölüm nedeni") : u("Ölüm yaşı");
                p.remark << label + u(": ") + xl.value.simplified();
                s.model.notice(xl.lineNo, label + u(" için sütun yok; açıklamaya yazıldı."));
            }
            // More than one character excludes the bare "Y" that only asserts the death.
            if (l.value.trimmed().size() > 1) {
                p.remark << u("Ölüm: ") + l.value.trimmed();
                s.model.notice(line, u("ölüm satırının metni açıklamaya yazıldı."));
            }
        } else if (tag == QLatin1String("RESI") || tag == QLatin1String("ADDR") || tag == QLatin1String("PHON")
                   || tag == QLatin1String("EMAIL")) {
            // The address structure stands under RESI, or (as some programs write it) directly.
            const bool resi = tag == QLatin1String("RESI");
            // Record-level ADDR, PHON and EMAIL lines are read all at once by the first of them,
            // through takeAddress on the record. Later siblings were already marked there and are
            // skipped.
            if (!resi && recordAddressTaken)
                continue;
            Address a;
            if (resi) {
                l.used = true;
                a = takeAddress(r, c);
                // DATE of the residence goes to the remark. PLAC stands in for the address only
                // when no ADDR text was found.
                if (const QString d = r.take(c, u("DATE")); !d.isEmpty())
                    p.remark << u("İkamet tarihi: ") + d;
                if (const QString pl = r.take(c, u("PLAC")); !pl.isEmpty() && a.text.isEmpty())
                    a.text = pl;
            } else {
                // Some programs write the address structure straight under the person.
                recordAddressTaken = true;
                a = takeAddress(r, 0);
            }
            s.put(p, line, u("ADRES"), a.text);
            s.put(p, line, u("ILCE"), a.city);
            s.put(p, line, u("IL"), a.state);
            // The first phone fills TEL1 and the second fills TEL2. From the third on, phones go
            // to the remark.
            for (const QString& ph : a.phones) {
                if (phones < 2)
                    s.put(p, line, phones == 0 ? u("TEL1") : u("TEL2"), ph);
                else {
                    p.remark << u("Tel: ") + ph;
                    s.model.notice(line, u("üçüncü telefon açıklamaya yazıldı."));
                }
                ++phones;
            }
            // E-mail, web and fax have no personal column, so each goes to the remark as a
            // labelled line.
            for (const QString& o : a.other + a.faxes) {
                p.remark << o;
                s.model.notice(line, o + u(" için sütun yok; açıklamaya yazıldı."));
            }
        } else if (tag == QLatin1String("OCCU")) {
            l.used = true;
            s.put(p, line, u("TIC_UNV"), l.value);
            // Work address, phones and faxes come from the structure under OCCU. Several phones
            // are joined with ", " into the one IS_TEL column.
            const Address a = takeAddress(r, c);
            s.put(p, line, u("IS_ADRES"), a.text);
            s.put(p, line, u("IS_ILCE"), a.city);
            s.put(p, line, u("IS_IL"), a.state);
            if (!a.phones.isEmpty())
                s.put(p, line, u("IS_TEL"), a.phones.join(u(", ")));
            if (!a.faxes.isEmpty())
                s.put(p, line, u("IS_FAX"), a.faxes.join(u(", ")));
            s.put(p, line, u("T_NOT"), takeNotes(s, r, c, index, false));
        } else if (tag == QLatin1String("EDUC")) {
            l.used = true;
            const QString v = l.value.trimmed();
            const QString school = r.take(c, u("AGNC")).trimmed();
            // The value counts as a degree when it fits MEZUNIYET or when AGNC names the school,
            // and fit cuts it if needed. A long value with no AGNC is taken as the school name.
            // The OKUL_AD put below then sees an empty school and does nothing.
            if (v.size() <= KisiColumnWidth(u("MEZUNIYET")) || !school.isEmpty())
                s.put(p, line, u("MEZUNIYET"), v);
            else
                s.put(p, line, u("OKUL_AD"), v);
            s.put(p, line, u("OKUL_AD"), school);
            const Address a = takeAddress(r, c);
            s.put(p, line, u("O_ILCE"), a.city);
            s.put(p, line, u("O_IL"), a.state);
            // PLAC is a second source for O_IL. If STAE already filled it, put sends PLAC to the
            // remark.
            if (const QString pl = r.take(c, u("PLAC")); !pl.isEmpty())
                s.put(p, line, u("O_IL"), pl);
            s.put(p, line, u("E_NOT"), takeNotes(s, r, c, index, false));
        } else if (tag == QLatin1String("NOTE") || tag == QLatin1String("SNOTE")) {
            l.used = true;
            if (l.isPointer())
                s.notes.push_back({index, l.value, line, false});
            else if (!l.value.trimmed().isEmpty())
                p.notes += (p.notes.isEmpty() ? QString() : u("\n")) + s.fit(line, u("NOTE"), l.value, 0, nullptr);
        } else if (tag == QLatin1String("OBJE")) {
            if (photoSeen) {
                // Further OBJE subtrees are marked used so that report stays quiet. Only the
                // notice says the picture was dropped.
                markSubtree(r, c);
                s.model.notice(line, u("kişinin ikinci resmi alınmadı (kartta tek fotoğraf var)."));
            } else {
                photoSeen = true;
                takePhoto(s, r, c, index);
            }
        } else if (tag == QLatin1String("REFN")) {
            l.used = true;
            // The first non-empty REFN becomes KISI_KOD, limited to 30 characters. Each later or
            // empty one only gets a notice.
            if (!p.hasText(u("KISI_KOD")) && !l.value.trimmed().isEmpty())
                p.setText(u("KISI_KOD"), s.fit(line, u("KISI_KOD"), l.value.trimmed(), 30, &p.remark));
            else
                s.model.notice(line, u("ikinci kişi kodu (REFN) \"") + l.value + u("\" alınmadı."));
            // The REFN TYPE is taken only to keep it out of the unused report.
            r.take(c, u("TYPE"));
        } else if (tag == QLatin1String("FAMC")) {
            l.used = true;
            // The family pointer and the upper-cased PEDI are kept for linking, together with the
            // line for notices.
            raw.famc.push_back({l.value.trimmed(), r.take(c, u("PEDI")).trimmed().toUpper(), line});
        } else if (tag == QLatin1String("FAMS")) {
            l.used = true; // the family lists its partners itself
            // Only the pointer and line are kept, because the family's own HUSB and WIFE lines
            // decide the partners.
            raw.fams.emplace_back(l.value.trimmed(), line);
        } else if (tag == QLatin1String("SOUR")) {
            l.used = true; // the citation's details (page, quality) are reported line by line
            if (l.isPointer())
                s.sources.push_back({index, l.value, line, false});
            else {
                p.remark << u("Kaynak: ") + l.value.simplified();
                s.model.notice(line, u("kaynak bilgisi açıklamaya yazıldı."));
            }
        } else if (tag == QLatin1String("CHAN") && s.ours) {
            // Our own files carry the entry date and who entered and edited the person here.
            markSubtree(r, c);
            const GedcomDateValue v = ParseGedcomDate(r.take(c, u("DATE")));
            if (v.kind == GedcomDateValue::Kind::Exact)
                p.kayTar = v.date;
            s.put(p, line, u("KAYDEDEN"), r.take(c, u("_KAYDEDEN")));
            s.put(p, line, u("DUZENLEYEN"), r.take(c, u("_DUZENLEYEN")));
        } else if (tag == QLatin1String("CHAN")) {
            markSubtree(r, c); // the other program's change date: nobody misses it
        } else if (tag == QLatin1String("_KAY_TAR")) {
            l.used = true;
            const GedcomDateValue v = ParseGedcomDate(l.value);
            if (v.kind == GedcomDateValue::Kind::Exact)
                p.kayTar = v.date;
            else
                l.used = false;
        } else if (ownColumnTags().contains(tag)) {
            l.used = true;
            s.put(p, line, ownColumnTags().value(tag), l.value);
        } else if (l.level == 1 && tag != QLatin1String("CHAN") && tag != QLatin1String("RIN")
                   && tag != QLatin1String("_UID") && tag != QLatin1String("UID")
                   && !tag.startsWith(QLatin1Char('_'))) {
            // An event or fact without a column: into the remark, in short.
            const QString summary = eventSummary(r, c);
            p.remark << summary;
            s.model.notice(line, summary + u(" için sütun yok; açıklamaya yazıldı."));
        }
    }
    // The person is kept even without a NAME, with a notice.
    if (!named)
        s.model.notice(p.line, u("kişinin adı (NAME) yok."));
    s.report(r);
    // The person goes to the spool only after all its lines have been mapped and reported.
    if (s.spool)
        s.spool->put(p);
}

void MapFamily(MappingState& s, GedcomRecord& r)
{
    // Families are built like persons: families and rawFamilies grow together and share index.
    // Partner and child pointers stay as xref strings in RawFamily for LinkGedcom.
    const int index = int(s.model.families.size());
    s.model.families.emplace_back();
    s.rawFamilies.emplace_back();
    GedcomFamily& f = s.model.families.back();
    RawFamily& raw = s.rawFamilies.back();
    f.line = r.head().lineNo;
    f.xref = r.head().xref;
    r.lines[0].used = true;
    if (!f.xref.isEmpty())
        s.familyIndex.insert(f.xref, index);
    for (int c : r.children(0)) {
        GedcomLine& l = r.lines[size_t(c)];
        const QString& tag = l.tag;
        const int line = l.lineNo;
        if ((tag == QLatin1String("HUSB") || tag == QLatin1String("WIFE")) && l.isPointer()) {
            l.used = true;
            // The first HUSB or WIFE pointer fills its slot. A second of the same tag only gets a
            // notice. Non-pointer HUSB or WIFE lines do not enter this branch.
            QString& slot = tag == QLatin1String("HUSB") ? raw.husband : raw.wife;
            if (!slot.isEmpty()) {
                s.model.notice(line, u("ailede ikinci ") + tag + u(" satırı alınmadı."));
                continue;
            }
            slot = l.value.trimmed();
            (tag == QLatin1String("HUSB") ? raw.husbandLine : raw.wifeLine) = line;
        } else if (tag == QLatin1String("CHIL") && l.isPointer()) {
            l.used = true;
            raw.children.emplace_back(l.value.trimmed(), line);
        } else if (tag == QLatin1String("MARR")) {
            l.used = true;
            FamilyEvent e = familyEvent(s, r, c);
            // The marriage TYPE becomes the event's detail. Notes under MARR go into the family's
            // notes.
            if (const int ty = r.child(c, u("TYPE")); ty >= 0) {
                r.lines[size_t(ty)].used = true;
                e.detail = r.lines[size_t(ty)].value.simplified();
            }
            raw.marriages.push_back(e);
            const QString n = takeNotes(s, r, c, index, true);
            if (!n.isEmpty())
                raw.notes += (raw.notes.isEmpty() ? QString() : u("\n")) + n;
        } else if (tag == QLatin1String("DIV")) {
            l.used = true;
            FamilyEvent e = familyEvent(s, r, c);
            if (const int ca = r.child(c, u("CAUS")); ca >= 0) {
                r.lines[size_t(ca)].used = true;
                e.detail = r.lines[size_t(ca)].value.simplified();
            }
            const QString said = l.value.trimmed().toUpper();
            // "DIV N" says they were not divorced; a bare DIV says nothing happened.
            const bool happened =
                said != QLatin1String("N")
                && (said == QLatin1String("Y") || e.date.isValid() || !e.dateText.isEmpty() || !e.place.isEmpty());
            if (happened) {
                raw.divorces.push_back(e);
            } else {
                s.model.notice(line, said == QLatin1String("N")
                                         ? u("\"DIV N\": boşanma olmadığı yazılmış; boşanma sayılmadı.")
                                         : u("tarihi ve yeri olmayan DIV satırı boşanma sayılmadı."));
                // A cause given for a divorce that was not counted still goes to the remark.
                if (!e.detail.isEmpty()) {
                    raw.remark << u("Boşanma nedeni: ") + e.detail;
                    s.model.notice(line, u("boşanma nedeni açıklamaya yazıldı."));
                }
            }
            const QString n = takeNotes(s, r, c, index, true);
            if (!n.isEmpty())
                raw.notes += (raw.notes.isEmpty() ? QString() : u("\n")) + n;
        } else if (tag == QLatin1String("NOTE") || tag == QLatin1String("SNOTE")) {
            l.used = true;
            if (l.isPointer())
                s.notes.push_back({index, l.value, line, true});
            else if (!l.value.trimmed().isEmpty())
                raw.notes += (raw.notes.isEmpty() ? QString() : u("\n")) + l.value;
        } else if (tag == QLatin1String("_EVKAYIT")) {
            l.used = true;
            // Any value other than "N", an empty one included, sets marriageRow.
            f.marriageRow = l.value.trimmed().toUpper() != QLatin1String("N");
        } else if (tag == QLatin1String("_ESKOD")) {
            l.used = true;
            // Kept upper-cased in the raw family for linking.
            raw.esHolder = l.value.trimmed().toUpper();
        } else if (tag == QLatin1String("SOUR")) {
            l.used = true;
            if (l.isPointer()) {
                s.sources.push_back({index, l.value, line, true});
            } else {
                raw.remark << u("Kaynak: ") + l.value.simplified();
                s.model.notice(line, u("ailenin kaynak bilgisi evlilik açıklamasına yazıldı."));
            }
        } else if (tag == QLatin1String("CHAN")) {
            markSubtree(r, c); // the other program's change date: nobody misses it
        } else if (l.level == 1 && tag != QLatin1String("CHAN") && tag != QLatin1String("RIN")
                   && tag != QLatin1String("_UID") && tag != QLatin1String("UID")
                   && !tag.startsWith(QLatin1Char('_'))) {
            const QString summary = eventSummary(r, c);
            raw.remark << summary;
            s.model.notice(line, summary + u(" için sütun yok; evlilik açıklamasına yazıldı."));
        }
    }
    s.report(r);
}

} // namespace gedcom_detail

using namespace gedcom_detail;

// Public entry point. It runs the whole mapping on a fresh state and moves out only the model.
GedcomModel MapGedcom(QByteArray bytes, const QString& folder, const std::function<bool(double)>& progress,
                      const GedcomBytesRead& bytesRead)
{
    MappingState s;
    MapGedcomInto(s, std::move(bytes), folder, progress, bytesRead);
    return std::move(s.model);
}

void gedcom_detail::MapGedcomInto(MappingState& s, QByteArray bytes, const QString& folder,
                                  const std::function<bool(double)>& progress, const GedcomBytesRead& bytesRead)
{
    // Stored for use after reading, when the queued object files are linked.
    s.folder = folder;
    // Room for every record at once: a vector that doubles holds its old and new copies together.
    auto records = [&bytes](const char* tag) {
        size_t n = 0;
        for (qsizetype at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + 1))
            ++n;
        return n;
    };
    const size_t persons = records("@ INDI"), families = records("@ FAM");
    s.model.persons.reserve(persons);
    s.rawPersons.reserve(persons);
    s.personIndex.reserve(persons);
    s.model.families.reserve(families);
    s.rawFamilies.reserve(families);
    s.familyIndex.reserve(families);
    // Called by ReadGedcom once for each level-0 record, in file order, so state set by HEAD
    // applies to the records after it.
    auto onRecord = [&s](GedcomRecord& r) {
        // GEDCOM 7's @VOID@ points at no record: the line and what stands under it say nothing.
        for (size_t i = 1; i < r.lines.size();) {
            if (!r.lines[i].isVoid()) {
                ++i;
                continue;
            }
            // end moves past every deeper line, so the void line's whole subtree goes with it.
            size_t end = i + 1;
            while (end < r.lines.size() && r.lines[end].level > r.lines[i].level)
                ++end;
            r.lines.erase(r.lines.begin() + qsizetype(i), r.lines.begin() + qsizetype(end));
        }
        const GedcomLine& h = r.head();
        if (h.tag == QLatin1String("HEAD")) {
            const int sour = r.child(0, QStringLiteral("SOUR"));
            // s.ours is true only when the header's SOUR matches a fixed name, ignoring case. It
            // stays as set for all later records.
            s.ours =
                sour >= 0
                && r.lines[size_t(sour)].value.trimmed().compare(QStringLiteral("TAVRION"), Qt::CaseInsensitive) == 0;
        } else if (h.tag == QLatin1String("INDI")) {
            MapIndividual(s, r);
        } else if (h.tag == QLatin1String("FAM")) {
            MapFamily(s, r);
        } else if (h.tag == QLatin1String("NOTE") || h.tag == QLatin1String("SNOTE")) {
            // A NOTE record's text is its head value followed by the level-1 CONT and CONC values.
            // It is stored by xref for the queued note pointers.
            QString text = h.value;
            for (size_t i = 1; i < r.lines.size(); ++i)
                if (r.lines[i].level == 1
                    && (r.lines[i].tag == QLatin1String("CONT") || r.lines[i].tag == QLatin1String("CONC")))
                    text += r.lines[i].value;
            if (!h.xref.isEmpty())
                s.noteTexts.insert(h.xref, text);
        } else if (h.tag == QLatin1String("SOUR")) {
            if (!h.xref.isEmpty()) {
                // A source is titled by TITL, else by ABBR, else by its own xref, so a lookup
                // never yields an empty title.
                QString title = r.take(0, QStringLiteral("TITL")).simplified();
                if (title.isEmpty())
                    title = r.take(0, QStringLiteral("ABBR")).simplified();
                s.sourceTitles.insert(h.xref, title.isEmpty() ? h.xref : title);
            }
        } else if (h.tag == QLatin1String("OBJE")) {
            const int file = r.child(0, QStringLiteral("FILE"));
            // An OBJE record is kept only when it has both an xref and a FILE.
            if (!h.xref.isEmpty() && file >= 0)
                s.objectFiles.insert(h.xref, r.lines[size_t(file)].value.trimmed());
        } else if (h.tag != QLatin1String("HEAD") && h.tag != QLatin1String("TRLR") && h.tag != QLatin1String("SUBM")
                   && h.tag != QLatin1String("SUBN") && h.tag != QLatin1String("REPO")) {
            s.model.notice(h.lineNo, QStringLiteral("kayıt alınmadı: 0 %1 %2").arg(h.xref, h.tag));
        }
    };
    // Decodes and splits the bytes, calling onRecord for each record and reporting progress.
    const GedcomFileInfo info = ReadGedcom(std::move(bytes), onRecord, progress, bytesRead);
    s.model.charset = GedcomCharsetName(info.decoding.charset);
    s.model.source = info.source;
    if (!info.decoding.note.isEmpty())
        s.model.notices.insert(s.model.notices.begin(), GedcomNotice{0, info.decoding.note});
    // Each reader warning goes to dropLink with its line and text.
    for (const auto& [line, text] : info.warnings)
        s.model.dropLink(line, text);
    // Links come last, because pointers may refer to records that appear later in the file.
    LinkGedcom(s);
}
