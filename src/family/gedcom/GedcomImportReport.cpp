// The import's report file and summary.
#include "family/gedcom/GedcomImportReport.h"

#include "family/gedcom/GedcomReader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

QString GedcomReportPath(const QString& file, const QString& reportFile)
{
    if (!reportFile.isEmpty())
        return reportFile;
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + u("-rapor.txt"));
}

void WriteGedcomReport(const QString& path, const QString& file, GedcomModel& m, const GedcomImportResult& r)
{
    std::stable_sort(m.notices.begin(), m.notices.end(),
                     [](const GedcomNotice& a, const GedcomNotice& b) { return a.line < b.line; });
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw GedcomError(0, u("Rapor dosyası yazılamadı: ") + path + u("\n") + out.errorString());
    QString text;
    text += u("GEDCOM aktarım raporu\n");
    text += u("Dosya          : ") + QFileInfo(file).absoluteFilePath() + u("\n");
    text += u("Tarih          : ") + QDateTime::currentDateTime().toString(u("dd.MM.yyyy HH:mm")) + u("\n");
    text += u("Karakter kümesi: ") + m.charset + u("\n");
    if (!m.source.isEmpty())
        text += u("Yazan program  : ") + m.source + u("\n");
    text += u("Kişi: %1, çift: %2, fotoğraf: %3, uyarı: %4\n\n")
                .arg(r.persons)
                .arg(r.couples)
                .arg(r.photos)
                .arg(r.warnings);
    if (m.notices.empty())
        text += u("Dosyanın her satırı alındı.\n");
    else
        text += u("Olduğu gibi alınamayan satırlar:\n");
    out.write(text.toUtf8());
    QByteArray chunk;
    for (const GedcomNotice& n : m.notices) {
        chunk += (n.line > 0 ? QStringLiteral("Satır %1: ").arg(n.line) : QString()).toUtf8();
        chunk += n.text.toUtf8();
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
    if (!out.commit())
        throw GedcomError(0, u("Rapor dosyası yazılamadı: ") + path + u("\n") + out.errorString());
}

QString GedcomImportSummary(const GedcomImportResult& r)
{
    if (r.cancelled)
        return u("GEDCOM aktarımı iptal edildi; veri tabanında değişiklik yapılmadı.");
    return u("GEDCOM aktarımı tamamlandı.\n\nKişi      : %1\nÇift      : %2\nFotoğraf  : %3\nUyarı     : %4\n\nRapor "
             "dosyası: %5")
        .arg(r.persons)
        .arg(r.couples)
        .arg(r.photos)
        .arg(r.warnings)
        .arg(r.reportFile);
}
