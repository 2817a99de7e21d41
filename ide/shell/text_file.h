// Whole-file text reading and atomic writing for sources and the project description.
// Files are UTF-8. A file that is not valid UTF-8 is read byte for byte (one character per
// byte) and written back the same way, so no byte is lost; CR LF line ends and a UTF-8
// byte-order mark are kept too.
#pragma once

#include <QString>

struct TextFormat {
    bool bytewise = false;  // not valid UTF-8: one character per byte
    bool crlf = false;      // the file used CR LF line ends
    bool bom = false;       // the file started with a UTF-8 byte-order mark
};

// Reads the whole file; the text has "\n" line ends. False when it cannot be opened.
bool readTextFile(const QString &path, QString &text, TextFormat &format);

// Writes the text atomically (the old file stays intact on any failure). A bytewise text
// that holds a character beyond one byte is written as UTF-8 and format.bytewise cleared.
bool writeTextFile(const QString &path, const QString &text, TextFormat &format);

// True when the bytes form valid UTF-8.
bool isValidUtf8(const QByteArray &bytes);
