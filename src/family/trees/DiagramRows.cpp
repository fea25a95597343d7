// The diagram rows as the builders keep them: captions put together from a template taken apart
// once, keys as whole numbers, the statement pieces the builders share.
#include "family/trees/DiagramRows.h"

#include "family/names/PersonName.h"

#include <algorithm>
#include <cmath>

namespace diagram_detail {

CaptionMaker::CaptionMaker(const QString& captionTemplate, const CaptionRow& sample) : m_template(captionTemplate)
{
    // Each field the rows have becomes a marker character, as BuildBoxCaption would replace it;
    // the others go, as there. Markers come from the private use area.
    constexpr char16_t kFirstMarker = 0xE000;
    for (const QChar c : captionTemplate)
        if (c.unicode() >= kFirstMarker && c.unicode() <= 0xF8FF)
            return;
    QString pattern = captionTemplate;
    QStringList fields;
    for (const QString& name : TemplateFieldNames(captionTemplate)) {
        const QString item = QLatin1Char('[') + name + QLatin1Char(']');
        if (!pattern.contains(item))
            continue;
        if (sample.hasField(name)) {
            if (fields.size() >= 0x1000)
                return;
            pattern.replace(item, QString(QChar(char16_t(kFirstMarker + fields.size()))));
            fields << name;
        } else {
            pattern.replace(item, QString());
        }
    }
    // Every bracket belonged to a field: no text can then make a field name appear that the
    // replacing would have taken (a text with "[" goes to BuildBoxCaption).
    if (pattern.contains(QLatin1Char('[')) || pattern.contains(QLatin1Char(']')))
        return;
    QString literal;
    std::vector<int> order;
    for (const QChar c : pattern) {
        if (c.unicode() >= kFirstMarker && c.unicode() < kFirstMarker + fields.size()) {
            m_literals << literal;
            literal.clear();
            m_fieldNames << fields[c.unicode() - kFirstMarker];
        } else {
            literal += c;
        }
    }
    m_literals << literal;
    m_pieces = true;
}

QString CaptionMaker::make(const CaptionRow& row) const
{
    if (!m_pieces)
        return BuildBoxCaption(m_template, row);
    QString result;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        const QString text = CaptionFieldText(row, m_fieldNames[i]);
        if (text.contains(QLatin1Char('[')))
            return BuildBoxCaption(m_template, row);
        result += m_literals[i];
        result += text;
    }
    result += m_literals.last();
    // BuildBoxCaption's last steps, as it takes them (a pass that finds no "||" changes nothing).
    static const QString kCrLf = QStringLiteral("\r\n");
    for (int i = 0; i < 8 && result.contains(QLatin1String("||")); ++i)
        result.replace(QStringLiteral("||"), QStringLiteral("|"));
    result.replace(QLatin1Char('|'), kCrLf);
    QString out;
    for (const QString& line : CaptionLines(result))
        out += line.trimmed() + kCrLf;
    return out;
}

qint64 WholeKey(double v)
{
    if (!std::isfinite(v))
        return 0;
    return qint64(std::llround(v));
}

QString Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

QString KeyList(const std::vector<qint64>& keys, size_t from, size_t count)
{
    QString out;
    const size_t end = std::min(keys.size(), from + count);
    out.reserve(int((end - from) * 8));
    for (size_t i = from; i < end; ++i) {
        if (i > from)
            out += QLatin1Char(',');
        out += QString::number(keys[i]);
    }
    return out;
}

TreeNode* AddRowNode(TreeNodes& tree, TreeNode* parent, const PersonRow& row, int kind)
{
    return AddTreeChild(tree, parent, row.caption, -1, kind, row.key);
}

QString SpouseSelect()
{
    return QStringLiteral("SELECT DISTINCT(K.BLKISIKODU),K.AD,K.SOYAD,K.CINSIYET,K.DOG_TAR,K.OL_TAR,K.ES_KOD,K.LAKAP,")
           + FullNameSql(QStringLiteral("K")) + QStringLiteral(" ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD FROM KISI K");
}

QString ChildSelect()
{
    return QStringLiteral("SELECT K.AD,K.SOYAD,K.BLKISIKODU,K.CINSIYET,K.DOG_TAR,K.OL_TAR,K.ES_KOD,K.LAKAP,")
           + FullNameSql(QStringLiteral("K"))
           + QStringLiteral(" ADI_SOYADI,KA.AD ANNE_AD, KB.AD BABA_AD, K.BABA_KOD,K.ANNE_KOD FROM KISI K");
}

QString JoinMother() { return QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)"); }
QString JoinFather() { return QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)"); }

QStringList TemplateFieldNames(const QString& captionTemplate)
{
    QStringList names;
    int start = -1;
    for (int i = 0; i < captionTemplate.size(); ++i) {
        const QChar c = captionTemplate[i];
        if (c == QLatin1Char('['))
            start = i + 1;
        else if (c == QLatin1Char(']') && start >= 0) {
            names << captionTemplate.mid(start, i - start);
            start = -1;
        }
    }
    return names;
}

int SpouseKind(const QVariant& cinsiyet)
{
    if (cinsiyet.isNull())
        return -1;
    const QString g = cinsiyet.toString();
    if (g == QLatin1String("0"))
        return 2;
    if (g == QLatin1String("1"))
        return 3;
    return -1;
}

} // namespace diagram_detail

int GenderBoxKind(const QVariant& cinsiyet)
{
    if (!cinsiyet.isValid() || cinsiyet.isNull())
        return -1;
    bool ok = false;
    const int k = cinsiyet.toString().trimmed().toInt(&ok);
    return ok ? k : -1;
}
