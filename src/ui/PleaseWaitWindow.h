#pragma once
// The please-wait window shown while the connection is closed and reopened.
// Formerly TIslemF in IslemU.
#include <QWidget>

class QLabel;

class PleaseWaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit PleaseWaitWindow(QWidget* parent = nullptr);

    QLabel* captionLabel;    // the title strip: the main window's caption, refreshed on every show
    QLabel* pleaseWaitLabel; // "Lütfen Bekleyiniz..."

    // Refreshes the caption and centres the window on the desktop before it appears.
    void setVisible(bool visible) override;
};

// Created by the main window at its first activation; hidden by the error handler.
extern PleaseWaitWindow* PleaseWaitInstance;
