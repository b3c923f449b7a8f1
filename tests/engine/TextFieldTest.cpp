// The one-line text box: lengths count characters, not bytes; what is not text (broken
// UTF-8, control characters) never gets in; one field types at a time.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TextField.h"

using namespace engine;

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font is not what is tested here: its absence is logged, not shown.
    previousSink = setLogSink([](LogLevel, const std::string&) {});
    field = TextField::create("Your name", "fonts/none.fnt", 200);
    ASSERT_NE(field, nullptr);
    // create leaves the field to the autorelease pool, so the fixture takes a reference of its
    // own. It keeps the field alive when a test empties the pool, and TearDown gives it back.
    field->retain();
  }
  // The log sink comes back last, so that anything logged while the field goes away is still
  // swallowed.
  void TearDown() override {
    if (field) field->release();
    AutoreleasePool::getInstance()->clear();
    setLogSink(previousSink);
  }
  TextField* field = nullptr;
  LogSink previousSink;
};

TEST_F(TextFieldTest, TypedTextIsCutAtTheMaximumInCharacters) {
  // Some literals are split after an escape because a hex escape takes every hex digit that
  // follows: \xC3b would be one escape, not a byte and the letter b.
  struct Case {
    const char* name;
    int maxLength;
    bool lower;
    std::string typed;
    std::string expected;
  } cases[] = {
      {"plain", 10, false, "Ana", "Ana"},
      {"cut at the limit", 4, false, "Quillmoor", "Quil"},
      {"accents count once", 3, false, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},  // éééé
      {"four-byte characters", 2, false, "\xF0\x9F\x8D\x80\xF0\x9F\x8D\x80x", "\xF0\x9F\x8D\x80\xF0\x9F\x8D\x80"},
      {"lower case", 20, true, "MiXeD \xC3\x89T\xC3\x89", "mixed \xC3\xA9t\xC3\xA9"},  // ÉTÉ becomes été
      {"lower case keeps the multiplication sign", 5, true, "A\xC3\x97" "B", "a\xC3\x97" "b"},
      {"control characters are not text", 20, false, "a\tb\nc\rd\x7F", "abcd"},
      {"broken UTF-8 is dropped", 20, false, "a\xC3" "b\x80" "c\xE2\x82", "abc"},
      {"overlong forms are dropped", 20, false, "a\xC0\xAF" "b", "ab"},
      {"surrogates are dropped", 20, false, "a\xED\xA0\x80" "b", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->setText("");
    field->setMaxLength(c.maxLength);
    field->setLowerCase(c.lower);
    // In the broken UTF-8 case a lead byte is followed by b, a continuation byte stands alone and
    // a three-byte character ends after two bytes. All four bytes go; a, b and c stay.
    field->insertText(c.typed);
    EXPECT_EQ(field->getText(), c.expected);
  }
}

TEST_F(TextFieldTest, TypingInPiecesKeepsTheLimitAndSetTextFollowsTheRules) {
  field->setMaxLength(5);
  field->insertText("ab");
  field->insertText("\xC3\xA9");
  // ab and é make three of the five characters, so only c and d still fit. The result is six bytes
  // long but counts as five.
  field->insertText("cdef");
  EXPECT_EQ(field->getText(), "ab\xC3\xA9" "cd");
  EXPECT_EQ(field->getCharacterCount(), 5);
  field->setLowerCase(true);
  field->setText("HELLO WORLD");
  EXPECT_EQ(field->getText(), "hello");
}

TEST_F(TextFieldTest, BackspaceRemovesAWholeCharacter) {
  // One, two and four bytes: the first backspace must take four of them and the second two, or
  // part of a character would stay behind.
  field->insertText("a\xC3\xA9\xF0\x9F\x8D\x80");
  field->deleteBackward();
  EXPECT_EQ(field->getText(), "a\xC3\xA9");
  field->deleteBackward();
  EXPECT_EQ(field->getText(), "a");
  field->deleteBackward();
  field->deleteBackward();  // on an empty field: nothing
  EXPECT_EQ(field->getText(), "");
}

TEST_F(TextFieldTest, ConfirmingHandsOverTheTextAndStopsTyping) {
  std::string confirmed;
  int calls = 0;
  field->onConfirm = [&](const std::string& text) {
    confirmed = text;
    ++calls;
  };
  field->attachWithIME();
  EXPECT_EQ(TextField::getAttached(), field);
  field->insertText("Mira");
  field->confirm();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(confirmed, "Mira");
  EXPECT_FALSE(field->isAttached());
  EXPECT_EQ(TextField::getAttached(), nullptr);
}

TEST_F(TextFieldTest, OneFieldTypesAtATimeAndAGoneFieldLetsGo) {
  TextField* other = TextField::create("", "fonts/none.fnt", 100);
  other->retain();
  field->attachWithIME();
  other->attachWithIME();
  EXPECT_FALSE(field->isAttached());
  EXPECT_EQ(TextField::getAttached(), other);
  // This drops the test's reference; the pool still holds one until it is emptied on the next
  // line, and only then is the field destroyed.
  other->release();  // destroyed while taking text
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(TextField::getAttached(), nullptr);
}

TEST_F(TextFieldTest, AConfirmCallbackMayRemoveItsField) {
  TextField* doomed = TextField::create("", "fonts/none.fnt", 100);
  doomed->retain();
  std::string got;
  doomed->insertText("ok");
  doomed->onConfirm = [&got, doomed](const std::string& text) {
    got = text;
    doomed->release();
  };
  // With the pool's reference gone, the release in the callback is the last one and the field dies
  // while confirm is still running. The text is copied before that, so it is not read afterwards.
  AutoreleasePool::getInstance()->clear();
  doomed->confirm();
  EXPECT_EQ(got, "ok");
}

}  // namespace
