// Browser tests of the web build: headless Chromium (software WebGL) with a phone's screen, driven by
// puppeteer-core. scripts/web-test.sh builds build-web/, serves it and runs this file:
//   PW_WEB_URL=http://127.0.0.1:PORT/index.html PW_NATIVE=build/piecewise node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const http = require('node:http');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const base = process.env.PW_WEB_URL;
const native = process.env.PW_NATIVE;
const shots = process.env.PW_WEB_SHOTS || '';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = ms => new Promise(r => setTimeout(r, ms));
let browser;

test.before(async () => {
  assert.ok(base, 'PW_WEB_URL names the served page');
  // Sound waits for a gesture, as on a phone.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.CHROME || '/usr/bin/chromium', headless: 'new', args });
});
test.after(async () => { if (browser) await browser.close(); });

async function open(context, query) {
  const page = await context.newPage();
  await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36');
  await page.setViewport(phone);
  await page.goto(base + query, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => !!(window.piecewise && window.piecewise.ready), { timeout: 120000 });
  await page.evaluate(() => window.piecewise.ready);
  return page;
}

const records = async page => (await page.evaluate(() => window.piecewise.trace.slice()).catch(() => []))
  .map(l => JSON.parse(l));

async function until(page, pred, seconds, each) {
  for (let i = 0; i < seconds * 4; i++) {
    const r = await records(page);
    if (pred(r)) return r;
    if (each) await each(r);
    await sleep(250);
  }
  return null;
}

const levels = (r, event) => r.filter(x => x.kind === 'level' && x.event === event);
const saves = r => r.filter(x => x.kind === 'store' && x.key === 'GeneralSaveData').map(x => JSON.parse(x.value));
const shot = async (page, name) => { if (shots) await page.screenshot({ path: path.join(shots, name) }); };

// Taps Accept when the consent panel shows (and Close on a test ad), then the level's start and the
// pieces a solving order names, with real touch events, until `done` holds for the trace.
async function playByTouch(page, done, seconds, each) {
  let started = false;
  return until(page, done, seconds, async r => {
    if (each) await each(r);
    const p = await page.evaluate(() => {
      const pw = window.piecewise;
      // Consent first; a test ad that shows is closed, as a player would.
      for (const name of ['AcceptButton', 'DummyInterstitialAdCloseButton', 'DummyRewardedAdCloseButton']) {
        const a = pw.uiPoint(name);
        if (a) return { kind: 'ui', ...a };
      }
      if (pw.state() !== 'Gameplay') return null;
      const n = pw.nextPiece();
      return n ? { kind: 'piece', ...n } : null;
    });
    if (!p) return;
    if (p.kind === 'piece' && !started) {
      await page.touchscreen.tap(phone.width / 2, phone.height * 0.9);
      started = true;
      await sleep(600);
      return;
    }
    await page.touchscreen.tap(p.x, p.y);
    await sleep(p.kind === 'piece' ? 450 : 800);
  });
}

test('autoplay walks the levels and states of the native headless run', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pw-web-'));
  execFileSync(native, ['--headless', '--autoplay', '--levels', '3', '--seed', '1', '--trace', path.join(dir, 't.jsonl'),
    '--store', path.join(dir, 'prefs.sqlite')], { stdio: 'ignore', timeout: 120000 });
  const want = fs.readFileSync(path.join(dir, 't.jsonl'), 'utf8').trim().split('\n').map(l => JSON.parse(l));
  fs.rmSync(dir, { recursive: true, force: true });
  const context = await browser.createBrowserContext();
  const page = await open(context, '?autoplay=1&levels=3&seed=1&trace=1');
  const ok = await page.waitForFunction(() => window.piecewise.stopped, { timeout: 300000, polling: 500 }).then(() => true, () => false);
  const got = await records(page);
  await context.close();
  assert.ok(ok, 'the autoplayed run stops after three levels');
  const ids = r => levels(r, 'built').map(x => x.id);
  const states = r => r.filter(x => x.kind === 'state').map(x => x.to);
  assert.strictEqual(levels(got, 'finished').length, 3);
  assert.deepStrictEqual(ids(got), ids(want));
  assert.deepStrictEqual(states(got), states(want));
});

test('a fresh player accepts consent and solves a level by touch', async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, '?trace=1&skip-loading-wait=1');
  await shot(page, 'web-loading.png');
  let midPlay = false;
  const r = await playByTouch(page, r => levels(r, 'finished').length >= 1, 240, async r => {
    if (midPlay || r.filter(x => x.kind === 'log' && /mounted/.test(x.text || '')).length < 3) return;
    midPlay = true;
    await shot(page, 'web-midplay.png');
  });
  // The level's end may bring a (test) interstitial ad first: the player closes it.
  const panel = await until(page, r => r.some(x => x.kind === 'panel' && x.name === 'FinishSuccessPanel' && x.event === 'shown'), 30,
    async () => {
      const close = await page.evaluate(() => window.piecewise.uiPoint('DummyInterstitialAdCloseButton'));
      if (close) await page.touchscreen.tap(close.x, close.y);
    });
  await sleep(1500);
  await shot(page, 'web-success.png');
  await context.close();
  assert.ok(r, 'the level is solved by taps at nextPiece() points');
  assert.ok(r.some(x => x.kind === 'panel' && x.name === 'PrivacyPolicyPanel' && x.event === 'hidden'), 'consent was answered');
  assert.ok(panel, 'the success panel shows');
});

test('progress survives a reload and a killed tab', async () => {
  const context = await browser.createBrowserContext();
  let page = await open(context, '?autoplay=1&levels=1&seed=1&trace=1&skip-loading-wait=1');
  let r = await until(page, r => levels(r, 'finished').length >= 1 && saves(r).some(s => s.PlayerLinearLevelIndex >= 1), 300);
  assert.ok(r, 'a level is autoplayed');
  await page.waitForFunction(() => window.piecewise.stopped, { timeout: 60000 });
  const saved = saves(await records(page)).pop();
  // The game as the player finds it again: no autoplay, no touch yet.
  const resumed = async () => {
    const r = await until(page, r => levels(r, 'built').length > 0, 60);
    assert.ok(r, 'the game builds a level again');
    return { index: levels(r, 'built')[0].index, progress: await page.evaluate(() => window.piecewise.progress()) };
  };
  await page.goto(base + '?trace=1&skip-loading-wait=1', { waitUntil: 'load' });
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.piecewise.ready);
  let got = await resumed();
  assert.strictEqual(got.index, saved.PlayerLinearLevelIndex);
  assert.deepStrictEqual(got.progress, { level: saved.PlayerLinearLevelIndex, currency: saved.Currency });

  // Play on; the moment the next save is written, the tab's process is killed.
  await page.goto(base + '?autoplay=1&levels=3&seed=2&trace=1&skip-loading-wait=1', { waitUntil: 'load' });
  await page.evaluate(() => window.piecewise.ready);
  const session = await page.target().createCDPSession();
  const last = await page.evaluate(before => new Promise(resolve => {
    const pw = window.piecewise;
    const look = () => {
      const s = pw.trace.map(l => JSON.parse(l)).filter(x => x.kind === 'store' && x.key === 'GeneralSaveData')
        .map(x => JSON.parse(x.value)).filter(v => v.PlayerLinearLevelIndex > before);
      if (s.length) resolve(s[s.length - 1]); else setTimeout(look, 5);
    };
    look();
  }), saved.PlayerLinearLevelIndex);
  await session.send('Page.crash').catch(() => {});
  await page.close().catch(() => {});
  page = await open(context, '?trace=1&skip-loading-wait=1');
  got = await resumed();
  await context.close();
  assert.strictEqual(got.index, last.PlayerLinearLevelIndex);
  assert.deepStrictEqual(got.progress, { level: last.PlayerLinearLevelIndex, currency: last.Currency });
});

test('the consent lookup from a local server shows the panel for DE and not for US', async () => {
  const server = http.createServer((req, res) => {
    const country = req.url.includes('us') ? 'US' : 'DE';
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end(JSON.stringify({ countryCode: country, ipVersion: 4 }));
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const geo = 'http://127.0.0.1:' + server.address().port;
  const shown = {};
  try {
    for (const country of ['de', 'us']) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      // The game asks its geolocation address; the browser is pointed at the local server instead.
      await page.setRequestInterception(true);
      page.on('request', req => {
        if (req.url().startsWith('https://freeipapi.com/')) req.continue({ url: geo + '/' + country });
        else req.continue();
      });
      await page.setViewport(phone);
      await page.goto(base + '?trace=1&skip-loading-wait=1', { waitUntil: 'load', timeout: 120000 });
      await page.evaluate(() => window.piecewise.ready);
      const r = await until(page, r => r.some(x => x.kind === 'http') && r.some(x => x.kind === 'state' && x.to === 'Gameplay'), 60);
      await sleep(1500);
      const all = await records(page);
      await context.close();
      assert.ok(r, 'the game reaches gameplay (' + country + ')');
      const lookup = all.find(x => x.kind === 'http');
      assert.strictEqual(lookup.status, 200, 'the lookup is answered by the local server');
      shown[country] = all.some(x => x.kind === 'panel' && x.name === 'PrivacyPolicyPanel' && x.event === 'shown');
    }
  } finally {
    server.close();
  }
  assert.deepStrictEqual(shown, { de: true, us: false });
});

test('sound runs after the first touch', async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, '?trace=1&skip-loading-wait=1');
  // A phone's browser holds sound back until a gesture (headless Chromium may not): hold it here.
  const before = await page.evaluate(async () => {
    const c = AL.currentCtx.audioCtx;
    await c.suspend();
    return { state: window.piecewise.audioState(), sounds: window.piecewise.trace.filter(l => l.includes('"kind":"audio"')).length };
  });
  const accept = await page.waitForFunction(() => window.piecewise.uiPoint('AcceptButton'), { timeout: 30000 }).then(h => h.jsonValue());
  await page.touchscreen.tap(accept.x, accept.y);
  await page.waitForFunction(() => window.piecewise.audioState() === 'running', { timeout: 10000 }).catch(() => {});
  // The tap's sound is traced on the frame that handles the tap, which can come late on a busy machine.
  await page.waitForFunction(n => window.piecewise.trace.filter(l => l.includes('"kind":"audio"')).length > n,
    { timeout: 10000 }, before.sounds).catch(() => {});
  const after = await page.evaluate(async () => {
    const c = AL.currentCtx.audioCtx, t0 = c.currentTime;
    await new Promise(r => setTimeout(r, 500));
    return { state: window.piecewise.audioState(), advanced: c.currentTime - t0,
      sounds: window.piecewise.trace.filter(l => l.includes('"kind":"audio"')).length };
  });
  await context.close();
  assert.strictEqual(before.state, 'suspended');
  assert.strictEqual(after.state, 'running', 'the first touch starts the sound output');
  assert.ok(after.advanced > 0.2, 'the sound output is playing (' + after.advanced + ' s in 0.5 s)');
  assert.ok(after.sounds > before.sounds, 'the touch plays a sound');
});
