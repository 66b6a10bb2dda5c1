// Key decoding of real terminal sequences, scripted input rules (polls,
// flushes, CR LF, Esc then a letter) and the answer reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "host/exit_chain.h"
#include "console_fixture.h"

using namespace console;
using ::testing::ElementsAreArray;

namespace {

// Every key a byte string gives, read as a program would.
std::vector<int> KeysOf(const std::string& bytes, bool terminal) {
  // The appended Ctrl-A marks the end: the loop stops there, before a further read would find the
  // input at its end and exit the program. Bytes under test must therefore hold no Ctrl-A of their
  // own.
  auto con = console_test::MakeConsole(bytes + "\x01", 25, 80, terminal);
  std::vector<int> keys;
  for (KeyCode key; (key = ReadKey(*con)) != key::kCtrlA;) keys.push_back(key);
  return keys;
}

}  // namespace

TEST(KeyDecoding, TerminalSequencesGiveTheKeyCodes) {
  // One code per row: a sequence, however long, has to come out as a single key. The u umlaut
  // stands twice, as the UTF-8 pair C3 BC and as the bare byte 81, and both give 0x81.
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"a", "a", 97},
      {"Enter (CR)", "\r", 13},
      {"Enter (LF)", "\n", 13},
      {"Backspace (DEL)", "\x7f", 8},
      {"Backspace (Ctrl-H)", "\x08", 8},
      {"Tab", "\t", 9},
      {"Ctrl-Y", "\x19", 25},
      {"Up", "\x1b[A", 200},
      {"Down", "\x1b[B", 208},
      {"Right", "\x1b[C", 205},
      {"Left", "\x1b[D", 203},
      {"Up (application mode)", "\x1bOA", 200},
      {"Home (xterm)", "\x1b[H", 199},
      {"End (xterm)", "\x1b[F", 207},
      {"Home (tmux)", "\x1b[1~", 199},
      {"End (tmux)", "\x1b[4~", 207},
      {"Home (rxvt)", "\x1b[7~", 199},
      {"Del", "\x1b[3~", 211},
      {"Ins", "\x1b[2~", 210},
      {"PgUp", "\x1b[5~", 201},
      {"PgDn", "\x1b[6~", 209},
      {"F1 (xterm)", "\x1bOP", 187},
      {"F4 (xterm)", "\x1bOS", 190},
      {"F1 (rxvt)", "\x1b[11~", 187},
      {"F1 (Linux console)", "\x1b[[A", 187},
      {"F5", "\x1b[15~", 191},
      {"F8", "\x1b[19~", 194},
      {"F10", "\x1b[21~", 196},
      {"Ctrl-Left", "\x1b[1;5D", 243},
      {"Ctrl-Right", "\x1b[1;5C", 244},
      {"Ctrl-Left (rxvt)", "\x1bOd", 243},
      {"Shift-Tab", "\x1b[Z", 240},
      {"e acute (UTF-8)", "\xc3\xa9", 0x82},
      {"pound sign (UTF-8)", "\xc2\xa3", 0x9C},
      {"u umlaut (UTF-8)", "\xc3\xbc", 0x81},
      {"shade (UTF-8)", "\xe2\x96\x91", 0xB0},
      {"u umlaut (code page 437 byte)", "\x81", 0x81},
  };
  // The match is on the whole list, so a sequence cut short fails as well: if "\x1b[15~" were
  // taken as F5 without its "~", the "~" would follow as a second key.
  for (const Case& c : cases)
    for (bool terminal : {true, false})
      EXPECT_THAT(KeysOf(c.bytes, terminal), ElementsAreArray({c.code})) << c.name;
}

// The final "b" shows that exactly the six bytes of Alt-Up and the three of the character were
// skipped, and nothing after them. Its literal stands apart because "b" is a hex digit and would
// otherwise join the \xac escape.
TEST(KeyDecoding, UnknownSequencesAreDropped) {
  // Alt-Up, an unmapped character.
  EXPECT_THAT(KeysOf("\x1b[1;3A\xe2\x82\xac" "b", true), ElementsAreArray({int('b')}));
}

TEST(KeyDecoding, EscAloneAndEscFollowedByAnAnswer) {
  // The second argument tells the decoder whether the input may be taken as complete. With false a
  // lone Esc could still open a sequence, so it asks for more; with true it is the Esc key.
  EXPECT_EQ(DecodeKey("\x1b", false).kind, DecodedKey::Kind::NeedMore);
  DecodedKey lone = DecodeKey("\x1b", true);
  EXPECT_EQ(lone.kind, DecodedKey::Kind::Key);
  EXPECT_EQ(lone.code, key::kEsc);
  // One byte short of Ctrl-Left ("\x1b[1;5D"), so no key may be reported yet.
  EXPECT_EQ(DecodeKey("\x1b[1;5", false).kind, DecodedKey::Kind::NeedMore);
  // Esc followed by a letter is two keys, from a keyboard as from a script
  // (no key of the system is an Alt key); two Escs are two Escs.
  for (bool terminal : {true, false}) {
    EXPECT_THAT(KeysOf("\x1bN", terminal), ElementsAreArray({27, int('N')})) << terminal;
    EXPECT_THAT(KeysOf("\x1by", terminal), ElementsAreArray({27, int('y')})) << terminal;
  }
  EXPECT_THAT(KeysOf("\x1b\x1b", true), ElementsAreArray({27, 27}));
  EXPECT_THAT(KeysOf("x\x1b", false), ElementsAreArray({int('x'), 27}));
}

TEST(KeyDecoding, ScriptLineEndsAreOneEnterEach) {
  // A CR LF pair gives one 13, while "\n\n" and "\r\r" give two each: only an LF directly after a
  // CR is absorbed.
  EXPECT_THAT(KeysOf("a\r\nb\n\nc\r\r", false), ElementsAreArray({int('a'), 13, int('b'), 13, 13, int('c'), 13, 13}));
}

TEST(ScriptedKeys, PollsSeeNothingAndFlushesKeepTypedAheadAnswers) {
  auto con = console_test::MakeConsole("\x1by");
  EXPECT_FALSE(KeyWaiting(*con));
  EXPECT_FALSE(PeekKey(*con).has_value());
  // Refused although Esc is the next key in the script. A program that polls for Esc during its
  // work thus leaves the answer for the ReadKey calls below.
  EXPECT_FALSE(EatKeyIf(*con, key::kEsc));
  FlushKeys(*con);
  EXPECT_EQ(ReadKey(*con), key::kEsc);
  EXPECT_EQ(ReadKey(*con), 'y');
}

TEST(TerminalKeys, PollsSeeTypedKeysAndFlushDiscardsThem) {
  // Three keys: "q", Esc and Up. The Esc directly before Up's own Esc must stay a key by itself.
  auto con = console_test::MakeConsole("q\x1b\x1b[A", 25, 80, true);
  EXPECT_TRUE(KeyWaiting(*con));
  // Peeking does not consume: the same "q" is still there for ReadKey after the refused EatKeyIf.
  EXPECT_EQ(PeekKey(*con), std::optional<KeyCode>('q'));
  EXPECT_FALSE(EatKeyIf(*con, key::kEsc));  // other keys stay waiting
  EXPECT_EQ(ReadKey(*con), 'q');
  EXPECT_TRUE(EatKeyIf(*con, key::kEsc));
  EXPECT_EQ(PeekKey(*con), std::optional<KeyCode>(key::kUp));
  // Up, just peeked at, is still waiting here, so the flush has something to discard.
  FlushKeys(*con);
  EXPECT_FALSE(KeyWaiting(*con));
}

TEST(ReadAnswer, EnterTakesTheDefaultOthersAreUpperCasedOrIgnored) {
  // The three calls share one console, each going on where the last one stopped: "\r" serves the
  // first, "y" the second, and the rest up to "n" the third.
  auto con = console_test::MakeConsole("\r" "y" "x\x1b[A" "q" "n");
  EXPECT_EQ(ReadAnswer(*con, 'N', "YN"), 'N');
  EXPECT_EQ(ReadAnswer(*con, 'N', "YN"), 'Y');
  EXPECT_EQ(ReadAnswer(*con, 'N', "YN"), 'N');  // "x", Up and "q" ignored
}

TEST(ReadAnswer, QuestionFormWithTheAnswerEchoedOverTheDefault) {
  struct Case {
    std::string keys;
    char answer;
  };
  for (const Case& c : {Case{"\r", 'Y'}, Case{"xa", 'A'}}) {
    std::string printed;
    auto con = console_test::MakeConsole(c.keys, 25, 80, false, &printed);
    EXPECT_EQ(AskAnswer(*con, "Compress A.PAS", 'Y', "YNAQ"), c.answer);
    // The two backspaces step from behind "]" back onto the default letter, which the answer then
    // overwrites. For "xa" the "x" is not among the choices and leaves no trace in the output.
    EXPECT_EQ(printed, std::string("Compress A.PAS (Y/N/A/Q) [Y]\b\b") + c.answer) << c.keys;
    // The prompt with its bracketed answer is 28 columns wide. The "]" is still in place since the
    // echo replaces one cell only.
    EXPECT_EQ(console_test::Glyphs(*con, 1, 1, 1, 28)[0],
              std::string("Compress A.PAS (Y/N/A/Q) [") + c.answer + "]");
  }
}

TEST(ReadAnswer, EndOfInputEndsTheProgramWithExitCodeOne) {
  // The statement runs in a child process, so neither the exit nor the registered procedure
  // touches the other tests. "x" is no valid answer, so the reader goes on and meets the end of
  // input. The pattern also fixes the order: message first, exit procedures after it.
  EXPECT_EXIT(
      {
        auto con = console_test::MakeConsole("x");
        host::AddExitProcedure([] { std::fputs("exit procedures ran\n", stderr); });
        ReadAnswer(*con, 'N', "YN");
      },
      ::testing::ExitedWithCode(1), "end of input while waiting for a key\nexit procedures ran\n");
}

TEST(KeyDecoding, ArbitraryBytesAlwaysMakeProgress) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(5817);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    // At least a third of the bytes are Esc, so that many strings enter the sequence decoding,
    // which evenly spread bytes would seldom reach.
    for (int i = length(random); i > 0; --i) bytes += char(random() % 3 == 0 ? 0x1b : byte(random));
    std::string_view rest = bytes;
    while (!rest.empty()) {
      DecodedKey decoded = DecodeKey(rest, true);
      // These three checks guard the loop itself: with the input complete, NeedMore would leave a
      // reader stuck, a length of 0 would repeat forever, and one beyond the rest would make
      // remove_prefix undefined.
      ASSERT_NE(decoded.kind, DecodedKey::Kind::NeedMore);
      ASSERT_GE(decoded.length, 1u);
      ASSERT_LE(decoded.length, rest.size());
      rest.remove_prefix(decoded.length);
    }
  }
}
