// Persons kept aside while a large GEDCOM file is tied together, and the mapper that uses them.
#include "family/gedcom/GedcomMapping.h"
#include "family/gedcom/GedcomMappingParts.h"

#include <QDataStream>
#include <QTemporaryFile>

namespace gedcom_detail {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// What the tying reads of a person's texts: the name in its notices and in the check for persons
// already in the database, the sex it may set, the code the import counts.
const QStringList& kKeptColumns()
{
    static const QStringList columns = {u("AD"), u("SOYAD"), u("CINSIYET"), u("KISI_KOD")};
    return columns;
}

} // namespace

struct PersonSpool::Private {
    QTemporaryFile file;
    QDataStream stream;
    bool reading = false;
};

PersonSpool::PersonSpool() : d(std::make_unique<Private>()) {}
PersonSpool::~PersonSpool() = default;

bool PersonSpool::open()
{
    if (!d->file.open())
        return false;
    d->stream.setDevice(&d->file);
    return true;
}

void PersonSpool::put(GedcomPerson& p)
{
    d->stream << p.packedTexts() << p.notes << p.remark << p.kayTar;
    GedcomPerson slim;
    for (const QString& c : kKeptColumns())
        if (p.hasText(c))
            slim.setText(c, p.text(c));
    p.setPackedTexts(slim.packedTexts());
    p.notes = QString();
    p.remark = QStringList();
    p.kayTar = QDate();
}

GedcomPerson PersonSpool::take(const GedcomPerson& slim)
{
    if (!d->reading) {
        d->reading = true;
        // A full disk shows here, when the persons set aside are first needed again.
        if (d->stream.status() != QDataStream::Ok || !d->file.flush() || !d->file.seek(0))
            throw GedcomError(0, u("Kişiler geçici dosyaya yazılamadı (disk dolu olabilir): ") + d->file.fileName()
                                     + u("\n") + d->file.errorString());
    }
    GedcomPerson p = slim;
    QByteArray packed;
    QString notes;
    QStringList remark;
    QDate kayTar;
    d->stream >> packed >> notes >> remark >> kayTar;
    if (d->stream.status() != QDataStream::Ok)
        throw GedcomError(0, u("Geçici dosya okunamadı: ") + d->file.fileName() + u("\n") + d->file.errorString());
    p.setPackedTexts(packed);
    // The tying may have set the sex; everything else it added comes after what the file said.
    if (slim.hasText(u("CINSIYET")))
        p.setText(u("CINSIYET"), slim.text(u("CINSIYET")));
    p.notes = notes.isEmpty() ? slim.notes : slim.notes.isEmpty() ? notes : notes + u("\n") + slim.notes;
    p.remark = remark + slim.remark;
    p.kayTar = kayTar;
    return p;
}

MappingState::MappingState() = default;
MappingState::~MappingState() = default;

} // namespace gedcom_detail

using namespace gedcom_detail;

struct GedcomMapper::State {
    MappingState s;
    int next = 0;
};

GedcomMapper::GedcomMapper() : m(std::make_unique<State>()) {}
GedcomMapper::~GedcomMapper() = default;

GedcomModel& GedcomMapper::map(QByteArray bytes, const QString& folder, const std::function<bool(double)>& progress,
                               const GedcomBytesRead& bytesRead)
{
    auto spool = std::make_unique<PersonSpool>();
    if (spool->open())
        m->s.spool = std::move(spool); // otherwise every person simply stays whole in memory
    MapGedcomInto(m->s, std::move(bytes), folder, progress, bytesRead);
    // What only the tying needed goes before the rows are written.
    MappingState& s = m->s;
    s.rawPersons = {};
    s.rawFamilies = {};
    s.personIndex = {};
    s.familyIndex = {};
    s.noteTexts = {};
    s.sourceTitles = {};
    s.objectFiles = {};
    s.notes = {};
    s.sources = {};
    s.objects = {};
    return s.model;
}

GedcomModel& GedcomMapper::model() { return m->s.model; }

GedcomPerson GedcomMapper::person(int i)
{
    MappingState& s = m->s;
    if (i != m->next || i < 0 || i >= int(s.model.persons.size()))
        throw GedcomError(0, u("Kişiler sırayla alınmalı."));
    ++m->next;
    if (!s.spool)
        return s.model.persons[size_t(i)];
    GedcomPerson p = s.spool->take(s.model.persons[size_t(i)]);
    FinishRemark(s, p);
    return p;
}
