#include "family/gedcom/GedcomModel.h"


namespace {

// The column's place in KisiTextColumns(), -1 for a name that is none of them. Asked for every
// value of every person: a scan that compares lengths first beats hashing the name.
int columnIndex(const QString& column)
{
    const auto& columns = KisiTextColumns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString& c = columns[size_t(i)].first;
        if (c.size() == column.size() && c == column)
            return i;
    }
    return -1;
}

// Packed entries: one byte for the column, two for the length, then the value in UTF-8.
struct Entry {
    int column;
    qsizetype begin, size, end;
};

Entry entryAt(const QByteArray& packed, qsizetype at)
{
    const auto* b = reinterpret_cast<const uchar*>(packed.constData()) + at;
    const qsizetype size = qsizetype(b[1]) | (qsizetype(b[2]) << 8);
    return {int(b[0]), at + 3, size, at + 3 + size};
}

} // namespace

QString GedcomPerson::text(const QString& column) const
{
    const int wanted = columnIndex(column);
    for (qsizetype at = 0; at < m_texts.size();) {
        const Entry e = entryAt(m_texts, at);
        if (e.column == wanted)
            return QString::fromUtf8(m_texts.constData() + e.begin, e.size);
        at = e.end;
    }
    return QString();
}

bool GedcomPerson::hasText(const QString& column) const
{
    const int wanted = columnIndex(column);
    for (qsizetype at = 0; at < m_texts.size();) {
        const Entry e = entryAt(m_texts, at);
        if (e.column == wanted)
            return e.size > 0;
        at = e.end;
    }
    return false;
}

void GedcomPerson::setText(const QString& column, const QString& value)
{
    const int index = columnIndex(column);
    if (index < 0)
        return; // no such column: nothing would write it
    // Every text is fitted to its column (at most 200 letters) before it is set; the limit only
    // guards the two bytes of the length.
    const QByteArray bytes = value.toUtf8().left(0xFFFF);
    QByteArray packed;
    packed.reserve(m_texts.size() + 3 + bytes.size());
    bool replaced = false;
    for (qsizetype at = 0; at < m_texts.size();) {
        const Entry e = entryAt(m_texts, at);
        if (e.column != index) {
            packed.append(m_texts.constData() + at, e.end - at);
        } else {
            // Kept in its place so that the order stays the order first set.
            packed.append(char(index)).append(char(bytes.size() & 0xFF)).append(char(bytes.size() >> 8));
            packed.append(bytes);
            replaced = true;
        }
        at = e.end;
    }
    if (!replaced)
        packed.append(char(index)).append(char(bytes.size() & 0xFF)).append(char(bytes.size() >> 8)).append(bytes);
    m_texts = std::move(packed);
}

std::vector<std::pair<int, QString>> GedcomPerson::texts() const
{
    std::vector<std::pair<int, QString>> out;
    for (qsizetype at = 0; at < m_texts.size();) {
        const Entry e = entryAt(m_texts, at);
        out.emplace_back(e.column, QString::fromUtf8(m_texts.constData() + e.begin, e.size));
        at = e.end;
    }
    return out;
}

const std::vector<std::pair<QString, int>>& KisiTextColumns()
{
    static const std::vector<std::pair<QString, int>> columns = {
        {"KISI_KOD", 30}, {"AILE_AD", 50},  {"GURUP_KOD", 20}, {"GURUP", 30},    {"OZEL_KOD1", 20}, {"OZEL_KOD2", 20},
        {"AD", 30},       {"SOYAD", 30},    {"CINSIYET", 5},   {"DOG_YER", 50},  {"M_HAL", 5},      {"ASKERLIK", 10},
        {"ADRES", 200},   {"IL", 20},       {"ILCE", 20},      {"TEL1", 11},     {"TEL2", 11},      {"CEP_TEL1", 11},
        {"CEP_TEL2", 11}, {"K_NOT", 200},   {"MEZUNIYET", 20}, {"OKUL_AD", 150}, {"O_IL", 20},      {"O_ILCE", 20},
        {"E_NOT", 200},   {"TIC_UNV", 200}, {"IS_TEL", 15},    {"IS_FAX", 15},   {"IS_ADRES", 200}, {"IS_IL", 20},
        {"IS_ILCE", 20},  {"SAGLIK", 150},  {"S_NOT", 200},    {"T_NOT", 200},   {"KAYDEDEN", 20},  {"DUZENLEYEN", 20},
        {"LAKAP", 50},
    };
    return columns;
}

int KisiColumnWidth(const QString& column)
{
    const int i = columnIndex(column);
    return i < 0 ? 0 : KisiTextColumns()[size_t(i)].second;
}
