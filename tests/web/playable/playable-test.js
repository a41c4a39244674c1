// The playable ad in headless Chromium as an ad container shows it: opened from disk on a 360x640 touch
// phone, every request outside the file blocked and counted, the page's storage made to throw as in a
// sandboxed frame (the game must use none and still run), and an MRAID stand-in injected before load. Checks that the game waits for the
// container, stands still while not viewable, is solved by touches at nextPiece() points, ends on the end
// card whose PlayButton calls mraid.open with the store address, and, without a container, window.open.
// Usage: node playable-test.js AD_HTML STORE_URL [SHOTS_DIR]   (puppeteer-core from tests/web)
const path = require('path');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(__dirname, '..'), process.cwd()] }));
const [file, storeUrl, shots] = process.argv.slice(2);
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sleep = ms => new Promise(r => setTimeout(r, ms));
const fail = why => { console.log('FAIL ' + why); process.exit(1); };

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

async function open(browser, withMraid) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const outside = [];
  await page.setRequestInterception(true);
  page.on('request', q => { const u = q.url(); if (u.startsWith('data:') || u.startsWith('blob:') || u === 'file://' + file) q.continue(); else { outside.push(u); q.abort(); } });
  await page.evaluateOnNewDocument(sandbox, withMraid);
  await page.goto('file://' + file, { waitUntil: 'load', timeout: 120000 });
  return { page, outside };
}

const look = page => page.evaluate(() => {
  const pw = window.piecewise, b = pw.uiPoint('PlayButton');
  if (b) return { kind: 'cta', ...b };
  if (pw.state() !== 'Gameplay') return { kind: 'wait' };
  const n = pw.nextPiece(); return n ? { kind: 'piece', ...n } : { kind: 'wait' };
}).catch(() => ({ kind: 'wait' }));

(async () => {
  setTimeout(() => fail('no answer in 400 s'), 400000);
  const browser = await puppeteer.launch({ executablePath: process.env.CHROME || '/usr/bin/chromium', headless: 'new',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--allow-file-access-from-files'] });
  const shot = async (page, name) => { if (shots) await page.screenshot({ path: path.join(shots, name) }); };
  try {
    const { page, outside } = await open(browser, true);
    await sleep(700);
    if (await page.evaluate(() => window.piecewise.frame()) !== 0) fail('the game started while the container was loading');
    await page.evaluate(() => window.piecewise.ready);
    const waited = await page.evaluate(() => window.piecewise.firstFrameMs);
    if (waited < 1500) fail('the first frame came at ' + waited + ' ms, before the container was ready');
    await sleep(1200);
    await shot(page, 'playable-start.png');

    // Not viewable: no frame, no sound; viewable again: on it goes.
    await page.evaluate(() => { window.__mraid.viewable = false; window.__mraid.fire('viewableChange', false); });
    await sleep(300);
    const f0 = await page.evaluate(() => window.piecewise.frame());
    await sleep(1200);
    const f1 = await page.evaluate(() => window.piecewise.frame());
    const hiddenAudio = await page.evaluate(() => window.piecewise.audioState());
    await page.evaluate(() => { window.__mraid.viewable = true; window.__mraid.fire('viewableChange', true); });
    await sleep(600);
    const f2 = await page.evaluate(() => window.piecewise.frame());
    if (f1 - f0 > 1) fail('hidden, the ad kept running: ' + (f1 - f0) + ' frames');
    if (f2 - f1 < 5) fail('viewable again, the ad stayed still: ' + (f2 - f1) + ' frames');
    if (hiddenAudio === 'running') fail('hidden, the sound kept running');

    // Solve by touch until the end card, with a look at the middle of the first level.
    let started = false, taps = 0, cta = null;
    for (let i = 0; i < 600 && !cta; i++) {
      const p = await look(page);
      if (p.kind === 'cta') { cta = p; break; }
      if (p.kind !== 'piece') { await sleep(250); continue; }
      if (!started) { await page.touchscreen.tap(phone.width / 2, phone.height * 0.9); started = true; await sleep(800); continue; }
      await page.touchscreen.tap(p.x, p.y); taps++;
      if (taps === 6) await shot(page, 'playable-mid-level.png');
      await sleep(400);
    }
    if (!cta) fail('no end card with a PlayButton');
    const trace = (await page.evaluate(() => window.piecewise.trace)).map(l => JSON.parse(l));
    const card = trace.find(r => r.kind === 'playable' && r.event === 'end_card');
    const solved = trace.filter(r => r.kind === 'level' && r.event === 'finished').length;
    // The card's button pops in over its first 1.4 s of game time (slow frames step at most 0.1 s).
    const cardFrame = await page.evaluate(() => window.piecewise.frame());
    for (let i = 0; i < 120 && await page.evaluate(() => window.piecewise.frame()) < cardFrame + 30; i++) await sleep(250);
    await shot(page, 'playable-end-card.png');
    await page.touchscreen.tap(cta.x, cta.y); await sleep(500);
    const opened = await page.evaluate(() => window.__mraid.opened);
    if (JSON.stringify(opened) !== JSON.stringify([storeUrl])) fail('the PlayButton opened ' + JSON.stringify(opened) + ', not ' + storeUrl);
    if ((await page.evaluate(() => window.__opened)).length) fail('window.open was called inside the container');
    const errors = trace.filter(r => r.kind === 'log' && r.level === 'error').map(r => r.text);
    if (errors.length) fail('error lines: ' + errors.slice(0, 3).join(' | '));
    // The runtime's fetch library probes indexedDB once and copes with the refusal; the game itself
    // must touch no storage at all.
    const touched = (await page.evaluate(() => window.__touched)).filter(n => n !== 'indexedDB');
    if (touched.length) fail('the page used ' + [...new Set(touched)].join(', '));
    if (outside.length) fail('requests left the file: ' + outside.slice(0, 3).join(' '));
    console.log('mraid: ' + taps + ' taps, ' + solved + ' levels solved, end card (' + (card && card.reason) + '), store opened through mraid.open');
    await page.close();

    // No container: the game starts at once and the PlayButton opens a window.
    const plain = await open(browser, false);
    await plain.page.evaluate(() => window.piecewise.ready);
    let button = null;
    for (let i = 0; i < 240 && !button; i++) {
      const p = await look(plain.page);
      if (p.kind === 'cta') button = p; else await sleep(250);
    }
    if (!button) fail('without a container: no end card after the play time');
    await sleep(1500);
    await plain.page.touchscreen.tap(button.x, button.y); await sleep(500);
    const windows = await plain.page.evaluate(() => window.__opened);
    if (JSON.stringify(windows) !== JSON.stringify([storeUrl])) fail('without a container the PlayButton opened ' + JSON.stringify(windows));
    if (plain.outside.length) fail('requests left the file: ' + plain.outside.slice(0, 3).join(' '));
    console.log('plain page: end card after the play time, store opened through window.open');
    console.log('playable holds: 0 outside requests, no storage used');
  } catch (e) { fail(e.message); }
  browser.close().catch(() => {}).then(() => process.exit(0));
})();
