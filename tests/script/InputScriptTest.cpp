/*
 * Feeds text to InputScript and checks the events it returns or the message of the
 * InputScriptError it throws. No engine is run: reading splits a line into a time and words,
 * checks the words against the verb, and gives the event an action to be played later. Component,
 * operation and field names are checked while reading but object paths are not, so the scripts
 * here can name objects that exist nowhere. Seed, frame steps and start scene are asked of the
 * parsed script afterwards.
 */
#include "engine/script/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Button.h"
#include "tests/script/ScriptTarget.h"

namespace fc {
namespace {

// Gives an empty string when the text parses, so a line wrongly accepted fails the comparison with
// its expected message. Another exception type is not caught here and fails the test too.
std::string ErrorOf(const std::string& text, const std::string& source = "script.txt") {
  try {
    InputScript::Parse(text, source);
  } catch (const InputScriptError& e) {
    return e.what();
  }
  return "";
}

using Words = std::vector<std::string>;

// What each line does is played in InputScriptPlayerTest; here, that every verb reads its lines.
TEST(InputScript, ReadsEveryKindOfLine) {
  InputScript s = InputScript::Parse(R"(# a whole-line comment

0.0 joystick 0 1          # held
1.0 down JumpButton
1.1 up JumpButton
1.2 leave SprintButton
1.3 click Canvas/Menu/Play
2.0 key down F
2.1 key up LeftShift
2.2 button Jump down
2.3 button Jump up
2.4 axis Horizontal -0.5
3.0 touch begin 1 900 300
3.1 touch move 1 910 300
3.2 touch stationary 1 910 300
3.3 touch end 1 910 300
3.4 touch cancel 2 5 6
3.5 mouse move 5 -2
3.6 mouse button 0 down
3.7 mouse button 2 up
3.8 mouse position 640 360
4.0 call Canvas/Shop Button.Click
4.1 call Menu Button.Click HouseScene
)",
                                     "all.txt");
  ASSERT_EQ(s.events.size(), 21u);
  EXPECT_EQ(s.source, "all.txt");
  const auto& e = s.events;
  EXPECT_EQ(e[0].words, (Words{"joystick", "0", "1"}));
  EXPECT_EQ(e[0].line, 3);
  EXPECT_DOUBLE_EQ(e[0].time, 0);
  EXPECT_EQ(e[1].words, (Words{"down", "JumpButton"}));
  EXPECT_DOUBLE_EQ(e[1].time, 1.0);
  EXPECT_EQ(e[1].line, 4);
  EXPECT_EQ(e[20].words, (Words{"call", "Menu", "Button.Click", "HouseScene"}));
  EXPECT_DOUBLE_EQ(e[20].time, 4.1);
  EXPECT_EQ(e[20].line, 23);
  // The action is set while parsing; an event without one would have nothing to play.
  for (const ScriptEvent& event : e) EXPECT_TRUE(event.action) << event.line;
}

// Quotes group words and are not kept in them. The third line has none, so its name stays in two
// words, yet it is accepted.
TEST(InputScript, QuotesKeepSpacesInNamesAndArguments) {
  InputScript s = InputScript::Parse("1 down \"Play Button\"\n2 call \"Main Menu\" Button.Click \"Big City\"  # c\n"
                                     "3 up Play Button\n",
                                     "q.txt");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].words, (Words{"down", "Play Button"}));
  EXPECT_EQ(s.events[1].words, (Words{"call", "Main Menu", "Button.Click", "Big City"}));
  EXPECT_EQ(s.events[2].words, (Words{"up", "Play", "Button"}));
}

// A is written first but comes last, at 2 s. B and C share the time 1 and keep their file order,
// which needs a stable sort. words[2] is the key, after "key" and "down".
TEST(InputScript, SortsByTimeKeepingTheOrderOfEqualTimes) {
  InputScript s = InputScript::Parse("2 key down A\n1 key down B\n1 key down C\n0.5 key down D\n", "s.txt");
  std::vector<std::string> order;
  for (const auto& e : s.events) order.push_back(e.words[2]);
  EXPECT_EQ(order, (std::vector<std::string>{"D", "B", "C", "A"}));
}

TEST(InputScript, ABadLineNamesTheFileAndLine) {
  // The empty line and the comment are counted, so the fourth line is named.
  EXPECT_EQ(ErrorOf("0 key down A\n\n# fine\n1 jumpp\n"), "script.txt:4: unknown event 'jumpp'");
  EXPECT_EQ(ErrorOf("x down A\n"), "script.txt:1: expected a time in seconds, got 'x'");
  EXPECT_EQ(ErrorOf("-1 down A\n"), "script.txt:1: a time cannot be negative");
  EXPECT_EQ(ErrorOf("1\n"), "script.txt:1: expected an event after the time");
  // A line with a word missing is answered with the form it should have; when the count is right,
  // the word that does not fit is named.
  EXPECT_EQ(ErrorOf("1 joystick 0\n"), "script.txt:1: expected \"TIME joystick X Y\"");
  EXPECT_EQ(ErrorOf("1 joystick 0 up\n"), "script.txt:1: expected a number for y, got 'up'");
  EXPECT_EQ(ErrorOf("1 down\n"), "script.txt:1: expected \"TIME down|up|leave|click NAME\"");
  EXPECT_EQ(ErrorOf("1 key press F\n"), "script.txt:1: expected down or up, got 'press'");
  EXPECT_EQ(ErrorOf("1 key down F sideways\n"), "script.txt:1: expected under-overlay after the key, got 'sideways'");
  EXPECT_EQ(ErrorOf("1 key down\n"), "script.txt:1: expected \"TIME key down|up KEY [under-overlay]\"");
  EXPECT_EQ(ErrorOf("1 key down Spacee\n"),
            "script.txt:1: unknown key 'Spacee' (A-Z, 0-9, F1-F12, Space, LeftShift, Escape, ...)");
  EXPECT_EQ(ErrorOf("1 button Jump\n"), "script.txt:1: expected \"TIME button NAME down|up\"");
  EXPECT_EQ(ErrorOf("1 axis Horizontal lots\n"), "script.txt:1: expected a number for the axis, got 'lots'");
  EXPECT_EQ(ErrorOf("1 touch tap 1 2 3\n"),
            "script.txt:1: unknown touch phase 'tap' (begin, move, stationary, end, cancel)");
  EXPECT_EQ(ErrorOf("1 touch begin 1.5 2 3\n"), "script.txt:1: expected a whole number for the finger id, got '1.5'");
  EXPECT_EQ(ErrorOf("1 touch begin 1 2\n"),
            "script.txt:1: expected \"TIME touch begin|move|stationary|end|cancel ID X Y\"");
  EXPECT_EQ(ErrorOf("1 mouse wheel 1 2\n"), "script.txt:1: unknown mouse event 'wheel' (move, button, position, capture)");
  EXPECT_EQ(ErrorOf("1 mouse button 9 down\n"), "script.txt:1: a mouse button is 0 to 4");
  EXPECT_EQ(ErrorOf("1 call Menu\n"), "script.txt:1: expected \"TIME call PATH Component.Operation [ARGUMENT]\"");
  EXPECT_EQ(ErrorOf("1 call Menu Click\n"), "script.txt:1: expected Component.Operation, got 'Click'");
  // Menu need not exist, but the component and its operation must be known when the line is read.
  EXPECT_EQ(ErrorOf("1 call Menu NoSuchThing.Click\n"), "script.txt:1: unknown component 'NoSuchThing'");
  EXPECT_EQ(ErrorOf("1 call Menu Button.Press\n"), "script.txt:1: Button has no operation 'Press'");
  EXPECT_EQ(ErrorOf("1 down \"Play\n"), "script.txt:1: a quote is not closed");
  EXPECT_EQ(ErrorOf("1 frame 0\n"), "script.txt:1: a frame's step must be at least 1e-06 s");
  EXPECT_EQ(ErrorOf("1 frame\n"), "script.txt:1: expected \"TIME frame STEP\"");
  EXPECT_EQ(ErrorOf("0 seed -3\n"), "script.txt:1: expected a whole number from 0 for the seed, got '-3'");
  // This is above 2^64 - 1 = 18446744073709551615 and is refused instead of wrapping round.
  EXPECT_EQ(ErrorOf("0 seed 99999999999999999999\n"),
            "script.txt:1: expected a whole number from 0 for the seed, got '99999999999999999999'");
  EXPECT_EQ(ErrorOf("0 screen 0 720\n"), "script.txt:1: a screen is from 1 x 1 to 16384 x 16384 pixels");
}

// Every number of a line by one rule: whole numbers as whole numbers, and nothing beyond what its
// type holds (each of these was accepted and then aborted, wrapped round or overflowed a cast).
TEST(InputScript, NumbersBeyondTheirTypeAreRefusedNamingTheLine) {
  // Several values lie just past a limit: 2147483648 is one above the largest int, 16385 one above
  // the largest screen side. 1e39 fits a double but not a float. 1e-320 is below the smallest
  // normal double, about 2.2e-308, while 1e-7 is an ordinary number that fails only the frame's
  // own minimum. The message adds a range when the value has the right form but does not fit;
  // 1280.5 and 3.0 are not taken as whole numbers and get none.
  const std::pair<const char*, const char*> bad[] = {
      {"0 frame 1e-320\n", "n.txt:1: expected a time step in seconds, got '1e-320' (0 or a number at least 2.2e-308 from it)"},
      {"0 frame 1e-7\n", "n.txt:1: a frame's step must be at least 1e-06 s"},
      {"1e400 key down A\n", "n.txt:1: expected a time in seconds, got '1e400' (a number from -1.797693e+308 to 1.797693e+308)"},
      {"0 screen 3.4e38 720\n",
       "n.txt:1: expected a whole number of pixels for the width, got '3.4e38' (a whole number from -2147483648 to 2147483647)"},
      {"0 screen 1280 16385\n", "n.txt:1: a screen is from 1 x 1 to 16384 x 16384 pixels"},
      {"0 screen 1280.5 720\n", "n.txt:1: expected a whole number of pixels for the width, got '1280.5'"},
      {"1 touch begin 2147483648 1 1\n",
       "n.txt:1: expected a whole number for the finger id, got '2147483648' (a whole number from -2147483648 to 2147483647)"},
      {"1 mouse move 1e39 0\n", "n.txt:1: expected a number for x, got '1e39' (a number from -3.402823e+38 to 3.402823e+38)"},
      {"1 joystick 1e-320 0\n", "n.txt:1: expected a number for x, got '1e-320' (0 or a number at least 2.2e-308 from it)"},
      {"1 call Car IoScriptTarget.Lap 2147483648\n",
       "n.txt:1: bad argument '2147483648' for IoScriptTarget.Lap (expected a whole number from -2147483648 to 2147483647)"},
      {"1 call Car IoScriptTarget.Lap 3.0\n", "n.txt:1: bad argument '3.0' for IoScriptTarget.Lap (expected a whole number)"},
      {"1 set Car IoScriptTarget.laps 2147483648\n",
       "n.txt:1: IoScriptTarget.laps: expected a whole number from -2147483648 to 2147483647"},
      {"1 set Car IoScriptTarget.speed 3.5e38\n",
       "n.txt:1: IoScriptTarget.speed: expected a number from -3.402823e+38 to 3.402823e+38"},
  };
  for (const auto& [line, message] : bad) EXPECT_EQ(ErrorOf(line, "n.txt"), message) << line;
  // At the ends of the ranges they are taken, each digit kept.
  const InputScript s = InputScript::Parse(
      "0 frame 1e-6\n0 screen 16384 1\n0 call Car IoScriptTarget.Lap -2147483648\n0 set Car IoScriptTarget.laps 2147483647\n",
      "n.txt");
  // The comparison is exact, and the limit 1e-6 is itself accepted, as are both ends of the int
  // range.
  EXPECT_EQ(s.FrameSteps(), std::vector<double>{1e-6});
  // The frame and screen lines are events like the others, so all four count.
  EXPECT_EQ(s.events.size(), 4u);
}

// A recording's run settings: its seed, its frames' steps in the order of their times, its scene.
TEST(InputScript, ARecordingCarriesItsSeedAndItsFramesSteps) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a pass through double would
  // round. The last step is the 17-digit form of the double nearest 0.03, and the steps are
  // compared exactly.
  InputScript s = InputScript::Parse(
      "0 seed 18446744073709551615\n0.02 frame 0.02\n0.02 key down W\n0.05 frame 0.029999999999999999\n", "r.txt");
  ASSERT_TRUE(s.Seed());
  EXPECT_EQ(*s.Seed(), 18446744073709551615ull);
  EXPECT_EQ(s.FrameSteps(), (std::vector<double>{0.02, 0.029999999999999999}));
  // Without a seed line the result is empty, which differs from a seed of 0.
  EXPECT_FALSE(InputScript::Parse("0 key down W\n", "plain.txt").Seed());
  EXPECT_TRUE(InputScript::Parse("0 key down W\n", "plain.txt").FrameSteps().empty());
  EXPECT_EQ(InputScript::Parse("0 scene WorkScene\n", "r.txt").Start().scene, "WorkScene");
  EXPECT_EQ(InputScript::Parse("0 scene-file \"my scenes/a.json\"\n", "r.txt").Start().sceneFile, "my scenes/a.json");
  EXPECT_TRUE(InputScript::Parse("0 key down W\n", "plain.txt").Start().scene.empty());
}

// A set line's value is read as a scene file writes it, or else as a text; it is checked against
// the field's kind when the script is read (a path is looked up only when the line plays).
TEST(InputScript, SetLinesAreCheckedAsTheSceneLoaderChecksFields) {
  // The values cover a number, an array, texts, a path, a template and a boolean. The number 41 is
  // accepted for label too, although that field also takes "two words".
  InputScript s = InputScript::Parse(R"(0 set Car IoScriptTarget.speed 41
0 set Car IoScriptTarget.at [0, 1.5, -2]
0 set Car IoScriptTarget.label "two words"
0 set Car IoScriptTarget.label 41
0 set Car IoScriptTarget.target Canvas/Offer
0 set Car IoScriptTarget.spot template:ParkHere
0 set Car IoScriptTarget.enabled false
0 set Canvas/Stick RectTransform.offset [10, 20, 0]
)",
                                     "set.txt");
  ASSERT_EQ(s.events.size(), 8u);
  EXPECT_EQ(s.events[2].words, (Words{"set", "Car", "IoScriptTarget.label", "two words"}));

  // The cases go from the word count through the dotted name, the component and the field to
  // whether it can be written, then to the value. "fast" is not JSON, so it is read as text and
  // fails as a number; "0 1 2" lacks the brackets a point needs; 1 does not stand for true.
  const std::pair<const char*, const char*> bad[] = {
      {"1 set Car IoScriptTarget.speed\n", "set.txt:1: expected \"TIME set PATH Component.field VALUE\""},
      {"1 set Car speed 4\n", "set.txt:1: expected Component.field, got 'speed'"},
      {"1 set Car Nothing.speed 4\n", "set.txt:1: unknown component 'Nothing'"},
      {"1 set Car IoScriptTarget.sped 4\n", "set.txt:1: IoScriptTarget has no field 'sped'"},
      {"1 set Car IoScriptTarget.count 4\n", "set.txt:1: IoScriptTarget.count is read-only"},
      {"1 set Car IoScriptTarget.speed fast\n", "set.txt:1: IoScriptTarget.speed: expected a number"},
      {"1 set Car IoScriptTarget.laps 2.5\n", "set.txt:1: IoScriptTarget.laps: expected a whole number"},
      {"1 set Car IoScriptTarget.on yes\n", "set.txt:1: IoScriptTarget.on: expected true or false"},
      {"1 set Car IoScriptTarget.at 0 1 2\n", "set.txt:1: IoScriptTarget.at: expected [x, y, z]"},
      {"1 set Car IoScriptTarget.spot ParkHere\n", "set.txt:1: IoScriptTarget.spot: expected \"template:NAME\" or null"},
      {"1 set Car IoScriptTarget.enabled 1\n", "set.txt:1: IoScriptTarget.enabled: expected true or false"},
      {"1 set Car MeshRenderer.mesh cone\n",
       "set.txt:1: MeshRenderer.mesh: unknown mesh \"cone\" (meshes: cube, sphere, capsule, cylinder, plane)"},
  };
  for (const auto& [line, message] : bad) EXPECT_EQ(ErrorOf(line, "set.txt"), message) << line;
}

// A point operation needs exactly X, Y and Z as separate words. Two or four numbers get the form
// of the line, with X Y Z in place of [ARGUMENT]; three words with a bad one name its axis, here
// y.
TEST(InputScript, APointArgumentIsThreeNumbers) {
  InputScript s = InputScript::Parse("0 call Car IoScriptTarget.Aim 4 0 -2.5\n", "aim.txt");
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(ErrorOf("1 call Car IoScriptTarget.Aim 4 0\n", "aim.txt"),
            "aim.txt:1: expected \"TIME call PATH Component.Operation X Y Z\"");
  EXPECT_EQ(ErrorOf("1 call Car IoScriptTarget.Aim 4 0 -2.5 1\n", "aim.txt"),
            "aim.txt:1: expected \"TIME call PATH Component.Operation X Y Z\"");
  EXPECT_EQ(ErrorOf("1 call Car IoScriptTarget.Aim 4 up 0\n", "aim.txt"), "aim.txt:1: expected a number for y, got 'up'");
}

TEST(InputScript, ReadsAFileAndNamesAMissingOne) {
  std::string path = ::testing::TempDir() + "io_script.txt";
  {
    // The stream must be closed before the file is read, or the text could still be in its buffer;
    // the braces end its life in time.
    std::ofstream out(path);
    // The lines end in CR LF. The CR must be taken off, or the message below would quote it along
    // with 'bogus'.
    out << "0 key down A\r\n0.5 bogus\r\n";
  }
  try {
    InputScript::ReadFile(path);
    FAIL() << "expected an error";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), path + ":2: unknown event 'bogus'");
  }
  // A missing file gives the same exception type as a bad line, so one catch covers both.
  EXPECT_THROW(InputScript::ReadFile(path + ".none"), InputScriptError);
  {
    std::ofstream out(path);
    out << "0 key down A\r\n";
  }
  EXPECT_EQ(InputScript::ReadFile(path).events.size(), 1u);
}

}  // namespace
}  // namespace fc
