// One compiler run as the output window shows it: the start line, the version run, the main
// run (its lines in detail mode), the exit-code line and the finish line with the time. The
// run is asynchronous; `finished` gives the mapped-back code (-1 for a run that crashed, did
// not start, timed out or was cancelled, and for a compiler that is not there).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include "tool_runner.h"

struct CompileRequest {
    QString compilerPath;
    QStringList arguments;  // one entry per option, a path never split
    QString argumentText;   // the same options as the "Kommando:" line shows them
    bool detail = true;
    QString folder;         // where the compiler runs (its log goes there)
};

class CompileRun : public QObject {
    Q_OBJECT
public:
    static constexpr int versionTimeoutMs = 10000;
    static constexpr int ruleWidth = 60;

    explicit CompileRun(QObject *parent = nullptr);

    // Starts the run; false while one is going. A compiler that is not configured or missing
    // is reported at once (one line, then `finished` with -1).
    bool start(const CompileRequest &request);
    bool isRunning() const { return m_phase != Phase::Idle; }
    void cancel();

signals:
    void outputLine(const QString &line);
    void finished(int code);

private:
    enum class Phase { Idle, Version, Main };
    void onLine(const QString &line);
    void onFinished(const ToolResult &result);
    void startMain();
    void finish(int code);

    ToolRunner m_runner;
    CompileRequest m_request;
    Phase m_phase = Phase::Idle;
    QElapsedTimer m_clock;
    bool m_cancelled = false;
};
