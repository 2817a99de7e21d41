// Helpers of the tests that run tools from the window: a one-controller project, F9 and the
// wait for its end, and small shell scripts standing in for a tool.
#pragma once

#include <QSignalSpy>

#include <climits>

#include "ide_fixture.h"

Q_DECLARE_METATYPE(KDevice *)

namespace toolfix {

constexpr int runWaitMs = 60000;
// The option mask of a compile with -c0 -mNO and no finding.
constexpr int cleanCode = 79;

inline QString stagedCompiler() { return QStringLiteral(VANTIX_STAGE_TOOLS "/LumoCompile"); }

inline const QByteArray cleanSource = "PROGRAM p\nPLC_TYPE = \"KQ3\";\nVAR\n  n : INT;\n  m : INT;\n"
                                      "END_VAR;\nn := 5;\nm := n;\nEND_PROGRAM\n";

// A project "p" with one controller whose source is given, its page open.
inline KDevice *project(IdeFixture &f, const QByteArray &text)
{
    IdeFixture::writeFile(f.path("p/p.prj"), "Beschreibung\n");
    IdeFixture::writeFile(f.path("p/a.lqs"), text);
    f.openProject(f.path("p"), "p.prj");
    KDevice *dev = f.device(0);
    if (dev)
        f.window->showCEditor(dev);
    return dev;
}

// F9 and the wait for the end of the step: its code (INT_MIN when it did not end).
inline int compile(IdeFixture &f)
{
    QSignalSpy done(f.window.get(), &mywindow::compileFinished);
    f.ui()->m_actionCompile->trigger();
    if (done.isEmpty() && !done.wait(runWaitMs))
        return INT_MIN;
    return done.first().at(1).toInt();
}

// An executable shell script in the scratch folder.
inline QString script(IdeFixture &f, const QString &name, const QByteArray &body)
{
    const QString path = f.path(name);
    IdeFixture::writeFile(path, "#!/bin/sh\n" + body);
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ExeOwner);
    return path;
}

inline QStringList output(const IdeFixture &f) { return f.ui()->tE_output->toPlainText().split('\n'); }

}  // namespace toolfix
