// SPDX-License-Identifier: MIT
#include "names/keyboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/run_error.h"
#include "common/testing/memory_io.h"
#include "names/testing/string_keyboard.h"

namespace names {
namespace {

TEST(StreamKeyboard, KeysAreBytesAndLinesEndAtLfCrOrCrLf) {
  StreamKeyboard kb = names::testing::StringKeyboard("x\n\x84m" "eins\r\nzwei\rdrei\n\r\nvier\r");
  auto shown = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(shown, "Bildschirm");
  EXPECT_EQ(kb.ReadKey(), "x");
  EXPECT_EQ(kb.ReadKey(), "\n");
  EXPECT_EQ(kb.ReadKey(), "\x84");
  EXPECT_EQ(kb.ReadKey(), "m");
  EXPECT_EQ(kb.ReadLine(screen, 100), "eins");
  EXPECT_EQ(kb.ReadLine(screen, 100), "zwei");
  EXPECT_EQ(kb.ReadLine(screen, 100), "drei");
  EXPECT_EQ(kb.ReadLine(screen, 100), "");    // LF then CR LF: two ends
  EXPECT_EQ(kb.ReadLine(screen, 2), "vi");     // the rest is shown, not kept
  screen.Flush();
  // Keys show nothing; each line is shown with the end that Enter gives.
  EXPECT_EQ(*shown, "eins\r\nzwei\r\ndrei\r\n\r\nvier\r\n");
  EXPECT_THROW(kb.ReadKey(), common::RunError);
}

TEST(StreamKeyboard, TheEndOfInputWhileALineIsAwaitedIsARunError) {
  auto shown = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(shown, "Bildschirm");
  StreamKeyboard unfinished = names::testing::StringKeyboard("namen");
  EXPECT_THROW(unfinished.ReadLine(screen, 100), common::RunError);
  StreamKeyboard empty = names::testing::StringKeyboard("");
  EXPECT_THROW(empty.ReadKey(), common::RunError);
  // A CR at the very end needs no LF behind it.
  StreamKeyboard cr = names::testing::StringKeyboard("a\r");
  EXPECT_EQ(cr.ReadLine(screen, 100), "a");
  EXPECT_THROW(cr.ReadKey(), common::RunError);
}

TEST(StreamKeyboard, ClearsTheScreenOnlyWhenAskedTo) {
  auto shown = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(shown, "Bildschirm");
  names::testing::StringKeyboard("").ClearScreen(screen);
  auto owned = std::make_shared<const std::string>();
  StreamKeyboard terminal(common::MemoryReader(owned, "x"), /*clears_screen=*/true);
  terminal.ClearScreen(screen);
  screen.Flush();
  EXPECT_EQ(*shown, "\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace names
