// The web build played as on a phone: through the intro and menus into the city by touch, into
// the car with a tap, driving with two fingers on the pedal and the steering button, an option
// changed, the controls inside the screen and as large as sideways when the phone is turned
// upright (where a tap puts the sideways hint away), the controls clear of a notch and the home
// bar, the option and the money still there after a reload and offline, the back button's pause
// menu, and the game started again after Quit. Screenshots go to build-web/browser-shots/.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage, state, find, centre, pageRect, canvasArea, touch, tap, until, sleep } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const build = path.resolve(process.env.WEB_BUILD || path.join(root, "build-web"));
const shots = path.join(build, "browser-shots");
fs.mkdirSync(shots, { recursive: true });

// Each screen's way on; at the dealer the taxi is bought first with the fifty a new game has.
function way(st) {
  if (st.scene === "CarDealer")
    return (find(st, "Canvas/ButtonRow/BuyButton") || {}).active ? "Canvas/ButtonRow/BuyButton" : "Canvas/ButtonRow/PlayButton";
  return { Intro: "Canvas/SkipButton", PrivacyScene: "Canvas/Panel/AcceptButton", MainMenu: "Canvas/PlayButton" }[st.scene];
}

function controlsOf(st) {
  return (st.objects || []).filter((o) => o.active && o.components.RectTransform &&
    (o.components.Button || o.components.DrivingButton || o.components.UIInteractionButton || o.components.Joystick));
}

// Every control inside the game's screen.
function expectInside(st) {
  const controls = controlsOf(st);
  assert.ok(controls.length > 0);
  for (const c of controls) {
    const [x, y, w, h] = c.components.RectTransform.screenRect;
    assert.ok(x >= -0.5 && y >= -0.5 && x + w <= st.screen[0] + 0.5 && y + h <= st.screen[1] + 0.5,
              `${c.path} at ${[x, y, w, h]} leaves the ${st.screen} screen`);
  }
  return controls;
}

// Each control's size on the page, CSS pixels.
async function sizesOnPage(page, st) {
  const sizes = {};
  for (const c of controlsOf(st)) sizes[c.path] = (await pageRect(page, st, c.path)).slice(2);
  return sizes;
}

// The share of a screenshot's pixels that are not near black (sampled), read in the page.
async function litShare(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let lit = 0, seen = 0;
    for (let i = 0; i < d.length; i += 4 * 97, seen++) if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
    return lit / seen;
  }, png);
}

function carOf(st) {
  return (st.objects || []).find((o) => o.components.CarController);
}

test("a phone plays the city by touch and keeps its settings across a reload", { timeout: 600000 }, async () => {
  const { server, url } = await serve(build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-chromium-"));
  const browser = await launch(profile);
  try {
    const { page, cdp } = await phonePage(browser, 960, 540, 2);
    await page.goto(url, { waitUntil: "load" });
    await until(page, "the first scene", (st) => !!st.scene);
    await page.screenshot({ path: path.join(shots, "1-intro.png") });
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // As a phone's browser holds it until a gesture (headless Chromium lets it start at once).
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await sound(), "suspended");

    // Through the intro and the menus, a tap on each screen's way on.
    const end = Date.now() + 120000;
    for (let st = await state(page); st.scene !== "GameScene"; st = await state(page)) {
      if (Date.now() > end) {
        await page.screenshot({ path: path.join(shots, "stuck.png") });
        const control = find(st, way(st));
        assert.fail(`stuck in ${st.scene}: ${JSON.stringify(control && { active: control.active, rect: control.components.RectTransform.screenRect })}`);
      }
      if (way(st)) await tap(page, cdp, way(st));
      await sleep(700);
    }
    assert.equal(await sound(), "running", "the first touch started the sound");
    let st = await until(page, "the city's controls", (s) => (find(s, "Canvas/WalkControls/GetInButton") || {}).active);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, "2-city.png") });

    // Into the car with a tap on "Get in".
    assert.ok(await tap(page, cdp, "Canvas/WalkControls/GetInButton"));
    st = await until(page, "the driving controls", (s) => (find(s, "Canvas/DriveControls") || {}).active);
    const before = carOf(st);

    // Gas and steering held by two fingers at once.
    const gas = await centre(page, st, "Canvas/DriveControls/GasPedal");
    const steer = await centre(page, st, "Canvas/DriveControls/SteerRight");
    assert.ok(gas && steer);
    await touch(cdp, "touchStart", [{ ...gas, id: 1 }, { ...steer, id: 2 }]);
    for (let i = 0; i < 15; i++) {
      await sleep(200);
      await touch(cdp, "touchMove", [{ ...gas, id: 1 }, { ...steer, id: 2 }]);
    }
    st = await state(page);
    await page.screenshot({ path: path.join(shots, "3-driving.png") });
    await touch(cdp, "touchEnd", []);
    // Both fingers count: the car went forward under the pedal and turned under the steering.
    const after = carOf(st);
    const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    const yaw = Math.abs(after.rotation[1] - before.rotation[1]);
    const turned = Math.min(yaw, 360 - yaw);
    assert.ok(moved > 1.0, `the car moved ${moved.toFixed(2)} m under the pedal`);
    assert.ok(turned > 2.0, `the car turned ${turned.toFixed(1)} degrees under the steering`);

    // An option changed: the picture quality, twice (Medium to High, then Low), the city drawn
    // at each behind the panel.
    await sleep(500);
    assert.ok(await tap(page, cdp, "Canvas/OptionsButton"));
    st = await until(page, "the options", (s) => (find(s, "Canvas/OptionsPanel") || {}).active);
    for (const name of ["high", "low"]) {
      const quality = st.store.Graphics ? st.store.Graphics.value : null;
      assert.ok(await tap(page, cdp, "Canvas/OptionsPanel/QualityDropdown"));
      st = await until(page, "the quality to change", (s) => s.store.Graphics && s.store.Graphics.value !== quality, 30000);
      await sleep(500);
      const lit = await litShare(page, await page.screenshot({ path: path.join(shots, `4-options-${name}.png`), encoding: "base64" }));
      assert.ok(lit > 0.8, `at quality ${st.store.Graphics.value} ${(100 * lit).toFixed(0)} % of the picture is lit`);
    }
    const kept = { Graphics: st.store.Graphics.value, Money: st.store.Money.value };

    // Upright: the controls are laid out again inside the screen, each as large as sideways.
    const sideways = await sizesOnPage(page, st);
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    st = await until(page, "the upright layout", (s) => s.screen && s.screen[1] > s.screen[0], 30000);
    await sleep(500);
    st = await state(page);
    for (const c of expectInside(st)) {
      const [w, h] = (await pageRect(page, st, c.path)).slice(2);
      const [sw, sh] = sideways[c.path];
      assert.ok(Math.abs(w - sw) < 1 && Math.abs(h - sh) < 1, `${c.path} is ${w}x${h} upright, ${sw}x${sh} sideways`);
    }
    // The city asks for the phone turned sideways; a tap plays on upright.
    const hint = () => page.evaluate(() => document.getElementById("turn").classList.contains("shown"));
    await sleep(700);
    assert.ok(await hint(), "the sideways hint shows upright in the city");
    await page.screenshot({ path: path.join(shots, "5-upright-hint.png") });
    await page.tap("#turn");
    await sleep(1200);
    assert.ok(!(await hint()), "a tap puts the sideways hint away");
    await page.screenshot({ path: path.join(shots, "5-upright.png") });
    await page.setViewport({ width: 960, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

    // A notch at each side and the home bar: the game's screen is the safe area, its controls in it.
    const insets = { left: 44, right: 44, top: 0, bottom: 21 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    st = await until(page, "the safe area", (s) => s.screen && s.screen[0] === 960 - 88 && s.screen[1] === 540 - 21, 30000);
    const area = await canvasArea(page);
    assert.deepEqual(area, [insets.left, 0, 960 - 88, 540 - 21]);
    expectInside(st);
    await page.screenshot({ path: path.join(shots, "5-safe-area.png") });
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });

    // A reload a second later finds the option and the money as they were.
    await sleep(1200);
    await page.reload({ waitUntil: "load" });
    st = await until(page, "the game after the reload", (s) => !!s.scene && !!s.store);
    assert.equal(st.store.Graphics && st.store.Graphics.value, kept.Graphics);
    assert.equal(st.store.Money && st.store.Money.value, kept.Money);
    await page.screenshot({ path: path.join(shots, "6-reloaded.png") });

    // Offline, the service worker's copy of the build plays, with the same save.
    assert.ok(await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active)));
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    st = await until(page, "the game offline", (s) => !!s.scene && !!s.store);
    assert.equal(st.store.Money && st.store.Money.value, kept.Money);
    await page.setOfflineMode(false);

    // The phone's back button opens the pause menu instead of leaving the page (once touched).
    for (st = await state(page); st.scene !== "MainMenu"; st = await state(page)) {
      if (way(st)) await tap(page, cdp, way(st));
      await sleep(700);
    }
    await sleep(1000);
    await touch(cdp, "touchStart", [{ x: 480, y: 270 }]);
    await touch(cdp, "touchEnd", []);
    await sleep(300);
    await page.goBack();
    st = await until(page, "the pause menu", (s) => (find(s, "PauseMenu") || {}).active, 30000);
    assert.equal(new URL(page.url()).pathname, "/", "still on the game's page");
    await page.screenshot({ path: path.join(shots, "7-paused.png") });
    // Back again resumes; then, touched once more, back pauses again.
    await page.goBack();
    await until(page, "the game resumed", (s) => !find(s, "PauseMenu"), 30000);
    await touch(cdp, "touchStart", [{ x: 480, y: 270 }]);
    await touch(cdp, "touchEnd", []);
    await sleep(300);
    await page.goBack();
    st = await until(page, "the pause menu again", (s) => (find(s, "PauseMenu") || {}).active, 30000);

    // Quit leaves a screen whose tap starts the game again, not a still picture.
    const quit = (st.objects || []).find((o) => o.path.startsWith("PauseMenu/") && o.name === "Quit");
    assert.ok(quit && await tap(page, cdp, quit.path));
    await page.waitForSelector("#ended.shown", { timeout: 30000 });
    await page.screenshot({ path: path.join(shots, "8-ended.png") });
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.tap("#ended")]);
    await until(page, "the game again", (s) => !!s.scene && !!s.store);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
