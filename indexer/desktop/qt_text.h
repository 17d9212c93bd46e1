#ifndef INDEXER_DESKTOP_QT_TEXT_H_
#define INDEXER_DESKTOP_QT_TEXT_H_

#include <QString>

#include <string>
#include <string_view>

namespace desktop {

// The one edge between the program's code page 932 strings and Qt's Unicode strings. What one
// side cannot represent becomes '?', as platform/code_page.h converts.
QString FromCp932(std::string_view cp932);
std::string ToCp932(const QString& text);

// Host file names (UTF-8 on disk) as Qt strings and back.
QString FromHostPath(const std::string& host_path);
std::string ToHostPath(const QString& path);

}  // namespace desktop

#endif  // INDEXER_DESKTOP_QT_TEXT_H_
