#pragma once
// GEDCOM lines out: level, tag and value, long values split with CONC and line breaks with CONT,
// UTF-8, written through a buffer.
#include <QByteArray>
#include <QString>

class QIODevice;

class GedcomWriter {
public:
    explicit GedcomWriter(QIODevice& out) : m_out(out) {}
    ~GedcomWriter();
    GedcomWriter(const GedcomWriter&) = delete;
    GedcomWriter& operator=(const GedcomWriter&) = delete;

    void record(const QString& xref, const QString& tag, const QString& value = QString());
    // Writes nothing for an empty value unless always is set.
    void line(int level, const QString& tag, const QString& value, bool always = false);
    // A cross-reference ("@F1@") as the value: written as it is.
    void pointer(int level, const QString& tag, const QString& xref) { raw(level, tag, xref, false); }
    // Returns false when the device refused a write.
    bool flush();

    // GEDCOM's limit for a line is 255 characters; values are cut well before it.
    static constexpr int kPieceLength = 200;

private:
    void raw(int level, const QString& tag, QStringView value, bool text = true);
    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};
