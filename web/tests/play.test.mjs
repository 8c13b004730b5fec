// The web build played as on a phone: through the intro and menus into the city by touch, into
// the car with a tap, driving with two fingers on the pedal and the steering button, an option
// changed, the controls inside the screen when the phone is turned upright, and the option and
// the money still there after a reload. Screenshots go to build-web/browser-shots/.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage, state, find, centre, touch, tap, until, sleep } from "./browser.mjs";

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

    // An option changed: the picture quality.
    await sleep(500);
    assert.ok(await tap(page, cdp, "Canvas/OptionsButton"));
    st = await until(page, "the options", (s) => (find(s, "Canvas/OptionsPanel") || {}).active);
    const quality = st.store.Graphics ? st.store.Graphics.value : null;
    assert.ok(await tap(page, cdp, "Canvas/OptionsPanel/QualityDropdown"));
    st = await until(page, "the quality to change", (s) => s.store.Graphics && s.store.Graphics.value !== quality, 10000);
    const kept = { Graphics: st.store.Graphics.value, Money: st.store.Money.value };
    await page.screenshot({ path: path.join(shots, "4-options.png") });

    // Upright: the controls are laid out again inside the screen.
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    st = await until(page, "the upright layout", (s) => s.screen && s.screen[1] > s.screen[0], 10000);
    await sleep(500);
    st = await state(page);
    const controls = controlsOf(st);
    assert.ok(controls.length > 0);
    for (const c of controls) {
      const [x, y, w, h] = c.components.RectTransform.screenRect;
      assert.ok(x >= -0.5 && y >= -0.5 && x + w <= st.screen[0] + 0.5 && y + h <= st.screen[1] + 0.5,
                `${c.path} at ${[x, y, w, h]} leaves the ${st.screen} screen`);
    }
    await page.screenshot({ path: path.join(shots, "5-upright.png") });
    await page.setViewport({ width: 960, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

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
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
