// What the console's browser tests share: the player API a test sets its players up through, the
// console's sign-in, the pictures for docs/screenshots, the page width check and the watch on the
// strict policy.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const PICTURES = process.env.PAIRLY_WEB_SCREENSHOTS || '';

// A player route of `server`, answered 200 (or the test fails saying what it answered).
async function api(server, route, body, ticket) {
  const response = await fetch(`${server.origin}${route}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(ticket ? { Authorization: `Bearer ${ticket}` } : {}) },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  assert.equal(response.status, 200, `${route}: ${JSON.stringify(answer)}`);
  return answer;
}

async function signIn(page, server, name, password) {
  await page.goto(`${server.origin}/console/`);
  await page.waitForSelector('#sign-in:not([hidden])');
  await page.fill('#sign-in input[name=name]', name);
  await page.fill('#sign-in input[name=password]', password);
  await page.click('#sign-in button[type=submit]');
  await page.waitForSelector('#nav:not([hidden]) a');
}

// With PAIRLY_WEB_SCREENSHOTS set, the page as docs/screenshots/console-NAME.png.
async function picture(page, name) {
  if (!PICTURES) return;
  fs.mkdirSync(PICTURES, { recursive: true });
  await page.screenshot({ path: path.join(PICTURES, `console-${name}.png`) });
}

// Nothing wider than the window: no sideways scrolling.
async function fitsTheWidth(page, what) {
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  assert.ok(widths[0] <= widths[1], `${what} is ${widths[0]} px wide in a ${widths[1]} px window`);
}

// Records every breach of the page's Content-Security-Policy from the next page loaded on; the
// check it gives fails when there was one.
async function watchThePolicy(browser) {
  await browser.context.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
  });
  return async (what) => assert.deepEqual(await browser.page.evaluate(() => window.violations), [], what);
}

module.exports = { api, signIn, picture, fitsTheWidth, watchThePolicy };
