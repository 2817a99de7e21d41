#include "compile_run.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "exit_codes.h"

namespace {

// The texts belong to the window's translation context.
QString windowText(const char *text) { return QCoreApplication::translate("mywindow", text); }

QString framedError(const QString &text) { return "*** " + text + " ***"; }

}  // namespace

CompileRun::CompileRun(QObject *parent) : QObject(parent)
{
    connect(&m_runner, &ToolRunner::outputLine, this, &CompileRun::onLine);
    connect(&m_runner, &ToolRunner::finished, this, &CompileRun::onFinished);
}

bool CompileRun::start(const CompileRequest &request)
{
    if (isRunning())
        return false;
    m_request = request;
    m_cancelled = false;
    if (request.compilerPath.isEmpty()) {
        emit outputLine(framedError(windowText("Fehler: Compilerprogramm / Compilerpfad nicht angegeben!")));
        emit finished(exit_codes::failedRun);
        return true;
    }
    const QFileInfo compiler(request.compilerPath);
    if (!compiler.exists() || compiler.isDir()) {
        emit outputLine(framedError(windowText("Fehler: Compilerprogramm nicht vorhanden!")));
        emit finished(exit_codes::failedRun);
        return true;
    }
    emit outputLine("--- " + windowText("Starte Compiler ...") + " ---");
    if (request.detail)
        emit outputLine(windowText("Kommando: ") + request.compilerPath + " " + request.argumentText);
    emit outputLine(QString(ruleWidth, '-'));
    m_phase = Phase::Version;
    m_runner.start(request.compilerPath, {QStringLiteral("-v")}, ToolRunner::Channels::ErrorOnly,
                   versionTimeoutMs, request.folder);
    return true;
}

void CompileRun::cancel()
{
    if (!isRunning())
        return;
    m_cancelled = true;
    m_runner.cancel();
}

void CompileRun::onLine(const QString &line)
{
    if (m_phase == Phase::Version || m_request.detail)
        emit outputLine(line);
}

void CompileRun::onFinished(const ToolResult &result)
{
    if (m_phase == Phase::Version && result.exited() && !m_cancelled) {
        startMain();
        return;
    }
    if (m_phase == Phase::Version && !m_cancelled) {
        // A compiler that cannot even tell its version is not run further.
        m_clock.start();
    }
    finish(exit_codes::compileCode(result));
}

void CompileRun::startMain()
{
    m_phase = Phase::Main;
    m_clock.start();
    const auto channels = m_request.detail ? ToolRunner::Channels::Merged
                                           : ToolRunner::Channels::ErrorOnly;
    m_runner.start(m_request.compilerPath, m_request.arguments, channels, ToolRunner::noTimeout,
                   m_request.folder);
}

void CompileRun::finish(int code)
{
    if (m_request.detail)
        emit outputLine(exit_codes::shownAsCompilerError(code)
                            ? "--- ExitCode: Compiler Error (" + QString::number(code) + ")"
                            : QStringLiteral("--- ExitCode: Okay"));
    const qint64 seconds = m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
    emit outputLine("--- " + windowText("Compilevorgang beendet!") + " (" + QString::number(seconds) +
                    " sec.) ---");
    emit outputLine(QString(ruleWidth, '-'));
    m_phase = Phase::Idle;
    m_clock.invalidate();
    emit finished(code);
}
