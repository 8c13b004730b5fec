#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

// A 16-bit stereo 44.1 kHz clip of `seconds` holding one level throughout (0.5 is half scale),
// or rising from 0 to that level.
void WriteWav(const std::string& path, double seconds, float level, bool rising = false) {
  const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 4;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < frames * 2; i++) {
    const float at = rising ? level * float(i / 2) / float(frames) : level;
    const int16_t sample = static_cast<int16_t>(at * 32768);
    out.write(reinterpret_cast<const char*>(&sample), 2);
  }
}

std::string SoundsFolder() {
  static std::string folder = [] {
    // One folder per process: ctest runs tests side by side, each rewriting these files.
    std::string dir = ::testing::TempDir() + "io_sounds-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    WriteWav(dir + "/beep.wav", 0.1, 0.5f);
    WriteWav(dir + "/music.wav", 0.5, 0.5f);
    WriteWav(dir + "/hum.wav", 2.0, 0.25f);
    WriteWav(dir + "/ramp.wav", 0.05, 0.5f, true);
    return dir;
  }();
  return folder;
}

// A room with `count` speakers of the same fields: "Speaker", "Speaker2", ...
struct Sound {
  Engine engine;
  AudioSystem& audio = AudioSystem::Of(engine);
  std::vector<AudioSource*> speakers;
  AudioSource* speaker = nullptr;
  explicit Sound(const std::string& fields = R"({"clip": "beep"})", int count = 1) {
    audio.soundsFolder = SoundsFolder();
    Json scene = Json::parse(R"({"name": "S", "objects": [{"name": "Room", "children": []}]})");
    for (int i = 0; i < count; i++)
      scene["objects"][0]["children"].push_back(
          {{"name", i ? "Speaker" + std::to_string(i + 1) : "Speaker"}, {"components", {{"AudioSource", Json::parse(fields)}}}});
    engine.LoadSceneNow(scene, "test");
    for (Transform* t : engine.FindActiveByName("Room")->transform().children())
      speakers.push_back(t->gameObject().GetComponent<AudioSource>());
    speaker = speakers[0];
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
  // What the device mixes next, one channel.
  float level() {
    float out[512];
    audio.Mix(out, 256);
    return out[100];
  }
};

TEST(Audio, EverySoundStartedIsRecordedWithTimeObjectAndClip) {
  Sound s;
  s.engine.time().timeScale = 0.5f;
  s.frames(6);
  s.speaker->Play();
  s.speaker->PlayOneShot("click");
  s.speaker->PlayOneShot();
  ASSERT_EQ(s.audio.played().size(), 3u);
  EXPECT_NEAR(s.audio.played()[0].time, 0.05, 1e-6);  // scaled time
  EXPECT_EQ(s.audio.played()[0].object, "Room/Speaker");
  EXPECT_EQ(s.audio.played()[0].clip, "beep");
  EXPECT_EQ(s.audio.played()[1].clip, "click");
  EXPECT_EQ(s.audio.played()[2].clip, "beep");
}

TEST(Audio, ASoundPlaysForItsClipsLengthInUnscaledTime) {
  Sound s;
  EXPECT_NEAR(s.audio.ClipLength("beep"), 0.1, 1e-4);
  s.engine.time().timeScale = 0.0001f;
  s.speaker->Play();
  EXPECT_TRUE(s.speaker->isPlaying());
  s.frames(5);
  EXPECT_TRUE(s.speaker->isPlaying());
  s.frames(2);
  EXPECT_FALSE(s.speaker->isPlaying());
}

TEST(Audio, ALoopPlaysUntilStopped) {
  Sound s(R"({"clip": "beep", "loop": true})");
  s.speaker->Play();
  s.frames(60);
  EXPECT_TRUE(s.speaker->isPlaying());
  s.speaker->Stop();
  EXPECT_FALSE(s.speaker->isPlaying());
}

TEST(Audio, OneShotsOverlapAndPlayStartsTheClipOver) {
  Sound s(R"({"clip": "music"})");
  s.speaker->Play();
  s.frames(12);  // 0.2 s of 0.5
  s.speaker->PlayOneShot("beep");
  s.frames(12);  // 0.4 s: the clip still plays, the one-shot has ended
  EXPECT_TRUE(s.speaker->isPlaying());
  s.speaker->Play();  // from the start again
  s.frames(24);
  EXPECT_TRUE(s.speaker->isPlaying());
  s.frames(8);
  EXPECT_FALSE(s.speaker->isPlaying());
  s.speaker->PlayOneShot("beep");
  EXPECT_TRUE(s.speaker->isPlaying());  // a one-shot alone plays too
  s.speaker->Stop();                    // and Stop ends it
  EXPECT_FALSE(s.speaker->isPlaying());
  EXPECT_EQ(s.audio.played().size(), 4u);
}

TEST(Audio, AMissingClipIsRecordedAndSilentWithoutALogLineHeadless) {
  Sound s(R"({"clip": "nothing-here"})");
  s.speaker->Play();
  s.speaker->PlayOneShot("nothing-here");
  s.frames(1);
  EXPECT_FALSE(s.speaker->isPlaying());
  EXPECT_EQ(s.audio.played().size(), 2u);
  EXPECT_TRUE(s.engine.log().lines().empty());
  Json services = Json::object();
  s.audio.Report(services);
  EXPECT_EQ(services["audio"]["device"], false);
  EXPECT_EQ(services["audio"]["missingClips"], Json::array({"nothing-here"}));
}

TEST(Audio, PlayOnAwakePlaysEachTimeTheSourceIsEnabledAndDisablingStopsIt) {
  Sound s(R"({"clip": "beep", "loop": true, "playOnAwake": true})");
  EXPECT_TRUE(s.speaker->isPlaying());
  s.engine.FindActiveByName("Room")->SetActive(false);
  EXPECT_FALSE(s.speaker->isPlaying());
  s.speaker->Play();  // an inactive source plays nothing
  EXPECT_FALSE(s.speaker->isPlaying());
  s.engine.FindByPath("Room")->SetActive(true);
  EXPECT_TRUE(s.speaker->isPlaying());
  EXPECT_EQ(s.audio.played().size(), 2u);
  s.engine.Destroy(s.engine.FindActiveByName("Room"));
  s.frames(1);
  EXPECT_TRUE(s.engine.objects().empty());
}

TEST(Audio, AnEmptyClipPlaysNothing) {
  Sound s(R"({"clip": ""})");
  s.speaker->Play();
  s.speaker->PlayOneShot("");
  EXPECT_TRUE(s.audio.played().empty());
}

TEST(Audio, FieldsAreDeclared) {
  Sound s(R"({"clip": "beep", "volume": 0.3, "loop": true, "playOnAwake": false})");
  EXPECT_EQ(s.speaker->clip, "beep");
  EXPECT_FLOAT_EQ(s.speaker->volume, 0.3f);
  EXPECT_TRUE(s.speaker->loop);
  EXPECT_EQ(AudioSource::StaticClass().field("isPlaying")->get(*s.speaker), false);
}

// With a device (SDL's dummy driver, which needs no sound card), every playing sound is mixed
// with its source's volume, and volume changes are heard while the sound plays.
TEST(Audio, WithADeviceSoundsAreMixedWithTheirVolumes) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s(R"({"clip": "music", "loop": true, "volume": 0.5})");
  if (!s.audio.OpenDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  EXPECT_TRUE(s.audio.deviceOpen());
  float out[512];
  auto level = [&] {
    s.audio.Mix(out, 256);
    return out[100];
  };
  EXPECT_NEAR(level(), 0.0f, 1e-6);
  s.speaker->Play();
  EXPECT_NEAR(level(), 0.25f, 1e-3);
  EXPECT_NEAR(out[101], 0.25f, 1e-3);  // both channels
  s.speaker->volume = 1;
  s.frames(1);
  EXPECT_NEAR(level(), 0.5f, 1e-3);
  s.speaker->PlayOneShot("hum");
  EXPECT_NEAR(level(), 0.75f, 1e-3);
  s.speaker->Stop();
  EXPECT_NEAR(level(), 0.0f, 1e-6);
  // With a device, a missing clip is written to the log, once.
  s.speaker->PlayOneShot("nothing-here");
  s.speaker->PlayOneShot("nothing-here");
  EXPECT_NEAR(level(), 0.0f, 1e-6);
  ASSERT_EQ(s.engine.log().lines().size(), 1u);
  EXPECT_NE(s.engine.log().lines()[0].find("Sound clip \"nothing-here\" is missing"), std::string::npos);
}

// The pitch is how fast the clip is read: on a rising clip, the level reached after so many
// frames of output grows with it, between the clip's frames too, and a change is heard at once.
TEST(Audio, WithADeviceThePitchSetsHowFastTheClipPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s(R"({"clip": "ramp", "loop": true})");
  if (!s.audio.OpenDevice()) GTEST_SKIP() << "no audio device";
  const float rampFrames = 0.05f * 44100;
  for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(pitch);
    s.speaker->pitch = pitch;
    s.speaker->Play();
    float out[512];
    s.audio.Mix(out, 256);
    EXPECT_NEAR(out[201 * 2], 0.5f * 201 * pitch / rampFrames, 2e-4);
    s.speaker->Stop();
  }
  s.speaker->pitch = 1;
  s.speaker->Play();
  float out[512];
  s.audio.Mix(out, 256);
  s.speaker->pitch = 2;
  s.frames(1);
  s.audio.Mix(out, 100);
  EXPECT_NEAR(out[99 * 2], 0.5f * (256 + 99 * 2) / rampFrames, 2e-4);
}

// Each source ends only its own sounds and voices, right away and after the frame has tidied
// the voices away of those that ended.
TEST(Audio, WithADeviceStoppingASourceLeavesTheOthersHeard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s(R"({"clip": "music", "loop": true})", 3);
  if (!s.audio.OpenDevice()) GTEST_SKIP() << "no audio device";
  AudioSource &a = *s.speakers[0], &b = *s.speakers[1], &c = *s.speakers[2];
  a.volume = 0.1f;
  b.volume = 0.2f;
  c.volume = 0.4f;
  for (AudioSource* speaker : s.speakers) speaker->Play();
  EXPECT_NEAR(s.level(), 0.35f, 1e-3);
  a.Stop();
  EXPECT_NEAR(s.level(), 0.3f, 1e-3);
  s.frames(1);
  c.Stop();
  EXPECT_NEAR(s.level(), 0.1f, 1e-3);
  a.Play();
  s.frames(1);
  b.Stop();
  EXPECT_NEAR(s.level(), 0.05f, 1e-3);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
  EXPECT_FALSE(c.isPlaying());
  // A short one-shot ends by itself; its place goes to a sound of another source.
  b.PlayOneShot("beep");
  s.frames(8);
  EXPECT_FALSE(b.isPlaying());
  c.PlayOneShot("hum");
  EXPECT_TRUE(c.isPlaying());
  b.Stop();
  EXPECT_NEAR(s.level(), 0.05f + 0.1f, 1e-3);
}

// Play starts a looping clip over: one voice of it, and the one-shots of the source go on.
TEST(Audio, WithADeviceRestartingALoopKeepsItsOneShots) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s(R"({"clip": "music", "loop": true, "volume": 0.5})");
  if (!s.audio.OpenDevice()) GTEST_SKIP() << "no audio device";
  s.speaker->Play();
  s.speaker->PlayOneShot("hum");
  s.speaker->PlayOneShot("hum");
  EXPECT_NEAR(s.level(), 0.5f, 1e-3);
  s.frames(1);
  s.speaker->Play();
  EXPECT_NEAR(s.level(), 0.5f, 1e-3);
  s.frames(1);
  s.speaker->Play();
  s.speaker->volume = 0.8f;
  s.frames(1);
  EXPECT_NEAR(s.level(), 0.8f, 1e-3);
  s.speaker->Stop();
  EXPECT_NEAR(s.level(), 0.0f, 1e-6);
  EXPECT_FALSE(s.speaker->isPlaying());
}

TEST(Audio, ASoundThatPlaysWhenTheDeviceOpensIsHeard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s(R"({"clip": "music", "loop": true})");
  s.speaker->Play();
  s.frames(3);
  if (!s.audio.OpenDevice()) GTEST_SKIP() << "no audio device";
  float out[512];
  s.audio.Mix(out, 256);
  EXPECT_NEAR(out[0], 0.5f, 1e-3);
}

}  // namespace
}  // namespace fc
