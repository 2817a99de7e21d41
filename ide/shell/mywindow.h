// The IDE's main window: the project (a folder of controller sources), its controllers,
// the language switch, the editor pages, and the views and actions of the form. The window
// only hosts and wires: the editor, its colouring, search and printing live in ide/editor.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "diag_log.h"
#include "dialogs.h"
#include "text_file.h"

namespace Ui {
class MainWindow;
}
class KDevice;
class QAction;
class QSettings;
class QTranslator;
class QTreeWidgetItem;
class CodeEditor;
class CompileRun;
class ToolRunner;
class QProgressDialog;
struct ToolResult;
class Searcher;

// What the window needs from the program that starts it.
struct ShellSetup {
    Dialogs *dialogs = nullptr;             // not owned
    QTranslator *appTranslator = nullptr;   // installed in the application, not owned
    QTranslator *qtTranslator = nullptr;    // installed in the application, not owned
    QString installDir;                     // directory of the IDE's executable
    QSettings *settings = nullptr;          // window layout kept between runs; none: not kept
};

class mywindow : public QMainWindow {
    Q_OBJECT
public:
    explicit mywindow(const ShellSetup &setup, QWidget *parent = nullptr);
    ~mywindow() override;

    Ui::MainWindow *form() const { return ui; }
    const QList<KDevice *> &devices() const { return m_devices; }
    QTreeWidgetItem *projectItem() const;
    const QString &projectPath() const { return m_projectPath; }
    QString projectName() const;
    QString projectFilePath() const;
    QString deletedFolderPath() const;
    KDevice *currentDevice() const { return m_currentDevice; }
    const QString &compilerPath() const { return m_compilerPath; }
    const QString &simulatorPath() const { return m_simulatorPath; }
    int outputDetail() const { return m_outputDetail; }
    // The tool settings; kept in the settings store when the window has one.
    void setOutputDetail(int detail);
    void setCompilerPath(const QString &path);
    // A compile is going (for any controller: the compiler runs one at a time).
    bool isCompiling() const;
    // A compile or a simulation is going.
    bool isRunningTool() const;
    void setSimulatorPath(const QString &path) { m_simulatorPath = path; }
    void setFitterPath(const QString &path) { m_fitterPath = path; }
    const QString &fitterPath() const { return m_fitterPath; }
    bool isFitting() const;
    bool isSimulating() const;
    bool isEnglish() const;
    // The programming flow (program_step.cpp).
    bool isProgramming() const;
    bool programToolRunning() const;  // a generator or the programming dialog
    int plcGroup() const { return m_plcGroup; }
    DiagLog &diagLog() { return m_diagLog; }
    // Opens the diagnostic log (appending, with its header); false when it cannot be written.
    bool openDiagLog(const QString &path);
    CodeEditor *currentPage() const { return m_currentEditor; }
    Searcher *searcher() const { return m_searcher; }

    // Project (folder model).
    bool cPS_saveProject();
    int findChanges() const;
    void ProjectInfo_createNew(const QString &projname);
    bool ProjectInfo_load();
    bool ProjectInfo_save();
    void renameProject();
    // Controllers.
    KDevice *add_newDevice(QTreeWidgetItem *parent, const QString &type);
    void remDevice(KDevice *dev);
    bool saveSTDevice(KDevice *dev);
    bool saveST(KDevice *dev, const QString &text);
    bool saveSTas(KDevice *dev);
    bool saveChanges(KDevice *dev);
    void updateDevice(KDevice *dev);
    KDevice *findSelectedDev() const;
    void makeClean(KDevice *dev);
    void renameDevice(KDevice *dev);
    void changeDeviceType(KDevice *dev, const QPoint &globalPos);
    void importInto(KDevice *dev, bool fromContextMenu);
    void showCEditor(KDevice *dev);
    void updateSTViews(KDevice *dev);
    void closePage(KDevice *dev);
    void updateProcessItems(KDevice *dev);
    // The compile step: starts the run, or refuses (-1) an unknown type or a controller
    // without a file; the result comes with `compileFinished`.
    int compileST(KDevice *dev);
    // Lists a library chosen by the user in a window of its own: 0 after the listing has
    // started, -1 otherwise.
    int loadLibView();
    // Rebuilds the network-variable table for the controller (none: an empty table).
    void updateTorvaneNetvarInfo(KDevice *dev);
    // Pops up the context menu of a project-tree item at a global position.
    void showItemMenu(QTreeWidgetItem *item, const QPoint &globalPos);
    QString tabTitle(const KDevice *dev) const;

public slots:
    void setLanguage(const QString &name);
    void changelang_de();
    void changelang_en();
    void retranslateMe();
    void showHelpSlot();
    void showVersionSlot();

    void newProjectSlot();
    void loadProjectSlot();
    void closeProjectSlot();
    void removeProject();
    void updateProjectInfo();
    void updateProjectTree();
    void tW_project_ShowContextMenu(const QPoint &pos);
    void tW_project_doubleClicked(QTreeWidgetItem *item, int column);
    void tW_project_selectionSlot();
    void tW_process_doubleClicked(QTreeWidgetItem *item, int column);

    void newDeviceSlot();
    void add_newDeviceSlot();
    void remDeviceSlot();
    void addSTFileSlot();
    void loadSTFileSlot();
    void saveSTSlot();
    void saveSTasSlot();

    void STModifiedSlot(CodeEditor *page);
    void tabW_closeRequestedSlot(int index);
    void tabW_currentChangedSlot(int index);

    void searchSlot();
    void replaceSlot();
    void closeSearch();
    void printFileSlot();

    void compileSlot();
    void showNetVariablesSlot();
    void vSimulateSlot();
    void fitSlot();
    void tW_process_ShowContextMenu(const QPoint &pos);
    // The settings dialog of the output window (detail mode).
    void showConfigSlot();
    void showLibSlot();
    void programmSlot();
    void programmRamSlot();
    // Ends a running compile; it counts as failed.
    void cancelRunSlot();

signals:
    // A compile step has ended with the mapped-back code (-1: refused, failed or cancelled).
    void compileFinished(KDevice *dev, int code);
    // A simulation step has ended: 0 finished, -1 failed or not started.
    void simulationFinished(KDevice *dev, int code);
    // A fitting step has ended: 0 fitted, -1 refused, failed or cancelled.
    void fitFinished(KDevice *dev, int code);
    // A programming run has ended: 0 the device was programmed (or loaded for a test), -1
    // otherwise, also when it stopped before the programming dialog.
    void programmingFinished(KDevice *dev, int code);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The fitting step for a compiled controller: 0 when the fitter started, else -1; the
    // result comes with `fitFinished`.
    int fitST(KDevice *dev);
    void vShowFitterResult(KDevice *dev);

private:
    QMessageBox::StandardButton askCloseProject();
    void connectActions();
    void connectViewActions();
    void connectKeyboard();
    void restoreLayout();
    void fitNetTableHeaders();
    void saveLayout();
    void openSearch(int tab);
    // Before a question about a controller: the tree shows it selected, with its type.
    void showQuestionSubject(KDevice *dev);
    void renameTreeItem(QTreeWidgetItem *item);
    void removeTreeItem(QTreeWidgetItem *item);
    void setProjectActions(bool projectOpen);
    void setEditActions(bool enabled);
    void connectProjectSignals();
    void disconnectProjectSignals();
    void openProject(const QString &folder);
    bool loadDeviceFile(KDevice *dev, const QString &path);
    void dropDevice(KDevice *dev);
    bool moveToDeletedFolder(KDevice *dev);
    bool refuseOtherControllersFile(const KDevice *dev, const QString &path);
    bool anyDeviceBusy() const;
    void rebaseDevicePaths(const QString &oldFolder, const QString &newFolder);
    void showAddMenu(const QPoint &globalPos);
    KDevice *deviceOfPage(QWidget *page) const;
    void detachEditor(KDevice *dev);
    QString projectFolder() const;
    // Compile step pieces (compile_step.cpp).
    void compileDevice(KDevice *dev);
    // The selected controller when a run may start for it; null when none is selected or a run
    // is going (its process icons are refreshed then).
    KDevice *selectedDeviceToRun();
    // Marks `dev` in progress and saves its page's edits first; false (mark cleared) when the
    // save failed.
    bool saveBeforeRun(KDevice *dev);
    QStringList compileArguments(const KDevice *dev) const;
    void compileDone(KDevice *dev, int code);
    void readCompileMessages(KDevice *dev, QChar letter);
    // Reloads the result views from the controller's files; after a compile the equations
    // dock of a legacy controller is brought to the front as well.
    void showAdditionalFiles(KDevice *dev, bool afterCompile = true);
    void appendOutput(const QString &line);
    // Before closing: true when no run goes; else asks whether to end it (and close then).
    bool endRunBeforeClose();
    // The cancel action of the runs, enabled while one goes.
    void createRunControls();
    void retranslateRunControls();
    void updateRunControls();
    // After every run: the controls follow, and a close asked for during the run happens.
    void runEnded();
    // The about box once the compiler's version run has ended.
    void showVersionBox(const ToolResult &result);
    void restoreToolSettings();
    void simulateCompiled(KDevice *dev);
    void process_runSimulator(KDevice *dev, const QString &result);
    // The end of a simulation; without a start (no simulator) no end lines are shown.
    void simulationDone(KDevice *dev, int code, bool started = true);
    void startFitMainRun();
    void fitLine(const QString &line);
    void fitRunFinished(const ToolResult &result);
    void fitRunFinishedMain(const ToolResult &result);
    void fitDone(KDevice *dev, int code);
    void saveToolSettings();
    // Programming flow pieces (program_step.cpp).
    int programmXSVF(KDevice *dev, QTreeWidgetItem *item);
    int programmRSVF(KDevice *dev, QTreeWidgetItem *item);
    int programmRBin(KDevice *dev, QTreeWidgetItem *item);
    void vSetPLCGroup(KDevice *dev);
    void genProgramfile(KDevice *dev, bool inRam);
    int generateXSVF(KDevice *dev);
    int generateRamXSVF(KDevice *dev);
    int process_runPromGen(const QStringList &arguments);
    int process_runImpact(const QStringList &arguments);
    int process_runSVF2XSVFTool(const QStringList &arguments);
    int showXSVFToolSlot(const QString &file, bool test);
    void setupProgramActions();
    void retranslateProgramActions();
    void updateProgramItem(KDevice *dev);
    void programDecide(KDevice *dev);
    void programOpenDialog();
    int programTestFile(KDevice *dev, QTreeWidgetItem *item, const QString &ext);
    QTreeWidgetItem *programItem() const;
    int startProgramTool(const QString &program, const QStringList &arguments, int timeoutMs);
    void programToolFinished(const ToolResult &result);
    void programGenerated(bool ok);
    void programDialogDone(bool ok);
    void programEnd(int code, bool endLog);
    void logP(const QString &text);
    // Before closing: true when no programming goes, or the user ends it.
    bool endProgrammingBeforeClose();

    Ui::MainWindow *ui;
    Dialogs &m_dialogs;
    QTranslator *m_appTranslator;
    QTranslator *m_qtTranslator;
    QSettings *m_settings;
    QString m_installDir;
    QString m_compilerPath;
    QString m_simulatorPath;
    QString m_fitterPath;
    int m_outputDetail = 1;
    QString m_projectPath;
    TextFormat m_descFormat;             // encoding of the description file
    QList<KDevice *> m_devices;
    KDevice *m_currentDevice = nullptr;
    CodeEditor *m_currentEditor = nullptr;
    Searcher *m_searcher = nullptr;  // a child of the window while shown
    CompileRun *m_compileRun = nullptr;
    KDevice *m_compileDevice = nullptr;  // the controller being compiled
    bool m_compileEnglish = false;       // the language the compiler was given
    QString m_compiledText;              // the source text the compiler was given
    bool m_closeAfterRun = false;
    KDevice *m_simulateAfterCompile = nullptr;  // simulated when its compile has ended
    ToolRunner *m_simRunner = nullptr;
    KDevice *m_simDevice = nullptr;
    ToolRunner *m_fitRunner = nullptr;
    KDevice *m_fitDevice = nullptr;
    QProgressDialog *m_fitProgress = nullptr;
    QStringList m_fitArguments;
    bool m_fitMainRun = false;
    QElapsedTimer m_fitClock;
    // The programming flow: one run at a time, continued when each outside program ends.
    enum class ProgramStage { Idle, Generating, Dialog };
    DiagLog m_diagLog;
    int m_plcGroup = -1;
    QAction *m_actionProgrammRam = nullptr;
    ToolRunner *m_progRunner = nullptr;
    ProgramStage m_progStage = ProgramStage::Idle;
    KDevice *m_progDevice = nullptr;
    bool m_progYellow = false;              // the programming item shows the run
    QString m_progFile;                     // the programming file handed to the dialog
    quint16 m_progFlag = 0;                 // its file-state flag
    bool m_progTest = false;
    QStringList m_progConvertArguments;     // the conversion still to run after a generation
    QString m_programmedPath;               // source of the controller programmed last
    QDateTime m_programmedSourceTime;       // and its time then
    QAction *m_cancelRunAction = nullptr;
    ToolRunner *m_versionRunner = nullptr;  // the about box's version run
    QString m_versionText;
    QList<QMetaObject::Connection> m_projectConnections;
    QList<QMetaObject::Connection> m_editConnections;
};
