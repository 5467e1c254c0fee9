// The operator console in the real browser (Debian's chromium, headless, a 1280 x 800 window)
// against the real pairly-server --console: an operator signs in, finds a player, grants with a
// reason and sees the balance, the ledger row and the trail; a viewer's grant and a change without
// the CSRF token are refused by the server; what players wrote shows as text and runs nothing;
// nothing of a page is off the screen's width. With PAIRLY_WEB_SCREENSHOTS set, the pictures of
// each page go there (docs/screenshots).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { launchDesktop, closePhone } = require('./harness/browser');
const { PairlyServer } = require('./harness/server');
const { api, signIn, picture, fitsTheWidth, watchThePolicy } = require('./harness/console');

const MARKUP_NAME = '<img src=x onerror=f()>';
const MARKUP_REASON = 'ticket 42 <img src=x onerror=alert(1)>';

async function newPlayer(server, device, displayName) {
  const signedIn = await api(server, '/v1/auth/device', { AndroidDeviceId: device, CreateAccount: true });
  await api(server, '/v1/account/display-name', { DisplayName: displayName }, signedIn.SessionTicket);
  return { id: signedIn.PlayerId, ticket: signedIn.SessionTicket };
}

async function grantByFunction(server, player, amount) {
  return fetch(`${server.origin}/v1/functions/execute`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${player.ticket}` },
    body: JSON.stringify({ FunctionName: 'giftGold', FunctionParameter: { amount, reason: '' } }),
  });
}

// Sends a change from the page the way a forged or stale page would: with or without the token.
function postFromPage(page, route, body, withToken) {
  return page.evaluate(async ({ route, body, withToken }) => {
    const session = await (await fetch('api/session')).json();
    const headers = { 'Content-Type': 'application/json' };
    if (withToken) headers['X-CSRF-Token'] = session.csrfToken;
    const response = await fetch(`api${route}`, { method: 'POST', headers, body: JSON.stringify(body) });
    return { status: response.status, body: await response.json() };
  }, { route, body, withToken });
}

test('the operator console in the browser', async (t) => {
  const server = new PairlyServer({ extra: ['--console'] });
  server.admin(['operator', 'add', 'sam', '--role', 'support'], 'sam-password-1\n');
  server.admin(['operator', 'add', 'val', '--role', 'viewer'], 'val-password-1\n');
  await server.start();
  const browser = await launchDesktop();
  t.after(async () => {
    await closePhone(browser);
    await server.dispose();
  });
  const { page } = browser;
  const dialogs = [];
  page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.dismiss().catch(() => {}); });
  const failures = [];
  page.on('pageerror', (error) => failures.push(String(error)));
  // The pages run under the strict policy without breaking it: no inline script or style of theirs.
  const noViolations = await watchThePolicy(browser);

  const kim = await newPlayer(server, 'device-kim', 'Kim Lee');
  const marked = await newPlayer(server, 'device-markup', MARKUP_NAME);
  for (let i = 0; i < 5; i += 1) assert.equal((await grantByFunction(server, kim, 25000)).status, 200);
  await api(server, '/v1/player/purchase', { ItemId: 'BC_RED', VirtualCurrency: 'GD', Price: 1500 }, kim.ticket);
  await api(server, '/v1/player/data/update', { Data: { PLAYER_DATA: '{"level":12,"note":"<script>alert(1)</script>"}' } },
    kim.ticket);
  assert.equal((await grantByFunction(server, marked, 1000000)).status, 400, 'a grant past the cap is refused');

  await t.test('the sign-in page, and a wrong password refused', async () => {
    await page.goto(`${server.origin}/console/`);
    await page.waitForSelector('#sign-in:not([hidden])');
    assert.equal(await page.isHidden('#nav'), true, 'no section shows before signing in');
    await picture(page, 'sign-in');
    await page.fill('#sign-in input[name=name]', 'sam');
    await page.fill('#sign-in input[name=password]', 'not-the-password');
    await page.click('#sign-in button[type=submit]');
    await page.waitForFunction(() => document.getElementById('sign-in-error').textContent.length > 0);
    assert.match(await page.textContent('#sign-in-error'), /not right/);
  });

  await t.test('sign in and find a player', async () => {
    await signIn(page, server, 'sam', 'sam-password-1');
    assert.equal(await page.textContent('#who'), 'sam · support');
    assert.deepEqual(await page.$$eval('#nav a', (links) => links.map((a) => a.textContent)), ['Players', 'Audit', 'Title', 'Service']);
    await page.fill('#player-search input[name=q]', 'Kim');
    await page.click('#player-search button[type=submit]');
    await page.waitForSelector('#search-results table');
    const rows = await page.$$eval('#search-results tbody tr', (trs) => trs.map((tr) => tr.textContent));
    assert.equal(rows.length, 1);
    assert.ok(rows[0].includes(kim.id) && rows[0].includes('Kim Lee'), rows[0]);
    await picture(page, 'search');
    await fitsTheWidth(page, 'the search results');
    await noViolations('the search');
  });

  await t.test('a display name holding markup shows as text and runs nothing', async () => {
    await page.evaluate(() => { window.ran = false; window.f = () => { window.ran = true; }; });
    await page.fill('#player-search input[name=q]', 'onerror');
    await page.click('#player-search button[type=submit]');
    await page.waitForFunction((id) => document.querySelector('#search-results')?.textContent.includes(id), marked.id);
    const cells = await page.$$eval('#search-results tbody td', (tds) => tds.map((td) => td.textContent));
    assert.ok(cells.includes(MARKUP_NAME), JSON.stringify(cells));
    await page.click(`#search-results a:text("${marked.id}")`);
    await page.waitForSelector('#player-name');
    assert.equal(await page.textContent('#player-name'), MARKUP_NAME);
    assert.equal(await page.$$eval('img', (images) => images.length), 0, 'no element was made from the name');
    assert.equal(await page.evaluate(() => window.ran), false);
    assert.deepEqual(dialogs, []);
  });

  await t.test('grant with a reason: the balance, the ledger row and the trail', async () => {
    await page.goto(`${server.origin}/console/#/players/${kim.id}`);
    await page.waitForSelector('#balance-change');
    await picture(page, 'player');
    await fitsTheWidth(page, 'the player page');
    const before = Number(await page.textContent('#balances tbody tr:first-child td.number'));
    const code = await page.textContent('#balances tbody tr:first-child td:first-child');
    await page.selectOption('#balance-change select[name=code]', code);
    await page.fill('#balance-change input[name=amount]', '150');
    await page.fill('#balance-change input[name=reason]', MARKUP_REASON);
    await page.click('#balance-change button[value=grant]');
    await page.waitForSelector('#confirm[open]');
    const asked = await page.textContent('#confirm-text');
    assert.ok(asked.includes(`Grant 150 ${code} to ${kim.id}`) && asked.includes(`from ${before} to ${before + 150}`) &&
      asked.includes(MARKUP_REASON), asked);
    await picture(page, 'grant-confirm');
    await page.click('#confirm-ok');
    await page.waitForSelector('.notice.ok');
    assert.equal(await page.textContent('.notice.ok'), `${code} is now ${before + 150}.`);
    assert.equal(Number(await page.textContent('#balances tbody tr:first-child td.number')), before + 150);
    await page.waitForSelector('#ledger tbody tr');
    const ledgerRow = await page.$$eval('#ledger tbody tr:first-child td', (tds) => tds.map((td) => td.textContent));
    assert.deepEqual(ledgerRow.slice(1), [code, '+150', String(before + 150), 'console:sam', MARKUP_REASON]);
    const trailRow = await page.$$eval('#trail tbody tr:first-child td', (tds) => tds.map((td) => td.textContent));
    assert.equal(trailRow[1], 'sam');
    assert.equal(trailRow[2], 'grant');
    assert.equal(trailRow[4], MARKUP_REASON);
    assert.equal(await page.$$eval('img', (images) => images.length), 0, 'the reason made no element');
    assert.deepEqual(dialogs, []);
    await noViolations('the player page');
  });

  await t.test('a change without the CSRF token is refused', async () => {
    const grant = { playerId: kim.id, code: 'GD', amount: 5, reason: 'forged' };
    const refused = await postFromPage(page, '/players/grant', grant, false);
    assert.equal(refused.status, 403);
    assert.equal(refused.body.code, 4014);
    await page.reload();
    await page.waitForSelector('#trail');
    assert.ok(!(await page.textContent('#trail')).includes('forged'));
  });

  await t.test('the audit', async () => {
    await page.click('#nav a[data-section=audit]');
    await page.waitForSelector('#audit-refused table');
    assert.ok((await page.textContent('#audit-totals')).includes(kim.id));
    assert.ok((await page.textContent('#audit-refused')).includes(marked.id));
    assert.ok((await page.textContent('#audit-refused')).includes('GrantTooLarge'));
    await picture(page, 'audit');
    await fitsTheWidth(page, 'the audit');
    await noViolations('the audit');
  });

  await t.test('a viewer sees no change form and the server refuses a viewer\'s grant', async () => {
    await page.click('#sign-out');
    await page.waitForSelector('#sign-in:not([hidden])');
    await signIn(page, server, 'val', 'val-password-1');
    await page.goto(`${server.origin}/console/#/players/${kim.id}`);
    await page.waitForSelector('#balances');
    assert.equal(await page.$('#balance-change'), null);
    const refused = await postFromPage(page, '/players/grant', { playerId: kim.id, code: 'GD', amount: 5, reason: 'r' }, true);
    assert.equal(refused.status, 403);
    assert.equal(refused.body.code, 4013);
  });

  await t.test('with the server down, a page says it cannot reach it', async () => {
    await server.stop();
    await page.click('#nav a[data-section=audit]');
    await page.waitForSelector('#view .error');
    assert.match(await page.textContent('#view .error'), /could not reach its server/);
  });

  assert.deepEqual(failures, []);
});
