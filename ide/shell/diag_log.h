// The IDE's small diagnostic log: one line "C: text" per call, flushed at once. It writes
// only while a log file is open.
#pragma once

#include <QFile>
#include <QString>

class DiagLog {
public:
    // Opens (appends to) the log file and writes the system header; false on failure.
    bool open(const QString &path, const QString &versionText);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // Writes "category: text"; 1 when written, 0 when no log is open.
    int write(char category, const QString &text);

private:
    QFile m_file;
};
