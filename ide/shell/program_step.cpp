// The programming flow: F11 (or "Steuerung programmieren" in the process tree) hands a
// controller's programming file to the programming dialog, after generating it from the
// fitted design when it is missing or the user wants a new one; "Programm auf Steuerung
// testen" loads a test design into the device's RAM. The generators and the dialog are
// outside programs, run one at a time under the event loop: each step of the flow continues
// when the program before it has ended, so the window never waits.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

#include "install_paths.h"
#include "kdevice.h"
#include "mywindow.h"
#include "plc_types.h"
#include "tool_runner.h"
#include "ui_mainwindow.h"

namespace {

const QString iconRed = QStringLiteral(":/Torvane/Images/TorvaneIcons/roterProzeskreis.png");
const QString iconYellow = QStringLiteral(":/Torvane/Images/TorvaneIcons/gelberProzesspfeil.png");
const QString iconGreen = QStringLiteral(":/Torvane/Images/TorvaneIcons/grünerProzeeskreis.png");

constexpr int processProgram = 2;  // index of "Steuerung programmieren" in the process tree
// A generator converts one file; one that runs longer than this has hung.
constexpr int generatorTimeoutMs = 5 * 60 * 1000;
constexpr int ruleWidth = 60;

// The outside programs of the flow, in the tools folder (ide/README.md: "Programming").
const QString svfTool = QStringLiteral("LumoSvf");          // .bit -> .svf (flash or RAM)
const QString xsvfTool = QStringLiteral("LumoXsvf");        // .svf -> .xsvf / .rsvf
const QString promTool = QStringLiteral("LumoProm");        // .bit -> .bin (KQ7 family)
const QString dialogTool = QStringLiteral("LumoProgrammer"); // the programming dialog

}  // namespace

bool mywindow::isProgramming() const { return m_progStage != ProgramStage::Idle; }

bool mywindow::programToolRunning() const { return m_progRunner && m_progRunner->isRunning(); }

#ifndef VANTIX_GUI_VERSION
#define VANTIX_GUI_VERSION "5.0"
#endif

bool mywindow::openDiagLog(const QString &path)
{
    return m_diagLog.open(path, QStringLiteral(VANTIX_GUI_VERSION));
}

void mywindow::logP(const QString &text) { m_diagLog.write('P', text); }

QTreeWidgetItem *mywindow::programItem() const
{
    return ui->tW_process->topLevelItem(processProgram);
}

void mywindow::setupProgramActions()
{
    connect(ui->m_actionProgramm, &QAction::triggered, this, &mywindow::programmSlot);
    m_actionProgrammRam = new QAction(this);
    m_actionProgrammRam->setObjectName(QStringLiteral("m_actionProgrammRam"));
    // Put right after "Steuerung programmieren" in its menu.
    const QList<QAction *> tools = ui->menuTools->actions();
    const int at = int(tools.indexOf(ui->m_actionProgramm));
    ui->menuTools->insertAction(at >= 0 && at + 1 < tools.size() ? tools[at + 1] : nullptr,
                                m_actionProgrammRam);
    m_actionProgrammRam->setShortcut(QKeySequence(QStringLiteral("Shift+F11")));
    connect(m_actionProgrammRam, &QAction::triggered, this, &mywindow::programmRamSlot);
    retranslateProgramActions();
}

void mywindow::retranslateProgramActions()
{
    if (!m_actionProgrammRam)
        return;
    m_actionProgrammRam->setText(tr("Programm auf Steuerung testen"));
}

void mywindow::updateProgramItem(KDevice *dev)
{
    QString icon = iconRed;
    if (m_progYellow && dev == m_progDevice)
        icon = iconYellow;
    else if (!m_programmedPath.isEmpty() && dev->sourcePath() == m_programmedPath &&
             QFileInfo(m_programmedPath).lastModified() == m_programmedSourceTime)
        icon = iconGreen;  // programmed last, and its source not saved since
    programItem()->setIcon(0, QIcon(icon));
}

// ---- the network-information group ------------------------------------------------------

void mywindow::vSetPLCGroup(KDevice *dev)
{
    m_plcGroup = -1;
    const QString path =
        dev->sourcePath().isEmpty() ? QString() : dev->derivedPath(QStringLiteral(".netinfo"));
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        logP(QStringLiteral("Netinfo-File existiert nicht!\n"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    const QString key = QStringLiteral("PLC_TYPE: ");
    const int at = int(text.indexOf(key));
    if (at < 0)
        return;
    // The type runs to the end of its own line.
    const int start = at + int(key.size());
    int end = int(text.indexOf('\n', start));
    if (end < 0)
        end = int(text.size());
    QString type = text.mid(start, end - start);
    if (type.endsWith('\r'))
        type.chop(1);
    logP(QStringLiteral("Netinfo-Datei: %1\n").arg(path));
    logP(QStringLiteral("Gefilterter SPS-Typ: %1\n").arg(type));
    m_plcGroup = plc::groupOf(type).number;
    logP(QStringLiteral("Festgestellte Gruppe: %1\n\n").arg(m_plcGroup));
}

// ---- programming ----------------------------------------------------------------------

void mywindow::programmSlot()
{
    KDevice *dev = findSelectedDev();
    if (!dev)
        return;
    logP(QStringLiteral("Programmieren beginnt mit Setzen des Devices\n"));
    vSetPLCGroup(dev);
    if (dev->isBusy() || isRunningTool()) {
        updateProcessItems(dev);
        return;
    }
    if (!saveBeforeRun(dev))
        return;
    dev->updateFileStates();  // a save clears them; the choice below needs them true
    logP(QStringLiteral("Programmieren wird mit Check der Programmdatei fortgesetzt\n"));
    programDecide(dev);
}

int mywindow::programmXSVF(KDevice *dev, QTreeWidgetItem *item)
{
    logP(QStringLiteral("Programmieren beginnt mit Setzen des Devices\n"));
    item->setIcon(0, QIcon(iconYellow));
    vSetPLCGroup(dev);
    logP(QStringLiteral("Programmieren wird mit Testen der Binaerdatei fortgesetzt\n"));
    if (dev->isBusy() || isRunningTool() || !saveBeforeRun(dev)) {
        updateProcessItems(dev);
        return -1;
    }
    dev->updateFileStates();
    m_progYellow = true;  // for the whole run
    programDecide(dev);
    return 0;
}

// Chooses the family's programming file and decides whether it is used, generated first,
// or the run ends.
void mywindow::programDecide(KDevice *dev)
{
    m_progDevice = dev;
    m_progTest = false;
    m_progStage = ProgramStage::Generating;
    ui->dW_Output->show();
    ui->dW_Output->raise();
    const bool xsvf = dev->isKQ3() || dev->isKQ4();
    // Nothing to program without a type of a family, or without a source to name the file.
    if ((!xsvf && !dev->isKQ7()) || dev->sourcePath().isEmpty()) {
        programEnd(-1, true);
        return;
    }
    m_progFile = dev->derivedPath(xsvf ? QStringLiteral(".xsvf") : QStringLiteral(".bin"));
    m_progFlag = xsvf ? KDevice::FlagXsvf : KDevice::FlagBin;
    const bool present = QFileInfo(m_progFile).isFile();
    if (present && dev->hasFlag(m_progFlag)) {
        logP(xsvf ? QStringLiteral("XSVF-Datei ist bereit\n") : QStringLiteral("Bin-Datei ist bereit\n"));
        programOpenDialog();
        return;
    }
    if (!present) {
        logP(xsvf ? QStringLiteral("XSVF-Datei existiert nicht, wird neu generiert\n")
                  : QStringLiteral("Bin-Datei existiert nicht, wird neu generiert\n"));
        genProgramfile(dev, false);
        return;
    }
    logP(xsvf ? QStringLiteral("Alte XSVF-Datei existiert, Nachfrage, ob neu übersetzt werden soll\n")
              : QStringLiteral("Bin-Datei ist alt, Nachfrage, ob neu generiert werden soll\n"));
    const QString text =
        xsvf ? tr("Es wurde nicht neu übersetzt. Soll das alte Programmierfile (XSVF-Datei) benutzt werden?")
             : tr("Es wurde nicht neu übersetzt. Soll das alte Programmierfile (BIN-Datei) benutzt werden?");
    const auto answer = m_dialogs.labelledQuestion(
        nullptr, tr("Programmierfile"), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort,
        {tr("Alte Datei benutzen"), tr("Neu übersetzen")});
    if (answer == QMessageBox::Yes)
        programOpenDialog();
    else if (answer == QMessageBox::No)
        genProgramfile(dev, false);
    else
        programEnd(-1, false);  // neither programmed nor generated
}

void mywindow::programOpenDialog()
{
    if (m_progTest) {
        logP(QStringLiteral("SPS wird fuer Test (KQ3-Familie) ausgewaehlt\n"));
        programmRSVF(m_progDevice, programItem());
        return;
    }
    m_progYellow = true;
    programItem()->setIcon(0, QIcon(iconYellow));
    showXSVFToolSlot(m_progFile, false);
}

// ---- the RAM test -------------------------------------------------------------------------

void mywindow::programmRamSlot()
{
    KDevice *dev = findSelectedDev();
    if (!dev)
        return;
    if (dev->isBusy() || isRunningTool()) {
        updateProcessItems(dev);
        return;
    }
    if (!saveBeforeRun(dev))
        return;
    dev->updateFileStates();
    m_progDevice = dev;
    m_progTest = true;
    m_progStage = ProgramStage::Generating;
    if ((dev->isKQ3() || dev->isKQ4()) && !dev->sourcePath().isEmpty()) {
        ui->dW_Output->show();
        ui->dW_Output->raise();
        m_progFile = dev->derivedPath(QStringLiteral(".rsvf"));
        m_progFlag = KDevice::FlagRsvf;
        if (!dev->hasFlag(KDevice::FlagRsvf)) {
            logP(QStringLiteral("Programmierfile (Test) wird generiert\n"));
            genProgramfile(dev, true);
        } else {
            programOpenDialog();
        }
        return;
    }
    if (dev->isKQ7())
        m_dialogs.information(
            this, tr("Test Programm"),
            tr("Die Funktion Programm auf Steuerung testen steht aktuell für die KQ7, KQ7A, KQ7B und KQ7C nicht zur Verfügung!\n\nBitte wählen Sie Steuerung programmieren.")
                .toHtmlEscaped()
                .replace('\n', QStringLiteral("<br>")));
    programEnd(-1, false);
}

int mywindow::programmRSVF(KDevice *dev, QTreeWidgetItem *item)
{
    return programTestFile(dev, item, QStringLiteral(".rsvf"));
}

int mywindow::programmRBin(KDevice *dev, QTreeWidgetItem *item)
{
    return programTestFile(dev, item, QStringLiteral(".rbin"));
}

// Hands a test design to the programming dialog, for loading into the device's RAM.
int mywindow::programTestFile(KDevice *dev, QTreeWidgetItem *item, const QString &ext)
{
    m_progDevice = dev;
    m_progTest = true;
    m_progFile = dev->derivedPath(ext);
    m_progYellow = true;
    item->setIcon(0, QIcon(iconYellow));
    return showXSVFToolSlot(m_progFile, true);
}

// ---- generation -------------------------------------------------------------------------

void mywindow::genProgramfile(KDevice *dev, bool inRam)
{
    m_progStage = ProgramStage::Generating;
    m_progConvertArguments.clear();
    appendOutput(QString(ruleWidth, '-'));
    appendOutput("--- " + tr("Programmierfile wird erzeugt ...") + " ---");
    if ((inRam ? generateRamXSVF(dev) : generateXSVF(dev)) < 0)
        programGenerated(false);
}

// The programming file of the family from the fitted design: serial vectors, converted to
// their compact form, for the KQ3 and KQ4 families; a memory image for the KQ7 family.
int mywindow::generateXSVF(KDevice *dev)
{
    const QString bit = dev->derivedPath(QStringLiteral(".bit"));
    if (dev->isKQ7())
        return process_runPromGen({"-b" + bit, "-o" + dev->derivedPath(QStringLiteral(".bin"))});
    const QString svf = dev->derivedPath(QStringLiteral(".svf"));
    m_progConvertArguments = QStringList{"-i" + svf, "-o" + dev->derivedPath(QStringLiteral(".xsvf"))};
    return process_runImpact({"-b" + bit, "-o" + svf});
}

// The test design: serial vectors that load the device's RAM, in their compact form.
int mywindow::generateRamXSVF(KDevice *dev)
{
    const QString svf = dev->derivedPath(QStringLiteral(".svf"));
    m_progConvertArguments = QStringList{"-i" + svf, "-o" + dev->derivedPath(QStringLiteral(".rsvf"))};
    return process_runImpact({"-b" + dev->derivedPath(QStringLiteral(".bit")), "-o" + svf,
                              QStringLiteral("-r")});
}

int mywindow::process_runPromGen(const QStringList &arguments)
{
    return startProgramTool(install::toolPath(m_installDir, promTool), arguments, generatorTimeoutMs);
}

int mywindow::process_runImpact(const QStringList &arguments)
{
    return startProgramTool(install::toolPath(m_installDir, svfTool), arguments, generatorTimeoutMs);
}

int mywindow::process_runSVF2XSVFTool(const QStringList &arguments)
{
    return startProgramTool(install::toolPath(m_installDir, xsvfTool), arguments, generatorTimeoutMs);
}

// Starts a program of the flow: 0 when it runs (the flow goes on in programToolFinished),
// -1 when it is not there or another run is going.
int mywindow::startProgramTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    if (!m_progRunner) {
        m_progRunner = new ToolRunner(this);
        connect(m_progRunner, &ToolRunner::outputLine, this, &mywindow::appendOutput);
        connect(m_progRunner, &ToolRunner::finished, this, &mywindow::programToolFinished);
    }
    if (m_outputDetail >= 1)
        appendOutput(tr("Kommando: ") + program + " " + arguments.join(' '));
    if (!QFileInfo(program).isFile()) {
        appendOutput("*** " + tr("Fehler: Programm nicht vorhanden: %1").arg(program) + " ***");
        return -1;
    }
    if (!m_progRunner->start(program, arguments, ToolRunner::Channels::Merged, timeoutMs,
                             QFileInfo(m_progDevice->sourcePath()).absolutePath()))
        return -1;
    updateRunControls();
    return 0;
}

void mywindow::programToolFinished(const ToolResult &result)
{
    updateRunControls();
    const bool ok = result.exited() && result.status == 0;
    if (m_outputDetail >= 1)
        appendOutput("--- Exit-Code (Exit-Status): " + QString::number(result.status) + "(" +
                     (result.exited() ? "0" : "1") + ")");
    if (!result.exited())
        appendOutput("--- " + tr("Programm abgebrochen!") + " ---");
    if (m_progStage == ProgramStage::Dialog) {
        programDialogDone(ok);
        return;
    }
    if (ok && !m_progConvertArguments.isEmpty()) {
        const QStringList arguments = m_progConvertArguments;
        m_progConvertArguments.clear();
        if (process_runSVF2XSVFTool(arguments) < 0)
            programGenerated(false);
        return;
    }
    programGenerated(ok);
}

// The generation has ended: its file counts only when the file states say it is current.
void mywindow::programGenerated(bool ok)
{
    KDevice *dev = m_progDevice;
    m_progConvertArguments.clear();
    dev->updateFileStates();
    if (!ok || !dev->hasFlag(m_progFlag)) {
        appendOutput(QString(ruleWidth, '-'));
        m_dialogs.warning(this, tr("Programmierfile"), tr("Das Programmierfile konnte nicht erzeugt werden!"));
        programEnd(-1, false);
        return;
    }
    appendOutput("--- " + tr("Programmierfile erzeugt.") + " ---");
    appendOutput(QString(ruleWidth, '-'));
    programOpenDialog();
}

// ---- the programming dialog -------------------------------------------------------------

int mywindow::showXSVFToolSlot(const QString &file, bool test)
{
    logP(test ? QStringLiteral("Dialog zum Testen beginnt\n")
              : QStringLiteral("Dialog zur Programmierung beginnt\n"));
    m_progStage = ProgramStage::Dialog;
    QStringList arguments{"-f" + file};
    if (test)
        arguments << QStringLiteral("-t");
    if (startProgramTool(install::toolPath(m_installDir, dialogTool), arguments,
                         ToolRunner::noTimeout) < 0) {
        programDialogDone(false);
        return -1;
    }
    return 0;
}

// Green only when the dialog says the device took the design.
void mywindow::programDialogDone(bool ok)
{
    if (ok) {
        m_programmedPath = m_progDevice->sourcePath();
        m_programmedSourceTime = QFileInfo(m_programmedPath).lastModified();
    } else {
        m_programmedPath.clear();
        m_dialogs.warning(this, tr("Steuerung programmieren"),
                          m_progTest ? tr("Das Testprogramm wurde nicht geladen!")
                                     : tr("Die Steuerung wurde nicht programmiert!"));
    }
    programEnd(ok ? 0 : -1, true);
}

bool mywindow::endProgrammingBeforeClose()
{
    if (!isProgramming())
        return true;
    const auto answer = m_dialogs.question(
        this, tr("Steuerung programmieren"),
        tr("Die Programmierung läuft noch.\n\nSoll sie abgebrochen und das Programm beendet werden?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // Ended here and now: the window may go right after.
    delete m_progRunner;
    m_progRunner = nullptr;
    appendOutput("--- " + tr("Programm abgebrochen!") + " ---");
    m_programmedPath.clear();
    programEnd(-1, true);
    return true;
}

void mywindow::programEnd(int code, bool endLog)
{
    KDevice *dev = m_progDevice;
    m_progStage = ProgramStage::Idle;
    m_progDevice = nullptr;
    m_progYellow = false;
    m_progConvertArguments.clear();
    dev->clearFlag(KDevice::FlagInProgress);
    if (endLog)
        logP(QStringLiteral("Programmieren ist beendet\n\n"));
    updateProcessItems(dev);
    emit programmingFinished(dev, code);
}
