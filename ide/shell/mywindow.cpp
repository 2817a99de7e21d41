// Main window: construction, language switch, layout and view actions, keyboard, process tree.
#include "mywindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QTranslator>

#include <functional>

#include "action_icons.h"
#include "codeeditor.h"
#include "compile_run.h"
#include "install_paths.h"
#include "kdevice.h"
#include "plc_types.h"
#include "tool_runner.h"
#include "ui_mainwindow.h"

#ifndef VANTIX_GUI_VERSION
#define VANTIX_GUI_VERSION "5.0"
#endif

// The resources live in the static library: register them before the form uses them.
static void initShellResources()
{
    Q_INIT_RESOURCE(vantix);
    Q_INIT_RESOURCE(lang);
}

namespace {

const QString processIconRed = QStringLiteral(":/Torvane/Images/TorvaneIcons/roterProzeskreis.png");
const QString processIconGreen = QStringLiteral(":/Torvane/Images/TorvaneIcons/grünerProzeeskreis.png");

// A window of this size shows the overview, the trees, the tool bars and the result views
// without scrolling or cutting; a smaller screen gets most of its available area.
constexpr QSize preferredWindowSize(1440, 900);
constexpr qreal screenShare = 0.9;
constexpr int projectDockShare = 3;  // the project tree gets three parts, the process tree one
constexpr int bottomDockHeight = 180;
constexpr int sideDockWidth = 250;
constexpr int layoutVersion = 1;
const QString geometryKey = QStringLiteral("window/geometry");
const QString stateKey = QStringLiteral("window/state");

// Index of the process-tree items.
constexpr int processCompile = 0;
constexpr int processFit = 1;
constexpr int processProgram = 2;

QString qtTranslationsDir()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace

mywindow::mywindow(const ShellSetup &setup, QWidget *parent)
    : QMainWindow(parent),
      ui(new Ui::MainWindow),
      m_dialogs(*setup.dialogs),
      m_appTranslator(setup.appTranslator),
      m_qtTranslator(setup.qtTranslator),
      m_settings(setup.settings),
      m_installDir(setup.installDir)
{
    initShellResources();
    ui->setupUi(this);
    // The overview page cannot be closed.
    ui->tabWidget->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    ui->tabWidget->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    // Closing the page shown shows the one before it.
    ui->tabWidget->tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);

    ui->cB_devType->addItems(plc::typeList());
    setLanguage(QStringLiteral("Deutsch"));

    m_compilerPath = install::compilerPath(m_installDir);
    m_simulatorPath = install::simulatorPath(m_installDir);
    m_fitterPath = install::fitterPath(m_installDir);
    m_outputDetail = 1;
    restoreToolSettings();

    addAction(ui->m_actionSimulate);  // in no menu, but its shortcut works
    ui->dW_Bool->hide();
    setToolBarIcons(ui, this);
    fitNetTableHeaders();
    restoreLayout();
    connectViewActions();
    connectActions();
    createRunControls();
    connectKeyboard();
    setupProgramActions();

    m_currentEditor = nullptr;
    m_currentDevice = nullptr;
    setProjectActions(false);
    setEditActions(false);
    updateProjectTree();
}

mywindow::~mywindow()
{
    disconnectProjectSignals();
    for (KDevice *dev : std::as_const(m_devices)) {
        delete dev->editor;
        delete dev;
    }
    m_devices.clear();
    delete ui;
}

// ---- language ----------------------------------------------------------------------------

bool mywindow::isEnglish() const { return ui->m_actionLang_en->isChecked(); }

void mywindow::setLanguage(const QString &name)
{
    if (name == ui->m_actionLang_en->text())
        changelang_en();
    else
        changelang_de();
}

void mywindow::changelang_de()
{
    if (m_appTranslator)
        (void)m_appTranslator->load(QStringLiteral(":/lang/Language/nvantix_de"));
    // Qt's German texts are embedded; a build without them falls back to the installed ones.
    if (m_qtTranslator && !m_qtTranslator->load(QStringLiteral(":/lang/Language/qtbase_de")))
        (void)m_qtTranslator->load(QStringLiteral("qtbase_de"), qtTranslationsDir());
    ui->m_actionLang_de->setChecked(true);
    ui->m_actionLang_en->setChecked(false);
    ui->retranslateUi(this);
    retranslateMe();
}

void mywindow::changelang_en()
{
    if (m_appTranslator)
        (void)m_appTranslator->load(QStringLiteral(":/lang/Language/nvantix_en"));
    // There is no English Qt file: the failed load leaves Qt's built-in English texts.
    if (m_qtTranslator)
        (void)m_qtTranslator->load(QStringLiteral(":/lang/Language/qtbase_en"));
    ui->m_actionLang_de->setChecked(false);
    ui->m_actionLang_en->setChecked(true);
    ui->retranslateUi(this);
    retranslateMe();
}

void mywindow::retranslateMe()
{
    if (m_cancelRunAction)
        retranslateRunControls();
    for (KDevice *dev : std::as_const(m_devices)) {
        dev->typeItem->setText(0, tr("Typ: ") + dev->plcType);
        if (dev->sourcePath().isEmpty()) {
            dev->sourceItem->setText(0, tr("Öffne ") + tr("*neu*"));
            dev->sourceItem->setToolTip(0, QString());
        } else {
            dev->sourceItem->setText(0, tr("Öffne ") + dev->fileName());
            dev->sourceItem->setToolTip(0, dev->sourcePath());
        }
        if (dev->editor) {
            const int index = ui->tabWidget->indexOf(dev->editor);
            if (index >= 0)
                ui->tabWidget->setTabText(index, tabTitle(dev));
        }
    }
    retranslateProgramActions();
    updateProjectInfo();
}

// ---- help and about ----------------------------------------------------------------------

void mywindow::showHelpSlot()
{
    QDesktopServices::openUrl(install::manualUrl(m_installDir, isEnglish()));
}

// The compiler's version line comes from a run under the event loop, ended after the limit
// of every version run; the box shows what it printed (nothing when it did not end by itself).
void mywindow::showVersionSlot()
{
    if (!m_versionRunner) {
        m_versionRunner = new ToolRunner(this);
        connect(m_versionRunner, &ToolRunner::outputLine, this,
                [this](const QString &line) { m_versionText += line; });
        connect(m_versionRunner, &ToolRunner::finished, this, &mywindow::showVersionBox);
    }
    if (m_versionRunner->isRunning())
        return;
    m_versionText.clear();
    m_versionRunner->start(m_compilerPath, {QStringLiteral("-v")}, ToolRunner::Channels::ErrorOnly,
                           CompileRun::versionTimeoutMs);
}

void mywindow::showVersionBox(const ToolResult &result)
{
    const QString version = result.exited() ? m_versionText : QString();
    const QString text = QStringLiteral("<img src=\":/Icon/Images/logo_216x64.png\"/><br /><b>VANTIX 5</b><br />") +
                         "GUI Version " + QStringLiteral(VANTIX_GUI_VERSION) +
                         "<br />Compiler Version: " + version.toHtmlEscaped();
    m_dialogs.information(this, tr("Info"), text);
}

// ---- closing the window ------------------------------------------------------------------

// Every way out (the close box, "Beenden", Alt+F4, the desktop's logout) passes here: the
// close question runs first, and Cancel keeps the window with everything in it.
void mywindow::closeEvent(QCloseEvent *event)
{
    if (!endRunBeforeClose() || !endProgrammingBeforeClose()) {
        event->ignore();
        return;
    }
    if (projectItem()) {
        if (!cPS_saveProject()) {
            event->ignore();
            return;
        }
        removeProject();
    }
    closeSearch();
    saveLayout();
    event->accept();
}

// ---- layout kept between runs ------------------------------------------------------------

// The network table shares its width between its two columns and is never so narrow that
// a column title is cut.
void mywindow::fitNetTableHeaders()
{
    QTableWidget *table = ui->tW_TorvaneNetvars;
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    constexpr int titlePadding = 24;
    int width = 2 * table->frameWidth() + table->verticalHeader()->sizeHint().width();
    for (int i = 0; i < table->columnCount(); ++i)
        if (const QTableWidgetItem *item = table->horizontalHeaderItem(i))
            width += header->fontMetrics().horizontalAdvance(item->text()) + titlePadding;
    table->setMinimumWidth(width);
}

void mywindow::restoreLayout()
{
    const QScreen *shown = screen();
    const QSize available = shown ? shown->availableGeometry().size() : preferredWindowSize;
    const QSize size = preferredWindowSize.boundedTo(available * screenShare);
    resize(size);
    resizeDocks({ui->dW_Project, ui->dW_Process},
                {size.height() * projectDockShare / (projectDockShare + 1), size.height() / (projectDockShare + 1)},
                Qt::Vertical);
    resizeDocks({ui->dW_Output}, {bottomDockHeight}, Qt::Vertical);
    resizeDocks({ui->dW_Project, ui->dW_TorvaneNet}, {sideDockWidth, sideDockWidth}, Qt::Horizontal);
    if (!m_settings)
        return;
    restoreGeometry(m_settings->value(geometryKey).toByteArray());
    restoreState(m_settings->value(stateKey).toByteArray(), layoutVersion);
}

void mywindow::saveLayout()
{
    if (!m_settings)
        return;
    m_settings->setValue(geometryKey, saveGeometry());
    m_settings->setValue(stateKey, saveState(layoutVersion));
    m_settings->sync();
}

// ---- keyboard ----------------------------------------------------------------------------

void mywindow::connectKeyboard()
{
    // Keys of the trees act only while the tree has the focus: Del in the editor deletes text.
    auto treeKey = [this](QTreeWidget *tree, const QList<QKeySequence> &keys,
                          const std::function<void(QTreeWidgetItem *)> &handler) {
        auto *action = new QAction(tree);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        tree->addAction(action);
        connect(action, &QAction::triggered, this, [tree, handler] { handler(tree->currentItem()); });
    };
    const QList<QKeySequence> enter = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    treeKey(ui->tW_project, {QKeySequence(Qt::Key_F2)}, [this](QTreeWidgetItem *i) { renameTreeItem(i); });
    treeKey(ui->tW_project, {QKeySequence(QKeySequence::Delete)}, [this](QTreeWidgetItem *i) { removeTreeItem(i); });
    treeKey(ui->tW_project, enter, [this](QTreeWidgetItem *i) { tW_project_doubleClicked(i, 0); });
    treeKey(ui->tW_process, enter, [this](QTreeWidgetItem *i) { tW_process_doubleClicked(i, 0); });
    ui->tW_project->installEventFilter(this);
}

// The context-menu key opens the menu of the current item, beside it.
bool mywindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tW_project && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        if (QTreeWidgetItem *item = ui->tW_project->currentItem())
            showItemMenu(item, ui->tW_project->viewport()->mapToGlobal(
                                   ui->tW_project->visualItemRect(item).center()));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- actions and views -------------------------------------------------------------------

void mywindow::connectViewActions()
{
    struct DockAction {
        QAction *action;
        QDockWidget *dock;
    };
    const DockAction synced[] = {
        {ui->m_actionProjektManager, ui->dW_Project}, {ui->m_actionProzess_Ansicht, ui->dW_Process},
        {ui->m_actionPinout, ui->dW_Pinout},          {ui->m_actionNetworkInfo, ui->dW_NetInfo},
        {ui->m_actionTorvaneNetInfo, ui->dW_TorvaneNet}, {ui->m_actionBoolFunction, ui->dW_Bool}};
    for (const DockAction &d : synced) {
        d.action->setChecked(!d.dock->isHidden());
        connect(d.dock, &QDockWidget::visibilityChanged, d.action, &QAction::setChecked);
    }
    struct BarAction {
        QAction *action;
        QToolBar *bar;
    };
    const BarAction bars[] = {{ui->m_actionProjektleiste, ui->tBar_standard},
                              {ui->m_actionAnsichtleiste, ui->tBar_views},
                              {ui->m_actionKontrolleiste, ui->tBar_controll},
                              {ui->m_actionProzessleiste, ui->tBar_Process}};
    for (const BarAction &b : bars) {
        b.action->setChecked(!b.bar->isHidden());
        connect(b.bar, &QToolBar::visibilityChanged, b.action, &QAction::setChecked);
        connect(b.action, &QAction::triggered, b.bar, &QToolBar::setVisible);
    }
    connect(ui->m_actionProjektManager, &QAction::triggered, ui->dW_Project, &QDockWidget::setVisible);
    connect(ui->m_actionProzess_Ansicht, &QAction::triggered, this, [this](bool on) {
        ui->dW_Process->setVisible(on);
        if (on)
            ui->dW_Process->setFocus();
    });
    // The network-variable table is filled by the result views; the action shows it.
    const DockAction raised[] = {{ui->m_actionPinout, ui->dW_Pinout},
                                 {ui->m_actionBoolFunction, ui->dW_Bool},
                                 {ui->m_actionNetworkInfo, ui->dW_NetInfo},
                                 {ui->m_actionTorvaneNetInfo, ui->dW_TorvaneNet}};
    for (const DockAction &d : raised)
        connect(d.action, &QAction::triggered, d.dock, [dock = d.dock] {
            dock->show();
            dock->raise();
        });
    const DockAction toggled[] = {{ui->m_actionOutputWindow, ui->dW_Output},
                                  {ui->m_actionErrorMessages, ui->dW_Errors}};
    // Their check marks follow the docks too, so that the first use of either does what its
    // mark promises, also after a compile has shown the error dock.
    for (const DockAction &d : toggled) {
        d.action->setChecked(!d.dock->isHidden());
        connect(d.dock, &QDockWidget::visibilityChanged, d.action, &QAction::setChecked);
        connect(d.action, &QAction::triggered, d.dock, [dock = d.dock](bool on) {
            dock->setVisible(on);
            if (on)
                dock->raise();  // also when it lay tabbed behind another dock
        });
    }
}

void mywindow::connectActions()
{
    // Closing the window runs the close question, so that no unsaved text is lost on exit.
    connect(ui->m_actionExit, &QAction::triggered, this, &QWidget::close);
    connect(ui->m_actionNew, &QAction::triggered, this, &mywindow::newProjectSlot);
    connect(ui->m_actionLoad, &QAction::triggered, this, &mywindow::loadProjectSlot);
    connect(ui->m_actionSave, &QAction::triggered, this, &mywindow::closeProjectSlot);
    connect(ui->m_actionNewDevice, &QAction::triggered, this, &mywindow::newDeviceSlot);
    connect(ui->m_actionOpenST, &QAction::triggered, this, &mywindow::addSTFileSlot);
    connect(ui->m_actionSaveST, &QAction::triggered, this, &mywindow::saveSTSlot);
    connect(ui->m_actionSaveSTas, &QAction::triggered, this, &mywindow::saveSTasSlot);
    connect(ui->m_actionSearch, &QAction::triggered, this, &mywindow::searchSlot);
    connect(ui->m_actionReplace, &QAction::triggered, this, &mywindow::replaceSlot);
    connect(ui->m_actionLang_de, &QAction::triggered, this, &mywindow::changelang_de);
    connect(ui->m_actionLang_en, &QAction::triggered, this, &mywindow::changelang_en);
    connect(ui->m_actionHelp, &QAction::triggered, this, &mywindow::showHelpSlot);
    connect(ui->m_actionAbout, &QAction::triggered, this, &mywindow::showVersionSlot);
    connect(ui->m_actionCompile, &QAction::triggered, this, &mywindow::compileSlot);
    connect(ui->m_actionShowLibContent, &QAction::triggered, this, &mywindow::showLibSlot);
    connect(ui->m_actionTorvaneNetInfo, &QAction::triggered, this, &mywindow::showNetVariablesSlot);
    connect(ui->m_actionSimulate, &QAction::triggered, this, &mywindow::vSimulateSlot);
    connect(ui->m_actionFit, &QAction::triggered, this, &mywindow::fitSlot);
    connect(ui->m_actionConfig, &QAction::triggered, this, &mywindow::showConfigSlot);
    ui->tW_process->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tW_process, &QWidget::customContextMenuRequested, this,
            &mywindow::tW_process_ShowContextMenu);

    connect(ui->tabWidget, &QTabWidget::tabCloseRequested, this, &mywindow::tabW_closeRequestedSlot);
    connect(ui->pB_projDescSave, &QPushButton::clicked, this, [this] { ProjectInfo_save(); });
    connect(ui->tW_project, &QWidget::customContextMenuRequested, this,
            &mywindow::tW_project_ShowContextMenu);
    connect(ui->tW_project, &QTreeWidget::itemDoubleClicked, this,
            &mywindow::tW_project_doubleClicked);
    connect(ui->tW_process, &QTreeWidget::itemDoubleClicked, this,
            &mywindow::tW_process_doubleClicked);
    connect(ui->tB_addDevice, &QToolButton::clicked, this, &mywindow::add_newDeviceSlot);
    connect(ui->tB_remDevice, &QToolButton::clicked, this, &mywindow::remDeviceSlot);
}

void mywindow::setProjectActions(bool projectOpen)
{
    ui->m_actionSave->setEnabled(projectOpen);
    ui->m_actionNewDevice->setEnabled(projectOpen);
    ui->m_actionOpenST->setEnabled(projectOpen);
    if (!projectOpen) {
        ui->m_actionSaveST->setEnabled(false);
        ui->m_actionSaveSTas->setEnabled(false);
        ui->m_actionPrint->setEnabled(false);
    }
}

void mywindow::setEditActions(bool enabled)
{
    for (QAction *a : {ui->m_actionCopy, ui->m_actionCut, ui->m_actionPaste, ui->m_actionUndo,
                       ui->m_actionRedo, ui->m_actionSelectAll, ui->m_actionPrint,
                       ui->m_actionSearch, ui->m_actionReplace})
        a->setEnabled(enabled);
}

void mywindow::connectProjectSignals()
{
    disconnectProjectSignals();
    m_projectConnections << connect(ui->tabWidget, &QTabWidget::currentChanged, this,
                                    &mywindow::tabW_currentChangedSlot);
    m_projectConnections << connect(ui->tW_project, &QTreeWidget::itemSelectionChanged, this,
                                    &mywindow::tW_project_selectionSlot);
}

void mywindow::disconnectProjectSignals()
{
    for (const QMetaObject::Connection &c : std::as_const(m_projectConnections))
        disconnect(c);
    m_projectConnections.clear();
}

// ---- process tree ------------------------------------------------------------------------

void mywindow::updateProcessItems(KDevice *dev)
{
    if (!dev)
        return;
    ui->tW_process->topLevelItem(processCompile)
        ->setIcon(0, QIcon(dev->hasFlag(KDevice::FlagCompiled) ? processIconGreen : processIconRed));
    ui->tW_process->topLevelItem(processFit)
        ->setIcon(0, QIcon(dev->hasFlag(KDevice::FlagFitted) ? processIconGreen : processIconRed));
    updateProgramItem(dev);
}

void mywindow::tW_process_doubleClicked(QTreeWidgetItem *item, int)
{
    KDevice *dev = findSelectedDev();
    if (!dev || !item)
        return;
    const int step = ui->tW_process->indexOfTopLevelItem(item);
    if (step == processProgram) {
        programmXSVF(dev, item);  // it checks and marks the controller itself
        return;
    }
    if (dev->isBusy())
        return;
    if (step == processCompile) {
        if (!isRunningTool())
            compileDevice(dev);
        return;
    }
    if (step != processFit || isRunningTool())
        return;
    if (!saveBeforeRun(dev))
        return;
    // The save clears the state flags; the file states tell again whether the design is
    // compiled, which the fitting step requires.
    dev->updateFileStates();
    dev->clearFlag(KDevice::FlagFitted);
    fitST(dev);
}
