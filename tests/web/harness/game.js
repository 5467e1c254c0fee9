// The game in the page, driven as the terminal driver drives it, through the hook the page
// exposes (window.pairlyTest): the live element tree with each element's drawn rectangle in CSS
// pixels, the screen, the open popup, and inspect for what a player cannot see (a card's pair).
// Elements are named by a path or any suffix of it that is unique among the visible elements;
// taps are touches at the centre of the drawn rectangle.
'use strict';

const WAIT_MS = 60000;

class Game {
  constructor(page) {
    this.page = page;
  }

  async ready() {
    await this.page.waitForFunction(() => window.pairlyTest && window.pairlyTest.screen(), null, { timeout: WAIT_MS });
  }

  tree() {
    return this.page.evaluate(() => window.pairlyTest.tree());
  }

  screen() {
    return this.page.evaluate(() => window.pairlyTest.screen());
  }

  popup() {
    return this.page.evaluate(() => window.pairlyTest.popup());
  }

  inspect(path) {
    return this.page.evaluate((p) => window.pairlyTest.inspect(p), path);
  }

  static matches(element, path) {
    return element.path === path || element.path.endsWith(`/${path}`);
  }

  // The one visible element named by `path`, or nothing; two that match is the test's mistake.
  async find(path) {
    const found = (await this.tree()).filter((element) => Game.matches(element, path));
    if (found.length > 1) throw new Error(`${path} names ${found.length} elements: ${found.map((e) => e.path)}`);
    return found[0];
  }

  async visible(path) {
    return (await this.find(path)) !== undefined;
  }

  async text(path) {
    const element = await this.find(path);
    if (!element) throw new Error(`no visible ${path} on ${await this.screen()}`);
    return element.text;
  }

  async waitFor(what, condition, timeout = WAIT_MS) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await condition()) return;
      if (Date.now() > deadline) {
        const shown = (await this.tree()).filter((element) => element.interactable || element.text).map((element) => element.path);
        throw new Error(`gave up waiting for ${what}: screen ${await this.screen()}, popup "${await this.popup()}", ` +
                        `showing ${shown.slice(0, 30).join(', ')}`);
      }
      await this.page.waitForTimeout(50);
    }
  }

  waitScreen(name) {
    return this.waitFor(`screen ${name}`, async () => (await this.screen()) === name);
  }

  waitPopup(key) {
    return this.waitFor(`popup ${key}`, async () => (await this.popup()) === key);
  }

  waitVisible(path) {
    return this.waitFor(`${path} to show`, () => this.visible(path));
  }

  waitHidden(path) {
    return this.waitFor(`${path} to go`, async () => !(await this.visible(path)));
  }

  async tap(path) {
    await this.waitVisible(path);
    const element = await this.find(path);
    if (element.interactable === false) throw new Error(`${path} is shown but cannot be pressed`);
    await this.page.touchscreen.tap(element.x + element.w / 2, element.y + element.h / 2);
    // The press lands in the next frame; wait for it to be drawn so the following look is fresh.
    await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }

  // An input field gets the text as a player types it after tapping the field.
  async type(path, text) {
    await this.tap(path);
    await this.page.keyboard.type(text);
  }

  // Every pair of the board, found by the cards' names, turned by touch.
  async cards() {
    return (await this.tree()).filter((element) => /(^|\/)cards(SeasonalEvt)?\[\d+\]$/.test(element.path));
  }

  async winTheBoard() {
    // The board deals its cards in a frame after it shows.
    await this.waitFor('the cards to be dealt', async () => (await this.cards()).length > 0);
    const cards = await this.cards();
    const details = await Promise.all(cards.map((card) => this.inspect(card.path)));
    const done = new Set();
    for (let i = 0; i < cards.length; ++i) {
      if (done.has(i)) continue;
      const partner = details.findIndex((other, j) => j !== i && !done.has(j) && other.nameCard === details[i].pairNameCard);
      if (partner < 0) throw new Error(`${cards[i].path} (${details[i].nameCard}) has no pair on the board`);
      done.add(i).add(partner);
      await this.turn(cards[i].path);
      await this.turn(cards[partner].path);
      // The next card is turned once the board has taken this pair.
      await this.waitFor(`${cards[i].path} and ${cards[partner].path} to pair`, async () =>
        (await this.inspect(cards[i].path)).hasPaired === 'true' || (await this.popup()) !== '');
    }
  }

  // Taps a face-down card until it shows its face: while the board is busy with the last pair a
  // player's tap does nothing, and a player taps again.
  async turn(path) {
    for (let attempt = 0; attempt < 10; ++attempt) {
      await this.tap(path);
      const deadline = Date.now() + 500;
      while (Date.now() < deadline) {
        const card = await this.inspect(path);
        if (card.image === card.frontCard || card.hasPaired === 'true') return;
        await this.page.waitForTimeout(50);
      }
    }
    throw new Error(`${path} does not turn over when tapped`);
  }

  // The board's how-to-play popup opens a moment after the board on a first match.
  async playPastTheTutorialPopup() {
    const deadline = Date.now() + 3000;
    while (Date.now() < deadline) {
      if ((await this.popup()) === 'POPUP_TUTORIAL') return this.tap('popupTutorial/btnPlay');
      await this.page.waitForTimeout(100);
    }
  }
}

module.exports = { Game };
