#pragma once
// The name under a photograph: the whole name on as many lines as the label has room for,
// broken at spaces; only a word wider than the label is shortened, at its end with "…", and the
// tooltip then holds the whole name. text() is always the whole name.
#include <QLabel>

class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    // The lines as drawn at the label's present size.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QStringList linesFor(int width, int maxLines) const;
};
