// The simulation step: Shift+F12 runs LumoSim on the Lua program and stimulus beside a
// compiled source and writes the waveform (VCD) beside it; a controller that is not compiled,
// or whose page holds unsaved text, is saved and compiled first.
#include <QFile>
#include <QFileInfo>

#include "codeeditor.h"
#include "kdevice.h"
#include "mywindow.h"
#include "tool_runner.h"
#include "ui_mainwindow.h"

namespace {

constexpr int simRuleWidth = 60;
// The header of a simulation file is a few comment lines; the code begins right after it.
constexpr qint64 simulationHeaderProbe = 4096;

// True when the compiler wrote simulation code into the file, not just its header lines.
bool holdsSimulationCode(const QString &luaPath)
{
    QFile file(luaPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(simulationHeaderProbe).contains("\nfunction init(");
}

}  // namespace

bool mywindow::isRunningTool() const
{
    return isCompiling() || isFitting() || isSimulating() || isProgramming();
}

bool mywindow::isSimulating() const { return m_simRunner && m_simRunner->isRunning(); }

void mywindow::vSimulateSlot()
{
    KDevice *dev = selectedDeviceToRun();
    if (!dev)
        return;
    const bool edited = dev->editor && dev->editor->unsaved;
    if (dev->hasFlag(KDevice::FlagCompiled) && !edited) {
        simulateCompiled(dev);
        return;
    }
    m_simulateAfterCompile = dev;
    compileDevice(dev);
    if (!isCompiling() && m_simulateAfterCompile == dev)
        m_simulateAfterCompile = nullptr;  // refused before a run (the save was not made)
}

void mywindow::simulateCompiled(KDevice *dev)
{
    updateProcessItems(dev);
    if (!dev->hasFlag(KDevice::FlagCompiled)) {
        m_dialogs.warning(this, tr("ST Simulator"), tr("Die Simulation konnte nicht gestartet werden!"));
        return;
    }
    const QString source = dev->sourcePath();
    dev->luaPath = source.isEmpty() ? QString() : dev->derivedPath(QStringLiteral(".lua"));
    dev->stimulusPath = source.isEmpty() ? QString() : dev->derivedPath(QStringLiteral("_in.lua"));
    const QString result = source.isEmpty() ? QString() : dev->derivedPath(QStringLiteral(".vcd"));
    // No derived name may point at the source itself, and a model outside the KQ3 family gets
    // a simulation file of header lines alone: nothing to simulate.
    if (dev->luaPath.isEmpty() || dev->luaPath == source || dev->stimulusPath == source ||
        result == source || !holdsSimulationCode(dev->luaPath)) {
        m_dialogs.warning(this, tr("ST Simulator"),
                          tr("Es wurde keine LUA-Datei angelegt!\nSimulation nicht möglich!"));
        return;
    }
    process_runSimulator(dev, result);
}

void mywindow::process_runSimulator(KDevice *dev, const QString &result)
{
    const auto fail = [this, dev](const QString &line) {
        appendOutput("*** " + line + " ***");
        simulationDone(dev, -1, false);  // nothing ran: no end lines
    };
    if (m_simulatorPath.isEmpty())
        return fail(tr("Fehler: Simulatorprogramm / Simulatorpfad nicht angegeben!"));
    if (!QFileInfo(m_simulatorPath).isFile())
        return fail(tr("Fehler: Simulatorprogramm nicht vorhanden!"));
    const bool detail = m_outputDetail >= 1;
    appendOutput("--- " + tr("Starte Simulator ...") + " ---");
    if (detail)
        appendOutput(tr("Kommando: ") + m_simulatorPath + " " + " -moffline -i\"" +
                     dev->stimulusPath + "\" -o\"" + result + "\" \"" + dev->luaPath + "\"");
    if (!m_simRunner) {
        m_simRunner = new ToolRunner(this);
        connect(m_simRunner, &ToolRunner::outputLine, this, [this](const QString &line) {
            if (m_outputDetail >= 1)
                appendOutput(line);
        });
        connect(m_simRunner, &ToolRunner::finished, this, [this](const ToolResult &r) {
            const int code = r.exited() && r.status == 0 ? 0 : -1;
            // The line shows the simulator's own status; a run that did not exit shows -1.
            if (m_outputDetail >= 1)
                appendOutput(code == 0 ? QStringLiteral("--- ExitCode: Okay")
                                       : "--- ExitCode: Simulator Error (" +
                                             QString::number(r.exited() ? r.status : code) + ")");
            simulationDone(m_simDevice, code);
        });
    }
    m_simDevice = dev;
    dev->setFlag(KDevice::FlagInProgress);  // held until the simulator has ended
    m_simRunner->start(m_simulatorPath,
                       {QStringLiteral("-moffline"), "-i" + dev->stimulusPath, "-o" + result,
                        dev->luaPath},
                       detail ? ToolRunner::Channels::Merged : ToolRunner::Channels::ErrorOnly,
                       ToolRunner::noTimeout, QFileInfo(dev->sourcePath()).absolutePath());
    updateRunControls();
}

void mywindow::simulationDone(KDevice *dev, int code, bool started)
{
    m_simDevice = nullptr;
    if (started) {
        appendOutput("--- " + tr("Simulation beendet!") + " ---");
        appendOutput(QString(simRuleWidth, '-'));
    }
    dev->clearFlag(KDevice::FlagInProgress);
    updateProcessItems(dev);
    if (code < 0)
        m_dialogs.warning(this, tr("ST Simulator"), tr("Die Simulation war fehlerhaft!"));
    emit simulationFinished(dev, code);
    runEnded();
}
