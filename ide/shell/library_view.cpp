// The library listing: the compiler lists a library file into a read-only window of its own.
// The run belongs to the window, so closing the window ends it.
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

#include "install_paths.h"
#include "mywindow.h"
#include "tool_runner.h"

namespace {

constexpr int libViewX = 100;
constexpr int libViewY = 100;
constexpr int libViewWidth = 600;
constexpr int libViewHeight = 400;
constexpr int libRuleWidth = 71;

}  // namespace

void mywindow::showLibSlot() { loadLibView(); }

// Returns 0 once the compiler run was started, not when the listing is complete. -1 covers a
// cancelled choice, which stays silent, a missing library and a missing compiler.
int mywindow::loadLibView()
{
    const QString chosen =
        m_dialogs.openFileName(this, tr("Bibliothek auswählen ..."),
                               install::libraryFolder(m_installDir), tr("Library File (*.lib)"));
    if (chosen.isEmpty())
        return -1;
    const QString path = QDir::toNativeSeparators(chosen);
    if (!QFileInfo(path).isFile()) {
        m_dialogs.warning(this, tr("LQS-Text laden"),
                          tr("FEHLER: Die Lib-Datei\n\n >>> %1 <<<\n\nkonnte nicht geoeffnet werden!")
                              .arg(path));
        return -1;
    }
    auto *view = new QTextEdit(this);
    // The parent makes the main window own the view, while Qt::Window still gives it a frame of
    // its own. WA_DeleteOnClose is needed because closing would otherwise only hide it and leave
    // the run going.
    view->setWindowFlags(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setReadOnly(true);
    view->setGeometry(libViewX, libViewY, libViewWidth, libViewHeight);
    view->setWindowTitle(QFileInfo(path).fileName());
    view->setObjectName(QStringLiteral("libraryView"));
    view->append(tr("Inhalt der Bibliothek ") + path + ":");
    view->append(QString(libRuleWidth, '-'));
    view->show();
    const QFileInfo compiler(m_compilerPath);
    // Checked only after the window is shown, because the message goes into the window, which then
    // stays open with it.
    if (!compiler.isFile()) {
        view->append("*** " + tr("Fehler: Compilerprogramm nicht vorhanden!") + " ***");
        return -1;
    }
    auto *runner = new ToolRunner(view);
    connect(runner, &ToolRunner::outputLine, view, &QTextEdit::append);
    // Set when the run ends, whatever its result, so the property does not tell a complete listing
    // from a failed one.
    connect(runner, &ToolRunner::finished, view, [view] { view->setProperty("listed", true); });
    runner->start(m_compilerPath, {isEnglish() ? QStringLiteral("-lEN") : QStringLiteral("-lDE"),
                                   "-b" + path},
                  ToolRunner::Channels::ErrorOnly);
    return 0;
}
