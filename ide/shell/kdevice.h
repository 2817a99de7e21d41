// One controller of a project: its source file, PLC type, network variables and file-state
// flags. The object is also the controller's item in the project tree.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTreeWidgetItem>

#include <memory>
#include <vector>

#include "text_file.h"

class KDevice;
class CodeEditor;

// One variable this controller sends (output) or receives (input) on the network.
struct NetVar {
    QString name;
    QString type;             // "BOOL" when none is declared; empty for inputs
    int width = 0;            // bits; 0 for inputs
    KDevice *owner = nullptr; // set for outputs
};

class KDevice : public QTreeWidgetItem {
    Q_DECLARE_TR_FUNCTIONS(mywindow)
public:
    // Item types of the project tree.
    static constexpr int ProjectItemType = 0;
    static constexpr int DeviceItemType = 1001;
    static constexpr int TypeItemType = 1010;
    static constexpr int SourceItemType = 1100;

    // State flag bits.
    static constexpr quint16 FlagChanged = 0x02;
    static constexpr quint16 FlagCompiled = 0x04;
    static constexpr quint16 FlagFitted = 0x08;
    static constexpr quint16 FlagXsvf = 0x10;
    static constexpr quint16 FlagRsvf = 0x20;
    static constexpr quint16 FlagInProgress = 0x80;
    static constexpr quint16 FlagBin = 0x100;
    static constexpr quint16 FileStateFlags = FlagCompiled | FlagFitted | FlagXsvf | FlagRsvf | FlagBin;

    explicit KDevice(QTreeWidgetItem *projectItem);
    ~KDevice() override;

    quint16 number = 0;
    std::vector<std::unique_ptr<NetVar>> outputs;
    std::vector<std::unique_ptr<NetVar>> inputs;
    QString sourceText;
    QString stimulusPath;
    QString luaPath;
    QString plcType;
    QString declaredType;           // PLC_TYPE as the last parse read it
    QString programName;
    quint8 busy = 0;
    quint16 flags = 0;
    CodeEditor *editor = nullptr;
    TextFormat format;              // how the source file was encoded
    QTreeWidgetItem *typeItem = nullptr;
    QTreeWidgetItem *sourceItem = nullptr;

    QString name() const { return text(0); }
    void setName(const QString &name) { setText(0, name); }
    const QString &sourcePath() const { return m_sourcePath; }
    const QString &fileName() const { return m_fileName; }

    // Source path (native separators) and file name; empty clears both.
    void setFile(const QString &path);
    // Reads the source path into the source text; false when it cannot be read.
    bool load();
    // Writes the text atomically; false for an empty path or a failed write.
    bool saveTo(const QString &path, const QString &text);
    // The source text, or the template while the text is empty.
    QString sourceTextOrTemplate() const;
    QString makeTemplate() const;
    // Reads program name, controller name, PLC type and network variables from the text.
    void parse();
    // The text with the PLC_NAME and PLC_TYPE lines after PROGRAM set to name and type.
    static QString applyHeader(const QString &text, const QString &name, const QString &type);
    // Sets the compiled/fitted/programmed flags from the result files' times.
    void updateFileStates();
    QString derivedPath(const QString &ext) const;

    bool isKQ3() const;
    bool isKQ4() const;
    bool isKQ7() const;
    bool hasKnownType() const;

    bool hasFlag(quint16 f) const { return (flags & f) != 0; }
    void setFlag(quint16 f) { flags |= f; }
    void clearFlag(quint16 f) { flags &= quint16(~f); }
    // A tool run or an import is in progress: the controller must not go away.
    bool isBusy() const { return busy != 0 || hasFlag(FlagInProgress); }

private:
    QString m_sourcePath;
    QString m_fileName;
};
