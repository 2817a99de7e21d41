// The tool runner and the compiler's exit codes: the mapping back agrees with the compiler's
// own table for every status, the classes meet at their bounds, and the runner tells a
// crash, a failed start, a timeout and a cancel from a normal end.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "exit_codes.h"
#include "core/exit_status.h"
#include "tool_runner.h"

// Checks the mapping from process statuses to compile codes as plain function calls, and the
// runner by letting it execute small shell scripts. The scripts are written into a temporary
// folder that lives as long as the test object. One helper starts a runner, gathers its lines and
// signals, waits for the finish and returns a record that the test slots compare. The meta type
// declared here lets a result travel as a signal argument, so that a signal spy can store it and
// the helper can read it back.
Q_DECLARE_METATYPE(ToolResult)

class ToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;

    // Returns an empty path when the file cannot be written. With executable set to false the mode
    // is left as created, which gives a file that exists but cannot be started.
    QString script(const QString &name, const QByteArray &body, bool executable = true)
    {
        const QString path = m_scratch.path() + "/" + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("#!/bin/sh\n" + body);
        // Closed before use: the text may still sit in the buffer, and Linux refuses to execute a
        // file that is open for writing.
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    struct Run {
        ToolResult result;
        QStringList lines;
        int startedSignals = 0;
    };
    // A refused start, or no finish within 20 seconds, returns the record with its default result.
    // The failed-start rows get a real result only because the runner still counts as running
    // right after start() and reports the failure later, through the event loop.
    static Run run(const QString &program, ToolRunner::Channels channels, int timeoutMs = 0,
                   bool cancelAfterStart = false)
    {
        Run r;
        ToolRunner runner;
        QObject::connect(&runner, &ToolRunner::outputLine, [&r](const QString &l) { r.lines << l; });
        // Cancelling from within the started signal makes sure that the process exists by then,
        // and that cancel() works when called from the runner's own signal.
        QObject::connect(&runner, &ToolRunner::started, [&] {
            ++r.startedSignals;
            if (cancelAfterStart)
                runner.cancel();
        });
        QSignalSpy done(&runner, &ToolRunner::finished);
        // The space and the quotes in these arguments would be lost if a shell split or unquoted
        // them on the way.
        if (!runner.start(program, {"a b", "-f\"x\""}, channels, timeoutMs))
            return r;
        if (!runner.isRunning() || !done.wait(20000))
            return r;
        r.result = qvariant_cast<ToolResult>(done.first().first());
        return r;
    }

private slots:
    void initTestCase() { qRegisterMetaType<ToolResult>(); }

    // Every process status maps back to the code the compiler's table names for it.
    void statusesMapBackAsTheCompilerMapsThem()
    {
        // An exit status is one byte, so 0 to 255 covers the whole range. The expected value comes
        // from the compiler's own function, so a change on one side alone fails here.
        for (int status = 0; status <= 255; ++status)
            QCOMPARE(exit_codes::codeFromStatus(status), lumo::code_from_status(status));
        QCOMPARE(exit_codes::classify(exit_codes::codeFromStatus(67)),
                 exit_codes::CompileClass::Success);
        QCOMPARE(exit_codes::classify(exit_codes::codeFromStatus(200)),
                 exit_codes::CompileClass::SevereWarnings);
        // Status 0 belongs to the errors as well: it maps to 0x40000000, far above the 65536 of
        // severe warnings.
        for (int status : {0, 201, 207, 210})
            QCOMPARE(exit_codes::classify(exit_codes::codeFromStatus(status)),
                     exit_codes::CompileClass::Errors);
    }

    // Success is 0 to 65535, severe warnings exactly 65536, everything else an error. Being shown
    // as a compiler error is a separate bound: 1048575 is an error not shown as one, 1048576 is
    // shown.
    void classesMeetAtTheirBounds_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shownAsError");
        using C = exit_codes::CompileClass;
        QTest::newRow("0") << 0 << int(C::Success) << false;
        QTest::newRow("65535") << 65535 << int(C::Success) << false;
        QTest::newRow("65536") << 65536 << int(C::SevereWarnings) << false;
        QTest::newRow("65537") << 65537 << int(C::Errors) << false;
        QTest::newRow("1048575") << 1048575 << int(C::Errors) << false;
        QTest::newRow("1048576") << 1048576 << int(C::Errors) << true;
        QTest::newRow("-1") << -1 << int(C::Errors) << true;
        QTest::newRow("-1000") << -1000 << int(C::Errors) << true;
    }
    void classesMeetAtTheirBounds()
    {
        QFETCH(qint32, code);
        QFETCH(int, kind);
        QFETCH(bool, shownAsError);
        QCOMPARE(int(exit_codes::classify(code)), kind);
        QCOMPARE(exit_codes::shownAsCompilerError(code), shownAsError);
    }

    // A run that did not end by itself has no code to map back, whatever its status; nor has
    // a status the compiler never ends with (a signal number, 255 of a failed exec, 211).
    void onlyARunThatEndedByItselfHasACode()
    {
        ToolResult exited;
        exited.status = 67;
        QCOMPARE(exit_codes::compileCode(exited), 67);
        const struct {
            int status;
            qint32 code;
        } statuses[] = {{0, 0x40000000},  {1, -1},  {2, -1},      {3, 3},   {79, 79},
                        {80, -1},         {119, -1}, {120, 120},  {121, -1}, {199, -1},
                        {200, 0x10000},   {207, -1000}, {210, -1999}, {211, -1}, {212, -1},
                        {255, -1}};
        for (const auto &row : statuses) {
            ToolResult r;
            r.status = row.status;
            QCOMPARE(exit_codes::compileCode(r), row.code);
        }
        // Each flag is set alone on a copy that still holds status 67, so a good status cannot
        // hide an abnormal end.
        for (bool ToolResult::*how : {&ToolResult::failedToStart, &ToolResult::crashed,
                                      &ToolResult::timedOut, &ToolResult::cancelled}) {
            ToolResult r = exited;
            r.*how = true;
            QCOMPARE(exit_codes::compileCode(r), exit_codes::failedRun);
        }
    }

    // Lines arrive without their line ends, a last line without one too; the arguments reach
    // the program as they are; the chosen channels only.
    void linesAndChannels()
    {
        const QString p = script("talk", "printf 'out1\\r\\nout2\\n'\n"
                                         "printf 'err1\\r\\n[%s][%s]\\n' \"$1\" \"$2\" >&2\n"
                                         "printf 'tail' >&2\nexit 67\n");
        const Run errOnly = run(p, ToolRunner::Channels::ErrorOnly);
        QCOMPARE(errOnly.lines, QStringList({"err1", "[a b][-f\"x\"]", "tail"}));
        QCOMPARE(errOnly.result.status, 67);
        QVERIFY(errOnly.result.exited());
        QCOMPARE(errOnly.startedSignals, 1);
        const Run merged = run(p, ToolRunner::Channels::Merged);
        // Two lines from standard output and three from the error channel. Only the count and the
        // presence of lines are compared, since the order between the channels is not part of the
        // check.
        QCOMPARE(merged.lines.size(), 5);
        QVERIFY(merged.lines.contains("out1") && merged.lines.contains("out2") &&
                merged.lines.contains("tail"));
    }

    // A program that waits on its input gets its end at once and does not hang the run.
    void inputIsClosed()
    {
        // Without an end of input, cat would wait until the 20 second limit and the run would
        // count as timed out, not as exited.
        const Run r = run(script("reader", "cat >/dev/null\nexit 3\n"),
                          ToolRunner::Channels::ErrorOnly, 20000);
        QVERIFY(r.result.exited());
        QCOMPARE(r.result.status, 3);
    }

    void endsThatAreNoExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("how");
        QTest::newRow("crash") << script("crash", "kill -SEGV $$\n") << 0 << false << "crashed";
        QTest::newRow("not executable") << script("plain", "exit 0\n", false) << 0 << false
                                        << "failedToStart";
        QTest::newRow("missing") << m_scratch.path() + "/none" << 0 << false << "failedToStart";
        QTest::newRow("folder") << m_scratch.path() << 0 << false << "failedToStart";
        // With exec the shell becomes the sleep itself, so ending the process leaves no child
        // behind.
        QTest::newRow("timeout") << script("sleeper", "exec sleep 30\n") << 300 << false
                                 << "timedOut";
        QTest::newRow("cancel") << script("sleeper2", "exec sleep 30\n") << 0 << true
                                << "cancelled";
    }
    void endsThatAreNoExit()
    {
        QFETCH(QString, program);
        QFETCH(int, timeoutMs);
        QFETCH(bool, cancel);
        QFETCH(QString, how);
        const Run r = run(program, ToolRunner::Channels::ErrorOnly, timeoutMs, cancel);
        QVERIFY(!r.result.exited());
        QCOMPARE(r.result.failedToStart, how == "failedToStart");
        QCOMPARE(r.result.timedOut, how == "timedOut");
        QCOMPARE(r.result.cancelled, how == "cancelled");
        QCOMPARE(r.result.status, -1);
    }

    // One run at a time.
    void secondStartRefused()
    {
        ToolRunner runner;
        QSignalSpy done(&runner, &ToolRunner::finished);
        QVERIFY(runner.start(script("short", "sleep 0.2\n"), {}, ToolRunner::Channels::ErrorOnly));
        // The first script sleeps for 0.2 seconds and is still running here. The refused start
        // must not disturb it or add a finish signal of its own.
        QVERIFY(!runner.start(script("short2", "exit 0\n"), {}, ToolRunner::Channels::ErrorOnly));
        QVERIFY(done.wait(20000));
        QCOMPARE(done.size(), 1);
        QVERIFY(!runner.isRunning());
    }
};

QTEST_GUILESS_MAIN(ToolsTest)
#include "test_tools.moc"
