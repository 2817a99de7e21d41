// The fitting step: the fitter fits a compiled controller's design (<base>.vhd) and writes
// <base>.bit and its log <base>.fitlog; a progress dialog follows its progress lines and can
// cancel the run.
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>

#include "kdevice.h"
#include "mywindow.h"
#include "tool_runner.h"
#include "ui_mainwindow.h"

namespace {

constexpr int fitRuleWidth = 60;
// Provisional range of the progress dialog; the first matching progress line replaces it with the
// fitter's own step count.
constexpr int fitProgressSteps = 20;
constexpr int fitVersionTimeoutMs = 10000;

// Not anchored, so text around the phrase does not matter. Group 1 is the current step and group 2
// the total: "LUMOF: Step 3 of 12" gives 3 and 12.
const QRegularExpression &progressPattern()
{
    static const QRegularExpression re(QStringLiteral("LUMOF: Step (\\d+) of (\\d+)"));
    return re;
}

}  // namespace

void mywindow::fitSlot()
{
    KDevice *dev = selectedDeviceToRun();
    if (!dev)
        return;
    if (!saveBeforeRun(dev))
        return;
    // Comes after the save, which can make the source newer than its .vhd; FlagCompiled then drops
    // and fitST() refuses the stale design.
    dev->updateFileStates();
    fitST(dev);
}

bool mywindow::isFitting() const { return m_fitRunner && m_fitRunner->isRunning(); }

// Returns before the fit ends: 0 means that a tool run was started, and the outcome arrives later
// through fitFinished. The -1 paths have already gone through fitDone(), so there fitFinished is
// emitted before this method returns. With detail on, a version query (-v) runs before the fit.
int mywindow::fitST(KDevice *dev)
{
    // Only a design of the current source is fitted.
    if (!dev->hasFlag(KDevice::FlagCompiled) || dev->sourcePath().isEmpty()) {
        m_dialogs.warning(this, tr("Fitten"),
                          tr("Die Steuerung ist nicht compiliert!\n\nBitte zuerst compilieren."));
        fitDone(dev, -1);
        return -1;
    }
    ui->tE_output->clear();
    ui->dW_Output->show();
    ui->dW_Output->raise();
    m_fitArguments = QStringList{"-f" + dev->derivedPath(QStringLiteral(".vhd")),
                      "-o" + dev->derivedPath(QStringLiteral(".bit")),
                      "-l" + dev->derivedPath(QStringLiteral(".fitlog"))};
    // A quoted copy for display and the diagnostic log only; the process gets the m_fitArguments
    // list, which carries the paths without quotes.
    QString argumentText = " -f\"" + dev->derivedPath(QStringLiteral(".vhd")) + "\" -o\"" +
                           dev->derivedPath(QStringLiteral(".bit")) + "\" -l\"" +
                           dev->derivedPath(QStringLiteral(".fitlog")) + "\"";
    m_diagLog.write('F', QStringLiteral("Fitter-Aufrufargumente: %1\n").arg(argumentText));
    appendOutput(QString(fitRuleWidth, '-'));
    const auto fail = [this, dev](const QString &line) {
        appendOutput("*** " + line + " ***");
        m_dialogs.warning(this, tr("Fitten"), tr("Der Fitter-Vorgang ist fehlgeschlagen!"));
        fitDone(dev, -1);
        return -1;
    };
    if (m_fitterPath.isEmpty())
        return fail(tr("Fehler: Fitter-Tool nicht angegeben!"));
    if (!QFileInfo(m_fitterPath).isFile())
        return fail(tr("Fehler: Fitter-Tool nicht vorhanden!"));
    const bool detail = m_outputDetail >= 1;
    if (!detail) {
        m_fitArguments << QStringLiteral("-q");
        argumentText += " -q ";
    }
    m_fitDevice = dev;
    m_fitProgress = new QProgressDialog(tr("Fittervorgang..."), tr("Abbrechen"), 0,
                                        fitProgressSteps, this);
    m_fitProgress->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_fitProgress->setObjectName(QStringLiteral("fitProgress"));
    // Without these two settings the dialog would reset and hide itself at the last step while the
    // fitter may still be working; fitRunFinishedMain() removes it.
    m_fitProgress->setAutoClose(false);
    m_fitProgress->setAutoReset(false);
    appendOutput("--- " + tr("Starte Fitter ...") + " ---");
    // The runner is created once and reused, so its signals are connected only here; connecting
    // them per run would deliver each line twice on the second fit. The progress dialog is new for
    // each run and is connected each time.
    if (!m_fitRunner) {
        m_fitRunner = new ToolRunner(this);
        connect(m_fitRunner, &ToolRunner::outputLine, this, &mywindow::fitLine);
        connect(m_fitRunner, &ToolRunner::finished, this, &mywindow::fitRunFinished);
    }
    connect(m_fitProgress, &QProgressDialog::canceled, m_fitRunner, &ToolRunner::cancel);
    m_fitMainRun = !detail;
    if (detail) {
        appendOutput(tr("Kommando: ") + m_fitterPath + " " + argumentText);
        m_fitRunner->start(m_fitterPath, {QStringLiteral("-v")}, ToolRunner::Channels::Merged,
                           fitVersionTimeoutMs);
    } else {
        startFitMainRun();
    }
    updateRunControls();
    return 0;
}

void mywindow::startFitMainRun()
{
    m_fitMainRun = true;
    // Started here so that the reported seconds leave out the version query.
    m_fitClock.start();
    m_fitRunner->start(m_fitterPath, m_fitArguments,
                       m_outputDetail >= 1 ? ToolRunner::Channels::Merged
                                           : ToolRunner::Channels::ErrorOnly,
                       ToolRunner::noTimeout, QFileInfo(m_fitDevice->sourcePath()).absolutePath());
    m_fitProgress->setValue(1);
    m_fitProgress->show();
}

// During the version query each line is shown, whether it looks like progress or not. During the
// fit, progress lines only move the dialog, and other lines appear only with detail on.
void mywindow::fitLine(const QString &line)
{
    const QRegularExpressionMatch m = progressPattern().match(line);
    if (m_fitMainRun && m.hasMatch()) {
        // The maximum goes first: with the initial 20, step 25 of 30 would lie outside the range.
        m_fitProgress->setMaximum(m.captured(2).toInt());
        m_fitProgress->setValue(m.captured(1).toInt());
    } else if (!m_fitMainRun || m_outputDetail >= 1) {
        appendOutput(line);
    }
}

void mywindow::fitRunFinished(const ToolResult &result)
{
    if (!m_fitMainRun) {
        if (result.cancelled) {
            fitRunFinishedMain(result);
            return;
        }
        // The result of the version query is not evaluated: unless it was cancelled, the fit
        // follows.
        startFitMainRun();
        return;
    }
    fitRunFinishedMain(result);
}

void mywindow::fitRunFinishedMain(const ToolResult &result)
{
    KDevice *dev = m_fitDevice;
    if (m_outputDetail >= 1)
        appendOutput("--- Exit-Code (Exit-Status): " + QString::number(result.status) + "(" +
                     (result.exited() ? "0" : "1") + ")");
    // Deleting the dialog also drops its connection to the runner's cancel(), so the next run
    // starts with a single one.
    delete m_fitProgress;
    m_fitProgress = nullptr;
    int code = result.status;
    if (!result.exited()) {
        appendOutput("--- " + tr("Fitter-Vorgang abgebrochen!") + " ---");
        appendOutput(QString(fitRuleWidth, '-'));
        m_diagLog.write('F', QStringLiteral("Fitter-Vorgang abgebrochen\n\n"));
        code = -1;
    } else {
        appendOutput("--- " + tr("Fitter-Vorgang beendet!") + " (" +
                     QString::number(m_fitClock.elapsed() / 1000) + " sec.) ---");
        appendOutput(QString(fitRuleWidth, '-'));
        m_diagLog.write('F', QStringLiteral("Fitter-Vorgang mit Wert %1 beendet\n\n").arg(code));
    }
    if (code == 0)
        vShowFitterResult(dev);
    // A fitter that ends with an error status has not fitted.
    if (code != 0) {
        // An exit status of 3 stands in the diagnostic log as 3, but receivers of fitFinished get
        // -1.
        code = -1;
        m_dialogs.warning(this, tr("Fitten"), tr("Der Fitter-Vorgang ist fehlgeschlagen!"));
    }
    fitDone(dev, code);
}

void mywindow::vShowFitterResult(KDevice *dev)
{
    QFile log(dev->derivedPath(QStringLiteral(".fitlog")));
    if (!log.open(QIODevice::ReadOnly))
        return;
    appendOutput(QStringLiteral("--- Fitterresultate:  ---"));
    appendOutput(QString::fromUtf8(log.readAll()));
}

// Common end of refused, cancelled, failed and successful fits. The file states are read again
// before updateProcessItems() and the signal, so both see whether the .bit is now current.
void mywindow::fitDone(KDevice *dev, int code)
{
    m_fitDevice = nullptr;
    dev->updateFileStates();
    dev->clearFlag(KDevice::FlagInProgress);
    updateProcessItems(dev);
    emit fitFinished(dev, code);
    runEnded();
}
