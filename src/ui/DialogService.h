#pragma once
// Every message box, question, file, colour and font dialog goes through here, so tests can
// replace the real dialogs with a scripted fake.
#include "core/FrontEnd.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

struct FileRequest {
    QString caption;
    QString directory;
    QString fileName;
    QString filter; // Qt filter string, "Resimler (*.jpg *.bmp)"
    QString defaultSuffix;
    int filterIndex = 0;              // entry of filter to preselect, from 1; 0: the first
    int* chosenFilterIndex = nullptr; // save dialog: receives the entry chosen, from 1
};

// The front end of the program: its dialogs, the desktop's handler for documents.
class DialogService : public FrontEnd {
public:
    // Returns the button pressed; MbCancel (or MbNo when there is no Cancel) when the box was
    // closed without a choice.
    virtual MsgButton message(QWidget* parent, const MessageRequest& request) = 0;
    MsgButton message(const MessageRequest& request) override { return message(nullptr, request); }
    bool openUrl(const QUrl& url) override;
    void beginBusy() override;
    void endBusy() override;
    // Empty text: the user cancelled.
    virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) = 0;
    // Invalid colour / false: cancelled.
    virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual bool chooseFont(QWidget* parent, QFont& font) = 0;
    // A font with its colour, as a font dialog with effects offers them; the base asks for the
    // font only and leaves the colour.
    virtual bool chooseFont(QWidget* parent, QFont& font, QColor& color) { return chooseFont(parent, font); }

    // The service in use; the real Qt dialogs unless a test installed another.
    static DialogService& instance();
    // Installs a service (not owned) as the front end too; nullptr restores the real dialogs.
    static void setInstance(DialogService* service);
};

// Qt's own file dialog (whatever the desktop's) with a Turkish file list: dates in the Turkish
// format, "Klasör" as a folder's type.
void UseTurkishFileList(QFileDialog& dialog);

// Real Qt dialogs with Turkish button texts.
class QtDialogService : public DialogService {
public:
    using DialogService::message;
    MsgButton message(QWidget* parent, const MessageRequest& request) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) override;
    QColor chooseColor(QWidget* parent, const QColor& initial) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    bool chooseFont(QWidget* parent, QFont& font, QColor& color) override;
};
