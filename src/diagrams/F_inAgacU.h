#pragma once
// "Kişi Kartına Göre Alt Kuşak Ağaç Şeması": the descendants of the list's person.
#include "diagrams/DiagramScreen.h"

class TF_inAgac_F : public TDiagramScreen {
    Q_OBJECT
public:
    explicit TF_inAgac_F(QWidget* parent = nullptr);
};
