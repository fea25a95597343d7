#pragma once
// Rows written as TSV, CSV or JSON (UTF-8), with a header naming the columns.
#include "CliArgs.h"

#include <QStringList>
#include <QTextStream>
#include <QVariant>

class TableWriter {
public:
    TableWriter(QTextStream& out, OutputFormat format, const QStringList& columns);
    void row(const QVariantList& values);
    void finish();

private:
    QTextStream& m_out;
    OutputFormat m_format;
    QStringList m_columns;
    int m_rows = 0;
};

// A value as text: whole numbers without decimals (keys are stored as doubles), dates as
// YYYY-MM-DD, times as HH:MM:SS, null as empty.
QString CellText(const QVariant& value);
