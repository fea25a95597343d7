#pragma once
// The raised, centred, bold caption bars over the kinship grids.
#include <QString>

class QLabel;
class QWidget;

QLabel* CaptionBar(const char* name, const QString& text, QWidget* parent);
