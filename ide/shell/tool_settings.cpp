// The tool settings: the output detail mode (set in the settings dialog) and the compiler
// program (chosen from the process tree's menu), kept between runs in the window's settings
// store.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>

#include "mywindow.h"
#include "settings.h"
#include "ui_mainwindow.h"

namespace {

const QString detailKey = QStringLiteral("tools/outputDetail");
const QString compilerKey = QStringLiteral("tools/compilerPath");

}  // namespace

void mywindow::restoreToolSettings()
{
    if (!m_settings)
        return;
    m_outputDetail = m_settings->value(detailKey, 1).toInt() >= 1 ? 1 : 0;
    const QString compiler = m_settings->value(compilerKey).toString();
    if (!compiler.isEmpty())
        m_compilerPath = compiler;
}

void mywindow::saveToolSettings()
{
    if (!m_settings)
        return;
    m_settings->setValue(detailKey, m_outputDetail);
    m_settings->setValue(compilerKey, m_compilerPath);
    m_settings->sync();
}

void mywindow::setOutputDetail(int detail)
{
    m_outputDetail = detail >= 1 ? 1 : 0;
    saveToolSettings();
}

void mywindow::setCompilerPath(const QString &path)
{
    m_compilerPath = path;
    saveToolSettings();
}

void mywindow::tW_process_ShowContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = ui->tW_process->itemAt(pos);
    if (!item || !item->text(0).contains(tr("Compilieren")))
        return;
    QMenu menu(this);
    QAction *choose = menu.addAction(tr("Programm auswählen..."));
    if (m_dialogs.menuChoice(menu, ui->tW_process->viewport()->mapToGlobal(pos)) != choose)
        return;
    const QString file = m_dialogs.openFileName(this, tr("Compiler auswählen"), m_compilerPath,
                                                tr("Ausführbare Datei (*)"));
    if (file.isEmpty())
        return;
    // Only a program that can be started becomes the compiler; the old one stays otherwise.
    const QFileInfo chosen(file);
    if (!chosen.isFile() || !chosen.isExecutable()) {
        m_dialogs.warning(this, tr("Compiler auswählen"),
                          tr("Die Datei\n\n >>> %1 <<<\n\nist kein ausführbares Programm!")
                              .arg(QDir::toNativeSeparators(file)));
        return;
    }
    setCompilerPath(QDir::toNativeSeparators(chosen.absoluteFilePath()));
}

void mywindow::showConfigSlot()
{
    Settings dialog(this);
    m_dialogs.runModal(dialog);
}
