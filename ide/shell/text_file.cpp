// Reading and atomic writing of whole UTF-8 text files.
#include "text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QByteArray utf8Bom("\xEF\xBB\xBF");
}

// Strict check: besides broken sequences it refuses overlong forms, surrogates and values above
// 0x10FFFF, which would not survive decoding and writing back.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int follow = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { follow = 1; min = 0x80; code = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { follow = 2; min = 0x800; code = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { follow = 3; min = 0x10000; code = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the data is invalid; this also keeps the loop below
        // inside the buffer.
        if (i + follow >= n) return false;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: C3 A4 starts with 3 and becomes 3 * 64 + 0x24 =
            // 0xE4.
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // The bytes C0 80 give 0, below the minimum 0x80 for two bytes, and are refused as
        // overlong.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += follow + 1;
    }
    return true;
}

// On false, text and format are left as the caller passed them.
bool readTextFile(const QString &path, QString &text, TextFormat &format)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The decoder would drop the mark silently; it is kept aside and written back.
    format.bom = bytes.startsWith(utf8Bom) && isValidUtf8(bytes);
    if (format.bom)
        bytes.remove(0, utf8Bom.size());
    // Bytes that are not UTF-8 are read as Latin-1, which maps each byte to one character and so
    // can be written back unchanged.
    format.bytewise = !isValidUtf8(bytes);
    format.crlf = bytes.contains("\r\n");
    // Decoded with the size given: the byte-array forms stop at the first NUL byte, and
    // everything after it would be gone at the next save.
    text = format.bytewise ? QString::fromLatin1(bytes.constData(), int(bytes.size()))
                           : QString::fromUtf8(bytes.constData(), int(bytes.size()));
    if (!format.bytewise && bytes.startsWith(utf8Bom) && !text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));  // a second mark is text, not a header
    if (format.crlf)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

static bool fitsOneByte(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool writeTextFile(const QString &path, const QString &text, TextFormat &format)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QString out = text;
    // Expects plain "\n" line ends in the text; a "\r\n" already there would become "\r\r\n".
    if (format.crlf)
        out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // One typed character above 0xFF, such as the euro sign, turns the whole file into UTF-8.
    const bool bytewise = format.bytewise && fitsOneByte(out);
    QByteArray bytes = bytewise ? out.toLatin1() : out.toUtf8();
    if (format.bom && !bytewise)
        bytes.prepend(utf8Bom);

    // Writes to a temporary file that replaces the target only in commit(), so a failure leaves
    // the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // Updated only after the commit, so a failed write does not change the remembered encoding.
    format.bytewise = bytewise;
    return true;
}
