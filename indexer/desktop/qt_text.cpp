/*
 * Converts between code page 932 text and Qt strings by going through UTF-8 in both directions,
 * while host paths are passed through as UTF-8 standard strings with no code page step.
 */
#include "desktop/qt_text.h"

#include <QByteArray>

#include "platform/code_page.h"

namespace desktop {

QString FromCp932(std::string_view cp932) {
  const std::string utf8 = platform::Cp932ToUtf8(cp932);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return platform::Utf8ToCp932(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// QString::fromStdString reads the bytes as UTF-8, matching how host names are stored on disk.
QString FromHostPath(const std::string& host_path) { return QString::fromStdString(host_path); }

std::string ToHostPath(const QString& path) { return path.toStdString(); }

}  // namespace desktop
