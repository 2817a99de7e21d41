// The PLC types the IDE offers, their families and group numbers, the width rule for
// network variables, and the names of the result files that lie beside a source.
#pragma once

#include <QString>
#include <QStringList>

namespace plc {

// The PLC types in list order (type combo box, add and change-type menus): the 13 main-path
// types, then the six legacy CPLD types the compiler takes.
const QStringList &typeList();
inline const QString unknownType = QStringLiteral("unknown");

bool isKnownType(const QString &type);
bool isKQ3Family(const QString &type);
bool isKQ4Family(const QString &type);
bool isKQ7Family(const QString &type);
// A legacy CPLD type: its compile writes Boolean equations and a device report (".zw").
bool isLegacyFamily(const QString &type);

// Group number and recorded type name for a type read from a network-information file.
struct Group {
    int number;
    QString name;
};
Group groupOf(const QString &type);

// Width in bits of a declared data type of a network variable.
int typeWidth(const QString &type);

// Result file extensions.
const QStringList &cleanableExtensions();     // 9 files deleted by Clean
const QStringList &programmingExtensions();   // ".xsvf", ".rsvf", ".bin"
inline const QString sourceExtension = QStringLiteral(".lqs");

bool hasSourceExtension(const QString &path);
// The path with ".lqs" appended unless it already ends in ".lqs" (any case).
QString withSourceExtension(const QString &path);
// A result beside the source: a final ".lqs" (any case) replaced by ext, or ext appended
// when the source has none, so that a result never names the source itself.
QString derivedPath(const QString &sourcePath, const QString &ext);
// The n-th free name for a removed source: "a.lqs" -> "a_1.lqs"; "a" -> "a_1".
QString numberedName(const QString &fileName, int n);

}  // namespace plc
