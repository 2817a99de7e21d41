// Dialogs answered from a script: every question, file dialog, text input and menu takes the
// next scripted answer (the print dialog too: it prints into a PDF file); warnings need none and are only recorded. A call with no fitting
// answer is recorded as a failure and answered as if cancelled.
#pragma once

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPrinter>
#include <QStringList>

#include <deque>
#include <functional>

#include "dialogs.h"

class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Question, OpenFile, SaveFile, NewFolder, Text, Menu, Print, Modal };

    // ---- the script ----
    void answer(QMessageBox::StandardButton button) { m_script.push_back({Kind::Question, {}, button}); }
    void openFile(const QString &path) { m_script.push_back({Kind::OpenFile, path, {}}); }
    void saveFile(const QString &path) { m_script.push_back({Kind::SaveFile, path, {}}); }
    void newFolder(const QString &path) { m_script.push_back({Kind::NewFolder, path, {}}); }
    void text(const QString &answer) { m_script.push_back({Kind::Text, answer, {}}); }
    // Menu entry by its text; "Sub/Entry" picks inside a submenu; empty closes the menu.
    void menu(const QString &entryPath) { m_script.push_back({Kind::Menu, entryPath, {}}); }
    // The print dialog accepted, printing into this PDF file; an empty path cancels it.
    void printTo(const QString &pdfPath) { m_script.push_back({Kind::Print, pdfPath, {}}); }
    // One of the IDE's own dialogs: shown, then handed to `act`, which must close it (with its
    // own buttons, say); one left open counts as a failure and is rejected.
    void modal(std::function<void(QDialog &)> act)
    {
        m_script.push_back({Kind::Modal, {}, {}, std::move(act)});
    }

    // ---- what happened ----
    QStringList warnings;    // "title | text"
    QStringList questions;   // "title | text"
    QStringList buttonLabels; // the button texts of every labelled question, " / " between
    QStringList titles;      // title of every file and text dialog
    QStringList menuTexts;   // entries of the last menu shown
    QStringList failures;
    // Called while each question, file or text dialog and menu is "shown", with its title.
    std::function<void(const QString &title)> onShown;
    bool scriptDone() const { return m_script.empty(); }
    void clear()
    {
        m_script.clear();
        warnings.clear();
        questions.clear();
        buttonLabels.clear();
        titles.clear();
        menuTexts.clear();
        failures.clear();
    }

    // ---- Dialogs ----
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        warnings << title + " | " + text;
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        warnings << title + " | " + text;
    }
    QMessageBox::StandardButton question(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons) override
    {
        questions << title + " | " + text;
        Step s;
        if (!take(Kind::Question, title, s))
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
        if (!buttons.testFlag(s.button))
            failures << "answer not offered: " + title;
        return s.button;
    }
    QMessageBox::StandardButton labelledQuestion(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 const QStringList &labels) override
    {
        buttonLabels << labels.join(" / ");
        return question(parent, title, text, buttons);
    }
    QString openFileName(QWidget *, const QString &title, const QString &, const QString &) override
    {
        return stringAnswer(Kind::OpenFile, title);
    }
    QString saveFileName(QWidget *, const QString &title, const QString &, const QString &) override
    {
        return stringAnswer(Kind::SaveFile, title);
    }
    QString newFolderName(QWidget *, const QString &title) override
    {
        return stringAnswer(Kind::NewFolder, title);
    }
    QString text(QWidget *, const QString &title, const QString &label, const QString &preset) override
    {
        titles << title + " | " + label + " | " + preset;
        Step s;
        return take(Kind::Text, title, s) ? s.value : QString();
    }
    QAction *menuChoice(QMenu &menu, const QPoint &) override
    {
        menuTexts.clear();
        for (QAction *a : menu.actions())
            menuTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        Step s;
        if (!take(Kind::Menu, QStringLiteral("menu"), s) || s.value.isEmpty())
            return nullptr;
        QMenu *current = &menu;
        const QStringList parts = s.value.split('/');
        for (int i = 0; i < parts.size(); ++i) {
            QAction *found = nullptr;
            for (QAction *a : current->actions())
                if (a->text() == parts[i] && a->isEnabled())
                    found = a;
            if (!found) {
                failures << "no menu entry " + s.value;
                return nullptr;
            }
            if (i + 1 == parts.size())
                return found;
            if (!found->menu()) {
                failures << "no submenu " + parts[i];
                return nullptr;
            }
            current = found->menu();
        }
        return nullptr;
    }

    bool print(QWidget *, QPrinter &printer) override
    {
        titles << QStringLiteral("print");
        Step s;
        if (!take(Kind::Print, QStringLiteral("print"), s) || s.value.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(s.value);
        return true;
    }

    int runModal(QDialog &dialog) override
    {
        titles << dialog.windowTitle();
        Step s;
        if (!take(Kind::Modal, dialog.windowTitle(), s))
            return QDialog::Rejected;
        dialog.show();
        s.act(dialog);
        if (dialog.isVisible()) {
            failures << "dialog left open: " + dialog.windowTitle();
            dialog.reject();
        }
        return dialog.result();
    }

private:
    struct Step {
        Kind kind;
        QString value;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::function<void(QDialog &)> act = nullptr;
    };
    bool take(Kind kind, const QString &title, Step &out)
    {
        if (onShown)
            onShown(title);
        if (m_script.empty() || m_script.front().kind != kind) {
            failures << "unexpected dialog: " + title;
            return false;
        }
        out = m_script.front();
        m_script.pop_front();
        return true;
    }
    QString stringAnswer(Kind kind, const QString &title)
    {
        titles << title;
        Step s;
        return take(kind, title, s) ? s.value : QString();
    }
    std::deque<Step> m_script;
};
