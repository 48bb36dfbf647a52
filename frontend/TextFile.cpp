#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace TextFile {

namespace {

// Length of the UTF-8 sequence that starts at i, 0 when the bytes there are no UTF-8.
int sequenceLength(const unsigned char *data, int size, int i)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = data[i + k];
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (c < min || c > max)
            return 0;
    }
    return length;
}

// Whether the text holds a NUL or U+FFFD. Whole blocks are tested without an early exit, which lets
// the compiler test many characters at once.
bool holdsNulOrReplacement(const QString &text)
{
    constexpr int Block = 64;
    const ushort *chars = text.utf16();
    const int size = text.size();
    int i = 0;
    for (; i + Block <= size; i += Block) {
        uint hits = 0;
        for (int k = 0; k < Block; ++k)
            hits |= uint(chars[i + k] == 0) | uint(chars[i + k] == 0xFFFD);
        if (hits)
            return true;
    }
    for (; i < size; ++i) {
        if (chars[i] == 0 || chars[i] == 0xFFFD)
            return true;
    }
    return false;
}

} // namespace

bool readBytes(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes)
{
    bytes->clear();
    const bool resource = path.startsWith(QLatin1String(":/"));
    const QString target = resource ? path : QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && !QFileInfo(target).isFile()) {
        *error = QStringLiteral("不是普通文件");
        return false;
    }
    // A file already larger than the limit is refused before any of it is read: the editor's
    // name lists look at the project's files again and again.
    const auto tooLarge = [error, maxBytes] {
        *error = QStringLiteral("文件过大（超过 %1 字节）").arg(QString::number(maxBytes));
        return false;
    };
    if (!target.isEmpty() && !resource && QFileInfo(target).size() > maxBytes)
        return tooLarge();
    // A path that names nothing fails to open with the system's reason.
    QFile file(target.isEmpty() ? path : target);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read in pieces rather than asking for the limit at once, which would allocate it for every
    // small file; a file that grows while it is read still stops at the limit.
    QByteArray data;
    data.reserve(int(qBound<qint64>(0, file.size(), maxBytes)));
    char piece[64 * 1024];
    for (;;) {
        const qint64 count = file.read(piece, sizeof piece);
        if (count < 0) {
            *error = file.errorString();
            return false;
        }
        if (count == 0)
            break;
        if (data.size() + count > maxBytes)
            return tooLarge();
        data.append(piece, int(count));
    }
    *bytes = data;
    return true;
}

QString decode(const QByteArray &bytes, DiagnosticList *problems)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int size = bytes.size();
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        if (problems)
            problems->append(Diagnostic::atLine(1, QStringLiteral("文件是 UTF-16 编码，请以 UTF-8 编码保存")));
        return QTextCodec::codecForUtfText(bytes)->toUnicode(bytes);
    }
    const int start = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    QString text = QString::fromUtf8(bytes.constData() + start, size - start);
    // The decoder turns every invalid byte into U+FFFD: only a text holding that or a NUL needs
    // the byte-wise look that finds the line of the fault.
    if (problems && holdsNulOrReplacement(text)) {
        int line = 1;
        bool nulReported = false;
        bool encodingReported = false;
        for (int i = start; i < size && !(nulReported && encodingReported);) {
            const unsigned char c = data[i];
            // Printable ASCII, the bulk of a source, needs no further look.
            if (c >= 0x20 && c < 0x80) {
                ++i;
                continue;
            }
            if (c == '\n' || (c == '\r' && (i + 1 >= size || data[i + 1] != '\n')))
                ++line;
            if (c == 0 && !nulReported) {
                problems->append(Diagnostic::atLine(line, QStringLiteral("文件含有空字符（NUL），源代码中不能出现该字符")));
                nulReported = true;
            }
            const int length = sequenceLength(data, size, i);
            if (length == 0) {
                if (!encodingReported) {
                    problems->append(Diagnostic::atLine(line, QStringLiteral("文件含有无效的 UTF-8 字节，请以 UTF-8 编码保存")));
                    encodingReported = true;
                }
                ++i;
            } else {
                i += length;
            }
        }
    }
    return text;
}

bool read(const QString &path, QString *text, QString *error, DiagnosticList *problems, qint64 maxBytes)
{
    QByteArray bytes;
    if (!readBytes(path, &bytes, error, maxBytes)) {
        text->clear();
        return false;
    }
    *text = decode(bytes, problems);
    return true;
}

} // namespace TextFile
