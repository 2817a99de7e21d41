// Runs one outside program at a time under the event loop: the program path and an argument
// list (never a shell), its output delivered line by line, the end reported once. Nothing
// here waits: callers connect to the signals and carry on when `finished` comes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// How a run ended.
struct ToolResult {
    int status = -1;            // the process status; -1 when there is none
    bool failedToStart = false; // missing, not executable, or refused by the system
    bool crashed = false;       // ended by a signal (a kill for a timeout or a cancel too)
    bool timedOut = false;
    bool cancelled = false;
    // The program ran and ended by itself, with a status.
    bool exited() const { return !failedToStart && !crashed && !timedOut && !cancelled; }
};

class ToolRunner : public QObject {
    Q_OBJECT
public:
    enum class Channels {
        ErrorOnly,  // the standard error channel; the standard output is discarded
        Merged,     // both channels as one
    };
    static constexpr int noTimeout = 0;

    explicit ToolRunner(QObject *parent = nullptr);
    ~ToolRunner() override;

    // Starts the program in the folder (none: the IDE's own); false (and no signal) while
    // another run is going.
    bool start(const QString &program, const QStringList &arguments, Channels channels,
               int timeoutMs = noTimeout, const QString &folder = QString());
    bool isRunning() const { return m_running; }
    // Ends the running program; `finished` reports it cancelled.
    void cancel();

signals:
    void started();
    // One complete line of output, without its line end.
    void outputLine(const QString &line);
    void finished(const ToolResult &result);

private:
    void readOutput();
    void emitLines(bool flushRest);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);
    void end(ToolResult result);

    QProcess *m_process = nullptr;
    QTimer m_timer;
    QByteArray m_pending;
    bool m_running = false;
    bool m_timedOut = false;
    bool m_cancelled = false;
};
