// The platform's browser forms in the real browser against the real service: the device's files
// in IndexedDB (a damaged one is set aside and the player comes back, as on the desktop), the
// crash reports of the page, the key store on WebCrypto (a password never in the clear, a key
// the page cannot read), and a still screen that draws nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchPhone, closePhone } = require('./harness/browser');
const { PairlyServer } = require('./harness/server');
const { Game } = require('./harness/game');

const WEB_BUILD = process.env.PAIRLY_WEB_BUILD;
const PASSWORD = 'correct horse battery';

if (!WEB_BUILD || !fs.existsSync(path.join(WEB_BUILD, 'index.html'))) {
  console.log(`skipped: there is no web build in ${WEB_BUILD} (make web)`);
  process.exit(process.env.PAIRLY_WEB_REQUIRED === '1' ? 1 : 77);
}

// The device's private folder as the page holds it: name → bytes (a Buffer).
async function deviceFiles(page) {
  const files = await page.evaluate(() => {
    const files = {};
    const walk = (folder) => {
      for (const name of Module.FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const file = `${folder}/${name}`;
        if (Module.FS.isDir(Module.FS.stat(file).mode)) walk(file);
        else files[file] = Array.from(Module.FS.readFile(file));
      }
    };
    walk('/data');
    return files;
  });
  return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes)]));
}

async function reload(phone, game) {
  await phone.page.reload();
  await game.ready();
}

async function pastTheTutorial(game) {
  await game.waitPopup('POPUP_AGREEMENT');
  await game.tap('btnAgree');
  await game.waitScreen('APCampaign');
  await game.waitPopup('POPUP_TUTORIAL');
  await game.tap('popupTutorial/btnPlay');
  await game.winTheBoard();
  await game.waitPopup('POPUP_RESULT');
  await game.tap('btnOKWin');
  await game.waitScreen('Home');
}

test('the browser forms of the platform', async (t) => {
  const server = await new PairlyServer({ webRoot: WEB_BUILD }).start();
  const phone = await launchPhone();
  const messages = [];
  phone.page.on('console', (message) => messages.push(message.text()));
  t.after(async () => {
    await closePhone(phone);
    await server.dispose();
  });
  const game = new Game(phone.page);
  await phone.page.goto(`${server.origin}/play/`);
  await game.ready();
  await pastTheTutorial(game);

  await t.test('a still screen draws no frame', async () => {
    // The home screen has nothing that moves by itself: once it is drawn, the page waits.
    await phone.page.waitForTimeout(1000);
    const before = await phone.page.evaluate(() => window.pairlyTest.frames());
    await phone.page.waitForTimeout(2000);
    assert.equal(await phone.page.evaluate(() => window.pairlyTest.frames()), before);
  });

  await t.test('damaged device files are set aside and the player comes back to Home', async () => {
    for (const [file, damage] of [['/data/lsdp.cfg', 'S'], ['/data/lsds.cfg', ''], ['/data/.device-id', '\u0000\u0001']]) {
      await phone.page.evaluate(([name, bytes]) => {
        Module.FS.writeFile(name, bytes);
        return window.pairlyTest.flush();
      }, [file, damage]);
      await reload(phone, game);
      await game.waitScreen('Home');
      const files = await deviceFiles(phone.page);
      const aside = Object.keys(files).filter((name) => name.startsWith(`${file}.unreadable-`));
      assert.equal(aside.length, 1, `${file} set aside once: ${Object.keys(files)}`);
      assert.equal(files[aside[0]].toString('latin1'), damage, 'the damaged bytes are kept as they were');
      assert.notEqual(files[file].toString('latin1'), damage, `${file} written anew`);
    }
  });

  await t.test('an uncaught error of the page leaves a crash report that the next start tells of', async () => {
    await phone.page.evaluate(() => setTimeout(() => { throw new Error('a fault planted by the test'); }, 0));
    await phone.page.waitForFunction(() => Module.FS.readdir('/data/crash-reports').some((name) => name.startsWith('crash-')));
    // The player comes back a moment later (the report is in IndexedDB by then).
    await phone.page.evaluate(() => window.pairlyTest.flush());
    messages.length = 0;
    await reload(phone, game);
    await game.waitScreen('Home');
    const files = await deviceFiles(phone.page);
    const reports = Object.keys(files).filter((name) => /\/crash-reports\/crash-.*\.txt$/.test(name));
    assert.equal(reports.length, 1);
    const report = files[reports[0]].toString('utf8');
    assert.match(report, /^Pairly crash report\nversion: /);
    assert.match(report, /error: .*a fault planted by the test/);
    assert.ok(messages.some((line) => line.includes('the last run ended in a crash') && line.includes(reports[0])), messages.join('\n'));
  });

  await t.test('a password is kept sealed with a key the page cannot read', async () => {
    await game.tap('btnSettings');
    await game.waitScreen('Settings');
    await game.tap('btnLinkEmail');
    await game.type('popupLinked/inputEmail', 'grace@example.com');
    await game.type('popupLinked/inputPass', PASSWORD);
    await game.tap('popupLinked/btnLink');
    await game.waitScreen('Home');
    await phone.page.evaluate(() => window.pairlyTest.flush());
    const files = await deviceFiles(phone.page);
    assert.ok(files['/data/lscu.cfg'], 'the credential is kept');
    for (const [name, bytes] of Object.entries(files)) assert.ok(!bytes.includes(PASSWORD), `${name} holds the password in the clear`);
    const key = await phone.page.evaluate(() => new Promise((resolve) => {
      const opening = indexedDB.open('pairly-keystore', 1);
      opening.onsuccess = () => {
        const reading = opening.result.transaction('keys').objectStore('keys').getAll();
        reading.onsuccess = async () => {
          const [kept] = reading.result;
          const exported = await crypto.subtle.exportKey('raw', kept).then(() => true, () => false);
          resolve({ count: reading.result.length, algorithm: kept.algorithm.name, extractable: kept.extractable, exported });
        };
      };
    }));
    assert.deepEqual(key, { count: 1, algorithm: 'AES-GCM', extractable: false, exported: false });
    // The next start opens the sealed password with the same key: the sign-in is kept.
    await reload(phone, game);
    await game.waitScreen('Home');
  });
});
