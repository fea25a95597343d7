// The three tree screens: what each builds, its tool bar, legend and keys.
#include "diagrams/BySpouseScreen.h"
#include "diagrams/DescendantScreen.h"
#include "diagrams/AncestorScreen.h"

#include <QAction>
#include <QStyle>
#include <QTabWidget>

namespace {

// Makes QStrings from this file's UTF-8 literals, which hold Turkish letters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Descendant screen: G3 photograph switch, no group column, the default F5 (zoom in) and the two
// child colours in the legend.
DiagramScreenOptions descendantOptions()
{
    DiagramScreenOptions o;
    o.list.formName = u("F_inAgac_F");
    o.list.caption = o.list.headerText = u("Kişi Kartına Göre Alt Kuşak Ağaç Şeması");
    o.list.gurupColumn = false;
    o.list.menuItemName = u("AltKusak");
    o.photoSwitch = u("G3");
    o.build = BuildDescendantTree;
    o.legend = {{u("ShapeCBAYAN"), u("Bayan")}, {u("ShapeCBAY"), u("Bay")}};
    return o;
}

// Ancestor screen: F5 rebuilds the diagram, sharing starts from the ancestors, and the legend
// shows the two child colours.
DiagramScreenOptions ancestorOptions()
{
    DiagramScreenOptions o;
    o.list.formName = u("F_upAgac_F");
    o.list.caption = o.list.headerText = u("Kişi Kartına Göre Üst Kuşak Ağaç Şeması");
    o.list.menuItemName = u("UstKusak");
    o.photoSwitch = u("G4");
    o.f5 = DiagramScreenOptions::F5::Rebuild;
    o.build = BuildAncestorTree;
    o.share = ShareSelection::Ancestors;
    o.legend = {{u("ShapeCBAYAN"), u("Bayan")}, {u("ShapeCBAY"), u("Bay")}};
    return o;
}

// Spouse screen: a spouse's box stands between parent and child, so two tree levels make one
// generation; the legend shows all four spouse and child colours, and page changes show a wait
// cursor.
DiagramScreenOptions spouseOptions()
{
    DiagramScreenOptions o;
    o.list.formName = u("F_inAgac2_F");
    o.list.caption = o.list.headerText = u("Kişi Kartına Göre Eşten İnen Alt Kuşak Ağaç Şeması");
    o.list.filterPanelName = u("PanelSOL");
    o.list.menuItemName = u("EtennenAltKuakSoyAac1");
    o.photoSwitch = u("G7");
    o.waitOnPageChange = true;
    o.build = BuildSpouseTree;
    o.levelsPerGeneration = 2;
    o.legend = {{u("ShapeEBAYAN"), u("Bayan Eş")},
                {u("ShapeEBAY"), u("Bay Eş")},
                {u("ShapeCBAYAN"), u("Bayan Çocuk")},
                {u("ShapeCBAY"), u("Bay Çocuk")}};
    return o;
}

// The tool bar of a tree screen: card, customise, the other screens, close.
void addTools(ListScreen& s, const QList<PersonScreen>& targets)
{
    s.addToolButton(u("BtnKartAc"), u("Kişi Kartını Aç"), u("Kişi Kartını Aç (F8)"),
                    s.style()->standardIcon(QStyle::SP_FileIcon), [&s] { s.OpenCard(); });
    s.addToolButton(u("BtnOzellestir"), u("Özelleştir"), u("Özelleştir"),
                    s.style()->standardIcon(QStyle::SP_FileDialogDetailedView), [&s] { s.Customize(); });
    // Each screen lists the other person screens as targets and never itself.
    s.addNavigationButtons(targets);
    s.addCloseButton();
}

} // namespace

DescendantScreen::DescendantScreen(QWidget* parent) : DiagramScreen(descendantOptions(), parent)
{
    addTools(*this,
             {PersonScreen::Ancestors, PersonScreen::BySpouse, PersonScreen::Cousins, PersonScreen::SecondDegree});
}

AncestorScreen::AncestorScreen(QWidget* parent) : DiagramScreen(ancestorOptions(), parent)
{
    addTools(*this,
             {PersonScreen::Descendants, PersonScreen::BySpouse, PersonScreen::Cousins, PersonScreen::SecondDegree});
}

void AncestorScreen::afterShowSteps()
{
    // Hidden at every showing here, with the filter page in front.
    listAndTreeTabs->setTabVisible(listAndTreeTabs->indexOf(verticalTreePage), false);
    filterTabs->setCurrentWidget(filterPage);
}

BySpouseScreen::BySpouseScreen(QWidget* parent) : DiagramScreen(spouseOptions(), parent)
{
    addTools(*this,
             {PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::Cousins, PersonScreen::SecondDegree});
    // Only this screen puts its filter panel in a splitter, with the given caption.
    putFilterInSplitter(u("JvNetscapeSplitter1"), u("Filtreleme Kriterlerini Gizle"));
}

// Maps each of the three PersonScreen kinds to a factory that makes its screen with the given
// parent.
void RegisterDiagramScreens()
{
    RegisterListScreen(PersonScreen::Descendants, [](QWidget* p) -> ListScreen* { return new DescendantScreen(p); });
    RegisterListScreen(PersonScreen::Ancestors, [](QWidget* p) -> ListScreen* { return new AncestorScreen(p); });
    RegisterListScreen(PersonScreen::BySpouse, [](QWidget* p) -> ListScreen* { return new BySpouseScreen(p); });
}
