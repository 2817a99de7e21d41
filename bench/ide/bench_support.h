// What the IDE's benchmarks share: a Dialogs that answers every question with one fixed button,
// hands over one fixed file name and keeps the last information text, and the best and median
// of a series of times.
#pragma once

#include <QMessageBox>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs.h"

class BenchDialogs final : public Dialogs {
public:
    BenchDialogs(QMessageBox::StandardButton answer, QString file = {})
        : m_answer(answer), m_file(std::move(file)) {}
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &, const QString &text) override { last = text; }
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &,
                                         QMessageBox::StandardButtons) override
    {
        return m_answer;
    }
    QMessageBox::StandardButton labelledQuestion(QWidget *, const QString &, const QString &,
                                                 QMessageBox::StandardButtons, const QStringList &) override
    {
        return m_answer;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return m_file; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString newFolderName(QWidget *, const QString &) override { return {}; }
    QString text(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QAction *menuChoice(QMenu &, const QPoint &) override { return nullptr; }
    bool print(QWidget *, QPrinter &) override { return false; }
    int runModal(QDialog &) override { return 0; }

    QString last;  // the last information text

private:
    QMessageBox::StandardButton m_answer;
    QString m_file;
};

struct Figures {
    double best;
    double median;
};

inline Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}
