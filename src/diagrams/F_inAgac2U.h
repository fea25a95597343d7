#pragma once
// "Kişi Kartına Göre Eşten İnen Alt Kuşak Ağaç Şeması": the descendants grouped by marriage.
#include "diagrams/DiagramScreen.h"

class TF_inAgac2_F : public TDiagramScreen {
    Q_OBJECT
public:
    explicit TF_inAgac2_F(QWidget* parent = nullptr);
};
