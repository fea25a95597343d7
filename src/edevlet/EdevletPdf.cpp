// The PDF form. Poppler gives every word with its box; the table header's words give the
// columns on each page (they repeat on every page), gaps between lines give the rows.
#include "edevlet/EdevletFile.h"

#include "family/names/NameFolding.h"

#include <poppler-qt6.h>

#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr int kColumns = int(EdevletColumn::Count);

struct Word {
    QString text;
    QString folded;
    QRectF box;
};

struct Band {
    double top = 0, bottom = 0;
    QList<int> words;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 10;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Words of one horizontal stripe, lines of a row that touch; rows part where the gap between
// lines is wider than the gap inside a cell.
QList<Band> bandsOf(const QList<Word>& words, double lineHeight)
{
    QList<int> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return words[a].box.top() < words[b].box.top(); });
    QList<Band> bands;
    for (int i : order) {
        const QRectF& b = words[i].box;
        if (bands.isEmpty() || b.top() > bands.last().bottom + 0.45 * lineHeight) {
            bands << Band{b.top(), b.bottom(), {}};
        }
        bands.last().bottom = std::max(bands.last().bottom, b.bottom());
        bands.last().words << i;
    }
    return bands;
}

// The columns of a page: x boundaries between the header's columns.
struct Columns {
    std::array<double, kColumns> center{};
    std::array<bool, kColumns> present{};
    std::array<double, kColumns> left{}, right{};
    std::vector<double> cut; // cut[k]: boundary after the k-th present column
    std::vector<int> order;  // present columns left to right
    int columnAt(double x) const
    {
        for (size_t k = 0; k < cut.size(); ++k)
            if (x < cut[k])
                return order[k];
        return order.back();
    }
};

EdevletColumn anchorColumn(const QString& f)
{
    if (f == QLatin1String("sira"))
        return EdevletColumn::Sira;
    if (f == QLatin1String("c"))
        return EdevletColumn::Cinsiyet;
    if (f.startsWith(QLatin1String("yakinlik")))
        return EdevletColumn::Yakinlik;
    if (f == QLatin1String("adi"))
        return EdevletColumn::Ad;
    if (f == QLatin1String("soyadi"))
        return EdevletColumn::Soyad;
    if (f == QLatin1String("baba"))
        return EdevletColumn::BabaAdi;
    if (f == QLatin1String("ana"))
        return EdevletColumn::AnaAdi;
    if (f == QLatin1String("dogum"))
        return EdevletColumn::DogumYeriTarihi;
    if (f.startsWith(QLatin1String("ililce")) || f == QLatin1String("il"))
        return EdevletColumn::KayitYeri;
    if (f.startsWith(QLatin1String("cilt")))
        return EdevletColumn::CiltHaneSira;
    if (f == QLatin1String("medeni"))
        return EdevletColumn::MedeniHal;
    if (f.startsWith(QLatin1String("durum")))
        return EdevletColumn::Durum;
    return EdevletColumn::Count;
}

// The header band's words: the first word of each column's title (the leftmost "Sıra", the
// "Adı" between "Yakınlık" and "Soyadı") fixes the column; the other words go to the nearest.
bool findColumns(const QList<Word>& words, const Band& header, const QList<Band>& table, Columns& cols)
{
    std::array<int, kColumns> anchor;
    anchor.fill(-1);
    for (int i : header.words) {
        const EdevletColumn c = anchorColumn(words[i].folded);
        if (c == EdevletColumn::Count || c == EdevletColumn::Ad)
            continue;
        int& a = anchor[size_t(c)];
        if (a < 0 || words[i].box.left() < words[a].box.left())
            a = i;
    }
    const int yak = anchor[size_t(EdevletColumn::Yakinlik)], soy = anchor[size_t(EdevletColumn::Soyad)];
    if (anchor[size_t(EdevletColumn::Sira)] < 0 || yak < 0 || soy < 0)
        return false;
    for (int i : header.words)
        if (words[i].folded == QLatin1String("adi") && words[i].box.left() > words[yak].box.left()
            && words[i].box.right() < words[soy].box.left()
            && (anchor[size_t(EdevletColumn::Ad)] < 0
                || words[i].box.left() < words[anchor[size_t(EdevletColumn::Ad)]].box.left()))
            anchor[size_t(EdevletColumn::Ad)] = i;
    // "Cilt-Hane-Birey Sıra No": the "Sıra" of the first column is the leftmost one.
    for (int c = 0; c < kColumns; ++c) {
        cols.present[size_t(c)] = anchor[size_t(c)] >= 0;
        if (cols.present[size_t(c)]) {
            cols.left[size_t(c)] = words[anchor[size_t(c)]].box.left();
            cols.right[size_t(c)] = words[anchor[size_t(c)]].box.right();
        }
    }
    for (int i : header.words) {
        int best = -1;
        double distance = 1e18;
        for (int c = 0; c < kColumns; ++c) {
            if (!cols.present[size_t(c)])
                continue;
            const double a = words[anchor[size_t(c)]].box.center().x();
            const double d = std::abs(words[i].box.center().x() - a);
            if (d < distance) {
                distance = d;
                best = c;
            }
        }
        cols.left[size_t(best)] = std::min(cols.left[size_t(best)], words[i].box.left());
        cols.right[size_t(best)] = std::max(cols.right[size_t(best)], words[i].box.right());
    }
    for (int c = 0; c < kColumns; ++c)
        if (cols.present[size_t(c)]) {
            cols.center[size_t(c)] = (cols.left[size_t(c)] + cols.right[size_t(c)]) / 2;
            cols.order.push_back(c);
        }
    std::sort(cols.order.begin(), cols.order.end(),
              [&](int a, int b) { return cols.center[size_t(a)] < cols.center[size_t(b)]; });
    // Between two columns' centres the cell border is where no word of the table stands; of
    // several such gaps the widest (spaces between words are narrower than cell padding).
    std::vector<std::pair<double, double>> spans;
    for (const Band& b : table)
        for (int i : b.words)
            spans.push_back({words[i].box.left(), words[i].box.right()});
    for (int i : header.words)
        spans.push_back({words[i].box.left(), words[i].box.right()});
    std::sort(spans.begin(), spans.end());
    for (size_t k = 0; k + 1 < cols.order.size(); ++k) {
        const size_t a = size_t(cols.order[k]), b = size_t(cols.order[k + 1]);
        const double from = cols.center[a], to = cols.center[b];
        double covered = from, bestGap = 0, bestCut = (cols.right[a] + cols.left[b]) / 2;
        for (const auto& [l, r] : spans) {
            if (r <= from || l >= to)
                continue;
            if (l > covered && l - covered > bestGap) {
                bestGap = l - covered;
                bestCut = (l + covered) / 2;
            }
            covered = std::max(covered, r);
        }
        if (to > covered && to - covered > bestGap)
            bestCut = std::min(cols.left[b], (to + covered) / 2);
        cols.cut.push_back(bestCut);
    }
    return true;
}

// The words of one row, column by column, line by line.
QStringList cellsOf(const QList<Word>& words, const QList<int>& ids, const Columns& cols, double lineHeight)
{
    std::array<QList<int>, kColumns> in;
    for (int i : ids)
        in[size_t(cols.columnAt(words[i].box.center().x()))] << i;
    QStringList cells;
    for (int c = 0; c < kColumns; ++c) {
        QList<int>& list = in[size_t(c)];
        std::sort(list.begin(), list.end(), [&](int a, int b) {
            const double ya = words[a].box.center().y(), yb = words[b].box.center().y();
            if (std::abs(ya - yb) > 0.5 * lineHeight)
                return ya < yb;
            return words[a].box.left() < words[b].box.left();
        });
        QString text;
        double lineY = -1e9;
        for (int i : list) {
            const double y = words[i].box.center().y();
            if (!text.isEmpty())
                text += std::abs(y - lineY) > 0.5 * lineHeight ? QLatin1Char('\n') : QLatin1Char(' ');
            // A word broken after its dash ("İl-İlçe-" / "Mahalle") joins without a blank.
            if (text.endsWith(QLatin1String("-\n")) || text.endsWith(QLatin1String("/\n")))
                text.chop(1);
            text += words[i].text;
            lineY = y;
        }
        cells << text;
    }
    return cells;
}

bool isNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,5}$"));
    return re.match(s).hasMatch();
}

} // namespace

EdevletReport ReadEdevletPdf(const QByteArray& bytes)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        throw EdevletReadError{QStringLiteral("PDF dosyası bozuk ya da okunamıyor; e-Devlet'ten yeniden indirin.")};
    if (document->isLocked())
        throw EdevletReadError{
            QStringLiteral("PDF dosyası şifreli; şifresiz bir kopyasını (tarayıcıdan yazdırarak) kaydedin.")};
    QList<QStringList> table;
    bool headerTaken = false, anyText = false;
    for (int p = 0; p < document->numPages(); ++p) {
        std::unique_ptr<Poppler::Page> page = document->page(p);
        if (!page)
            continue;
        QList<Word> words;
        std::vector<double> heights;
        for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
            const QString text = box->text().normalized(QString::NormalizationForm_KC).trimmed();
            if (text.isEmpty())
                continue;
            words << Word{text, FoldTurkishName(text), box->boundingBox()};
            heights.push_back(box->boundingBox().height());
        }
        anyText = anyText || !words.isEmpty();
        if (words.isEmpty())
            continue;
        const double lineHeight = median(heights);
        const QList<Band> bands = bandsOf(words, lineHeight);
        int headerBand = -1;
        for (int b = 0; b < bands.size() && headerBand < 0; ++b) {
            bool sira = false, yakinlik = false;
            for (int i : bands[b].words) {
                sira = sira || words[i].folded == QLatin1String("sira");
                yakinlik = yakinlik || words[i].folded.startsWith(QLatin1String("yakinlik"));
            }
            if (sira && yakinlik)
                headerBand = b;
        }
        if (headerBand < 0)
            continue;
        // The table: the bands after the header until a gap wider than a few lines (the page's
        // foot, or the text under the table).
        QList<Band> rows;
        for (int b = headerBand + 1; b < bands.size(); ++b) {
            const double above = rows.isEmpty() ? bands[headerBand].bottom : rows.last().bottom;
            if (bands[b].top - above > 2.5 * lineHeight)
                break;
            rows << bands[b];
        }
        Columns cols;
        if (!findColumns(words, bands[headerBand], rows, cols))
            continue;
        if (!headerTaken) {
            QStringList header;
            for (int c = 0; c < kColumns; ++c)
                header << EdevletColumnTitle(EdevletColumn(c));
            table << header;
            headerTaken = true;
        }
        for (const Band& band : rows) {
            // Numbers in "Sıra" start rows; a band holding several rows is cut between them.
            QList<int> numbers;
            for (int i : band.words)
                if (cols.columnAt(words[i].box.center().x()) == int(EdevletColumn::Sira) && isNumber(words[i].text))
                    numbers << i;
            std::sort(numbers.begin(), numbers.end(),
                      [&](int a, int b) { return words[a].box.center().y() < words[b].box.center().y(); });
            if (numbers.isEmpty()) {
                // The rest of a row the page broke goes on the row before; it can only stand
                // right under the header. Other lines without a number are no row.
                if (&band == &rows.first() && table.size() > 1) {
                    const QStringList more = cellsOf(words, band.words, cols, lineHeight);
                    QStringList& last = table.last();
                    for (int c = 0; c < kColumns; ++c)
                        if (!more[c].isEmpty())
                            last[c] += (last[c].isEmpty() ? QString() : QStringLiteral("\n")) + more[c];
                }
                continue;
            }
            std::vector<QList<int>> parts(size_t(numbers.size()));
            for (int i : band.words) {
                const double y = words[i].box.center().y();
                size_t k = 0;
                while (k + 1 < parts.size()
                       && y > (words[numbers[int(k)]].box.center().y() + words[numbers[int(k + 1)]].box.center().y())
                                  / 2)
                    ++k;
                parts[k] << i;
            }
            for (const QList<int>& part : parts)
                table << cellsOf(words, part, cols, lineHeight);
        }
    }
    if (!anyText)
        throw EdevletReadError{QStringLiteral("PDF dosyasında okunabilir yazı yok (taranmış bir görüntü olabilir); "
                                              "e-Devlet'in belgesini ya da tarayıcıdan yazdırılanı seçin.")};
    if (!headerTaken)
        throw EdevletReadError{QStringLiteral("Bu PDF bir e-Devlet Alt-Üst Soy Bilgisi belgesi değil "
                                              "(\"Sıra\", \"Yakınlık Derecesi\" başlıklı tablo bulunamadı).")};
    return EdevletRowsFromCells(table);
}
