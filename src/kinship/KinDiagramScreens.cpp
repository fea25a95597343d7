// The second-degree relatives and cousins screens: their captions, legends, photograph sizes and
// switches, box heights and reports.
#include "kinship/KinDiagramScreen.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Second-degree mode: boxes 80 high, an even bar end, a 89x125 photo that stretches by default,
// and navigation that leads on to cousins.
KinScreenOptions secondDegreeOptions()
{
    KinScreenOptions o;
    ListScreenOptions& l = o.diagram.list;
    l.formName = u("F_Akr_2F");
    l.caption = l.headerText = u("Kişiye Göre 2.Derece Akraba Listesi");
    l.menuItemName = u("Derece2");
    o.diagram.photoSwitch = u("G6");
    o.diagram.boxHeight = 80;
    o.diagram.oddBarEnd = false;
    // Each legend entry pairs a shape's object name with the caption shown for that colour.
    o.diagram.legend = {{u("ShapeEBAYAN"), u("Anne Anne - Baba Anne")},
                        {u("ShapeEBAY"), u("Dede - Büyük Baba")},
                        {u("ShapeCBAYAN"), u("Teyze - Hala")},
                        {u("ShapeCBAY"), u("Dayı - Amca")},
                        {u("Shape5"), u("Gruplama Rengi")}};
    o.datasetName = u("Q_AH");
    o.captionTail = u(" İçin 2. Derece Akraba Listesi");
    o.designCaption = u("Seçili Olan Kişi İçin 2. Derece Akraba Listesi");
    o.photoSize = QSize(89, 125);
    o.reportTitle = u("Kişiye Göre 2.Derece Akraba Listesi");
    o.subListHeader = u("Akrabalık");
    o.navigation = {PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse, PersonScreen::Cousins};
    return o;
}

// Cousin mode: the full screen hides the tool bar, boxes are 70 high, and the 89x105 photo is not
// stretched. cousins = true switches the statement, labels, grid columns and tree, and navigation
// leads back to second degree.
KinScreenOptions cousinOptions()
{
    KinScreenOptions o;
    ListScreenOptions& l = o.diagram.list;
    l.formName = u("F_Kzn_F");
    l.caption = l.headerText = u("Kişi Kartına Göre Kuzen Kuşağı");
    l.menuItemName = u("Kuzen");
    l.fullScreenHidesToolbar = true;
    o.diagram.photoSwitch = u("G5");
    o.diagram.boxHeight = 70;
    o.diagram.legend = {{u("ShapeEBAYAN"), u("Anne Tarafı")},
                        {u("ShapeEBAY"), u("Baba Tarafı")},
                        {u("ShapeCBAYAN"), u("Bayan Kuzen")},
                        {u("ShapeCBAY"), u("Bay Kuzen")},
                        {u("Shape5"), u("Gruplama Rengi")}};
    o.datasetName = u("KUZEN_Q");
    o.captionTail = u(" İçin Kuzen Listesi");
    o.designCaption = u("Seçili Olan Kişi İçin Kuzen Listesi");
    o.photoSize = QSize(89, 105);
    o.stretchPhoto = false;
    o.cousins = true;
    o.reportTitle = u("Kişiye Göre Kuzen Kuşağı");
    o.subListHeader = u("Kuzenlik");
    o.navigation = {PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse,
                    PersonScreen::SecondDegree};
    return o;
}

} // namespace

SecondDegreeScreen::SecondDegreeScreen(QWidget* parent) : KinDiagramScreen(secondDegreeOptions(), parent) {}

CousinsScreen::CousinsScreen(QWidget* parent) : KinDiagramScreen(cousinOptions(), parent) {}

// Both factories are stored under their PersonScreen values, so other screens' navigation buttons
// can build them with a parent.
void RegisterKinshipScreens()
{
    RegisterListScreen(PersonScreen::SecondDegree, [](QWidget* p) -> ListScreen* { return new SecondDegreeScreen(p); });
    RegisterListScreen(PersonScreen::Cousins, [](QWidget* p) -> ListScreen* { return new CousinsScreen(p); });
}
