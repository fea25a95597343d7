#pragma once
// "Kişi Kartına Göre Eşten İnen Alt Kuşak Ağaç Şeması": the descendants grouped by marriage.
// Formerly TF_inAgac2_F in F_inAgac2U.
#include "diagrams/DiagramScreen.h"

class BySpouseScreen : public DiagramScreen {
    Q_OBJECT
public:
    explicit BySpouseScreen(QWidget* parent = nullptr);
};
