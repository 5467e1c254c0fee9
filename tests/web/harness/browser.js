// Debian's chromium on PATH, headless, driven over the DevTools protocol by playwright-core — never
// a downloaded browser — as a phone held in landscape: 844 x 390 CSS pixels at a pixel ratio of
// 3, touch, mobile. Each profile is a fresh user-data folder, as a new phone would be.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const PHONE = { width: 844, height: 390 };

function findChromium() {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (make deps installs Debian\'s chromium)');
}

function freshFolder(label) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `pairly-${label}-`));
}

// One browser profile in `profile`, its own folder, so storage (IndexedDB, the device id) is its
// own; `device` is the window's size and kind (playwright's context options).
async function launch(profile, device) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // The sandbox needs an unprivileged user; as root chromium refuses to start with it, and
    // playwright then passes --no-sandbox itself.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    locale: 'en-US',
    timeout: 60000,
    ...device,
  });
  const page = context.pages()[0] || (await context.newPage());
  return { context, page, profile };
}

async function launchPhone({ profile = freshFolder('profile'), portrait = false } = {}) {
  const viewport = portrait ? { width: PHONE.height, height: PHONE.width } : PHONE;
  return launch(profile, { viewport, screen: viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
}

// A desktop browser window (the operator console's): a fresh profile, no touch, pixel ratio 1.
async function launchDesktop({ width = 1280, height = 800 } = {}) {
  return launch(freshFolder('profile'), { viewport: { width, height }, deviceScaleFactor: 1 });
}

async function closePhone(phone, { keepProfile = false } = {}) {
  await phone.context.close().catch(() => {});
  if (!keepProfile) fs.rmSync(phone.profile, { recursive: true, force: true });
}

module.exports = { PHONE, findChromium, freshFolder, launchPhone, launchDesktop, closePhone };
