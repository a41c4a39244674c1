// Browser test of the playable ad (scripts/playable.sh), run by scripts/web-test.sh beside the web build's
// tests: the one-file ad opened from disk in headless Chromium on a 360x640 touch phone, as an ad
// container shows it. Every request outside the file is blocked and counted, the page's storage throws
// as in a sandboxed frame (the game must use none and still run), and an MRAID stand-in is injected
// before load. The ad must wait for the container, stand still while not viewable, be solved by touches
// at nextPiece() points, end on the end card whose PlayButton calls mraid.open with the store address
// and, without a container, window.open.
//   PW_PLAYABLE=FILE tests a packed ad as it is instead of packing build-web/ with a 20 s play time.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.join(__dirname, '..', '..');
const storeUrl = process.env.PW_PLAYABLE_STORE || 'https://apps.example.com/piecewise?src=playable-test';
const shots = process.env.PW_WEB_SHOTS || '';
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sleep = ms => new Promise(r => setTimeout(r, ms));
let browser, file, dir;

test.before(async () => {
  file = process.env.PW_PLAYABLE;
  if (!file) {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pw-playable-'));
    file = path.join(dir, 'ad.html');
    execFileSync(path.join(root, 'scripts', 'playable.sh'), ['--seconds', '20', '--store-url', storeUrl, '--out', file],
      { stdio: ['ignore', 'inherit', 'inherit'] });
  }
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--allow-file-access-from-files'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.CHROME || '/usr/bin/chromium', headless: 'new', args });
});
test.after(async () => {
  if (browser) await browser.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// Injected before the page: storage that throws as in a sandboxed frame, and (with `mraid`) the container.
function sandbox(withMraid) {
  window.__touched = [];
  for (const name of ['localStorage', 'sessionStorage', 'indexedDB']) {
    Object.defineProperty(window, name, { configurable: true, get() { window.__touched.push(name); throw new DOMException('sandboxed', 'SecurityError'); } });
  }
  Object.defineProperty(document, 'cookie', { configurable: true, get() { window.__touched.push('cookie'); return ''; }, set() { window.__touched.push('cookie'); } });
  window.__opened = [];
  window.open = u => { window.__opened.push(u); return null; };
  if (!withMraid) return;
  const listeners = {};
  window.__mraid = { opened: [], state: 'loading', viewable: true };
  window.mraid = {
    getVersion: () => '3.0', getState: () => window.__mraid.state, isViewable: () => window.__mraid.viewable,
    addEventListener: (e, f) => { (listeners[e] = listeners[e] || []).push(f); },
    removeEventListener: (e, f) => { listeners[e] = (listeners[e] || []).filter(g => g !== f); },
    open: u => window.__mraid.opened.push(u), close: () => {}, useCustomClose: () => {},
    getPlacementType: () => 'interstitial',
  };
  window.__mraid.fire = (e, ...a) => (listeners[e] || []).forEach(f => f(...a));
  setTimeout(() => { window.__mraid.state = 'default'; window.__mraid.fire('ready'); }, 1500);
}

async function open(withMraid) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const outside = [];
  await page.setRequestInterception(true);
  page.on('request', q => {
    const u = q.url();
    if (u.startsWith('data:') || u.startsWith('blob:') || u === 'file://' + file) q.continue();
    else { outside.push(u); q.abort(); }
  });
  await page.evaluateOnNewDocument(sandbox, withMraid);
  await page.goto('file://' + file, { waitUntil: 'load', timeout: 120000 });
  return { page, outside };
}

const look = page => page.evaluate(() => {
  const pw = window.piecewise, b = pw.uiPoint('PlayButton');
  if (b) return { kind: 'cta', ...b };
  if (pw.state() !== 'Gameplay') return { kind: 'wait' };
  const n = pw.nextPiece();
  return n ? { kind: 'piece', ...n } : { kind: 'wait' };
}).catch(() => ({ kind: 'wait' }));
const frame = page => page.evaluate(() => window.piecewise.frame());
const records = async page => (await page.evaluate(() => window.piecewise.trace.slice())).map(l => JSON.parse(l));
const shot = async (page, name) => { if (shots) await page.screenshot({ path: path.join(shots, name) }); };

test('inside an MRAID container: waits for it, holds while hidden, is solved by touch, opens the store', async () => {
  const { page, outside } = await open(true);
  await sleep(700);
  assert.strictEqual(await frame(page), 0, 'the game started while the container was loading');
  await page.evaluate(() => window.piecewise.ready);
  assert.ok(await page.evaluate(() => window.piecewise.firstFrameMs) >= 1500, 'first frame before the container was ready');
  await sleep(1200);
  await shot(page, 'playable-start.png');

  await page.evaluate(() => { window.__mraid.viewable = false; window.__mraid.fire('viewableChange', false); });
  await sleep(300);
  const f0 = await frame(page);
  await sleep(1200);
  const f1 = await frame(page);
  assert.notStrictEqual(await page.evaluate(() => window.piecewise.audioState()), 'running', 'hidden, the sound kept running');
  await page.evaluate(() => { window.__mraid.viewable = true; window.__mraid.fire('viewableChange', true); });
  await sleep(600);
  const f2 = await frame(page);
  assert.ok(f1 - f0 <= 1, 'hidden, the ad kept running: ' + (f1 - f0) + ' frames');
  assert.ok(f2 - f1 >= 5, 'viewable again, the ad stayed still: ' + (f2 - f1) + ' frames');

  let started = false, taps = 0, cta = null;
  for (let i = 0; i < 600 && !cta; i++) {
    const p = await look(page);
    if (p.kind === 'cta') { cta = p; break; }
    if (p.kind !== 'piece') { await sleep(250); continue; }
    if (!started) { await page.touchscreen.tap(phone.width / 2, phone.height * 0.9); started = true; await sleep(800); continue; }
    await page.touchscreen.tap(p.x, p.y);
    if (++taps === 3) await shot(page, 'playable-mid-level.png');
    await sleep(400);
  }
  assert.ok(cta, 'no end card with a PlayButton');
  const trace = await records(page);
  assert.ok(trace.some(r => r.kind === 'level' && r.event === 'finished'), 'no level was solved by touch');
  // The card's button pops in over its first 1.4 s of game time (slow frames step at most 0.1 s).
  const cardFrame = await frame(page);
  for (let i = 0; i < 120 && await frame(page) < cardFrame + 30; i++) await sleep(250);
  await shot(page, 'playable-end-card.png');
  await page.touchscreen.tap(cta.x, cta.y);
  await sleep(500);
  assert.deepStrictEqual(await page.evaluate(() => window.__mraid.opened), [storeUrl]);
  assert.deepStrictEqual(await page.evaluate(() => window.__opened), [], 'window.open inside the container');
  assert.deepStrictEqual(trace.filter(r => r.kind === 'log' && r.level === 'error').map(r => r.text), []);
  // The runtime's fetch library probes indexedDB once and copes with the refusal; the game touches none.
  const touched = (await page.evaluate(() => window.__touched)).filter(n => n !== 'indexedDB');
  assert.deepStrictEqual([...new Set(touched)], [], 'storage used');
  assert.deepStrictEqual(outside, [], 'requests left the file');
  await page.close();
});

test('without a container: starts at once, ends on the play time, opens the store in a window', async () => {
  const { page, outside } = await open(false);
  await page.evaluate(() => window.piecewise.ready);
  let cta = null;
  for (let i = 0; i < 240 && !cta; i++) {
    const p = await look(page);
    if (p.kind === 'cta') cta = p; else await sleep(250);
  }
  assert.ok(cta, 'no end card after the play time');
  const card = (await records(page)).find(r => r.kind === 'playable' && r.event === 'end_card');
  assert.strictEqual(card && card.reason, 'time');
  await page.touchscreen.tap(cta.x, cta.y);
  await sleep(500);
  assert.deepStrictEqual(await page.evaluate(() => window.__opened), [storeUrl]);
  assert.deepStrictEqual(outside, [], 'requests left the file');
  await page.close();
});
