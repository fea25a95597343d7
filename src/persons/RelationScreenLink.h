#pragma once
// The relationship screen sits in a layer above the person card; the card opens it through
// the opener that layer registers at start-up.
#include <QString>

#include <functional>

class QWidget;

using RelationScreenOpener = std::function<void(QWidget* parent, const QString& firstKey)>;

void SetRelationScreenOpener(RelationScreenOpener open);
// Empty until registered (a card shown without the main window).
const RelationScreenOpener& CurrentRelationScreenOpener();
