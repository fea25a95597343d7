#pragma once
// "Kişi Kartına Göre Üst Kuşak Ağaç Şeması": the ancestors of the list's person.
#include "diagrams/DiagramScreen.h"

class TF_upAgac_F : public TDiagramScreen {
    Q_OBJECT
public:
    explicit TF_upAgac_F(QWidget* parent = nullptr);

protected:
    void afterShowSteps() override;
};
