/*
 * A context menu whose actions act on the data grid it was last opened for. popupFor stores the
 * control in a guarded pointer; each action looks the grid up only when triggered and does nothing
 * when the control is gone or is not a DataGrid. Layout file names are built from IniDir and the
 * name of the grid's form: ".ini" for the user's layout, "_o.ini" for the original one. A proxy
 * style makes the items taller, and paintEvent draws a labelled band into a left margin kept free
 * by the contents margins.
 */
#include "controls/GridPopupMenu.h"
#include "controls/GridCustomizeDialog.h"
#include "controls/GridExport.h"
#include "controls/GridLayout.h"
#include "controls/DataGrid.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// Items as tall as the main window's 32-pixel pictures; this also gives the margin's text room.
class PopupGridStyle : public QProxyStyle {
public:
    // Every item except separators is raised to at least kItemHeight; separators keep the style's
    // own height.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), GridPopupMenu::kItemHeight));
        return s;
    }
};

} // namespace

GridPopupMenu::GridPopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupGrid"));
    // The style is parented to the menu so it is deleted with it; setStyle does not take
    // ownership.
    auto* style = new PopupGridStyle;
    style->setParent(this);
    setStyle(style);
    // Keeps the 30-pixel band that paintEvent fills clear of the item text.
    setContentsMargins(kMarginWidth, 0, 0, 0);
    // Creates one action and connects it so that the grid is resolved at trigger time rather than
    // at construction.
    auto item = [this](const char* name, const QString& text, auto action) {
        QAction* a = addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, action] {
            if (DataGrid* g = grid())
                action(g);
        });
        return a;
    };
    // The form's base file name, e.g. IniDir() + "ListForm", before the suffix is added.
    auto form = [](DataGrid* g) { return IniDir() + GridFormName(g); };
    saveLayoutAction = item("YerlesimKaydet1", QStringLiteral("Tablo Yerleşimini Kaydet"),
                            [form](DataGrid* g) { SaveGridLayout(g, form(g) + QStringLiteral(".ini")); });
    loadSavedLayoutAction = item("YerlesimYukle1", QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"),
                                 [form](DataGrid* g) { LoadGridLayout(g, form(g) + QStringLiteral(".ini")); });
    addSeparator();
    loadOriginalLayoutAction = item("OrjinalYukle1", QStringLiteral("Orijinal Tablo Yerleşimini Yükle"),
                                    [form](DataGrid* g) { LoadGridLayout(g, form(g) + QStringLiteral("_o.ini")); });
    addSeparator();
    exportExcelAction = item("ExcelAktar1", QStringLiteral("Excel'e Aktar"),
                             [](DataGrid* g) { ExportGridToExcel(g, ProgramDir() + QStringLiteral("TEMP/Temp"), 1); });
    exportHtmlAction = item("HtmlAktar1", QStringLiteral("HTML'ye Aktar"),
                            [](DataGrid* g) { ExportGridToHtml(g, ProgramDir() + QStringLiteral("TEMP/Temp")); });
    addSeparator();
    customizeAction = item("Ozellestir1", QStringLiteral("Özelleştir"), [](DataGrid* g) { CustomizeGrid(g); });
    fullScreenAction = item("TamEkran1", QStringLiteral("Tam Ekran"), [](DataGrid* g) { ShowGridFullScreen(g); });
}

// The component is stored before the menu opens, so whichever action is picked acts on this
// control.
void GridPopupMenu::popupFor(QWidget* control, const QPoint& globalPos)
{
    m_component = control;
    popup(globalPos);
}

// Null when nothing was stored, the control was destroyed, or it is not a DataGrid.
DataGrid* GridPopupMenu::grid() const { return qobject_cast<DataGrid*>(m_component.data()); }

QString GridPopupMenu::marginText()
{
    return ProgramIdentity::ProductName + QLatin1Char(' ') + ProgramIdentity::Version;
}

void GridPopupMenu::paintEvent(QPaintEvent* event)
{
    // The band is painted after the base menu so that it covers that strip.
    QMenu::paintEvent(event);
    QPainter p(this);
    const QRect margin(0, 0, kMarginWidth, height());
    QLinearGradient g(margin.topLeft(), margin.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 255));
    // Blue 255 at the top fades to 63 (255 / 4 in integers) at the bottom.
    g.setColorAt(1, QColor(0, 0, 255 / 4));
    p.fillRect(margin, g);

    QFont f(QStringLiteral("Arial"));
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetrics fm(f);
    // Upwards from 20 pixels above the bottom edge, the glyphs centred across the margin.
    p.translate((kMarginWidth + fm.ascent() - fm.descent()) / 2, height() - 20);
    p.rotate(-90);
    p.drawText(0, 0, marginText());
}

QString GridFormName(const DataGrid* grid)
{
    if (!grid)
        return {};
    // The window's object name is used when set; otherwise its class name with a leading 'T'
    // removed, so "TListForm" gives "ListForm".
    const QWidget* form = grid->window();
    if (!form->objectName().isEmpty())
        return form->objectName();
    QString cls = QString::fromLatin1(form->metaObject()->className());
    if (cls.startsWith(QLatin1Char('T')))
        cls.remove(0, 1);
    return cls;
}

void RaporGridSakla(DataGrid* grid)
{
    if (!grid)
        return;
    const QString base = IniDir() + GridFormName(grid);
    // Saving comes first so that the "_o" file holds the screen's layout before the user's is
    // applied over it; in the opposite order the user's layout would be stored as the original.
    SaveGridLayout(grid, base + QStringLiteral("_o.ini"));
    LoadGridLayout(grid, base + QStringLiteral(".ini"));
}
