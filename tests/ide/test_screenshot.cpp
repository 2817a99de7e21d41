// The main window on a real (virtual) X display: a project with two controllers and an open,
// coloured page, saved as a PNG test artefact. The picture must not be blank, the page must
// show its keyword colour, and the layout must fit: no tool bar cut off, no scroll bar in the
// project tree, no cut column header in the network table. A second picture shows the window
// after a faulty compile with the staged compiler: the listing in the error window, the
// faulty line marked on the page, the run in the output window.
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolButton>

#include "ide_fixture.h"

class TestScreenshot : public QObject {
    Q_OBJECT

    static bool isKeywordBlue(QRgb c) { return qBlue(c) > 90 && qRed(c) < 70 && qGreen(c) < 70; }
    // The light red behind a line the listing names.
    static bool isMarkRed(QRgb c) { return qRed(c) > 230 && qGreen(c) > 90 && qGreen(c) < 200 && qAbs(qGreen(c) - qBlue(c)) < 12; }
    static QString artefact(const QString &name)
    {
        const QString folder = VANTIX_ARTEFACT_DIR;
        return QDir().mkpath(folder) ? folder + "/" + name : QString();
    }

private slots:
    void mainWindowWithPage()
    {
        IdeFixture f;
        IdeFixture::writeFile(f.path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f.path("p/a.lqs"), IdeFixture::source("Motor", "KQ3") +
                                                     "(* Kommentar\n   ueber zwei Zeilen *)\nIF x THEN y := 1; END_IF;\n");
        IdeFixture::writeFile(f.path("p/b.lqs"), IdeFixture::source("Pumpe", "KQ4"));
        f.openProject(f.path("p"), "p.prj");
        QCOMPARE(f.window->devices().size(), 2);
        f.window->showCEditor(f.device(0));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::qWait(200);

        const QImage shot = f.window->grab().toImage();
        QVERIFY(shot.save(artefact("main_window.png")));

        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));

        CodeEditor *page = f.window->currentPage();
        QVERIFY(page && page->isVisible());
        const QImage text = page->viewport()->grab().toImage();
        bool blue = false;
        for (int y = 0; y < text.height() && !blue; ++y)
            for (int x = 0; x < text.width() && !blue; ++x)
                blue = isKeywordBlue(text.pixel(x, y));
        QVERIFY2(blue, "no keyword colour on the page");

        for (QToolBar *bar : f.window->findChildren<QToolBar *>()) {
            auto *more = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
            QVERIFY2(!more || !more->isVisible(), qPrintable(bar->objectName()));
        }
        QVERIFY(!f.ui()->tW_project->verticalScrollBar()->isVisible());
        QHeaderView *header = f.ui()->tW_TorvaneNetvars->horizontalHeader();
        for (int i = 0; i < header->count(); ++i)
        {
            const QString title = f.ui()->tW_TorvaneNetvars->horizontalHeaderItem(i)->text();
            QVERIFY2(header->sectionSize(i) > header->fontMetrics().horizontalAdvance(title), qPrintable(title));
        }
        f.dialogs.clear();
    }

    void windowAfterFaultyCompile()
    {
        IdeFixture f;
        f.window->setCompilerPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoCompile"));
        IdeFixture::writeFile(f.path("p/p.prj"), "Beschreibung\n");
        IdeFixture::writeFile(f.path("p/a.lqs"), "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT;\n"
                                                 "  m : INT;\nEND_VAR;\nn := 5;\nzz := n;\nm := n;\nEND_PROGRAM\n");
        f.openProject(f.path("p"), "p.prj");
        KDevice *dev = f.device(0);
        QVERIFY(dev);
        f.window->showCEditor(dev);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QSignalSpy done(f.window.get(), &mywindow::compileFinished);
        f.ui()->m_actionCompile->trigger();
        QVERIFY(!done.isEmpty() || done.wait(60000));
        QCOMPARE(done.first().at(1).toInt(), -1000);
        // The cursor leaves the marked line, so that its mark shows rather than the current line.
        dev->editor->setTextCursor(QTextCursor(dev->editor->document()->findBlockByNumber(0)));
        QTest::qWait(200);

        const QImage shot = f.window->grab().toImage();
        QVERIFY(shot.save(artefact("main_window_errors.png")));
        QVERIFY(f.ui()->dW_Errors->isVisible() && f.ui()->dW_Output->isVisible());
        QVERIFY(f.ui()->tE_Errors->toPlainText().contains("Zeile 8: E"));
        QVERIFY(f.ui()->tE_output->toPlainText().contains("--- ExitCode: Compiler Error (-1000)"));
        QCOMPARE(dev->editor->errorLines(), QList<int>{8});
        const QImage text = dev->editor->viewport()->grab().toImage();
        const int markY = dev->editor->cursorRect(QTextCursor(dev->editor->document()->findBlockByNumber(7))).center().y();
        int red = 0;
        for (int x = 0; x < text.width(); ++x)
            red += isMarkRed(text.pixel(x, markY * text.height() / dev->editor->viewport()->height()));
        QVERIFY2(red > text.width() / 2, qPrintable(QString::number(red)));
        QCOMPARE(f.dialogs.warnings, QStringList{"ST Compiler | Es sind Fehler beim Compilieren aufgetreten!"});
        f.dialogs.clear();
    }
};

QTEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"
