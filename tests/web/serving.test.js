// pairly-server --web-root in the real browser, on a small page made here: the page at /play/
// runs its WebAssembly under the service's Content-Security-Policy, cross-origin isolated,
// reaches the API of its own origin and nothing else, gets the precompressed copies, and on a
// reload revalidates the page while the content-hashed files come from the cache. Also that the
// phone is the phone: its viewport, pixel ratio and touches.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { freshFolder, launchPhone, closePhone } = require('./harness/browser');
const { PairlyServer } = require('./harness/server');

// (module (func (export "add") (param i32 i32) (result i32) local.get 0 local.get 1 i32.add))
const ADD_WASM = Buffer.from('0061736d0100000001070160027f7f017f030201000707010361646400000a09010700200020016a0b', 'hex');

const PAGE = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><link rel="stylesheet" href="page.0a1b2c3d.css">
<script src="page.0a1b2c3d.js" defer></script>
<script>window.inlineScriptRan = true;</script></head>
<body><p id="sum"></p><p id="health"></p><p id="foreign"></p><p id="eval"></p><div id="turn">turn the phone</div></body></html>`;

const SCRIPT = `'use strict';
window.violations = [];
document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.effectiveDirective));
window.touches = [];
addEventListener('touchstart', (e) => window.touches.push([e.touches[0].clientX, e.touches[0].clientY]));
const show = (id, text) => { document.getElementById(id).textContent = text; };
WebAssembly.instantiateStreaming(fetch('add.0a1b2c3d.wasm'))
  .then(({ instance }) => show('sum', 'sum=' + instance.exports.add(2, 3)), (e) => show('sum', 'failed: ' + e));
fetch('/health').then((r) => r.json()).then((j) => show('health', j.status), (e) => show('health', 'failed: ' + e));
fetch('http://localhost:9/').then(() => show('foreign', 'reached'), () => show('foreign', 'blocked'));
try { show('eval', String(eval('1 + 1'))); } catch (e) { show('eval', 'blocked'); }
`;

const STYLE = '#turn { display: none; } @media (orientation: portrait) { #turn { display: block; } }';

function makeSite() {
  const site = freshFolder('site');
  const put = (name, bytes, copies = false) => {
    fs.writeFileSync(path.join(site, name), bytes);
    if (!copies) return;
    fs.writeFileSync(path.join(site, `${name}.br`), zlib.brotliCompressSync(bytes));
    fs.writeFileSync(path.join(site, `${name}.gz`), zlib.gzipSync(bytes));
  };
  put('index.html', PAGE, true);
  put('page.0a1b2c3d.js', SCRIPT, true);
  put('page.0a1b2c3d.css', STYLE);
  put('add.0a1b2c3d.wasm', ADD_WASM, true);
  return site;
}

test('the web root in the browser', async (t) => {
  const site = makeSite();
  const server = await new PairlyServer({ webRoot: site }).start();
  const phone = await launchPhone();
  t.after(async () => {
    await closePhone(phone);
    await server.dispose();
    fs.rmSync(site, { recursive: true, force: true });
  });
  const { page } = phone;
  const responses = new Map();
  page.on('response', (response) => responses.set(new URL(response.url()).pathname, response));
  const text = (id) => page.locator(`#${id}`).textContent();

  await t.test('the page runs its wasm under the policy and reaches only its own origin', async () => {
    await page.goto(`${server.origin}/play`);
    assert.equal(new URL(page.url()).pathname, '/play/');
    await page.waitForFunction(() => ['sum', 'health', 'foreign', 'eval'].every((id) => document.getElementById(id).textContent));
    assert.equal(await text('sum'), 'sum=5');
    assert.equal(await text('health'), 'ok');
    assert.equal(await text('foreign'), 'blocked');
    assert.equal(await text('eval'), 'blocked');
    assert.equal(await page.evaluate(() => window.inlineScriptRan), undefined);
    // Isolated, so the game's threads may share memory.
    assert.equal(await page.evaluate(() => crossOriginIsolated && typeof SharedArrayBuffer), 'function');
    const violations = await page.evaluate(() => window.violations);
    for (const directive of ['connect-src', 'script-src']) {
      assert.ok(violations.includes(directive), `no ${directive} violation in ${violations}`);
    }
  });

  await t.test('the browser gets the brotli copies with their types', async () => {
    const wasm = responses.get('/play/add.0a1b2c3d.wasm');
    assert.equal((await wasm.allHeaders())['content-encoding'], 'br');
    assert.equal((await wasm.allHeaders())['content-type'], 'application/wasm');
    assert.equal((await responses.get('/play/').allHeaders())['content-encoding'], 'br');
  });

  await t.test('a reload revalidates the page and takes the hashed files from the cache', async () => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    const seen = new Map();
    const fromCache = new Set();
    const onTheWire = new Map();  // what the server answered, before the cache merged a 304
    cdp.on('Network.requestServedFromCache', ({ requestId }) => fromCache.add(requestId));
    cdp.on('Network.responseReceivedExtraInfo', ({ requestId, statusCode }) => onTheWire.set(requestId, statusCode));
    cdp.on('Network.responseReceived', ({ requestId, response }) => {
      seen.set(new URL(response.url).pathname, { requestId, status: response.status, disk: response.fromDiskCache });
    });
    await page.reload();
    await page.waitForFunction(() => document.getElementById('sum').textContent === 'sum=5');
    const document = seen.get('/play/');
    assert.equal(onTheWire.get(document.requestId), 304, 'the page is asked again with its ETag');
    for (const name of ['/play/page.0a1b2c3d.js', '/play/add.0a1b2c3d.wasm']) {
      const entry = seen.get(name);
      assert.ok(entry, `${name} was not loaded`);
      assert.ok(entry.disk || fromCache.has(entry.requestId), `${name} came from the network again (status ${entry.status})`);
    }
    await cdp.detach();
  });

  await t.test('the phone has its size, its pixel ratio and touches', async () => {
    const screen = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio, navigator.maxTouchPoints > 0]);
    assert.deepEqual(screen, [844, 390, 3, true]);
    await page.touchscreen.tap(600, 200);
    assert.deepEqual(await page.evaluate(() => window.touches), [[600, 200]]);
    assert.equal(await page.locator('#turn').isVisible(), false);
    await page.setViewportSize({ width: 390, height: 844 });
    assert.equal(await page.locator('#turn').isVisible(), true);
  });
});
