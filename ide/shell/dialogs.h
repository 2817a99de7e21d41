// Every question the IDE puts to the user passes through Dialogs: message boxes, file
// dialogs, text input, pop-up menus and the print dialog. The window uses QtDialogs; tests
// answer from a script.
#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPrinter;
class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Warning box with an OK button.
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
    // Message box with rich text, the parent's window icon and no standard icon.
    virtual void information(QWidget *parent, const QString &title, const QString &richText) = 0;
    // Question box; returns the button pressed (Cancel, No or Discard when closed otherwise).
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons) = 0;
    // Question box in a fixed size whose buttons carry the given texts (in the order of the
    // buttons' values; a button without a text keeps its standard one); returns the button
    // pressed (Cancel, No or Abort when closed otherwise).
    virtual QMessageBox::StandardButton labelledQuestion(QWidget *parent, const QString &title,
                                                         const QString &text,
                                                         QMessageBox::StandardButtons buttons,
                                                         const QStringList &labels) = 0;
    // Existing file to open; empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    // File to write (it may exist); empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    // A path for a folder that is yet to be created; empty when cancelled.
    virtual QString newFolderName(QWidget *parent, const QString &title) = 0;
    // One line of text; empty when cancelled.
    virtual QString text(QWidget *parent, const QString &title, const QString &label,
                         const QString &preset) = 0;
    // Pops the menu up at a global position; the chosen action or nullptr.
    virtual QAction *menuChoice(QMenu &menu, const QPoint &globalPos) = 0;
    // The print dialog for the printer; true when the user chose to print.
    virtual bool print(QWidget *parent, QPrinter &printer) = 0;
    // Runs one of the IDE's own dialogs modally; QDialog::Accepted or QDialog::Rejected.
    virtual int runModal(QDialog &dialog) = 0;
};

// Dialogs shown with the standard Qt dialogs.
class QtDialogs final : public Dialogs {
public:
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void information(QWidget *parent, const QString &title, const QString &richText) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton labelledQuestion(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 const QStringList &labels) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter) override;
    QString newFolderName(QWidget *parent, const QString &title) override;
    QString text(QWidget *parent, const QString &title, const QString &label,
                 const QString &preset) override;
    QAction *menuChoice(QMenu &menu, const QPoint &globalPos) override;
    bool print(QWidget *parent, QPrinter &printer) override;
    int runModal(QDialog &dialog) override;
};
