// The main window on a real (virtual) X display: a project with two controllers and an open,
// coloured page, saved as a PNG test artefact. The picture must not be blank, the page must
// show its keyword colour, and the layout must fit: no tool bar cut off, no scroll bar in the
// project tree, no cut column header in the network table.
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>

#include "ide_fixture.h"

class TestScreenshot : public QObject {
    Q_OBJECT

    static bool isKeywordBlue(QRgb c) { return qBlue(c) > 90 && qRed(c) < 70 && qGreen(c) < 70; }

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
        const QString folder = VANTIX_ARTEFACT_DIR;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + "/main_window.png"));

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
};

QTEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"
