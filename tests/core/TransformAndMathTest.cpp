// Axes, rotations, transforms and random numbers.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Absolute slack for each component. The expected values below are written to six decimals, such
// as 0.866025, so rounding in them stays well inside it.
constexpr float kTol = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = kTol) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}
// Same rotation: q and -q turn alike.
void ExpectSameRotation(Quat a, Quat b) {
  // The three axes are turned and compared instead of the quaternion components, which differ in
  // sign between q and -q although the turn is the same.
  for (Vec3 v : {Vec3::forward(), Vec3::up(), Vec3::right()}) ExpectNear(a * v, b * v);
}

TEST(CoreMath, EulerIsYawThenPitchThenRoll) {
  struct Case {
    Vec3 euler;
    Vec3 forward, up, right;
  };
  // Each row holds the angles and where the three axes must land. For {45, 90, 0}, pitch first
  // takes forward to (0, -0.707, 0.707), then yaw carries its z part to x, giving (0.707, -0.707,
  // 0). In the product checked below, the rightmost factor acts on a vector first, so roll is
  // applied before pitch and pitch before yaw.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},    // positive yaw turns +z towards +x
      {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},    // positive pitch looks down
      {{-30, 0, 0}, {0, 0.5f, 0.866025f}, {0, 0.866025f, -0.5f}, {1, 0, 0}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},    // positive roll tips up towards -x
      {{45, 90, 0}, {0.707107f, -0.707107f, 0}, {0.707107f, 0.707107f, 0}, {0, 0, -1}},  // yaw first, then pitch
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
    Quat q = Quat::Euler(c.euler);
    ExpectNear(q * Vec3::forward(), c.forward);
    ExpectNear(q * Vec3::up(), c.up);
    ExpectNear(q * Vec3::right(), c.right);
    // The same as composing the three turns by hand.
    ExpectSameRotation(q, Quat::AngleAxis(c.euler.y, Vec3::up()) * Quat::AngleAxis(c.euler.x, Vec3::right()) *
                              Quat::AngleAxis(c.euler.z, Vec3::forward()));
  }
}

// The angles themselves may come back different, so the rotations they build are compared. At a
// pitch of 90 or -90, yaw and roll turn about the same line, and many triples describe one
// rotation.
TEST(CoreMath, EulerAnglesGiveBackTheRotation) {
  const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-10, -20, -30}, {89, 45, 0},  {-89, 200, 10},
                        {90, 30, 0},  {-90, 30, 0},  {0, 359, 0},     {45, 0, 180}, {30, 270, 300}};
  for (Vec3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    Quat q = Quat::Euler(e);
    Vec3 back = q.eulerAngles();
    // Each angle must lie in [0, 360): a negative angle is wrapped, and a full turn is reported as
    // 0, not 360.
    for (float angle : {back.x, back.y, back.z}) {
      EXPECT_GE(angle, 0);
      EXPECT_LT(angle, 360);
    }
    ExpectSameRotation(Quat::Euler(back), q);
  }
  // Away from a pitch of 90 the numbers can be compared directly: -90 + 360 = 270, and below -30 +
  // 360 = 330.
  ExpectNear(Quat::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
  ExpectNear(Quat::Euler(-30, 0, 0).eulerAngles(), {330, 0, 0});
}

TEST(CoreMath, CrossProductsByTheUsualFormula) {
  ExpectNear(Cross(Vec3::right(), Vec3::up()), Vec3::forward());
  ExpectNear(Cross(Vec3::up(), Vec3::forward()), Vec3::right());
  ExpectNear(Cross(Vec3::forward(), Vec3::right()), Vec3::up());
  // Facing a wall ahead, its normal points back at you: Cross(right, normal) is up.
  Vec3 wallNormal = -Vec3::forward();
  // Negating one factor negates the product, so right x -forward equals forward x right, which is
  // up. Swapping the arguments would give down.
  ExpectNear(Cross(Vec3::right(), wallNormal), Vec3::up());
  // ... and so for any yaw.
  Quat yaw = Quat::Euler(0, 37, 0);
  ExpectNear(Cross(yaw * Vec3::right(), yaw * wallNormal), Vec3::up());
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  ExpectNear(Cross(Vec3{1, 2, 3}, Vec3{4, 5, 6}), {-3, 6, -3});
}

TEST(CoreMath, VectorHelpers) {
  EXPECT_FLOAT_EQ(Dot({1, 2, 3}, {4, 5, 6}), 32);
  EXPECT_FLOAT_EQ(Vec3(3, 4, 0).length(), 5);
  // A zero vector has no direction. It must come back as zero, not as the NaN that dividing by its
  // length would give.
  ExpectNear(Vec3(0, 0, 0).normalized(), {0, 0, 0});
  ExpectNear(Vec3(0, 3, 0).normalized(), {0, 1, 0});
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3::right()), 90, 1e-3);
  EXPECT_NEAR(Angle(Vec3::forward(), -Vec3::forward()), 180, 1e-3);
  // With a zero vector the angle is defined as 0, so callers need no check of their own.
  EXPECT_FLOAT_EQ(Angle({0, 0, 0}, Vec3::up()), 0);
  ExpectNear(ProjectOnPlane({1, 1, 0}, Vec3::up()), {1, 0, 0});
  // The length is 5 and the limit 1, so both parts are divided by 5 and the direction stays.
  ExpectNear(ClampLength({3, 4, 0}, 1), {0.6f, 0.8f, 0});
  // The fraction is clamped to 1, so 2 gives the end value 10 and not 20.
  EXPECT_FLOAT_EQ(Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  // A full step would reach 12; the move stops at the target instead of passing it.
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  // Ties go to the even neighbour, so 2.5 goes down while 3.5 goes up. Rounding halves away from
  // zero would give 3 here.
  EXPECT_FLOAT_EQ(RoundHalfEven(2.5f), 2);
  EXPECT_FLOAT_EQ(RoundHalfEven(3.5f), 4);
  EXPECT_FLOAT_EQ(Distance({0, 0, 0}, {0, 3, 4}), 5);
}

class Transforms : public CoreTest {
 protected:
  // The object has no parent yet, so the world position and angles set here are its local ones
  // too. Names may repeat: the parenting test makes a new "P" and "C" for each case in one engine
  // and works through the references.
  GameObject& Make(const std::string& name, Vec3 position, Vec3 euler, Vec3 scale = Vec3::one()) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return *o;
  }
  Engine engine;
};

TEST_F(Transforms, ParentingKeepsTheWorldPose) {
  struct Case {
    Vec3 parentPosition, parentEuler, parentScale;
    Vec3 childPosition, childEuler;
  };
  // The last case shows why scale matters: the child is 2 units along x from a parent yawed by 90
  // and scaled by 2, so its local position has to become (0, 0, 1) for the world position to stay.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}},
      {{10, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 2, 3}, {0, 45, 0}},
      {{-3, 4, 5}, {30, 60, 10}, {1, 1, 1}, {7, -1, 2}, {10, 20, 30}},
      {{1, 1, 1}, {0, 90, 0}, {2, 2, 2}, {3, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent at " << c.parentPosition.x << "," << c.parentPosition.y << ","
                                    << c.parentPosition.z);
    GameObject& parent = Make("P", c.parentPosition, c.parentEuler, c.parentScale);
    GameObject& child = Make("C", c.childPosition, c.childEuler);
    // Read before parenting, since SetParent rewrites the local rotation to hold the world one.
    Quat before = child.transform().rotation();
    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    ExpectNear(child.transform().position(), c.childPosition);
    ExpectSameRotation(child.transform().rotation(), before);
    // Moving the parent carries the child.
    parent.transform().Translate({0, 10, 0});
    // The shift is straight up in the world even for the tilted parent of the third case, so
    // Translate must move along world axes, not the parent's own.
    ExpectNear(child.transform().position(), c.childPosition + Vec3{0, 10, 0});
    // Leaving the parent keeps the pose too.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), c.childPosition + Vec3{0, 10, 0});
    ExpectSameRotation(child.transform().rotation(), before);
    EXPECT_EQ(parent.transform().childCount(), 0);
  }
}

// With false as second argument the local numbers stay and the world pose follows the parent: (0,
// 0, 1) yawed by 90 is (1, 0, 0), and adding the parent's 10 gives 11.
TEST_F(Transforms, ParentingWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
  GameObject& parent = Make("P", {10, 0, 0}, {0, 90, 0});
  GameObject& child = Make("C", {0, 0, 1}, {0, 0, 0});
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {0, 0, 1});
  ExpectNear(child.transform().position(), {11, 0, 0});
}

TEST_F(Transforms, WorldAndLocalConversions) {
  GameObject& parent = Make("P", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
  Transform& t = parent.transform();
  // Points are scaled, then turned, then moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
  // (12, 0, 0).
  ExpectNear(t.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(t.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // Directions are only turned. The parent's scale of 2 and its position must not show in the
  // result.
  ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(t.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  GameObject& child = Make("C", {0, 0, 0}, {0, 0, 0});
  child.transform().SetParent(&t, false);
  child.transform().SetLocalPosition({0, 1, 1});
  ExpectNear(child.transform().position(), {12, 2, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // Setting a world position solves for the local one: the offset from the parent is (0, 0, -4),
  // which lies along the parent's right axis, and 4 / 2 = 2.
  child.transform().SetPosition({10, 0, -4});
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
  child.transform().SetRotation(Quat::Euler(0, 180, 0));
  // The parent already gives 90 of the 180 degrees, so 90 remain as the local yaw.
  ExpectNear(child.transform().localEulerAngles(), {0, 90, 0});
  ExpectNear(child.transform().eulerAngles(), {0, 180, 0});
}

TEST_F(Transforms, RotateTurnsAboutTheObjectsOwnAxes) {
  GameObject& o = Make("O", {0, 0, 0}, {0, 90, 0});
  o.transform().Rotate(Vec3{90, 0, 0});  // pitch about its own right axis (world -z)
  // Forward was +x. A turn about the world's x axis would leave it there, so only a turn about the
  // object's own axis brings it down.
  ExpectNear(o.transform().forward(), {0, -1, 0});
  GameObject& p = Make("P", {0, 0, 0}, {0, 0, 0});
  p.transform().Rotate(Vec3::up(), 90);
  ExpectNear(p.transform().forward(), {1, 0, 0});
  p.transform().SetPositionAndRotation({1, 2, 3}, Quat{});
  ExpectNear(p.transform().position(), {1, 2, 3});
  ExpectNear(p.transform().forward(), {0, 0, 1});
}

TEST_F(Transforms, ChangesAreFlaggedDownTheHierarchy) {
  GameObject& parent = Make("P", {0, 0, 0}, {0, 0, 0});
  GameObject& child = Make("C", {0, 0, 0}, {0, 0, 0});
  child.transform().SetParent(&parent.transform());
  // Cleared after parenting, so that only the move below can set the flags. The child's local
  // position does not change then, but its world pose does, and that counts as a change.
  parent.transform().hasChanged = child.transform().hasChanged = false;
  parent.transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(parent.transform().hasChanged);
  EXPECT_TRUE(child.transform().hasChanged);
}

// The first child is held in the parent itself, more in a list that grows: the order stays the
// order they came in, through growing, leaving and being destroyed, and a move of the parent
// reaches every child.
TEST_F(Transforms, ChildrenKeepTheOrderTheyCameInAsTheyComeAndGo) {
  GameObject& parent = Make("P", {0, 0, 0}, {0, 0, 0});
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; i++) {
    kids.push_back(&Make("C" + std::to_string(i), {0, 0, 0}, {0, 0, 0}));
    kids.back()->transform().SetParent(&parent.transform());
  }
  // Joins the names in child order and, on each call, checks that the count agrees with the list.
  auto names = [&] {
    std::string s;
    for (const Transform* t : parent.transform().children()) s += t->gameObject().name() + " ";
    EXPECT_EQ(parent.transform().childCount(), static_cast<int>(parent.transform().children().size()));
    return s;
  };
  EXPECT_EQ(names(), "C0 C1 C2 C3 C4 C5 ");
  EXPECT_EQ(parent.transform().GetChild(4), &kids[4]->transform());
  EXPECT_EQ(parent.transform().GetChild(6), nullptr);
  // Covers the ways out: the first child, one from the middle, and the last one by being
  // destroyed. The names are read after a frame has run, so the destruction has had its time to
  // take effect.
  kids[0]->transform().SetParent(nullptr);
  kids[3]->transform().SetParent(nullptr);
  engine.Destroy(kids[5]);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(names(), "C1 C2 C4 ");
  // A child that returns joins at the end; its old place is not kept for it.
  kids[0]->transform().SetParent(&parent.transform());
  EXPECT_EQ(names(), "C1 C2 C4 C0 ");
  // C5 has been destroyed and its pointer must not be used again; C3 is outside the parent at this
  // point.
  for (GameObject* k : {kids[0], kids[1], kids[2], kids[4]}) k->transform().hasChanged = false;
  parent.transform().Translate({0, 1, 0});
  for (GameObject* k : {kids[0], kids[1], kids[2], kids[4]}) {
    EXPECT_TRUE(k->transform().hasChanged) << k->name();
    ExpectNear(k->transform().position(), {0, 1, 0});
  }
  for (GameObject* k : {kids[0], kids[1], kids[2], kids[4]}) k->transform().SetParent(nullptr);
  EXPECT_EQ(names(), "");
  // After the list has been emptied, the next child to arrive must be the first and only one.
  kids[3]->transform().SetParent(&parent.transform());
  EXPECT_EQ(names(), "C3 ");
}

TEST_F(Transforms, AnObjectCannotBecomeItsOwnAncestor) {
  GameObject& a = Make("A", {1, 0, 0}, {0, 0, 0});
  GameObject& b = Make("B", {2, 0, 0}, {0, 0, 0});
  GameObject& c = Make("C", {3, 0, 0}, {0, 0, 0});
  b.transform().SetParent(&a.transform());
  c.transform().SetParent(&b.transform());
  // A is already above C. Accepting this would close a ring with no root, so the call must leave A
  // without a parent and the chain A/B/C as it was.
  a.transform().SetParent(&c.transform());  // refused
  a.transform().SetParent(&a.transform());  // refused
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(c.transform().root(), &a.transform());
  ExpectNear(c.transform().position(), {3, 0, 0});
  EXPECT_EQ(ObjectPath(&c), "A/B/C");
}

TEST_F(Transforms, ParentingUnderAnInactiveObjectDeactivates) {
  GameObject& off = Make("Off", {0, 0, 0}, {0, 0, 0});
  off.SetActive(false);
  GameObject& o = *engine.CreateObject("O");
  o.AddComponent<CoreProbe>();
  // Drops the events of adding the probe, so the next Take holds only what the parenting caused.
  Take();
  o.transform().SetParent(&off.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(Take(), (Events{"O.OnDisable"}));
  // O itself was never switched off, only its parent was. Leaving that parent is enough to enable
  // it again, without a SetActive.
  o.transform().SetParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_EQ(Take(), (Events{"O.OnEnable"}));
}

TEST(CoreRandom, WholeNumberRangesLeaveOutTheTop) {
  struct Case {
    int a, b;
    int lowest, highest;
  };
  // The last two rows are the edge cases: an empty range (4, 4) and a reversed one (9, 3) both
  // give the first argument.
  const Case cases[] = {{0, 3, 0, 2}, {5, 20, 5, 19}, {-2, 2, -2, 1}, {7, 8, 7, 7}, {4, 4, 4, 4}, {9, 3, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    Random r(42);
    int lowest = 1 << 30, highest = -(1 << 30);
    // The widest range has 15 values, so 4000 draws reach both ends, and the fixed seed makes each
    // run draw the same.
    for (int i = 0; i < 4000; i++) {
      int v = r.Range(c.a, c.b);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(highest, c.highest);
  }
}

// A seed plays the same game with every standard library: the draws are libstdc++'s
// uniform_int_distribution's, compared with it where it is the library, and with the sequence it
// gave where it is not (the web build's libc++ draws differently).
TEST(CoreRandom, WholeNumbersAreDrawnAsLibstdcxxDrawsThem) {
  Random r(7);
  int first[12];
  for (int& v : first) v = r.Range(0, 10);
  const int expected[12] = {7, 9, 1, 8, 1, 0, 8, 9, 2, 7, 7, 5};
  EXPECT_EQ(std::vector<int>(first, first + 12), std::vector<int>(expected, expected + 12));
#if defined(__GLIBCXX__)
  // The counts include the extremes: 1 leaves only 0 to draw, and a count just above 2^63 fits
  // into 64 bits only once, so nearly half of the raw values must be rejected. The standard
  // distribution includes its upper bound, hence count - 1.
  for (uint64_t count : {1ull, 2ull, 3ull, 10ull, 1000ull, (1ull << 24) + 1, (1ull << 63) + 5, ~0ull}) {
    Random ours(count);
    std::mt19937_64 theirs(count);
    std::uniform_int_distribution<uint64_t> draw(0, count - 1);
    for (int i = 0; i < 2000; i++) ASSERT_EQ(ours.Below(count), draw(theirs)) << count << " draw " << i;
  }
#endif
}

TEST(CoreRandom, FloatRangesIncludeBothEnds) {
  Random r(7);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 200000; i++) {
    float v = r.Range(19.0f, 25.0f);
    ASSERT_GE(v, 19.0f);
    ASSERT_LE(v, 25.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 19.01f);
  EXPECT_GT(highest, 24.99f);
  // Both ends are reachable: on a grid of 2^24 steps, 0 and the last step each come up.
  Random ends(1);
  bool sawLow = false, sawHigh = false;
  // Each end turns up about once in 2^24 (16.8 million) draws, so 60 million leave room for both;
  // the loop stops as soon as both are seen.
  for (int i = 0; i < 60000000 && !(sawLow && sawHigh); i++) {
    float v = ends.Range(0.0f, 1.0f);
    sawLow |= v == 0.0f;
    sawHigh |= v == 1.0f;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
  EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  // Reversed ends still give a value between them, unlike the whole-number version, which returns
  // its first argument.
  float swapped = r.Range(5.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 5.0f);
}

TEST(CoreRandom, ASeedRepeatsTheRun) {
  auto run = [](uint64_t seed) {
    Random r(seed);
    std::vector<double> out;
    // Whole and fractional draws alternate, so the test also covers both kinds sharing one
    // generator state.
    for (int i = 0; i < 50; i++) out.push_back(i % 2 ? r.Range(0, 100) : r.Range(0.0f, 1.0f));
    return out;
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
  Random r(9);
  float first = r.value();
  // Seeding again must rewind a generator that has already been drawn from.
  r.Seed(9);
  EXPECT_EQ(r.value(), first);
  // The engine's generator is the one components use.
  Engine engine;
  engine.random().Seed(3);
  int a = engine.random().Range(0, 1000);
  engine.random().Seed(3);
  EXPECT_EQ(engine.random().Range(0, 1000), a);
}

}  // namespace
}  // namespace fc::coretest
