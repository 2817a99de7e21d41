// The printed form of a controller's source: a header with the file name and the date, then
// every line numbered, set in the editor's font with its colouring.
#pragma once

#include <QDateTime>
#include <QString>

class QPrinter;

// The header followed by the numbered lines: "   7:\t" + line 7, and so on.
QString printText(const QString &source, const QString &sourcePath, const QDateTime &when);

// Prints the text through an unshown editor page, so that the print looks like the page.
void printSourceText(QPrinter &printer, const QString &text);
