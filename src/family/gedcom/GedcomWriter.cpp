/*
 * Builds GEDCOM lines in a byte buffer and writes it to the device once it passes 1 MiB, on flush,
 * or on destruction. line turns each line break into a CONT line one level deeper and cuts long
 * text into CONC pieces of at most kPieceLength. After one failed write, later buffers are dropped
 * and flush keeps returning false.
 */
#include "family/gedcom/GedcomWriter.h"

#include <QIODevice>
#include <QStringList>

// The result of flush is dropped here, so call flush first to learn of a failure.
GedcomWriter::~GedcomWriter() { flush(); }

void GedcomWriter::record(const QString& xref, const QString& tag, const QString& value)
{
    QString head = xref.isEmpty() ? tag : xref + QLatin1Char(' ') + tag;
    raw(0, head, value);
}

void GedcomWriter::line(int level, const QString& tag, const QString& value, bool always)
{
    if (value.isEmpty() && !always)
        return;
    QString v = value;
    // Dropping carriage returns makes "\r\n" give one CONT line.
    v.remove(QLatin1Char('\r'));
    const QStringList paragraphs = v.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        QStringView rest(paragraphs[p]);
        const int lvl = p == 0 ? level : level + 1;
        const QString t = p == 0 ? tag : QStringLiteral("CONT");
        // A piece must not end or begin with a space: some readers trim the lines they join.
        qsizetype cut = rest.size() <= kPieceLength ? rest.size() : kPieceLength;
        // Example: with one space at index 199, cut goes 200, 199, 198, so neither piece has the
        // space at its edge.
        while (cut < rest.size() && cut > 1 && (rest[cut - 1] == QLatin1Char(' ') || rest[cut] == QLatin1Char(' ')))
            --cut;
        if (cut > 0 && cut < rest.size() && rest[cut - 1].isHighSurrogate())
            --cut;
        // An empty paragraph still writes its tag line with no value.
        raw(lvl, t, rest.left(cut));
        rest = rest.mid(cut);
        while (!rest.isEmpty()) {
            cut = rest.size() <= kPieceLength ? rest.size() : kPieceLength;
            while (cut < rest.size() && cut > 1 && (rest[cut - 1] == QLatin1Char(' ') || rest[cut] == QLatin1Char(' ')))
                --cut;
            if (cut > 0 && cut < rest.size() && rest[cut - 1].isHighSurrogate())
                --cut;
            raw(level + 1, QStringLiteral("CONC"), rest.left(cut));
            rest = rest.mid(cut);
        }
    }
}

void GedcomWriter::raw(int level, const QString& tag, QStringView value, bool text)
{
    m_buffer += QByteArray::number(level);
    m_buffer += ' ';
    m_buffer += tag.toUtf8();
    if (!value.isEmpty()) {
        m_buffer += ' ';
        // A text that begins with "@" would read as a cross-reference: GEDCOM doubles it.
        if (text && value.startsWith(QLatin1Char('@')))
            m_buffer += '@';
        m_buffer += value.toUtf8();
    }
    m_buffer += '\n';
    if (m_buffer.size() > (1 << 20))
        flush();
}

bool GedcomWriter::flush()
{
    if (!m_buffer.isEmpty()) {
        if (!m_failed && m_out.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }
    return !m_failed;
}
