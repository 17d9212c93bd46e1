/*
 * Converts UTF-8 texts to code page 932 once and hands out references into a shared cache guarded
 * by a mutex.
 */
#include "ui/ui_text.h"

#include <mutex>
#include <unordered_map>

#include "platform/code_page.h"

namespace ui {

const std::string& Cp932Text(std::string_view utf8) {
  static std::mutex mutex;
  // Node-based: references to stored values survive later insertions.
  static std::unordered_map<std::string, std::string> converted;
  std::lock_guard<std::mutex> lock(mutex);
  auto [at, inserted] = converted.try_emplace(std::string(utf8));
  // Only a new key is converted; later calls with the same text return the same string.
  if (inserted) at->second = platform::Utf8ToCp932(utf8);
  return at->second;
}

const std::string& ApplicationTitle() {
  // Initialized once, on the first call.
  static const std::string& title = Cp932Text("Windows アプリケーション INDEXER");
  return title;
}

}  // namespace ui
