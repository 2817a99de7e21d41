// bench_ide_compile: the IDE's own share of a compile round trip. For the compile-speed
// program (and the same program with one faulty line), F9 is pressed in the real window with
// the staged compiler, and the time until the run has ended and the window has painted its
// results (the views, or the listing and the marked line) is taken. Each round trip is paired
// with a run of the same two compiler calls (version query and compile) started directly,
// without the IDE; the difference is the IDE's overhead (limit 100 ms). Prints best and
// median of the round trip, the compiler alone and the overhead, in milliseconds.
// Usage: bench_ide_compile [program.lqs]   (default: prog2313.lqs)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "codeeditor.h"
#include "bench_support.h"
#include "kdevice.h"
#include "mywindow.h"
#include "ui_mainwindow.h"

namespace {

constexpr int rounds = 9;
constexpr double overheadLimitMs = 100;
constexpr int runWaitMs = 120000;

// The compiler's two calls of a compile, as the IDE makes them, without the IDE.
double compilerAlone(const QString &compiler, const QStringList &arguments, const QString &folder)
{
    QElapsedTimer t;
    t.start();
    for (const QStringList &args : {QStringList{QStringLiteral("-v")}, arguments}) {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(compiler, args);
        p.closeWriteChannel();
        p.waitForFinished(runWaitMs);
        (void)p.readAll();
    }
    return t.nsecsElapsed() / 1e6;
}

// F9 in the window until the results are painted; the compile's code through `code`.
double roundTrip(mywindow &window, int &code)
{
    QEventLoop loop;
    const auto c = QObject::connect(&window, &mywindow::compileFinished, &loop, [&](KDevice *, int result) {
        code = result;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    window.form()->m_actionCompile->trigger();
    loop.exec();
    QApplication::processEvents();  // the views and the marks painted
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    return ms;
}

void runVariant(const char *label, const QByteArray &program, const QString &installDir)
{
    QTemporaryDir folder;
    QFile(folder.filePath("p.prj")).open(QIODevice::WriteOnly);
    QFile source(folder.filePath("a.lqs"));
    if (!source.open(QIODevice::WriteOnly) || source.write(program) != program.size()) {
        std::fprintf(stderr, "bench_ide_compile: cannot write %s\n", qPrintable(source.fileName()));
        return;
    }
    source.close();
    BenchDialogs dialogs(QMessageBox::Yes, folder.filePath("p.prj"));
    mywindow window(ShellSetup{&dialogs, nullptr, nullptr, installDir, nullptr});
    window.setCompilerPath(QStringLiteral(VANTIX_STAGE_TOOLS "/LumoCompile"));
    window.loadProjectSlot();
    if (window.devices().isEmpty()) {
        std::fprintf(stderr, "bench_ide_compile: the project did not open\n");
        return;
    }
    KDevice *dev = window.devices().first();
    window.showCEditor(dev);
    window.resize(1440, 900);
    window.show();
    QApplication::processEvents();
    const QStringList arguments = {"-p" + dev->plcType, "-f" + dev->sourcePath(), QStringLiteral("-c0"),
                                   QStringLiteral("-mNO"), QStringLiteral("-lDE")};
    int code = 0;
    roundTrip(window, code);  // warm-up
    std::vector<double> ide, alone, overhead;
    for (int i = 0; i < rounds; ++i) {
        const double direct = compilerAlone(window.compilerPath(), arguments, folder.path());
        const double trip = roundTrip(window, code);
        ide.push_back(trip);
        alone.push_back(direct);
        overhead.push_back(trip - direct);
    }
    const Figures a = summarise(ide), b = summarise(alone), o = summarise(overhead);
    std::printf("%s (code %d, %d marked lines)\n", label, code,
                dev->editor ? int(dev->editor->errorLines().size()) : 0);
    std::printf("  round trip  best %8.2f ms  median %8.2f ms\n", a.best, a.median);
    std::printf("  compiler    best %8.2f ms  median %8.2f ms\n", b.best, b.median);
    std::printf("  overhead    best %8.2f ms  median %8.2f ms  limit %4.0f ms  %s\n", o.best, o.median,
                overheadLimitMs, o.median <= overheadLimitMs ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VANTIX_BENCH_PROGRAM);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_ide_compile: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray program = file.readAll();
    std::printf("program: %s, %d runs each\n", qPrintable(path), rounds);
    const QString installDir = QDir::temp().filePath(QStringLiteral("bench_ide_compile_install"));
    runVariant("clean compile", program, installDir);
    // One name nobody declares, before the end of the program: the listing names its line.
    QByteArray faulty = program;
    const int end = faulty.lastIndexOf("END_PROGRAM");
    if (end < 0) {
        std::fprintf(stderr, "bench_ide_compile: no END_PROGRAM in %s\n", qPrintable(path));
        return 1;
    }
    faulty.insert(end, "zz_unknown := TRUE;\n");
    runVariant("faulty compile", faulty, installDir);
    return 0;
}
