// A controller of a project and its item in the project tree.
#include "kdevice.h"

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>

#include "plc_types.h"

namespace {

// The inverted option makes plain quantifiers lazy, so a match ends at the first closing mark: in
// "(* a *) X (* b *)" two comments are found and X stays. The dot option lets comments and blocks
// span lines.
constexpr auto lazyAll =
    QRegularExpression::InvertedGreedinessOption | QRegularExpression::DotMatchesEverythingOption;

const QRegularExpression &commentPattern()
{
    static const QRegularExpression re(R"(\(\*.*\*\))", lazyAll);
    return re;
}
// The blank after PROGRAM is required, so "END_PROGRAM;" does not match, and the line must end in
// a newline. Group 1 is the whole rest of the line, untrimmed.
const QRegularExpression &programPattern()
{
    static const QRegularExpression re(R"(PROGRAM\s([^\n]*)\n)",
                                       QRegularExpression::InvertedGreedinessOption);
    return re;
}
const QRegularExpression &namePattern()
{
    static const QRegularExpression re(R"re(PLC_NAME\s*=\s*"([^"]*)";)re",
                                       QRegularExpression::InvertedGreedinessOption);
    return re;
}
const QRegularExpression &typePattern()
{
    static const QRegularExpression re(R"re(PLC_TYPE\s*=\s*"([^"]*)";)re",
                                       QRegularExpression::InvertedGreedinessOption);
    return re;
}

// Entries of the first block that matches the pattern, split at ';' (empty parts dropped).
QStringList blockEntries(const QString &text, const QString &blockPattern)
{
    const QRegularExpression re(blockPattern, lazyAll);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    // A block without entries gives an empty capture and so an empty list. Text after the last ';'
    // remains as a part of its own, often just a line break, which the entry readers drop.
    return m.captured(1).split(';', Qt::SkipEmptyParts);
}

// The names of an entry: the text before its type colon (or its initial value), split at
// ',' ; of each name only the first word (an AT pin may follow it).
QStringList entryNames(const QString &declaration)
{
    static const QRegularExpression blanks(R"(\s+)");
    QStringList names;
    for (const QString &part : declaration.split(',', Qt::SkipEmptyParts)) {
        const QStringList words = part.split(blanks, Qt::SkipEmptyParts);
        if (!words.isEmpty())
            names << words.first();
    }
    return names;
}

// The entry without its initial value (":= ...").
QString withoutInitialValue(const QString &entry)
{
    const qsizetype init = entry.indexOf(QStringLiteral(":="));
    return init < 0 ? entry : entry.left(init);
}

// "a, b : INT := 5" -> outputs a and b of type "INT"; "BOOL" when no type is declared.
void readOutputEntry(const QString &entry, KDevice *owner,
                     std::vector<std::unique_ptr<NetVar>> &out)
{
    // Fails only for parts that hold nothing but blanks and colons, such as the line break before
    // END_VAR.
    static const QRegularExpression re(R"([\s\r\n]*([^:\s]+)\s*(:\s*(.*))?)");
    if (!re.match(entry).hasMatch())
        return;
    // The initial value goes first because ":=" holds a colon itself: "x := 1" would otherwise get
    // the type "= 1" instead of BOOL.
    const QString declaration = withoutInitialValue(entry);
    const qsizetype colon = declaration.indexOf(':');
    QString type = colon < 0 ? QString() : declaration.mid(colon + 1);
    // Cuts a bracketed suffix so that typeWidth() gets the bare type: " INT(0..5) " ends up as
    // "INT".
    if (const qsizetype bracket = type.indexOf('('); bracket >= 0)
        type.truncate(bracket);
    type = type.trimmed();
    if (type.isEmpty())
        type = QStringLiteral("BOOL");
    for (const QString &name : entryNames(colon < 0 ? declaration : declaration.left(colon)))
        out.push_back(std::make_unique<NetVar>(NetVar{name, type, plc::typeWidth(type), owner}));
}

void readInputEntry(const QString &entry, std::vector<std::unique_ptr<NetVar>> &in)
{
    static const QRegularExpression re(R"([\s\r\n]*([^:\s]+))");
    if (!re.match(entry).hasMatch())
        return;
    const QString declaration = withoutInitialValue(entry);
    const qsizetype colon = declaration.indexOf(':');
    // Only the name is kept; a declared type is dropped and the owner stays null, so code that
    // handles both lists must allow for that.
    for (const QString &name : entryNames(colon < 0 ? declaration : declaration.left(colon)))
        in.push_back(std::make_unique<NetVar>(NetVar{name, QString(), 0, nullptr}));
}

}  // namespace

KDevice::KDevice(QTreeWidgetItem *projectItem) : QTreeWidgetItem(projectItem, DeviceItemType)
{
    programName = tr("neu");
    typeItem = new QTreeWidgetItem(this, TypeItemType);
    sourceItem = new QTreeWidgetItem(this, SourceItemType);
}

KDevice::~KDevice() = default;

void KDevice::setFile(const QString &path)
{
    m_sourcePath = QDir::toNativeSeparators(path);
    m_fileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

bool KDevice::load()
{
    // Reads into locals so that a failed read leaves the former text and format in place. The new
    // text is not parsed here; parse() is a separate call.
    QString text;
    TextFormat read;
    if (m_sourcePath.isEmpty() || !readTextFile(m_sourcePath, text, read))
        return false;
    sourceText = text;
    format = read;
    return true;
}

// Writes in the format of the last successful load(), so the file keeps its encoding. Neither the
// stored path nor sourceText changes; a caller that saves under a new name has to call setFile()
// itself.
bool KDevice::saveTo(const QString &path, const QString &text)
{
    return writeTextFile(path, text, format);
}

QString KDevice::sourceTextOrTemplate() const
{
    return sourceText.isEmpty() ? makeTemplate() : sourceText;
}

// The two network blocks hold only comments, so parse() finds no network variables in a new
// controller. EINGANG and AUSGANG stand in plain VAR_INPUT and VAR_OUTPUT blocks, which parse()
// does not read; it wants EXTERN in front of them.
QString KDevice::makeTemplate() const
{
    const QString rule = QStringLiteral("(* *********************************** *)\n");
    QString t;
    t += rule;
    t += "(* Generated ST-File by VANTIX 5     *)\n";
    t += rule;
    t += "\n";
    t += "Last Update: " + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + "\n";
    t += "\n";
    // The program line names the program only, so that the template compiles as generated.
    t += "PROGRAM " + programName + "\n";
    t += "\tPLC_NAME = \"" + name() + "\";\n";
    t += "\tPLC_TYPE = \"" + plcType + "\";\n";
    t += "\n\tVAR_COMM = TRUE;\n\tVAR_COMM_CYCLE = 200;\n\n\n";
    t += rule + "(* *** generated list of variables *** *)\n" + rule;
    t += "(* local *)\nVAR_INPUT\n\tEINGANG;\nEND_VAR;\n\n";
    t += "VAR_OUTPUT\n\tAUSGANG;\nEND_VAR;\n\n";
    t += "VAR\nEND_VAR;\n\n";
    t += "(* external/network based *)\nVAR_EXTERNAL\n(* Input from network *)\nEND_VAR;\n\n";
    t += "VAR_GLOBAL\n(* Output to network *)\nEND_VAR;\n\n";
    t += rule + "(* *** logic part *** *)\n" + rule;
    t += "AUSGANG := EINGANG;\n\nEND_PROGRAM;\n";
    return t;
}

// Without a PROGRAM line programName becomes empty, while name and plcType keep their former
// values, as they do when only their own line is absent. The network lists are rebuilt in full, so
// NetVar pointers taken earlier are invalid afterwards.
void KDevice::parse()
{
    // A controller without text shows the template: reading that keeps its program name.
    QString text = sourceTextOrTemplate();
    // Commented-out declarations must not count, and a ';' inside a comment would split an entry.
    text.remove(commentPattern());

    const QRegularExpressionMatch program = programPattern().match(text);
    programName = program.hasMatch() ? program.captured(1) : QString();
    if (program.hasMatch()) {
        const qsizetype from = program.capturedStart(0);
        const QRegularExpressionMatch nameMatch = namePattern().match(text, from);
        if (nameMatch.hasMatch())
            setName(nameMatch.captured(1));
        const QRegularExpressionMatch typeMatch = typePattern().match(text, from);
        if (typeMatch.hasMatch()) {
            declaredType = typeMatch.captured(1);
            plcType = declaredType;
            if (!plc::isKnownType(plcType))
                plcType = plc::unknownType;
        }
    }

    outputs.clear();
    // Each pattern reads only the first block it matches; the entries of both kinds end up in one
    // list.
    for (const char *block : {R"(VAR_GLOBAL[\s\r\n]+(\S+.*)?END_VAR;)",
                              R"(EXTERN VAR_OUTPUT[\s\r\n]+(\S+.*)?END_VAR;)"})
        for (const QString &entry : blockEntries(text, QString::fromLatin1(block)))
            readOutputEntry(entry, this, outputs);

    inputs.clear();
    for (const char *block : {R"(VAR_EXTERNAL[\s\r\n]+(\S+.*)?END_VAR;)",
                              R"(EXTERN VAR_INPUT[\s\r\n]+(\S+.*)?END_VAR;)"})
        for (const QString &entry : blockEntries(text, QString::fromLatin1(block)))
            readInputEntry(entry, inputs);
}

namespace {

// Start and end (exclusive) of every comment in the text.
QList<QPair<qsizetype, qsizetype>> commentSpans(const QString &text)
{
    QList<QPair<qsizetype, qsizetype>> spans;
    QRegularExpressionMatchIterator it = commentPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        spans.append({m.capturedStart(0), m.capturedEnd(0)});
    }
    return spans;
}

// The first match at or after from that does not start inside a comment: the compiler
// reads only those.
QRegularExpressionMatch matchOutsideComments(const QRegularExpression &re, const QString &text,
                                             qsizetype from)
{
    // Comments are collected over the whole text, since one may open before the start position.
    // The spans are half open: with 10 to 25, a match at 24 is skipped and one at 25 counts.
    const QList<QPair<qsizetype, qsizetype>> spans = commentSpans(text);
    QRegularExpressionMatchIterator it = re.globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype at = m.capturedStart(0);
        const bool commented = std::any_of(spans.begin(), spans.end(), [at](const auto &span) {
            return at >= span.first && at < span.second;
        });
        if (!commented)
            return m;
    }
    return {};
}

}  // namespace

// Comments must survive here, so matches are filtered by position instead of removing the comments
// first as parse() does. Without a PROGRAM line the text comes back unchanged, and a missing
// PLC_NAME or PLC_TYPE line is not added.
QString KDevice::applyHeader(const QString &text, const QString &name, const QString &type)
{
    const QRegularExpressionMatch program = matchOutsideComments(programPattern(), text, 0);
    if (!program.hasMatch())
        return text;
    const qsizetype from = program.capturedStart(0);
    QString out = text;
    const QRegularExpressionMatch nameMatch = matchOutsideComments(namePattern(), out, from);
    if (nameMatch.hasMatch())
        out.replace(nameMatch.capturedStart(0), nameMatch.capturedLength(0),
                    "PLC_NAME = \"" + name + "\";");
    // Searched in the changed text, since a new name of another length moves the type line. The
    // start position stays valid because the replacement lies after it.
    const QRegularExpressionMatch typeMatch = matchOutsideComments(typePattern(), out, from);
    if (typeMatch.hasMatch())
        out.replace(typeMatch.capturedStart(0), typeMatch.capturedLength(0),
                    "PLC_TYPE = \"" + type + "\";");
    return out;
}

QString KDevice::derivedPath(const QString &ext) const
{
    return plc::derivedPath(m_sourcePath, ext);
}

// Looks at the files alone: unsaved edits do not clear a flag, and FlagChanged and FlagInProgress
// are left as they are.
void KDevice::updateFileStates()
{
    struct Result {
        const char *ext;
        quint16 flag;
    };
    static constexpr Result results[] = {{".vhd", FlagCompiled}, {".bit", FlagFitted},
                                         {".xsvf", FlagXsvf},    {".rsvf", FlagRsvf},
                                         {".bin", FlagBin}};
    const QFileInfo source(m_sourcePath);
    for (const Result &r : results) {
        // A legacy controller's compile ends with its device report, not with a design file.
        const char *ext = r.flag == FlagCompiled && plc::isLegacyFamily(plcType) ? ".zw" : r.ext;
        const QFileInfo result(derivedPath(QString::fromLatin1(ext)));
        // Equal times count as current, so a result written within the same time stamp step as the
        // source is accepted. With no source path or no source file, all five flags are cleared.
        const bool current = !m_sourcePath.isEmpty() && source.exists() && result.exists() &&
                             result.lastModified() >= source.lastModified();
        if (current)
            setFlag(r.flag);
        else
            clearFlag(r.flag);
    }
}

// The family tests go by plcType, not declaredType, so after parse() an unrecognised declaration
// is judged as unknownType.
bool KDevice::isKQ3() const { return plc::isKQ3Family(plcType); }
bool KDevice::isKQ4() const { return plc::isKQ4Family(plcType); }
bool KDevice::isKQ7() const { return plc::isKQ7Family(plcType); }
bool KDevice::hasKnownType() const { return plc::isKnownType(plcType); }
