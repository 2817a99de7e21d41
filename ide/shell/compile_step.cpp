// The compile step: F9 or "Compilieren" in the process tree starts the compiler for a
// controller; its end classifies the run, shows the messages and marks the faulty lines.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "codeeditor.h"
#include "compile_run.h"
#include "exit_codes.h"
#include "kdevice.h"
#include "mywindow.h"
#include "plc_types.h"
#include "text_file.h"
#include "ui_mainwindow.h"

namespace {

// Runs the PLC compiler on one controller at a time and turns its exit code into flags, messages
// and marked lines. compileSlot picks the controller, compileDevice saves and cleans it, and
// compileST starts the process and returns while it still runs. The end arrives later through the
// finished signal in compileDone, which finds its controller in m_compileDevice and the text that
// was compiled in m_compiledText. The same code cancels whichever run is going and holds back the
// closing of the window until that run has ended.
QString noOutputText() { return " --- " + mywindow::tr("keine Ausgabe") + " ---"; }

// The runs that the close question here ends: compile, fit and simulation (programming asks
// its own question).
bool cancellableRunGoing(const mywindow &w) { return w.isCompiling() || w.isFitting() || w.isSimulating(); }

}  // namespace

bool mywindow::isCompiling() const { return m_compileRun && m_compileRun->isRunning(); }

// Gives null both when there is no controller and when the controller or a tool is busy, so
// callers only need the null check. In the busy case the process items are refreshed before
// returning.
KDevice *mywindow::selectedDeviceToRun()
{
    KDevice *dev = findSelectedDev();
    if (!dev)
        return nullptr;
    if (dev->isBusy() || isRunningTool()) {
        updateProcessItems(dev);
        return nullptr;
    }
    return dev;
}

bool mywindow::saveBeforeRun(KDevice *dev)
{
    // The flag is set before saveChanges because that can open dialogs, during which the user
    // could ask for another run on the same controller.
    dev->setFlag(KDevice::FlagInProgress);
    if (dev->editor && !saveChanges(dev)) {
        dev->clearFlag(KDevice::FlagInProgress);
        return false;
    }
    dev->setFlag(KDevice::FlagInProgress);  // saving clears the state flags
    return true;
}

void mywindow::compileSlot()
{
    KDevice *dev = selectedDeviceToRun();
    if (!dev)
        return;
    compileDevice(dev);
}

void mywindow::cancelRunSlot()
{
    // Cancels one runner at most, the first one found in this order. It does not wait for the end:
    // the flags and controls change when the runner reports that it has finished.
    if (isCompiling())
        m_compileRun->cancel();
    else if (isFitting())
        m_fitRunner->cancel();
    else if (isSimulating())
        m_simRunner->cancel();
    else if (programToolRunning())
        m_progRunner->cancel();  // the flow ends as after a failed tool
}

void mywindow::createRunControls()
{
    // One action serves both the tool bar and the tools menu, so enabling it in updateRunControls
    // changes both places. It starts disabled and without text; retranslateRunControls supplies
    // the texts here and can be called again for another language.
    m_cancelRunAction = new QAction(style()->standardIcon(QStyle::SP_BrowserStop), QString(), this);
    m_cancelRunAction->setObjectName(QStringLiteral("m_actionCancelRun"));
    m_cancelRunAction->setEnabled(false);
    ui->tBar_Process->addAction(m_cancelRunAction);
    ui->menuTools->addSeparator();
    ui->menuTools->addAction(m_cancelRunAction);
    connect(m_cancelRunAction, &QAction::triggered, this, &mywindow::cancelRunSlot);
    retranslateRunControls();
}

void mywindow::retranslateRunControls()
{
    m_cancelRunAction->setText(tr("Lauf abbrechen"));
    m_cancelRunAction->setToolTip(tr("Beendet den laufenden Compiler, Fitter, Simulator oder das laufende Programmierwerkzeug"));
}

void mywindow::updateRunControls()
{
    // Has to be called whenever a run starts or ends, as the state is computed at the call and not
    // followed. A programming tool enables the button too, although it is not among the runs that
    // endRunBeforeClose asks about.
    m_cancelRunAction->setEnabled(cancellableRunGoing(*this) || programToolRunning());
}

bool mywindow::endRunBeforeClose()
{
    // True means the window may close now. While a run is going the result is false even after a
    // Yes, because the cancelled process still has to end; runEnded then closes the window.
    if (!cancellableRunGoing(*this))
        return true;
    QString title = tr("Compilieren");
    QString text = tr("Der Compiler läuft noch.\n\nSoll der Lauf abgebrochen und das Programm beendet werden?");
    if (isFitting()) {
        title = tr("Fitten");
        text = tr("Der Fitter läuft noch.\n\nSoll der Lauf abgebrochen und das Programm beendet werden?");
    } else if (isSimulating()) {
        title = tr("ST Simulator");
        text = tr("Der Simulator läuft noch.\n\nSoll der Lauf abgebrochen und das Programm beendet werden?");
    }
    if (m_dialogs.question(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        m_closeAfterRun = true;  // the window closes once the run has ended
        // A simulation waiting for this compile is dropped, otherwise compileDone would start it
        // and the pending close would have to wait for that run as well.
        m_simulateAfterCompile = nullptr;
        cancelRunSlot();
    }
    return false;
}

void mywindow::runEnded()
{
    updateRunControls();
    // The close waits while another run of the three kinds is still going. The wish is reset
    // before it is carried out, so a close that is refused later is not repeated at the end of the
    // next run.
    if (m_closeAfterRun && !cancellableRunGoing(*this)) {
        m_closeAfterRun = false;
        // The zero timer lets the close start from the event loop, after the handlers of the
        // finished run have returned, and not in the middle of them.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void mywindow::compileDevice(KDevice *dev)
{
    dev->setFlag(KDevice::FlagInProgress);
    if (dev->editor) {
        // These flags go before the question is asked, so they stay cleared even when the user
        // breaks off the save.
        if (dev->editor->unsaved)
            dev->clearFlag(KDevice::FlagCompiled | KDevice::FlagFitted);
        if (!saveChanges(dev)) {
            dev->clearFlag(KDevice::FlagInProgress);
            return;
        }
        dev->setFlag(KDevice::FlagInProgress);  // saving clears the state flags
    }
    // Comes after the save, because a first save gives the controller its path and the names of
    // the result files are derived from that path.
    makeClean(dev);
    // A negative result means that no run was started, so no finished signal will come to release
    // the controller. It is released here unless it is still registered as the one being compiled.
    if (compileST(dev) < 0 && m_compileDevice != dev) {
        dev->clearFlag(KDevice::FlagInProgress);
        updateProcessItems(dev);
    }
}

QStringList mywindow::compileArguments(const KDevice *dev) const
{
    // One list entry per option, with the path unquoted. compileST builds the same options again
    // as a single string, so a changed option has to be changed in both places.
    return {"-p" + dev->plcType, "-f" + dev->sourcePath(), QStringLiteral("-c0"),
            QStringLiteral("-mNO"), isEnglish() ? QStringLiteral("-lEN") : QStringLiteral("-lDE")};
}

// Returns 0 when the compiler was started, which says nothing about the result of the compile. An
// unknown type fails before m_compileDevice is set; a missing source file goes through compileDone
// like a failed run.
int mywindow::compileST(KDevice *dev)
{
    if (!dev->hasKnownType()) {
        // The box shows rich text: its line ends become breaks.
        m_dialogs.information(this, tr("Compilieren"),
                              (tr("Der SPS-Typ ist unbekannt, bitte\n") +
                               tr("waehlen Sie einen gueltigen Typ aus!\n"))
                                  .toHtmlEscaped()
                                  .replace('\n', QStringLiteral("<br>")));
        return exit_codes::failedRun;
    }
    ui->tE_Pinout->setPlainText(noOutputText());
    ui->tE_Bool->setPlainText(noOutputText());
    ui->tE_output->clear();
    ui->dW_Output->show();
    ui->dW_Output->raise();
    // The runner is created at the first compile and kept. Connecting it only here keeps each
    // output line from being appended several times after repeated compiles.
    if (!m_compileRun) {
        m_compileRun = new CompileRun(this);
        connect(m_compileRun, &CompileRun::outputLine, this, &mywindow::appendOutput);
        connect(m_compileRun, &CompileRun::finished, this,
                [this](int code) { compileDone(m_compileDevice, code); });
    }
    // Set before the run starts, since the finished handler reads the controller from this member
    // and compileDone returns early on null.
    m_compileDevice = dev;
    if (dev->sourcePath().isEmpty()) {
        m_dialogs.warning(this, tr("ST Compiler"),
                          tr("Es wurde keine ST-Datei angelegt!\n\nCompilevorgang nicht möglich!"));
        compileDone(dev, exit_codes::failedRun);
        return exit_codes::failedRun;
    }
    // Language and text are remembered as they are at the start: the listing has to be read in the
    // language it was written in, and the text may change before the run ends.
    m_compileEnglish = isEnglish();
    m_compiledText = dev->sourceText;
    const QString argumentText = " -p" + dev->plcType + " -f\"" + dev->sourcePath() + "\"" +
                                 " -c0" + " -mNO" + (m_compileEnglish ? " -lEN" : " -lDE");
    m_compileRun->start({m_compilerPath, compileArguments(dev), argumentText, m_outputDetail >= 1,
                         QFileInfo(dev->sourcePath()).absolutePath()});
    updateRunControls();
    return 0;
}

void mywindow::appendOutput(const QString &line) { ui->tE_output->append(line); }

void mywindow::compileDone(KDevice *dev, int code)
{
    // Cleared first, so the member is already free for a next compile, such as one started by a
    // receiver of compileFinished. The controller itself lives on in the parameter.
    m_compileDevice = nullptr;
    if (!dev)
        return;
    // Marks of an earlier run never outlive the next one.
    if (dev->editor)
        dev->editor->clearErrorMarks();
    const exit_codes::CompileClass kind = exit_codes::classify(code);
    // A text saved while the compiler ran is not the one compiled: its results are shown, but
    // the controller stays uncompiled.
    const bool current = dev->sourceText == m_compiledText;
    if (kind == exit_codes::CompileClass::Success) {
        // A new compile outdates the earlier fit even when the text has changed meanwhile; only
        // the compiled flag depends on the comparison.
        dev->clearFlag(KDevice::FlagFitted);
        if (current)
            dev->setFlag(KDevice::FlagCompiled);
        ui->tE_Errors->clear();
        showAdditionalFiles(dev);
    } else {
        if (kind == exit_codes::CompileClass::SevereWarnings) {
            m_dialogs.warning(this, tr("ST Compiler"),
                              tr("Es sind wesentliche Warnungen beim Compilieren aufgetreten!"));
            readCompileMessages(dev, 'S');
            dev->clearFlag(KDevice::FlagFitted);
            if (current)
                dev->setFlag(KDevice::FlagCompiled);
            showAdditionalFiles(dev);
        } else {
            m_dialogs.warning(this, tr("ST Compiler"),
                              tr("Es sind Fehler beim Compilieren aufgetreten!"));
            readCompileMessages(dev, 'E');
        }
        ui->dW_Errors->setVisible(true);
        ui->dW_Errors->show();
        ui->dW_Errors->raise();
    }
    // The controller is released before the signal and before a waiting simulation, so both find
    // it free.
    dev->clearFlag(KDevice::FlagInProgress);
    updateProcessItems(dev);
    emit compileFinished(dev, code);
    if (m_simulateAfterCompile == dev) {
        // Reset before the call so that the wish is used once, for this compile only.
        m_simulateAfterCompile = nullptr;
        simulateCompiled(dev);
    }
    // Stands last because simulateCompiled may just have started a run, which the button state and
    // a pending close must take into account.
    runEnded();
}

void mywindow::readCompileMessages(KDevice *dev, QChar letter)
{
    if (dev->sourcePath().isEmpty())
        return;
    QFile file(dev->derivedPath(QStringLiteral(".err")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    ui->tE_Errors->setPlainText(text);
    // The marks need an editor page, so one is opened when the controller has none; the pointer is
    // read again after that.
    if (!dev->editor)
        showCEditor(dev);
    CodeEditor *page = dev->editor;
    page->setErrorLines(listingLines(text, m_compileEnglish, letter));
    // The cursor goes to the start of the first marked line (by block: moving down would count
    // the wrapped screen lines of a long line), or to the start of the text.
    const QList<int> lines = page->errorLines();
    QTextCursor cursor(lines.isEmpty() ? page->document()->begin()
                                       : page->document()->findBlockByNumber(lines.first() - 1));
    page->setTextCursor(cursor);
}

void mywindow::showAdditionalFiles(KDevice *dev, bool afterCompile)
{
    // An empty path gives a QFile without a name, whose open fails, so an unsaved controller shows
    // the same placeholder as a missing result file.
    const auto show = [dev](QTextEdit *view, const char *ext) {
        QFile file(dev->sourcePath().isEmpty() ? QString()
                                               : dev->derivedPath(QString::fromLatin1(ext)));
        view->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                          : noOutputText());
    };
    show(ui->tE_Pinout, ".pin");
    show(ui->tE_NetInfo, ".netinfo");
    // A legacy controller's compile gives Boolean equations: its device report is shown.
    if (plc::isLegacyFamily(dev->plcType)) {
        // For other families a view after a compile keeps the placeholder that compileST put there
        // before the start.
        show(ui->tE_Bool, ".zw");
        if (afterCompile) {
            ui->dW_Bool->show();
            ui->dW_Bool->raise();
        }
    } else if (!afterCompile) {
        ui->tE_Bool->setPlainText(noOutputText());  // no equations of another controller
    }
    if (ui->dW_TorvaneNet->isVisible())
        updateTorvaneNetvarInfo(dev);
}
