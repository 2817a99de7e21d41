// The diagnostic log file of the IDE.
#include "diag_log.h"

#include <QDateTime>
#include <QSysInfo>

// Each opening appends its own header block, so a file used over several sessions holds them one
// after another, each followed by its entries. Closing first lets a second call switch to another
// path; if that open fails, the former log stays closed and write() returns 0.
bool DiagLog::open(const QString &path, const QString &versionText)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString wordSize =
        QSysInfo::WordSize == 64 ? QStringLiteral("64 Bit") : QStringLiteral("32 bit");
    QString header = QStringLiteral("System information:\n");
    header += QStringLiteral("Operating System: %1 %2\n\n").arg(QSysInfo::prettyProductName(), wordSize);
    header += QStringLiteral("VANTIX version and build: %1\n\n").arg(versionText);
    header += QStringLiteral("Date and time: %1\n")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    header += QString(43, '-') + "\n";
    m_file.write(header.toUtf8());
    m_file.flush();
    return true;
}

void DiagLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

// No line break is added, so the caller must end the text with one, as the fitting step does with
// its \n.
int DiagLog::write(char category, const QString &text)
{
    if (!m_file.isOpen())
        return 0;
    m_file.write(QString(QChar(category)).toUtf8() + ": " + text.toUtf8());
    m_file.flush();
    return 1;
}
