#pragma once
// "Kişi Kartına Göre Alt Kuşak Ağaç Şeması": the descendants of the list's person.
// Formerly TF_inAgac_F in F_inAgacU.
#include "diagrams/DiagramScreen.h"

class DescendantScreen : public DiagramScreen {
    Q_OBJECT
public:
    explicit DescendantScreen(QWidget* parent = nullptr);
};
