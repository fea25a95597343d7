/*
 * Turns the filter panel's texts into the person list statement, derives its count statement, and
 * writes and reads the fixed-size records of the sort file. BuildListStatement adds one AND line
 * per given criterion after a fixed head, then ends with an optional ORDER BY line. CountStatement
 * relies on that shape: it replaces the first line and drops a trailing ORDER BY. SortRecord
 * writes the layout FindSortChoice reads, and both bound the item index by the six sort columns,
 * which follow the order of SortItems.
 */
#include "family/search/KisiFilter.h"

#include "core/SqlText.h"
#include "core/Win1254.h"
#include "core/AppPaths.h"
#include "family/names/PersonName.h"

#include <QFile>
#include <QtEndian>

namespace {

// The kaydeden and duzenleyen combos hold a single blank when nothing is chosen. That exact value,
// not an empty text, means no filter.
const QString kBlank = QStringLiteral(" ");

// "AND UPPER(column) <op> UPPER('value' COLLATE PXW_TURK)"
QString upperLine(const QString& column, const QString& op, const QString& value)
{
    // The column goes in raw and only the value is quoted, so columns must come from the fixed
    // names in this file.
    return QStringLiteral("AND UPPER(") + column + QStringLiteral(") ") + op + QStringLiteral(" UPPER(")
           + QuotedStr(value) + QStringLiteral(" COLLATE PXW_TURK)");
}

QString containsLine(const QString& column, const QString& text)
{
    const LikePattern like = ContainsPattern(text);
    return upperLine(column, QStringLiteral("LIKE"), like.pattern) + like.escapeClause;
}

// Indexed by sortIndex and by the stored item index, in the same order as SortItems.
const char* const kSortColumns[] = {"K.BLKISIKODU", "K.KISI_KOD", "K.AD", "K.SOYAD", "K.ANNE_KOD", "K.BABA_KOD"};
constexpr int kSortCount = int(std::size(kSortColumns));

} // namespace

QStringList BuildListStatement(const KisiFilterCriteria& c)
{
    QStringList sql;
    sql << QStringLiteral("SELECT K.*, ") + FullNameSql(QStringLiteral("KA")) + QStringLiteral(" AS ANNE_AD, ")
               + FullNameSql(QStringLiteral("KB")) + QStringLiteral(" AS BABA_AD FROM KISI K");
    sql << QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)");
    sql << QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)");
    sql << QStringLiteral("Where K.BLKISIKODU>0");

    // Each bound is optional and compared as quoted text, so either side alone gives an open
    // range.
    if (!c.blKisiKoduFrom.isEmpty())
        sql << QStringLiteral("AND K.BLKISIKODU >=") + QuotedStr(c.blKisiKoduFrom);
    if (!c.blKisiKoduTo.isEmpty())
        sql << QStringLiteral("AND K.BLKISIKODU <=") + QuotedStr(c.blKisiKoduTo);
    if (!c.kisiKod.isEmpty())
        sql << upperLine(QStringLiteral("K.KISI_KOD"), QStringLiteral("="), c.kisiKod);
    // Pointers into the criteria, read in the loop below. A blank text counts as given and
    // produces a LIKE line.
    const std::pair<const char*, const QString*> contains[] = {
        {"K.AILE_AD", &c.aileAd}, {"K.LAKAP", &c.lakap}, {"K.OZEL_KOD1", &c.ozelKod1}, {"K.OZEL_KOD2", &c.ozelKod2},
        {"K.AD", &c.ad},          {"K.SOYAD", &c.soyad}, {"K.DOG_YER", &c.dogYer},
    };
    for (const auto& [column, text] : contains)
        if (!text->isEmpty())
            sql << containsLine(QLatin1String(column), *text);
    // -1 and any value other than 0 or 1 add no gender line.
    if (c.gender == 0)
        sql << upperLine(QStringLiteral("K.CINSIYET"), QStringLiteral("="), QStringLiteral("0"));
    else if (c.gender == 1)
        sql << upperLine(QStringLiteral("K.CINSIYET"), QStringLiteral("="), QStringLiteral("1"));
    // A date edit left empty shows the mask kEmptyDateText. Any other text, even a partly filled
    // one, is sent as it stands.
    if (c.kayTarFrom != kEmptyDateText)
        sql << QStringLiteral("AND K.KAY_TAR >=") + QuotedStr(c.kayTarFrom);
    if (c.kayTarTo != kEmptyDateText)
        sql << QStringLiteral("AND K.KAY_TAR <=") + QuotedStr(c.kayTarTo);
    if (c.dogTarFrom != kEmptyDateText)
        sql << QStringLiteral("AND K.DOG_TAR >=") + QuotedStr(c.dogTarFrom);
    if (c.dogTarTo != kEmptyDateText)
        sql << QStringLiteral("AND K.DOG_TAR <=") + QuotedStr(c.dogTarTo);
    if (c.kaydeden != kBlank)
        sql << upperLine(QStringLiteral("K.KAYDEDEN"), QStringLiteral("="), c.kaydeden);
    if (c.duzenleyen != kBlank)
        sql << upperLine(QStringLiteral("K.DUZENLEYEN"), QStringLiteral("="), c.duzenleyen);

    // An index outside 0..5, such as -1, leaves the statement unordered.
    if (c.sortIndex >= 0 && c.sortIndex < kSortCount)
        sql << QStringLiteral("ORDER BY ") + QLatin1String(kSortColumns[c.sortIndex])
                   + (c.sortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return sql;
}

QString JoinStatement(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

QStringList CountStatement(const QStringList& listLines, const QString& table, const QString& key)
{
    // Example: take list lines "SELECT K.*, ... FROM KISI K", the two joins, "Where
    // K.BLKISIKODU>0" and "ORDER BY K.AD ASC", with table "KISI K" and key "K.BLKISIKODU". The
    // ORDER BY goes and the first line becomes "SELECT K.BLKISIKODU FROM KISI K". The result is
    // then the COUNT line and "WHERE K.BLKISIKODU IN (" followed by the inner lines, each ended by
    // a line feed, and ")".
    QStringList inner = listLines;
    // The order means nothing to a count, and a sorted sub-select whose criterion the server
    // cannot convert leaves the Firebird 3 engine unable to detach the connection later.
    if (!inner.isEmpty() && inner.last().startsWith(QLatin1String("ORDER BY ")))
        inner.removeLast();
    const QString first = QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") + table;
    // An empty list still yields an inner select of the bare key.
    if (inner.isEmpty())
        inner << first;
    else
        inner[0] = first;
    QString text;
    for (const QString& line : inner)
        text += line + QLatin1Char('\n');
    return {QStringLiteral("SELECT COUNT(") + key + QStringLiteral(") FROM ") + table,
            QStringLiteral("WHERE ") + key + QStringLiteral(" IN (") + text + QStringLiteral(")")};
}

QStringList SortItems()
{
    return {QStringLiteral("Bil. Kişi Kodu"), QStringLiteral("Kişi Kodu"), QStringLiteral("Adı"),
            QStringLiteral("Soyadı"),         QStringLiteral("Anne Kodu"), QStringLiteral("Baba Kodu")};
}

QByteArray SortRecord(const QString& formName, int itemIndex, bool descending)
{
    // Bytes left unwritten stay zero: the name bytes past its length and bytes 37..39. The name is
    // cut to 31 bytes after encoding, so the length byte never exceeds 31.
    QByteArray rec(kSortRecordSize, '\0');
    const QByteArray name = toWin1254(formName).left(31);
    rec[0] = char(name.size());
    for (int i = 0; i < name.size(); ++i)
        rec[1 + i] = name[i];
    // Example: index 2, descending, writes 02 00 00 00 at bytes 32..35 and 1 at byte 36.
    qToLittleEndian<qint32>(itemIndex, rec.data() + 32);
    rec[36] = descending ? 1 : 0;
    return rec;
}

SortChoice FindSortChoice(const QByteArray& data, const QString& formName)
{
    SortChoice choice;
    QStringList damaged;
    // Example: 85 bytes hold two whole records and a 5-byte tail. The tail is reported as the
    // short record at the end unless a match ends the loop first.
    for (int pos = 0; pos < data.size(); pos += kSortRecordSize) {
        if (data.size() - pos < kSortRecordSize) {
            damaged << QStringLiteral("dosyanın sonundaki eksik kayıt");
            break;
        }
        const char* rec = data.constData() + pos;
        const int length = quint8(rec[0]);
        const qint32 index = qFromLittleEndian<qint32>(rec + 32);
        const quint8 flag = quint8(rec[36]);
        // -1 is accepted as a stored index, the "none" value of sortIndex, and is returned as
        // itemIndex when its record matches.
        if (length > 31 || index < -1 || index >= kSortCount || flag > 1) {
            // Records have a fixed size: the ones after a damaged record are still whole.
            damaged << QStringLiteral("%1. kayıt").arg(pos / kSortRecordSize + 1);
            continue;
        }
        // The decoded name must equal formName exactly, so case and any extra characters count.
        if (fromWin1254(QByteArray(rec + 1, length)) == formName) {
            choice.found = true;
            choice.itemIndex = index;
            choice.descending = flag == 1;
            break;
        }
    }
    // Damaged records passed before the match are reported even when a match is returned.
    if (!damaged.isEmpty())
        choice.error = QStringLiteral("Sıralama dosyası (Siralama.Ini) bozuk: %1 okunamadı ve atlandı.")
                           .arg(damaged.join(QStringLiteral(", ")));
    return choice;
}

QString SortFilePath() { return IniDir() + QStringLiteral("Siralama.Ini"); }

SortChoice LoadSortChoice(const QString& formName)
{
    QFile file(SortFilePath());
    // A missing file is created empty, and the default choice comes back: not found, no error.
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly); // created empty: nothing to read yet
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SortChoice c;
        c.error = QStringLiteral("Sıralama dosyası (Siralama.Ini) okunamadı.");
        return c;
    }
    return FindSortChoice(file.readAll(), formName);
}

QString GenderText(const QVariant& cinsiyet)
{
    // A null or invalid variant is not "0" and gives "Bayan".
    return cinsiyet.isValid() && !cinsiyet.isNull() && cinsiyet.toString() == QLatin1String("0")
               ? QStringLiteral("Bay")
               : QStringLiteral("Bayan");
}
