#pragma once
// "İki Kişi Arasındaki Akrabalık": two persons picked with the person search, what the second
// is to the first in one sentence, every shortest chain of links behind it and a picture of the
// chosen chain. The family graph is read once, when the first answer is asked for.
// Formerly TRelationCanvas, TF_AkrBagF in F_AkrBagU.
#include "family/relation/RelationDrawing.h"
#include "family/relation/RelationText.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class FormHeader;

// The canvas of the chain's picture.
class RelationCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RelationCanvas(QWidget* parent = nullptr);
    void setDrawing(const RelationDrawing& drawing);
    const RelationDrawing& drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RelationDrawing m_drawing;
};

class RelationScreen : public QDialog {
    Q_OBJECT
public:
    explicit RelationScreen(QWidget* parent = nullptr);
    ~RelationScreen() override;

    // Slot 0 is the first person, 1 the second. A key that names nobody empties the slot. The
    // answer follows as soon as both slots hold a person.
    void setPerson(int slot, const QString& key);
    QString personKey(int slot) const;
    // Opens the person search for the slot ("Birinci Kişi" / "İkinci Kişi").
    void PickPerson(int slot);
    // "Yer Değiştir": the second becomes the first, and the answer turns round.
    void Swap();
    // "Kopyala": the sentence and the chains onto the clipboard as text.
    void CopyAnswer();
    // "Yenile": reads the family again (after changes made elsewhere) and answers again.
    void Reload();

    const RelationAnswer& answer() const { return m_answer; }
    const RelationResult& result() const { return m_result; }

    FormHeader* titleHeader = nullptr;
    QLineEdit* firstPersonEdit = nullptr;
    QLineEdit* secondPersonEdit = nullptr;
    QPushButton* pickFirstPersonButton = nullptr;
    QPushButton* pickSecondPersonButton = nullptr;
    QPushButton* BtnDegistir = nullptr;
    QPushButton* BtnKopyala = nullptr;
    QPushButton* BtnYenile = nullptr;
    QPushButton* BtnKapat = nullptr;
    QLabel* LabelCumle = nullptr;       // the sentence
    QListWidget* ListZincir = nullptr;  // one row per chain; the selected one is drawn
    QSplitter* chainSplitter = nullptr; // the chains above, the drawing below
    QScrollArea* ScrollZincir = nullptr;
    RelationCanvas* PaintZincir = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const RelationGraph& graph();
    void answerNow();
    void showChain(int row);

    std::unique_ptr<RelationGraph> m_graph;
    std::unique_ptr<RelationSearcher> m_searcher; // on m_graph
    std::array<QString, 2> m_keys;
    RelationResult m_result;
    RelationAnswer m_answer;
    bool m_shownOnce = false;
};

// Opens the screen on a first person (the person card's button); key may be empty.
void OpenRelationScreen(QWidget* parent, const QString& firstKey);
