// The web build as a player plays it on a phone, in the real browser, against the real service
// serving the real page: the agreement, the tutorial by touch, Home with the service's balances,
// an energy pack bought, a reload that keeps the progress, a second phone that signs in by
// e-mail and gets the same progress and balances, the service going away and coming back, and
// the phone turned upright. Pictures of the screens are taken on the way.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchPhone, closePhone } = require('./harness/browser');
const { PairlyServer } = require('./harness/server');
const { Game } = require('./harness/game');
const service = require('./harness/service');

const WEB_BUILD = process.env.PAIRLY_WEB_BUILD;
// The pictures go to the build folder unless PAIRLY_WEB_SCREENSHOTS names another (docs/screenshots).
const PICTURES = process.env.PAIRLY_WEB_SCREENSHOTS || process.env.PAIRLY_WEB_SCREENSHOTS_DEFAULT ||
  path.join(require('node:os').tmpdir(), 'pairly-web-screenshots');
const EMAIL = 'ada@example.com';
const PASSWORD = 'correct horse';

if (!WEB_BUILD || !fs.existsSync(path.join(WEB_BUILD, 'index.html'))) {
  // Only a build made without the web (PAIRLY_WEB=OFF) registers this test without the page.
  console.log(`skipped: there is no web build in ${WEB_BUILD} (make web)`);
  process.exit(process.env.PAIRLY_WEB_REQUIRED === '1' ? 1 : 77);
}

async function picture(page, name) {
  fs.mkdirSync(PICTURES, { recursive: true });
  await page.screenshot({ path: path.join(PICTURES, `${name}.png`) });
}

async function agreeAndWinTheTutorial(game) {
  await game.waitPopup('POPUP_AGREEMENT');
  await game.tap('btnAgree');
  await game.waitScreen('APCampaign');
  await game.playPastTheTutorialPopup();
  await game.winTheBoard();
  await game.waitPopup('POPUP_RESULT');
  await game.tap('btnOKWin');
  await game.waitScreen('Home');
}

async function winTheFirstMission(game) {
  await game.tap('btnCampaign');
  await game.waitScreen('Campaign');
  await game.tap('UIlevel1');
  await game.waitPopup('POPUP_START_MISSION');
  await game.tap('popupStart/btnPlay');
  await game.waitScreen('APCampaign');
  await game.winTheBoard();
  await game.waitPopup('POPUP_RESULT');
  await game.tap('btnOKWin');
  await game.waitScreen('Campaign');
  await game.tap('Campaign/btnBack');
  await game.waitScreen('Home');
}

async function expectTheFirstMissionDone(game) {
  await game.tap('btnCampaign');
  await game.waitScreen('Campaign');
  assert.ok(await game.visible('UIlevel1/imgDone'), 'the first mission is not shown as won');
  await game.tap('Campaign/btnBack');
  await game.waitScreen('Home');
}

async function shownBalances(game) {
  return { GD: Number(await game.text('balanceBar/txtGold')), EG: Number(await game.text('balanceBar/txtEnergy')) };
}

async function sendEmailForm(game, button, popup) {
  await game.tap('btnSettings');
  await game.waitScreen('Settings');
  await game.tap(button);
  await game.type(`${popup}/inputEmail`, EMAIL);
  await game.type(`${popup}/inputPass`, PASSWORD);
  await game.tap(`${popup}/btnLink`);
  await game.waitScreen('Home');
}

test('a player on a phone', async (t) => {
  const server = await new PairlyServer({ webRoot: WEB_BUILD }).start();
  const phones = [];
  t.after(async () => {
    for (const phone of phones) await closePhone(phone);
    await server.dispose();
  });
  const open = async () => {
    const phone = await launchPhone();
    phones.push(phone);
    // What the page said, shown when a step fails.
    phone.console = [];
    phone.page.on('console', (message) => phone.console.push(`${message.type()}: ${message.text()}`));
    const game = new Game(phone.page);
    await phone.page.goto(`${server.origin}/play/`);
    await game.ready();
    return { phone, game };
  };

  // Each step goes on from where the last one left the game: after a failure the rest would only
  // fail for it, so they are skipped.
  let failed = false;
  const step = (name, body) => t.test(name, { skip: failed && 'an earlier step failed' }, async () => {
    try {
      await body();
    } catch (error) {
      failed = true;
      phones.forEach((phone, index) => console.log(`phone ${index + 1} said:\n  ${phone.console.slice(-40).join('\n  ')}`));
      throw error;
    }
  });

  const { phone: first, game } = await open();
  let progress;
  let player;  // the first phone's, the only one until the second phone starts
  let secondPhone;

  await step('agreement, the tutorial by touch, and Home with the service\'s balances', async () => {
    await game.waitPopup('POPUP_AGREEMENT');
    await picture(first.page, 'web-agreement');
    await agreeAndWinTheTutorial(game);
    [player] = service.players(server);
    const held = service.balances(server, player);
    assert.deepEqual(await shownBalances(game), { GD: held.GD, EG: held.EG });
    await picture(first.page, 'web-home');
  });

  await step('an energy pack is bought with gold', async () => {
    const before = service.balances(server, player);
    await game.tap('btnShop');
    await game.waitScreen('Shop');
    await game.tap('rbEnergy');
    await picture(first.page, 'web-shop');
    const price = Number((await game.text('ENERGY_PACK_SMALL/txtPrice')).replace(/\D/g, ''));
    await game.tap('ENERGY_PACK_SMALL/btnBuy');
    // The shop asks first, with the price and the balance after it.
    await game.waitPopup('POPUP_CONFIRMATION');
    await game.tap('popupConfirmation/btnYesExit');
    await game.waitHidden('Shop/blocker');
    const after = service.balances(server, player);
    assert.equal(after.EG, before.EG + 5);
    assert.equal(after.GD, before.GD - price);
    assert.equal(Number(await game.text('Shop/txtGold')), after.GD);
  });

  await step('a 40-card board by touch', async () => {
    await game.tap('Shop/btnBack');
    await game.waitScreen('Home');
    await game.tap('btnFreePlay');
    await game.waitScreen('Freeplay');
    await game.tap('rbHard');
    await game.tap('btnPlay');
    await game.waitScreen('APCampaign');
    await game.playPastTheTutorialPopup();
    await game.waitFor('the cards to be dealt', async () => (await game.cards()).length > 0);
    assert.equal((await game.cards()).length, 40);
    await picture(first.page, 'web-board-40');
    await game.winTheBoard();
    await game.waitPopup('POPUP_RESULT');
    await game.tap('btnOKWin');
    await game.waitScreen('Freeplay');
  });

  await step('the first campaign mission won', async () => {
    await game.tap('Freeplay/btnBack');
    await game.waitScreen('Home');
    await winTheFirstMission(game);
  });

  await step('a reload keeps the progress: no agreement, no tutorial, the same balances', async () => {
    await first.page.reload();
    await game.ready();
    await game.waitScreen('Home');
    await expectTheFirstMissionDone(game);
    const held = service.balances(server, player);
    assert.deepEqual(await shownBalances(game), { GD: held.GD, EG: held.EG });
    progress = held;
    await sendEmailForm(game, 'btnLinkEmail', 'popupLinked');
  });

  await step('a second phone signs in by e-mail and has the same progress and balances', async () => {
    const { phone: second, game: other } = await open();
    await agreeAndWinTheTutorial(other);
    assert.equal(service.players(server).length, 2, 'the second phone starts as a player of its own');
    await sendEmailForm(other, 'btnLoginEmail', 'popupLogin');
    const held = service.balances(server, player);
    assert.deepEqual(await shownBalances(other), { GD: held.GD, EG: held.EG });
    assert.equal(held.GD, progress.GD);
    await expectTheFirstMissionDone(other);
    secondPhone = { page: second.page, game: other };
  });

  await step('the service goes away: the error popup, and Retry once it is back', async () => {
    await game.tap('btnShop');
    await game.waitScreen('Shop');
    await game.tap('rbEnergy');
    const before = service.balances(server, player);
    await server.stop();
    await game.tap('ENERGY_PACK_SMALL/btnBuy');
    await game.waitPopup('POPUP_CONFIRMATION');
    await game.tap('popupConfirmation/btnYesExit');
    await game.waitVisible('popupErrorBackend/btnRetry');
    assert.match(await game.text('popupErrorBackend/txtDesc'), /connection/i);
    await server.start();  // on the same port
    await game.tap('popupErrorBackend/btnRetry');
    await game.waitHidden('popupErrorBackend');
    await game.waitHidden('Shop/blocker');
    const after = service.balances(server, player);
    assert.equal(after.EG, before.EG + 5, 'the purchase went through once, on Retry');
    assert.equal(Number(await game.text('Shop/txtGold')), after.GD);
    await game.tap('Shop/btnBack');
    await game.waitScreen('Home');
  });

  const chooseLanguage = async (choice) => {
    await game.tap('btnSettings');
    await game.waitScreen('Settings');
    await game.tap('panelDevice/btnLanguage');
    await game.waitPopup('POPUP_LANGUAGE');
    await game.tap(`popupLanguage/choices/${choice}`);
    await game.tap('popupLanguage/btnSave');
    await game.tap('Settings/btnBack');
    await game.waitScreen('Home');
  };
  const noticeUpright = async () => {
    await first.page.setViewportSize({ width: 390, height: 844 });
    await first.page.waitForFunction(() => {
      const notice = document.getElementById('rotate-notice');
      return notice && getComputedStyle(notice).display !== 'none';
    });
    const text = await first.page.evaluate(() => document.getElementById('rotate-notice-text').textContent);
    await first.page.setViewportSize({ width: 844, height: 390 });
    await first.page.waitForFunction(() => getComputedStyle(document.getElementById('rotate-notice')).display === 'none');
    return text;
  };

  await step('upright, the page asks to turn the phone, in the game\'s language', async () => {
    assert.equal(await noticeUpright(), 'Turn your phone sideways to play');
    await chooseLanguage('rbIT');
    assert.equal(await noticeUpright(), 'Gira il telefono in orizzontale per giocare');
    await chooseLanguage('rbEN');
    assert.equal(await noticeUpright(), 'Turn your phone sideways to play');
  });

  await step('the second phone, reloaded, is still signed in by e-mail', async () => {
    const { page, game: other } = secondPhone;
    // At once: every device file the sign-in wrote is saved as it is written, not at the page's
    // next periodic save.
    await page.reload();
    await other.ready();
    await other.waitScreen('Home');
    const held = service.balances(server, player);
    assert.deepEqual(await shownBalances(other), { GD: held.GD, EG: held.EG });
  });
});
