#include "tool_runner.h"

ToolRunner::ToolRunner(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_process)
            m_process->kill();
    });
}

ToolRunner::~ToolRunner()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished();
        delete m_process;
    }
}

bool ToolRunner::start(const QString &program, const QStringList &arguments, Channels channels,
                       int timeoutMs, const QString &folder)
{
    if (m_running)
        return false;
    m_running = true;
    m_timedOut = false;
    m_cancelled = false;
    m_pending.clear();
    m_process = new QProcess(this);
    if (!folder.isEmpty())
        m_process->setWorkingDirectory(folder);
    if (channels == Channels::Merged) {
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        connect(m_process, &QProcess::readyReadStandardOutput, this, &ToolRunner::readOutput);
    } else {
        m_process->setStandardOutputFile(QProcess::nullDevice());
        connect(m_process, &QProcess::readyReadStandardError, this, &ToolRunner::readOutput);
    }
    m_process->setReadChannel(channels == Channels::Merged ? QProcess::StandardOutput
                                                           : QProcess::StandardError);
    connect(m_process, &QProcess::started, this, [this] {
        m_process->closeWriteChannel();  // a program that reads its input gets its end at once
        emit started();
    });
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ToolRunner::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &ToolRunner::onError);
    if (timeoutMs > 0)
        m_timer.start(timeoutMs);
    m_process->start(program, arguments);
    return true;
}

void ToolRunner::cancel()
{
    if (!m_process)
        return;
    m_cancelled = true;
    m_process->kill();
}

void ToolRunner::readOutput()
{
    if (!m_process)
        return;
    m_pending += m_process->readAll();
    emitLines(false);
}

void ToolRunner::emitLines(bool flushRest)
{
    qsizetype from = 0;
    for (qsizetype nl = m_pending.indexOf('\n'); nl >= 0; nl = m_pending.indexOf('\n', from)) {
        QByteArray line = m_pending.mid(from, nl - from);
        if (line.endsWith('\r'))
            line.chop(1);
        from = nl + 1;
        emit outputLine(QString::fromUtf8(line));
    }
    m_pending.remove(0, from);
    if (flushRest && !m_pending.isEmpty()) {
        emit outputLine(QString::fromUtf8(m_pending));
        m_pending.clear();
    }
}

void ToolRunner::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    readOutput();
    emitLines(true);
    ToolResult result;
    result.crashed = exitStatus == QProcess::CrashExit;
    result.status = result.crashed ? -1 : exitCode;
    end(result);
}

void ToolRunner::onError(QProcess::ProcessError error)
{
    // Only a failed start comes without `finished`; the other errors are followed by it.
    if (error != QProcess::FailedToStart)
        return;
    ToolResult result;
    result.failedToStart = true;
    end(result);
}

void ToolRunner::end(ToolResult result)
{
    if (!m_running)
        return;
    m_timer.stop();
    result.timedOut = m_timedOut;
    result.cancelled = m_cancelled;
    m_running = false;
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
    emit finished(result);
}
