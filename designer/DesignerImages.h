#pragma once

#include <QImage>
#include <QString>

// Pictures that component properties name ("icon", "backImage", "backgroundImage"). The paths
// come from .nui files anyone may share and are loaded while painting, so a path must never hang
// or exhaust the designer: only regular files (after links), at most kMaxImageBytes bytes and
// kMaxImageSide pixels on a side. Relative paths are taken from baseFolder; with no base folder
// they load nothing. A null image means the path does not load; the caller paints its fallback.
// Results are cached by path, size and modification time.
namespace DesignerImages {

constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
constexpr int kMaxImageSide = 8192;

QImage load(const QString &path, const QString &baseFolder);

} // namespace DesignerImages
