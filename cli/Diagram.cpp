/*
 * Builds one person's family diagram and writes it as indented text, as a picture file, or as
 * both. RunDiagram reads the diagram settings and opens one transaction, then picks a builder by
 * kind: kin2 and cousins come from the relatives' statement rows, anc and spouse have their own
 * builders, and any other kind gives descendants. With no output file it commits after the text
 * and stops. Otherwise it lays the tree out on a fixed 1024 x 768 area and reads the photographs
 * while the transaction is still open. It then commits, applies any zoom and paints the layout
 * into the file.
 */
#include "Diagram.h"

#include "Commands.h"
#include "core/IniFile.h"
#include "core/Refusal.h"
#include "core/SqlText.h"
#include "family/trees/BoxCaption.h"
#include "family/kinship/CousinKin.h"
#include "familydb/trees/DiagramBuilders.h"
#include "family/trees/DiagramLayout.h"
#include "family/trees/DiagramSettings.h"
#include "family/trees/KinDiagramTree.h"
#include "family/search/KisiFilter.h"
#include "family/kinship/SecondDegreeKin.h"
#include "fb/Firebird.h"
#include "render/DiagramExport.h"
#include "render/DiagramPainter.h"

namespace {

// The screens' canvas: a 1024 x 768 scrolling area on a screen as high.
constexpr int kAreaWidth = 1024;
constexpr int kAreaHeight = 768;

// RESIM_ORTALA of the settings row, as the screens read it.
bool photoCentred(fb::Database& db, fb::Transaction& tr)
{
    // The AYAR table is looked up in the system table first, so a database without it reads as not
    // centred instead of failing the prepare.
    fb::Statement st(db, tr);
    st.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AYAR'"));
    st.execute();
    if (!st.fetch() || st.value(0).toInt() == 0)
        return false;
    st.closeCursor();
    fb::Statement row(db, tr);
    // Only the row with the lowest BLAYARKODU is read, and only the exact text "True" turns the
    // option on.
    row.prepare(QStringLiteral("SELECT FIRST 1 RESIM_ORTALA FROM AYAR ORDER BY BLAYARKODU"));
    row.execute();
    const bool on = row.fetch() && row.value(0).toString() == QLatin1String("True");
    row.closeCursor();
    return on;
}

// These two kinds are built from the relatives' statement rows, not from the tree builders.
bool isKinKind(const CliArgs& args)
{
    return args.diagramKind == QLatin1String("kin2") || args.diagramKind == QLatin1String("cousins");
}

// The second-degree or cousin tree as the screens build it: from the relatives' rows in the
// order the statement gives them. Empty when the person does not exist.
TreeNodes buildKinTree(fb::Database& db, fb::Transaction& tr, const CliArgs& args, qint64 key)
{
    const bool cousins = args.diagramKind == QLatin1String("cousins");
    fb::Statement person(db, tr);
    person.prepare(QStringLiteral("SELECT AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD FROM KISI WHERE BLKISIKODU=")
                   + QuotedStr(QString::number(key)));
    person.execute();
    // An unknown key gives an empty tree, which RunDiagram reports as "Kişi bulunamadı".
    if (!person.fetch())
        return {};
    KinTreeRoot root;
    root.ad = person.value(0).toString();
    root.soyad = person.value(1).toString();
    root.cinsiyet = person.value(2);
    root.key = key;
    const QString p = QString::number(key), f = KeyText(person.value(3)), m = KeyText(person.value(4));
    person.closeCursor();
    std::vector<KinTreeRow> rows;
    // An empty statement leaves rows empty, so the tree is built from the root alone.
    const QStringList statement = cousins ? CousinsStatement(p, f, m) : SecondDegreeStatement(p, f, m);
    if (!statement.isEmpty()) {
        fb::Statement st(db, tr);
        st.prepare(JoinStatement(statement));
        st.execute();
        // The column positions are looked up by name once, before the fetch loop, so the
        // statement's column order does not matter.
        const int durum = st.columnIndex(QStringLiteral("DURUM")), gender = st.columnIndex(QStringLiteral("CINSIYET")),
                  ad = st.columnIndex(QStringLiteral("AD")), soyad = st.columnIndex(QStringLiteral("SOYAD")),
                  k = st.columnIndex(QStringLiteral("BLKISIKODU"));
        while (st.fetch()) {
            KinTreeRow r;
            r.durum = KinDurum(st.value(durum));
            r.cinsiyet = st.value(gender);
            r.ad = st.value(ad).toString();
            r.soyad = st.value(soyad).toString();
            r.key = st.value(k).toLongLong();
            // For cousins the label comes from DURUM alone; for second-degree kin it also depends
            // on the gender column.
            r.label =
                cousins ? CousinRelation(st.value(durum)) : SecondDegreeRelation(st.value(durum), st.value(gender));
            rows.push_back(std::move(r));
        }
    }
    return cousins ? CousinTree(root, rows) : SecondDegreeTree(root, rows);
}

// Any kind other than kin2, cousins, anc and spouse falls through to the descendant tree.
TreeNodes buildTree(fb::Database& db, fb::Transaction& tr, const CliArgs& args, qint64 key,
                    const DiagramBuildOptions& options)
{
    if (isKinKind(args))
        return buildKinTree(db, tr, args, key);
    if (args.diagramKind == QLatin1String("anc"))
        return BuildAncestorTree(db, tr, key, options);
    if (args.diagramKind == QLatin1String("spouse"))
        return BuildSpouseTree(db, tr, key, options);
    return BuildDescendantTree(db, tr, key, options);
}

} // namespace

// The text is taken in pre-order. Each line holds two blanks per level, then stateIndex and
// selectedIndex separated by tabs, then the caption.
QString DiagramTreeText(const TreeNodes& tree)
{
    QString text;
    for (const TreeNode* node : tree.preOrder()) {
        QString caption = node->text;
        // The trailing line break is cut first so that it does not become a trailing " | ". For
        // example, "Ali\r\n1950\r\n" becomes "Ali | 1950".
        if (caption.endsWith(QLatin1String("\r\n")))
            caption.chop(2);
        caption.replace(QLatin1String("\r\n"), QLatin1String(" | "));
        text += QString(2 * node->level(), QLatin1Char(' ')) + QString::number(node->stateIndex) + QLatin1Char('\t')
                + QString::number(node->selectedIndex) + QLatin1Char('\t') + caption + QLatin1Char('\n');
    }
    return text;
}

void RunDiagram(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err)
{
    LoadedDiagramSettings loaded = ReadDiagramSettings(FSAyar());
    // Bad keys are only reported, and the diagram goes on with the settings as they were read.
    if (!loaded.badKeys.isEmpty())
        err << "tavrion-cli: " << BadDiagramSettingsMessage(loaded.badKeys) << '\n' << Qt::flush;
    const DiagramSettings& settings = loaded.settings;

    // Text that is not a number becomes key 0, as toLongLong returns 0 on failure.
    const qint64 key = args.person.trimmed().toLongLong();
    DiagramBuildOptions options;
    options.g1 = args.g1;
    options.captionTemplate = settings.panelCaptions;
    fb::Transaction tr(db);
    tr.start();
    const TreeNodes tree = buildTree(db, tr, args, key, options);
    if (tree.isEmpty())
        throw CommandError{QStringLiteral("Kişi bulunamadı : ") + args.person};

    if (args.printTree)
        out << DiagramTreeText(tree) << Qt::flush;
    // Without an output file nothing more is read, so the transaction is committed here.
    if (args.outFile.isEmpty()) {
        tr.commit();
        return;
    }

    DiagramBuildParams params;
    params.boxWidth = settings.boxWidth;
    // The relatives' boxes have fixed heights, as on their screens.
    params.boxHeight = args.diagramKind == QLatin1String("kin2") ? 80
                       : args.diagramKind == QLatin1String("cousins")
                           ? 70
                           : CaptionBoxHeight(settings.font.pointSize(), settings.panelCaptions,
                                              settings.topMargin + settings.bottomMargin);
    params.showPhotos = args.photos;
    // This is read inside the same transaction, before the commit.
    params.photoCentred = photoCentred(db, tr);
    params.fontSize = settings.font.pointSize();
    params.area = QSize(kAreaWidth, kAreaHeight);
    params.screenHeight = kAreaHeight;
    DiagramLayout layout;
    layout.build(tree, params);

    DiagramPhotos photos;
    if (args.photos) {
        std::vector<qint64> keys;
        keys.reserve(layout.boxes().size());
        // Only boxes with a positive key get their photographs read; boxes with a key of zero or
        // less are skipped.
        for (const DiagramBox& b : layout.boxes())
            if (b.key > 0)
                keys.push_back(b.key);
        photos = DecodeDiagramPhotos(ReadPhotos(db, tr, keys));
        // Such a box is drawn without its photograph, as on the screen.
        if (!photos.unreadable.isEmpty()) {
            QStringList keysText;
            for (qint64 k : photos.unreadable)
                keysText << QString::number(k);
            err << "tavrion-cli: "
                << QStringLiteral("%1 kişinin fotoğrafı okunamadı (resim değil ya da bozuk); kutuları fotoğrafsız "
                                  "çizildi. Bl.Kişi Kodları: %2")
                       .arg(photos.unreadable.size())
                       .arg(keysText.join(QStringLiteral(", ")))
                << '\n'
                << Qt::flush;
        }
    }
    // The commit comes after the last database read, which is the photographs.
    tr.commit();
    // Zoom is applied only when positive, and only after the layout has been built at its normal
    // size.
    if (args.zoom > 0)
        layout.applyZoom(args.zoom);

    DiagramPaintState state;
    state.built = settings;
    state.current = settings;
    state.photoCentred = params.photoCentred;
    // Only kin2 turns off the odd bar end.
    state.oddBarEnd = args.diagramKind != QLatin1String("kin2");
    // The painter holds a pointer to this local object, so the photos must stay alive until
    // SaveDiagramFile returns.
    state.photos = &photos;
    const DiagramPainter painter(layout, state);
    try {
        SaveDiagramFile(painter, args.outFile);
    } catch (const Refusal& r) {
        throw CommandError{r.text()};
    }
}
