// The Dialogs interface answered by real Qt message boxes, file and input dialogs and menus.
#include "dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QPushButton>
#include <QMenu>
#include <QPrintDialog>
#include <QRegularExpression>

// Blocks until the user closes the box, so callers can go on as if the message had been read.
void QtDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

void QtDialogs::information(QWidget *parent, const QString &title, const QString &richText)
{
    QMessageBox box(parent);
    // The parent may be null; the box then keeps its default icon.
    if (parent)
        box.setWindowIcon(parent->windowIcon());
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::NoIcon);
    // Set explicitly, since the default lets Qt guess from the content whether a text is HTML.
    // Callers must escape plain text they put in.
    box.setTextFormat(Qt::RichText);
    box.setText(richText);
    box.exec();
}

QMessageBox::StandardButton QtDialogs::question(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, title, text, buttons);
}

// Labels are matched to buttons by the buttons' numeric values, not by their place on screen. With
// Yes, No and Cancel and the labels "A" and "B", Yes shows "A", No shows "B" and Cancel keeps its
// standard text.
QMessageBox::StandardButton QtDialogs::labelledQuestion(QWidget *parent, const QString &title,
                                                        const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        const QStringList &labels)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    // Index of the label for the next button that is present; it advances past empty labels too,
    // so an empty entry skips one button without shifting the others.
    int next = 0;
    // The buttons in the order of their values, each with its text.
    for (unsigned value = QMessageBox::FirstButton; value <= QMessageBox::LastButton; value <<= 1) {
        const auto which = QMessageBox::StandardButton(value);
        if (!buttons.testFlag(which))
            continue;
        if (next < labels.size() && !labels[next].isEmpty())
            box.button(which)->setText(labels[next]);
        ++next;
    }
    // Ties the box to its size hint, so it fits the new labels and cannot be resized by hand.
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    if (pressed != QMessageBox::NoButton)
        return pressed;
    // Reached when no standard button was recorded as clicked. The answer is then the most
    // cautious one on offer, with No as the last resort even if the box has no such button.
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
           : buttons.testFlag(QMessageBox::Abort) ? QMessageBox::Abort
                                                  : QMessageBox::No;
}

QString QtDialogs::openFileName(QWidget *parent, const QString &title, const QString &folder,
                                const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &title, const QString &folder,
                                const QString &filter)
{
    // A dialog object is used in place of the static call because only the object accepts a
    // default suffix.
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without extension gets the filter's one, before the overwrite question.
    static const QRegularExpression extension(R"(\(\*\.(\w+)\))");
    // A filter like "Source (*.lqs)" yields lqs, so "pump" becomes "pump.lqs". A group with
    // several patterns, such as (*.txt *.md), does not match by itself and sets no suffix.
    if (const QRegularExpressionMatch m = extension.match(filter); m.hasMatch())
        dialog.setDefaultSuffix(m.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtDialogs::newFolderName(QWidget *parent, const QString &title)
{
    // A save dialog lets the user name an entry that does not exist yet; it must not
    // ask to overwrite, since an existing name is refused by the caller.
    return QFileDialog::getSaveFileName(parent, title, QString(), QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::text(QWidget *parent, const QString &title, const QString &label,
                        const QString &preset)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, preset, &ok);
    // An empty result can mean Cancel or an emptied field; callers cannot tell the two apart.
    return ok ? answer : QString();
}

QAction *QtDialogs::menuChoice(QMenu &menu, const QPoint &globalPos)
{
    // Returns the chosen action, or null when the menu is closed without a choice.
    return menu.exec(globalPos);
}

// Only lets the user set up the given printer, which the dialog changes in place; the printing
// itself is left to the caller after true.
bool QtDialogs::print(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogs::runModal(QDialog &dialog) { return dialog.exec(); }
