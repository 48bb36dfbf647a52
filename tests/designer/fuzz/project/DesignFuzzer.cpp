// libFuzzer entry: any bytes, decoded as a ".nui" file is, are read into a form designer canvas,
// which lays out its flex containers as a load does, and written back. What was written must
// read into the same document: a second load and save gives the very same text. An input that
// spins (a layout that holds its own holder) runs into libFuzzer's time-out.
#include "DesignCanvas.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The saved text of a fresh canvas that read text; false when the canvas refused it.
bool loadAndSave(const QString &text, QString *saved)
{
    const auto canvas = std::make_unique<DesignCanvas>();
    if (!canvas->fromJson(text))
        return false;
    *saved = canvas->toJson();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "design_fuzzer";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QString first;
    if (!loadAndSave(text, &first))
        return 0;
    QString second;
    if (!loadAndSave(first, &second)) {
        std::fprintf(stderr, "the saved document does not read again:\n%s\n", qPrintable(first));
        std::abort();
    }
    if (second != first) {
        std::fprintf(stderr, "saved once:\n%s\nsaved again:\n%s\n", qPrintable(first), qPrintable(second));
        std::abort();
    }
    return 0;
}
