// The helpers of the tool-run acceptance checks: stand-in compilers that leave a given status
// and listing, the window's staged programs under the fixture's installation folder, and the
// runs started from the window and waited for.
#pragma once

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "tool_fixture.h"

namespace checkfix {

using toolfix::runWaitMs;

inline const QString rule(60, '-');
inline const QString noOutput = QStringLiteral(" --- keine Ausgabe ---");

// The compiler reports line 10 (the IF still open) first, then line 7 (n set in one branch only).
inline const QByteArray twoFaults = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR_INPUT\n  a;\nEND_VAR;\nVAR\n"
                             "  n : INT;\nEND_VAR;\nIF a THEN\n  n := 3;\nEND_PROGRAM\n";

// A stand-in compiler: two version lines on stderr, one line on each channel in the main run,
// the listing body written to the ".err" beside the source, then the given status (or a
// crash when the status is negative).
inline QByteArray standinCompiler(const QByteArray &listing, int status)
{
    QByteArray body = "if [ \"$1\" = -v ]; then echo 'Stand-in 1.0' >&2; echo 'second line' >&2; "
                      "exit 120; fi\n"
                      "echo 'out line'; echo 'err line' >&2\n"
                      "for a in \"$@\"; do case \"$a\" in -f*) src=\"${a#-f}\";; esac; done\n"
                      "echo 'pins of the stand-in' > \"${src%.*}.pin\"\n";
    if (!listing.isEmpty())
        body += "printf '%s' '" + listing + "' > \"${src%.*}.err\"\n";
    body += status < 0 ? QByteArray("kill -SEGV $$\n") : "exit " + QByteArray::number(status) + "\n";
    return body;
}

inline QString finishLine(const QString &line, const QString &text)
{
    const QRegularExpression re("^--- " + QRegularExpression::escape(text) +
                                R"( \(\d+ sec\.\) ---$)");
    return re.match(line).hasMatch() ? QStringLiteral("<finish>") : line;
}

inline QTreeWidgetItem *processItem(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

}  // namespace checkfix

// The window of one check and the runs it starts; each test class derives from it.
class ToolsCheckBase : public QObject {
protected:
    std::unique_ptr<IdeFixture> f;

    QStringList output() const { return toolfix::output(*f); }
    int compile() { return toolfix::compile(*f); }
    // The staged programs under the fixture's installation folder, where the window looks.
    void linkStagedTools()
    {
        QDir().mkpath(f->path("install/tools"));
        for (const QString &name : QDir(VANTIX_STAGE_TOOLS).entryList(QDir::Files))
            QFile::link(QStringLiteral(VANTIX_STAGE_TOOLS "/") + name, f->path("install/tools/" + name));
    }
    QString diagText() const { return QString::fromUtf8(IdeFixture::readFile(f->path("diag.log"))); }
    void setTime(const QString &path, int secondsFromSource)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime t = QFileInfo(f->path("p/a.lqs")).lastModified().addSecs(secondsFromSource);
        QVERIFY(file.setFileTime(t, QFileDevice::FileModificationTime));
    }
    int fit()
    {
        QSignalSpy done(f->window.get(), &mywindow::fitFinished);
        f->ui()->m_actionFit->trigger();
        if (done.isEmpty() && !done.wait(toolfix::runWaitMs))
            return INT_MIN;
        return done.first().at(1).toInt();
    }
    int program()
    {
        QSignalSpy done(f->window.get(), &mywindow::programmingFinished);
        f->ui()->m_actionProgramm->trigger();
        if (done.isEmpty() && !done.wait(toolfix::runWaitMs))
            return INT_MIN;
        return done.first().at(1).toInt();
    }

    void setUpWindow()
    {
        f = std::make_unique<IdeFixture>();
        linkStagedTools();
        f->window->setCompilerPath(toolfix::stagedCompiler());
    }
    void tearDownWindow()
    {
        qunsetenv("VANTIX_STANDIN_FAIL");
        f->checkDialogsAnswered();
        f.reset();
    }
};
