/*
 * Checks the keyword field's text before a search. CheckKeyword returns the first problem found
 * and the text to leave in the field, KeywordProblemMessage gives the message shown for that
 * problem, and AcceptKeyword trims the text that passed.
 */
#include "query/keyword_checks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/shift_jis.h"
#include "ui/ui_text.h"
#include "zentu/zentu.h"

namespace query {

KeywordCheck CheckKeyword(std::string_view field_text) {
  // The copy is zero-filled and one byte longer than it can hold, so it always ends in 0 for
  // strlen and for the word scan. Only the first kKeywordCheckLength bytes, up to any 0x00, are
  // checked.
  std::array<char, kKeywordCheckLength + 1> copy{};
  const std::size_t length = std::min(field_text.size(), kKeywordCheckLength);
  std::memcpy(copy.data(), field_text.data(), length);
  const std::string_view text(copy.data(), std::strlen(copy.data()));

  if (!text.empty() && platform::IsWhiteSpace(text[0])) {
    return {KeywordProblem::kStartsWithWhiteSpace, ""};
  }
  // Any lead byte fails the check, even after single-byte text: 298 'a' followed by a double-byte
  // character is refused.
  for (char byte : text) {
    if (platform::IsLeadByte(byte)) return {KeywordProblem::kDoubleByte, ""};
  }
  if (char* first = _strword(copy.data())) {
    std::string first_word = first;  // the next call may change the copy
    // A second word of any kind, even an empty one between two separators, means more than one
    // word, and the field is cut to the first.
    if (_strword(nullptr) != nullptr) {
      while (_strword(nullptr) != nullptr) {
      }  // end the scan, so no position into the copy is kept
      return {KeywordProblem::kMoreThanOneWord, std::move(first_word)};
    }
  }
  // A keyword that passes is returned whole, not as the truncated copy, so text beyond the checked
  // length stays in the field.
  return {KeywordProblem::kNone, std::string(field_text)};
}

const std::string& KeywordProblemMessage(KeywordProblem problem) {
  static const std::string kNoMessage;
  switch (problem) {
    case KeywordProblem::kStartsWithWhiteSpace:
      return ui::Cp932Text("不正な文字が入力されました!!英数字で始まってないとダメです。");
    case KeywordProblem::kDoubleByte:
      return ui::Cp932Text("２バイトコードは使用できません!!");
    case KeywordProblem::kMoreThanOneWord:
      return ui::Cp932Text("一語単位で御願いします!!");
    case KeywordProblem::kNone:
      break;
  }
  return kNoMessage;
}

std::optional<std::string> AcceptKeyword(std::string_view field_text) {
  if (field_text.empty()) return std::nullopt;
  std::string keyword(field_text);
  // Only one trailing white-space byte is dropped, so "apple\t\t" becomes "apple\t".
  if (platform::IsWhiteSpace(keyword.back())) keyword.pop_back();
  return keyword;
}

const std::string& EmptyKeywordMessage() { return ui::Cp932Text("キーワードを入力してください。"); }

}  // namespace query
