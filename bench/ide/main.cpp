// bench_ide: the editor with a 10,000-line source. Prints, for each step, the best and the
// median of several runs in milliseconds, next to its limit:
//   open     a page is created, filled, fully coloured and painted      (limit 300 ms)
//   keystroke one character typed in the middle of the text           (limit 5 ms)
//   replace  Replace All of at least 10,000 matches through the dialog  (limit 1000 ms)
// Usage: bench_ide [program.lqs]   (default: the compile-speed program prog2313.lqs)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "codeeditor.h"
#include "bench_support.h"
#include "searcher.h"
#include "ui_searchnreplace.h"

namespace {

constexpr int sourceLines = 10000;
constexpr int openRuns = 5;
constexpr int keystrokes = 200;
constexpr int replaceRuns = 3;
constexpr int requiredMatches = 10000;

// The program repeated until the text has exactly the given number of lines.
QString buildSource(const QString &program, int lines)
{
    const QStringList programLines = program.split('\n');
    QStringList out;
    while (out.size() < lines)
        for (const QString &l : programLines) {
            if (out.size() == lines)
                break;
            out << l;
        }
    return out.join('\n');
}

void report(const char *step, const Figures &f, double limit, const char *note = "")
{
    std::printf("%-10s best %8.2f ms  median %8.2f ms  limit %6.0f ms  %s%s\n", step, f.best, f.median, limit,
                f.median <= limit ? "ok" : "OVER", note);
}

bool fullyColoured(const QTextDocument *doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.userState() < 0)
            return false;
    return true;
}

double openOnce(const QString &source, bool &coloured)
{
    QElapsedTimer t;
    t.start();
    CodeEditor page;
    page.resize(1000, 700);
    page.setPlainText(source);
    page.show();
    QApplication::processEvents();
    page.repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    coloured = fullyColoured(page.document());
    return ms;
}

std::vector<double> typeKeys(CodeEditor &page, const QString &keys)
{
    std::vector<double> ms;
    QTextCursor c(page.document()->findBlockByNumber(sourceLines / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    page.setTextCursor(c);
    for (int i = 0; i < keystrokes; ++i) {
        QElapsedTimer t;
        t.start();
        page.insertPlainText(keys.at(i % keys.size()));
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

Figures replaceAll(const QString &source, const QString &pattern, bool regex, const QString &replacement,
                   int &count)
{
    std::vector<double> ms;
    for (int run = 0; run < replaceRuns; ++run) {
        CodeEditor page;
        page.setPlainText(source);
        BenchDialogs dialogs(QMessageBox::Cancel);  // no dialog is shown
        Searcher searcher([&page] { return &page; }, dialogs);
        searcher.form()->lE_searchText->setText(pattern);
        searcher.form()->rB_regExp->setChecked(regex);
        searcher.form()->cB_caseSensitive->setChecked(true);
        searcher.form()->lE_replaceText->setText(replacement);
        QElapsedTimer t;
        t.start();
        searcher.ReplaceAllSlot();
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        count = dialogs.last.section(' ', 0, 0).toInt();
    }
    return summarise(ms);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VANTIX_BENCH_PROGRAM);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_ide: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QString source = buildSource(QString::fromUtf8(file.readAll()), sourceLines);
    std::printf("source: %d lines, %lld characters, from %s\n", sourceLines, static_cast<long long>(source.size()),
                qPrintable(path));

    std::vector<double> open;
    bool coloured = true;
    for (int run = 0; run < openRuns; ++run) {
        bool all = false;
        open.push_back(openOnce(source, all));
        coloured = coloured && all;
    }
    report("open", summarise(open), 300, coloured ? "" : "  (NOT fully coloured)");

    CodeEditor page;
    page.resize(1000, 700);
    page.setPlainText(source);
    page.show();
    QApplication::processEvents();
    report("keystroke", summarise(typeKeys(page, QStringLiteral("abc := 1;"))), 5);
    // Opening a comment recolours every line below it: that is the colouring's job, not a
    // whole-document pass, so it is reported apart.
    QElapsedTimer t;
    t.start();
    page.insertPlainText(QStringLiteral("(*"));
    QApplication::processEvents();
    std::printf("%-10s %8.2f ms  (\"(*\" typed at line %d: the %d lines below change colour)\n", "comment",
                t.nsecsElapsed() / 1e6, sourceLines / 2, sourceLines / 2);

    // The internal variables n0001 ... of the program, as a whole-word expression, and the
    // line ends, an expression that matches empty text.
    int count = 0;
    const Figures names = replaceAll(source, QStringLiteral("\\bn(\\d+)\\b"), true, QStringLiteral("m"), count);
    report("replace", names, 1000, count >= requiredMatches ? "" : "  (fewer than 10,000 matches)");
    std::printf("           %d replacements of the variable names (regular expression \"\\bn(\\d+)\\b\")\n", count);
    const Figures ends = replaceAll(source, QStringLiteral("$"), true, QStringLiteral(" (**)"), count);
    report("replace $", ends, 1000);
    std::printf("           %d replacements of the line ends (regular expression \"$\")\n", count);
    return 0;
}
