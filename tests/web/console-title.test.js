// The console's Title and Service pages in the real browser against two real pairly-server
// processes on one PostgreSQL database: the running title shown, a seed downloaded, edited and
// brought back shows its change entry by entry (and a broken one the import's refusal), applied it
// reaches the second server (its revision in the server list, its players' prices), and the
// Service page shows both servers' health and headline metrics, and a server that died as stale.
// With PAIRLY_WEB_SCREENSHOTS set, the pictures of the pages go there (docs/screenshots).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { launchDesktop, closePhone } = require('./harness/browser');
const { PairlyServer } = require('./harness/server');
const { api, signIn, picture, fitsTheWidth, watchThePolicy } = require('./harness/console');


// A database of its own on the run's PostgreSQL server, held until `release`; none where the
// machine cannot run PostgreSQL.
async function postgresDatabase() {
  const tool = process.env.PAIRLY_TEST_POSTGRES_TOOL;
  if (!tool || !fs.existsSync(tool)) return { why: `PAIRLY_TEST_POSTGRES_TOOL names no program (${tool})` };
  const child = spawn(tool, ['database'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const line = await new Promise((resolve) => {
    readline.createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', () => resolve(''));
  });
  const release = () => new Promise((resolve) => {
    if (child.exitCode !== null) { resolve(); return; }
    child.once('exit', resolve);
    child.stdin.end();
  });
  if (!line.startsWith('postgresql:')) {
    await release();
    return { why: line.replace(/^none /, '') || 'the PostgreSQL helper said nothing' };
  }
  return { url: line, release };
}

// The price a player of `server` is shown for a catalog item.
async function catalogPrice(server, itemId) {
  const signedIn = await api(server, '/v1/auth/device', { AndroidDeviceId: `device-${Date.now()}-${Math.random()}`, CreateAccount: true });
  const catalog = await api(server, '/v1/title/catalog', {}, signedIn.SessionTicket);
  return catalog.Catalog.find((item) => item.ItemId === itemId).VirtualCurrencyPrices.GD;
}

const rowsOf = (page, selector) => page.$$eval(`${selector} tbody tr`, (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));

test('the title and the service in the console', async (t) => {
  const database = await postgresDatabase();
  if (!database.url) {
    t.skip(`two servers on one database need PostgreSQL: ${database.why}`);
    return;
  }
  const quick = ['--db', database.url, '--title-check-interval', '1', '--server-list-interval', '1', '--drain-delay', '0'];
  const first = new PairlyServer({ extra: ['--console', ...quick] });
  const second = new PairlyServer({ extra: quick });
  first.admin(['--db', database.url, 'operator', 'add', 'ada', '--role', 'admin'], 'ada-password-1\n');
  first.admin(['--db', database.url, 'operator', 'add', 'vic', '--role', 'viewer'], 'vic-password-1\n');
  await first.start();
  await second.start();
  const browser = await launchDesktop();
  t.after(async () => {
    await closePhone(browser);
    await first.dispose();
    await second.dispose();
    await database.release();
  });
  const { page } = browser;
  const failures = [];
  page.on('pageerror', (error) => failures.push(String(error)));
  // The pages, their download and their style sheet break no part of the strict policy.
  const noViolations = await watchThePolicy(browser);
  const folder = fs.mkdtempSync(path.join(path.dirname(first.dataDir), 'pairly-seed-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  let revision = 0;

  await t.test('the running title, readably', async () => {
    await signIn(page, first, 'ada', 'ada-password-1');
    assert.deepEqual(await page.$$eval('#nav a', (links) => links.map((a) => a.textContent)), ['Players', 'Audit', 'Title', 'Service']);
    await page.click('#nav a[data-section=title]');
    await page.waitForSelector('#title-revision');
    revision = Number((await page.textContent('#title-revision')).replace('revision ', ''));
    const text = await page.textContent('#view');
    for (const shown of ['BC_BLUE', 'FC 40 · GD 1500', 'ENERGY_PACK_SMALL', 'Gold rush', 'MaxAmount / giftGold', 'GD 25000', '1 per 600 s up to 10']) {
      assert.ok(text.includes(shown), `the title page shows ${shown}`);
    }
    await picture(page, 'title');
    await fitsTheWidth(page, 'the title page');
  });

  await t.test('a broken seed is refused with the import\'s reason', async () => {
    await page.fill('#title-import textarea[name=pasted]', JSON.stringify({ files: { 'grants.json': '{}' } }));
    await page.click('#title-import button[type=submit]');
    await page.waitForSelector('#title-refused');
    assert.match(await page.textContent('#title-refused'), /currencies\.json is missing in the upload/);
    await page.fill('#title-import textarea[name=pasted]', '');
  });

  await t.test('a seed downloaded, changed and brought back shows its change', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#title-download')]);
    const seed = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
    assert.equal(seed.revision, revision);
    const catalog = JSON.parse(seed.files['catalogs/MainCatalog.json']);
    catalog.Items.find((item) => item.ItemId === 'BC_BLUE').VirtualCurrencyPrices.GD = 700;
    seed.files['catalogs/MainCatalog.json'] = JSON.stringify(catalog, null, 2);
    const events = JSON.parse(seed.files['titledata/EventsGame.json']);
    events.listEvents.find((event) => event.eventType === 1).rewardTLE = 2000;
    seed.files['titledata/EventsGame.json'] = JSON.stringify(events);
    const file = path.join(folder, 'seed.json');
    fs.writeFileSync(file, JSON.stringify(seed, null, 2));
    await page.setInputFiles('#title-import input[name=file]', file);
    await page.click('#title-import button[type=submit]');
    await page.waitForSelector('#title-diff table');
    assert.equal(await page.textContent('#title-diff-summary'), `Against revision ${revision}: 0 added, 0 removed, 2 changed.`);
    const rows = await rowsOf(page, '#title-diff');
    assert.deepEqual(rows, [
      ['catalog', 'MainCatalog / BC_BLUE', 'VirtualCurrencyPrices.GD', 'changed', '1500', '700'],
      ['events', 'EventsGame / type 1', 'rewardTLE', 'changed', '3000', '2000'],
    ]);
    await picture(page, 'title-diff');
    await fitsTheWidth(page, 'the diff');
    await noViolations('the title page, its download and its diff');
  });

  await t.test('applied, it reaches the second server', async () => {
    assert.equal(await catalogPrice(second, 'BC_BLUE'), 1500);
    await page.click('#title-apply');
    await page.waitForSelector('#confirm[open]');
    const asked = await page.textContent('#confirm-text');
    assert.ok(asked.includes(`Replace the title (revision ${revision})`) && asked.includes('2 changed') &&
      asked.includes('every other server on the database'), asked);
    await page.fill('#confirm-reason', 'spring sale');
    await page.click('#confirm-ok');
    await page.waitForSelector('#title-taken-count');
    assert.equal(await page.textContent('#title-revision'), `revision ${revision + 1}`);
    await page.waitForFunction((wanted) => document.getElementById('title-taken-count')?.textContent === wanted,
      `2 of 2 running servers serve revision ${revision + 1}.`, { timeout: 30000 });
    assert.equal(await catalogPrice(second, 'BC_BLUE'), 700, 'the second server sells at the applied price');
    const imports = await rowsOf(page, 'section.panel:has(h2:text("Latest imports"))');
    assert.equal(imports[0][1], 'ada');
    assert.equal(imports[0][3], 'spring sale');
  });

  await t.test('the service: both servers healthy, with their headline', async () => {
    // Players on both servers meanwhile, so the headline has something to say.
    let playing = true;
    const players = [first, second].map(async (server) => {
      while (playing) await catalogPrice(server, 'BC_RED');
    });
    await page.click('#nav a[data-section=service]');
    await page.waitForSelector('#servers table');
    await page.waitForFunction(() => [...document.querySelectorAll('#servers tbody tr')]
      .filter((tr) => Number(tr.cells[5].textContent) > 0).length === 2, null, { timeout: 30000 });
    playing = false;
    await Promise.all(players);
    const rows = await rowsOf(page, '#servers');
    assert.equal(rows.length, 2);
    for (const row of rows) {
      assert.equal(row[3], 'ready', JSON.stringify(row));
      assert.equal(row[4], `revision ${revision + 1}`, JSON.stringify(row));
      assert.match(row[7], /ms$|^–$/);
      assert.match(row[8], /^\d+ \/ \d+$/);
    }
    assert.deepEqual(rows.map((row) => row[0]).sort(), [first.origin, second.origin].sort());
    assert.match(await page.textContent('#service-summary'), /^2 of 2 running servers ready; the stored title is revision \d+\.$/);
    await picture(page, 'service');
    await fitsTheWidth(page, 'the service page');
    await noViolations('the apply and the service page');
  });

  await t.test('a server that died shows as stale', async () => {
    const died = new Promise((resolve) => second.child.once('exit', resolve));
    second.child.kill('SIGKILL');
    await died;
    await page.waitForFunction(() => document.getElementById('service-summary')?.textContent.includes('1 stale'), null, { timeout: 30000 });
    const rows = await rowsOf(page, '#servers');
    const dead = rows.find((row) => row[0] === second.origin);
    assert.match(dead[3], /^stale: not heard from for \d+ s$/);
  });

  await t.test('a viewer reads the title and the server refuses a viewer\'s diff', async () => {
    await page.click('#sign-out');
    await page.waitForSelector('#sign-in:not([hidden])');
    await signIn(page, first, 'vic', 'vic-password-1');
    await page.goto(`${first.origin}/console/#/title`);
    await page.waitForSelector('#title-revision');
    assert.equal(await page.$('#title-import'), null, 'no import for a viewer');
    const refused = await page.evaluate(async () => {
      const session = await (await fetch('api/session')).json();
      const response = await fetch('api/title/diff', {
        method: 'POST', headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': session.csrfToken },
        body: JSON.stringify({ seed: { files: {} } }),
      });
      return { status: response.status, body: await response.json() };
    });
    assert.equal(refused.status, 403);
    assert.equal(refused.body.code, 4013);
  });

  assert.deepEqual(failures, []);
});
