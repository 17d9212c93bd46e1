/*
 * Checks that a UTF-8 source text comes out as the expected code page 932 bytes, is stored once
 * and reused, and that the application title is converted too.
 */
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

TEST(UiTextTest, SourceTextsBecomeCp932Once) {
  const std::string& first = Cp932Text("作業終了");
  EXPECT_EQ(first, "\x8d\xec\x8b\xc6\x8f\x49\x97\xb9");
  EXPECT_EQ(&Cp932Text("作業終了"), &first);  // converted once, kept
  EXPECT_EQ(ApplicationTitle(),
            "Windows \x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93 INDEXER");
}

}  // namespace
}  // namespace ui
