/*
 * Writes a command's rows as TSV, CSV or JSON. The constructor writes the header at once (for
 * JSON, the opening bracket), and row() writes each row as it comes. finish() closes the JSON
 * array and flushes, so it must be called last. CellText turns each value into text for all three
 * formats, and JSON additionally keeps numbers, booleans and nulls unquoted.
 */
#include "TableWriter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// TSV has no quoting: a tab or line break inside a value would shift the columns.
QString tsvCell(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return t;
}

// A value is quoted only when it holds a comma, a quote or a line break. Inner quotes are doubled,
// so a"b becomes "a""b".
QString csvCell(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString jsonString(const QString& text)
{
    // QJsonDocument escapes exactly as JSON requires; strip the array around the one value.
    const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts the first and last character; for example, ["x"] gives "x".
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// Nulls and numbers that are not finite become null, and booleans become true or false. Everything
// else is written as a JSON string of its CellText.
QString jsonValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    if (isNumber(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("null");
        return CellText(v);
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return jsonString(CellText(v));
}

} // namespace

QString CellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole values below 9e15 print as integers, so 42.0 gives "42". Others use 15 significant
        // digits, so 2.5 gives "2.5".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// The header is written here, so the writer must be made before the first row.
TableWriter::TableWriter(QTextStream& out, OutputFormat format, const QStringList& columns)
    : m_out(out), m_format(format), m_columns(columns)
{
    switch (m_format) {
    case OutputFormat::Tsv: {
        QStringList cells;
        for (const QString& c : columns)
            cells << tsvCell(c);
        m_out << cells.join(QLatin1Char('\t')) << '\n';
        break;
    }
    case OutputFormat::Csv: {
        QStringList cells;
        for (const QString& c : columns)
            cells << csvCell(c);
        m_out << cells.join(QLatin1Char(',')) << '\n';
        break;
    }
    case OutputFormat::Json:
        m_out << '[';
        break;
    }
}

void TableWriter::row(const QVariantList& values)
{
    switch (m_format) {
    case OutputFormat::Tsv:
    case OutputFormat::Csv: {
        const bool tsv = m_format == OutputFormat::Tsv;
        QStringList cells;
        for (const QVariant& v : values)
            cells << (tsv ? tsvCell(CellText(v)) : csvCell(CellText(v)));
        m_out << cells.join(tsv ? QLatin1Char('\t') : QLatin1Char(',')) << '\n';
        break;
    }
    case OutputFormat::Json: {
        // The first row is preceded by a newline only, and later rows by ",\n".
        m_out << (m_rows ? ",\n" : "\n") << '{';
        // In JSON, values beyond the column count are dropped; TSV and CSV write all of them.
        for (int i = 0; i < values.size() && i < m_columns.size(); ++i)
            m_out << (i ? "," : "") << jsonString(m_columns[i]) << ':' << jsonValue(values[i]);
        m_out << '}';
        break;
    }
    }
    ++m_rows;
}

void TableWriter::finish()
{
    if (m_format == OutputFormat::Json)
        m_out << (m_rows ? "\n]\n" : "]\n");
    m_out.flush();
}
