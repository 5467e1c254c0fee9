// The web build's figures in Debian's chromium at a phone's size, against a real pairly-server:
//   bytes on the wire before the agreement is drawn, and for a whole game (every screen visited,
//   plus what the whole build weighs as served); time from navigation to the first drawn screen
//   with the CPU slowed four times; frame times while cards turn on the 100-card seasonal board
//   (median, p99); the page's memory there (JS heap and WebAssembly).
// Run by bench/web.sh; prints one line per figure.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launchPhone, closePhone } = require('../tests/web/harness/browser');
const { PairlyServer } = require('../tests/web/harness/server');
const { Game } = require('../tests/web/harness/game');

const WEB_BUILD = process.env.PAIRLY_WEB_BUILD;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// What the whole build costs a browser that takes brotli: each file's .br copy when it has one.
function servedSize(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.name.startsWith('.')) continue;
    if (entry.isDirectory()) total += servedSize(full);
    else if (!/\.(br|gz)$/.test(entry.name)) total += fs.statSync(fs.existsSync(`${full}.br`) ? `${full}.br` : full).size;
  }
  return total;
}

// Bytes on the wire for the page and its service worker (which fetches files for the page's cache
// itself): each response from the network, encoded, with its header; answers the worker gave the
// page from that cache cost nothing more.
function countBytes(context) {
  const counter = { bytes: 0, pending: [] };
  context.on('requestfinished', (request) => {
    counter.pending.push((async () => {
      const response = await request.response();
      if (!response || response.fromServiceWorker()) return;
      const sizes = await request.sizes();
      counter.bytes += sizes.responseBodySize + sizes.responseHeadersSize;
    })().catch(() => {}));
  });
  counter.total = async () => {
    await Promise.all(counter.pending);
    return counter.bytes;
  };
  return counter;
}

async function visitEveryScreen(game) {
  const screens = [
    ['btnCampaign', 'Campaign'], ['btnFreePlay', 'Freeplay'], ['btnEvents', 'Event'], ['btnShop', 'Shop'],
    ['btnProfile', 'Profile'], ['btnDailyRewards', 'DailyReward'], ['btnSettings', 'Settings'],
  ];
  for (const [button, screen] of screens) {
    await game.tap(`Home/${button}`);
    await game.waitScreen(screen);
    await game.page.waitForTimeout(300);  // the screen's pictures arrive
    await game.tap(`${screen}/btnBack`);
    await game.waitScreen('Home');
  }
}

async function main() {
  if (!WEB_BUILD || !fs.existsSync(path.join(WEB_BUILD, 'index.html'))) {
    throw new Error(`no web build in ${WEB_BUILD}: make web first`);
  }
  const server = await new PairlyServer({ webRoot: WEB_BUILD }).start();
  try {
    // A first visit on a new phone, slowed four times.
    let phone = await launchPhone();
    const bytes = countBytes(phone.context);
    const cdp = await phone.context.newCDPSession(phone.page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const game = new Game(phone.page);
    await phone.page.goto(`${server.origin}/play/`);
    await game.ready();
    await game.waitPopup('POPUP_AGREEMENT');
    await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    const beforeAgreement = await bytes.total();
    const firstDraw = await phone.page.evaluate(() => window.pairlyTest.firstDraw);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`web: bytes before the agreement is drawn: ${mb(beforeAgreement)} (goal <= 3 MB)`);
    console.log(`web: navigation to the first drawn screen, CPU 4x slower: ${(firstDraw / 1000).toFixed(2)} s (goal <= 3 s)`);

    await game.tap('btnAgree');
    await game.waitScreen('APCampaign');
    await game.playPastTheTutorialPopup();
    await game.winTheBoard();
    await game.waitPopup('POPUP_RESULT');
    await game.tap('btnOKWin');
    await game.waitScreen('Home');
    await visitEveryScreen(game);

    // The seasonal board, while one runs.
    await game.tap('btnEvents');
    await game.waitScreen('Event');
    await game.tap('tabs/rbSeasonal');
    let board = null;
    if (await game.visible('panelUI/btnPlay')) {
      await game.tap('panelUI/btnPlay');
      await game.waitScreen('APCampaign');
      await game.playPastTheTutorialPopup();
      await game.waitFor('the cards to be dealt', async () => (await game.cards()).length > 0);
      const cards = await game.cards();
      await phone.page.evaluate(() => {
        window.benchFrames = [];
        let last = performance.now();
        const tick = (now) => { window.benchFrames.push(now - last); last = now; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      for (const card of cards.slice(0, 60)) await game.tap(card.path);
      const frames = await phone.page.evaluate(() => window.benchFrames.slice(1));
      const memory = await phone.page.evaluate(async () => {
        const js = performance.memory ? performance.memory.usedJSHeapSize : 0;
        const wasm = window.pairlyTest.wasmMemoryBytes ? window.pairlyTest.wasmMemoryBytes() : 0;
        // The browser's own total for the page (it needs the cross-origin isolation we have).
        const total = performance.measureUserAgentSpecificMemory
          ? (await performance.measureUserAgentSpecificMemory()).bytes : 0;
        return { js, wasm, total };
      });
      board = { cards: cards.length, frames, memory };
    }
    console.log(`web: bytes for the whole game (tutorial, every screen): ${mb(await bytes.total())}; the whole build as served: ${mb(servedSize(WEB_BUILD))} (goal <= 15 MB)`);
    if (board) {
      console.log(`web: frame interval on the ${board.cards}-card seasonal board while cards turn: median ${percentile(board.frames, 50).toFixed(1)} ms, p99 ${percentile(board.frames, 99).toFixed(1)} ms (${board.frames.length} frames)`);
      console.log(`web: page memory on that board: JS heap ${mb(board.memory.js)}, WebAssembly ${mb(board.memory.wasm)}, the browser's measure of the page ${mb(board.memory.total)}`);
    } else {
      console.log('web: no seasonal event runs today: no board figures');
    }
    await closePhone(phone);
    phone = null;
  } finally {
    await server.dispose();
  }
}

main().catch((error) => {
  console.error(`web bench: ${error.message}`);
  process.exit(1);
});
