// The code editor on its own: font, tab width, gutter, current-line and error marks from a
// compiler listing, and the colouring of every kind of LQS-Text token, also across lines.
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "codeeditor.h"
#include "core/symbols.h"
#include "highlighter.h"
#include "lqs_keywords.h"

using Kind = Highlighter::Kind;
// QtTest passes table values through the meta-type system, so the Kind column of tokenColours
// needs this declaration. It has to stand outside any namespace.
Q_DECLARE_METATYPE(Highlighter::Kind)

namespace {

// The format the highlighter gave the character at (line, column); none when uncoloured.
bool formatAt(const QTextDocument *doc, int line, int column, QTextCharFormat &out)
{
    // The highlighter's formats lie in the block's layout, not in the document text, so a cursor's
    // charFormat would not show them. The line must exist in the document, because an invalid
    // block has no layout to ask.
    const QTextBlock block = doc->findBlockByNumber(line);
    // Ranges are half open: start 4 with length 2 covers columns 4 and 5, not 6. When no range
    // matches, the out parameter keeps its old value.
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length) {
            out = r.format;
            return true;
        }
    return false;
}

bool sameLook(const QTextCharFormat &a, const QTextCharFormat &b)
{
    // Only the three properties checked by formatsOfTheKinds are compared. Label, line comment and
    // block comment have the same look there, so this comparison cannot tell those three apart.
    return a.foreground().color() == b.foreground().color() && a.fontWeight() == b.fontWeight() &&
           a.fontItalic() == b.fontItalic();
}

}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// of the same name. Tests that need an editor build their own, so no text, mark or cursor carries
// over from one to the next.
class TestEditor : public QObject {
    Q_OBJECT
private slots:
    void settingsAndGutter()
    {
        CodeEditor page;
        QVERIFY(page.font().fixedPitch());
        QCOMPARE(page.font().pointSize(), 8);
        QCOMPARE(page.font().styleHint(), QFont::TypeWriter);
        QCOMPARE(page.tabStopDistance(), 4.0 * page.fontMetrics().horizontalAdvance(' '));
        // Room for three digits plus 3 pixels is the minimum, kept even for this empty page.
        const int gutter = 3 * page.fontMetrics().horizontalAdvance('9') + 3;
        QCOMPARE(page.lineNumberAreaWidth(), gutter);
        // The viewport has to start where the gutter ends, or the line numbers would cover the
        // text.
        QCOMPARE(page.viewport()->geometry().left() - page.contentsRect().left(), gutter);
        page.setPlainText(QString("x\n").repeated(998));  // 999 lines: three digits
        QCOMPARE(page.lineNumberAreaWidth(), gutter);
        // 1200 line ends make 1201 blocks, since the empty one after the last line end counts too.
        // That is why 1201 is the widest number measured below.
        page.setPlainText(QString("x\n").repeated(1200));  // line 1000 and on: four digits, none cut
        const int wider = 4 * page.fontMetrics().horizontalAdvance('9') + 3;
        QCOMPARE(page.lineNumberAreaWidth(), wider);
        QCOMPARE(page.viewport()->geometry().left() - page.contentsRect().left(), wider);
        QVERIFY(page.fontMetrics().horizontalAdvance("1201") <= wider);
        QCOMPARE(page.findChild<LineNumberArea *>()->width(), wider);
        QVERIFY(!page.document()->isModified());
    }

    // Every edit raises the changed signal, because the modified state is reset at once.
    void everyEditRaisesChanged()
    {
        CodeEditor page;
        page.setPlainText("a");
        page.document()->setModified(false);
        // The spy is attached after the page is filled and reset, so it counts just the two
        // inserts. Qt reports a modified state only when it flips; without the reset after "b",
        // inserting "c" would go unreported and the count would stay at 1.
        QSignalSpy changed(&page, &CodeEditor::ChangedSig);
        page.insertPlainText("b");
        page.insertPlainText("c");
        QCOMPARE(changed.count(), 2);
        QVERIFY(!page.document()->isModified());
    }

    void errorMarksFromListing_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QList<int>>("reported");
        // The reported column holds what the listing parser returns; the marked column holds what
        // the six-line page keeps of it.
        QTest::addColumn<QList<int>>("marked");
        const QString german = "s.lqs:\r\nZeile 3: E015  Bezeichner\r\nZeile 5: S301  Warnung\r\n"
                               "Zeile 0: E100  ohne Zeile\r\nZeile 99: E100  hinter dem Ende\r\n"
                               "s.lqs, E901  Zu viele Fehler\r\n";
        // The S301 line is skipped for its letter and the E901 line because it names no line,
        // which leaves 3, 0 and 99. Line numbers start at 1 and the page ends at 6, so only 3 gets
        // a mark.
        QTest::newRow("German errors") << german << false << QChar('E') << QList<int>{3, 0, 99} << QList<int>{3};
        QTest::newRow("German severe") << german << false << QChar('S') << QList<int>{5} << QList<int>{5};
        // The listing says "Zeile" while the English setting looks for "Line", so nothing is
        // found.
        QTest::newRow("English word expected") << german << true << QChar('E') << QList<int>{} << QList<int>{};
        QTest::newRow("English errors") << "s.lqs:\nLine 2: E206 Wrong pintype\nLine 4: W101 x\n" << true
                                        << QChar('E') << QList<int>{2} << QList<int>{2};
    }
    void errorMarksFromListing()
    {
        QFETCH(QString, listing);
        QFETCH(bool, english);
        QFETCH(QChar, letter);
        QFETCH(QList<int>, reported);
        QFETCH(QList<int>, marked);
        // The parser is checked first, because its expected result is then fed to the page as the
        // error lines.
        QCOMPARE(listingLines(listing, english, letter), reported);
        CodeEditor page;
        page.setPlainText("l1\nl2\nl3\nl4\nl5\nl6");
        page.setErrorLines(reported);
        QCOMPARE(page.errorLines(), marked);
        // The current line first (light yellow), then one light red line per mark.
        const QList<QTextEdit::ExtraSelection> shown = page.extraSelections();
        QCOMPARE(shown.size(), 1 + marked.size());
        QCOMPARE(shown[0].format.background().color(), QColor(Qt::yellow).lighter(160));
        QCOMPARE(shown[0].cursor.blockNumber(), page.textCursor().blockNumber());
        for (int i = 0; i < marked.size(); ++i) {
            QCOMPARE(shown[1 + i].format.background().color(), QColor(Qt::red).lighter(150));
            // Without this property the background would cover only selected characters, not the
            // full width of the line.
            QVERIFY(shown[1 + i].format.property(QTextFormat::FullWidthSelection).toBool());
            // Block numbers count from 0, error lines from 1.
            QCOMPARE(shown[1 + i].cursor.blockNumber() + 1, marked[i]);
        }
        // Clearing removes the red marks only; the current-line selection stays.
        page.clearErrorMarks();
        QCOMPARE(page.extraSelections().size(), 1);
    }

    void currentLineFollowsCursor()
    {
        CodeEditor page;
        page.setPlainText("a\nb\nc");
        // textCursor returns a copy, so moving it has no effect on the page until setTextCursor
        // hands it back.
        QTextCursor c = page.textCursor();
        c.movePosition(QTextCursor::End);
        page.setTextCursor(c);
        // value(0) gives an empty selection if the list is empty, so the comparison fails instead
        // of reading out of range.
        QCOMPARE(page.extraSelections().value(0).cursor.blockNumber(), 2);
    }

    // (lines, line, column, coloured, kind) for one character of the text.
    void tokenColours_data()
    {
        QTest::addColumn<QString>("text");
        // Line and column both count from 0. In rows that expect no colour the kind is not looked
        // at.
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<Kind>("kind");
        // The typed parameters turn literals into the exact column types, which the data stream
        // requires.
        auto row = [](const char *name, const QString &text, int line, int column, bool coloured, Kind kind) {
            QTest::newRow(name) << text << line << column << coloured << kind;
        };
        row("statement keyword", "IF a THEN", 0, 0, true, Kind::StatementKeyword);
        row("keywords only in capitals", "if a then", 0, 0, false, Kind::StatementKeyword);
        row("declaration keyword", "VAR_INPUT", 0, 0, true, Kind::DeclarationKeyword);
        // Column 6 is the P of INPUT; it would stay plain if only the leading VAR were matched.
        row("one keyword, not VAR and more", "VAR_INPUT", 0, 6, true, Kind::DeclarationKeyword);
        row("part of a name is no keyword", "IFX := 1;", 0, 0, false, Kind::StatementKeyword);
        row("string", "x := \"IF abc\";", 0, 10, true, Kind::String);
        // The colour of a label starts at the leading blanks: columns 0 and 1 are blanks, 2 and 3
        // the digits, 4 the colon. Column 6 is already the y of the statement.
        row("label blank", "  10: y := 1;", 0, 0, true, Kind::Label);
        row("label digits", "  10: y := 1;", 0, 3, true, Kind::Label);
        row("label colon", "  10: y := 1;", 0, 4, true, Kind::Label);
        row("after the label", "  10: y := 1;", 0, 6, false, Kind::Label);
        row("line comment", "a := 1; // IF x", 0, 11, true, Kind::LineComment);
        row("keyword in block comment", "(* IF *) IF", 0, 3, true, Kind::BlockComment);
        row("keyword after block comment", "(* IF *) IF", 0, 9, true, Kind::StatementKeyword);
        row("comment over lines, middle", "x (* a\nIF b\nc *) IF", 1, 0, true, Kind::BlockComment);
        // Column 3 is the closing parenthesis, which still belongs to the comment; the keyword
        // after it starts at column 5.
        row("comment over lines, end", "x (* a\nIF b\nc *) IF", 2, 3, true, Kind::BlockComment);
        row("comment over lines, after", "x (* a\nIF b\nc *) IF", 2, 5, true, Kind::StatementKeyword);
        row("open comment to the end", "(* a\nIF\nTHEN", 2, 0, true, Kind::BlockComment);
        // The star of the opening pair cannot also serve as the star of the closing pair, so the
        // comment runs on into the next line.
        row("(*) stays open", "(*) IF\nEND_IF *)", 1, 0, true, Kind::BlockComment);
        row("(**) is closed", "(**) IF", 0, 5, true, Kind::StatementKeyword);
        // A string does not shield a comment start, whereas a line comment does, as the next row
        // shows.
        row("(* in a string opens", "s := \"(*\";\nIF", 1, 0, true, Kind::BlockComment);
        row("(* in a line comment opens nothing", "// (* x\nIF", 1, 0, true, Kind::StatementKeyword);
        row("second comment on a line", "(* a *) b (* c\nIF *)", 1, 0, true, Kind::BlockComment);
        // The first comment must end at the nearest closing pair; a match reaching to the last one
        // would swallow the IF at column 8.
        row("code between comments", "(* a *) IF (* c *)", 0, 8, true, Kind::StatementKeyword);
    }
    void tokenColours()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, coloured);
        QFETCH(Kind, kind);
        CodeEditor page;
        page.setPlainText(text);
        QTextCharFormat f;
        // The colours are read straight after setPlainText, with no event loop in between.
        QCOMPARE(formatAt(page.document(), line, column, f), coloured);
        if (coloured)
            QVERIFY2(sameLook(f, Highlighter::format(kind)), qPrintable(f.foreground().color().name()));
    }

    void formatsOfTheKinds()
    {
        const struct {
            Kind kind;
            QColor colour;
            bool bold;
            bool italic;
        } kinds[] = {{Kind::DeclarationKeyword, Qt::darkBlue, true, false},
                     {Kind::StatementKeyword, Qt::blue, true, false},
                     {Kind::String, Qt::red, false, true},
                     {Kind::Label, Qt::darkGreen, false, false},
                     {Kind::LineComment, Qt::darkGreen, false, false},
                     {Kind::BlockComment, Qt::darkGreen, false, false}};
        for (const auto &k : kinds) {
            const QTextCharFormat f = Highlighter::format(k.kind);
            QCOMPARE(f.foreground().color(), k.colour);
            // Comparing the two truth values also fails when a kind that should be plain turns
            // bold.
            QCOMPARE(f.fontWeight() == QFont::Bold, k.bold);
            QCOMPARE(f.fontItalic(), k.italic);
        }
    }

    // Typing a comment end recolours the following lines; removing it colours them again.
    void editsCarryTheCommentState()
    {
        CodeEditor page;
        page.setPlainText("(* a\nIF b\nIF c");
        QTextCharFormat f;
        QVERIFY(formatAt(page.document(), 2, 0, f) && sameLook(f, Highlighter::format(Kind::BlockComment)));
        // The block's user state tells the next line that it begins inside a comment.
        QCOMPARE(page.document()->findBlockByNumber(1).userState(), Highlighter::InsideComment);
        QTextCursor c(page.document()->findBlockByNumber(0));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(" *)");
        QVERIFY(formatAt(page.document(), 2, 0, f) && sameLook(f, Highlighter::format(Kind::StatementKeyword)));
        // Outside a comment the state is 0, not the -1 Qt gives a block whose state was never set.
        QCOMPARE(page.document()->findBlockByNumber(1).userState(), 0);
        // Removing just the parenthesis leaves "(* a *", which is open again.
        c.deletePreviousChar();
        QVERIFY(formatAt(page.document(), 2, 0, f) && sameLook(f, Highlighter::format(Kind::BlockComment)));
    }

    // The coloured words against the compiler's keyword table: every coloured word is a
    // compiler keyword or one of the declaration words read elsewhere, and every compiler
    // keyword that is a word is coloured unless listed here as left plain.
    void keywordsMatchTheCompiler()
    {
        QSet<QString> compiler;
        for (int i = 0; i < lumo::kKeywordCount; ++i)
            compiler << QString::fromLatin1(lumo::kKeywordNames[i]);
        // These words are coloured although the compiler's keyword table lacks them.
        const QSet<QString> readElsewhere = {"VAR", "CONSTANT", "RETAIN", "R_EDGE", "F_EDGE", "VAR_ENCODER"};
        const QSet<QString> leftPlain = {
            "&", "-", "#NOMIN", "#END_NOMIN", "VAR_DAC", "#DEFINE", "TYPE", "END_TYPE", "STRUCT",
            "END_STRUCT", "NO_SEVERE_WARN", "PLC_NAME", "PLC_TYPE", "VAR_COMM", "FAST_BOOT", "TN_ADR",
            "IP_ADR", "IP_MASK", "IP_GATE", "NTP_ADR", "IP_ACTIVE", "DHCP_ACTIVE", "NTP_ACTIVE",
            "VAR_COMM_CYCLE", "NETWORK_TYPE", "BITRATE", "SERIAL_FORMAT", "MB_ADR"};
        const QStringList coloured = lqs::declarationKeywords() + lqs::statementKeywords();
        // The fixed sizes make any word added to or dropped from either list show up here.
        QCOMPARE(lqs::declarationKeywords().size(), 26);
        QCOMPARE(lqs::statementKeywords().size(), 14);
        // The inequality is an exclusive or: each word must be in exactly one of the two sets. An
        // exception that later enters the compiler's table therefore fails too, until it is taken
        // off the list.
        for (const QString &w : coloured)
            QVERIFY2(compiler.contains(w) != readElsewhere.contains(w), qPrintable(w));
        // The same rule in the other direction: a new compiler keyword fails until it is either
        // coloured or listed as plain, and it may not be both.
        for (const QString &w : std::as_const(compiler))
            QVERIFY2(coloured.contains(w) != leftPlain.contains(w), qPrintable(w));
    }
};

// The editor is a widget, so the generated main has to create an application object before the
// tests run.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
