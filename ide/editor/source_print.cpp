// The printed form of a source and its printing.
#include "source_print.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>

#include "codeeditor.h"

namespace {
// Builds a numbered listing under a ruled header, and prints a given text through a temporary
// editor page. The steps are separate: printSourceText adds neither header nor numbers.
constexpr int ruleLength = 80;
constexpr int numberWidth = 4;
}  // namespace

QString printText(const QString &source, const QString &sourcePath, const QDateTime &when)
{
    const QString rule(ruleLength, QLatin1Char('-'));
    QString out = rule + "\n";
    out += QCoreApplication::translate("mywindow", "Torvane VANTIX 5 Druckauftrag") + "\n\n";
    out += QCoreApplication::translate("mywindow", "Dateiname:") + " " + sourcePath + "\n";
    const QString date = when.toString(QCoreApplication::translate("mywindow", "dd.MM.yyyy hh:mm"));
    out += QCoreApplication::translate("mywindow", "Datum:") + " " + date + "\n";
    out += rule + "\n\n";
    // Takes the carriage returns before a line feed with it. A final line end leaves an empty last
    // line, which is numbered too: "a\r\nb\n" gives three lines.
    static const QRegularExpression lineEnd(QStringLiteral("(\r)*\n"));
    const QStringList lines = source.split(lineEnd);
    QStringList numbered;
    numbered.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        numbered << QStringLiteral("%1:\t").arg(i + 1, numberWidth) + lines[i];
    return out + numbered.join('\n');
}

void printSourceText(QPrinter &printer, const QString &text)
{
    CodeEditor page;
    page.setPlainText(text);
    page.document()->print(&printer);
}
