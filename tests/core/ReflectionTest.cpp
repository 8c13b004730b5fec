// Fields and operations declared once per component, read and called by name.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

class Reflection : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Later tests rely on these values: A starts with a count of 3, D holds a derived component
    // but no plain CoreProbe, and template T is there for the prefab reference. A's target names
    // B, which comes after it in the list, so the reference must be resolved once B exists.
    Load(engine, R"({"objects": [
      {"name": "A", "components": {"CoreProbe": {"logFrame": false, "count": 3, "target": "B"}}},
      {"name": "B", "components": {"CoreMarker": {}}},
      {"name": "D", "components": {"CoreProbeChild": {"logFrame": false, "extra": 2, "speed": 4}}}],
      "templates": [{"name": "T"}]})");
    a = &*engine.FindByPath("A");
    probe = a->GetComponent<CoreProbe>();
  }
  // The engine owns the objects that a and probe point to, so both pointers are good only while it
  // lives and keeps A.
  Engine engine;
  GameObject* a = nullptr;
  CoreProbe* probe = nullptr;
};

TEST_F(Reflection, FieldsAreFoundByNameAndReadAndSet) {
  const ClassInfo* info = ClassRegistry::find("CoreProbe");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(&probe->classInfo(), info);
  EXPECT_EQ(info->name, "CoreProbe");
  struct Case {
    const char* field;
    Json expected;
  };
  // count, logFrame and target come from the scene and the rest are the probe's defaults. doubled
  // is computed on reading: 3 * 2 = 6. A reference reads as the name of its object, and an unset
  // one as null.
  const Case cases[] = {
      {"count", 3},          {"speed", 1.0},          {"label", ""},
      {"logFrame", false},   {"target", "B"},         {"peer", nullptr},
      {"prefab", nullptr},   {"values", Json::array()}, {"offset", Json::array({0.0, 0.0, 0.0})},
      {"tint", Json::array({1.0, 1.0, 1.0, 1.0})},   {"hits", 0},  {"doubled", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const FieldInfo* f = info->field(c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get(*probe), c.expected);
  }
  EXPECT_EQ(info->field("nope"), nullptr);

  // The setters take a resolver because text such as "D" or "template:T" has to be looked up in
  // the engine. Numbers are passed it too, since all fields share one setter signature.
  RefResolver& resolver = engine;
  info->field("speed")->set(*probe, 3.5, resolver);
  EXPECT_FLOAT_EQ(probe->speed, 3.5f);
  info->field("prefab")->set(*probe, "template:T", resolver);
  EXPECT_EQ(info->field("prefab")->get(*probe), "template:T");
  info->field("peer")->set(*probe, "D", resolver);  // a derived kind fills a reference to its base
  EXPECT_EQ(info->field("peer")->get(*probe), "D");
  EXPECT_THROW(info->field("count")->set(*probe, "many", resolver), FieldError);
}

TEST_F(Reflection, ReadOnlyFieldsAndPropertiesHaveNoSetter) {
  const ClassInfo& info = probe->classInfo();
  // set is empty for these two, so code that writes fields by name has to test it before calling.
  EXPECT_FALSE(info.field("hits")->set);
  EXPECT_FALSE(info.field("doubled")->set);
  EXPECT_TRUE(info.field("count")->set);
  probe->Hit();
  probe->count = 10;
  // get reads the live object, not a copy from registration: one Hit gives 1, and a count of 10
  // gives 20.
  EXPECT_EQ(info.field("hits")->get(*probe), 1);
  EXPECT_EQ(info.field("doubled")->get(*probe), 20);
}

TEST_F(Reflection, ADerivedKindHasItsBasesFieldsAndOperations) {
  const ClassInfo* child = ClassRegistry::find("CoreProbeChild");
  const ClassInfo* base = ClassRegistry::find("CoreProbe");
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isA(*base));
  EXPECT_TRUE(child->isA(Component::StaticClass()));
  EXPECT_FALSE(base->isA(*child));
  EXPECT_NE(child->field("extra"), nullptr);
  EXPECT_NE(child->field("speed"), nullptr);
  EXPECT_EQ(base->field("extra"), nullptr);
  EXPECT_NE(child->op("Hit"), nullptr);
  auto* d = engine.FindByPath("D")->GetComponent<CoreProbeChild>();
  EXPECT_FLOAT_EQ(d->extra, 2);
  EXPECT_FLOAT_EQ(d->speed, 4);
  // CoreProbeChild overrides no callback itself, so its flag must come from the Update it
  // inherits. CoreMarker overrides only OnDestroy and has neither flag.
  EXPECT_TRUE(child->hasUpdate);
  EXPECT_TRUE(base->hasUpdate);
  EXPECT_FALSE(ClassRegistry::find("CoreMarker")->hasUpdate);
  EXPECT_FALSE(ClassRegistry::find("CoreMarker")->hasLateUpdate);
  EXPECT_TRUE(child->create);
  EXPECT_FALSE(Component::StaticClass().create);
  std::vector<std::string> names;
  // Only the three names are looked for, so the test depends neither on what else is registered
  // nor on the order.
  for (const ClassInfo* c : ClassRegistry::all()) names.push_back(c->name);
  for (const char* n : {"CoreProbe", "CoreMarker", "CoreProbeChild"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST_F(Reflection, OperationsWithAndWithoutArgument) {
  const ClassInfo& info = probe->classInfo();
  ASSERT_NE(info.op("Hit"), nullptr);
  EXPECT_FALSE(info.op("Hit")->takesArgument);
  EXPECT_TRUE(info.op("Add")->takesArgument);
  EXPECT_EQ(info.op("Nope"), nullptr);

  struct Case {
    const char* call;
    Json argument;
    int hits, count;
    const char* label;
  };
  // The argument is converted to the type of the operation's parameter: text "4" becomes a number
  // for Add, and the number 12 becomes text for SetLabel.
  const Case cases[] = {
      {"CoreProbe.Hit", nullptr, 1, 3, ""},
      {"CoreProbe.Hit", 5, 1, 3, ""},  // an argument to an operation that takes none is ignored
      {"CoreProbe.Add", 4, 0, 7, ""},
      {"CoreProbe.Add", "4", 0, 7, ""},  // as an input script passes it
      {"CoreProbe.Add", 2.0, 0, 5, ""},
      {"CoreProbe.Add", nullptr, 0, 3, ""},  // missing: its zero value
      {"CoreProbe.SetLabel", "HouseScene", 0, 3, "HouseScene"},
      {"CoreProbe.SetLabel", nullptr, 0, 3, ""},
      {"CoreProbe.SetLabel", 12, 0, 3, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + c.argument.dump());
    // The reset makes each case independent of the one before. Add starts from 3, so 4 gives 7,
    // 2.0 gives 5, and a missing argument adds 0 and leaves 3.
    probe->hits = 0;
    probe->count = 3;
    probe->label = "";
    std::string error;
    EXPECT_TRUE(engine.CallOperation(*a, c.call, c.argument, &error)) << error;
    EXPECT_EQ(probe->hits, c.hits);
    EXPECT_EQ(probe->count, c.count);
    EXPECT_EQ(probe->label, c.label);
  }
  // A derived component answers to its base's name.
  GameObject& d = *engine.FindByPath("D");
  EXPECT_TRUE(engine.CallOperation(d, "CoreProbe.Hit", nullptr));
  EXPECT_TRUE(engine.CallOperation(d, "CoreProbeChild.Hit", nullptr));
  // Both names reached the same component, which is also found by its base type, hence two hits.
  EXPECT_EQ(d.GetComponent<CoreProbe>()->hits, 2);
}

TEST_F(Reflection, CallOperationErrors) {
  struct Case {
    const char* object;
    const char* call;
    Json argument;
    const char* error;
  };
  // The cases go through the parts of a call: the form of the name, the kind, the operation, the
  // component on the object, then the argument. Text must be a number to its last character, so "4
  // apples" is refused rather than read as 4. 2147483648.0 is 2^31, one past the largest int.
  const Case cases[] = {
      {"A", "Hit", nullptr, "expected Component.Operation, got \"Hit\""},
      {"A", "NoSuchKind.Hit", nullptr, "unknown component \"NoSuchKind\""},
      {"A", "CoreProbe.Nope", nullptr, "CoreProbe has no operation \"Nope\""},
      {"B", "CoreProbe.Hit", nullptr, "object \"B\" has no CoreProbe"},
      {"A", "CoreProbeChild.Hit", nullptr, "object \"A\" has no CoreProbeChild"},
      {"A", "CoreProbe.Add", "many", "CoreProbe.Add: bad argument \"many\" (expected a whole number)"},
      {"A", "CoreProbe.Add", "4 apples", "CoreProbe.Add: bad argument \"4 apples\" (expected a whole number)"},
      {"A", "CoreProbe.Add", Json::object({{"n", 1}}), "CoreProbe.Add: bad argument {\"n\":1} (expected a number)"},
      // Out of an int's range: a cast would be undefined (1e300 came out as INT_MIN).
      {"A", "CoreProbe.Add", 1e300, "CoreProbe.Add: bad argument 1e+300 (expected a whole number from -2147483648 to 2147483647)"},
      {"A", "CoreProbe.Add", "1e300", "CoreProbe.Add: bad argument \"1e300\" (expected a whole number from -2147483648 to 2147483647)"},
      {"A", "CoreProbe.Add", 2147483648.0, "CoreProbe.Add: bad argument 2147483648.0 (expected a whole number from -2147483648 to 2147483647)"},
      {"A", "CoreProbe.Add", "2.5", "CoreProbe.Add: bad argument \"2.5\" (expected a whole number)"},
      // A whole number as text is read as one: "1e3" and "2.0" are not, one digit past an int is refused.
      {"A", "CoreProbe.Add", "1e3", "CoreProbe.Add: bad argument \"1e3\" (expected a whole number)"},
      {"A", "CoreProbe.Add", "2147483648", "CoreProbe.Add: bad argument \"2147483648\" (expected a whole number from -2147483648 to 2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    std::string error;
    EXPECT_FALSE(engine.CallOperation(*engine.FindByPath(c.object), c.call, c.argument, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(engine.CallOperation(*engine.FindByPath(c.object), c.call, c.argument));  // no error wanted
  }
  // Refused calls must leave the object alone: count still holds the 3 from the scene, despite all
  // the bad arguments to Add.
  EXPECT_EQ(probe->count, 3);
}

// A number that its field's type cannot hold is refused, never wrapped or cast (4294967296 used to
// load as 0 in an int field, 1e300 as INT_MIN, and a float field of 1e300 as infinity).
TEST_F(Reflection, NumbersOutOfTheirFieldsRangeAreRefused) {
  RefResolver& resolver = engine;
  const ClassInfo& info = probe->classInfo();
  struct Case {
    const char* field;
    Json value;
    const char* error;  // nullptr: accepted
  };
  // The two ends of an int are accepted and one step past either is refused, whether JSON holds
  // the number as signed, unsigned or floating point. 2^63 and 2^64 - 1 are here because they do
  // not fit a signed 64-bit integer either, so converting to one before the check would not do.
  // The number 1e3 is whole and goes in, unlike the text "1e3" as an argument. Items in messages
  // count from 0, so [0, 1e39, 0] fails at item 1.
  const Case cases[] = {
      {"count", 2147483647, nullptr},
      {"count", -2147483648, nullptr},
      {"count", 1e3, nullptr},
      {"count", 4294967296, "expected a whole number from -2147483648 to 2147483647"},
      {"count", 2147483648u, "expected a whole number from -2147483648 to 2147483647"},
      {"count", -2147483649, "expected a whole number from -2147483648 to 2147483647"},
      {"count", 9223372036854775808.0, "expected a whole number from -2147483648 to 2147483647"},
      {"count", 18446744073709551615u, "expected a whole number from -2147483648 to 2147483647"},
      {"count", 1e300, "expected a whole number from -2147483648 to 2147483647"},
      {"count", 2.5, "expected a whole number"},
      {"speed", 3.4e38, nullptr},
      {"speed", 1e300, "expected a number from -3.402823e+38 to 3.402823e+38"},
      {"speed", -1e39, "expected a number from -3.402823e+38 to 3.402823e+38"},
      {"offset", Json::array({0, 1e39, 0}), "[x, y, z]: item 1: expected a number from -3.402823e+38 to 3.402823e+38"},
      {"tint", Json::array({0, 0, 0, -1e300}), "[r, g, b, a]: item 3: expected a number from -3.402823e+38 to 3.402823e+38"},
      {"values", Json::array({1, 1e300}), "item 1: expected a number from -3.402823e+38 to 3.402823e+38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // No case writes 7, so a refused value that still reached the field would show.
    probe->count = 7;
    try {
      info.field(c.field)->set(*probe, c.value, resolver);
      EXPECT_EQ(c.error, nullptr) << "accepted";
    } catch (const FieldError& e) {
      // A case that should be accepted has no error text; if it throws, the comparison with
      // "(accepted)" fails and prints the message.
      EXPECT_STREQ(e.what(), c.error ? c.error : "(accepted)");
      // The check has to come before the store, so after a refusal count must still be 7.
      if (std::string(c.field) == "count") EXPECT_EQ(probe->count, 7);
    }
  }
  // 64-bit fields keep every digit of a whole number in the file, and refuse 2^63 and up.
  EXPECT_EQ(NumberFromJson<int64_t>(Json(9223372036854775807LL)), 9223372036854775807LL);
  // Written as a subtraction because the minus sign is not part of a literal, and
  // 9223372036854775808 alone does not fit a signed 64-bit integer.
  EXPECT_EQ(NumberFromJson<int64_t>(Json(-9223372036854775807LL - 1)), -9223372036854775807LL - 1);
  EXPECT_THROW(NumberFromJson<int64_t>(Json(9223372036854775808ull)), FieldError);
  // This double is exactly 2^63. The largest int64_t, 2^63 - 1, has no double of its own and
  // rounds up to the same value, so a test for "not greater than the maximum" made in doubles
  // would let 2^63 through. 2^64 below is the same case for uint64_t.
  EXPECT_THROW(NumberFromJson<int64_t>(Json(9223372036854775808.0)), FieldError);
  EXPECT_EQ(NumberFromJson<uint64_t>(Json(18446744073709551615ull)), 18446744073709551615ull);
  EXPECT_THROW(NumberFromJson<uint64_t>(Json(18446744073709551616.0)), FieldError);
  // A cast would turn -1 into 4294967295; unsigned types refuse negative numbers instead.
  EXPECT_THROW(NumberFromJson<uint32_t>(Json(-1)), FieldError);
}

}  // namespace
}  // namespace fc::coretest
