// The PLC type list, its families and the result-file names of a source.
#include "plc_types.h"

namespace plc {

// Built on the first call and kept for the whole run, so the reference stays valid. The four
// families below split this list without overlap; a type added here needs a place in one of them
// and, unless group 0 suits it, in groupOf.
const QStringList &typeList()
{
    static const QStringList types = {"KQ3",  "KQ3M", "KQ3C", "KQ3P", "KQ4",  "KQ4C", "KQ4P",
                                      "KQ7",  "KQ7A", "KQ7B", "KQ7C", "KQ7D", "KQ7E",
                                      "RL1",  "RL2",  "RL1_E", "RL2_E", "RL2_KQ1", "RL2_KQ1E"};
    return types;
}

// The comparison is exact and case-sensitive; unknownType is not in the list and gives false.
bool isKnownType(const QString &type) { return typeList().contains(type); }

bool isKQ3Family(const QString &type)
{
    static const QStringList family = {"KQ3", "KQ3C", "KQ3P", "KQ3M"};
    return family.contains(type);
}

bool isKQ4Family(const QString &type)
{
    static const QStringList family = {"KQ4", "KQ4C", "KQ4P"};
    return family.contains(type);
}

bool isKQ7Family(const QString &type)
{
    static const QStringList family = {"KQ7", "KQ7A", "KQ7B", "KQ7C", "KQ7D", "KQ7E"};
    return family.contains(type);
}

bool isLegacyFamily(const QString &type)
{
    static const QStringList family = {"RL1", "RL2", "RL1_E", "RL2_E", "RL2_KQ1", "RL2_KQ1E"};
    return family.contains(type);
}

// Some types share a recorded name: "KQ7C" gives group 4 and "KQ7BC". Legacy and unlisted types
// give group 0 with their name unchanged.
Group groupOf(const QString &type)
{
    if (type == "KQ3" || type == "KQ3P" || type == "KQ3C") return {1, type};
    if (type == "KQ3M") return {7, type};
    if (type == "KQ4" || type == "KQ4P" || type == "KQ4C") return {6, type};
    if (type == "KQ7") return {2, type};
    if (type == "KQ7A") return {3, type};
    if (type == "KQ7B" || type == "KQ7C") return {4, QStringLiteral("KQ7BC")};
    if (type == "KQ7D" || type == "KQ7E") return {5, QStringLiteral("KQ7DE")};
    return {0, type};
}

int typeWidth(const QString &type)
{
    // The order matters, since "UDINT" and "USINT" also end in "INT": tested last, that ending
    // gives 16 bits only to names such as "UINT". "BOOL" falls through to 1.
    if (type == "DWORD" || type.endsWith("DINT")) return 32;
    if (type == "BYTE" || type.endsWith("SINT")) return 8;
    if (type == "WORD" || type.endsWith("INT")) return 16;
    return 1;
}

const QStringList &cleanableExtensions()
{
    // The programming files are not in this list. The ".svf" that is in it is only the step
    // between ".bit" and ".xsvf" or ".rsvf".
    static const QStringList exts = {".err", ".mem", ".pin", ".scn", ".vhd",
                                     ".zw",  ".mcs", ".svf", ".bit"};
    return exts;
}

const QStringList &programmingExtensions()
{
    static const QStringList exts = {".xsvf", ".rsvf", ".bin"};
    return exts;
}

bool hasSourceExtension(const QString &path)
{
    return path.endsWith(sourceExtension, Qt::CaseInsensitive);
}

QString withSourceExtension(const QString &path)
{
    return hasSourceExtension(path) ? path : path + sourceExtension;
}

static QString withoutSourceExtension(const QString &path)
{
    // Cuts by length, so "a.LQS" becomes "a" as well. Only one ending is removed, and another one
    // stays: "a.txt" is returned whole.
    return hasSourceExtension(path) ? path.left(path.size() - sourceExtension.size()) : path;
}

// ext brings its own dot: "a.lqs" with ".bit" gives "a.bit".
QString derivedPath(const QString &sourcePath, const QString &ext)
{
    return withoutSourceExtension(sourcePath) + ext;
}

QString numberedName(const QString &fileName, int n)
{
    // Taken from the name itself to keep its spelling: "a.LQS" with 2 gives "a_2.LQS". Whether
    // that name is free is for the caller to check.
    const QString ext = hasSourceExtension(fileName) ? fileName.right(sourceExtension.size())
                                                     : QString();
    return withoutSourceExtension(fileName) + "_" + QString::number(n) + ext;
}

}  // namespace plc
