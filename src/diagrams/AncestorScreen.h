#pragma once
// "Kişi Kartına Göre Üst Kuşak Ağaç Şeması": the ancestors of the list's person.
// Formerly TF_upAgac_F in F_upAgacU.
#include "diagrams/DiagramScreen.h"

class AncestorScreen : public DiagramScreen {
    Q_OBJECT
public:
    explicit AncestorScreen(QWidget* parent = nullptr);

protected:
    void afterShowSteps() override;
};
