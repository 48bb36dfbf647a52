#pragma once

#include "Diagnostic.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a text file that came from outside: a source, a class file, a module's file. Links are
// resolved first and only a regular file is read (a FIFO or a device would block or never end),
// up to a size limit. The whole buffer is decoded: a NUL byte or bytes that are no UTF-8 do not
// cut or silently change the text, they are reported with their line.
namespace TextFile {

// Larger than any source or runtime file the system ships, far below what would exhaust memory.
constexpr qint64 MaxBytes = 64 * 1024 * 1024;

// The bytes of the regular file that path names (after links), at most maxBytes of them. On
// failure error says why, without the path ("不是普通文件", "文件过大（超过 N 字节）", or the
// system's reason) and bytes is left empty. Qt resource paths (":/...") are read as they are.
bool readBytes(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes = MaxBytes);

// UTF-8 bytes to text, every byte of them; a leading byte-order mark is dropped. Appends to
// problems, when given, one "第 N 行：" record for the first NUL and one for the first byte
// sequence that is no UTF-8 (a UTF-16 byte-order mark is reported as such). A lone carriage
// return ends a line, as it does for the lexer.
QString decode(const QByteArray &bytes, DiagnosticList *problems = nullptr);

// readBytes, then decode.
bool read(const QString &path, QString *text, QString *error, DiagnosticList *problems = nullptr,
          qint64 maxBytes = MaxBytes);

} // namespace TextFile
